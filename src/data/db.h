/*
 * Declares the data folder and the functions that locate and open the main and system databases;
 * both ordinary opens are shared unless the caller asks for exclusive use.
 */
#pragma once
// 主数据库与系统数据库的位置和打开。每个数据过程自己打开句柄，用完即放。
#include "platform/dao/convention.h"
#include <QString>

// 数据文件夹，不带结尾的分隔符；启动时设定，运行中不变
extern QString g_sjk_lj;

QString mainDbPath();                        // g_sjk_lj + "/korvi_back.mdb"
QString sysDbPath();                         // 程序文件夹 + "/korviback_sys.mdb"

// 打开主数据库，并标记本程序在用它（dao/presence.h，直到程序退出）
dao::Database openMain(bool exclusive = false);
// 独自打开主数据库：别的程序开着它时不等待，抛出 DatabaseLocked（结帐、恢复、整理、清空数据用）
dao::Database openMainAlone();
dao::Database openSys(bool exclusive = false);
