// 真的屏幕上（xcb、Xvfb 与窗口管理器 openbox，xdotool 的真的鼠标与键盘）：报表打印窗口打到“PDF 文件”或预览、
// 打印程序排页时，进度窗口的“取消”点得到，Esc 与 Alt+C 也归它（不是打印窗口的“关 闭”）；回答“否”时打印接着走，
// 回答“是”时打印程序停下，不留下 PDF，打印窗口又能用。
#include "dialogs/dialogs_windows.h"
#include "fixtures/databases.h"
#include "fixtures/realscreen.h"
#include "platform/grid/flexgrid.h"
#include "platform/ui/qtdialogs.h"
#include "print/frmprn.h"
#include "print/printprogram.h"
#include "print/prn_job.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

// These texts serve twice: steps wait for a box that asks this question, and the message boxes
// recorded during the run are compared with them exactly. A changed wording has to be changed here
// too.
const QString kStopAsk = QStringLiteral("你确认要终止当前的操作吗？");
const QString kCloseAsk = QStringLiteral("你确认要退出当前窗口吗？");

// 几百页的报表
void fillLongReport(platform::FlexGrid& grid)
{
    grid.setCols(3);
    grid.setRows(1);
    grid.setFixedRows(1);
    grid.setFixedCols(0);
    const QStringList head{QStringLiteral("商品"), QStringLiteral("数量"), QStringLiteral("金额")};
    for (int c = 0; c < 3; ++c) {
        grid.setTextMatrix(0, c, head[c]);
        grid.setColWidth(c, 1800);
    }
    grid.setRedraw(false);
    // arg() replaces every %1 in the string, so i = 7 fills the three tab-separated columns with
    // 商品7, 7 and 7.25.
    for (int i = 1; i <= 60000; ++i) grid.addItem(QStringLiteral("商品%1\t%1\t%1.25").arg(i));
    grid.setRedraw(true);
}

// 看得见的进度窗口
QWidget* progressWindow()
{
    // A hidden progress window counts as none, so callers get null both when it is gone and while
    // it is hidden behind a question.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("frmproc") && w->isVisible()) return w;
    return nullptr;
}

// 进度窗口说的当前页数（没有时为 -1）
int pagesDone()
{
    QWidget* w = progressWindow();
    auto* cur = w ? w->findChild<QLabel*>(QStringLiteral("lbcur")) : nullptr;
    // The count is what follows the full-width colon: a label ending in "：12" gives 12. No window,
    // no label or no colon gives -1, which fails every page check below.
    if (!cur || !cur->text().contains(u'：')) return -1;
    return cur->text().section(u'：', 1).toInt();
}

struct CancelCase {
    const char* name;
    const char* button;        // 打印窗口里开始的按钮
    bool mouse;                // 真的鼠标点“取消”；否则先 Alt+C 回答“否”，再 Esc 回答“是”
};

