#include "data/db.h"
#include "platform/folders.h"

QString g_sjk_lj;

QString mainDbPath() { return platform::joinPath(g_sjk_lj, QStringLiteral("korvi_back.mdb")); }
QString sysDbPath() { return platform::programFile(QStringLiteral("korviback_sys.mdb")); }

dao::Database openMain(bool exclusive)
{
    return dao::DBEngine().openDatabase(mainDbPath(), exclusive, false, dao::Engine::defaultConnect());
}

dao::Database openSys(bool exclusive)
{
    return dao::DBEngine().openDatabase(sysDbPath(), exclusive, false, dao::Engine::defaultConnect());
}
