// 经营报表：一段期间里各种单据的金额并列、操作员筛选、列宽记下与取回。
#include "data/db.h"
#include "platform/grid/flexgrid.h"
#include "reports/frmjybb.h"
#include "reports/staff_fixture.h"
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

using namespace stafftest;

namespace {

struct Business : StaffData {
    void SetUp() override
    {
        // The base rows come first; the wholesale figures expected below come from them, as this
        // class adds no wholesale documents.
        StaffData::SetUp();
        // Returns are stored negative and shown as 50.00 and 20.00. Document 2 at 23:00 on the
        // last day must still count, and the void 1000 must not.
        exec("INSERT INTO [进货总表]([进货单编号],[日期],[合计金额],[已付款],[退货],[状态],[工号]) VALUES "
             "(1,'2024-03-03 00:00:00',500,300,0,'有效','E1'),(2,'2024-03-31 23:00:00',-50,-20,1,'有效','E1'),"
             "(3,'2024-03-04 00:00:00',1000,0,0,'作废','E1')");
        // 销售 and 退货 feed the retail pair, 出金 and 入金 the cash pair. The 找零 row with 999 must appear
        // nowhere.
        exec("INSERT INTO [出入金记录]([时间],[内容],[入金],[出金],[工号]) VALUES "
             "('2024-03-02 08:00:00','销售',80,0,'E1'),('2024-03-02 09:00:00','退货',0,8,'E1'),"
             "('2024-03-02 10:00:00','出金',0,20,'E1'),('2024-03-02 11:00:00','入金',50,0,'E1'),"
             "('2024-03-02 12:00:00','找零',999,999,'E1')");
        // The sign decides the side: 15 is a gain and -5 a loss of 5.00. Zero and NULL add
        // nothing.
        exec("INSERT INTO [盘点记录表]([盘点时间],[成本价],[工号]) VALUES ('2024-03-09 00:00:00',15,'E1'),"
             "('2024-03-09 00:00:00',-5,'E1'),('2024-03-09 00:00:00',0,'E1'),('2024-03-09 00:00:00',NULL,'E1')");
        // Repayments are netted: borrowed 100 - 30 = 70, lent 40 - 10 = 30, which leaves 40.00.
        exec("INSERT INTO [借进出单]([日期],[单据类型],[金额],[工号]) VALUES ('2024-03-10 00:00:00','借进单',100,'E1'),"
             "('2024-03-11 00:00:00','借进还出单',30,'E1'),('2024-03-12 00:00:00','借出单',40,'E1'),"
             "('2024-03-13 00:00:00','借出还回单',10,'E1')");
    }
    std::unique_ptr<frmjybb> window()
    {
        auto w = std::make_unique<frmjybb>();
        w->txtsj1->setText(QStringLiteral("2024年03月01日"));
        w->txtsj2->setText(QStringLiteral("2024年03月31日"));
        return w;
    }
};

QStringList grid(const platform::FlexGrid* g)
{
    QStringList out;
    // Each row becomes one string of its first four cells; the blank row between blocks therefore
    // reads "|||".
    for (int r = 1; r < g->rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < 4; ++c) cells << g->textMatrix(r, c);
        out << cells.join('|');
    }
    return out;
}

TEST_F(Business, EveryKindOfDocumentLandsInItsPairAndNetRow)
{
    // The rows added in SetUp belong to E1, so E2 keeps just the wholesale sales of 200.00 from
    // the base data, and the other cells must read 0.00 rather than stay empty.
    struct Case {
        QString gh;
        QStringList rows;
    } cases[] = {
        {"",
         {"批发销售|360.00|批发回款|110.00", "批发退货|30.00|批发退款|10.00", "合计|330.00|合计|100.00", "|||",
          "采购进货|500.00|采购付款|300.00", "采购退货|50.00|采购退款|20.00", "合计|450.00|合计|280.00", "|||",
          "盘盈金额|15.00|零售金额|80.00", "盘亏金额|5.00|零售退货|8.00", "合计|10.00|合计|72.00", "|||",
          "借进|70.00|入金|50.00", "借出|30.00|出金|20.00", "合计|40.00|合计|30.00", "|||"}},
        {"E2",
         {"批发销售|200.00|批发回款|0.00", "批发退货|0.00|批发退款|0.00", "合计|200.00|合计|0.00", "|||",
          "采购进货|0.00|采购付款|0.00", "采购退货|0.00|采购退款|0.00", "合计|0.00|合计|0.00", "|||",
          "盘盈金额|0.00|零售金额|0.00", "盘亏金额|0.00|零售退货|0.00", "合计|0.00|合计|0.00", "|||",
          "借进|0.00|入金|0.00", "借出|0.00|出金|0.00", "合计|0.00|合计|0.00", "|||"}},
    };
    auto w = window();
    for (const Case& c : cases) {
        w->cmbgh->setEditText(c.gh);
        w->cmdref_Click();
        EXPECT_EQ(grid(w->msf), c.rows) << c.gh.toStdString();
    }
}

TEST_F(Business, ColumnWidthsAreSavedOnCloseAndKeptOverRuns)
{
    auto w = window();
    w->cmdref_Click();
    EXPECT_EQ(w->msf->colWidth(1), 1000);
    // A width set by hand has to survive the next refresh, which must also leave 17 rows (header
    // and four blocks of four) rather than append.
    w->msf->setColWidth(1, 2500);
    w->cmdref_Click();
    EXPECT_EQ(w->msf->colWidth(1), 2500);
    EXPECT_EQ(w->msf->rows(), 17);
    // Ownership is given up first; otherwise the pointer would delete the window a second time.
    frmjybb* closing = w.release();     // 关掉即删除
    closing->show();
    EXPECT_TRUE(closing->close());
    // No event loop runs here, so the pending deletion is carried out explicitly before the next
    // window is made.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    auto again = window();
    again->cmdref_Click();
    EXPECT_EQ(again->msf->colWidth(1), 2500);
    EXPECT_EQ(again->msf->colWidth(0), 2000);
}

} // namespace
