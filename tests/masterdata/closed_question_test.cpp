// 主数据的保存问“你确认要……吗？”时，窗口在提示框的事件循环里被代码关掉（关掉即删的与只藏起来的都试），
// 答“是”：什么也不存，不再提示，程序照常（客户与供应商信息的更改，银行帐户与其它往来单位信息的增加、更改、
// 删除，往来单位类别的删除）。
// 银行帐户与其它往来单位信息的别的提示（保存之前的拒绝、新类别的问话、保存之后的提示）开着时窗口被关掉：
// 窗口等回答完才删，之后不再提示、不再存
#include "fixtures/table_rows.h"
#include "masterdata/frmgysxx.h"
#include "masterdata/frmkhxx.h"
#include "masterdata/frmwldwlb.h"
#include "masterdata/frmwldwxx.h"
#include "masterdata/frmyhzh.h"
#include "masterdata_fixture.h"
#include "platform/grid/flexgrid.h"
#include "platform/window/askingdialog.h"
#include "platform/window/registry.h"
#include "platform/window/tree.h"
#include <QComboBox>
#include <QPointer>
#include <QRegularExpression>
#include <QTreeWidget>

using namespace testsupport;

namespace {

struct ClosedDuringQuestion : masterdatatest::MasterdataTest {};

// 代码关掉窗口：不问
void closeByCode(QWidget* w)
{
    // Child windows and asking dialogs have separate base classes, each with its own closeUnasked,
    // so the cast decides which one to call. Any other widget gets a plain close.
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
             // The changed contact makes the form differ from the stored row, so a wrong save
             // would show up in the comparison of the table.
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
             // Row 2 of the grid is account 02. Setting the row alone does not load it into the
             // fields; the click handler does that.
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
             // Setting the text by code does not count as leaving the field, so the handler is
             // called directly. 其他 is a known category, which keeps the question about a new
             // category from coming up.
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
             // The deletion works on the current item of the tree, so WB has to be selected first.
             w->tv->setCurrentItem(platform::findCodeNode(w->tv, "WB"));
             return w;
         },
         nullptr, "你确认要删除此类别吗？"},
    };
    for (const auto& c : cases) {
        for (const bool deletedOnClose : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (deletedOnClose ? ", deleted on close" : ", hidden on close"));
            // An empty table name marks the category case, where there are no rows to compare.
            const auto before = *c.table ? fixtures::rows_by_rowid(QString::fromUtf8(c.table)) : QHash<qint64, QString>();
            // The pointer turns null once the window is deleted, which lets the checks below tell
            // deleted from hidden.
            QPointer<QWidget> w = c.open();
            w->setAttribute(Qt::WA_DeleteOnClose, deletedOnClose);
            w->show();
            // Clearing after show leaves only the prompts that the button itself raises.
            ui.clear();
            ui.answerWith([&](const ui::Prompt& p) {
                EXPECT_TRUE(p.text.startsWith(QString::fromUtf8(c.question))) << p.text.toStdString();
                // The window is closed first and Yes is returned afterwards, so the code that
                // asked goes on with a consent whose window is already closed.
                return answerAfter([&] { closeByCode(w); }, ui::vbYes);
            });
            if (c.button) click(w, c.button);
            else static_cast<frmwldwlb*>(w.data())->mnudel_Click();
            // Exactly one prompt: neither a success message nor an error may follow the question.
            EXPECT_EQ(ui.texts().size(), 1) << ui.texts().join('|').toStdString();
            EXPECT_EQ(ui.pending(), 0);
            if (*c.table) {
                EXPECT_EQ(fixtures::rows_by_rowid(QString::fromUtf8(c.table)), before);
            } else if (w) {
                // The tree can be looked at only while the window still exists.
                EXPECT_TRUE(platform::findCodeNode(static_cast<frmwldwlb*>(w.data())->tv, "WB"));
            }
            // Qt deletes such a window through a posted event. Sending those events now carries
            // the deletion out, so the pointer can be checked on the next line.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(w.isNull(), deletedOnClose);
            // A window that was only hidden still has to be deleted here; for the deleted one the
            // pointer is null and this does nothing.
            delete w;
        }
    }
}

