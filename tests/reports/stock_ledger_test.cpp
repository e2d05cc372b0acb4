// 商品库存明细表：每张单据（进货、批发、零售小票、盘点批次、转仓单）一行、只记在动态表里的六种各一行，
// 按日期排，小计与合计；仓库的选择；汇总表的明细按钮带过筛选。
#include "platform/window/registry.h"
#include "reports/frmspkchzb.h"
#include "reports/frmspkcmxb.h"
#include "reports/reports_windows.h"
#include "reports/stock_fixture.h"
#include <QComboBox>
#include <QRadioButton>

using namespace stocktest;

using StockLedger = StockData;

namespace {
const QString kPk = QStringLiteral("1箱x12盒x10个");
}

TEST_F(StockLedger, OneRowPerDocumentSortedByDateWithSubtotalsAndTotal)
{
    frmspkcmxb w;
    set_period(&w);
    w.cmdref_Click();
    // Lending, gifts and price adjustments stay in the incoming column, negative where stock
    // leaves. Incoming is 12 + 10 + 3 - 4 + 0 - 1 = 20 and outgoing 5 + 2 + 10 + 2 = 19. The
    // voided purchase 303 and purchase 304 of 5-01 must not appear.
    const QList<QStringList> a1 = {
        {"商品编号/名称:", "A1", "苹果", "", "", "", "", "", ""},
        {"进货", "2024-04-03 08:00:00", "乙", "0000003", "0000001", "12个", "", kPk, "301"},
        {"批发", "2024-04-05", "甲", "0000007", "0000002", "", "5个", kPk, "401"},
        {"零售", "2024-04-06 10:00:00", "零售", "", "0000007", "", "2个", kPk, "7"},
        // 单上两行的转仓单与两个仓库的盘点批次各一行
        {"转出", "2024-04-10 09:00:00", "转仓", "", "0000501", "", "10个", kPk, "501"},
        {"转入", "2024-04-10 09:00:00", "转仓", "", "0000501", "10个", "", kPk, "501"},
        {"盘点(盘亏)", "2024-04-12 10:00:00", "盘点", "", "0000601", "", "2个", kPk, "601"},
        {"获赠", "2024-04-15", "获赠", "", "", "3个", "", kPk, ""},
        {"借出", "2024-04-16", "借出", "", "", "-4个", "", kPk, ""},
        {"存货调价单", "2024-04-20", "存货调价单", "", "", "0个", "", kPk, ""},
        {"赠送", "2024-04-30 23:00:00", "赠送", "", "", "-1个", "", kPk, ""},
        {"小计:", "", "", "", "", "20个", "19个", kPk, ""},
    };
    for (int r = 0; r < a1.size(); ++r) EXPECT_EQ(cells(w.msf, r + 1), a1[r]) << r;
    // 梨：数量为空的存货调价单读作 0；A4 期间里没有动态，不列出
    EXPECT_EQ(cells(w.msf, 14, 0, 7), (QStringList{"零售", "2024-04-08", "零售", "", "0000008", "", "4斤"}));
    EXPECT_EQ(cells(w.msf, 15, 0, 7), (QStringList{"存货调价单", "2024-04-09", "存货调价单", "", "", "0斤", ""}));
    EXPECT_EQ(cells(w.msf, 16, 0, 7), (QStringList{"盘点(盘盈)", "2024-04-11", "盘点", "", "0000602", "2斤", ""}));
    EXPECT_EQ(cells(w.msf, 19, 0, 9), (QStringList{"进货", "2024-04-04", "乙", "0000004", "0000002", "6", "", "", "302"}));
    EXPECT_EQ(cells(w.msf, 20, 0, 7), (QStringList{"盘点(盘亏)", "2024-04-11", "盘点", "", "0000603", "", "1"}));
    // Incoming is 20 for A1, 0 + 2 for A2 and 6 for A3, together 28; outgoing is 19 + 4 + 1 = 24.
    // The total is a bare number because the goods have different units.
    EXPECT_EQ(cells(w.msf, w.msf->rows() - 1, 0, 7), (QStringList{"合计:", "", "", "", "", "28", "24"}));
    EXPECT_EQ(w.msf->rows(), 23);
}

