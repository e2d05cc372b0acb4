// 商品销售汇总表与明细表：批发加零售、客户与客户类别的筛选、别的窗口交来的商品清单、调价单与零售行。
#include "data/db.h"
#include "platform/grid/flexgrid.h"
#include "platform/window/registry.h"
#include "reports/frmspxshzb.h"
#include "reports/frmspxsmxb.h"
#include "reports/reports_windows.h"
#include "reports/staff_fixture.h"
#include "support/gridtext.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace stafftest;

namespace {

struct GoodsSales : StaffData {
    template <class W>
    std::unique_ptr<W> window()
    {
        auto w = std::make_unique<W>();
        w->txtsj1->setText(QStringLiteral("2024年03月01日"));
        w->txtsj2->setText(QStringLiteral("2024年03月31日"));
        return w;
    }
};

TEST_F(GoodsSales, SummaryAddsRetailUnlessACustomerIsChosen)
{
    // Without a filter P1 sells 172.00; for customer k1, typed in lower case, retail drops out and
    // 100.00 remains. A category keeps retail: 50 + 10 + 12 = 72.00. Goods whose sums are zero can
    // still have a row. Column 4 is the quantity sold, 5 its amount and 7 the amount returned.
    struct Case {
        QString khbh, khlb;
        QStringList codes, sold, soldQty, returned;
    } cases[] = {
        {"", "", {"P2", "P3", "P1", " 合 计 :"}, {"200.00", "0.00", "172.00", "372.00"}, {"5斤", "0", "17个", ""},
         {"0.00", "8.00", "30.00", "38.00"}},     // 退货的行存正数，照存的加
        {"k1", "", {"P3", "P1", " 合 计 :"}, {"0.00", "100.00", "100.00"}, {"0", "14个", ""}, {"0.00", "30.00", "30.00"}},
        {"", "大客户", {"P2", "P3", "P1", " 合 计 :"}, {"0.00", "0.00", "72.00", "72.00"}, {"0斤", "0", "3个", ""},
         {"0.00", "8.00", "0.00", "8.00"}},
    };
    // Both filters are set in each case because the window is reused.
    auto w = window<frmspxshzb>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.khbh.toStdString() + c.khlb.toStdString());
        w->cmbbh->setEditText(c.khbh);
        w->cmblb->setEditText(c.khlb);
        w->cmdref_Click();
        EXPECT_EQ(column(w->msf, 0), c.codes);
        EXPECT_EQ(column(w->msf, 5), c.sold);
        EXPECT_EQ(column(w->msf, 4), c.soldQty);
        EXPECT_EQ(column(w->msf, 7), c.returned);
        EXPECT_EQ(w->msf->cellBackColor(w->msf->rows() - 1, 0), QColor(0xC0, 0xC0, 0xFF));   // 合计行 &HFFC0C0
    }
}

TEST_F(GoodsSales, HandedOverGoodsListShowsOnTheWindowAndANormalRefreshClearsIt)
{
    exec("INSERT INTO [临时表_已预组装数]([商品编号]) VALUES ('P1')");     // 共用的临时表：不读它
    auto w = window<frmspxshzb>();
    // The goods box says P1 while the list handed over says p3. The first refresh follows the
    // list, matching codes without regard to case, and uses it up; the second goes back to the
    // box.
    w->txtspbh->setText(QStringLiteral("P1"));
    w->take_goods_list({QStringLiteral("p3")});
    EXPECT_EQ(w->lbgysspdtb->text(), "1");
    w->cmdref_Click();
    EXPECT_EQ(column(w->msf, 0), (QStringList{"P3", " 合 计 :"}));
    EXPECT_FALSE(w->lbrestricted->isHidden());
    w->cmdref_Click();
    EXPECT_EQ(column(w->msf, 0), (QStringList{"P1", " 合 计 :"}));
    EXPECT_TRUE(w->lbrestricted->isHidden());

    // The end now lies before the start, so nothing can match: the message appears and the row of
    // P1 is removed.
    w->txtsj2->setText(QStringLiteral("2024年02月01日"));
    w->cmdref_Click();
    EXPECT_EQ(ui.lastText(), QStringLiteral("商品在此期间无销售记录！"));
    EXPECT_EQ(w->msf->rows(), 1);
}