// 增加的问话开着时银行帐户被关掉又打开（还没删的同一个窗口），打开的窗口增加 10 交行；之后早先的问话答“是”：09 农行不加
TEST_F(ClosedDuringQuestion, TheEarlierAnswerSavesNothingForAWindowOpenedAgain)
{
    const auto press = [](QWidget* w, const char* button) {
        QWidget* b = findControl(w, QString::fromUtf8(button));
        systemClick(b, b->rect().center());
    };
    // The window is opened through the registry, so opening the same name again can return the
    // same object.
    QPointer<QWidget> w = platform::openWindow(QStringLiteral("frmyhzh"));
    setText(w, "txtbh", "09");
    setText(w, "txtmc", "农行");
    ui.answerWith([&](const ui::Prompt&) {
        return answerAfter([&] {
            closeByCode(w);
            // The deletion from the close is still pending, so the same window comes back and not
            // a second one.
            ASSERT_EQ(platform::openWindow(QStringLiteral("frmyhzh")), w.data());
            setText(w, "txtbh", "10");
            setText(w, "txtmc", "交行");
            // The answer must be queued before the button is pressed, because the inner question
            // appears during that press.
            ui.answer(ui::vbYes);
            press(w, "cmdyhzhadd");
        }, ui::vbYes);
    });
    // This press raises the outer question for 09. Its callback closes and reopens the window and
    // saves 10 through a second, nested question; only then does the outer question get its Yes.
    press(w, "cmdyhzhadd");
    EXPECT_EQ(ui.pending(), 0);
    EXPECT_EQ(ui.texts().size(), 2) << ui.texts().join('|').toStdString();     // 两次问话，没有别的提示
    // Account 10 was saved by the inner press. If 09 were listed too, the earlier consent would
    // have been applied to the reopened window.
    EXPECT_EQ(column("银行帐户", "编号", "[编号]").filter(QRegularExpression("^(09|10)$")), QStringList{"10"});
    ASSERT_FALSE(w.isNull());
    // Opening the window again must also win over the earlier close: it is neither deleted nor
    // hidden.
    EXPECT_TRUE(w->isVisible());
    delete w;
}

// 提示之前在这个提示开着时另一个工作站写的；最后一个提示开着时窗口被关掉
struct Box {
    // The beginning of the expected text is enough. For the category window, which is a dialog and
    // not a message, the text is the window name.
    const char* text;
    // Also carries the result of a dialog, such as QDialog::Rejected.
    int button = ui::vbOK;
    // SQL run while this prompt is up, or null when nobody else writes.
    const char* otherWrite = nullptr;
};

