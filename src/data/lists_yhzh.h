/*
 * Describes one bank or cash account and gives read access to the shared list by position.
 */
#pragma once
// 银行帐户（含“现金”）：[银行帐户]，按表里的顺序，上限 2000。
// 金额是运行余额：列表里只读，只经 add_to_totals 按增量改。
#include "data/lists.h"
#include "platform/dao/money.h"

struct Yhzh {
    QString bh;         // 编号
    QString mc;         // 名称
    QString bz;         // 备注
    // The cash account that newdb::createFolder inserts has 1 here and in mrfk, so a new data set
    // starts with a default for both directions.
    int mrsk = 0;       // 默认收款帐户
    int mrfk = 0;       // 默认付款帐户
    lists::RunningTotal je;     // 金额（余额）
};

extern lists::CachedList<Yhzh> g_yhzh;

bool load_yhzh();
bool save_yhzh();       // 只写改过的条目；编号改成空的条目删除

inline const QString& g_yhzh_bh(int i) { return g_yhzh.at(i).bh; }
inline const QString& g_yhzh_mc(int i) { return g_yhzh.at(i).mc; }
inline const QString& g_yhzh_bz(int i) { return g_yhzh.at(i).bz; }
inline int g_yhzh_mrsk(int i) { return g_yhzh.at(i).mrsk; }
inline int g_yhzh_mrfk(int i) { return g_yhzh.at(i).mrfk; }
inline dao::Money g_yhzh_je(int i) { return g_yhzh.at(i).je; }
