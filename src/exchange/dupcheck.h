#pragma once
// 重复导入测试：前台数据文件六张单据表各自的第一行（存放次序），按单据号到主库同名表里找；
// 再看文件到来时的摘要、文件里记着的导入（见 imported_files.h）是否在主库的 [导入文件记录] 里。
// 测试只读不写，不显示消息；出错时抛 DaoError，由导入问是否继续导入后续文件。
#include "platform/dao/dao.h"
#include <QByteArray>
#include <QString>

// 两个已打开的库（导入的事务里再测一次时用它自己独占的句柄）。arrived 是文件到来时的摘要。
// 某张表第一行的单据号为 Null 时抛错：测不出的文件不能当作新的
bool qtsj_imported(dao::Database& file, dao::Database& main, const QByteArray& arrived);

// 按路径：先核对文件（我们的库、这把密码、每张表、没有主库没有的字段），再测；遇锁不重试
bool check_qtsj_cf(const QString& path, const QByteArray& arrived);

// 导入见到重复时显示的消息
void show_qtsj_imported(const QString& path);
