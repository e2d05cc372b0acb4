/*
 * Keeps the template file name for each kind of print job in one table of the system database.
 * make_prn_mbb creates the table if needed; the other functions look up or store a row by its 名称.
 */
#include "print/prn_mb.h"
#include "data/db.h"
#include "data/schema.h"
#include "platform/window/cursor.h"

namespace {
const QString kTable = QStringLiteral("打印格式文件表");
const QString kSelect = QStringLiteral("SELECT * FROM [打印格式文件表] WHERE [名称]=?");
}

// Does nothing if the table exists, so it can be called repeatedly and keeps saved choices.
bool make_prn_mbb()
{
    return dao::guarded(dao::Writes, [&] {
        dao::Database db = openSys(true);
        if (db.tableExists(kTable)) return;
        // 建表语句与九行缺省取自系统数据库的表结构，只有一处
        for (const QString& s : schema::statements(QStringLiteral("sys")))
            if (s.contains(QLatin1Char('[') + kTable + QLatin1Char(']'))) db.execute(s);
    });
}

// Works without dao::guarded, so database errors reach the caller; get_prn_mb is the guarded form.
QString prn_mb_file(const QString& kind)
{
    dao::Database db = openSys(true);
    dao::Recordset rs = db.openRecordset(kSelect, dao::dbOpenDynaset, {kind});
    return rs.eof() ? QString() : rs.field(QStringLiteral("文件名")).toString();
}

QString get_prn_mb(const QString& kind)
{
    platform::doEvents();
    // Stays empty if the read does not complete, so callers cannot tell that from a missing row.
    QString name;
    dao::guarded(dao::Reads, [&] { name = prn_mb_file(kind); });
    return name;
}

bool save_prn_mb(const QString& kind, const QString& fileName)
{
    platform::doEvents();
    return dao::guarded(dao::Writes, [&] {
        dao::Database db = openSys(true);
        dao::Recordset rs = db.openRecordset(kSelect, dao::dbOpenDynaset, {kind});
        // Adds a row for a new kind and otherwise changes the one found, so saving again creates
        // no duplicate.
        if (rs.eof()) {
            rs.addNew();
            rs.setField(QStringLiteral("名称"), kind);
        } else {
            rs.edit();
        }
        rs.setField(QStringLiteral("文件名"), fileName);
        rs.update();
    });
}
