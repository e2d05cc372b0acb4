#include "accounting/settle_handover.h"
#include "platform/window/registry.h"
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace {

template <class C>
C* control(QWidget* w, const char* name)
{
    return w->findChild<C*>(QString::fromLatin1(name));
}

} // namespace

void hand_over_to_settlement(const SettleHandover& h)
{
    const bool customer = h.dwlx == QStringLiteral("客户");
    if (!customer && h.dwlx != QStringLiteral("供应商")) return;
    const QString name = customer ? QStringLiteral("frmxssk") : QStringLiteral("frmcgfk");
    if (!platform::isWindowRegistered(name)) return;
    QWidget* w = platform::loadWindow(name);
    if (!w) return;
    platform::showWindow(w, platform::Raise::Yes);
    if (auto* l = control<QLabel>(w, "txtdqgh")) l->setText(h.gh);
    if (auto* c = control<QComboBox>(w, customer ? "cmbkh" : "cmbgys")) c->setEditText(h.dwmc);
    if (auto* c = control<QComboBox>(w, customer ? "cmbkhbh" : "cmbgysbh")) c->setEditText(h.dwbh);
    if (auto* b = control<QAbstractButton>(w, "cmdload")) b->click();
    if (auto* t = control<QLineEdit>(w, "txtsj1")) t->setText(h.rq);
}
