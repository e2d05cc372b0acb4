#pragma once
// 应收（付）款明细的行：期初行，期间里的单据、付款单、去零与收款单（按日期，同日付款单、单据、去零、收款单），
// 各行的余额 = 金额之和 − 已收回（付出）之和 − 去零之和（从期初行算起）。
// 应收：付给客户的款（付款单）记在金额里，收客户的款（收款单）记在已收回里；应付反过来。
// 去零与帐簿一样按 [去零记录] 的日期算（单据上的去零列是到现在的和，结算时给的去零也在里面）：记在单据那天、
// 是这张单据的记在单据行的去零格里，别的（结算时给的、单据不在列出的行里的）各天各单据一行“去零”，
// 日期是记录的日子，摘要是单据名与单号。于是期间末行的余额与帐簿的期末一样。
#include "receivables/side.h"
#include <QDate>
#include <optional>
#include <vector>

namespace receivables {

struct MxRow {
    enum Kind { Opening, Raise, Doc, Rounding, Lower };   // 期初、加余额的款、单据、去零、减余额的款
    Kind kind = Opening;
    QString date;                 // 日期的文字（短日期，有时刻时带时刻）
    QString content;              // 期初 / 付款单 / 批发单 / 收款单 …
    QString remark;
    std::optional<dao::Money> amount, back, ql;   // 金额、已收回（付出）、去零
    dao::Money balance;
    qint64 number = 0;            // 单据编号（单据行；去零行是给去零的那张单据的）
};

// 单据行的范围：onlySettled 时只有应收（付）款为 0 的单据，去零也只有这些单据的
std::vector<MxRow> mx_rows(dao::Database& db, Side side, const QString& code, const QDate& d1, const QDate& d2,
                           bool onlySettled);
// 收（付）款分配后的余额一行要去掉的种类：应收明细去掉收款单，应付明细去掉付款单
inline bool removed_in_outstanding(const MxRow& r) { return r.kind == MxRow::Lower; }

} // namespace receivables
