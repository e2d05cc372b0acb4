// 测试用的模板库：系统库与主库（全部表与起始行，外加一个全权限员工），每次构建只建一次，
// 测试夹具复制这两个文件（员工密码散列要约半秒 CPU，不在每个测试进程里再算）。
//   korvi_testtemplate <文件夹>
#include "data/newdb.h"
#include "fixtures/databases.h"
#include "platform/folders.h"
#include <QCoreApplication>
#include <QFile>
#include <cstdio>

// Exit codes tell the build what happened: 2 for a wrong argument count, 1 for a database error, 0
// when both files were created.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 1) {
        std::fputs("usage: korvi_testtemplate <folder>\n", stderr);
        return 2;
    }
    const QString sys = platform::joinPath(args[0], QStringLiteral("korviback_sys.mdb"));
    const QString main = platform::joinPath(args[0], QStringLiteral("korvi_back.mdb"));
    // Files left by an earlier run are removed first, so both databases are built from nothing; a
    // file that does not exist is no problem, as the result is ignored.
    QFile::remove(sys);
    QFile::remove(main);
    try {
        newdb::createSys(sys);
        newdb::createMain(main, fixtures::kStaffNo, fixtures::kStaffName, fixtures::kStaffPassword);
    } catch (const dao::DaoError& e) {
        std::fputs((QString::number(e.number()) + ' ' + e.description() + '\n').toUtf8().constData(), stderr);
        return 1;
    }
    return 0;
}
