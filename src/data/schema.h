#pragma once
// 表结构：src/data/schema/<库>/*.sql 按文件名顺序执行（库为 main 或 sys）。
// 每个文件是若干条以 ";" 结尾的 CREATE TABLE / CREATE INDEX / INSERT 语句。
// 约定：文本 TEXT COLLATE NOCASE，数 INTEGER 或 REAL，货币 REAL，日期 TEXT（"YYYY-MM-DD HH:MM:SS"），
// 自动编号 INTEGER PRIMARY KEY AUTOINCREMENT。
#include "platform/dao/dao.h"
#include <QStringList>

namespace schema {

QStringList statements(const QString& database);     // "main" 或 "sys"
void create(dao::Database& db, const QString& database);
// 表结构里 table 上带 IF NOT EXISTS 的索引（含唯一索引），在旧库上补建（已有时不动）
void addMissingIndexes(dao::Database& db, const QString& database, const QString& table);
// 旧版本建过、升级时换下的索引：旧库与它的备份里还有（名称与建它的语句）
const QStringList& formerIndexes();
const QStringList& formerIndexStatements();
// 旧版本的表没有、升级步骤（/u）补上的字段：旧库与它的备份里可以没有
struct LaterField {
    QString database, table, field;
};
const QList<LaterField>& laterFields();
// 库里本程序不建的对象（触发器、视图、表结构里没有的表与索引），"类型 名称" 各一项；
// 结帐的月表（名称以 "(YYYY年MM月)" 结尾）、旧版本的索引与 SQLite 自己的对象不算
QStringList foreignObjects(dao::Database& db, const QString& database);
// 本程序的表与索引里定义与本版本和旧版本建的都不同的，"类型 名称" 各一项（表另列不同的字段，小写）：
// 表的字段（类型、排序规则、非空、主键）多了、不同或缺了（升级补上的字段可以缺），表定义里的唯一约束不同；
// 索引的表、唯一、列不同，或（表在时）缺了不带 IF NOT EXISTS 的索引。缺了的表不在这里说；
// 字段的缺省值不比（升级补的字段没有）
QStringList redefinedObjects(dao::Database& db, const QString& database);
// 有本程序不建的对象或定义不同的对象时抛出 3343（要恢复或整理的文件不用它）
void checkOwnObjects(dao::Database& db, const QString& database);

} // namespace schema
