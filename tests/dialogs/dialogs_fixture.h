/*
 * Gives each dialog test its own databases and scripted answers for the windows it opens, with
 * static helpers that add rows through the open main database.
 */
#pragma once
// 选择窗口测试用的库：三层的客户类别、名称里带 * % _ 与引号的客户、供应商、往来单位、商品与库存、
// 业务员、银行帐户；缓存列表从这个库载入。
#include "data/db.h"
#include "fixtures/databases.h"
#include "support/uiscript.h"
#include <gtest/gtest.h>

namespace dialogstest {

struct DialogsTest : ::testing::Test {
    // Members are built in this order and destroyed in reverse, so the databases outlive the UI
    // script.
    fixtures::Databases dbs;
    testsupport::UiScript ui;

    DialogsTest();

    static void exec(const QString& sql, const dao::Params& p = {}) { openMain().execute(sql, p); }
    // 类别树的一行（按先序加）
    static void category(const QString& xm, const QString& bh, const QString& mc, int cc, int sy = 1);
    static void customer(const QString& bh, const QString& mc, const QString& lb, const QString& lxr = {});
    static void goods(const QString& bh, const QString& mc, const QString& lb, const QString& barcode,
                      double stock, const QString& unit, const QString& ywy = {});
    static void loadLists();
};

} // namespace dialogstest
