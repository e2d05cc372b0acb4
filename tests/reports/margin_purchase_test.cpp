// 采购报表：供应商供货汇总与明细、商品采购汇总与明细、未结清单据、供应商商品动态；钻取。
#include "platform/grid/flexgrid.h"
#include "platform/window/registry.h"
#include "reports/frmcgwfdj.h"
#include "reports/frmgysghhzb.h"
#include "reports/frmgysghmxb.h"
#include "reports/frmgysspdtb.h"
#include "reports/frmspcghzb.h"
#include "reports/frmspcgmxb.h"
#include "reports/frmspxshzb.h"
#include "reports/reports_windows.h"
#include "reports/margin_fixture.h"
#include "support/finddrill_recorder.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QApplication>
#include "dialogs/frmproc.h"

using namespace margintest;


using Purchases = MarginData;

TEST_F(Purchases, SupplierSummaryNetsPaymentsAndLeavesOutVoidAndOpeningDocuments)
{
    frmgysghhzb w;
    set_march(&w);
    w.cmdref_Click();
    // G1：105（进货加调价）、退货 -30、付 50 收回 5、去零 1.5；G2：204（205 作废）；206 期初单不算
    EXPECT_EQ(column(w.msf, 0), (QStringList{"G1", "G2", " 合 计 :"}));
    // cells takes the row, the first column and the number of cells, so this reads five cells of
    // G1's row from column 1.
    EXPECT_EQ(cells(w.msf, 1, 1, 5), (QStringList{"乙", "105.00", "-30.00", "45.00", "1.50"}));
    EXPECT_EQ(cells(w.msf, 3, 2, 4), (QStringList{"305.00", "-30.00", "45.00", "1.50"}));
    // 类别连子类别：S1 下有 S2
    w.cmblb->setEditText(QStringLiteral("郊县"));
    // 郊县 lists G2 alone, while 本地 below brings back both suppliers. Asking for the narrower
    // category first also shows that a refresh starts from the full data and not from the rows
    // already listed.
    w.cmdref_Click();
    EXPECT_EQ(column(w.msf, 0), (QStringList{"G2", " 合 计 :"}));
    w.cmblb->setEditText(QStringLiteral("本地"));
    w.cmdref_Click();
    EXPECT_EQ(column(w.msf, 0), (QStringList{"G1", "G2", " 合 计 :"}));
    // 没有单据：提示，只有表头
    w.txtsj1->setText(QStringLiteral("2024年05月01日"));
    w.txtsj2->setText(QStringLiteral("2024年05月31日"));
    // The expected message has to be named before the click, because the box comes up inside
    // cmdref_Click.
    ui.expectBox(QStringLiteral("此期间无采购，付款记录！"));
    w.cmdref_Click();
    EXPECT_EQ(w.msf->rows(), 1);
}

// Both drill buttons work from the grid's current row, so the test moves the row between two
// identical pairs of clicks. The first pair must leave no trace and the second must record one
// call for each button.
TEST_F(Purchases, PaymentAndDocumentDrillsHandTheSupplierToTheQueryTabs)
{
    // The recorder collects each call with its tab, boxes and staff number, so it has to exist
    // before the first drill button is pressed.
    testsupport::FindDrillRecorder query;
    frmgysghhzb w;
    set_march(&w);
    w.cmdref_Click();
    w.cmdfkxq_Click();   // 合计行上：不做
    w.cmddjxq_Click();
    EXPECT_TRUE(query.calls().empty());
    w.msf->setRow(1);
    w.cmdfkxq_Click();
    w.cmddjxq_Click();
    // ASSERT rather than EXPECT, since the lines below index calls 0 and 1 and would read past the
    // end if one were absent.
    ASSERT_EQ(query.calls().size(), 2u);
    // 付款单页：先选单位类型（选它会清空单位框），再写供应商
    const QString code = w.msf->textMatrix(1, 0);
    const QList<std::pair<QString, QString>> payments{{"optfkd_gys", "1"}, {"cmbfkddw", "乙"}, {"txtfkddwbh", code},
                                                      {"txtfkdsj1", w.txtsj1->text()}, {"txtfkdsj2", w.txtsj2->text()}};
    EXPECT_EQ(query.calls()[0].tab, 11);
    // The boxes are compared as an ordered list, so correct values written in the wrong order fail
    // too.
    EXPECT_EQ(query.calls()[0].boxes, payments);
    // 进货单页：这个供应商的单据，不列作废单据
    EXPECT_EQ(query.calls()[1].tab, 7);
    EXPECT_EQ(query.calls()[1].box("cmbjhdgys"), "乙");
    EXPECT_EQ(query.calls()[1].box("txtjhdgysbh"), code);
    EXPECT_EQ(query.calls()[1].box("chkjhdzfdj"), "0");
    EXPECT_EQ(query.calls()[1].staff, w.txtdqgh->text());
}

