/*
 * Writes a small set of hand-made master data and trading documents straight into the database,
 * for tests that check report figures worked out by hand. Each insert helper adds one row and does
 * no arithmetic, so header totals, line sums and unit quantities must be kept in step by the
 * caller. SetUp puts everything in inside one transaction, headers before their lines, commits,
 * and then loads the in-memory lists from the new rows. It also changes the global price pattern,
 * which TearDown puts back.
 */
#include "reports/margin_fixture.h"
#include "data/lists_ck.h"
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "data/lists_lb.h"
#include "data/settings_htxtsz.h"

namespace margintest {

// lsh is bound twice, as the customer's serial number and as the serial number of the day. The
// machine is fixed at 01, while retail() uses 02, so a filter on the machine separates the two
// kinds of sale.
void MarginData::wholesale(int bh, const char* kh, int lsh, const char* rq, const char* je, const char* cb,
                           const char* ql, int th, const char* zt)
{
    exec("INSERT INTO [批发总表]([批发单编号],[客户编号],[客户流水号],[当日流水号],[日期],[合计金额],[合计成本价],[去零],"
         "[退货],[状态],[机器编号]) VALUES (?,?,?,?,?,?,?,?,?,?,'01')",
         {bh, kh, lsh, lsh, rq, m(je), m(cb), m(ql), th, zt});
}

void MarginData::wline(int bh, const char* sp, const char* ck, const char* qty, const char* price, const char* je,
                       const char* cb)
{
    exec("INSERT INTO [批发明细表]([批发单编号],[商品编号],[仓库],[数量小计],[单价],[金额],[成本价]) VALUES (?,?,?,?,?,?,?)",
         {bh, sp, ck, m(qty), m(price), m(je), m(cb)});
}

// hj and hjcb are totals of the whole ticket and are repeated on each of its rows: both rows of
// ticket 7 carry 25 and 16, from 15 + 10 and 10 + 6.
void MarginData::retail(int djbh, const char* rq, const char* nr, const char* sp, const char* ck, const char* qty,
                        const char* price, const char* je, const char* cb, const char* hj, const char* hjcb)
{
    exec("INSERT INTO [零售记录]([单据编号],[时间],[内容],[商品编号],[仓库],[数量小计],[单价],[金额],[成本价],[合计金额],"
         "[合计成本价],[机器编号]) VALUES (?,?,?,?,?,?,?,?,?,?,?,'02')",
         {djbh, rq, nr, sp, ck, m(qty), m(price), m(je), m(cb), m(hj), m(hjcb)});
}

void MarginData::purchase(int bh, const char* gys, int lsh, const char* rq, const char* je, const char* yf,
                          const char* ql, const char* yingf, int th, const char* zt, const char* lx)
{
    exec("INSERT INTO [进货总表]([进货单编号],[供应商编号],[供应商流水号],[当日流水号],[日期],[付款期限],[工号],[机器编号],"
         "[合计金额],[已付款],[去零],[应付款],[退货],[状态],[单据类型]) VALUES (?,?,?,?,?,'2024-04-30 00:00:00','E1','01',"
         "?,?,?,?,?,?,?)",
         {bh, gys, lsh, lsh, rq, m(je), m(yf), m(ql), m(yingf), th, zt, lx});
}

// c1 to c3 are counts in the three units, and qty is their sum in unit 1, worked out by the
// caller. For 201 that is 7 + 1×10 = 17, and the price is 100 ÷ 17 = 5.8824.
void MarginData::pline(int bh, const char* sp, int c1, int c2, int c3, const char* qty, const char* price, const char* je)
{
    exec("INSERT INTO [进货明细表]([进货单编号],[商品编号],[数量1],[数量2],[数量3],[数量小计],[单价],[金额]) "
         "VALUES (?,?,?,?,?,?,?,?)",
         {bh, sp, c1, c2, c3, m(qty), m(price), m(je)});
}

void MarginData::SetUp()
{
    oldPattern = g_dj_xsd;
    g_dj_xsd = QStringLiteral("0.00");
    dao::DBEngine().beginTrans();
    exec("INSERT INTO [客户信息]([客户],[客户编号]) VALUES ('甲','K1'),('丁','K2')");
    exec("INSERT INTO [供应商信息]([供应商],[供应商编号],[类别]) VALUES ('乙','G1','S1'),('丙','G2','S2')");
    exec("INSERT INTO [类别]([类别],[类别编号],[类别使用],[类别层次],[项目]) VALUES "
         "('水果','C1',0,1,'商品'),('杂货','C2',0,1,'商品'),('本地','S1',0,1,'供应商'),('郊县','S2',0,2,'供应商')");
    exec("INSERT INTO [仓库信息]([仓库]) VALUES ('主仓'),('分仓')");
    // P5 has NULL as its deleted mark, not 0. The reports must treat it as present, while P3 with
    // 1 is left out.
    exec("INSERT INTO [商品信息]([商品编号],[商品名称],[规格型号],[类别],[删除]) VALUES "
         "('P1','苹果','大','C1',0),('P2','梨','','C1',0),('P3','桔','','C1',1),('P4','枣','','C2',0),"
         "('P5','桃','','C2',NULL)");
    // P3 and P4 get no row here, so reports must cope with goods that have no units. One 件 of P1
    // is 10×12 = 120 个.
    exec("INSERT INTO [商品数量]([商品编号],[单位1],[单位2],[单位3],[单位1换算],[单位2换算],[单位3换算],[数量1],[数量2],"
         "[数量3]) VALUES ('P1','个','盒','件',10,12,1,5,0,0),('P2','斤','','',0,0,0,0,0,0),('P5','个','','',0,0,0,0,0,0)");
    exec("INSERT INTO [kv进货单价]([商品编号],[供应商编号],[单价]) VALUES ('P1','G1',6),('P4','G1',10),('P2','G2',4)");

    // The lines of P1 and P2 add up to the header's 110 and 80; the 9 of the deleted P3 comes on
    // top. P1 has two lines at different prices, for tests that merge them.
    wholesale(101, "K1", 1, "2024-03-05 00:00:00", "110", "80", "10", 0);
    wline(101, "P1", "主仓", "2", "30", "60", "40");
    wline(101, "P1", "主仓", "1", "31", "30", "20");
    wline(101, "P2", "分仓", "4", "5", "20", "20");
    wline(101, "P3", "主仓", "1", "9", "9", "9");
    wholesale(102, "K2", 2, "2024-03-10 00:00:00", "20", "12", "0", 1);
    wline(102, "P1", "主仓", "2", "10", "20", "12");
    // The 999 amounts are large on purpose of contrast: a void document that slips into a sum is
    // seen at once.
    wholesale(103, "K1", 3, "2024-03-11 00:00:00", "999", "999", "0", 0, "作废");
    wline(103, "P1", "主仓", "9", "111", "999", "999");
    // Serial number 0 marks an opening document. The goods margins count it, the margins by
    // document leave it out.
    wholesale(104, "K1", 0, "2024-03-12 00:00:00", "50", "50", "0", 0);
    wline(104, "P4", "分仓", "5", "10", "50", "50");
    // Dated at the first moment after March, so it checks that the end of the period is exclusive
    // of the next day.
    wholesale(105, "K1", 4, "2024-04-01 00:00:00", "70", "35", "0", 0);
    wline(105, "P1", "主仓", "7", "10", "70", "35");

    retail(7, "2024-03-06 10:15:00", "销售", "P1", "主仓", "1", "15", "15", "10", "25", "16");
    retail(7, "2024-03-06 10:15:00", "销售", "P2", "主仓", "2", "5", "10", "6", "25", "16");
    retail(8, "2024-03-20 09:00:00", "退货", "P2", "分仓", "1", "5", "5", "3", "5", "3");
    retail(9, "2024-03-21 09:00:00", "销售", "P5", "主仓", "1", "40", "40", "30", "40", "30");
    retail(10, "2024-03-22 09:00:00", "退货", "P5", "主仓", "1", "40", "40", "30", "40", "30");

    purchase(201, "G1", 1, "2024-03-03 00:00:00", "100", "60", "0", "40", 0);
    pline(201, "P1", 7, 1, 0, "17", "5.8824", "100");
    // A return keeps its positive amount of 30 and is told by the flag 1; the amount due alone is
    // negative.
    purchase(202, "G1", 2, "2024-03-08 00:00:00", "30", "0", "0", "-30", 1);
    pline(202, "P1", 3, 0, 0, "3", "10", "30");
    purchase(203, "G1", 3, "2024-03-09 00:00:00", "5", "0", "0", "5", 0, "有效", "调价");
    pline(203, "P1", 4, 0, 0, "4", "1.25", "5");
    purchase(204, "G2", 1, "2024-03-15 00:00:00", "200", "200", "2", "0", 0);
    pline(204, "P2", 50, 0, 0, "50", "4", "200");
    purchase(205, "G2", 2, "2024-03-16 00:00:00", "77", "0", "0", "77", 0, "作废");
    pline(205, "P2", 9, 0, 0, "9", "1", "77");
    purchase(206, "G1", 0, "2024-03-01 00:00:00", "40", "0", "0", "40", 0);
    pline(206, "P4", 4, 0, 0, "4", "10", "40");
    // The payment of 7 is dated 2 April, outside the March period; the 50 is inside.
    exec("INSERT INTO [付款单]([日期],[单位编号],[单位类型],[单据类型],[付款金额]) VALUES "
         "('2024-03-20 00:00:00','G1','供应商','应付款',50),('2024-04-02 00:00:00','G1','供应商','应付款',7)");
    exec("INSERT INTO [收款单]([日期],[单位编号],[单位类型],[单据类型],[收款金额]) VALUES "
         "('2024-03-21 00:00:00','G1','供应商','应收款',5)");
    exec("INSERT INTO [去零记录]([日期],[单位编号],[单位类型],[去零金额]) VALUES ('2024-03-03 00:00:00','G1','供应商',1.5)");
    dao::DBEngine().commitTrans();
    // Must follow the commit and the inserts, since the lists are read from these tables. A failed
    // load fails the set-up.
    ASSERT_TRUE(load_khxx() && load_gysxx() && load_splb() && load_gyslb() && load_ckxx());
}

void MarginData::TearDown() { g_dj_xsd = oldPattern; }

} // namespace margintest
