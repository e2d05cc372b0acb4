// 主数据的保存问“你确认要……吗？”时，窗口在提示框的事件循环里被代码关掉（关掉即删的与只藏起来的都试），
// 答“是”：什么也不存，不再提示，程序照常（客户与供应商信息的更改，银行帐户与其它往来单位信息的增加、更改、
// 删除，往来单位类别的删除）
#include "fixtures/table_rows.h"
#include "masterdata/frmgysxx.h"
#include "masterdata/frmkhxx.h"
#include "masterdata/frmwldwlb.h"
#include "masterdata/frmwldwxx.h"
#include "masterdata/frmyhzh.h"
#include "masterdata_fixture.h"
#include "platform/grid/flexgrid.h"
#include "platform/window/askingdialog.h"
#include "platform/window/tree.h"
#include <QComboBox>
#include <QPointer>
#include <QTreeWidget>

using namespace testsupport;

namespace {

struct ClosedDuringQuestion : masterdatatest::MasterdataTest {};

// 代码关掉窗口：不问
void closeByCode(QWidget* w)
{
    if (auto* child = qobject_cast<platform::ChildWindow*>(w)) child->closeUnasked();
    else if (auto* dialog = qobject_cast<platform::AskingDialog*>(w)) dialog->closeUnasked();
    else w->close();
}

TEST_F(ClosedDuringQuestion, NothingIsSavedForAWindowClosedWhileItsQuestionWasUp)
{
    const struct {
        const char* name;
        const char* table;                          // 不该变的表；空：类别树里的 WB 不该删掉
        std::function<QWidget*()> open;             // 建好窗口，填好要存的
        const char* button;                         // 空：类别窗口的删除（右键菜单）
        const char* question;
    } cases[] = {
        {"客户信息 更改", "客户信息",
         [] {
             auto* w = new frmkhxx;
             w->get_khxx("K001", "编号");
             setText(w, "txtkhlxr", "ZZ1Y");
             return w;
         },
         "cmdkhchg", "你确认要更改吗？"},
        {"供应商信息 更改", "供应商信息",
         [] {
             auto* w = new frmgysxx;
             w->get_gysxx("S001", "编号");
             setText(w, "txtgyslxr", "ZZ1Y");
             return w;
         },
         "cmdgyschg", "你确认要更改此"},
        {"银行帐户 增加", "银行帐户",
         [] {
             auto* w = new frmyhzh;
             setText(w, "txtbh", "09");
             setText(w, "txtmc", "农行");
             return w;
         },
         "cmdyhzhadd", "你确认要增加此银行帐户吗？"},
        {"银行帐户 更改", "银行帐户",
         [] {
             auto* w = new frmyhzh;
             w->msfyhzh->setRow(2);
             w->msfyhzh_Click();
             setText(w, "txtbz", "ZZ1Y");
             return w;
         },
         "cmdyhzhchg", "你确认要更改此"},
        {"银行帐户 删除", "银行帐户",
         [] {
             auto* w = new frmyhzh;
             w->msfyhzh->setRow(2);
             w->msfyhzh_Click();
             return w;
         },
         "cmdyhzhdel", "你确认要删除此银行帐户吗？"},
        {"其它往来单位信息 增加", "往来单位信息",
         [] {
             auto* w = new frmwldwxx;
             setText(w, "txtwldwwldwmc", "新单位");
             setText(w, "txtwldwwldwbh", "W009");
             w->cmbwldwlb->setEditText("其他");
             w->categoryLeft(false);
             return w;
         },
         "cmdwldwadd", "你确认要增加此往来单位信息吗？"},
        {"其它往来单位信息 更改", "往来单位信息",
         [] {
             auto* w = new frmwldwxx;
             w->get_wldwxx("W002", "编号");
             setText(w, "txtwldwlxr", "ZZ1Y");
             return w;
         },
         "cmdwldwchg", "你确认要更改此"},
        {"其它往来单位信息 删除", "往来单位信息",
         [] {
             auto* w = new frmwldwxx;
             w->get_wldwxx("W002", "编号");
             return w;
         },
         "cmdwldwdel", "你确认要删除此往来单位信息吗？"},
        {"往来单位类别 删除", "",
         [] {
             auto* w = new frmwldwlb;
             w->tv->setCurrentItem(platform::findCodeNode(w->tv, "WB"));
             return w;
         },
         nullptr, "你确认要删除此类别吗？"},
    };
    for (const auto& c : cases) {
        for (const bool deletedOnClose : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (deletedOnClose ? ", deleted on close" : ", hidden on close"));
            const auto before = *c.table ? fixtures::rows_by_rowid(QString::fromUtf8(c.table)) : QHash<qint64, QString>();
            QPointer<QWidget> w = c.open();
            w->setAttribute(Qt::WA_DeleteOnClose, deletedOnClose);
            w->show();
            ui.clear();
            ui.answerWith([&](const ui::Prompt& p) {
                EXPECT_TRUE(p.text.startsWith(QString::fromUtf8(c.question))) << p.text.toStdString();
                return answerAfter([&] { closeByCode(w); }, ui::vbYes);
            });
            if (c.button) click(w, c.button);
            else static_cast<frmwldwlb*>(w.data())->mnudel_Click();
            EXPECT_EQ(ui.texts().size(), 1) << ui.texts().join('|').toStdString();
            EXPECT_EQ(ui.pending(), 0);
            if (*c.table) {
                EXPECT_EQ(fixtures::rows_by_rowid(QString::fromUtf8(c.table)), before);
            } else if (w) {
                EXPECT_TRUE(platform::findCodeNode(static_cast<frmwldwlb*>(w.data())->tv, "WB"));
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(w.isNull(), deletedOnClose);
            delete w;
        }
    }
}

} // namespace
