#pragma once
// 树视图（QTreeWidget）的节点键：放在第 0 列的 Qt::UserRole。类别与科目树的键是
// "=" 加代码（在用）或 "_" 加代码（不在用）；找一个代码的节点时两种前缀都试。
#include <QList>
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

namespace platform {

QString nodeKey(const QTreeWidgetItem* node);
void setNodeKey(QTreeWidgetItem* node, const QString& key);
QString nodeCode(const QTreeWidgetItem* node);          // 键去掉第一个字符
int nodeLevel(const QTreeWidgetItem* node);             // 顶层为 1

// 按键找节点（不分大小写）；没有时为空
QTreeWidgetItem* findNode(const QTreeWidget* tree, const QString& key);
// 代码的节点："=" 代码或 "_" 代码
QTreeWidgetItem* findCodeNode(const QTreeWidget* tree, const QString& code);
// 选中的节点（第一个）；没有选中时为空
QTreeWidgetItem* selectedNode(const QTreeWidget* tree);
// 全部节点，先序
QList<QTreeWidgetItem*> preorder(const QTreeWidget* tree);

} // namespace platform
