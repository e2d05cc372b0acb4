// 建库工具：在一个文件夹里新建缺少的系统数据库与主数据库（主数据库带第一个全权限员工），
// 以及“清空所有数据”用的空主数据库 korvi_back_EMP.mdb（带同一个员工，清空后仍能登录）。
//   korviback-mkdb <文件夹> <工号> [姓名]
// 员工密码取环境变量 KORVI_STAFF_PASSWORD（不放在命令行上）。数据库密码同主程序的设置。
#include "data/newdb.h"
#include "platform/folders.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

namespace {

void say(const QString& text) { std::fputs((text + '\n').toUtf8().constData(), stdout); }
void complain(const QString& text) { std::fputs((text + '\n').toUtf8().constData(), stderr); }

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString password = QString::fromUtf8(qgetenv("KORVI_STAFF_PASSWORD"));
    if (args.size() < 2 || args.size() > 3 || password.isEmpty()) {
        complain(QStringLiteral("用法：KORVI_STAFF_PASSWORD=<密码> korviback-mkdb <文件夹> <工号> [姓名]"));
        return 2;
    }
    const QString folder = args[0];
    const QString gh = args[1];
    const QString name = args.size() > 2 ? args[2] : QStringLiteral("管理员");
    const QString sysPath = platform::joinPath(folder, QStringLiteral("korviback_sys.mdb"));
    const QString mainPath = platform::joinPath(folder, QStringLiteral("korvi_back.mdb"));
    try {
        if (!QFileInfo::exists(sysPath)) {
            newdb::createSys(sysPath);
            say(QStringLiteral("已建立 ") + sysPath);
        }
        if (!QFileInfo::exists(mainPath)) {
            newdb::createMain(mainPath, gh, name, password);
            say(QStringLiteral("已建立 ") + mainPath + QStringLiteral("，员工 ") + gh.toUpper());
        }
        const QString emptyPath = platform::joinPath(folder, QStringLiteral("korvi_back_EMP.mdb"));
        if (!QFileInfo::exists(emptyPath)) {
            newdb::createMain(emptyPath, gh, name, password);
            say(QStringLiteral("已建立 ") + emptyPath);
        }
        const QString usePath = platform::joinPath(folder, QStringLiteral("korvi_use.use"));
        if (!QFileInfo::exists(usePath)) {
            newdb::createUse(usePath);
            say(QStringLiteral("已建立 ") + usePath);
        }
    } catch (const dao::DaoError& e) {
        complain(QStringLiteral("建库失败：") + QString::number(e.number()) + ' ' + e.description());
        return 1;
    }
    return 0;
}
