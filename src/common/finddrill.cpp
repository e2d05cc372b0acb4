/*
 * Opens the query window and passes it a staff number, a tab and filter values.
 */
#include "common/finddrill.h"
#include "platform/window/registry.h"
#include <QLabel>
#include <QMetaObject>
#include <QStringList>
#include <QWidget>

void find_drill(int tab, const FindBoxes& boxes, const QString& staffNumber)
{
    QStringList names, values;
    for (const auto& [name, value] : boxes) names << name, values << value;
    platform::openWindow(QStringLiteral("frmfind"), platform::Raise::Yes, [&](QWidget* w) {
        if (auto* l = w->findChild<QLabel*>(QStringLiteral("txtdqgh"))) l->setText(staffNumber);
        // The slot is looked up by name at run time, so its parameter types must match these;
        // names[i] belongs to values[i].
        QMetaObject::invokeMethod(w, "drill", Q_ARG(int, tab), Q_ARG(QStringList, names), Q_ARG(QStringList, values));
    });
}