TEST_F(ClosedDuringQuestion, NothingMoreIsAskedOrSavedForADialogClosedWhileItsMessageWasUp)
{
    const auto yhzh = [](const char* code, const char* name) {
        // The outer call only stores its arguments by value. The window is built when the case
        // runs, once for each way of closing.
        return [=] {
            auto* w = new frmyhzh;
            setText(w, "txtbh", code);
            setText(w, "txtmc", name);
            return static_cast<QWidget*>(w);
        };
    };
    const auto loadedYhzh = [](int row) {
        return [=] {
            auto* w = new frmyhzh;
            w->msfyhzh->setRow(row);
            w->msfyhzh_Click();
            return static_cast<QWidget*>(w);
        };
    };
    const auto wldw = [](const char* name, const char* code, const char* category) {
        return [=] {
            auto* w = new frmwldwxx;
            setText(w, "txtwldwwldwmc", name);
            setText(w, "txtwldwwldwbh", code);
            // Unlike in the first test, categoryLeft is not called, so a new category is first
            // noticed when the add button is pressed and the question about it comes from there.
            w->cmbwldwlb->setEditText(category);
            return static_cast<QWidget*>(w);
        };
    };
    const auto loadedWldw = [](const char* code) {
        return [=] {
            auto* w = new frmwldwxx;
            w->get_wldwxx(code, "编号");
            return static_cast<QWidget*>(w);
        };
    };
    const struct {
        const char* name;
        const char* table;
        std::function<QWidget*()> open;
        const char* button;
        std::vector<Box> boxes;
    } cases[] = {
        {"银行帐户 增加：名称空", "银行帐户", yhzh("09", ""), "cmdyhzhadd", {{"编号与名称不能为空！"}}},
        {"银行帐户 增加：编号已有", "银行帐户", yhzh("02", "农行"), "cmdyhzhadd", {{"编号已存在！"}}},
        {"银行帐户 增加：别处刚加了这个编号", "银行帐户", yhzh("09", "农行"), "cmdyhzhadd",
         {{"你确认要增加此银行帐户吗？", ui::vbYes,
           "INSERT INTO [银行帐户] ([编号],[名称],[备注],[默认收款帐户],[默认付款帐户],[金额]) VALUES ('09','别处','',0,0,0)"},
          {"编号或名称已存在！"}}},
        {"银行帐户 更改：名称与别的帐户相同", "银行帐户",
         [&] {
             QWidget* w = loadedYhzh(2)();
             // Account 03 already has the name 建行, so changing account 02 to it is refused before
             // the save question is asked.
             setText(w, "txtmc", "建行");
             return w;
         },
         "cmdyhzhchg", {{"建行已存在！"}}},
        {"银行帐户 更改：别处刚删了它", "银行帐户",
         [&] {
             QWidget* w = loadedYhzh(3)();
             // The edit is made to account 03, which the other workstation deletes while the
             // question is open. The save then finds no row and must say so.
             setText(w, "txtbz", "ZZ1Y");
             return w;
         },
         "cmdyhzhchg",
         {{"你确认要更改此", ui::vbYes, "DELETE FROM [银行帐户] WHERE [编号]='03'"}, {"银行帐户不存在或已被删除"}}},
        {"银行帐户 删除：别处刚记了余额", "银行帐户", loadedYhzh(2), "cmdyhzhdel",
         {{"你确认要删除此银行帐户吗？", ui::vbYes, "UPDATE [银行帐户] SET [金额]=5 WHERE [编号]='02'"},
          {"帐户余额不为零，不能删除！"}}},
        {"其它往来单位信息 增加：编号空", "往来单位信息", wldw("新单位", "", ""), "cmdwldwadd",
         {{"往来单位名称与往来单位编号不能为空！"}}},
        {"其它往来单位信息 增加：新类别答“否”", "往来单位信息", wldw("新单位", "W009", "新类"), "cmdwldwadd",
         {{"此类别为新类别", ui::vbNo}}},
        {"其它往来单位信息 增加：新类别答“是”", "往来单位信息", wldw("新单位", "W009", "新类"), "cmdwldwadd",
         {{"此类别为新类别", ui::vbYes}}},
        {"其它往来单位信息 增加：类别窗口开着时", "往来单位信息", wldw("新单位", "W009", "新类"), "cmdwldwadd",
         {{"此类别为新类别", ui::vbYes}, {"frmwldwlb", QDialog::Rejected}}},
        {"其它往来单位信息 增加：别处刚加了这个编号", "往来单位信息", wldw("新单位", "W009", ""), "cmdwldwadd",
         {{"你确认要增加此往来单位信息吗？", ui::vbYes,
           "INSERT INTO [往来单位信息] ([往来单位编号],[往来单位],[类别],[收入],[支出],[使用],[期初收入],[期初支出]) "
           "VALUES ('W009','别处','',0,0,0,0,0)"},
          {"往来单位名称或往来单位编号已存在！"}}},
        {"其它往来单位信息 更改：名称与别的单位相同", "往来单位信息",
         [&] {
             QWidget* w = loadedWldw("W002")();
             // This name belongs to another unit, so the change ends in the message about
             // duplicates.
             setText(w, "txtwldwwldwmc", "大楼房东");
             return w;
         },
         "cmdwldwchg", {{"往来单位名称或往来单位编号已存在！"}}},
    };
    for (const auto& c : cases) {
        for (const bool deletedOnClose : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (deletedOnClose ? ", deleted on close" : ", hidden on close"));
            // Not const, because a write by another workstation replaces this snapshot below.
            auto before = fixtures::rows_by_rowid(QString::fromUtf8(c.table));
            QPointer<QWidget> w = c.open();
            w->setAttribute(Qt::WA_DeleteOnClose, deletedOnClose);
            w->show();
            ui.clear();
            // The answers are queued in the order in which the prompts are expected.
            for (size_t k = 0; k < c.boxes.size(); ++k) {
                const Box& box = c.boxes[k];
                const bool last = k + 1 == c.boxes.size();
                // box and last are copied into the callback, since it runs after this loop has
                // ended.
                ui.answerWith([&, box, last](const ui::Prompt& p) {
                    EXPECT_TRUE(p.text.startsWith(QString::fromUtf8(box.text))) << p.text.toStdString();
                    if (box.otherWrite) {
                        exec(QString::fromUtf8(box.otherWrite));
                        // The snapshot is taken again after the foreign write, so the final
                        // comparison shows only what the window itself saved. If account 09 was
                        // added elsewhere, for example, it now belongs to the expected rows.
                        before = fixtures::rows_by_rowid(QString::fromUtf8(c.table));
                    }
                    // Earlier prompts are simply answered, and the window stays open until the
                    // last one.
                    if (!last) return ui::Answer{box.button, {}};
                    const ui::Answer a = answerAfter([&] { closeByCode(w); }, box.button);
                    EXPECT_FALSE(w.isNull());       // 提示还开着：还没删
                    return a;
                });
            }
            click(w, c.button);
            // The count must match the list exactly: no prompt may follow the one during which the
            // window was closed.
            EXPECT_EQ(ui.texts().size(), int(c.boxes.size())) << ui.texts().join('|').toStdString();
            EXPECT_EQ(ui.pending(), 0);
            EXPECT_EQ(fixtures::rows_by_rowid(QString::fromUtf8(c.table)), before);
            // Even with deletion on close the object must survive until the click handler has
            // returned, because its code still runs after the prompt.
            ASSERT_FALSE(w.isNull());
            EXPECT_FALSE(w->isVisible());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(w.isNull(), deletedOnClose);
            delete w;
            // A case that answers Yes to a new category can leave the category window loaded, and
            // it would still be there for the next case.
            delete platform::loadedWindow(QStringLiteral("frmwldwlb"));
            // The rest of the loop restores the data, so that each run starts from the same rows.
            // Account 03 is deleted before it is inserted again, since only one of the cases had
            // removed it.
            exec(QStringLiteral("DELETE FROM [银行帐户] WHERE [编号] IN ('03','09')"));
            exec(QStringLiteral("INSERT INTO [银行帐户] ([编号],[名称],[备注],[默认收款帐户],[默认付款帐户],[金额]) "
                                "VALUES ('03','建行','',0,1,0)"));
            // One case books a balance of 5 on account 02, which would block its deletion in the
            // next run.
            exec(QStringLiteral("UPDATE [银行帐户] SET [金额]=0 WHERE [编号]='02'"));
            exec(QStringLiteral("DELETE FROM [往来单位信息] WHERE [往来单位编号]='W009'"));
            // The rows were changed by plain SQL, so the lists held in memory have to be loaded
            // again.
            loadLists();
        }
    }
}

} // namespace
