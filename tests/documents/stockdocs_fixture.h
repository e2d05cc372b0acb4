/*
 * Provides the base fixture for the assembly tests: it holds the test databases and the scripted
 * message boxes, and its static helpers add rows through the open main database.
 */
#pragma once
// 库存单据与组装的测试库：商品、单位、各仓库存、组装信息表。
#include "data/db.h"
#include "fixtures/databases.h"
#include "support/uiscript.h"
#include <gtest/gtest.h>

namespace stockdocstest {

struct StockDocsTest : ::testing::Test {
    fixtures::Databases dbs;
    testsupport::UiScript ui;

    // Static, so derived fixtures' own static helpers can call it.
    static void exec(const QString& sql, const dao::Params& p = {}) { openMain().execute(sql, p); }
    // 商品（单位1 为“个”），总库存 stock；assembled 时是组装商品
    static void goods(const QString& bh, double stock, bool assembled = false, const QString& status = {});
    static void warehouseStock(const QString& bh, const QString& ck, double qty);
    static void part(const QString& parent, const QString& child, double perUnit);
};

} // namespace stockdocstest
