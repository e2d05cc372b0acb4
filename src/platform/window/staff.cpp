#include "platform/window/staff.h"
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
    s.number = number;
    if (s.label) s.label->setText(number);
}

void bindMainStaffLabel(QLabel* label)
{
    Staff& s = staff();
    s.label = label;
    if (label) s.number = label->text();
}

} // namespace platform
