/*
 * Composes the list statements from a given select, one condition and a sort, and returns them
 * with their bound values, so search text never enters the SQL itself.
 */
#include "dialogs/picker_query.h"
#include "common/subtree.h"

namespace dialogs {

namespace {
QString orderClause(const QString& field) { return QStringLiteral(" order by [") + field + ']'; }
}

QString like_pattern(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size() + 2);
    for (QChar c : text) {
        // Example: a_5% becomes %a\_5\%%, where only the outer two % act as wildcards.
        if (c == '\\' || c == '%' || c == '_') escaped += '\\';
        escaped += c;
    }
    return '%' + escaped + '%';
}

PickQuery search_query(const QString& select, const QString& field, const QString& text, const QString& orderBy)
{
    return {select + QStringLiteral(" where [") + field + QStringLiteral("] like ? escape '\\'") + orderClause(orderBy),
            {like_pattern(text)}};
}

PickQuery equal_query(const QString& select, const QString& field, const QString& value, const QString& orderBy)
{
    return {select + QStringLiteral(" where [") + field + QStringLiteral("]=?") + orderClause(orderBy), {value}};
}

PickQuery category_query(const QString& select, const QString& lbbh, const QStringList& son, const QString& orderBy)
{
    PickQuery q;
    // lbbh_filter also fills q.params. mid(1) drops the leading space of the sort clause, so the
    // spacing around the filter is left to lbbh_filter.
    q.sql = select + QStringLiteral(" where") + lbbh_filter(lbbh, son, q.params) + orderClause(orderBy).mid(1);
    return q;
}

} // namespace dialogs
