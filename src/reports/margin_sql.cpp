/*
 * Supplies the SQL fragments and value formatting that the margin and purchase reports are put
 * together from. The filter functions return text beginning with AND and push the matching values
 * to params, so a fragment has to be placed in the statement where its values fall in the list.
 * Field names and expressions are spliced in as they are, while user input is bound.
 */
#include "reports/margin_sql.h"
#include "common/subtree.h"
#include "data/lookups.h"
#include "platform/numformat.h"
#include "statements/statement_period.h"

namespace margin {

// The upper bound is compared with <, so for 1 to 3 May it has to be the start of 4 May for times
// during 3 May to count.
QString days(const QString& field, const Period& p, dao::Params& params)
{
    for (dao::Value& v : closed_days(p.from, p.to)) params.push_back(std::move(v));
    return QStringLiteral(" AND %1>=? AND %1<?").arg(field);
}

QString contains(const QString& field, const QString& text, dao::Params& params)
{
    if (text.isEmpty()) return {};
    QString escaped = text;
    // The backslash is doubled first; done later, it would also double the ones put before % and
    // _. The text 50%_a becomes 50\%\_a and is then wrapped in % on both sides.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    params.push_back(QLatin1Char('%') + escaped + QLatin1Char('%'));
    return QStringLiteral(" AND %1 LIKE ? ESCAPE '\\'").arg(field);
}

namespace {

// With an empty code no subcategories are read, yet a condition is still returned, so an unknown
// category name does not widen the result to all goods.
QString category(const QString& field, const QString& code, const QString& tree, dao::Params& params)
{
    QStringList son;
    if (!code.isEmpty()) get_lbbh_son(code, son, tree);   // 读不成时已提示，用已得到的
    return QStringLiteral(" AND") + lbbh_filter(code, son, params, field);
}

} // namespace

QString goods_category(const QString& field, const QString& name, dao::Params& params)
{
    if (name.isEmpty()) return {};
    return category(field, get_splbbh(name), QStringLiteral("商品"), params);
}

QString supplier_category(const QString& field, const QString& name, dao::Params& params)
{
    if (name.isEmpty()) return {};
    return category(field, get_gyslbbh(name), QStringLiteral("供应商"), params);
}

QString rate_text(double ratio) { return platform::formatNumber(ratio, QStringLiteral("0.0%")); }

// The ratio 0.256 gives the value 25.6, in step with the text from rate_text.
dao::Money rate_value(double ratio) { return dao::Money::fromDouble(ratio * 100).rounded(1); }

double ratio_or(dao::Money margin, dao::Money base, double zeroRatio)
{
    return base.isZero() ? zeroRatio : margin.ratio(base);
}

} // namespace margin

namespace margin {

namespace {

// 存的日期文字 "yyyy-MM-dd hh:mm:ss"（报表每行一个：不必读成日期再写回）
bool stored_time_form(const QString& s)
{
    if (s.size() != 19) return false;
    for (int i = 0; i < 19; ++i) {
        const QChar c = s[i];
        const bool ok = i == 4 || i == 7 ? c == u'-' : i == 10 ? c == u' ' : i == 13 || i == 16 ? c == u':' : c.isDigit();
        if (!ok) return false;
    }
    // 逐位算，同 toInt：有不是 ASCII 的数字时读不成数，得 0（比 toInt 便宜，报表一次要读几万个）
    const auto num = [&](int at, int n) {
        int v = 0;
        for (int i = at; i < at + n; ++i) {
            const char16_t u = s[i].unicode();
            if (u < u'0' || u > u'9') return 0;
            v = v * 10 + (u - u'0');
        }
        return v;
    };
    // The pattern alone would let 2023-02-30 through; the range check sends such text on to the
    // slower path in date_shown.
    return QDate::isValid(num(0, 4), num(5, 2), num(8, 2)) && num(11, 2) < 24 && num(14, 2) < 60 && num(17, 2) < 60;
}

} // namespace

QString date_shown(const dao::Value& v)
{
    if (v.isNull()) return {};
    if (v.isText()) {
        const QString s = v.toString();
        // 2024-05-01 00:00:00 is cut to 2024-05-01, while 2024-05-01 08:30:00 is returned
        // unchanged.
        if (stored_time_form(s)) return s.endsWith(u" 00:00:00") ? s.left(10) : s;
    }
    const QDateTime t = v.toDateTime();
    // A value that cannot be read as a date is shown as stored rather than as a blank.
    if (!t.isValid()) return v.toString();
    return t.time() == QTime(0, 0) ? t.date().toString(QStringLiteral("yyyy-MM-dd"))
                                   : t.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

} // namespace margin

namespace margin {

// Picking the smallest id or rowid keeps each join to at most one row, so duplicate goods codes
// cannot multiply the lines being summed. codeExpr is inserted in both subqueries and must not
// refer to the aliases gi or ui, which mean the inner tables there.
QString goods_join(const QString& codeExpr)
{
    return QStringLiteral(" LEFT JOIN [商品信息] g ON g.[id]=(SELECT min(gi.[id]) FROM [商品信息] gi WHERE gi.[商品编号]=%1)"
                          " LEFT JOIN [商品数量] u ON u.rowid=(SELECT min(ui.rowid) FROM [商品数量] ui "
                          "WHERE ui.[商品编号]=%1)")
        .arg(codeExpr);
}

} // namespace margin
