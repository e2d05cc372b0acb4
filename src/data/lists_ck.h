/*
 * Declares the warehouse and shelf records, their global lists and loaders, and short read
 * functions over them. Entry numbers run from 1, and one out of range throws.
 */
#pragma once
// 仓库与货架号：[仓库信息]、[货架号信息]，按表里的顺序，各上限 2000。前台维护，后台只读。
#include "data/lists.h"

struct Ck {
    QString mc;     // 仓库
    QString bh;     // 仓库编号
    QString bz;     // 备注
    int lsmr = 0;   // 零售默认仓库
    int pfmr = 0;   // 批发默认仓库
    int jhmr = 0;   // 进货默认仓库
    int thmr = 0;   // 提货默认仓库
};

struct Hjh {
    QString hjh;    // 货架号
};

extern lists::CachedList<Ck> g_ckxx;
extern lists::CachedList<Hjh> g_hjhxx;

bool load_ckxx();
bool load_hjhxx();

// Text comes back by reference into the list, so copy it before the list is changed or reloaded.
inline const QString& g_ck_mc(int i) { return g_ckxx.at(i).mc; }
inline const QString& g_ck_bh(int i) { return g_ckxx.at(i).bh; }
inline const QString& g_ck_bz(int i) { return g_ckxx.at(i).bz; }
inline int g_ck_lsmr(int i) { return g_ckxx.at(i).lsmr; }
inline int g_ck_pfmr(int i) { return g_ckxx.at(i).pfmr; }
inline int g_ck_jhmr(int i) { return g_ckxx.at(i).jhmr; }
inline int g_ck_thmr(int i) { return g_ckxx.at(i).thmr; }
inline const QString& g_hjh(int i) { return g_hjhxx.at(i).hjh; }
