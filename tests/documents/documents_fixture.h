#pragma once
// 单据窗口测试用的库：三种单位的 G001（12 个一盒，10 盒一箱）、一种单位的 G002，
// 客户 K001（客户商品编号 KG-1），两个业务员，超级用户 ADMIN 与普通员工 B01，三张批发单：
//   1：正常、有效，三行（G001 两行在不同仓库，G002 一行数量为负），库存动态表与业务员商品记录齐全
//   2：退货、作废、差价调整，客户不在列表里，没有行
//   3：第二行的商品 G404 不在商品信息里
// 三张转仓单（1：四行，第三行已转完，第四行转多了；2：一行；3：商品不在商品信息里）
// 两张进货单（1：供应商编号存成小写、两行；2：退货、作废、差价调整，没有行）
#include "data/db.h"
#include "fixtures/databases.h"
#include "support/uiscript.h"
#include <gtest/gtest.h>

namespace docstest {

struct DocumentsTest : ::testing::Test {
    fixtures::Databases dbs;
    testsupport::UiScript ui;

    DocumentsTest();
    ~DocumentsTest() override;

    static void exec(const QString& sql, const dao::Params& p = {}) { openMain().execute(sql, p); }
    static dao::Value scalar(const QString& sql, const dao::Params& p = {}) { return openMain().scalar(sql, p); }
    // 一列按 id 的全部值，逗号连起来
    static QString column(const QString& sql);
};

} // namespace docstest