TEST_F(StockLedger, WarehouseChoiceKeepsOnlyItsSideOfEachDocument)
{
    frmspkcmxb w;
    set_period(&w);
    struct Case {
        const char* warehouse;
        QStringList kinds;
    } cases[] = {
        {"主仓", {"商品编号/名称:", "进货", "批发", "零售", "转出", "获赠", "借出", "存货调价单", "赠送", "小计:",
                  "商品编号/名称:", "进货", "盘点(盘亏)", "小计:", "合计:"}},
        // 梨的动态都在分仓；A3 在分仓没有单据行：标题行也不留
        {"分仓", {"商品编号/名称:", "转入", "盘点(盘亏)", "小计:", "商品编号/名称:", "零售", "存货调价单", "盘点(盘盈)", "小计:",
                  "合计:"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warehouse);
        w.cmbck->setCurrentText(QString::fromUtf8(c.warehouse));
        w.cmdref_Click();
        EXPECT_EQ(column(w.msf, 0), c.kinds);
    }
}

TEST_F(StockLedger, MultiUnitTextsExceptThePriceAdjustment)
{
    exec("UPDATE [转仓单] SET [已转数量小计]=[已转数量小计]*5");   // 30 + 20 = 5 盒
    // The journal has to grow by the same factor as the transfer lines, so that document and
    // movement still agree.
    exec("UPDATE [库存动态表] SET [数量]=[数量]*5 WHERE [业务]='转仓'");
    frmspkcmxb w;
    set_period(&w);
    w.optdw.optdw0->setChecked(true);
    w.txtspbh->setText(QStringLiteral("A1"));
    w.cmdref_Click();
    EXPECT_EQ(cells(w.msf, 5, 5, 2), (QStringList{"", "5盒"}));
    EXPECT_EQ(cells(w.msf, 9, 5, 1), QStringList{"-4个"});
    // The price adjustment keeps its 0个, although mixed-unit text for zero would be empty.
    EXPECT_EQ(cells(w.msf, 10, 5, 1), QStringList{"0个"});
    // Incoming is 12 + 50 + 3 - 4 + 0 - 1 = 60, six full 盒; outgoing is 5 + 2 + 50 + 2 = 59, or
    // 5盒9个. The total below keeps plain numbers even with mixed units chosen.
    EXPECT_EQ(cells(w.msf, 12, 0, 7), (QStringList{"小计:", "", "", "", "", "6盒", "5盒9个"}));
    EXPECT_EQ(cells(w.msf, 13, 0, 7), (QStringList{"合计:", "", "", "", "", "60", "59"}));
}

TEST_F(StockLedger, NothingMovedLeavesTheHeaderAlone)
{
    frmspkcmxb w;
    set_period(&w, "2024年06月01日", "2024年06月30日");
    w.cmdref_Click();
    EXPECT_EQ(w.msf->rows(), 1);
    // 开始日在终止日之后
    set_period(&w, "2024年04月30日", "2024年04月03日");
    // A reversed period matches nothing, so it leaves the header row alone, without a total row,
    // just like a month without movements.
    w.cmdref_Click();
    EXPECT_EQ(w.msf->rows(), 1);
}

TEST_F(StockLedger, SummaryDetailButtonCopiesTheFiltersButNotTheWarehouse)
{
    register_stock_report_windows();
    frmspkchzb s;
    set_period(&s);
    s.txtspbh->setText(QStringLiteral("A2"));
    // A2 moves only in 分仓 during the period. If this choice were copied, the detail would come out
    // empty; the rows expected below show that it is not.
    s.cmbck->setCurrentText(QStringLiteral("主仓"));
    s.optdw.optdw0->setChecked(true);
    s.cmdmx_Click();
    auto* w = dynamic_cast<frmspkcmxb*>(platform::loadedWindow(QStringLiteral("frmspkcmxb")));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->cmbck->currentText(), "所有");
    EXPECT_TRUE(w->optdw.optdw0->isChecked());
    EXPECT_EQ(column(w->msf, 0), (QStringList{"商品编号/名称:", "零售", "存货调价单", "盘点(盘盈)", "小计:", "合计:"}));
    // The button created this window and no local object owns it, so the test removes it itself.
    delete w;
}
