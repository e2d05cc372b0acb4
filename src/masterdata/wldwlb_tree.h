#pragma once
// 往来单位类别树的保存：树视图按先序变成列表（名称、编号、在用、层次），整棵树在一个事务里写回
// [类别] 里项目为“往来单位”的行（别的树不动）。只在表里这棵树还是窗口载入（或上次保存）时的样子
// （名称、编号、层次，按存放次序）时才写；别的电脑改过时不写，提示后由窗口重新载入。别的工作站在这期间
// 记上的在用标记不丢：表里在用的编号保存后仍然在用。保存成功后缓存的类别列表从表里重新载入；
// 失败时列表不动（保存之前从不改它），仍是上次从表里读的。
// 要删掉的类别在表里记为在用，或有往来单位用着它（别的电脑刚用上的）时也不写：提示后列表从表里重新载入。
#include "data/lists_lb.h"
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace masterdata {

constexpr int kMaxTreeDepth = 1001;

// 先序：名称 = 节点文字，编号 = 键去掉第一个字符，在用 = 键不以 "_" 开头，层次 = 1 + 祖先数（至多 1001）
std::vector<Lb> tree_categories(const QTreeWidget* tv);
enum class TreeSave { Saved, Failed, ChangedElsewhere, InUse };
TreeSave save_wldwlb_tree(const std::vector<Lb>& entries, const std::vector<Lb>& base);

// 节点自己或下面任一层有在用（"=" 键）的
bool subtree_in_use(const QTreeWidgetItem* node);

} // namespace masterdata
