#include "platform/window/asked_node.h"
#include "platform/ui/prompt.h"
#include "platform/window/alive.h"
#include "platform/window/tree.h"
#include <QPointer>
#include <QTreeWidget>

namespace platform {

QTreeWidgetItem* agreedOnNode(QWidget* window, const QTreeWidgetItem* node, const std::function<bool()>& ask,
                              const QString& gone)
{
    const QPointer<QTreeWidget> tree = node->treeWidget();
    const QString code = nodeCode(node);
    if (!agreedWhileOpen(window, ask) || !tree) return nullptr;
    QTreeWidgetItem* again = findCodeNode(tree, code);
    if (!again) ui::msgbox(gone);
    return again;
}

} // namespace platform
