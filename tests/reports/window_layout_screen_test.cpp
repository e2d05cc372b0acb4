// 真的屏幕上（Xvfb 与窗口管理器 openbox，xcb 平台）：短的提示框在标题栏上印出整个标题（不是 "…"）；
// 打印窗口的文字完整，标题完整，每个按钮在窗口里、上面没有别的控件或窗口，窗口管理器把它放在主窗口上面。
#include "fixtures/realscreen.h"
#include "small_report.h"
#include "platform/ui/prompt.h"
#include "platform/ui/qtdialogs.h"
#include "print/frmprn.h"
#include "support/layoutfaults.h"
#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>
#include <utility>

namespace {

using fixtures::waitFor;

// 窗口管理器给窗口加的框：左、右、上、下（上沿就是标题栏的高度）；还没有框时为空
QList<int> frameExtents(const QWidget* w)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(w->winId()), QStringLiteral("_NET_FRAME_EXTENTS")});
    xprop.waitForFinished(fixtures::kScreenWaitMs);
    const QString out = QString::fromLatin1(xprop.readAllStandardOutput());
    QList<int> extents;
    // Without a value xprop prints no equals sign, which is the case while no frame has been
    // added.
    if (!out.contains(u'=')) return extents;
    // "= 1, 1, 20, 5" becomes 1, 1, 20, 5. Anything but four numbers, or a top edge of zero,
    // counts as no frame, so callers can rely on indexing the list when it is not empty.
    for (const QString& n : out.section(u'=', 1).split(u',')) extents << n.trimmed().toInt();
    return extents.size() == 4 && extents[2] > 0 ? extents : QList<int>{};
}

// 窗口管理器管着 id 这个窗口（根窗口的 _NET_CLIENT_LIST 里有它）
bool managedWindow(WId id)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST")});
    xprop.waitForFinished(fixtures::kScreenWaitMs);
    const QString out = QString::fromLatin1(xprop.readAllStandardOutput());
    // The ids follow the "#" as hexadecimal with 0x; base 0 lets the conversion recognise that
    // prefix.
    for (const QString& n : out.section(u'#', 1).split(u','))
        if (n.trimmed().toULongLong(nullptr, 0) == id) return true;
    return false;
}

// 窗口管理器当 w 是活动窗口（根窗口的 _NET_ACTIVE_WINDOW 是它）：它的框画成活动窗口的样子
bool activeForTheWindowManager(const QWidget* w)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")});
    xprop.waitForFinished(fixtures::kScreenWaitMs);
    // Output that cannot be read converts to 0, which is no window's id, so a failed call reads as
    // not active.
    return QString::fromLatin1(xprop.readAllStandardOutput()).section(u'#', 1).trimmed().toULongLong(nullptr, 0) == w->winId();
}

// 标题栏的图像
QImage titleBar(const QWidget* w)
{
    const QList<int> e = frameExtents(w);
    if (e.isEmpty()) return {};
    const QRect client = w->geometry();
    // geometry() leaves the frame out, so the bar is taken from the screen above the client area.
    // A client at 100,100 and 800 wide with extents 1, 1, 20, 5 gives a grab at 99,80 of 802 by
    // 20.
    return w->screen()->grabWindow(0, client.x() - e[0], client.y() - e[2], client.width() + e[0] + e[1], e[2]).toImage();
}

// 标题栏上一段段的图形（图标、标题文字、按钮）：和背景（每行一个灰度）不同的列，隔开不到 6 像素的连成一段
struct Ink {
    int from, to;       // [from, to)
};
std::vector<Ink> inkRuns(const QImage& bar, const std::vector<int>& background)
{
    // A column counts as ink if one pixel is more than 40 grey levels off its row's background.
    // The two top and bottom rows are skipped, so lines along the edge do not make the whole bar
    // ink.
    auto differs = [&](int x) {
        for (int y = 2; y + 2 < bar.height() && y < int(background.size()); ++y)
            if (qAbs(qGray(bar.pixel(x, y)) - background[size_t(y)]) > 40) return true;
        return false;
    };
    std::vector<Ink> runs;
    for (int x = 0; x < bar.width(); ++x) {
        if (!differs(x)) continue;
        // to is exclusive: with a run ending at to = 10, ink at column 15 leaves five empty
        // columns and joins it, while ink at 16 starts a new run. This keeps the characters of a
        // title together.
        if (!runs.empty() && x - runs.back().to < 6) runs.back().to = x + 1;
        else runs.push_back({x, x + 1});
    }
    return runs;
}

