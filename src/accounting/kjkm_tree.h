#pragma once
// 会计科目树与缓存列表、表之间：树按先序写成条目，银行帐户节点的重建，以及几个窗口各自保存整棵树时
// 不互相覆盖的合并。
#include "data/lists_lb.h"
#include <QStringList>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

// 树的先序条目：名称、编号（键去掉第一个字符）、在用（键不以 "_" 开头）、层次（顶层 1）
std::vector<Lb> kjkm_entries(const QTreeWidget* tv);

// 树的样子：每个节点一行 "编号\t名称\t上级编号"，先序；合并时作为“上次的树”
QStringList kjkm_shape(const QTreeWidget* tv);

// "全部银行存款合计" 下的节点换成银行帐户（“现金”除外），新的不在用；在用的节点连同在用标记留着，
// 帐户已不在列表里的也留着。没有这个节点时什么也不做
void rebuild_bank_nodes(QTreeWidget* tv);

// 节点连同下级有没有被用着：在用标记，或表里的凭证、费用与其它收入的类别、非零的期初值用着它的代码。
// 读表出错时已提示，当作用着
bool kjkm_subtree_used(const QTreeWidgetItem* n);
// 节点连同下级里有没有内建的科目（编号 is_builtin_kjkm）：这样的科目从不删
bool kjkm_subtree_builtin(const QTreeWidgetItem* n);

// 保存树：一个事务里读表里现在的科目表与银行帐户，把本窗口自 base 以来的改动（增加、改名、删除）加在上面，
// 重建银行节点，写回列表与表；表里记为在用的科目保持在用；按表里的现况被用着的科目不删，存完后提示；
// 别的窗口加的科目保留。成功时 tv 换成合并后的树。失败时已提示，列表随回滚重新载入。
bool save_kjkm_merged(QTreeWidget* tv, const QStringList& base);
