#include "platform/window/childwindow.h"

namespace platform {

ChildWindow::ChildWindow(const QString& name, QWidget* parent) : QWidget(parent), txtdqgh(new QLabel(this))
{
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose);
    txtdqgh->setObjectName(QStringLiteral("txtdqgh"));
    txtdqgh->hide();
}

} // namespace platform
