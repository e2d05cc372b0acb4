/*
 * Spots a row that belongs to another table by a text value that its own table is not given. The
 * constructor narrows the static list to one table and binds the entries to column positions;
 * heldBy then tests a record's fields against those rules.
 */
#include "data/dbfile/foreignvalues.h"
#include "data/dbfile/rowjudge.h"

namespace {

// 表的一列里出现了就是别的表的行的值
struct OwnedValues {
    QString table, column;
    QStringList values;
};

// 收款单与付款单的单据类型（common/posting.cpp 与收付款、凭证、费用支出、其它收入、现金银行期初、年结存写的）：
// 收款单是应收款、其它收入、现金银行期初建帐，付款单是应付款、费用支出，两边都有的只是记帐凭证。付款单里的收款单的值、
// 收款单里的付款单的值是别的表的。
// 单位编号分不出：付款单也付给客户（退款、凭证），收款单也收供应商的
const std::vector<OwnedValues>& ownedValues()
{
    static const std::vector<OwnedValues> owned{
        {QStringLiteral("付款单"), QStringLiteral("单据类型"), {QStringLiteral("应收款"), QStringLiteral("其它收入"), QStringLiteral("现金银行期初建帐")}},
        {QStringLiteral("收款单"), QStringLiteral("单据类型"), {QStringLiteral("应付款"), QStringLiteral("费用支出")}},
    };
    return owned;
}

} // namespace

ForeignValues::ForeignValues(const QString& table, const QStringList& columns)
{
    for (const OwnedValues& o : ownedValues())
        if (o.table.compare(table, Qt::CaseInsensitive) == 0)
            if (const qsizetype at = columns.indexOf(o.column); at >= 0) rules_.push_back({int(at), o.values});
}

bool ForeignValues::heldBy(const std::vector<pagefile::Field>& fields, int encoding) const
{
    for (const Rule& r : rules_) {
        // A record can hold fewer fields than the table has columns; the rule is then passed over.
        if (size_t(r.column) >= fields.size()) continue;
        const pagefile::Field& f = fields[size_t(r.column)];
        // In the record format odd types from 13 up are text: 13 is an empty string, 23 is five
        // bytes.
        if (f.serial >= 13 && f.serial % 2 == 1 && r.values.contains(valueText(f, encoding))) return true;
    }
    return false;
}
