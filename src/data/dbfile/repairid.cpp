#include "data/dbfile/repairid.h"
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
