#pragma once
// 打印格式文件表 [打印格式文件表]（系统数据库）：每种打印业务的模板文件名，相对程序文件夹。
#include <QString>

// 系统数据库没有这张表时建表并插入九行缺省（升级步骤）；已有时什么也不加。成功时为真。
bool make_prn_mbb();
// 名称等于 kind 的第一行的文件名；没有时空文本，出错时抛出 dao::DaoError
QString prn_mb_file(const QString& kind);
// 同上，出错时显示消息并为空文本
QString get_prn_mb(const QString& kind);
// 记下 kind 的模板文件名，没有这一行时加一行。成功时为真。
bool save_prn_mb(const QString& kind, const QString& fileName);
