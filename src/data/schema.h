#pragma once
// 表结构：src/data/schema/<库>/*.sql 按文件名顺序执行（库为 main 或 sys）。
// 每个文件是若干条以 ";" 结尾的 CREATE TABLE / CREATE INDEX / INSERT 语句。
// 约定：文本 TEXT COLLATE NOCASE，数 INTEGER 或 REAL，货币 REAL，日期 TEXT（"YYYY-MM-DD HH:MM:SS"），
// 自动编号 INTEGER PRIMARY KEY AUTOINCREMENT。
#include "platform/dao/dao.h"
#include <QStringList>
#include <optional>

namespace schema {

QStringList statements(const QString& database);     // "main" 或 "sys"
void create(dao::Database& db, const QString& database);
// 表结构里 table 上带 IF NOT EXISTS 的索引（含唯一索引），在旧库上补建（已有时不动）
void addMissingIndexes(dao::Database& db, const QString& database, const QString& table);
// 其中 db 里还没有的索引的名称（只读 sqlite_master）
QStringList missingIndexes(dao::Database& db, const QString& database, const QString& table);
// 用到时才建的表（表结构里写作 CREATE TABLE IF NOT EXISTS）：旧库与它的备份里可以没有，升级补上
QStringList onDemandTables(const QString& database);
// 建用到时才建的表 table 与它的索引（已有时不动）；表结构里没有这张表时抛出 3078
void createOnDemand(dao::Database& db, const QString& database, const QString& table);
// 旧版本建过、升级时换下的索引：旧库与它的备份里还有（名称与建它的语句）
const QStringList& formerIndexes();
const QStringList& formerIndexStatements();
// 旧版本的表没有、升级步骤（/u）补上的字段（旧库与它的备份里可以没有），与升级时加上它用的类型
enum class FieldType { Text, Long, Currency, DateTime, Counter };
struct LaterField {
    QString database, table, field;
    FieldType type;
};
const QList<LaterField>& laterFields();
// 升级补 table 的 field 用的那一项；不是升级补的字段时抛出 3265
const LaterField& laterField(const QString& table, const QString& field);
// 升级加上这个字段的列定义（"[字段] 类型"）
QString laterColumn(const LaterField& f);
// 本程序的表（或结帐的月表）的记录至少有几列：最早的样子（升级补的字段都还没有）的列数；不是本程序的表时 nullopt
std::optional<int> fewestColumns(const QString& database, const QString& table);
// 结帐的月表：每个结过帐的月四张（结存、应收款、应付款、记帐凭证的次序），名称 "种类(YYYY年MM月)"，字段固定
struct MonthTable {
    const char* kind;
    const char* columns;    // 文字 255，数字 Double
};
inline constexpr MonthTable kMonthTables[] = {
    {"结存", "[商品编号] TEXT(255) COLLATE NOCASE, [仓库] TEXT(255) COLLATE NOCASE, [数量] DOUBLE, [金额] DOUBLE"},
    {"应收款", "[客户编号] TEXT(255) COLLATE NOCASE, [合计金额] DOUBLE, [去零金额] DOUBLE, [已收款] DOUBLE, [应收款] DOUBLE"},
    {"应付款", "[供应商编号] TEXT(255) COLLATE NOCASE, [合计金额] DOUBLE, [去零金额] DOUBLE, [已付款] DOUBLE, [应付款] DOUBLE"},
    {"记帐凭证", "[科目编号] TEXT(255) COLLATE NOCASE, [金额] DOUBLE"},
};
// 建一张月表的语句，name 是整个表名
QString monthTableStatement(const MonthTable& table, const QString& name);
// 名称是结帐的月表（四种之一、月份 01 到 12）时它的种类（kMonthTables 里的次序）与月份 "YYYY年MM月"
struct MonthTableName {
    int kind;
    QString month;
};
std::optional<MonthTableName> monthTableName(const QString& name);
// 结帐的月表只能是 [结帐月份] 记着的月份的，这样的月份四种都在（或都不在）：不然抛出 3343，
// 说出是哪几张表（要恢复的文件不用它）
void checkMonthTables(dao::Database& db);

// 库里本程序不建的对象，"类型 名称" 各一项：触发器、视图，表结构、数据库密码与 SQLite 自己都没有的表，
// 名称不是本版本或旧版本建的索引（名称以 sqlite_ 开头的也算，表定义里的约束建的、没有语句的除外）；
// 结帐的月表（四种之一、月份 01 到 12）不算
QStringList foreignObjects(dao::Database& db, const QString& database);
// 本程序的表与索引（连同数据库密码与 SQLite 自己的表）里 sqlite_master 记的定义（规范化：空白、引号、关键字的大小写不计）与本版本和旧版本建的都不同的，
// "类型 名称" 各一项（小写；表另列不同的字段、表约束）：
// 表的字段多了、定义不同（类型、排序规则、非空、主键、缺省值、CHECK、生成列……）、缺了（升级补上的字段可以缺，
// 也可以是升级加上它的样子、排在哪里都行），其余字段的次序不同，表约束或右括号之后的不同；
// 索引的定义不同，或（表在时）缺了不带 IF NOT EXISTS 的索引；结帐的月表与它那一种的定义比。缺了的表不在这里说
QStringList redefinedObjects(dao::Database& db, const QString& database);
// 有本程序不建的对象或定义不同的对象时抛出 3343（要恢复或整理的文件不用它）
void checkOwnObjects(dao::Database& db, const QString& database);
// 缺了表结构里的表（用到时才建的除外）时抛出 3343（要恢复的文件不用它）
void checkProgramTables(dao::Database& db, const QString& database);

} // namespace schema
