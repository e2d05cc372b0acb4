#include "data/db.h"
#include "platform/dao/presence.h"
#include "platform/folders.h"

QString g_sjk_lj;

QString mainDbPath() { return platform::joinPath(g_sjk_lj, QStringLiteral("korvi_back.mdb")); }
QString sysDbPath() { return platform::programFile(QStringLiteral("korviback_sys.mdb")); }

dao::Database openMain(bool exclusive)
{
    dao::Database db = dao::DBEngine().openDatabase(mainDbPath(), exclusive, false, dao::Engine::defaultConnect());
    dao::presence::mark(mainDbPath());       // 打开了才标记：找不到主库的文件夹里不留标记文件
    return db;
}

dao::Database openMainAlone() { return dao::DBEngine().openAlone(mainDbPath(), dao::Engine::defaultConnect()); }

dao::Database openSys(bool exclusive)
{
    return dao::DBEngine().openDatabase(sysDbPath(), exclusive, false, dao::Engine::defaultConnect());
}
