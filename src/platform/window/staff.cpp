/*
 * Keeps the current staff number in one process-wide place, read from a bound label while that
 * label lives and from a stored string otherwise.
 */
#include "platform/window/staff.h"
#include "platform/window/controls.h"
#include <QLabel>
#include <QPointer>

namespace platform {

namespace {
struct Staff {
    QPointer<QLabel> label;
    QString number;
};
Staff& staff()
{
    static Staff s;
    return s;
}
}

QString mainStaffNumber()
{
    Staff& s = staff();
    return s.label ? s.label->text() : s.number;
}

void setMainStaffNumber(const QString& number)
{
    Staff& s = staff();
    // The string is stored even when a label is bound, so the number last set here survives the
    // label's destruction, when the QPointer turns null.
    s.number = number;
    if (s.label) s.label->setText(number);
}

void bindMainStaffLabel(QLabel* label)
{
    Staff& s = staff();
    s.label = label;
    if (label) s.number = label->text();
}

void styleStaffLabel(QLabel* label)
{
    QFont f = titleFont(label->font());
    f.setFamilies({QStringLiteral("黑体"), QStringLiteral("WenQuanYi Zen Hei")});
    label->setFont(f);
    label->setStyleSheet(QStringLiteral("color: #FFFFC0; background: #3a4a5c; border-radius: 3px; padding: 0 4px"));
}

} // namespace platform
