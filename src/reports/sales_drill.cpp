/*
 * Takes the user from a sales report to the query window, a wholesale document or another report.
 * The retail and receipts drills go through query_tab, which copies the staff number, lets a
 * callback fill the page and press its find button, then shows and selects the tab. The wholesale
 * query hands its boxes to find_drill instead.
 */
#include "reports/sales_drill.h"
#include "common/finddrill.h"
#include "data/lookups.h"
#include "documents/documents_windows.h"
#include "reportframe/report_window.h"
#include "reports/sales_report.h"
#include "platform/window/registry.h"
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace sales {

namespace {

const QString kQuery = QStringLiteral("frmfind");

QString staff_of(const QWidget* caller)
{
    const auto* l = caller ? caller->findChild<QLabel*>(QStringLiteral("txtdqgh")) : nullptr;
    return l ? l->text() : QString();
}

// 综合查询窗口的一页：set 写好这一页的框并按查找，再显示并选中 tab 页
void query_tab(QWidget* caller, int tab, const std::function<void(QWidget*)>& set)
{
    if (!platform::isWindowRegistered(kQuery)) return;
    // The lambda holds its own copies of tab and set, so it does not lean on the locals of
    // query_tab.
    platform::openWindow(kQuery, platform::Raise::Yes, [caller, tab, set](QWidget* w) {
        copy_staff(caller, w);
        set(w);
        if (auto* tabs = w->findChild<QTabWidget*>(QStringLiteral("SSTab1"))) {
            tabs->setTabVisible(tab, true);
            tabs->setCurrentIndex(tab);
        }
    });
}

// Looks for a line edit first, then a combo box; a name that matches neither is ignored.
void write(QWidget* w, const char* name, const QString& text)
{
    if (auto* e = w->findChild<QLineEdit*>(QString::fromLatin1(name))) e->setText(text);
    else if (auto* c = w->findChild<QComboBox*>(QString::fromLatin1(name))) c->setEditText(text);
}

void press(QWidget* w, const char* name)
{
    if (auto* b = w->findChild<QAbstractButton*>(QString::fromLatin1(name))) b->click();
}

} // namespace

void query_retail(QWidget* caller, std::optional<qint64> ticket, const QString& from, const QString& to)
{
    query_tab(caller, 1, [=](QWidget* w) {
        // Without a ticket the number box is left as it is and the dates alone are written.
        if (ticket) write(w, "txtlsjrdjbh", QString::number(*ticket));
        write(w, "txtlsjrsj1", from);
        write(w, "txtlsjrsj2", to);
        press(w, "cmdlsjrfind");
    });
}

void query_wholesale(QWidget* caller, const QString& khbh, const QString& from, const QString& to)
{
    // find_drill takes the staff number as text, so staff_of is used here in place of copy_staff.
    if (!platform::isWindowRegistered(kQuery)) return;
    find_drill(5, {{"cmbpfdkh", get_khmc(khbh)}, {"txtpfdsj1", from}, {"txtpfdsj2", to}, {"chkpfdzfdj", "0"}},
               staff_of(caller));
}

void query_receipts(QWidget* caller, const QString& khbh, const QString& from, const QString& to)
{
    query_tab(caller, 10, [=](QWidget* w) {
        // 选“客户”会清掉单位框，所以先选再写
        if (auto* opt = w->findChild<QAbstractButton*>(QStringLiteral("optskd_kh")); opt && !opt->isChecked())
            opt->click();
        write(w, "cmbskddw", get_khmc(khbh));
        write(w, "txtskdsj1", from);
        write(w, "txtskdsj2", to);
        press(w, "cmdskdfind");
    });
}

void show_wholesale_doc(QWidget* caller, qint64 bh) { show_pfd(long(bh), staff_of(caller)); }

// Overload for a plain widget, opened through report::open_report. The one in sales_report.h takes
// a ReportWindow and goes through its open_drill, so where both are declared the static type of
// caller picks the route.
report::ReportWindow* open_target(QWidget* caller, const QString& name)
{
    if (!platform::isWindowRegistered(name)) return nullptr;
    report::ReportWindow* w = report::open_report(name);
    copy_staff(caller, w);
    return w;
}

} // namespace sales