// Each supplier's documents come in date order and are closed by a subtotal, with the grand total
// last. The void 205 and the opening 206 have no row here.
TEST_F(Purchases, SupplierDetailGroupsDocumentsWithSubtotalsAndChecksDatesFirst)
{
    frmgysghmxb w;
    set_march(&w);
    w.cmdref_Click();
    EXPECT_EQ(column(w.msf, 0), (QStringList{"2024-03-03", "2024-03-08", "2024-03-09", " 小 计 : ", "2024-03-15",
                                            " 小 计 : ", " 合 计 : "}));
    EXPECT_EQ(cells(w.msf, 2, 3, 8), (QStringList{"0000002", "0000002", "", "-30.00", "0.00", "0.00", "-30.00", "00000202"}));
    EXPECT_EQ(cells(w.msf, 4, 5, 6), (QStringList{"105.00", "-30.00", "60.00", "0.00", "15.00", ""}));
    // Taking the G1 subtotal from this row leaves 200.00, 0.00, 200.00, 2.00 and 0.00 for G2,
    // whose single document is the row dated 2024-03-15.
    EXPECT_EQ(cells(w.msf, 7, 5, 5), (QStringList{"305.00", "-30.00", "260.00", "2.00", "15.00"}));
    // 日期框不是日期：先提示，不碰数据库
    w.txtsj1->clear();
    ui.expectBox(QStringLiteral("请先输入需汇总的时间段。"));
    w.cmdref_Click();
    // A refused refresh still clears the earlier rows, so the old listing cannot be taken for the
    // answer to the new dates.
    EXPECT_EQ(w.msf->rows(), 1);
}

// Quantities and amounts follow different rules here: a price adjustment changes the amount but
// not the count, and quantities are shown as text in the goods' own units. The filters are applied
// afterwards on the same window, which keeps its earlier settings between refreshes.
TEST_F(Purchases, GoodsPurchaseSummaryCountsAdjustmentsInAmountsOnlyAndSplitsUnits)
{
    frmspcghzb w;
    set_march(&w);
    w.cmdref_Click();
    // P1：进货 17 个（1 盒 7 个，调价单的 4 个不算）105 元，退货 3 个 30 元；P4 没有单位行也列出
    EXPECT_EQ(column(w.msf, 0), (QStringList{"P1", "P2", "P4", " 合 计 :"}));
    EXPECT_EQ(cells(w.msf, 1, 4, 5), (QStringList{"17个", "105.00", "3个", "30.00", "1件x12盒x10个"}));
    // Without unit lines there is nothing to split by, so the quantities are bare numbers, 4 and
    // 0, and the pack ratio is empty.
    EXPECT_EQ(cells(w.msf, 3, 1, 8), (QStringList{"枣", "", "杂货", "4", "40.00", "0", "0.00", ""}));
    // The total row leaves quantities blank and adds amounts only: 105.00 for P1, 200.00 for P2
    // and 40.00 for P4 make 345.00.
    EXPECT_EQ(cells(w.msf, 4, 5, 3), (QStringList{"345.00", "", "30.00"}));
    w.optdw[0]->setChecked(true);
    w.cmdref_Click();
    // The ratio is 10个 to a 盒, so 17 becomes 1 盒 and 7 个, while the 3 returned stay below one 盒.
    // The amount does not change with the unit option.
    EXPECT_EQ(cells(w.msf, 1, 4, 3), (QStringList{"1盒7个", "105.00", "3个"}));
    // 供应商与商品类别的筛选
    w.cmbbh->setEditText(QStringLiteral("G2"));
    w.cmdref_Click();
    EXPECT_EQ(column(w.msf, 0), (QStringList{"P2", " 合 计 :"}));
    // The supplier box must be emptied first, because G2 has only P2 in this period and the
    // category filter would then find nothing.
    w.cmbbh->setEditText(QString());
    w.cmbsplb->setEditText(QStringLiteral("杂货"));
    w.cmdref_Click();
    EXPECT_EQ(column(w.msf, 0), (QStringList{"P4", " 合 计 :"}));
}

