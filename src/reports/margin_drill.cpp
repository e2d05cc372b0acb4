/*
 * Opens the documents and queries behind figures in the margin and purchase reports. Both document
 * calls share show_doc, which loads the window, fills it, locks it and then shows it.
 * open_query_tab drives frmfind through its controls, looked up by object name. The staff number
 * travels as the text of the caller's txtdqgh label.
 */
#include "reports/margin_drill.h"
#include "documents/frmjh.h"
#include "documents/frmpf.h"
#include "platform/window/registry.h"
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace margin {

namespace {

// Gives empty text for a null caller or one without txtdqgh; show_doc and open_query_tab then
// write that empty text into the target label.
QString staff_of(const QWidget* w)
{
    const auto* l = w ? w->findChild<QLabel*>(QStringLiteral("txtdqgh")) : nullptr;
    return l ? l->text() : QString();
}

// V must offer lbmain, msf_load, txtdqgh and lock_all; a window that cannot be loaded ends the
// call with nothing shown.
template <class V>
void show_doc(const QString& name, const QString& title, qint64 number, const QWidget* caller)
{
    auto* v = platform::loadWindow<V>(name);
    if (!v) return;
    v->lbmain->setText(title);
    v->msf_load(long(number));
    v->txtdqgh->setText(staff_of(caller));
    v->lock_all();
    platform::showWindow(v, platform::Raise::Yes);
}

} // namespace

void show_wholesale_doc(qint64 number, const QWidget* caller)
{
    show_doc<frmpf>(QStringLiteral("frmpf"), QStringLiteral("商品批发单"), number, caller);
}

void show_purchase_doc(qint64 number, const QWidget* caller)
{
    show_doc<frmjh>(QStringLiteral("frmjh"), QStringLiteral("商品进货单"), number, caller);
}

void open_query_tab(const QueryTab& t, const QWidget* caller)
{
    QWidget* w = platform::loadWindow(QStringLiteral("frmfind"));
    if (!w) return;
    if (auto* l = w->findChild<QLabel*>(QStringLiteral("txtdqgh"))) l->setText(staff_of(caller));
    if (auto* tabs = w->findChild<QTabWidget*>(QStringLiteral("SSTab1"))) {
        tabs->setTabVisible(t.tab, true);
        tabs->setCurrentIndex(t.tab);
    }
    for (const QString& o : t.options)
        if (auto* b = w->findChild<QAbstractButton*>(o)) b->click();
    // A name is tried as a text box first and as a combo box second; one that matches neither is
    // skipped without notice.
    for (const QueryBox& b : t.boxes) {
        const QString name = QString::fromUtf8(b.name);
        if (auto* e = w->findChild<QLineEdit*>(name))
            e->setText(b.text);
        else if (auto* c = w->findChild<QComboBox*>(name))
            c->setEditText(b.text);
    }
    for (const QString& c : t.clearChecks)
        if (auto* b = w->findChild<QAbstractButton*>(c)) b->setChecked(false);
    // Pressed last, so the query runs with the options, boxes and checks already set.
    if (auto* find = w->findChild<QAbstractButton*>(QString::fromUtf8(t.findButton))) find->click();
    platform::showWindow(w, platform::Raise::Yes);
}

} // namespace margin
