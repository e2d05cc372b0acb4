// 更改单据日期与删除后台单据两个窗口真的显示：日历、打印窗口、单位选择窗口、再授权的登录窗口各真的
// 显示一次，由按键关掉；删除窗口自己按 Esc 问过后关掉。
#include "closing/back_deldj.h"
#include "closing/closing_windows.h"
#include "closing/frmback_deldj.h"
#include "closing/frmggdjrq.h"
#include "closing_fixture.h"
#include "fixtures/lockholder.h"
#include "common/dateformats.h"
#include "data/lists_wldw.h"
#include "dialogs/recordpicker.h"
#include "platform/grid/flexgrid.h"
#include "platform/window/registry.h"
#include "shell/frmenter.h"
#include "support/widgets.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

using closingtest::Closing;
using namespace testsupport;

void pressing(QWidget* w, int key) { pressWindowKey(w, key); }

TEST_F(Closing, RedatingWindowPicksADateFromTheCalendarSavesAndPrints)
{
    ASSERT_TRUE(close(2024, 2, false));
    exec("INSERT INTO [更改导入日期]([表名],[单据号],[时间]) VALUES ('零售记录',100,'2024-02-15 10:00:00'),"
         "('批发总表',2,'2024-02-10 00:00:00')");
    frmggdjrq w;
    w.show();
    activate(&w, "txtsj");
    EXPECT_EQ(gridRows(*w.msf, 1).size(), 2);
    // 日历：回车写今天的长日期
    ui.runModal([](QWidget* d) { pressing(d, Qt::Key_Return); });
    // The handler must be queued before the click, because the click does not return until the
    // modal calendar is closed.
    w.imgsj1->click();
    EXPECT_EQ(w.txtsj->text(), long_date_text(QDate::currentDate()));
    // 选第一行，改为三月二十日，保存：那一行离开列表
    w.txtsj->setText("2024年03月20日");
    // The date was put in the box before the row is chosen, so selecting a row must not overwrite
    // the box.
    clickCell(*w.msf, 1, 1);
    ui.expectBox("确认操作成功！");
    // This button only enters the new date in the list; the database is written by cmdsave.
    w.cmdok->click();
    ui.expectBox("保存操作成功！");
    w.cmdsave->click();
    // The retail ticket was the first row. Once it leaves, the wholesale document is numbered 1
    // instead of 2.
    EXPECT_EQ(gridRows(*w.msf, 1), (QList<QStringList>{{"1", "批发总表", "2", "2024-02-10"}}));
    EXPECT_EQ(scalar("SELECT [时间] FROM [零售记录] WHERE [单据编号]=100").toString(), "2024-03-20 00:00:00");
    // 打印窗口：Esc 关掉
    ui.runModal([this](QWidget* p) {
        // Queued before the key is pressed, since Esc brings up the question at once.
        ui.answer(ui::vbYes);                    // 你确认要退出当前窗口吗？
        pressing(p, Qt::Key_Escape);
    });
    w.cmdprn->click();
    EXPECT_EQ(ui.pending(), 0);
}

