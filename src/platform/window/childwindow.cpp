#include "platform/window/childwindow.h"
#include "platform/ui/prompt.h"

namespace platform {

ChildWindow::ChildWindow(const QString& name, QWidget* parent) : QWidget(parent), txtdqgh(new QLabel(this))
{
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose);
    txtdqgh->setObjectName(QStringLiteral("txtdqgh"));
    txtdqgh->hide();
}

bool confirmLeaveUnsaved()
{
    return ui::msgbox(QStringLiteral("单据尚未保存，你确认要退出吗？"), ui::vbYesNo | ui::vbInformation, ui::kPromptTitle) != ui::vbNo;
}

} // namespace platform
