/*
 * Stores a text key in tree items and finds items by key or code, searching a flattened preorder
 * list so that the first match from the top of the tree wins.
 */
#include "platform/window/tree.h"
#include <QTreeWidget>

namespace platform {

QString nodeKey(const QTreeWidgetItem* node) { return node ? node->data(0, Qt::UserRole).toString() : QString(); }

void setNodeKey(QTreeWidgetItem* node, const QString& key) { node->setData(0, Qt::UserRole, key); }

// Key "=101" gives code "101"; an item without a key gives an empty code.
QString nodeCode(const QTreeWidgetItem* node) { return nodeKey(node).mid(1); }

int nodeLevel(const QTreeWidgetItem* node)
{
    int level = 0;
    for (; node; node = node->parent()) ++level;
    return level;
}

namespace {
void walk(QTreeWidgetItem* node, QList<QTreeWidgetItem*>& out)
{
    out << node;
    for (int i = 0; i < node->childCount(); ++i) walk(node->child(i), out);
}
}

QTreeWidgetItem* selectedNode(const QTreeWidget* tree)
{
    const QList<QTreeWidgetItem*> sel = tree->selectedItems();
    return sel.isEmpty() ? nullptr : sel.first();
}

QList<QTreeWidgetItem*> preorder(const QTreeWidget* tree)
{
    QList<QTreeWidgetItem*> out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) walk(tree->topLevelItem(i), out);
    return out;
}

QTreeWidgetItem* findNode(const QTreeWidget* tree, const QString& key)
{
    for (QTreeWidgetItem* n : preorder(tree))
        if (nodeKey(n).compare(key, Qt::CaseInsensitive) == 0) return n;
    return nullptr;
}

QTreeWidgetItem* findCodeNode(const QTreeWidget* tree, const QString& code)
{
    // The whole tree is searched for the '=' form first, so it wins over a '_' node of the same
    // code even when that node comes earlier.
    if (QTreeWidgetItem* n = findNode(tree, '=' + code)) return n;
    return findNode(tree, '_' + code);
}

} // namespace platform