TEST_F(Closing, DeletionWindowOpensAfterTheRightCheckWithItsPickersAndClosesOnEscAfterAsking)
{
    ASSERT_TRUE(close(2024, 2, false));
    exec("INSERT INTO [往来单位信息]([往来单位],[往来单位编号]) VALUES ('丙','W1')");
    // Reloads the program's own list after the direct insert, so that the typed code w1 can be
    // resolved further down.
    ASSERT_TRUE(load_wldwxx());
    // Registration lets the window be opened and found by its name, so it has to come before the
    // first open_back_deldj.
    register_closing_windows();
    // 没有“删除后台单据”权限：登录窗口（非模态）出来再授权，Esc 退出
    closing::open_back_deldj("E1");
    frmenter* enter = frmenter::load();         // 开着的那个
    EXPECT_TRUE(enter->isVisible());
    EXPECT_EQ(enter->purpose(), "删除后台单据");
    pressing(enter, Qt::Key_Escape);
    EXPECT_FALSE(enter->isVisible());
    EXPECT_EQ(platform::loadedWindow("frmback_deldj"), nullptr);

    // 本机的员工列表里有这个权限，别的电脑已收回：照样转到登录窗口
    exec("UPDATE [员工信息] SET [权限]=':进入系统:超级用户:删除后台单据:' WHERE [工号]='E1'");
    ASSERT_TRUE(load_ygxx());
    // The list was loaded while E1 still had the right, so it is now out of date. Landing at the
    // login window shows that the database decides, not the list.
    fixtures::otherProcess(mainDbPath(), {"UPDATE [员工信息] SET [权限]=':进入系统:' WHERE [工号]='E1'"});
    closing::open_back_deldj("E1");
    EXPECT_EQ(frmenter::load()->purpose(), "删除后台单据");
    pressing(frmenter::load(), Qt::Key_Escape);
    EXPECT_EQ(platform::loadedWindow("frmback_deldj"), nullptr);
    // 本机列表里没有、别的电脑又给了权限：打开
    ASSERT_TRUE(load_ygxx());
    // The reverse case: the list was reloaded without the right, which is granted only afterwards,
    // and the window must open without a new login.
    fixtures::otherProcess(mainDbPath(), {"UPDATE [员工信息] SET [权限]=':进入系统:超级用户:删除后台单据:' WHERE [工号]='E1'"});
    closing::open_back_deldj("E1");
    auto* w = qobject_cast<frmback_deldj*>(platform::loadedWindow("frmback_deldj"));
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->txtdqgh->text(), "E1");

    // 日历：Esc 不写；打印窗口：Esc
    ui.runModal([](QWidget* d) { pressing(d, Qt::Key_Escape); });
    w->imgsj2->click();
    EXPECT_TRUE(w->txtsj2->text().isEmpty());
    ui.runModal([this](QWidget* p) {
        ui.answer(ui::vbYes);                    // 你确认要退出当前窗口吗？
        pressing(p, Qt::Key_Escape);
    });
    w->cmdprn->click();

    // 单位：客户从选择窗口选（按名称框预查，回车选中），供应商与往来单位的选择窗口 Esc；键入的编号查对名称
    struct Case { int kind; const char* typed; bool choose; const char* code, *name; };
    // Each round sets the kind, types a name and then either chooses or leaves the picker. The two
    // empty rounds also check that K1 from the customer round does not linger after the kind
    // changes.
    const Case cases[] = {{closing::kDeldjKh, "甲", true, "K1", "甲"},
                          {closing::kDeldjGys, "", false, "", ""},
                          {closing::kDeldjWldw, "", false, "", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The kDeldj constants double as indexes of this combo box, so its entries must stay in
        // the same order.
        w->cmbdelitem->setCurrentIndex(c.kind);
        EXPECT_TRUE(w->cmbdwmc->isEnabled() && w->cmdgetdw->isEnabled());
        w->cmbdwmc->setEditText(QString::fromUtf8(c.typed));
        ui.runModal([&](QWidget* p) {
            if (c.choose) doubleClickCell(*static_cast<dialogs::RecordPicker*>(p)->msf, 1, 1);
            else pressing(p, Qt::Key_Escape);
        });
        w->cmdgetdw->click();
        EXPECT_EQ(w->cmbdwbh->currentText(), QString::fromUtf8(c.code));
        EXPECT_EQ(w->cmbdwmc->currentText(), QString::fromUtf8(c.name));
    }
    // Runs under the kind left by the last round, kDeldjWldw. The lower case code must still find
    // W1 and fill in its name.
    w->cmbdwbh->setEditText("w1");
    w->check_dw(false);
    EXPECT_EQ(w->cmbdwmc->currentText(), "丙");

    // 删除客户甲二月的单据，删除记录列出新的一行
    exec("UPDATE [批发总表] SET [应收款]=0");
    // The receivables were cleared just above, as an unpaid wholesale document in the period would
    // make the deletion refuse.
    w->cmbdelitem->setCurrentIndex(closing::kDeldjKh);
    w->cmbdwbh->setEditText("K1");
    w->txtsj1->setText("2024-02-01");
    w->txtsj2->setText("2024-02-29");
    ui.answer(ui::vbYes).expectBox("删除操作成功！");
    w->cmddel->click();
    EXPECT_EQ(gridRows(*w->msf, 1), (QList<QStringList>{{"1", "2024-02-01", "2024-02-29"}}));
    EXPECT_EQ(scalar("SELECT count(*) FROM [批发总表] WHERE [批发单编号]=2").toLong(), 0);

    // Esc 按“关 闭”：不确认时开着，确认后关掉
    ui.expectBox("你确认要关闭当前窗口吗？", ui::vbNo);
    pressing(w, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    ui.expectBox("你确认要关闭当前窗口吗？", ui::vbYes);
    pressing(w, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    // The closed window is hidden but still exists, as the check above reads it, so the test
    // deletes it itself.
    delete w;
}

} // namespace
