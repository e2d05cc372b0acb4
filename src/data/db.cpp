/*
 * Builds the paths of the two databases and opens them through the shared engine with its default
 * connect string. The main path is derived from g_sjk_lj on each call, so the folder must be set
 * before the first open.
 */
#include "data/db.h"
#include "platform/dao/presence.h"
#include "platform/folders.h"

QString g_sjk_lj;

QString mainDbPath() { return platform::joinPath(g_sjk_lj, QStringLiteral("korvi_back.mdb")); }
QString sysDbPath() { return platform::programFile(QStringLiteral("korviback_sys.mdb")); }

dao::Database openMain(bool exclusive)
{
    dao::presence::mark(mainDbPath());       // 先标记：别的电脑正独自用着时不等锁，立即拒绝
    return dao::DBEngine().openDatabase(mainDbPath(), exclusive, false, dao::Engine::defaultConnect());
}

// Unlike openMain, this leaves no presence mark here and leaves the exclusive access to openAlone.
dao::Database openMainAlone() { return dao::DBEngine().openAlone(mainDbPath(), dao::Engine::defaultConnect()); }

dao::Database openSys(bool exclusive)
{
    return dao::DBEngine().openDatabase(sysDbPath(), exclusive, false, dao::Engine::defaultConnect());
}
