#pragma once
// 设置窗口的路径小事：结尾的分隔符、数据库路径里有没有主数据库。
#include <QString>

// 去掉一个结尾的 "\" 或 "/"
QString without_trailing_separator(const QString& path);
// 文件夹里有 korvi_back.mdb（文件名不分大小写）
bool folder_holds_main_db(const QString& folder);
