#pragma once
// 交换层测试用：新的程序与数据文件夹、对话框脚本、直接读写主库的小工具、放好三个模板。
#include "data/db.h"
#include "exchange/formats.h"
#include "fixtures/databases.h"
#include "platform/folders.h"
#include "support/uiscript.h"
#include <gtest/gtest.h>

namespace exchangetest {

struct ExchangeTest : ::testing::Test {
    fixtures::Databases dbs;
    testsupport::UiScript ui;

    static void exec(const QString& sql, const dao::Params& p = {}) { openMain().execute(sql, p); }
    static dao::Value scalar(const QString& sql, const dao::Params& p = {}) { return openMain().scalar(sql, p); }
    static long long rows(const QString& table)
    {
        return scalar(QStringLiteral("SELECT count(*) FROM [%1]").arg(table)).toLong();
    }
    static dao::Database open(const QString& path)
    {
        return dao::DBEngine().openDatabase(path, false, false, dao::Engine::defaultConnect());
    }
    static long long rowsIn(const QString& path, const QString& table)
    {
        return open(path).scalar(QStringLiteral("SELECT count(*) FROM [%1]").arg(table)).toLong();
    }
    // 程序文件夹里的三个模板
    static void makeTemplates()
    {
        using exchange::FileKind;
        for (FileKind k : {FileKind::BasicData, FileKind::WebCatalogue, FileKind::Copy})
            exchange::createFile(k, platform::programFile(exchange::templateName(k)));
    }
};

} // namespace exchangetest
