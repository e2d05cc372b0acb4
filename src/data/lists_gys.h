/*
 * Declares the supplier record, its global list, the load and save calls and one read function per
 * field. Reading goes through the g_gys functions by entry number, starting at 1; changes go
 * through g_gysxx.edit and reach the table only with save_gysxx. The running totals are the
 * exception and cannot be set through the record.
 */
#pragma once
// 供应商：[供应商信息] 按类别、供应商名称排序，上限 50000。
// 未分配款、总付款、总金额、总去零金额是运行合计：列表里只读，只经 add_to_totals 按增量改。
#include "data/lists.h"
#include "platform/dao/money.h"

struct Gys {
    QString mc;         // 供应商
    QString bh;         // 供应商编号
    QString lxr;        // 供应商联系人
    QString dh;         // 供应商电话
    QString sj;         // 供应商手机
    QString cz;         // 供应商传真
    QString email;      // 供应商email
    QString wz;         // 供应商http
    QString yb;         // 供应商邮编
    QString dz;         // 供应商地址
    QString sh;         // 供应商税号
    // Bank and account number belong together by their digit: khh1 goes with zh1, and so on up to
    // 4.
    QString khh1, zh1;  // 供应商开户行1、供应商帐号1
    QString khh2, zh2;
    QString khh3, zh3;
    QString khh4, zh4;
    QString lsh;        // 供应商流水号
    int sy = 0;         // 使用（导入的标记）
    // Because of these members a whole Gys cannot be assigned over another; copy-constructing one
    // still works, and edits go field by field.
    lists::RunningTotal wfpk;   // 未分配款
    lists::RunningTotal zfk;    // 总付款
    lists::RunningTotal zje;    // 总金额
    lists::RunningTotal zqlje;  // 总去零金额
    int fkqx = 0;       // 付款期限（天）
    QString lb;         // 类别（供应商类别编号）
    // Ordinary money, unlike the four totals above, so it can be edited and is saved with the
    // record.
    dao::Money qcyfk;   // 期初应付款
};

extern lists::CachedList<Gys> g_gysxx;

bool load_gysxx();
bool save_gysxx();      // 只写改过的条目；供应商或供应商编号改成空的条目删除

// The text functions return a reference into the list; it ends with the next load or clear, and an
// append may move the records too. A number outside 1 to count() throws std::out_of_range.
inline const QString& g_gys_mc(int i) { return g_gysxx.at(i).mc; }
inline const QString& g_gys_bh(int i) { return g_gysxx.at(i).bh; }
inline const QString& g_gys_lxr(int i) { return g_gysxx.at(i).lxr; }
inline const QString& g_gys_dh(int i) { return g_gysxx.at(i).dh; }
inline const QString& g_gys_sj(int i) { return g_gysxx.at(i).sj; }
inline const QString& g_gys_cz(int i) { return g_gysxx.at(i).cz; }
inline const QString& g_gys_email(int i) { return g_gysxx.at(i).email; }
inline const QString& g_gys_wz(int i) { return g_gysxx.at(i).wz; }
inline const QString& g_gys_yb(int i) { return g_gysxx.at(i).yb; }
inline const QString& g_gys_dz(int i) { return g_gysxx.at(i).dz; }
inline const QString& g_gys_sh(int i) { return g_gysxx.at(i).sh; }
inline const QString& g_gys_khh1(int i) { return g_gysxx.at(i).khh1; }
inline const QString& g_gys_zh1(int i) { return g_gysxx.at(i).zh1; }
inline const QString& g_gys_khh2(int i) { return g_gysxx.at(i).khh2; }
inline const QString& g_gys_zh2(int i) { return g_gysxx.at(i).zh2; }
inline const QString& g_gys_khh3(int i) { return g_gysxx.at(i).khh3; }
inline const QString& g_gys_zh3(int i) { return g_gysxx.at(i).zh3; }
inline const QString& g_gys_khh4(int i) { return g_gysxx.at(i).khh4; }
inline const QString& g_gys_zh4(int i) { return g_gysxx.at(i).zh4; }
inline const QString& g_gys_lsh(int i) { return g_gysxx.at(i).lsh; }
inline int g_gys_sy(int i) { return g_gysxx.at(i).sy; }
// RunningTotal converts to dao::Money here, so the caller gets a copy and cannot reach the stored
// total.
inline dao::Money g_gys_wfpk(int i) { return g_gysxx.at(i).wfpk; }
inline dao::Money g_gys_zfk(int i) { return g_gysxx.at(i).zfk; }
inline dao::Money g_gys_zje(int i) { return g_gysxx.at(i).zje; }
inline dao::Money g_gys_zqlje(int i) { return g_gysxx.at(i).zqlje; }
inline int g_gys_fkqx(int i) { return g_gysxx.at(i).fkqx; }
inline const QString& g_gys_lb(int i) { return g_gysxx.at(i).lb; }
inline dao::Money g_gys_qcyfk(int i) { return g_gysxx.at(i).qcyfk; }