// 标题在宽窗口上的样子：它的标题栏、背景与标题文字那一段
struct WholeTitle {
    QImage bar;
    std::vector<int> background;
    Ink text{0, 0};
};

// 标题栏上的标题文字那一段：在中间
Ink middleInk(const WholeTitle& t)
{
    // Takes the first run touching the band of 40 pixels either side of the centre, for a bar 802
    // wide columns 361 to 441. The empty {0, 0} tells the caller that no title is drawn yet.
    for (const Ink& r : inkRuns(t.bar, t.background))
        if (r.from <= t.bar.width() / 2 + 40 && r.to >= t.bar.width() / 2 - 40) return r;
    return {0, 0};
}

WholeTitle wholeTitle(const QString& title)
{
    // Remembered before the wide window takes the focus, so that it can be waited for at the end.
    QWidget* const active = QApplication::activeWindow();
    QWidget wide;
    wide.setWindowTitle(title);
    // Wide enough for the titles used here to be drawn in full, which makes this the reference for
    // narrower windows.
    wide.setFixedSize(800, 60);
    wide.show();
    // 窗口管理器把它画成活动窗口、写上了标题，隔一会儿再看也一样（画完了）
    WholeTitle out;
    QImage before;
    EXPECT_TRUE(waitFor([&] {
        if (!wide.isActiveWindow() || !activeForTheWindowManager(&wide)) return false;
        // Keeps the previous grab in before, so the title is accepted only when two successive
        // grabs are identical; the first grab has nothing to equal and always leads to another
        // round.
        before = std::exchange(out.bar, titleBar(&wide));
        if (out.bar.isNull() || out.bar != before) return false;
        out.background.clear();
        // Sampled a quarter of the way along, between the left end and the centred title, one grey
        // value per row because the bar may be shaded from top to bottom.
        for (int y = 0; y < out.bar.height(); ++y) out.background.push_back(qGray(out.bar.pixel(out.bar.width() / 4, y)));
        out.text = middleInk(out);
        return out.text.to > out.text.from;
    }));
    // Read while the window is still open, since the wait below has to ask about this id after the
    // close.
    const WId id = wide.winId();
    wide.close();
    // 窗口管理器给同名的窗口加编号：等它不再管着这一个，原来活动的窗口（主窗口）又活动了
    EXPECT_TRUE(waitFor([&] { return !managedWindow(id) && (!active || active->isActiveWindow()); }));
    return out;
}

// 窗口的标题栏上有一段和整个标题一模一样（差几个像素以内）
bool showsWholeTitle(const QWidget* w, const WholeTitle& whole)
{
    const QImage bar = titleBar(w);
    const int width = whole.text.to - whole.text.from;
    // Without a reference text, or with bars of different height, a pixel by pixel comparison
    // would mean nothing.
    if (width <= 0 || bar.height() != whole.bar.height()) return false;
    for (const Ink& r : inkRuns(bar, whole.background)) {
        // A shortened title gives a run of another width and is passed over here before any pixels
        // are compared.
        if (qAbs(r.to - r.from - width) > 1) continue;
        int differ = 0;
        for (int x = 0; x < qMin(width, r.to - r.from); ++x)
            for (int y = 0; y < bar.height(); ++y)
                if (qAbs(qGray(bar.pixel(r.from + x, y)) - qGray(whole.bar.pixel(whole.text.from + x, y))) > 40) ++differ;
        // Up to one pixel in thirty may differ: a title 60 wide on a bar 20 high has 1200 pixels,
        // so 40 are allowed.
        if (differ <= width * bar.height() / 30) return true;
    }
    return false;
}

// 窗口管理器把 w 画成活动窗口，标题栏上有一段和整个标题一模一样：等窗口管理器画好，画不出整个标题时等到期限为假
bool showsWholeTitleWhenPainted(const QWidget* w, const WholeTitle& whole)
{
    return waitFor([&] { return activeForTheWindowManager(w) && showsWholeTitle(w, whole); });
}

