/*
 * Declares the shared base for tests on products, salesmen and prices. Constructing it prepares
 * the databases and then the rows and lists; a test derives from it and adds its own rows through
 * the static helpers.
 */
#pragma once
// 商品档案、业务员与价格表测试用的库：三层的商品类别，三种单位、两个仓库、进价、批发价与历史价格都有的
// 商品 G001，四个供应商的 G002，只有批发价的 G003，编号与名称带 ' % _ * 的商品，没有 [商品数量] 行的
// G005，名称为 Null 的 G006；客户、供应商与两个业务员。缓存列表从这个库载入。
#include "data/db.h"
#include "fixtures/databases.h"
#include "support/uiscript.h"
#include <QStringList>
#include <gtest/gtest.h>

namespace goodstest {

inline const QString kOddCode = QStringLiteral("G'4%_*");

struct GoodsTest : ::testing::Test {
    // Declared first, so it exists before the constructor inserts rows and is destroyed after ui.
    fixtures::Databases dbs;
    testsupport::UiScript ui;

    GoodsTest();
    ~GoodsTest() override;

    static void exec(const QString& sql, const dao::Params& p = {}) { openMain().execute(sql, p); }
    static void goods(const QString& bh, const dao::Value& mc, const QString& lb, const QString& ywy = {},
                      bool units = true);
    static void price(const char* table, const char* partnerField, const QString& spbh, const QString& partner,
                      double price);
    static void loadLists();
};

} // namespace goodstest
