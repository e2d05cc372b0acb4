#pragma once
// 新建空的数据库文件：系统数据库 korviback_sys.mdb 与主数据库 korvi_back.mdb（带数据库密码、
// 全部表与起始行），主数据库带第一个员工登录。出错时抛出 dao::DaoError，不留下做了一半的文件，
// 也不碰已有的文件（已存在时 3010）。
#include "platform/dao/dao.h"
#include <QString>

namespace newdb {

// 第一个员工（店主）的权限串：八项里除“隐藏利润”（一项限制）以外全有，":进入系统:销售收款:...:超级用户:"
QString ownerRights();

// made：建的时候谁能用（换下已有的系统数据库时只有这个账号，换上时取得它的写的人）
void createSys(const QString& path, dao::NewDatabase made = dao::NewDatabase::Shared);
// 使用标记文件的模板 korvi_use.use：只有一张空表 [使用]
void createUse(const QString& path);
// 主数据库与第一个员工（ownerRights 的权限）
void createMain(const QString& path, const QString& gh, const QString& name, const QString& password);

// 建库工具在一个文件夹里建的文件：系统数据库、主数据库（带现金帐户与内建的会计科目，kjkm_builtin.h）、
// “清空所有数据”用的空主数据库 korvi_back_EMP.mdb（与主数据库一样，带同一个员工，清空后仍能登录）、
// 使用标记文件的模板 korvi_use.use
QStringList folderFiles();

// 在 folder 里建齐 folderFiles() 的文件，返回它们的路径。folder 里已有其中任何一个名字（哪怕不是
// 数据库、是文件夹）时一个也不建，抛出 3010 并列出它们。文件先建在 folder 里的临时文件夹，
// 全部成功才移进 folder；失败时 folder 原样（3044：没有这个文件夹）。密码超过 kStaffPasswordMaxLength
// 个字符时什么也不建，抛出 3251 并说明限制。
QStringList createFolder(const QString& folder, const QString& gh, const QString& name, const QString& password);

// 在主数据库里加一个员工：工号大写，密码存 libsodium 散列；工号、姓名或密码为空、密码太长时报错
void addStaff(const QString& mainPath, const QString& gh, const QString& name, const QString& password,
              const QString& rights);

} // namespace newdb
