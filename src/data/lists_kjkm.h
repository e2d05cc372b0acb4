#pragma once
// 会计科目表：[类别] 里 [项目]='会计科目' 的树，按 id 先序，上限 50000。
#include "data/lists_lb.h"

class QTreeWidget;

extern lists::CachedList<Lb> g_kjkm;

bool load_kjkm();
bool save_kjkm();                        // 只写改过的科目；结构变了时重写变了的那一段（lists_table.h）
void fill_kjkm_tv(QTreeWidget* tv);
int set_kjkm_sy(const QString& code);    // 找到时记为在用并保存，返回 1；没有时 0

inline const QString& g_kjkm_mc(int i) { return g_kjkm.at(i).mc; }
inline const QString& g_kjkm_bh(int i) { return g_kjkm.at(i).bh; }
inline int g_kjkm_sy(int i) { return g_kjkm.at(i).sy; }
inline int g_kjkm_cc(int i) { return g_kjkm.at(i).cc; }
