/*
 * Fills the customer, supplier and other-partner tables with a few known amounts and gives the
 * tests short texts to compare after a save. The database helpers read the tables themselves,
 * while the cached ones read the lists loaded at the end of SetUp, so a test can tell whether both
 * moved together. Opening documents are recognised by two zero serial numbers, and that is how the
 * document helpers leave the ordinary wholesale document out.
 */
#pragma once
// 期初应收应付测试用：客户 K1（总金额 500，期初 100）、K2（期初 0）、k3，供应商 G1（总金额 1200，期初 1200）、
// G2，往来单位 W1（收入 50 含期初 20，支出 30 含期初 10）、W2；一张普通批发单和一张期初批发单、一张期初进货单。
#include "data/lists_fixture.h"
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "data/lists_wldw.h"
#include "data/settings_htxtsz.h"
#include "fixtures/lockholder.h"
#include "platform/dao/dao.h"
#include "receivables/qcysyf.h"
#include "support/money.h"

namespace qcysyf_test {

struct Opening : liststest::ListsTest {
    void SetUp() override
    {
        exec("INSERT INTO [客户信息]([客户],[客户编号],[总金额],[期初应收款]) VALUES "
             "('甲','K1',500,100),('乙','K2',0,0),('丙','k3',0,0)");
        exec("INSERT INTO [供应商信息]([供应商],[供应商编号],[总金额],[期初应付款]) VALUES ('戊','G1',1200,1200),('己','G2',0,0)");
        exec("INSERT INTO [往来单位信息]([往来单位],[往来单位编号],[收入],[支出],[期初收入],[期初支出]) VALUES "
             "('丁','W1',50,30,20,10),('庚','W2',0,0,0,0)");
        // K1's total of 500 is the ordinary document 7 with 400 plus the opening document 9000001
        // with 100. Only the second has both serial numbers zero.
        exec("INSERT INTO [批发总表]([批发单编号],[客户编号],[客户流水号],[当日流水号],[合计金额],[应收款],[备注]) VALUES "
             "(7,'K1',3,1,400,400,''),(9000001,'K1',0,0,100,100,'期初建帐')");
        exec("INSERT INTO [进货总表]([进货单编号],[供应商编号],[供应商流水号],[当日流水号],[合计金额],[应付款],[备注]) VALUES "
             "(9000001,'G1',0,0,1200,1200,'期初建帐')");
        // The lists are loaded after the inserts, because the cached helpers below read these
        // lists and not the tables.
        ASSERT_TRUE(load_khxx() && load_gysxx() && load_wldwxx());
    }
    // Puts the global back to a known value, so that a test which changes it does not affect the
    // next one.
    void TearDown() override { g_dj_xsd = QStringLiteral("0.00"); }

    // 期初单据：编号:单位:金额:应收（付）款:日期:工号，按编号
    static QString salesDocs()
    {
        // The inner query sorts by document number before the texts are joined. In SQLite a NULL
        // in one joined field makes the whole text NULL, and group_concat skips it, so such a
        // document would be missing from the result.
        return scalar("SELECT group_concat(x, ',') FROM (SELECT [批发单编号] || ':' || [客户编号] || ':' || [合计金额] || ':' || "
                      "[应收款] || ':' || [日期] || ':' || [工号] || ':' || [单据类型] || ':' || [收款期限] AS x FROM [批发总表] "
                      "WHERE [客户流水号]=0 AND [当日流水号]=0 ORDER BY [批发单编号])")
            .toString();
    }
    static QString purchaseDocs()
    {
        // The type goes through ifnull because the document from SetUp is written without one; it
        // then shows as an empty last part, as in 9000001:G1:1200.0:1200.0: with nothing after the
        // colon.
        return scalar("SELECT group_concat(x, ',') FROM (SELECT [进货单编号] || ':' || [供应商编号] || ':' || [合计金额] || ':' || "
                      "[应付款] || ':' || ifnull([单据类型],'') AS x FROM [进货总表] WHERE [供应商流水号]=0 AND [当日流水号]=0 "
                      "ORDER BY [进货单编号])")
            .toString();
    }
    // 表里一个单位的几个金额字段，以 / 分隔
    static QString amounts(const char* table, const char* keyField, const char* key, const char* fields)
    {
        // Table, field and expression are put into the SQL text, since SQL cannot bind names; only
        // the partner's code is a bound value. The callers pass an expression that already joins
        // its fields with a slash.
        return scalar(QStringLiteral("SELECT %1 FROM [%2] WHERE [%3]=?")
                          .arg(QString::fromUtf8(fields), QString::fromUtf8(table), QString::fromUtf8(keyField)),
                      {QString::fromUtf8(key)})
            .toString();
    }
    static QString kh(const char* bh) { return amounts("客户信息", "客户编号", bh, "[总金额] || '/' || [期初应收款]"); }
    static QString gys(const char* bh) { return amounts("供应商信息", "供应商编号", bh, "[总金额] || '/' || [期初应付款]"); }
    static QString wldw(const char* bh)
    {
        return amounts("往来单位信息", "往来单位编号", bh, "[收入] || '/' || [期初收入] || '/' || [支出] || '/' || [期初支出]");
    }
    // 缓存列表里的同样几个数
    static QString cachedKh(int i)
    {
        // The numbers are printed from doubles, so K1 reads 500/100 here while kh("K1") reads
        // 500.0/100.0 from the database. Expected texts for the two helpers must keep this
        // difference.
        return QStringLiteral("%1/%2").arg(g_kh_zje(i).toDouble()).arg(g_kh_qcysk(i).toDouble());
    }
    static QString cachedWldw(int i)
    {
        return QStringLiteral("%1/%2/%3/%4")
            .arg(g_wldw_sr(i).toDouble()).arg(g_wldw_qcsr(i).toDouble()).arg(g_wldw_zc(i).toDouble()).arg(g_wldw_qczc(i).toDouble());
    }
    // 一个单位的表格行
    static QcysyfRow row(const char* bh, const char* je, const char* je2 = "0") { return {QString(), bh, m(je), m(je2)}; }
    // 启动结帐：结过第一个月
    static void closeFirstMonth() { otherPc("INSERT INTO [结帐月份]([结帐月份]) VALUES ('2006年01月')"); }
};

} // namespace qcysyf_test
