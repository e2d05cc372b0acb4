#pragma once
// 基准程序的主库：offscreen 的 QApplication 之后，在临时文件夹里建一个有全部表的空主库，g_sjk_lj 指向它。
#include "data/db.h"
#include "data/schema.h"
#include <QTemporaryDir>

struct BenchMainDb {
    QTemporaryDir dir;
    BenchMainDb()
    {
        g_sjk_lj = dir.path();
        dao::Database db = dao::DBEngine().createDatabase(mainDbPath(), dao::Engine::defaultConnect());
        schema::create(db, QStringLiteral("main"));
    }
};
