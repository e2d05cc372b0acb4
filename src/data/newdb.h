#pragma once
// 新建空的数据库文件：系统数据库 korviback_sys.mdb 与主数据库 korvi_back.mdb（带数据库密码、
// 全部表与起始行），主数据库带第一个员工登录。出错时抛出 dao::DaoError，不留下做了一半的文件，
// 也不碰已有的文件（已存在时 3010）。
#include "platform/dao/dao.h"
#include <QString>

namespace newdb {

// 八项权限全有的权限串 ":进入系统:销售收款:...:隐藏利润:"
QString allRights();

void createSys(const QString& path);
// 使用标记文件的模板 korvi_use.use：只有一张空表 [使用]
void createUse(const QString& path);
// 主数据库与第一个员工（全部权限）
void createMain(const QString& path, const QString& gh, const QString& name, const QString& password);

// 在主数据库里加一个员工：工号大写，密码存 libsodium 散列；工号、姓名或密码为空时报错
void addStaff(const QString& mainPath, const QString& gh, const QString& name, const QString& password,
              const QString& rights);

} // namespace newdb
