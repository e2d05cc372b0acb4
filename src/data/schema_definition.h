#pragma once
// sqlite_master 里 CREATE TABLE / CREATE INDEX 语句的规范化形式：按 SQLite 的词法切开，
// 空白与注释不计，名称的引号（[]、""、``）不计，名称与关键字不分大小写；字符串常量与数原样。
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace schema {

// 规范化的语句：各个词以一个空格隔开
QString normalisedSql(const QString& sql);

// 一张表的定义，各部分都是规范化的
struct TableDefinition {
    struct Column {
        QString name;          // 列名（小写，不带引号）
        QString definition;    // 整个列定义（连同列名）
    };
    QString name;              // 表名（小写，不带引号）
    QList<Column> columns;     // 按定义里的次序
    QStringList constraints;   // 表约束（CONSTRAINT、PRIMARY KEY、UNIQUE、CHECK、FOREIGN KEY）
    QString options;           // 右括号之后的（WITHOUT ROWID、STRICT）
};
// CREATE TABLE 名称 (…) 的各部分；别的语句（CREATE TABLE … AS SELECT）为空
std::optional<TableDefinition> parseTable(const QString& sql);

} // namespace schema
