/*
 * Builds a small set of wholesale, purchase, receipt, payment and rounding records around March
 * 2024, together with balance tables for February, for tests that work out receivables and
 * payables by hand. SetUp writes them in one transaction, commits, and then loads the category and
 * partner lists from the finished tables. The three helpers only insert what they are given and
 * calculate no balance, so amounts that belong together must be kept in step by whoever changes
 * the data.
 */
#pragma once
// 应收应付测试的一套数据（三月，手算的数见各测试）：
// 客户甲 K1（类别 批发客户）、乙 K2（零售客户）、丙 K3（没有类别）；供应商 G1、G2。
// 二月已结帐：应收款(2024年02月) 甲 200、乙 50，应付款(2024年02月) G1 80。
// 甲：3/5 批发 300 去零 2、3/6 收款 100（帐簿 3/10 起时算进期初）；期间 3/10–3/31：3/10 期初单据 50，
// 3/12 付给甲 30 与批发 1000 去零 5（未结 995），3/15 退货 -100（已结），3/16 作废 999，
// 3/20 收款单 11 两行 400 + 200 与 3/12 那张单据结算时给的去零 0.5（单据上的去零成了 5.5），3/31 下午批发 10。
// 一月还有一张 500 的批发（快照之前）。
// G1：3/3 进货 400 去零 1、3/11 付款 150、3/11 收 G1 的款 20 与这张进货单结算时给的去零 0.3。
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "data/lists_lb.h"
#include "data/settings_htxtsz.h"
#include "data/lists_fixture.h"
#include "support/money.h"

namespace receivables_test {

struct Receivables : liststest::ListsTest {
    void SetUp() override
    {
        // One transaction holds the whole set; the lists are loaded only after the commit.
        dao::DBEngine().beginTrans();
        exec("INSERT INTO [类别]([类别],[类别编号],[类别使用],[类别层次],[项目]) VALUES "
             "('批发客户','KL1',0,1,'客户'),('零售客户','KL2',0,1,'客户'),('本地','GL1',0,1,'供应商')");
        // The totals are plain given values and not sums of the documents below: K1's 总收款 is 1200,
        // while the receipts written for K1 add up to 700.
        exec("INSERT INTO [客户信息]([客户],[客户编号],[类别],[总金额],[总收款],[总去零金额],[未分配款],[欠款上限]) VALUES "
             "('甲','K1','KL1',2000,1200,5.5,40,0),('乙','K2','KL2',0,0,0,0,0),('丙','K3','',0,0,0,0,0)");
        exec("INSERT INTO [供应商信息]([供应商],[供应商编号],[类别]) VALUES ('供甲','G1','GL1'),('供乙','G2','GL1')");
        snapshot("应收款(2024年02月)", "客户编号", {{"K1", "200"}, {"K2", "50"}});
        snapshot("应付款(2024年02月)", "供应商编号", {{"G1", "80"}});
        exec("INSERT INTO [结帐月份]([结帐月份],[删除],[年结存]) VALUES ('2024年02月',0,0)");
        wholesale(9, "K1", "2024-01-15 00:00:00", "500", "0", "500");
        wholesale(1, "K1", "2024-03-05 00:00:00", "300", "2", "298");
        money("收款单", 10, "2024-03-06 00:00:00", "K1", "客户", "100", "应收款");
        // The 0 after the amounts is the return flag and the 0 after the status is the serial
        // number, which goes into both serial columns as for an opening document.
        wholesale(9000001, "K1", "2024-03-10 00:00:00", "50", "0", "50", 0, "有效", 0, "期初建帐");
        money("付款单", 21, "2024-03-12 00:00:00", "K1", "客户", "30", "应付款");
        // 5.5 is the document's own 5 plus the 0.5 given on 20 March, and 1000 - 5.5 leaves 994.5.
        wholesale(2, "K1", "2024-03-12 00:00:00", "1000", "5.5", "994.5");
        wholesale(3, "K1", "2024-03-15 00:00:00", "-100", "0", "0", 1);
        wholesale(4, "K1", "2024-03-16 00:00:00", "999", "0", "999", 0, "作废");
        // Both lines carry number 11, so they make up one receipt of 600. Code that groups by
        // number must add them together.
        money("收款单", 11, "2024-03-20 00:00:00", "K1", "客户", "400", "应收款");
        money("收款单", 11, "2024-03-20 00:00:00", "K1", "客户", "200", "应收款");
        // 导入给有去零的单据各记一笔单据日期的去零记录；3/20 与 3/11 的是结算时给的（结算那天零点）
        exec("INSERT INTO [去零记录]([日期],[单位编号],[单位类型],[去零金额],[单据编号],[经手人]) VALUES "
             "('2024-03-05 00:00:00','K1','客户',2,1,'E1'),('2024-03-12 00:00:00','K1','客户',5,2,'E1'),"
             "('2024-03-03 00:00:00','G1','供应商',1,1,'E1'),('2024-03-20 00:00:00','K1','客户',0.5,2,'E1'),"
             "('2024-03-11 00:00:00','G1','供应商',0.3,1,'E1')");
        // The time of day matters: a period that ends on 31 March must reach to the next midnight,
        // or it loses this document.
        wholesale(5, "K1", "2024-03-31 15:30:00", "10", "0", "10");
        exec("INSERT INTO [进货总表]([进货单编号],[供应商编号],[供应商流水号],[当日流水号],[日期],[合计金额],[去零],[应付款],"
             "[退货],[状态]) VALUES (1,'G1',1,1,'2024-03-03 00:00:00',400,1.3,398.7,0,'有效')");
        money("付款单", 30, "2024-03-11 00:00:00", "G1", "供应商", "150", "应付款");
        money("收款单", 31, "2024-03-11 00:00:00", "G1", "供应商", "20", "应收款");
        dao::DBEngine().commitTrans();
        ASSERT_TRUE(load_khlb() && load_gyslb() && load_khxx() && load_gysxx());
    }

