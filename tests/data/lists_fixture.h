/*
 * Gives the list tests a main database, scripted message boxes and short SQL helpers. exec, scalar
 * and rows go through openMain and so through the program's own engine, while otherPc writes over
 * a raw SQLite connection, which lets a test change rows between the loading and the saving of a
 * list.
 */
#pragma once
// 缓存列表测试用：新的主数据库、对话框脚本、直接读写表的小工具。
#include "data/db.h"
#include "fixtures/databases.h"
#include "support/uiscript.h"
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace liststest {

struct ListsTest : ::testing::Test {
    fixtures::Databases dbs;
    testsupport::UiScript ui;

    static void exec(const QString& sql, const dao::Params& p = {}) { openMain().execute(sql, p); }
    static dao::Value scalar(const QString& sql, const dao::Params& p = {}) { return openMain().scalar(sql, p); }
    static long long rows(const QString& table)
    {
        // A table name can't be bound as a parameter, so it is placed in the text.
        return scalar(QStringLiteral("SELECT count(*) FROM [%1]").arg(table)).toLong();
    }

    // 另一台电脑上的程序直接改库：自己的 SQLite 连接，不经本进程的引擎与缓存
    static void otherPc(const QString& sql)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(mainDbPath().toUtf8().constData(), &db), SQLITE_OK);
        char* err = nullptr;
        int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err);
        EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "");
        // sqlite3_free accepts null, so the success path needs no check.
        sqlite3_free(err);
        sqlite3_close(db);
    }
};

} // namespace liststest
