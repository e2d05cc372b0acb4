#pragma once
// 类别树的列表：商品、客户、供应商类别（前台维护，后台只读），
// 同一张 [类别] 表按 [项目] 分树，按 id 顺序即树的先序。会计科目与往来单位类别用同一种记录。
#include "data/lists.h"
#include "data/lists_table.h"

struct Lb {
    QString mc;     // 类别（名称）
    QString bh;     // 类别编号
    int sy = 0;     // 类别使用：1 在用
    int cc = 0;     // 类别层次：顶层 1
};

namespace lists {
// [类别] 表里 [项目]=xm 的一棵树
TableSpec<Lb> categorySpec(const QString& xm);
// 代码为 code 的第一条记为在用并用 save 写回，返回 1；没有时 0，不写
int markUsed(CachedList<Lb>& list, const QString& code, bool (*save)());
}

extern lists::CachedList<Lb> g_splb;    // 商品类别，上限 50000
extern lists::CachedList<Lb> g_khlb;    // 客户类别，上限 50000
extern lists::CachedList<Lb> g_gyslb;   // 供应商类别，上限 50000

bool load_splb();
bool load_khlb();
bool load_gyslb();

inline const QString& g_splb_mc(int i) { return g_splb.at(i).mc; }
inline const QString& g_splb_bh(int i) { return g_splb.at(i).bh; }
inline int g_splb_sy(int i) { return g_splb.at(i).sy; }
inline int g_splb_cc(int i) { return g_splb.at(i).cc; }
inline const QString& g_khlb_mc(int i) { return g_khlb.at(i).mc; }
inline const QString& g_khlb_bh(int i) { return g_khlb.at(i).bh; }
inline int g_khlb_sy(int i) { return g_khlb.at(i).sy; }
inline int g_khlb_cc(int i) { return g_khlb.at(i).cc; }
inline const QString& g_gyslb_mc(int i) { return g_gyslb.at(i).mc; }
inline const QString& g_gyslb_bh(int i) { return g_gyslb.at(i).bh; }
inline int g_gyslb_sy(int i) { return g_gyslb.at(i).sy; }
inline int g_gyslb_cc(int i) { return g_gyslb.at(i).cc; }
