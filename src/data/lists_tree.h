/*
 * Declares the tree filler that fill_wldwlb_tv calls with its category list.
 */
#pragma once
// 由类别树的列表（先序、带层次）重建树视图。节点键（platform/window/tree.h）：
// "=" 加代码表示在用，"_" 加代码表示不在用；在用节点的所有祖先都显示为在用（只改键，不改列表）。
#include "data/lists_lb.h"

class QTreeWidget;

void fill_lb_tree(QTreeWidget* tv, const lists::CachedList<Lb>& list);
