#pragma once
// 记帐凭证：窗口里的一张凭证（表头与各行，行里是名称与金额的值），保存前的检查，一个事务里的保存，
// 以及按系统单据号读回（查看、复制、红冲三种）。窗口只把控件的文字与格里的值放进 Jzpz，这里算一切。
#include "accounting/doc_checks.h"
#include "platform/dao/money.h"
#include <QString>
#include <optional>
#include <vector>

struct JzpzLine {
    QString zy;         // 摘要
    QString zzkm;       // 总帐科目（名称）
    QString mxkm;       // 明细科目（科目名称、银行帐户名称或往来单位名称）
    dao::Money jf, df;  // 借方、贷方
    QString dwlx;       // 单位类型：客户、供应商、往来单位或空
    QString dwbh = {};  // 单位的编号：科目窗口选来的那一行（名称只显示）；不是单位的行可以不写
    bool isLine() const { return !zzkm.isEmpty(); }
};

struct Jzpz {
    QString rq;         // 日期框的文字（长日期）
    QString gh;         // 工号
    QString jbr;        // 经办人
    QString djh;        // 单据号
    QString stdjbh;     // 系统单据号框的文字
    QString bz;         // 备注说明（不含红冲标记）
    QString hc;         // 红冲标记 lbhc.Caption：":红冲:" 或空
    QString hcOf;       // lbhc.Tag：被红冲的凭证的系统单据号，空为没有
    std::vector<JzpzLine> lines;    // 表格的第 1 行起，空行也在
    dao::Money total(dao::Money JzpzLine::*side) const;     // 借方或贷方合计：各行的值之和
};

// 保存前的检查：日期、至少一行、借贷合计（各行值之和，按存的四位小数）相等、不早于第一个未结帐月份的
// 第一天；不通过时提示并为假
bool check_jzpz(const Jzpz& v);

// 在一个事务里保存：取号、标红冲、写行、科目记为在用、收付款记帐。成功时给出取到的系统单据号；
// 任何一步失败（含记帐与科目标记）都整体回滚并已提示，缓存列表随回滚重新载入。
// 行的科目名称找不到代码（含明细科目为空）或单位按编号已不在表里（不管它现在叫什么，typed_partner.h）时不写，
// 提示哪一行。被红冲的凭证已红冲过、本身是红冲凭证或已不在时不存（在事务里重读），提示。
std::optional<int> save_jzpz(const Jzpz& v);

// [后台编号表] 的下一个凭证号（只读，不占用）；读不到时无值（已提示）
std::optional<int> next_jzpz_number();

// 读回一张凭证：查看（原样）、复制（无标记，不带系统单据号）、红冲（借贷对调，带标记）；合计由各行算
enum class JzpzLoad { View, Copy, Reverse };
// 没有这个系统单据号时无值，不提示；数据库错误提示后也无值
std::optional<Jzpz> load_jzpz(int stdjh, JzpzLoad how);
