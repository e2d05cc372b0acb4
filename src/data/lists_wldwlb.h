/*
 * Gives access to the partner category list, whose codes are what Wldw::lb refers to. Entries are
 * in preorder, so a category's parent comes before it.
 */
#pragma once
// 往来单位类别：[类别] 里 [项目]='往来单位' 的树，按 id 先序，上限 2000。只有后台维护。
#include "data/lists_lb.h"

class QTreeWidget;

extern lists::CachedList<Lb> g_wldwlb;

bool load_wldwlb();
bool save_wldwlb();                       // 只写改过的类别；结构变了时重写变了的那一段（lists_table.h）
QString get_wldwlbbh(const QString& name);
QString get_wldwlbmc(const QString& code);
void fill_wldwlb_tv(QTreeWidget* tv);
int set_wldwlb_sy(const QString& code);   // 找到时记为在用并保存，返回 1；没有时 0

inline const QString& g_wldwlb_mc(int i) { return g_wldwlb.at(i).mc; }
inline const QString& g_wldwlb_bh(int i) { return g_wldwlb.at(i).bh; }
inline int g_wldwlb_sy(int i) { return g_wldwlb.at(i).sy; }
// Level in the tree, with 1 or less at the top; fill_lb_tree rebuilds the nesting from it.
inline int g_wldwlb_cc(int i) { return g_wldwlb.at(i).cc; }
