#pragma once
// 交换文件的模板（程序文件夹里的 korvi_qt.mdb、zx.mdb、korvi_copy.cpy）与逐行写入。
#include "exchange/formats.h"
#include <QString>
#include <QStringList>

namespace exchange {

// 把 kind 的模板复制到 target（target 已存在时报错，调用方先删掉旧文件），并核对模板与复制出来的
// 都是这种文件。程序文件夹里没有模板时先按格式建一个。失败时抛 DaoError：目标文件夹不在 76，
// 复制不了 75，模板或复制品不对时是核对的错误（说明里带文件名）。
void copyTemplate(FileKind kind, const QString& target);

// "INSERT INTO [table] ([f1],[f2],...) VALUES (?,?,...)"；字段名来自代码或我们自己的库结构
QString insertSql(const QString& table, const QStringList& fields);

// 删掉一个做了一半或用完的文件与它的回滚日志；不在时也算成功
bool removeFile(const QString& path);

} // namespace exchange
