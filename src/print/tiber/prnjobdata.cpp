/*
 * Reads a whole print job from its database into memory, so that later layout and drawing work on
 * a plain JobData. read_job() fills the parameters, header values, detail rows and grid settings
 * in turn, using tail() for the tables whose first column only gives the order. JobData::value()
 * then searches these parts from the most specific to the most general.
 */
#include "print/tiber/prnjobdata.h"
#include "print/md_fr.h"
#include "platform/dao/dao.h"

namespace tiber {

namespace {

// 一张表的全部行，每行去掉第一列（按第一列排序）
std::vector<std::vector<dao::Value>> tail(dao::Database& db, const QString& table)
{
    std::vector<std::vector<dao::Value>> out;
    // A table that is absent counts as empty, so the settings read through tail() are optional.
    if (!db.tableExists(table)) return out;
    dao::Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(dao::quoteName(table)), dao::dbOpenSnapshot);
    const int n = rs.fieldCount();
    for (; !rs.eof(); rs.moveNext()) {
        std::vector<dao::Value> r;
        for (int i = 1; i < n; ++i) r.push_back(rs.field(i));
        out.push_back(std::move(r));
    }
    return out;
}

} // namespace

QString JobData::value(const QString& name, int row) const
{
    // A row outside the table, such as the default -1, skips the detail fields. A field that
    // exists but is blank still ends the search with its blank text and does not fall through to
    // the header values.
    if (row >= 0 && row < int(rows.size())) {
        int i = fields.indexOf(name);
        if (i >= 0) return rows[row].value(i);
    }
    if (auto it = hz.find(name); it != hz.end()) return *it;
    return params.value(name);
}

JobData read_job(const QString& dbPath)
{
    JobData job;
    dao::Database db = dao::DBEngine().openDatabase(dbPath, false, true, dao::Engine::defaultConnect());

    // Read without a tableExists() check, unlike the other tables. If a name occurs twice, the
    // later row replaces the earlier one.
    for (dao::Recordset rs = db.openRecordset(QStringLiteral("SELECT [参数名],[值] FROM [参数]"), dao::dbOpenSnapshot);
         !rs.eof(); rs.moveNext())
        job.params.insert(rs.field(0).toString(), rs.field(1).toString());

    if (db.tableExists(fr::hz)) {
        dao::Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM ") + dao::quoteName(fr::hz), dao::dbOpenSnapshot);
        for (int i = 1; i < rs.fieldCount(); ++i) {
            job.hzNames << rs.fieldName(i);
            // Without a header row the names are still stored with empty text, so value() stops
            // here and does not take a parameter of the same name.
            job.hz.insert(rs.fieldName(i), rs.eof() ? QString() : rs.field(i).toString());
        }
    }

    if (db.tableExists(fr::mx)) {
        // The first column is kept here, unlike in tail(); gridColumns() subtracts it again.
        dao::Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(dao::quoteName(fr::mx)),
                                             dao::dbOpenSnapshot);
        const int n = rs.fieldCount();
        for (int i = 0; i < n; ++i) job.fields << rs.fieldName(i);
        for (; !rs.eof(); rs.moveNext()) {
            QStringList r;
            r.reserve(n);
            for (int i = 0; i < n; ++i) r << rs.field(i).toString();
            job.rows.push_back(std::move(r));
        }
    }

    for (auto& r : tail(db, fr::mx_fixrows)) {
        QStringList texts;
        for (auto& v : r) texts << v.toString();
        job.fixRows.push_back(texts);
    }
    // One row holds the setting for the columns in order, so further rows are ignored.
    if (auto a = tail(db, fr::mx_dq); !a.empty())
        for (auto& v : a.front()) job.align.push_back(v.toInt());
    if (auto w = tail(db, fr::mx_k); !w.empty())
        for (auto& v : w.front()) job.widths.push_back(v.toDouble());
    return job;
}

} // namespace tiber
