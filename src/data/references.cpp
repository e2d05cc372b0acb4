/*
 * Lists which table columns can hold a given kind of code and builds the SQL test for whether a
 * code is still used. Each source names a table, a column and an optional extra condition;
 * referenced turns a list of them into one expression, and is_referenced runs it for a single
 * value.
 */
#include "data/references.h"
#include <QStringList>

namespace refs {

namespace {
// Starts with " AND " because it is appended directly after the column comparison.
const char* const kWldw = " AND [单位类型]='往来单位'";
}

const std::vector<Source>& wldw_sources()
{
    static const std::vector<Source> s{{"费用支出", "单位编号", kWldw}, {"其它收入", "单位编号", kWldw},
                                       {"付款单", "单位编号", kWldw},   {"收款单", "单位编号", kWldw},
                                       {"记帐凭证", "明细科目", kWldw}};
    return s;
}

const std::vector<Source>& wldwlb_sources()
{
    static const std::vector<Source> s{{"往来单位信息", "类别", ""}};
    return s;
}

const std::vector<Source>& kjkm_voucher_sources()
{
    // The detail column of vouchers holds an account code when the unit type is empty and a
    // partner code when it is '往来单位', so the condition keeps equal codes of different kinds apart.
    static const std::vector<Source> s{{"记帐凭证", "总帐科目", ""}, {"记帐凭证", "明细科目", " AND [单位类型]=''"}};
    return s;
}

const std::vector<Source>& kjkm_sources()
{
    // Extends a copy of the voucher sources, so a change there carries over here. Opening balances
    // count only when the amount is neither null nor zero.
    static const std::vector<Source> s = [] {
        std::vector<Source> all = kjkm_voucher_sources();
        all.insert(all.end(), {{"费用支出", "费用类别", ""},
                               {"其它收入", "收入类别", ""},
                               {"资产负债权益期初", "科目编号", " AND coalesce([金额],0)<>0"}});
        return all;
    }();
    return s;
}

const std::vector<Source>& yhzh_sources()
{
    static const std::vector<Source> s{{"收款单", "银行帐户", ""}, {"付款单", "银行帐户", ""},
                                       {"费用支出", "银行帐户", ""}, {"其它收入", "银行帐户", ""}};
    return s;
}

// key is inserted as SQL text, so pass a column expression such as [v].[k] and not a user's value.
// The list must not be empty, or the result would be just "()".
QString referenced(const std::vector<Source>& sources, const QString& key)
{
    QStringList any;
    for (const Source& s : sources) {
        const QString t = QString::fromUtf8(s.table);
        any << QStringLiteral("EXISTS(SELECT 1 FROM [%1] WHERE [%1].[%2]=%3%4)")
                   .arg(t, QString::fromUtf8(s.field), key, QString::fromUtf8(s.cond));
    }
    return '(' + any.join(QStringLiteral(" OR ")) + ')';
}

bool is_referenced(dao::Database& db, const std::vector<Source>& sources, const QString& value)
{
    // Binds the value once as [v].[k], and each EXISTS compares with that column, so one parameter
    // is enough however many sources there are.
    return db.scalar(QStringLiteral("SELECT %1 FROM (SELECT ? AS [k]) AS [v]").arg(referenced(sources, QStringLiteral("[v].[k]"))),
                     {value})
        .toBool();
}

} // namespace refs
