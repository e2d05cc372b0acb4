/*
 * Moves values between the current row of a settings table and program variables, driven by a list
 * of column names and typed pointers. The variant's pointer type selects the conversion, so
 * callers need no code per field.
 */
#include "data/settings_fields.h"
#include <limits>

namespace settings {

namespace {

// 超出 32 位的数读作 0，不让它悄悄回绕
int wholeNumber(const dao::Value& v)
{
    const int64_t n = v.toLong();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return 0;
    return int(n);
}

} // namespace

void readFields(const dao::Recordset& rs, std::span<const Field> fields)
{
    // Variables are assigned one by one, so an error at a later field leaves the earlier ones
    // already changed.
    for (const Field& f : fields) {
        const dao::Value v = rs.field(QString::fromUtf8(f.name));
        if (auto p = std::get_if<QString*>(&f.var)) **p = v.toString();
        else if (auto p = std::get_if<int*>(&f.var)) **p = wholeNumber(v);
        else **std::get_if<dao::Money*>(&f.var) = v.toMoney();
    }
}

void readFirstRow(dao::Database& db, const QString& table, std::span<const Field> fields)
{
    dao::Recordset rs = db.openRecordset(table, dao::dbOpenTable);
    rs.moveFirst();
    readFields(rs, fields);
}

void writeFirstRow(dao::Database& db, const QString& table, std::span<const Field> fields)
{
    dao::Recordset rs = db.openRecordset(table, dao::dbOpenTable);
    rs.moveFirst();
    rs.edit();
    for (const Field& f : fields) {
        const QString name = QString::fromUtf8(f.name);
        if (auto p = std::get_if<QString*>(&f.var)) rs.setField(name, **p);
        else if (auto p = std::get_if<int*>(&f.var)) rs.setField(name, **p);
        else rs.setField(name, **std::get_if<dao::Money*>(&f.var));
    }
    // Reached only after every field has been set without an exception.
    rs.update();
}

} // namespace settings
