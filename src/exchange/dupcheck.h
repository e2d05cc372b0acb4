#pragma once
// 重复导入测试：前台数据文件六张单据表各自的第一行（存放次序），按单据号到主库同名表里找。
#include <QString>

enum QtsjCheck { QtsjNew = 0, QtsjImported = 1, QtsjFailed = -1 };

// 先核对文件（我们的库、这把密码、每张表、没有主库没有的字段），再找：
// QtsjImported 找到了；QtsjNew 都没找到；QtsjFailed 测试本身出错（已显示 "ERR:" 消息，文件不要导入）
QtsjCheck check_qtsj_cf(const QString& path);

// 导入见到重复时显示的消息
void show_qtsj_imported(const QString& path);