// Column 13 holds the document number, so an empty cell there marks a subtotal or the grand total.
// Within P1 the return 202 comes after adjustment 203 although it is dated a day earlier, so rows
// are not in plain date order.
TEST_F(Purchases, GoodsPurchaseDetailListsLinesWithSubtotalsAndGoodsWithoutUnits)
{
    exec("DELETE FROM [商品信息] WHERE [商品编号]='P4'");   // 没有商品资料也照常列出
    frmspcgmxb w;
    set_march(&w);
    w.cmdref_Click();
    EXPECT_EQ(column(w.msf, 13), (QStringList{"201", "203", "202", "", "204", "", "206", "", ""}));
    EXPECT_EQ(cells(w.msf, 2, 7, 5), (QStringList{"1.25", "", "5.00", "", ""}));   // 调价：没有数量
    EXPECT_EQ(cells(w.msf, 3, 8, 4), (QStringList{"", "", "3个", "30.00"}));
    // The adjustment's 5.00 is inside the 105.00, but its goods are not inside the 17, which come
    // from 201 alone.
    EXPECT_EQ(cells(w.msf, 4, 8, 4), (QStringList{"17个", "105.00", "3个", "30.00"}));
    EXPECT_EQ(cells(w.msf, 8, 8, 4), (QStringList{"4", "40.00", "0", "0.00"}));
    EXPECT_EQ(cells(w.msf, 9, 8, 4), (QStringList{"", "345.00", "", "30.00"}));
}

// 商品资料按查询出行的次序放进各组；有编号带非 ASCII 字符时按编号查：两种放法各商品的名称、类别与箱装比率一样
TEST_F(Purchases, GoodsDetailRowsCarryTheirOwnGoodsDataPlacedInOrderOrByCode)
{
    // Subtotal and total rows have no goods code in column 1 and are skipped. What remains of each
    // row is columns 1 to 4 and the pack ratio in column 12.
    const auto goodsCells = [](const frmspcgmxb& w) {
        QList<QStringList> out;
        for (int r = 1; r < w.msf->rows(); ++r)
            if (!w.msf->textMatrix(r, 1).isEmpty()) out << cells(w.msf, r, 1, 4) + QStringList{w.msf->textMatrix(r, 12)};
        return out;
    };
    frmspcgmxb w;
    set_march(&w);
    w.cmdref_Click();
    const QList<QStringList> inOrder = goodsCells(w);
    // Guards first() below, and keeps the final comparison from passing on two empty lists.
    ASSERT_FALSE(inOrder.isEmpty());
    EXPECT_EQ(inOrder.first().mid(0, 2), (QStringList{"P1", "苹果"}));

    // One such code is enough to switch the lookup for the whole listing, so the rows of P1, P2
    // and P4 are now filled the other way as well.
    exec("INSERT INTO [商品信息]([商品编号],[商品名称],[删除]) VALUES ('苹果Z','青苹果',0)");
    pline(201, "苹果Z", 1, 0, 0, "1", "1.00", "1.00");
    w.cmdref_Click();
    QList<QStringList> byCode = goodsCells(w);
    const auto extra = std::find_if(byCode.begin(), byCode.end(), [](const QStringList& r) { return r[0] == "苹果Z"; });
    ASSERT_NE(extra, byCode.end());
    EXPECT_EQ((*extra)[1], "青苹果");
    // With the added row taken out, the rest must match the first listing in content and order. A
    // second row for the new goods would remain and fail the comparison.
    byCode.erase(extra);
    EXPECT_EQ(byCode, inOrder);
}

TEST_F(Purchases, UnsettledDocumentsAndTheirDocumentButton)
{
    frmcgwfdj w;
    set_march(&w);
    w.cmdref_Click();
    // 应付款不为零、没作废；按日期
    EXPECT_EQ(column(w.msf, 14), (QStringList{"206", "201", "202", "203", ""}));
    EXPECT_EQ(cells(w.msf, 3, 0, 14),
              (QStringList{"3", "2024-03-08", "乙", "0000002", "0000002", "30.00", "0.00", "0.00", "-30.00", "2024-04-30",
                           "E1", "01", "退货", "有效"}));
    EXPECT_EQ(cells(w.msf, 5, 1, 8), (QStringList{"合计", "", "", "", "175.00", "60.00", "0.00", "55.00"}));
    // 表头单击：应付款按值，相同的按右边各列（最后是单据编号）；合计行不动
    sort_by_column(w.msf, w.columns(), w.marks(), 8);
    // Compared as text, 5.00 would follow 40.00, so 203 standing ahead of 201 shows the sort goes
    // by value. 201 and 206 tie at 40.00 and are settled by the columns to the right.
    EXPECT_EQ(column(w.msf, 14), (QStringList{"202", "203", "201", "206", ""}));
    static qint64 opened;
    // A static is initialised once per process, so it is set again here in case the test runs more
    // than once. Being static also lets the factory, which outlives this function, write to it
    // without a capture.
    opened = -1;
    platform::registerWindow(QStringLiteral("frmjh"), platform::Instancing::Single, []() -> QWidget* {
        opened = 1;
        return nullptr;
    });
    // Row 0 is the header and row 5 the total. Neither has a document number, so the factory must
    // not be called.
    for (int r : {0, 5}) {
        w.msf->setRow(r);
        w.cmddj_Click();
    }
    EXPECT_EQ(opened, -1);
    // After the sort, row 2 is document 203.
    w.msf->setRow(2);
    w.cmddj_Click();
    EXPECT_EQ(opened, 1);
}

