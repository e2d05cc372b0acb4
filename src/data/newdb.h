#pragma once
// 新建空的数据库文件：主数据库 korvi_back.mdb、系统数据库 korviback_sys.mdb（带数据库密码、
// 全部表与起始行），以及第一个员工登录。出错时抛出 dao::DaoError，不留下做了一半的文件。
#include "platform/dao/dao.h"
#include <QString>

namespace newdb {

// 八项权限全有的权限串 ":进入系统:销售收款:...:隐藏利润:"
QString allRights();

// 文件已存在时 3010
void createMain(const QString& path);
void createSys(const QString& path);

// 在主数据库里加一个员工：工号大写，密码存 libsodium 散列；工号、姓名或密码为空时报错
void addStaff(const QString& mainPath, const QString& gh, const QString& name, const QString& password,
              const QString& rights);

// 程序文件夹里新建两个库与第一个员工（数据文件夹 = 程序文件夹，与首次运行相同）
void createProgramFolder(const QString& folder, const QString& gh, const QString& name, const QString& password);

} // namespace newdb
