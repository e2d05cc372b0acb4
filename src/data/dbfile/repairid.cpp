#include "data/dbfile/repairid.h"
#include "data/dbfile/pagefile.h"
#include <QFile>
#include <cstring>
#include <QRandomGenerator>

qint32 stamp_repair_id(const QString& path)
{
    const qint32 id = qint32(QRandomGenerator::system()->bounded(1u, 0x7fffffffu));
    dao::Database db = dao::DBEngine().openDatabase(path, false, false, dao::Engine::defaultConnect());
    // PRAGMA 不能带参数：写的是上面取的数
    db.execute(QStringLiteral("PRAGMA user_version = %1").arg(id));
    return id;
}

qint32 repair_id(dao::Database& db) { return qint32(db.scalar(QStringLiteral("PRAGMA user_version")).toInt()); }

qint32 repair_id_of_file(const QString& path)
{
    // 库头：开头 16 字节是 "SQLite format 3\0"，第 60 字节起 4 字节（高位在前）是 user_version
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray head = f.read(64);
    if (head.size() < 64 || std::memcmp(head.constData(), "SQLite format 3", 16) != 0) return 0;
    return qint32(pagefile::bigEndian(reinterpret_cast<const quint8*>(head.constData()) + 60, 4));
}
