// 商品档案：一个商品的全部页（含库存的“合计：”行与三单位数量），没有单位行的商品，查不到的编号，
// 价格框离开时的格式，数据库错误，清空与关闭，进价表按表头排序
#include "goods_fixture.h"
#include "masterdata/frmadd.h"
#include "masterdata/goods_file.h"
#include "platform/grid/flexgrid.h"
#include "platform/window/twips.h"
#include "support/widgets.h"
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>

using namespace testsupport;

namespace {

// Checks a product window against a prepared database: a code goes in through get_spxx, and the
// text boxes, unit combos and grids are compared with the expected rows. Message boxes are
// recorded and answered by the shared ui object, so an answer is queued before the step that
// raises the box. Several cases load G001 first, because the point is what a second load, a failed
// load or a clear leaves behind from it.
struct GoodsFileTest : goodstest::GoodsTest {};

// The parameter is a reference to an array of exactly three pointers, so passing an array of
// another size does not compile.
QStringList texts(QLineEdit* const (&boxes)[3])
{
    return {boxes[0]->text(), boxes[1]->text(), boxes[2]->text()};
}

QStringList texts(QComboBox* const (&boxes)[3])
{
    return {boxes[0]->currentText(), boxes[1]->currentText(), boxes[2]->currentText()};
}

TEST_F(GoodsFileTest, ShowsEveryTabOfAProduct)
{
    frmadd w;
    w.get_spxx("g001");                                // 编号不分大小写
    EXPECT_EQ(w.txtbh->text(), "G001");
    EXPECT_EQ(w.txtspmc->text(), "苹果");
    EXPECT_EQ(w.txttxm->text(), "6901");
    EXPECT_EQ(w.txtggxh->text(), "500g");
    EXPECT_EQ(w.cmbhjh->currentText(), "A-01");
    EXPECT_EQ(w.cmblb->currentText(), "水果");
    EXPECT_EQ(w.cmblb->count(), 4);
    EXPECT_EQ(w.txtjqsl->text(), "36");
    EXPECT_EQ(w.txtjqpjj->text(), "2.50");
    EXPECT_EQ(w.txtzhjhj->text(), "2.40");
    // vbColor takes the colour with red in the lowest byte: FF is red and the two C0 bytes are
    // green and blue.
    EXPECT_EQ(w.txtbh->palette().color(QPalette::Base), platform::vbColor(0x00C0C0FF));   // 在用：浅红

    EXPECT_EQ(texts(w.cmbdw), QStringList({"个", "盒", "箱"}));
    // Each factor counts the next smaller unit: 12个 make a 盒 and 10盒 make a 箱, so a 箱 is 120个. The
    // stock rows below depend on this.
    EXPECT_EQ(texts(w.txtdwhs), QStringList({"12", "10", "1"}));
    EXPECT_EQ(texts(w.txtjhl), QStringList({"24", "2", "0"}));
    EXPECT_EQ(texts(w.txtthl), QStringList({"12", "1", "0.5"}));
    EXPECT_EQ(QStringList({w.txtlsj->text(), w.txtjhj->text(), w.txtpfj->text(), w.txtpfj2->text(), w.txtpfj3->text()}),
              QStringList({"12.50", "2.40", "3.00", "", "2.80"}));      // 批发价2 是 Null
    EXPECT_EQ(w.txtzdkc->text(), "0");                                   // Null 的最低库存
    EXPECT_EQ(w.txtzgkc->text(), "500");

    // The rows follow neither the codes nor the prices, so this pins the order in which the window
    // fills the grid before a header is clicked.
    EXPECT_EQ(gridRows(*w.msfgys), (QList<QStringList>{{"S002", "供二", "2.40"},
                                                      {"S001", "供一", "2.30"},
                                                      {"S009", "", "2.50"}}));    // 不在列表里的供应商：空名称
    EXPECT_EQ(gridRows(*w.msfkh), (QList<QStringList>{{"K002", "乙商店", "3.10", "KG-1"}, {"K001", "甲公司", "3.00", ""}}));
    // 各仓库拆成三单位与单位1 的总数；合计是 [商品数量] 的数（161），不是上面两行之和（149）
    EXPECT_EQ(gridRow(*w.msfspkc, 0), QStringList({"仓库", "数量", "数量"}));
    // 17 is 12+5, giving 1盒5个; 132 is 120+12, giving 1箱1盒; 161 is 120+3×12+5, giving 1箱3盒5个. Units
    // with a zero count are left out of the text.
    EXPECT_EQ(gridRows(*w.msfspkc), (QList<QStringList>{{"CK01", "1盒5个", "17个"},
                                                       {"CK02", "1箱1盒", "132个"},
                                                       {"合计：", "1箱3盒5个", "161个"}}));
    // K001's May 2021 row stands before K002's March row, so rows are grouped by customer first,
    // with dates rising inside the group.
    EXPECT_EQ(gridRows(*w.msfkh_his), (QList<QStringList>{{"2020年01月15日", "K001", "甲公司", "2.90", ""},
                                                         {"2021年05月01日", "K001", "甲公司", "3.00", ""},
                                                         {"2021年03月01日", "K002", "乙商店", "3.20", "调价"}}));
    EXPECT_EQ(gridRows(*w.msfgys_his), (QList<QStringList>{{"2021年01月01日", "S001", "供一", "2.20", "首批"}}));
    EXPECT_EQ(w.msfkh_his->colAlignment(3), platform::flexAlignRightTop);
    EXPECT_EQ(w.SSTab1->count(), 5);
    EXPECT_TRUE(ui.shown().isEmpty());
}

TEST_F(GoodsFileTest, AProductWithoutUnitsReplacesEverythingButShowsNoStock)
{
    frmadd w;
    // G001 fills the grids first; otherwise rows that the second load failed to remove would go
    // unnoticed.
    w.get_spxx("G001");
    w.get_spxx("G005");
    EXPECT_EQ(w.txtspmc->text(), "深层");
    EXPECT_EQ(w.txtbh->palette().color(QPalette::Base), QPalette().color(QPalette::ToolTipBase));
    EXPECT_EQ(texts(w.cmbdw), QStringList({"", "", ""}));
    EXPECT_EQ(w.txtlsj->text(), "");
    // One row is the header alone: without units not even the total row appears, unlike G003
    // below.
    EXPECT_EQ(w.msfspkc->rows(), 1);
    EXPECT_EQ(gridRows(*w.msfgys), (QList<QStringList>{{"S001", "供一", "9.00"}}));
    EXPECT_EQ(w.msfkh->rows(), 1);                     // 不留上一个商品的行
    EXPECT_EQ(w.msfkh_his->rows(), 1);

    w.get_spxx("G003");                                // 没有仓库行：只有合计行
    EXPECT_EQ(gridRows(*w.msfspkc), (QList<QStringList>{{"合计：", "1个", "1个"}}));
}

TEST_F(GoodsFileTest, AnUnknownCodeChangesNothing)
{
    frmadd w;
    w.get_spxx("G001");
    // "G00" begins real codes and must not match as a prefix. The quoted text has to be compared
    // as a plain value; spliced into the SQL it would match rows.
    for (const char* code : {"NOPE", "G00", "", "G001' or '1'='1"}) {
        w.get_spxx(code);
        EXPECT_EQ(w.txtbh->text(), "G001") << code;
        // Four rows are the header, two warehouses and the total, so G001's stock is still there.
        EXPECT_EQ(w.msfspkc->rows(), 4) << code;
    }
    EXPECT_TRUE(ui.shown().isEmpty());
}

TEST_F(GoodsFileTest, PriceBoxesShowTheMoneyFormOnLeavingAndNothingIsSaved)
{
    frmadd w;
    w.get_spxx("G001");
    // The leading number is taken and the rest dropped: 7.126abc becomes 7.126 and rounds to 7.13.
    // Text without a number, and empty text, become 0.00.
    struct Case { const char* typed; const char* shown; } cases[] = {{"15", "15.00"}, {"7.126abc", "7.13"}, {"abc", "0.00"}, {"", "0.00"}};
    for (const Case& c : cases) {
        w.txtlsj->setText(c.typed);
        // The event is sent straight to the box, so the window needs neither to be shown nor to
        // hold the focus.
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(w.txtlsj, &out);
        EXPECT_EQ(w.txtlsj->text(), c.shown) << c.typed;
    }
    EXPECT_EQ(openMain().scalar("SELECT [零售价1] FROM [商品数量] WHERE [商品编号]='G001'").toDouble(), 12.5);
}

TEST_F(GoodsFileTest, ADatabaseErrorShowsTheConventionMessageAndTheWindowStaysUsable)
{
    frmadd w;
    w.get_spxx("G001");
    // With this table gone the load of G002 breaks, although the product itself exists.
    exec("DROP TABLE [kv仓库]");
    ui.answer(ui::vbOK);
    w.get_spxx("G002");
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_TRUE(ui.lastText().startsWith("ERR:")) << ui.lastText().toStdString();
    EXPECT_EQ(ui.shown().first().title, "提示");
    EXPECT_EQ(w.txtbh->text(), "G001");                // 窗口保留原来显示的
    EXPECT_EQ(w.msfspkc->rows(), 4);
    w.load_msf("G00", 0);                               // 查询表照常可用
    // Header plus five products: this query matches by prefix, where get_spxx wants the whole
    // code.
    EXPECT_EQ(w.msf->rows(), 6);
}

TEST_F(GoodsFileTest, ClearEmptiesTheWindowAndCloseAsksFirst)
{
    // Created on the heap because closing may delete the window. The QPointer then becomes null,
    // and the final delete does nothing.
    auto* w = new frmadd;
    QPointer<frmadd> alive = w;
    w->show();
    w->txtbh->setText("G001");
    pressKey(w->txtbh, Qt::Key_Return);
    ASSERT_EQ(w->msf->rows(), 2);
    click(w, "cmdclear");
    EXPECT_EQ(w->txtbh->text(), "");
    EXPECT_EQ(w->txtspmc->text(), "");
    EXPECT_EQ(w->msf->rows(), 1);
    for (auto* g : {w->msfgys, w->msfkh, w->msfspkc, w->msfkh_his, w->msfgys_his}) EXPECT_EQ(g->rows(), 1);

    // The answers are used in order: No for Esc, which must keep the window, then Yes for the
    // button.
    ui.answer(ui::vbNo).answer(ui::vbYes);
    pressKey(w->txtspmc, Qt::Key_Escape);               // Esc 即“关闭”按钮
    EXPECT_TRUE(alive && w->isVisible());
    click(w, "cmdclose");
    // No event loop is running here, so a deletion requested with deleteLater has to be carried
    // out by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive && alive->isVisible());
    EXPECT_EQ(ui.texts(), QStringList({"你确认要关闭当前窗口吗？", "你确认要关闭当前窗口吗？"}));
    delete alive.data();
}

TEST_F(GoodsFileTest, PriceGridsSortByTheClickedHeader)
{
    frmadd w;
    w.get_spxx("G002");
    // Rising prices put the codes in reverse, S004 to S001, so the later click on the code column
    // has to turn the whole order round.
    clickHeader(*w.msfgys, 2);                          // 单价：按数
    EXPECT_EQ(gridRows(*w.msfgys), (QList<QStringList>{{"S004", "供四", "10.00"},
                                                      {"S003", "供三", "20.00"},
                                                      {"S002", "供二", "30.00"},
                                                      {"S001", "供一", "40.00"}}));
    clickHeader(*w.msfgys, 0);                          // 编号：按文字
    EXPECT_EQ(w.msfgys->textMatrix(1, 0), "S001");
    EXPECT_EQ(w.msfgys->textMatrix(4, 0), "S004");
}

TEST(GoodsFileText, MoneyFromText)
{
    // The leading space and the trailing unit are ignored, and the result is padded to two
    // decimals.
    EXPECT_EQ(masterdata::money_from_text(" 12.5元"), "12.50");
    EXPECT_EQ(masterdata::money_from_text("-3"), "-3.00");
}

} // namespace