TEST_F(GoodsSales, DetailListsLinesRetailAndPriceAdjustmentsAndIsDrivenByTheSummary)
{
    register_staff_report_windows();
    auto s = window<frmspxshzb>();
    // The summary is not refreshed here; its button must pass the goods code on as typed and fill
    // the detail itself.
    s->txtspbh->setText(QStringLiteral("p1"));
    s->cmdmxb_Click();
    auto* d = dynamic_cast<frmspxsmxb*>(platform::loadedWindow(QStringLiteral("frmspxsmxb")));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->txtspbh->text(), "p1");
    // Sales come first, then the wholesale return 2, then retail; the last two entries are the
    // subtotal and the total. Document 7 is the price adjustment: its 10.00 counts in 172.00, but
    // its quantity is left blank, so the subtotal is 14 + 1 + 1 = 16个, where the summary has 17个.
    EXPECT_EQ(column(d->msf, 15), (QStringList{"1", "5", "7", "2", "0000005", "", ""}));
    EXPECT_EQ(column(d->msf, 5), (QStringList{"甲", "丙", "丙", "甲", "前台零售", "", ""}));
    EXPECT_EQ(column(d->msf, 9), (QStringList{"14个", "1个", "", "", "1个", "16个", ""}));   // 调价单不写数量
    EXPECT_EQ(column(d->msf, 10), (QStringList{"100.00", "50.00", "10.00", "", "12.00", "172.00", "172.00"}));
    EXPECT_EQ(column(d->msf, 11), (QStringList{"", "", "", "3个", "", "3个", ""}));
    EXPECT_EQ(column(d->msf, 12), (QStringList{"", "", "", "30.00", "", "30.00", "30.00"}));
    EXPECT_EQ(d->msf->textMatrix(5, 6), "<零售>");
    EXPECT_EQ(d->msf->textMatrix(5, 7), "0000005");

    // With a category the detail drops the retail line, whereas the summary still adds it.
    d->cmblb->setEditText(QStringLiteral("大客户"));
    d->cmdref_Click();
    EXPECT_EQ(column(d->msf, 15), (QStringList{"5", "7", "", ""}));
    d->close();
}

