#include "query/query_sql.h"
#include "common/dateformats.h"
#include "common/subtree.h"
#include "data/lookups.h"
#include "platform/numformat.h"
#include <cmath>

namespace query {

QString jet_like(const QString& text, bool contains)
{
    QString p;
    if (contains) p += '%';
    for (const QChar c : text) {
        if (c == '*') p += '%';
        else if (c == '?') p += '_';
        else {
            if (c == '\\' || c == '%' || c == '_') p += '\\';
            p += c;
        }
    }
    if (contains) p += '%';
    return p;
}

QDate box_date(const QString& text) { return text.trimmed().isEmpty() ? QDate() : parse_date_text(text); }

std::optional<dao::Money> stored_money(const dao::Value& v)
{
    return v.isNull() ? std::nullopt : std::optional(v.toMoney());
}

QString stored_time_text(const dao::Value& stored)
{
    const QString s = stored.toString();
    return s.endsWith(QStringLiteral(" 00:00:00")) ? s.left(s.size() - 9) : s;
}

QString day_and_time(const dao::Value& day, const dao::Value& time)
{
    const QString d = day.toString().section(QLatin1Char(' '), 0, 0);
    const QString t = time.toString();
    return d + QLatin1Char(' ') + (t.contains(QLatin1Char(' ')) ? t.section(QLatin1Char(' '), 1) : t);
}

Statement& Statement::where_like(const QString& field, const QString& text, bool contains)
{
    sql += QStringLiteral(" WHERE %1 LIKE ? ESCAPE '\\'").arg(field);
    params.push_back(text.isEmpty() ? QStringLiteral("%") : jet_like(text, contains));
    return *this;
}

Statement& Statement::and_like(const QString& field, const QString& text, bool contains)
{
    if (text.isEmpty()) return *this;
    sql += QStringLiteral(" AND %1 LIKE ? ESCAPE '\\'").arg(field);
    params.push_back(jet_like(text, contains));
    return *this;
}

Statement& Statement::and_equal(const QString& field, const QString& text)
{
    if (text.isEmpty()) return *this;
    sql += QStringLiteral(" AND %1=?").arg(field);
    params.push_back(text);
    return *this;
}

Statement& Statement::and_number(const QString& field, const QString& text)
{
    if (text.isEmpty()) return *this;
    sql += QStringLiteral(" AND %1=?").arg(field);
    params.push_back(qint64(std::trunc(platform::leadingNumber(text))));
    return *this;
}

Statement& Statement::and_positive(const QString& field, const QString& text)
{
    const qint64 n = qint64(std::trunc(platform::leadingNumber(text)));
    if (n <= 0) return *this;
    sql += QStringLiteral(" AND %1=?").arg(field);
    params.push_back(n);
    return *this;
}

Statement& Statement::where_equal(const QString& field, const QString& text)
{
    sql += QStringLiteral(" WHERE %1=?").arg(field);
    params.push_back(text);
    return *this;
}

Statement& Statement::where_code(const QString& field, const QString& name, QString (*code)(const QString&))
{
    if (name.isEmpty()) return where_like(field, QString(), false);
    return where_equal(field, code(name));
}

Statement& Statement::and_days(const QString& field, const QString& from, const QString& to)
{
    if (const QDate d = box_date(from); d.isValid()) {
        sql += QStringLiteral(" AND %1>=?").arg(field);
        params.push_back(d);
    }
    if (const QDate d = box_date(to); d.isValid()) {
        sql += QStringLiteral(" AND %1<?").arg(field);
        params.push_back(d.addDays(1));
    }
    return *this;
}

Statement& Statement::and_instants(const QString& field, const QString& from, const QString& to)
{
    if (const QDate d = box_date(from); d.isValid()) {
        sql += QStringLiteral(" AND %1>=?").arg(field);
        params.push_back(d);
    }
    if (const QDate d = box_date(to); d.isValid()) {
        sql += QStringLiteral(" AND %1<=?").arg(field);
        params.push_back(d);
    }
    return *this;
}

Statement& Statement::and_category(const QString& field, const QString& categoryName)
{
    if (categoryName.isEmpty()) return *this;
    const QString code = get_splbbh(categoryName);
    QStringList son;
    if (!code.isEmpty()) get_lbbh_son(code, son, QStringLiteral("商品"));
    sql += QStringLiteral(" AND") + lbbh_filter(code, son, params, field);
    return *this;
}

} // namespace query