// 真的显示窗口（提示框或模态窗口）；它（模态窗口本身，或文字是 p 的提示框）成了活动窗口、窗口管理器加了框之后
// 调用 look，再关掉它
void showAndLook(const ui::Prompt& p, const std::function<void(QWidget*)>& look)
{
    // showQtDialog does not return until the dialog is closed, so the look has to happen from a
    // timer that fires inside the dialog's own event loop.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* w = p.kind == ui::Prompt::Modal ? p.window : fixtures::boxAsking(p.text);
        if (!w || !w->isActiveWindow()) return;
        // Stopped before look, which waits and lets events run; a timer still going would enter
        // this function again.
        poll.stop();
        EXPECT_TRUE(waitFor([w] { return !frameExtents(w).isEmpty(); })) << "no frame";
        look(w);
        // One of these must end the dialog, otherwise showQtDialog below would not return.
        if (auto* box = qobject_cast<QMessageBox*>(w)) box->buttons().first()->click();
        else if (auto* dlg = qobject_cast<QDialog*>(w)) dlg->done(QDialog::Rejected);   // 看过就关，关闭前不问
    });
    poll.start(50);
    ui::showQtDialog(p);
}

} // namespace

// 子进程：由下面的测试在真的屏幕上启动
TEST(WindowLayoutScreen, DISABLED_MessageBoxTitles)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    fixtures::MdiMainWindow screen;
    struct Case {
        const char* text;
        const char* title;
    } cases[] = {{"启动结帐成功！", "提示"}, {"确认操作成功！", "提示"}, {"好", "柘岚销售管理系统-后台财务系统"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Measured before the box is shown, because the wide window has to become the active one
        // and a modal box would stand in its way.
        const WholeTitle whole = wholeTitle(c.title);
        ASSERT_GT(whole.text.to, whole.text.from) << "no title text on a wide window";
        ui::Prompt p;
        p.text = c.text;
        p.title = c.title;
        // The checks sit in a callback, so this proves that they ran.
        bool looked = false;
        showAndLook(p, [&](QWidget* box) {
            looked = true;
            EXPECT_TRUE(showsWholeTitleWhenPainted(box, whole)) << "box " << box->width() << " px wide";
        });
        EXPECT_TRUE(looked);
    }
}

TEST(WindowLayoutScreen, DISABLED_PrintWindow)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    fixtures::MdiMainWindow screen;
    platform::FlexGrid grid;
    reportstest::fillSmallReport(grid);
    // Must be the very title the print window gives itself, as its bar is compared with this
    // picture.
    const WholeTitle whole = wholeTitle(QStringLiteral("报表打印、导出"));
    frmprn f;
    f.get_data(&grid, PrnColumns::EveryVisible, QStringLiteral("客户销售汇总表"), QString(), QString());
    ui::Prompt p;
    p.kind = ui::Prompt::Modal;
    // The prompt only points at f, so f has to outlive the showAndLook call.
    p.window = &f;
    bool looked = false;
    showAndLook(p, [&](QWidget* w) {
        looked = true;
        EXPECT_EQ(w, &f);
        EXPECT_EQ(testsupport::layoutFaults(&f), QStringList());
        EXPECT_TRUE(showsWholeTitleWhenPainted(&f, whole));
        // 窗口管理器知道它属于主窗口：点一下主窗口，主窗口也不会盖住它
        EXPECT_EQ(f.windowHandle()->transientParent(), screen.main.windowHandle());
        // A button passes if its centre lies within the window and the topmost widget there is the
        // button itself; a button cut off by the edge or covered by another widget fails.
        for (QPushButton* b : f.findChildren<QPushButton*>()) {
            // Hidden buttons have no place on the screen to check.
            if (!b->isVisible()) continue;
            const QPoint centre = b->mapToGlobal(b->rect().center());
            EXPECT_TRUE(f.geometry().contains(centre)) << b->objectName().toStdString();
            EXPECT_EQ(QApplication::widgetAt(centre), b) << b->objectName().toStdString() << " lies under another widget";
        }
    });
    EXPECT_TRUE(looked);
}

TEST(WindowLayoutScreen, ShortMessageBoxesShowTheirWholeTitle)
{
    fixtures::RealScreen screen;
    if (!screen.missing().isEmpty()) GTEST_SKIP() << "no " << screen.missing().toStdString();
    // The child process runs the disabled test on the real screen; here just its passing is
    // expected.
    screen.expectPasses(QStringLiteral("WindowLayoutScreen.DISABLED_MessageBoxTitles"));
}

TEST(WindowLayoutScreen, ThePrintWindowShowsWholeAndEveryButtonCanBeClicked)
{
    // Skips when something the screen needs is not installed, so a machine without it does not
    // report a failure.
    fixtures::RealScreen screen;
    if (!screen.missing().isEmpty()) GTEST_SKIP() << "no " << screen.missing().toStdString();
    screen.expectPasses(QStringLiteral("WindowLayoutScreen.DISABLED_PrintWindow"));
}
