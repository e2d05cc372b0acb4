// 建库工具：在一个文件夹里新建系统数据库、主数据库（带第一个员工：除“隐藏利润”外的全部权限）、“清空所有数据”用的
// 空主数据库 korvi_back_EMP.mdb 与使用标记文件的模板 korvi_use.use。文件夹里已有其中任何一个时
// 什么也不建；文件先建在临时文件夹，全部成功才移进去。
//   korviback-mkdb <文件夹> <工号> [姓名]
// 员工密码取环境变量 KORVI_STAFF_PASSWORD（不放在命令行上）。数据库密码同主程序的设置。
#include "data/newdb.h"
#include "platform/dao/password.h"
#include <QCoreApplication>
#include <cstdio>

namespace {

// Text goes out as UTF-8 whatever the locale. Results use stdout and errors stderr, so a calling
// script can separate them.
void say(const QString& text) { std::fputs((text + '\n').toUtf8().constData(), stdout); }
void complain(const QString& text) { std::fputs((text + '\n').toUtf8().constData(), stderr); }

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString password = QString::fromUtf8(qgetenv("KORVI_STAFF_PASSWORD"));
    // The program name is already cut off, so two or three arguments are valid. An unset and an
    // empty variable both read as an empty password and end here with 2, while a database failure
    // ends with 1.
    if (args.size() < 2 || args.size() > 3 || password.isEmpty()) {
        complain(QStringLiteral("用法：KORVI_STAFF_PASSWORD=<密码> korviback-mkdb <文件夹> <工号> [姓名]"));
        return 2;
    }
    const QString name = args.size() > 2 ? args[2] : QStringLiteral("管理员");
    try {
        // createFolder returns its whole list before the first line is printed, so a DaoError from
        // it leaves no “已建立” line behind.
        for (const QString& path : newdb::createFolder(args[0], args[1], name, password))
            say(QStringLiteral("已建立 ") + path);
        say(QStringLiteral("第一个员工：") + args[1].toUpper() + QStringLiteral("（除“隐藏利润”外的全部权限）"));
    } catch (const dao::DaoError& e) {
        complain(QStringLiteral("建库失败：") + QString::number(e.number()) + ' ' + e.description());
        return 1;
    }
    if (dao::databasePasswordIsBuiltIn())
        say(QStringLiteral("注意：数据库密码用的是内置的缺省密码。它只让本程序认出自己的文件，并不加密数据；"
                           "要另设时用环境变量 KORVI_DB_PASSWORD 或程序旁 korviback.ini 的 [database] password，"
                           "并且在建库之前设好。数据靠数据文件夹的权限保护。"));
    return 0;
}
