/*
 * Answers one-row sum queries and keeps each result under its SQL text and parameters.
 */
#include "statements/sumreader.h"

const std::vector<dao::Money>& SumReader::sums(const QString& sql, const dao::Params& params)
{
    QString key = sql;
    // The separator and type index keep apart parameters that print alike, such as the text 1 and
    // the number 1.
    for (const dao::Value& p : params) key += QChar(0x1f) + QString::number(p.storage().index()) + p.toString();
    if (auto it = memo_.constFind(key); it != memo_.cend()) return *it;
    dao::Recordset rs = db_.openRecordset(sql, dao::dbOpenSnapshot, params);
    std::vector<dao::Money> row;
    for (int i = 0; i < rs.fieldCount(); ++i) row.push_back(rs.eof() ? dao::Money() : rs.field(i).toMoney());
    return *memo_.insert(key, std::move(row));
}
