/*
 * Describes one partner row and gives the rest of the program its access to the shared partner
 * list. Callers get a position or a text through the lookup functions, then read single fields
 * through the g_wldw accessors, which go straight to the list entry. Text accessors return
 * references into that entry, so a caller that needs the text after the list changes or reloads
 * must copy it. Amounts come back by value as dao::Money.
 */
#pragma once
// 其它往来单位：[往来单位信息] 按往来单位编号排序，上限 2000。只有后台维护。
// 支出、收入是运行合计：列表里只读，只经 add_to_totals 按增量改。
#include "data/lists.h"
#include "data/typed_partner.h"
#include "platform/dao/money.h"
#include <optional>

class QComboBox;

struct Wldw {
    QString mc;         // 往来单位
    QString bh;         // 往来单位编号
    QString lxr;        // 往来单位联系人
    QString dh;         // 往来单位电话
    QString sj;         // 往来单位手机
    QString cz;         // 往来单位传真
    QString email;      // 往来单位email
    QString wz;         // 往来单位http
    QString yb;         // 往来单位邮编
    QString dz;         // 往来单位地址
    QString sh;         // 往来单位税号
    QString khh1, zh1;  // 往来单位开户行1、往来单位帐号1
    // Bank and account number belong together by their digit, as in the first pair; the column
    // mapping in wldw_spec ties each member to the column with the same digit.
    QString khh2, zh2;
    QString khh3, zh3;
    QString khh4, zh4;
    // check_wldw_sy treats 1 as the sole in-use value.
    int sy = 0;         // 使用：1 有单据用到
    // The opening amount is already inside: with qczc at 100 and documents adding 50, this reads
    // 150, so adding qczc again would count it twice.
    lists::RunningTotal zc;     // 支出（含期初支出）
    lists::RunningTotal sr;     // 收入（含期初收入）
    QString lb;         // 类别（往来单位类别编号）
    // Kept apart from the running total sr, so the opening share can still be read after documents
    // have changed the total.
    dao::Money qcsr;    // 期初收入
    dao::Money qczc;    // 期初支出
};

extern lists::CachedList<Wldw> g_wldwxx;

bool load_wldwxx();
bool save_wldwxx();     // 只写改过的条目；名称或编号改成空的条目删除

// 编号为 code 的往来单位在不在用：1 在用，0 不在用，没有这个编号时无值
std::optional<int> check_wldw_sy(const QString& code);
// No partner with this code gives empty text, so an empty result does not distinguish a missing
// partner from an empty name.
QString get_wldwmc(const QString& code);
QString get_wldwbh(const QString& name);
// 保存时再认一次键入的名称（lookups.h 的 confirm_khbh 一样）
QString confirm_wldwbh(const QString& name, const QString& code);
// 键入的往来单位在表里现在是哪一行（lists::confirmTypedRow）；认不出时无值
std::optional<lists::PartnerRow> confirm_wldw(const lists::TypedPartner& typed);

// 单据窗口的往来单位名称框与编号框：按一个框的文字填另一个；对不上时清空另一个，提示资料里没有它
// （lists::notOnFileText），焦点回到这个框
void check_wldwmc(QComboBox* nameBox, QComboBox* codeBox);
// Takes the boxes in the same order as check_wldwmc, name first, although it starts from the code
// box.
void check_wldwbh(QComboBox* nameBox, QComboBox* codeBox);

// The position i must come from the current list; find returns 0 for no match, which has to be
// tested before calling this or the accessors below.
inline const QString& g_wldw_mc(int i) { return g_wldwxx.at(i).mc; }
inline const QString& g_wldw_bh(int i) { return g_wldwxx.at(i).bh; }
inline const QString& g_wldw_lxr(int i) { return g_wldwxx.at(i).lxr; }
inline const QString& g_wldw_dh(int i) { return g_wldwxx.at(i).dh; }
inline const QString& g_wldw_sj(int i) { return g_wldwxx.at(i).sj; }
inline const QString& g_wldw_cz(int i) { return g_wldwxx.at(i).cz; }
inline const QString& g_wldw_email(int i) { return g_wldwxx.at(i).email; }
inline const QString& g_wldw_wz(int i) { return g_wldwxx.at(i).wz; }
inline const QString& g_wldw_yb(int i) { return g_wldwxx.at(i).yb; }
inline const QString& g_wldw_dz(int i) { return g_wldwxx.at(i).dz; }
inline const QString& g_wldw_sh(int i) { return g_wldwxx.at(i).sh; }
inline const QString& g_wldw_khh1(int i) { return g_wldwxx.at(i).khh1; }
inline const QString& g_wldw_zh1(int i) { return g_wldwxx.at(i).zh1; }
inline const QString& g_wldw_khh2(int i) { return g_wldwxx.at(i).khh2; }
inline const QString& g_wldw_zh2(int i) { return g_wldwxx.at(i).zh2; }
inline const QString& g_wldw_khh3(int i) { return g_wldwxx.at(i).khh3; }
inline const QString& g_wldw_zh3(int i) { return g_wldwxx.at(i).zh3; }
inline const QString& g_wldw_khh4(int i) { return g_wldwxx.at(i).khh4; }
inline const QString& g_wldw_zh4(int i) { return g_wldwxx.at(i).zh4; }
inline int g_wldw_sy(int i) { return g_wldwxx.at(i).sy; }
inline dao::Money g_wldw_zc(int i) { return g_wldwxx.at(i).zc; }
inline dao::Money g_wldw_sr(int i) { return g_wldwxx.at(i).sr; }
inline const QString& g_wldw_lb(int i) { return g_wldwxx.at(i).lb; }
inline dao::Money g_wldw_qcsr(int i) { return g_wldwxx.at(i).qcsr; }
inline dao::Money g_wldw_qczc(int i) { return g_wldwxx.at(i).qczc; }
