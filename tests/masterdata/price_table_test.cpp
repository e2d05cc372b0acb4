// 商品进/销价格表：每行三对的排法（余数 0、1、2），一条语句的列表（商品行、平均价、没有价格或单位行的
// 商品不列、按伙伴编号），中途停下，窗口的查找、追加、找不到、取消进货价的列出、打印当前页
#include "dialogs/frmproc.h"
#include "goods_fixture.h"
#include "masterdata/frmjgb.h"
#include "masterdata/price_table.h"
#include "platform/grid/flexgrid.h"
#include "platform/window/twips.h"
#include "print/frmprn.h"
#include "support/widgets.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

using namespace testsupport;
using namespace masterdata;

namespace {

struct PriceTableTest : goodstest::GoodsTest {};

// The fixed first cell of a product row.
const QString kHead = QStringLiteral("商品编号/名称/箱装/平均价：");

// A pair is name, tab, price, and up to three are joined by tabs. Seven pairs give rows of 3, 3
// and 1; no pairs give no row, not an empty one.
TEST(PricePairs, ThreePairsToARowWithTheRemainderOnTheLast)
{
    QStringList pairs;
    for (int k = 1; k <= 7; ++k) pairs << QStringLiteral("P%1\t%1.00").arg(k);
    struct Case { int n; QStringList rows; } cases[] = {
        {0, {}},
        {1, {"P1\t1.00"}},
        {2, {"P1\t1.00\tP2\t2.00"}},
        {3, {"P1\t1.00\tP2\t2.00\tP3\t3.00"}},
        {4, {"P1\t1.00\tP2\t2.00\tP3\t3.00", "P4\t4.00"}},
        {5, {"P1\t1.00\tP2\t2.00\tP3\t3.00", "P4\t4.00\tP5\t5.00"}},
        {7, {"P1\t1.00\tP2\t2.00\tP3\t3.00", "P4\t4.00\tP5\t5.00\tP6\t6.00", "P7\t7.00"}},
    };
    for (const Case& c : cases) EXPECT_EQ(price_pair_rows(pairs.mid(0, c.n)), c.rows) << c.n;
}

// Runs the whole chain from filter to where clause, query and rows, and marks product rows with a
// star so that both kinds can be compared as plain text. The first callback decides before a
// product whether to go on; stopAt 0 stops nothing, as the full listings below show.
QStringList listing(const PriceKind& kind, const GoodsFilter& f, int stopAt = 0)
{
    QStringList out;
    const std::optional<dialogs::PickQuery> where = price_goods_where(f);
    if (!where) return {"(no filter)"};
    list_prices(kind, price_list_query(kind, *where), [&](int i) { return i != stopAt; },
                [&](const QString& line, bool product) { out << (product ? "* " : "  ") + line; });
    return out;
}

TEST_F(PriceTableTest, ListingShowsProductRowsAndPricesByPartnerCode)
{
    const QString odd = goodstest::kOddCode;
    // G005 没有 [商品数量] 行、G003 没有进价、G006 名称为 Null：都不列
    EXPECT_EQ(listing(purchase_prices(), {}),
              QStringList({"* " + kHead + "\tG001\t苹果\t1箱x10盒x12个\t2.40\t",
                           "  供一\t2.30\t供二\t2.40\t\t2.50",          // S009 不在供应商列表：空名称
                           "* " + kHead + "\tG002\t车厘子\t0个\t25.00\t",
                           "  供一\t40.00\t供二\t30.00\t供三\t20.00",
                           "  供四\t10.00",
                           "* " + kHead + "\t" + odd + "\t5*%装_'甲\t0个\t1.00\t",
                           "  供一\t1.00"}));
    // The average is (3.00 + 3.10) / 2 = 3.05. G002 and the odd code have no sale price and are
    // left out.
    EXPECT_EQ(listing(sale_prices(), {}),
              QStringList({"* " + kHead + "\tG001\t苹果\t1箱x10盒x12个\t3.05\t",
                           "  甲公司\t3.00\t乙商店\t3.10",
                           "* " + kHead + "\tG003\t橙汁\t0个\t5.00\t",
                           "  甲公司\t5.00"}));
    // The quote in the filter must be matched as text; the product row and its one price row make
    // 2.
    EXPECT_EQ(listing(purchase_prices(), {.spmc = "'甲"}).size(), 2);
    EXPECT_EQ(listing(purchase_prices(), {.lb = "进口水果"}).size(), 3);       // G002；G005 没有单位行
    EXPECT_EQ(listing(purchase_prices(), {}, 2).size(), 2);                     // 第二个商品之前停下：留下第一个
}

TEST_F(PriceTableTest, FindFillsBothTabsAndColoursTheProductRows)
{
    frmjgb w;
    EXPECT_EQ(gridRow(*w.msfjh, 0), QStringList({"供应商名称", "价格", "供应商名称", "价格", "供应商名称", "价格"}));
    EXPECT_EQ(gridRow(*w.msfpf, 0), QStringList({"客户名称", "价格", "客户名称", "价格", "客户名称", "价格"}));
    // Column 3 holds the second price of a row, and prices are aligned right.
    EXPECT_EQ(w.msfjh->colAlignment(3), platform::flexAlignRightTop);
    EXPECT_EQ(w.filterBoxes.cmblb->count(), 4);
    click(&w, "cmdfind");
    // Header plus seven rows for purchases; the sale tab has the header plus two rows each for
    // G001 and G003.
    ASSERT_EQ(w.msfjh->rows(), 8);
    EXPECT_EQ(w.msfpf->rows(), 5);
    const QColor product = platform::vbColor(kProductRowColor);
    // The colour must cover the whole width of product row 1, while price row 2 keeps the default.
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(w.msfjh->cellBackColor(1, c), product) << c;
        EXPECT_FALSE(w.msfjh->cellBackColor(2, c).isValid()) << c;
    }
    EXPECT_EQ(w.msfjh->row(), 1);
    EXPECT_TRUE(ui.shown().isEmpty());