// 连着几张同一日期时刻、换了时刻、付款期限有的有有的没有：每行的日期与期限是它自己的
TEST_F(Purchases, UnsettledDatesAreEachRowsOwnWhenStampsRepeatOrChange)
{
    purchase(211, "G2", 11, "2024-03-20 00:00:00", "10", "0", "0", "10", 0);
    purchase(212, "G2", 12, "2024-03-20 09:30:00", "10", "0", "0", "10", 0);
    purchase(213, "G2", 13, "2024-03-20 09:30:00", "10", "0", "0", "10", 0);
    // 212 keeps its term between two documents without one, so a value carried over from the
    // previous row would show up on 213.
    exec("UPDATE [进货总表] SET [付款期限]=NULL WHERE [进货单编号] IN (211,213)");
    frmcgwfdj w;
    w.txtsj1->setText(QStringLiteral("2024年03月20日"));
    w.txtsj2->setText(QStringLiteral("2024年03月20日"));
    w.cmdref_Click();
    EXPECT_EQ(column(w.msf, 14), (QStringList{"211", "212", "213", ""}));
    // A stamp at midnight is shown as the date alone, and any other with its time. That 212 and
    // 213 are listed at all shows the end date covers the whole day.
    EXPECT_EQ(column(w.msf, 1), (QStringList{"2024-03-20", "2024-03-20 09:30:00", "2024-03-20 09:30:00", "合计"}));
    EXPECT_EQ(column(w.msf, 9), (QStringList{"", "2024-04-30", "", ""}));
}

TEST_F(Purchases, CancelledUnsettledFillEndsWithTheTotalOfTheWrittenRowsAndNoBlankRows)
{
    frmcgwfdj w;
    set_march(&w);
    ui.answer(ui::vbYes);
    // The delay is shared by all fills, so the old value is kept and put back after the click. At
    // 0 the progress window can appear even for a listing of four documents.
    const int delay = report::FillRun::set_progress_delay(0);
    // 第一份文件一出进度窗口就取消
    QTimer::singleShot(0, [] {
        // This runs from the event loop while the fill is under way. If no progress window is up
        // there is nothing to click, the fill runs to its end, and the row count check below
        // fails.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<frmproc*>(top)) p->cmdcancel->click();
    });
    w.cmdref_Click();
    report::FillRun::set_progress_delay(delay);
    const QStringList numbers = column(w.msf, 14);
    // A complete listing gives five entries, four documents and the total, so fewer than five
    // proves the fill was cut short.
    ASSERT_LT(numbers.size(), 5);
    EXPECT_EQ(numbers.last(), "");
    EXPECT_EQ(w.msf->textMatrix(w.msf->rows() - 1, 1), "合计");
    for (int r = 1; r < w.msf->rows() - 1; ++r) EXPECT_FALSE(w.msf->textMatrix(r, 14).isEmpty());
}

