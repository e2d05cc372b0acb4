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
// 表结构里 table 上带 IF NOT EXISTS 的索引，在旧库上补建（已有时不动）
void addMissingIndexes(dao::Database& db, const QString& database, const QString& table);

} // namespace schema
