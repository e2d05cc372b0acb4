// 真的屏幕上（xcb、Xvfb 与窗口管理器 openbox，xdotool 的真的鼠标与键盘）：删除后台单据。
//   单位框里留着认不出的“c”，按 Esc、关闭按钮、Alt+C 或窗口框的关闭（Alt+F4）关掉（问过再关），或窗口被拆掉：
//   程序还在，不查对，窗口没了以后也不出提示。
//   在编号框里打 K2、Tab（名称框显示 Yi），在名称框里打 Jia 盖掉它，不离开名称框按 Alt+D：先像离开名称框那样查对
//   （编号框显示 K1，问话说出它），再删；别的电脑在按键之前把 K1 改名为 Wu、把 Jia 给了 K2 时才说已在别处改动。
#include "closing/back_deldj.h"
#include "closing/frmback_deldj.h"
#include "closing_fixture.h"
#include "data/lists_kh.h"
#include "fixtures/lockholder.h"
#include "fixtures/realscreen.h"
#include "platform/ui/qtdialogs.h"
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace {


const QString kAskClose = QStringLiteral("你确认要关闭当前窗口吗？");

// The first four ways go through closing the window and must ask first. Destroy deletes the object
// outright, so no question is expected there.
enum class CloseWay { Esc, Button, AltC, Frame, Destroy };

// Questions appear as real Qt dialogs here and are answered by real input, while their texts are
// collected in shown. Both receipts are added once in SetUp, so the rounds of a test share them.
struct DeletionScreen : closingtest::Closing {
    QStringList shown;
    ui::Responder old;

    void SetUp() override
    {
        Closing::SetUp();
        ASSERT_TRUE(close(2024, 2, false));
        exec("UPDATE [批发总表] SET [应收款]=0");
        receipt("2024-02-20 00:00:00", "现金", "10", "应收款", "客户", "K1");
        receipt("2024-02-20 00:00:00", "现金", "10", "应收款", "客户", "K2");
        // The text is noted before the dialog opens, so a message counts even if nobody manages to
        // answer it. The handler uses this fixture, which is why TearDown puts the former one back
        // before anything else.
        old = ui::setResponder([this](const ui::Prompt& p) {
            shown << p.text;
            return ui::showQtDialog(p);
        });
    }
    void TearDown() override
    {
        ui::setResponder(old);
        Closing::TearDown();
    }
    static frmback_deldj* open()
    {
        auto* w = new frmback_deldj;
        // The window is freed when it closes, and a caller holding it in a QPointer sees that as
        // null. A window that is not closed stays with the caller, who must delete it.
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->txtdqgh->setText(closingtest::kDeleter);
        w->cmbdelitem->setCurrentIndex(closing::kDeldjKh);
        w->txtsj1->setText("2024-02-01");
        w->txtsj2->setText("2024-02-29");
        w->show();
        return w;
    }
    static void run(std::vector<fixtures::Step> steps)
    {
        // Each step names a state, waits for it and then acts, so no key is sent before the window
        // is ready for it. The wait ends on success, on failure or at the time limit, and only
        // success passes. Steps may refer to locals of the caller because run does not return
        // before the wait is over.
        fixtures::Gestures gestures(std::move(steps));
        fixtures::waitFor([&] { return gestures.finished() || gestures.failed(); }, 5 * fixtures::kScreenWaitMs);
        EXPECT_TRUE(gestures.finished());
    }
    static QString received()
    {
        return scalar("SELECT group_concat([单位编号]) FROM (SELECT [单位编号] FROM [收款单] WHERE [单位类型]='客户' AND "
                      "[日期] LIKE '2024-02%' ORDER BY [单位编号])")
            .toString();
    }
};

// 子进程：由下面的测试在真的屏幕上启动
TEST_F(DeletionScreen, DISABLED_ClosingAndDeletingByKeyOnARealScreen)
{
    // The DISABLED_ prefix keeps this test out of an ordinary run, where real mouse and keyboard
    // input would have no screen to act on. The check stops it if it is started by hand on another
    // platform.
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    struct Close {
        bool byName;
        CloseWay way;
    } closes[] = {{true, CloseWay::Esc}, {false, CloseWay::Button}, {true, CloseWay::AltC}, {false, CloseWay::Frame}, {true, CloseWay::Destroy}};
    for (const Close& c : closes) {
        SCOPED_TRACE(std::string(c.byName ? "name box, way " : "code box, way ") + std::to_string(int(c.way)));
        shown.clear();
        QPointer<frmback_deldj> w = open();
        QComboBox* box = c.byName ? w->cmbdwmc : w->cmbdwbh;
        const bool asks = c.way != CloseWay::Destroy;
        std::vector<fixtures::Step> steps{
            {"the window active", [&] { return w->isActiveWindow(); }, [&] { fixtures::realClick(box); }},
            {"the box focused", [&] { return box->hasFocus(); }, [] { fixtures::realType("c"); }},
            {"c typed", [&] { return box->currentText() == "c"; },
             [&] {
                 switch (c.way) {
                 case CloseWay::Esc: return fixtures::realKeys("Escape");
                 case CloseWay::Button: return fixtures::realClick(w->cmdclose);
                 case CloseWay::AltC: return fixtures::realKeys("alt+c");
                 case CloseWay::Frame: return fixtures::realKeys("alt+F4");      // openbox 的关闭
                 case CloseWay::Destroy: delete w;
                 }
             }},
        };
        if (asks) steps.push_back(fixtures::answerBox("asked", kAskClose, QMessageBox::Yes));
        // Waiting for the pointer to become null covers both ends: the deferred deletion after an
        // agreed close and the immediate one of Destroy.
        steps.push_back({"the window gone", [&] { return w.isNull(); }, [] {}});
        run(std::move(steps));
        // Leaves time for a message that might come late, after the window has gone. It would land
        // in shown and break the exact comparison below.
        fixtures::settle(300);
        EXPECT_EQ(shown, asks ? QStringList{kAskClose} : QStringList()) << shown.join('|').toStdString();
        if (!w.isNull()) delete w;
    }

    // The renamed round has to come first. It is refused and leaves the receipts of K1 and K2 in
    // place, whereas the plain round deletes those of K1, which the other round expects to find.
    for (const bool renamed : {true, false}) {
        SCOPED_TRACE(renamed ? "Alt+D, renamed" : "Alt+D");
        // Undoes the names left by the round before: K1 is Jia again and the rest are Yi. The list
        // is loaded afterwards so that the window starts in agreement with the table.
        exec("UPDATE [客户信息] SET [客户]=CASE [客户编号] WHEN 'K1' THEN 'Jia' ELSE 'Yi' END");
        ASSERT_TRUE(load_khxx());
        shown.clear();
        QPointer<frmback_deldj> w = open();
        const auto boxes = [&] { return QStringList{w->cmbdwbh->currentText(), w->cmbdwmc->currentText()}; };
        const QString question = QStringLiteral("客户：Jia（编号：K1）\r你确认现在要删除单据吗？");
        const QString told = renamed ? QStringLiteral("输入的客户已在别处改动，没有删除，请重新核对。") : QStringLiteral("删除操作成功！");
        std::vector<fixtures::Step> steps{
            {"the window active", [&] { return w->isActiveWindow(); }, [&] { fixtures::realClick(w->cmbdwbh); }},
            {"the code box focused", [&] { return w->cmbdwbh->hasFocus(); },
             [] {
                 fixtures::realType("K2");
                 fixtures::realKeys("Tab");
             }},
            {"the name box showing Yi", [&] { return w->cmbdwmc->hasFocus() && boxes() == QStringList{"K2", "Yi"}; },
             [] { fixtures::realType("Jia"); }},
            {"Jia typed over it", [&] { return boxes() == QStringList{"K2", "Jia"}; },
             [&] {
                 // The rename falls after the typing and before Alt+D. The code box still says K2
                 // at this point; the local list takes Jia to K1, but in the database K1 is now
                 // Wu, so the deletion must be refused without a question.
                 if (renamed)
                     fixtures::otherProcess(mainDbPath(), {"UPDATE [客户信息] SET [客户]='Wu' WHERE [客户编号]='K1'",
                                                           "UPDATE [客户信息] SET [客户]='Jia' WHERE [客户编号]='K2'"});
                 fixtures::realKeys("alt+d");
             }},
        };
        if (!renamed) steps.push_back(fixtures::answerBox("asked", question, QMessageBox::Yes));
        steps.push_back(fixtures::answerBox("told", told));
        // Waits until the message box has gone and the window is active again, so the window is
        // not deleted underneath an open modal box.
        steps.push_back({"the window active again", [&] { return !QApplication::activeModalWidget() && w->isActiveWindow(); }, [] {}});
        run(std::move(steps));
        EXPECT_EQ(shown, renamed ? QStringList{told} : QStringList({question, told})) << shown.join('|').toStdString();
        EXPECT_EQ(received(), renamed ? "K1,K2" : "K2");
        delete w;
    }
}

// Runs the disabled test above in a child process on a screen of its own and skips when the tools
// for it are missing. The test is found by its full name, so renaming it or its fixture means
// changing the string here too.
TEST(DeletionOnScreen, ClosesQuietlyWithTextLeftInAPartnerBoxAndItsKeysSettleTheNameBoxFirst)
{
    fixtures::RealScreen screen;
    if (!screen.missing().isEmpty()) GTEST_SKIP() << "no " << screen.missing().toStdString();
    if (!fixtures::realInputMissing().isEmpty()) GTEST_SKIP() << "no " << fixtures::realInputMissing().toStdString();
    screen.expectPasses(QStringLiteral("DeletionScreen.DISABLED_ClosingAndDeletingByKeyOnARealScreen"));
}

} // namespace
