// 定义的规范化：引号、空白、注释、关键字大小写不计，常量照原样；表定义分成字段、表约束与右括号之后；
// 本系统的库经 ANALYZE（SQLite 自己的统计表）之后仍是本系统的定义
#include "data/db.h"
#include "data/schema.h"
#include "data/schema_definition.h"
#include "fixtures/databases.h"
#include <gtest/gtest.h>

// Each row gives two spellings of a statement, and `same` says whether their normalised forms must
// be equal. The last four rows must stay different: text inside quotes and numbers carries
// meaning, so folding case or cutting at `--` there would hide a real change of definition.
TEST(SchemaDefinition, NormalisingIgnoresOnlyWhatSqliteIgnores)
{
    const struct {
        const char* name;
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"quotes, blanks and letter case", "CREATE TABLE [收款单] (\n  [日期] TEXT COLLATE NOCASE,\n  [Qty] REAL\n)",
         "create table \"收款单\"(`日期` text collate nocase,qty  real)", true},
        {"comments", "CREATE TABLE t (a INTEGER /* x, y */, -- z\n b REAL)", "CREATE TABLE t (a INTEGER, b REAL)", true},
        {"a doubled quote inside a name", "CREATE TABLE \"a\"\"b\" (c)", "CREATE TABLE [a\"b] (c)", true},
        {"letter case inside a string", "CREATE INDEX i ON t (a) WHERE b='X'", "CREATE INDEX i ON t (a) WHERE b='x'", false},
        {"a comment mark inside a string", "CREATE TABLE t (a TEXT DEFAULT '--x')", "CREATE TABLE t (a TEXT DEFAULT '--y')", false},
        {"a string is not a name", "CREATE TABLE t (a TEXT DEFAULT 'b')", "CREATE TABLE t (a TEXT DEFAULT [b])", false},
        {"a number", "CREATE TABLE t (a INTEGER DEFAULT 1)", "CREATE TABLE t (a INTEGER DEFAULT 10)", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(schema::normalisedSql(QString::fromUtf8(c.a)) == schema::normalisedSql(QString::fromUtf8(c.b)), c.same) << c.name;
}

TEST(SchemaDefinition, ATableSplitsIntoColumnsConstraintsAndOptions)
{
    // The input holds traps for a splitter that only looks for commas and brackets: the nested
    // `(1, 2)`, the string `'x,)'` and a column named `[check]`, which must not be taken for a
    // CHECK constraint because it is quoted.
    const auto t = schema::parseTable(
        "CREATE TABLE \"T\" (a REAL CHECK (a IN (1, 2)), [check] INTEGER, b TEXT DEFAULT 'x,)', "
        "CONSTRAINT k UNIQUE (a, b), CHECK (a > 0)) WITHOUT ROWID");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->name, "t");
    QStringList names;
    for (const auto& c : t->columns) names << c.name;
    EXPECT_EQ(names, QStringList({"a", "check", "b"}));
    // Expected parts pass through normalisedSql too, so the test does not depend on how the
    // normalised form spells spaces or quotes.
    EXPECT_EQ(t->columns[0].definition, schema::normalisedSql("a REAL CHECK (a IN (1, 2))"));
    EXPECT_EQ(t->constraints, QStringList({schema::normalisedSql("CONSTRAINT k UNIQUE (a, b)"), schema::normalisedSql("CHECK (a > 0)")}));
    EXPECT_EQ(t->options, schema::normalisedSql("WITHOUT ROWID"));

    // None of these has a complete bracketed column list after a plain CREATE TABLE name, so
    // parseTable must return nothing.
    for (const char* other : {"CREATE TABLE t AS SELECT 1 AS a", "CREATE VIRTUAL TABLE t USING fts5(a)", "CREATE TABLE t (a"})
        EXPECT_FALSE(schema::parseTable(other)) << other;
}

TEST(SchemaDefinition, SqlitesOwnStatisticsTablesAreAccepted)
{
    fixtures::Databases dbs;
    dao::Database db = openMain();
    db.execute("ANALYZE");
    // Proves that ANALYZE really created the table; without it the two checks below could pass
    // with nothing to examine.
    ASSERT_EQ(db.scalar("SELECT count(*) FROM sqlite_master WHERE name='sqlite_stat1'").toLong(), 1);
    EXPECT_EQ(schema::foreignObjects(db, "main"), QStringList());
    EXPECT_EQ(schema::redefinedObjects(db, "main"), QStringList());
}
