/*
 * Describes one salesperson and gives read access to the shared list by position; a load function
 * is declared but no save.
 */
#pragma once
// 业务员：[业务员信息] 按业务员名称排序，上限 2000。前台维护，后台只读。
#include "data/lists.h"

struct Ywy {
    QString mc;     // 业务员
    // Customers refer to a salesperson by this code: get_kh_ywy returns it and get_ywymc turns it
    // into the name.
    QString bh;     // 业务员编号
    QString dh;     // 业务员电话
    QString dz;     // 业务员地址
    QString bz;     // 业务员备注
    int sy = 0;     // 业务员使用
};

extern lists::CachedList<Ywy> g_ywyxx;

bool load_ywyxx();

inline const QString& g_ywy_mc(int i) { return g_ywyxx.at(i).mc; }
inline const QString& g_ywy_bh(int i) { return g_ywyxx.at(i).bh; }
inline const QString& g_ywy_dh(int i) { return g_ywyxx.at(i).dh; }
inline const QString& g_ywy_dz(int i) { return g_ywyxx.at(i).dz; }
inline const QString& g_ywy_bz(int i) { return g_ywyxx.at(i).bz; }
inline int g_ywy_sy(int i) { return g_ywyxx.at(i).sy; }
