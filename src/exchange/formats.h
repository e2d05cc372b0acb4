#pragma once
// 与前台、网站和别的安装交换的文件：都是我们的 SQLite 文件，带数据库密码（FORMATS.md 写明每张表与字段）。
//   前台数据文件 qv+软件编号+NNN+.mdb：主库同名表的结构，外加 [更改记录表]；
//   基础数据文件 korvi+软件编号+.mdb（模板 korvi_qt.mdb）：十七张表，客户、供应商的累计额与期初、银行帐户的金额不在其中；
//   网站文件 zx+软件编号+.mdb（模板 zx.mdb）：[类别] 与 [产品信息]；
//   复制文件 korvi_copy_*_NNN.mdb（模板 korvi_copy.cpy）：[商品数量]、[商品信息]、[类别]、[单据]。
#include "platform/dao/dao.h"
#include <QString>
#include <QStringList>

namespace exchange {

enum class FileKind { FrontEnd, BasicData, WebCatalogue, Copy };

// 前台数据文件的表（导入逐张打开，缺一张不能导入）；不含 [更改记录表]
const QStringList& frontEndTables();
// 基础数据文件的十七张表，按写入的次序
const QStringList& basicDataTables();
// 基础数据文件里某张表不写的字段（行计数器 id 之外）
QStringList basicDataExcluded(const QString& table);

// 建一个空的交换文件（带数据库密码与全部表）；已存在时 3010
void createFile(FileKind kind, const QString& path);
// 模板的文件名（程序文件夹里）：korvi_qt.mdb、zx.mdb、korvi_copy.cpy；前台数据文件没有模板
QString templateName(FileKind kind);

// 打开一个交换文件并核对是我们的库、带这把密码、有这种文件的每张表（前台数据文件还核对每个字段
// 主库同名表里都有）。不对时抛 DaoError，说明里带文件的路径；对时返回打开的句柄。
dao::Database openChecked(FileKind kind, const QString& path);

// 文件名只是一个普通的名字：不空，不含路径分隔、".."、控制字符与通配符
bool isPlainFileName(const QString& name);

} // namespace exchange