    // Creates the balance table of a closed month and fills in just the code and the balance; the
    // other amounts stay NULL.
    static void snapshot(const char* table, const char* field, std::initializer_list<std::pair<const char*, const char*>> rows)
    {
        const QString t = QString::fromUtf8(table);
        // The column names come out of the table name. For 应收款(2024年02月) the first three
        // characters name the balance column and the second character gives 已收款; for 应付款 it gives
        // 已付款.
        exec(QStringLiteral("CREATE TABLE [%1]([%2] TEXT,[合计金额] REAL,[去零金额] REAL,[已%4款] REAL,[%3] REAL)")
                 .arg(t, QString::fromUtf8(field), t.left(3), t.mid(1, 1)));
        for (const auto& [code, v] : rows)
            exec(QStringLiteral("INSERT INTO [%1]([%2],[%3]) VALUES (?,?)").arg(t, QString::fromUtf8(field), t.left(3)),
                 {code, m(v)});
    }
    // The amount owed is taken as given and not worked out from amount and rounding, which lets
    // the settled return of -100 be written with 0 owed. One argument, lsh, fills both serial
    // numbers.
    static void wholesale(qint64 bh, const char* kh, const char* rq, const char* je, const char* ql, const char* ysk,
                          int th = 0, const char* zt = "有效", int lsh = 1, const char* bz = "")
    {
        exec("INSERT INTO [批发总表]([批发单编号],[客户编号],[客户流水号],[当日流水号],[日期],[合计金额],[去零],[应收款],"
             "[退货],[状态],[备注]) VALUES (?,?,?,?,?,?,?,?,?,?,?)",
             {bh, kh, lsh, lsh, rq, m(je), m(ql), m(ysk), th, zt, bz});
    }
    static void money(const char* table, int no, const char* rq, const char* dwbh, const char* dwlx, const char* je,
                      const char* kind)
    {
        const QString t = QString::fromUtf8(table);
        // The first two characters of the table name give the amount column: 收款单 leads to 收款金额 and
        // 收款单编号, 付款单 to 付款金额 and 付款单编号.
        exec(QStringLiteral("INSERT INTO [%1]([%1编号],[日期],[单位编号],[单位类型],[%2金额],[单据类型]) VALUES (?,?,?,?,?,?)")
                 .arg(t, t.left(2)),
             {no, rq, dwbh, dwlx, m(je), kind});
    }
};

} // namespace receivables_test
