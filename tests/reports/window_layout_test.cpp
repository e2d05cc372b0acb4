// 每个登记过的窗口与打印窗口按自己的大小打开：标签与按钮的文字不比控件宽，控件不在客户区的左边或上边以外，
// 看得见的控件不盖住别的控件的文字（真的屏幕上的见 window_layout_screen_test.cpp）；一起看得见的控件（每个标签页）
// 的访问键各不相同
#include "app/all_windows.h"
#include "print/frmprn.h"
#include "small_report.h"
#include "data/lists_fixture.h"
#include "data/settings_htxtsz.h"
#include "platform/window/registry.h"
#include "platform/window/keys.h"
#include "platform/window/staff.h"
#include "support/layoutfaults.h"
#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QTabBar>
#include <QTabWidget>

namespace {

using testsupport::layoutFaults;

// 此刻一起看得见的控件里访问键相同的，一键一条（"F: 付款详情 | 刷 新"）
QStringList sharedAccessKeys(QWidget* window)
{
    QMap<QChar, QStringList> owners;
    auto add = [&](const QString& caption, const QWidget* w) {
        // A caption without an access key gives a null QChar and is skipped. isVisibleTo(window)
        // takes hidden parents into account, so controls on a tab page that is not current do not
        // count as sharing a key with the current page.
        const QChar key = platform::accessKey(caption);
        if (!key.isNull() && w->isVisibleTo(window)) owners[key] << platform::plainCaption(caption);
    };
    for (const QAbstractButton* b : window->findChildren<QAbstractButton*>()) add(b->text(), b);
    // An ampersand in a QLabel works as a shortcut only when the label has a buddy, so labels
    // without one are left out.
    for (const QLabel* l : window->findChildren<QLabel*>())
        if (l->buddy()) add(l->text(), l);
    for (const QGroupBox* g : window->findChildren<QGroupBox*>()) add(g->title(), g);
    // Tabs are not widgets of their own, so each visible tab is added by its text, with the bar as
    // its widget.
    for (const QTabBar* t : window->findChildren<QTabBar*>())
        for (int i = 0; i < t->count(); ++i)
            if (t->isTabVisible(i)) add(t->tabText(i), t);
    QStringList shared;
    for (auto it = owners.cbegin(); it != owners.cend(); ++it)
        if (it->size() > 1) shared << QString(it.key()) + ": " + it->join(" | ");
    return shared;
}

// 窗口每个标签页显示时访问键相同的
QStringList sharedAccessKeysOnEveryPage(QWidget* window)
{
    QStringList shared = sharedAccessKeys(window);
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        const int shown = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            shared << sharedAccessKeys(window);
        }
        // Put back before the next tab widget is walked, so each one is tried against the pages
        // the others had at the start.
        tabs->setCurrentIndex(shown);
    }
    // Controls outside the tab widget are seen again with each page, so the same clash can be
    // listed several times.
    shared.removeDuplicates();
    return shared;
}

struct WindowLayout : liststest::ListsTest {
    void SetUp() override
    {
        ASSERT_TRUE(load_htxtsz());
        register_all_windows();
        platform::setMainStaffNumber(QStringLiteral("ADMIN"));
    }
    void TearDown() override { platform::setMainStaffNumber(QString()); }

    // 每个登记过的窗口按自己的大小显示出来，交给 check 后删掉
    static void forEveryWindow(const std::function<void(QWidget*)>& check)
    {
        const QStringList names = platform::registeredWindows();
        // Without this floor an empty registry would let the loop, and the tests that use it, pass
        // without checking a window.
        ASSERT_GT(names.size(), 50);
        for (const QString& name : names) {
            SCOPED_TRACE(name.toStdString());
            QWidget* w = platform::loadWindow(name);
            ASSERT_TRUE(w);
            platform::copyStaffNumber(w);
            w->show();
            // Lets the queued show and layout events run first, so check sees controls that are
            // laid out.
            QApplication::processEvents();
            check(w);
            delete w;
        }
    }
};

// 打印窗口不登记（调用方带着表格打开它）：带着一张小报表显示出来
struct ShownPrintWindow {
    // Declared before f because f is handed its address: members are destroyed in reverse order,
    // so the grid outlives the form.
    platform::FlexGrid grid;
    frmprn f;
    ShownPrintWindow()
    {
        reportstest::fillSmallReport(grid);
        f.get_data(&grid, PrnColumns::EveryVisible, QStringLiteral("客户销售汇总表"), QString(), QString());
        f.show();
        QApplication::processEvents();
    }
};

TEST_F(WindowLayout, EveryWindowShowsItsTextsWholeAtItsDesignedSize)
{
    forEveryWindow([](QWidget* w) { EXPECT_EQ(layoutFaults(w), QStringList()); });
}

TEST_F(WindowLayout, ThePrintWindowShowsItsTextsWhole)
{
    ShownPrintWindow p;
    EXPECT_EQ(layoutFaults(&p.f), QStringList());
}

TEST_F(WindowLayout, EveryWindowGivesEachAccessKeyToOneControlShownAtATime)
{
    forEveryWindow([](QWidget* w) { EXPECT_EQ(sharedAccessKeysOnEveryPage(w), QStringList()); });
    ShownPrintWindow p;
    EXPECT_EQ(sharedAccessKeysOnEveryPage(&p.f), QStringList());
}

} // namespace