// The steps are put together first and run while showModal() holds the print window open. They
// capture locals of this function by reference, so all of it has to happen before the function
// returns.
void printAndCancel(const CancelCase& c, const QString& pdf)
{
    SCOPED_TRACE(c.name);
    platform::FlexGrid grid;
    fillLongReport(grid);
    frmprn f;
    f.get_data(&grid, PrnColumns::EveryVisible, QStringLiteral("商品销售明细表"), QString(), QString());
    testsupport::choose(&f, QStringLiteral("cmbprinter"), kPdfPrinter);
    QPushButton* start = f.findChild<QPushButton*>(QString::fromLatin1(c.button));
    // This assertion leaves only this function; the caller's loop goes on with the next case.
    ASSERT_TRUE(start);

    // If no cancel step ever runs, pagesAtCancel stays -1 and the check for at least 2 pages
    // fails.
    int pagesAtCancel = -1, total = 0;
    // 进度窗口显示了半秒多、走了两页以上：人看见了它
    QElapsedTimer seen;
    // The timer starts at the first poll that finds the window and is cleared by a poll that does
    // not, so the 500 ms belong to one appearance.
    auto underway = [&] {
        if (!progressWindow()) seen.invalidate();
        else if (!seen.isValid()) seen.start();
        return seen.isValid() && seen.elapsed() > 500 && pagesDone() >= 2;
    };
    // Needs a visible progress window, which the step's condition has just found. It has to run
    // before the cancelling click or key, while the page count and the bar's maximum can still be
    // read.
    auto noteCancel = [&] {
        pagesAtCancel = pagesDone();
        total = progressWindow()->findChild<QProgressBar*>(QStringLiteral("pb"))->maximum();
    };
    std::vector<fixtures::Step> steps{{"the print window active", [&] { return f.isActiveWindow(); }, [&] { fixtures::realClick(start); }}};
    if (c.mouse) {
        steps.push_back({"progress under way", underway, [&] {
                             noteCancel();
                             fixtures::realClick(progressWindow()->findChild<QPushButton*>(QStringLiteral("cmdcancel")));
                         }});
    } else {
        steps.push_back({"progress under way", underway, [&] {
                             pagesAtCancel = pagesDone();
                             fixtures::realKeys(QStringLiteral("alt+c"));
                         }});
        steps.push_back({"asked to stop after Alt+C", [] { return fixtures::boxAsking(kStopAsk); }, [&] {
                             // Nothing polls underway() while the question is open, so without
                             // this reset the time from before the question would count towards
                             // the 500 ms.
                             seen.invalidate();   // 进度窗口问的时候藏起来了
                             fixtures::answerKeys(fixtures::boxAsking(kStopAsk), QStringLiteral("n"));
                         }});
        // The window coming back is not enough: if 5 pages were noted at Alt+C, this waits for at
        // least 6, which shows that printing really went on.
        steps.push_back({"progress going on after 否", [&] { return underway() && pagesDone() > pagesAtCancel; },
                         [&] {
                             noteCancel();
                             fixtures::realKeys(QStringLiteral("Escape"));
                         }});
    }
    steps.push_back(fixtures::answerBox("asked to stop", kStopAsk, QStringLiteral("y")));
    // The keys go to the active window, so Alt+C may be sent only once the progress window is
    // gone; then it reaches the print window and brings up the closing question.
    steps.push_back({"the print program stopped, the print window active again",
                     [&] { return !prn_job_running() && !progressWindow() && f.isActiveWindow(); },
                     [] { fixtures::realKeys(QStringLiteral("alt+c")); }});
    steps.push_back(fixtures::answerBox("asked to close the print window", kCloseAsk, QStringLiteral("y")));

    QStringList asked;
    // Only the file name is answered without a dialog. Message boxes are noted and then really
    // shown, so that the key presses have something to answer.
    const ui::Responder old = ui::setResponder([&](const ui::Prompt& p) -> ui::Answer {
        if (p.kind == ui::Prompt::SaveFile) return {ui::vbOK, pdf};
        if (p.kind == ui::Prompt::MsgBox) asked << p.text;
        return ui::showQtDialog(p);
    });
    fixtures::Gestures gestures(std::move(steps), [] {
        fixtures::realKeys(QStringLiteral("Escape"));   // 打印程序的预览窗口
        if (progressWindow()) progressWindow()->hide();
    });
    ui::showModal(&f);
    // The responder refers to asked and pdf in this function, so it must not stay installed after
    // the return.
    ui::setResponder(old);

    EXPECT_TRUE(gestures.finished());
    // The keyboard case is asked to stop twice, first 否 and then 是, and once to close. The mouse
    // case is asked to stop once, so one entry is dropped.
    QStringList expected{kStopAsk, kStopAsk, kCloseAsk};
    if (c.mouse) expected.removeFirst();
    EXPECT_EQ(asked, expected);
    EXPECT_GE(pagesAtCancel, 2);
    EXPECT_LT(pagesAtCancel, total) << "cancelled before the last page";
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_FALSE(prn_job_running());
}

} // namespace

// 子进程：由下面的测试在真的屏幕上启动
TEST(PrintCancelScreen, DISABLED_CancelWhilePrinting)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    fixtures::Databases dbs;
    printtest::installPrintProgram(dbs.dirs().program());
    register_dialogs_windows();
    fixtures::MdiMainWindow screen;
    const CancelCase cases[] = {
        {"PDF, mouse on 取消", "cmdprn", true},
        {"preview, mouse on 取消", "cmdpre", true},
        {"PDF, Alt+C then Esc", "cmdprn", false},
    };
    for (const CancelCase& c : cases) printAndCancel(c, dbs.dirs().data() + QStringLiteral("/明细.pdf"));
}

TEST(PrintCancelScreen, TheProgressWindowTakesTheMouseAndItsKeysDuringAPrint)
{
    fixtures::RealScreen screen;
    if (!screen.missing().isEmpty()) GTEST_SKIP() << "no " << screen.missing().toStdString();
    if (!fixtures::realInputMissing().isEmpty()) GTEST_SKIP() << "no " << fixtures::realInputMissing().toStdString();
    // The DISABLED_ prefix keeps the child test out of ordinary runs; it is named here in full, so
    // renaming it means changing this string as well.
    screen.expectPasses(QStringLiteral("PrintCancelScreen.DISABLED_CancelWhilePrinting"));
}