// 几张单据的明细不按单号读出、编号大小写不一、零售有销售有退货、没有商品资料的编号：两个窗口每一行每一格
TEST_F(GoodsSales, EveryRowAndCellOfBothWindowsWithCodesInMixedCaseAndLinesOutOfOrder)
{
    exec("INSERT INTO [批发总表]([批发单编号],[客户编号],[客户流水号],[当日流水号],[日期],[业务员],[机器编号],[合计金额],"
         "[退货],[状态],[单据类型]) VALUES (9,'K2',7,2,'2024-03-02 08:00:00','Y1','02',60,0,'有效','批发'),"
         "(8,'K3',3,5,'2024-03-25 00:00:00','Y1','01',-20,1,'有效','批发')");
    // The lines alternate between documents 9 and 8 so that reading order cannot pass for document
    // order. The P1 line has its 1 in 数量3, one 箱 of 10 x 12, and must show as 120个. The line of
    // return 8 is positive although its document total is -20.
    exec("INSERT INTO [批发明细表]([批发单编号],[商品编号],[仓库],[数量1],[数量2],[数量3],[单价],[金额]) VALUES "
         "(9,'p2','主',2,0,0,10,20),(9,'P3','主',1,0,0,40,40),(8,'P3','主',1,0,0,20,20),(9,'P1','主',0,0,1,30,30)");
    // Ticket 11 is a return and p3 is in lower case. P9 has no goods record and must appear in
    // neither window, nor its amount in the totals.
    exec("INSERT INTO [零售记录]([单据编号],[时间],[内容],[商品编号],[仓库],[数量1],[数量2],[数量3],[单价],[金额],[机器编号]) "
         "VALUES (11,'2024-03-30 20:15:00','退货','P1','主',2,0,0,12,24,'01'),"
         "(10,'2024-03-03 09:00:00','销售','p3','主',3,0,0,8,24,'02'),"
         "(12,'2024-03-04 11:00:00','销售','P2','主',0,1,0,5,5,'01'),(13,'2024-03-05 12:00:00','销售','P9','主',1,0,0,1,1,'01')");
    auto rows = [](const platform::FlexGrid* g) {
        QStringList out;
        for (int r = 1; r < g->rows(); ++r) out << cells(g, r).join('|');
        return out;
    };
    auto sum = window<frmspxshzb>();
    sum->cmdref_Click();
    // Codes differing in case share a row: P2 is 200 + 20 + 5 = 225.00. P1 is 17 + 120 = 137个 and
    // 172 + 30 = 202.00, with 30 + 24 = 54.00 returned. The total is 225 + 64 + 202 = 491.00.
    EXPECT_EQ(rows(sum->msf), (QStringList{
        "P2|梨|||7斤|225.00|0斤|0.00|0斤", "P3|桃|||4|64.00|2|28.00|", "P1|苹果|大|水果|137个|202.00|5个|54.00|1箱x10盒x12个",
        " 合 计 :|||||491.00||82.00|"}));
    auto detail = window<frmspxsmxb>();
    detail->cmdref_Click();
    // Within one article wholesale precedes retail, and in both parts sales precede returns;
    // wholesale sales run by document number, so 9 follows 7 despite its earlier date. Lower-case
    // codes are shown as stored but stay in their group. P1 has 136个 here against 137个 above,
    // again because the price adjustment shows no quantity. The amounts agree with the summary.
    EXPECT_EQ(rows(detail->msf), (QStringList{
        "2024-03-05|P1|苹果|大|水果|甲|0000003|0000001|7.14|14个|100.00|||1箱x10盒x12个|01|1",
        "2024-03-15|P1|苹果|大|水果|丙|0000001|0000001|50.00|1个|50.00|||1箱x10盒x12个|01|5",
        "2024-03-20|P1|苹果|大|水果|丙|0000002|0000004|10.00||10.00|||1箱x10盒x12个|01|7",
        "2024-03-02 08:00:00|P1|苹果|大|水果|乙|0000007|0000002|30.00|120个|30.00|||1箱x10盒x12个|02|9",
        "2024-03-31 15:00:00|P1|苹果|大|水果|甲|0000004|0000002|10.00|||3个|30.00|1箱x10盒x12个|01|2",
        "2024-03-08 09:30:00|P1|苹果|大|水果|前台零售|<零售>|0000005|12.00|1个|12.00|||1箱x10盒x12个|01|0000005",
        "2024-03-30 20:15:00|P1|苹果|大|水果|前台零售|<零售>|0000011|12.00|||2个|24.00|1箱x10盒x12个|01|0000011",
        " 小 计 :|||||||||136个|202.00|5个|54.00|||", "2024-03-10|P2|梨|||乙|0000000|0000000|40.00|5斤|200.00|||0斤|02|3",
        "2024-03-02 08:00:00|p2|梨|||乙|0000007|0000002|10.00|2斤|20.00|||0斤|02|9",
        "2024-03-04 11:00:00|P2|梨|||前台零售|<零售>|0000012|5.00|0斤|5.00|||0斤|01|0000012",
        " 小 计 :|||||||||7斤|225.00|0斤|0.00|||", "2024-03-02 08:00:00|P3|桃|||乙|0000007|0000002|40.00|1|40.00||||02|9",
        "2024-03-25|P3|桃|||丙|0000003|0000005|20.00|||1|20.00||01|8",
        "2024-03-03 09:00:00|p3|桃|||前台零售|<零售>|0000010|8.00|3|24.00||||02|0000010",
        "2024-03-09 10:00:00|P3|桃|||前台零售|<零售>|0000006|8.00|||1|8.00||01|0000006", " 小 计 :|||||||||4|64.00|2|28.00|||",
        " 合 计 :||||||||||491.00||82.00|||"}));
}

} // namespace
