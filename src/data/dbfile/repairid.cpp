/*
 * Writes and reads the two marks in the SQLite header that tie a repaired database to the one it
 * was repaired from. The file reader needs no database connection, so it also works on damaged
 * files.
 */
#include "data/dbfile/repairid.h"
#include "data/dbfile/pagefile.h"
#include "platform/newfile.h"
#include <QFile>
#include <cstring>
#include <QRandomGenerator>

qint32 stamp_repair_id(const QString& path, const QString& repairedFrom)
{
    // The upper bound is exclusive, so the mark is between 1 and 0x7ffffffe: never 0, and positive
    // as a qint32.
    const qint32 id = qint32(QRandomGenerator::system()->bounded(1u, 0x7fffffffu));
    const qint32 from = repair_ids_of_file(repairedFrom).id;
    dao::Database db = dao::DBEngine().openDatabase(path, false, false, dao::Engine::defaultConnect());
    // PRAGMA 不能带参数：写的是上面取的数
    db.execute(QStringLiteral("PRAGMA user_version = %1").arg(id));
    db.execute(QStringLiteral("PRAGMA application_id = %1").arg(from));
    return id;
}

RepairIds repair_ids(dao::Database& db)
{
    return {qint32(db.scalar(QStringLiteral("PRAGMA user_version")).toInt()),
            qint32(db.scalar(QStringLiteral("PRAGMA application_id")).toInt())};
}

RepairIds repair_ids_of_file(const QString& path)
{
    // 库头：开头 16 字节是 "SQLite format 3\0"，第 60 字节起 4 字节（高位在前）是 user_version，第 68 字节起是 application_id
    QFile f;
    if (!platform::openRegular(f, path)) return {};
    // 72 bytes reach the end of the second mark, at 68 plus 4.
    const QByteArray head = f.read(72);
    if (head.size() < 72 || std::memcmp(head.constData(), "SQLite format 3", 16) != 0) return {};
    const auto* bytes = reinterpret_cast<const quint8*>(head.constData());
    return {qint32(pagefile::bigEndian(bytes + 60, 4)), qint32(pagefile::bigEndian(bytes + 68, 4))};
}