    // 追加：第二次查找接在后面；找不到时提示，表格不动
    w.chkbjd->setChecked(true);
    // Lower case on purpose: the search finds G002 all the same.
    setText(&w, "txtspbh", "g002");
    pressKey(w.filterBoxes.txtspbh, Qt::Key_Return);                // 回车即查询
    // 8 rows and the 3 of G002. The appended block starts at row 8, right after the old last row.
    // G002 has no sale price, so the other tab stays at 5 without a message.
    EXPECT_EQ(w.msfjh->rows(), 11);
    EXPECT_EQ(w.msfjh->textMatrix(8, 1), "G002");
    EXPECT_EQ(w.msfpf->rows(), 5);
    ui.answer(ui::vbOK);
    // The percent sign has to be taken literally. As a wildcard it would match G001, whose name
    // contains 苹, and the message would not appear.
    setText(&w, "txtspbh", "%");
    setText(&w, "txtspmc", "苹");
    click(&w, "cmdfind");
    EXPECT_EQ(ui.texts(), QStringList{"找不到记录！"});
    EXPECT_EQ(w.msfjh->rows(), 11);
    w.chkbjd->setChecked(false);                        // 不追加：找不到也先清空
    ui.answer(ui::vbOK);
    click(&w, "cmdfind");
    // Just the header is left on both tabs.
    EXPECT_EQ(w.msfjh->rows(), 1);
    EXPECT_EQ(w.msfpf->rows(), 1);
}

TEST_F(PriceTableTest, CancellingThePurchaseListingStillListsTheSalePrices)
{
    frmjgb w;
    ui.answer(ui::vbYes);
    // The click below blocks while it lists, so the cancel is queued beforehand and fires once
    // events are handled during the listing, when the progress window is visible.
    QTimer::singleShot(0, [] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* proc = qobject_cast<frmproc*>(top); proc && proc->isVisible()) proc->cmdcancel->click();
    });
    click(&w, "cmdfind");
    EXPECT_EQ(ui.texts(), QStringList{"你确认要终止当前的操作吗？"});
    // Nothing of the cancelled listing stays in the grid, yet the sale prices are complete with 5
    // rows.
    EXPECT_EQ(w.msfjh->rows(), 1);
    EXPECT_EQ(w.msfpf->rows(), 5);
}

TEST_F(PriceTableTest, PrintHandsOverTheGridOfTheTabInFront)
{
    frmjgb w;
    click(&w, "cmdfind");
    for (int tab : {0, 1}) {
        w.SSTab1->setCurrentIndex(tab);
        // Queued before the click, because the print window is modal and is examined while it is
        // open.
        ui.answerModal([tab](QWidget* p) {
            auto* f = static_cast<frmprn*>(p);
            EXPECT_EQ(f->txtmaintitle->text(), "商品进/销价格表");
            EXPECT_EQ(f->txtsectitle->text(), tab == 0 ? "采购价" : "销售价");
            // The row count leaves out the header: 8 - 1 = 7 for purchases, 5 - 1 = 4 for sales.
            EXPECT_EQ(f->txtrow2->text(), tab == 0 ? "7" : "4");      // 商品行与价格行都打印
            return 0;
        });
        click(&w, "cmdprn");
    }
    EXPECT_EQ(ui.shown().size(), 2);
}

} // namespace
