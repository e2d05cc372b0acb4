/*
 * Fills the database with one small, hand-calculated set of goods, stock, movements and documents
 * for the stock report tests, and turns grid rows and columns into string lists they can compare.
 * SetUp writes the data in one transaction, commits, and only then loads the customer, supplier,
 * category and warehouse lists from it. The movement journal and the documents are written
 * separately, so a change to one side needs the matching change on the other. Two global settings
 * are replaced for the test and put back by TearDown.
 */
#include "reports/stock_fixture.h"
#include "closing/jzb.h"
#include "data/lists_ck.h"
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "data/lists_lb.h"
#include "data/settings_htxtsz.h"

namespace stocktest {

// A negative n reads on to the last column; otherwise exactly n columns are read, so from 5 with n
// 4 gives columns 5 to 8.
QStringList cells(const platform::FlexGrid* g, int r, int from, int n)
{
    QStringList out;
    for (int c = from; c < (n < 0 ? g->cols() : from + n); ++c) out << g->textMatrix(r, c);
    return out;
}

QStringList column(const platform::FlexGrid* g, int c, int from)
{
    QStringList out;
    for (int r = from; r < g->rows(); ++r) out << g->textMatrix(r, c);
    return out;
}

void StockData::journal(const char* date, const char* sp, const char* ck, const char* qty, const char* je,
                        const char* kind)
{
    // A null qty stores an empty quantity, which the price adjustment of A2 on 4-09 uses. The
    // amount has no such case and must be given.
    exec("INSERT INTO [库存动态表]([日期],[商品编号],[仓库],[数量],[金额],[业务]) VALUES (?,?,?,?,?,?)",
         {date, sp, ck, qty ? dao::Value(m(qty)) : dao::Value(), m(je), kind});
}

void StockData::drop_closing()
{
    dao::Database db = openMain();
    closing::del_jzsj(db, 2024, 1);
    db.execute(QStringLiteral("DELETE FROM [结帐月份]"));
}

void StockData::SetUp()
{
    // The old values must be saved before the next two lines overwrite them, as TearDown restores
    // from these copies.
    oldPattern = g_dj_xsd;
    oldCost = g_cb_hs;
    g_dj_xsd = QStringLiteral("0.00");
    g_cb_hs = 0;
    dao::DBEngine().beginTrans();
    exec("INSERT INTO [客户信息]([客户],[客户编号]) VALUES ('甲','K1')");
    exec("INSERT INTO [供应商信息]([供应商],[供应商编号]) VALUES ('乙','G1')");
    exec("INSERT INTO [类别]([类别],[类别编号],[类别使用],[类别层次],[项目]) VALUES "
         "('水果','C1',0,1,'商品'),('进口','C11',0,2,'商品'),('杂货','C2',0,1,'商品')");
    exec("INSERT INTO [仓库信息]([仓库]) VALUES ('主仓'),('分仓')");
    exec("INSERT INTO [商品信息]([商品编号],[商品名称],[规格型号],[条形码],[类别],[最后进货价],[最后进货时间]) VALUES "
         "('A1','苹果','大','690001','C1',5,'2024-04-03 08:00:00'),('A2','梨','','690002','C11',4,'2024-03-15 00:00:00'),"
         "('A3','枣','','','C2',3,NULL),('A4','桃','','','C2',0,'2024-04-30 00:00:00')");
    exec("INSERT INTO [商品数量]([商品编号],[单位1],[单位2],[单位3],[单位1换算],[单位2换算],[单位3换算],[数量1],[数量2],"
         "[数量3],[最低库存1],[最高库存1],[进货价1]) VALUES "
         "('A1','个','盒','箱',10,12,1,8,1,0,25,240,0),('A2','斤','','',0,0,0,16,0,0,16,0,0),"
         "('A4','只','','',NULL,NULL,NULL,-5,NULL,NULL,0,0,2)");
    // For A1 the warehouses add up to its total of 18: 5 + 1 x 10 = 15 in 主仓 and 3 in 分仓. A4 has
    // no row here, so its -5 belongs to no warehouse.
    exec("INSERT INTO [kv仓库]([商品编号],[仓库],[数量1],[数量2],[数量3]) VALUES "
         "('A1','主仓',5,1,0),('A1','分仓',3,0,0),('A2','分仓',16,0,0)");

    journal("2024-01-05 00:00:00", "A1", "主仓", "100", "500", "进货");
    journal("2024-01-20 00:00:00", "A1", "主仓", "-30", "-150", "批发");
    {
        dao::Database db = openMain();
        closing::make_jzb(db, 2024, 1);
        // The balance matches the two entries above: 100 - 30 = 70 and 500 - 150 = 350. There is
        // no column list, so the values depend on the column order of the table make_jzb creates.
        db.execute(QStringLiteral("INSERT INTO [结存(2024年01月)] VALUES ('A1','主仓',70,350)"));
    }
    // Dated in January but missing from the balance of 70. The opening stock on 4-03 is therefore
    // 70 + 50 - 20 + 10 = 110 from the balance, and 109 when the whole journal is added up.
    journal("2024-01-25 00:00:00", "A1", "主仓", "-1", "-5", "批发");
    journal("2024-02-10 00:00:00", "A1", "主仓", "50", "250", "进货");
    journal("2024-03-01 00:00:00", "A1", "主仓", "-20", "-100", "零售");
    journal("2024-04-02 00:00:00", "A1", "主仓", "10", "50", "进货");
    journal("2024-04-03 08:00:00", "A1", "主仓", "12", "60", "进货");
    journal("2024-04-05 00:00:00", "A1", "主仓", "-5", "-25", "批发");
    journal("2024-04-06 10:00:00", "A1", "主仓", "-2", "-10", "零售");
    journal("2024-04-10 09:00:00", "A1", "主仓", "-10", "-50", "转仓");
    journal("2024-04-10 09:00:00", "A1", "分仓", "10", "50", "转仓");
    journal("2024-04-12 10:00:00", "A1", "分仓", "-2", "-10", "盘点");
    journal("2024-04-15 00:00:00", "A1", "主仓", "3", "15", "商品获赠单");
    journal("2024-04-16 00:00:00", "A1", "主仓", "-4", "-20", "借出单");
    journal("2024-04-20 00:00:00", "A1", "主仓", "0", "5", "存货调价单");
    journal("2024-04-30 23:00:00", "A1", "主仓", "-1", "-5", "商品赠送单");
    journal("2024-05-01 00:00:00", "A1", "主仓", "100", "500", "进货");
    journal("2024-03-15 00:00:00", "A2", "分仓", "20", "80", "进货");
    journal("2024-04-08 00:00:00", "A2", "分仓", "-4", "-16", "零售");
    journal("2024-04-09 00:00:00", "A2", "分仓", nullptr, "2", "存货调价单");
    journal("2024-04-04 00:00:00", "A3", "主仓", "6", "30", "进货");

    exec("INSERT INTO [进货总表]([进货单编号],[供应商编号],[供应商流水号],[当日流水号],[日期],[退货],[状态],[单据类型]) VALUES "
         "(301,'G1',3,1,'2024-04-03 08:00:00',0,'有效',''),(302,'G1',4,2,'2024-04-04 00:00:00',0,'有效',''),"
         "(303,'G1',5,3,'2024-04-05 00:00:00',0,'作废',''),(304,'G1',6,1,'2024-05-01 00:00:00',0,'有效','')");
    exec("INSERT INTO [进货明细表]([进货单编号],[商品编号],[分发仓库],[数量小计]) VALUES "
         "(301,'A1','主仓',12),(302,'A3','主仓',6),(303,'A1','主仓',99),(304,'A1','主仓',100)");
    exec("INSERT INTO [批发总表]([批发单编号],[客户编号],[客户流水号],[当日流水号],[日期],[退货],[状态],[单据类型]) VALUES "
         "(401,'K1',7,2,'2024-04-05 00:00:00',0,'有效',''),(402,'K1',8,1,'2024-05-20 00:00:00',0,'作废','')");
    exec("INSERT INTO [批发明细表]([批发单编号],[商品编号],[仓库],[数量小计]) VALUES (401,'A1','主仓',5),(402,'A2','分仓',1)");
    exec("INSERT INTO [零售记录]([单据编号],[时间],[内容],[商品编号],[仓库],[数量小计]) VALUES "
         "(7,'2024-04-06 10:00:00','销售','A1','主仓',2),(8,'2024-04-08 00:00:00','销售','A2','分仓',4)");
    exec("INSERT INTO [转仓单]([转仓单编号],[仓库],[转仓仓库],[商品编号],[已转数量小计],[时间]) VALUES "
         "(501,'主仓','分仓','A1',6,'2024-04-10 09:00:00'),(501,'主仓','分仓','A1',4,'2024-04-10 09:00:00')");
    // Despite its name, the last column holds the signed amount of the whole difference: A2 gains
    // 2 with the value 8, and the report shows 8.00, not 16.00.
    exec("INSERT INTO [盘点记录表]([盘点编号],[仓库],[商品编号],[盘点前数量1],[盘点前数量2],[盘点前数量3],[盘点前数量小计],"
         "[盘点数量1],[盘点数量2],[盘点数量3],[盘点数量小计],[盘点时间],[成本价]) VALUES "
         "(601,'分仓','A1',10,0,0,10,8,0,0,8,'2024-04-12 10:00:00',-10),"
         "(601,'主仓','A1',0,1,0,10,0,1,0,10,'2024-04-12 10:00:00',0),"
         "(602,'分仓','A2',16,0,0,16,18,0,0,18,'2024-04-11 00:00:00',8),"
         "(603,'主仓','A3',6,0,0,6,5,0,0,5,'2024-04-11 00:00:00',-5)");
    dao::DBEngine().commitTrans();
    // The lists read the tables just written. A failure here is fatal, so the test body does not
    // run on incomplete lists.
    ASSERT_TRUE(load_khxx() && load_gysxx() && load_splb() && load_ckxx());
}

void StockData::TearDown()
{
    g_dj_xsd = oldPattern;
    g_cb_hs = oldCost;
}

} // namespace stocktest
