/*
 * Remembers a tree node by its code while a question is open, then looks it up again.
 */
#include "platform/window/asked_node.h"
#include "platform/window/asked_row.h"
#include "platform/window/tree.h"
#include <QPointer>
#include <QTreeWidget>

namespace platform {

QTreeWidgetItem* agreedOnNode(QWidget* window, const QTreeWidgetItem* node, const std::function<bool()>& ask,
                              const QString& gone)
{
    // Becomes null if the tree is destroyed during the question, so the lookup yields null.
    const QPointer<QTreeWidget> tree = node->treeWidget();
    return agreedOnKey<QTreeWidgetItem*>(
        window, nodeCode(node), [&](const QString& code) { return tree ? findCodeNode(tree, code) : nullptr; }, ask, gone);
}

} // namespace platform