TEST_F(Purchases, SupplierGoodsMovementAndItsTwoDrillDowns)
{
    frmgysspdtb w;
    set_march(&w);
    ui.expectBox(QStringLiteral("请先选择供应商!"));
    w.cmdref_Click();
    EXPECT_EQ(w.msf->rows(), 1);
    w.cmbmc->setEditText(QStringLiteral("乙"));
    // The code is typed in lower case on purpose, and must still find G1.
    w.cmbbh->setEditText(QStringLiteral("g1"));
    w.cmdref_Click();
    // P1：进货 17+4−3 个 75 元；销售 3−2+1 个 85 元、成本 58、毛利 27（÷ 销售 31.8%），库存 5；P4：期初单也算
    EXPECT_EQ(cells(w.msf, 1, 0, 14), (QStringList{"1", "P1", "苹果", "大", "水果", "18", "75.00", "2", "85.00", "5",
                                                   "58.00", "27.00", "31.8%", "1件x12盒x10个"}));
    // P4 was sold for 50.00 at a cost of 50.00. The zero profit is shown as blank, but the rate is
    // still written as 0.0%.
    EXPECT_EQ(cells(w.msf, 2, 5, 8), (QStringList{"4", "40.00", "5", "50.00", "", "50.00", "", "0.0%"}));
    // The total rate is worked out from the totals, 27.00 / 135.00 = 20.0%, and is not an average
    // of 31.8% and 0.0%.
    EXPECT_EQ(cells(w.msf, 3, 1, 12), (QStringList{" 合 计 :", "", "", "", "22", "115.00", "7", "135.00", "5", "108.00",
                                                   "27.00", "20.0%"}));
    // 销售明细：表里的商品交给商品销售汇总表，它只列这些商品（共用的临时表里的 P2 不算），期间与工号照抄
    exec("INSERT INTO [临时表_已预组装数]([商品编号]) VALUES ('P2')");
    // Sorting moves the rows first, so the goods handed over must be gathered from wherever they
    // now stand in the grid.
    sort_by_column(w.msf, w.columns(), w.marks(), 1, true);
    register_staff_report_windows();
    w.txtdqgh->setText(QStringLiteral("E7"));
    w.cmdxsmxb_Click();
    auto* sales = dynamic_cast<frmspxshzb*>(platform::loadedWindow(QStringLiteral("frmspxshzb")));
    ASSERT_TRUE(sales);
    EXPECT_EQ(column(sales->msf, 0), (QStringList{"P1", "P4", " 合 计 :"}));
    EXPECT_EQ(sales->txtsj1->text(), w.txtsj1->text());
    EXPECT_EQ(sales->txtdqgh->text(), "E7");
    // isHidden tells whether the label itself was hidden, so the check holds even if its window is
    // not on the screen.
    EXPECT_FALSE(sales->lbrestricted->isHidden());
    sales->cmdref_Click();          // 用户再刷新：普通的筛选，梨也在
    EXPECT_TRUE(column(sales->msf, 0).contains("P2"));
    delete sales;
    // 采购明细：商品采购汇总表用这个供应商与期间刷新
    platform::registerWindow<frmspcghzb>(QStringLiteral("frmspcghzb"), platform::Instancing::Single);
    w.cmdcgmxb_Click();
    auto* s = dynamic_cast<frmspcghzb*>(platform::loadedWindow(QStringLiteral("frmspcghzb")));
    ASSERT_TRUE(s);
    // P2 belongs to G2, so its absence shows the supplier was passed on. P4 is here through
    // opening document 206.
    EXPECT_EQ(column(s->msf, 0), (QStringList{"P1", "P4", " 合 计 :"}));
    delete s;
}

// 批发与零售的行按供应商的进价表先筛：编号大小写与进价表的不同也照样算进这个商品
TEST_F(Purchases, SupplierGoodsCountSalesWhoseCodeDiffersInCase)
{
    dao::Database db = openMain();
    const auto before = margin::supplier_goods(db, kMarch, QStringLiteral("G1"));
    // Only the price table and some sales rows change case, so both spellings are in use at once
    // and a case-sensitive match would lose sales.
    exec("UPDATE [kv进货单价] SET [商品编号]='p1' WHERE [商品编号]='P1'");
    exec("UPDATE [批发明细表] SET [商品编号]='p1' WHERE [批发单编号]=101 AND [商品编号]='P1'");
    exec("UPDATE [零售记录] SET [商品编号]='p1' WHERE [单据编号]=7 AND [商品编号]='P1'");
    const auto after = margin::supplier_goods(db, kMarch, QStringLiteral("G1"));
    // The sizes are asserted first because the loop indexes both lists with the same i.
    ASSERT_EQ(before.size(), 2u);
    ASSERT_EQ(after.size(), 2u);
    for (size_t i = 0; i < after.size(); ++i) {
        SCOPED_TRACE(after[i].code.toStdString());
        EXPECT_EQ(after[i].code, before[i].code);
        EXPECT_EQ(after[i].soldQty, before[i].soldQty);
        EXPECT_EQ(after[i].sold, before[i].sold);
        EXPECT_EQ(after[i].cost, before[i].cost);
    }
    // The loop only shows that both runs agree. This fixed figure, the same 85 as in the window
    // test, rules out that both are equally wrong.
    EXPECT_EQ(after[0].sold, m("85"));
}
