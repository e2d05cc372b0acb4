/*
 * Turns a report row into a search in the frmfind window. Each public function translates its
 * arguments into control names and texts and passes them to find_on_tab, or to find_drill for
 * wholesale documents. find_on_tab does its work in the callback given to openWindow, in a fixed
 * order: options, ticks, boxes, query button, page. Nothing is kept between calls.
 */
#include "reports/staff_drill.h"
#include "common/finddrill.h"
#include "data/lookups.h"
#include "dialogs/pickcontext.h"
#include "platform/window/registry.h"
#include <QAbstractButton>
#include <QLabel>
#include <QTabWidget>
#include <functional>
#include <utility>

namespace staff {

namespace {

using Boxes = QList<std::pair<const char*, QString>>;

// 打开 frmfind：先选中 options 里的选项、清掉 clears 里的勾，再填框，按 button，显示第 tab 页
void find_on_tab(int tab, const QList<const char*>& options, const Boxes& boxes, const QList<const char*>& clears,
                 const char* button, const QString& gh)
{
    // Everything is captured by value, so the callback does not depend on this call's locals. For
    // control names only the pointers are copied, which is why callers pass string literals.
    platform::openWindow(QStringLiteral("frmfind"), platform::Raise::Yes, [=](QWidget* w) {
        auto child = [w](const char* name) { return w->findChild<QWidget*>(QString::fromUtf8(name)); };
        // With an empty gh the label keeps its present text.
        if (!gh.isEmpty())
            if (auto* l = w->findChild<QLabel*>(QStringLiteral("txtdqgh"))) l->setText(gh);
        // Controls are looked up by name and a missing one is skipped silently, so a misspelt name
        // shows up only as a condition that was not applied.
        for (const char* o : options)
            if (auto* b = qobject_cast<QAbstractButton*>(child(o))) b->setChecked(true);
        for (const char* c : clears)
            if (auto* b = qobject_cast<QAbstractButton*>(child(c))) b->setChecked(false);
        for (const auto& [name, text] : boxes)
            if (QWidget* box = child(name)) dialogs::set_control_text(box, text);
        // The click comes after all the filling, because the query it starts should see the new
        // conditions.
        if (auto* b = qobject_cast<QAbstractButton*>(child(button))) b->click();
        if (auto* tabs = w->findChild<QTabWidget*>(QStringLiteral("SSTab1"))) {
            // The page may be hidden, so it is made visible before it is selected.
            tabs->setTabVisible(tab, true);
            tabs->setCurrentIndex(tab);
        }
    });
}

} // namespace

void find_receipts(const QString& khbh, const QString& from, const QString& to, const QString& gh)
{
    find_on_tab(10, {"optskd_kh"}, {{"cmbskddw", get_khmc(khbh)}, {"txtskdsj1", from}, {"txtskdsj2", to}}, {},
                "cmdskdfind", gh);
}

void find_wholesale(const QString& khbh, const QString& from, const QString& to, const QString& gh)
{
    find_drill(5, {{"cmbpfdkh", get_khmc(khbh)}, {"txtpfdsj1", from}, {"txtpfdsj2", to}, {"chkpfdzfdj", "0"}}, gh);
}

void find_retail(qint64 ticket, const QString& spbh, const QString& from, const QString& to, const QString& gh)
{
    // Empty texts are passed on like the others rather than skipped, so an optional condition
    // still reaches its box.
    find_on_tab(1, {}, {{"txtlsjrdjbh", QString::number(ticket)}, {"txtlsjrspbh", spbh}, {"txtlsjrsj1", from},
                        {"txtlsjrsj2", to}},
                {}, "cmdlsjrfind", gh);
}

} // namespace staff
