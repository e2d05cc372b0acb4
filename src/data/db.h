#pragma once
// 主数据库与系统数据库的位置和打开。每个数据过程自己打开句柄，用完即放。
#include "platform/dao/convention.h"
#include <QString>

// 数据文件夹，不带结尾的分隔符；启动时设定，运行中不变
extern QString g_sjk_lj;

QString mainDbPath();                        // g_sjk_lj + "/korvi_back.mdb"
QString sysDbPath();                         // 程序文件夹 + "/korviback_sys.mdb"

dao::Database openMain(bool exclusive = false);
dao::Database openSys(bool exclusive = false);
