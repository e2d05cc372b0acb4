/*
 * Declares the customer record, its global list, the load and save calls and one read function per
 * field. Code that only needs values uses the g_kh functions with an entry number from 1; code
 * that changes a customer edits g_khxx and then calls save_khxx. Balances kept as running totals
 * stay outside that path.
 */
#pragma once
// 客户：[客户信息]，按表里的顺序，上限 50000。
// 未分配款、总收款、总金额、总去零金额是运行合计：列表里只读，只经 add_to_totals 按增量改。
#include "data/lists.h"
#include "platform/dao/money.h"

struct Kh {
    QString mc;         // 客户
    QString bh;         // 客户编号
    QString lxr;        // 客户联系人
    QString dh;         // 客户电话
    QString sj;         // 客户手机
    QString cz;         // 客户传真
    QString email;      // 客户email
    QString wz;         // 客户http
    QString yb;         // 客户邮编
    QString dz;         // 客户地址
    // Holds a code, not a name, so showing the salesperson takes a further lookup.
    QString ywy;        // 客户业务员（业务员编号）
    QString sh;         // 客户税号
    // Four numbered pairs of bank and account; a bank and its account share the same digit.
    QString khh1, zh1;  // 客户开户行1、客户帐号1
    QString khh2, zh2;
    QString khh3, zh3;
    QString khh4, zh4;
    QString lsh;        // 客户流水号
    int sy = 0;         // 使用（导入的标记）
    // These four have no assignment, so code that tries to set one, or to overwrite a whole Kh,
    // does not compile.
    lists::RunningTotal wfpk;   // 未分配款
    lists::RunningTotal zsk;    // 总收款
    lists::RunningTotal zje;    // 总金额
    lists::RunningTotal zqlje;  // 总去零金额
    int qkqx = 0;       // 欠款期限（天）
    dao::Money qksx;    // 欠款上限，0 为不限
    QString lb;         // 类别（客户类别编号）
    // Plain money that edit can change, in contrast to the running totals.
    dao::Money qcysk;   // 期初应收款
};

extern lists::CachedList<Kh> g_khxx;

bool load_khxx();
bool save_khxx();       // 只写改过的条目；客户或客户编号改成空的条目删除

// References returned by the text functions point into the list and must not be kept across a
// load, clear or append. Numbers outside 1 to count() throw.
inline const QString& g_kh_mc(int i) { return g_khxx.at(i).mc; }
inline const QString& g_kh_bh(int i) { return g_khxx.at(i).bh; }
inline const QString& g_kh_lxr(int i) { return g_khxx.at(i).lxr; }
inline const QString& g_kh_dh(int i) { return g_khxx.at(i).dh; }
inline const QString& g_kh_sj(int i) { return g_khxx.at(i).sj; }
inline const QString& g_kh_cz(int i) { return g_khxx.at(i).cz; }
inline const QString& g_kh_email(int i) { return g_khxx.at(i).email; }
inline const QString& g_kh_wz(int i) { return g_khxx.at(i).wz; }
inline const QString& g_kh_yb(int i) { return g_khxx.at(i).yb; }
inline const QString& g_kh_dz(int i) { return g_khxx.at(i).dz; }
inline const QString& g_kh_ywy(int i) { return g_khxx.at(i).ywy; }
inline const QString& g_kh_sh(int i) { return g_khxx.at(i).sh; }
inline const QString& g_kh_khh1(int i) { return g_khxx.at(i).khh1; }
inline const QString& g_kh_zh1(int i) { return g_khxx.at(i).zh1; }
inline const QString& g_kh_khh2(int i) { return g_khxx.at(i).khh2; }
inline const QString& g_kh_zh2(int i) { return g_khxx.at(i).zh2; }
inline const QString& g_kh_khh3(int i) { return g_khxx.at(i).khh3; }
inline const QString& g_kh_zh3(int i) { return g_khxx.at(i).zh3; }
inline const QString& g_kh_khh4(int i) { return g_khxx.at(i).khh4; }
inline const QString& g_kh_zh4(int i) { return g_khxx.at(i).zh4; }
inline const QString& g_kh_lsh(int i) { return g_khxx.at(i).lsh; }
inline int g_kh_sy(int i) { return g_khxx.at(i).sy; }
// Returned by value: a later change of the total does not show in a figure already fetched.
inline dao::Money g_kh_wfpk(int i) { return g_khxx.at(i).wfpk; }
inline dao::Money g_kh_zsk(int i) { return g_khxx.at(i).zsk; }
inline dao::Money g_kh_zje(int i) { return g_khxx.at(i).zje; }
inline dao::Money g_kh_zqlje(int i) { return g_khxx.at(i).zqlje; }
inline int g_kh_qkqx(int i) { return g_khxx.at(i).qkqx; }
// A result of 0 means no limit, so test for it before comparing a debt with it.
inline dao::Money g_kh_qksx(int i) { return g_khxx.at(i).qksx; }
inline const QString& g_kh_lb(int i) { return g_khxx.at(i).lb; }
inline dao::Money g_kh_qcysk(int i) { return g_khxx.at(i).qcysk; }
