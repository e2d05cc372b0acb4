// 商品档案的辅助查询表：按编号、名称、条形码找（按字面，不分大小写），F12 锁定，双击显示，
// 排序后双击，以及商品选择窗口的情境“档案”
#include "dialogs/frmgetsp.h"
#include "goods_fixture.h"
#include "masterdata/frmadd.h"
#include "masterdata/goods_windows.h"
#include "platform/grid/flexgrid.h"
#include "platform/window/registry.h"
#include "support/widgets.h"
#include <QCheckBox>
#include <QLabel>
#include <QTableView>
#include <QLineEdit>

using namespace testsupport;

namespace {

struct SearchListTest : goodstest::GoodsTest {};

// 表格里第 1 列为 code 的行；没有时 0
int rowOf(const platform::FlexGrid& grid, const QString& code)
{
    for (int r = 1; r < grid.rows(); ++r)
        if (grid.textMatrix(r, 1) == code) return r;
    // 0 is the header row, so it cannot be mistaken for a product.
    return 0;
}

QStringList listedCodes(const frmadd& w)
{
    QStringList codes;
    for (int r = 1; r < w.msf->rows(); ++r) codes << w.msf->textMatrix(r, 1);
    return codes;
}

TEST_F(SearchListTest, SearchesFindTheTypedTextLiterally)
{
    const QString odd = goodstest::kOddCode;
    // The odd product contains %, _, * and a quote, so each of these finds it alone; treated as a
    // wildcard, % or * would list everything. The question mark occurs in no code and finds
    // nothing. G006, which has no name, is still found by code and by barcode.
    struct Case {
        const char* box;
        const char* text;
        QStringList codes;
    } cases[] = {
        {"txtbh", "G00", {"G001", "G002", "G003", "G005", "G006"}},
        {"txtbh", "g00", {"G001", "G002", "G003", "G005", "G006"}},   // 不分大小写
        {"txtbh", "%", {odd}},
        {"txtbh", "_", {odd}},
        {"txtbh", "*", {odd}},
        {"txtbh", "'", {odd}},
        {"txtbh", "?", {}},
        {"txtbh", "G001' or '1'='1", {}},
        {"txtspmc", "*%", {odd}},
        {"txtspmc", "'甲", {odd}},
        {"txtspmc", "果", {"G001"}},
        {"txttxm", "690", {"G001"}},
        {"txttxm", "69G", {odd, "G002", "G003", "G005", "G006"}},
    };
    frmadd w;
    for (const Case& c : cases) {
        // Clearing between cases is needed because the name box searches only with an empty code
        // box, and the barcode box only with both empty. Text left from the previous case would
        // block the search.
        click(&w, "cmdclear");
        setText(&w, c.box, QString::fromUtf8(c.text));
        pressKey(findControl(&w, c.box), Qt::Key_Return);
        EXPECT_EQ(listedCodes(w), c.codes) << c.box << " " << c.text;
    }
    click(&w, "cmdclear");
    setText(&w, "txtspmc", "苹");
    pressKey(w.txtspmc, Qt::Key_Return);
    EXPECT_EQ(gridRows(*w.msf), (QList<QStringList>{{"1", "G001", "苹果", "500g", "6901"}}));
    EXPECT_EQ(w.txtbh->text(), "");                     // 按名称找只填表，不显示商品
    EXPECT_TRUE(ui.shown().isEmpty());
}

// Enter in the code box does two things: it lists the codes containing the text, and it shows the
// product whose code equals it, ignoring case. G00 lists five products but equals none, so the
// name stays empty; g002 lists and shows G002.
TEST_F(SearchListTest, EnterInTheCodeBoxListsAndShowsTheExactProduct)
{
    frmadd w;
    setText(&w, "txtbh", "G00");
    pressKey(w.txtbh, Qt::Key_Return);
    EXPECT_EQ(w.msf->rows(), 6);
    EXPECT_EQ(w.txtspmc->text(), "");                   // 没有编号恰好为 G00 的商品
    setText(&w, "txtbh", "g002");
    pressKey(w.txtbh, Qt::Key_Return);
    EXPECT_EQ(listedCodes(w), QStringList{"G002"});
    EXPECT_EQ(w.txtspmc->text(), "车厘子");
}

TEST_F(SearchListTest, NameAndBarcodeSearchOnlyWithTheBoxesBeforeThemEmpty)
{
    frmadd w;
    w.get_spxx("G001");                                 // 编号框与名称框都有字
    setText(&w, "txtspmc", "车");
    pressKey(w.txtspmc, Qt::Key_Return);
    EXPECT_EQ(w.msf->rows(), 1);
    setText(&w, "txtbh", "");
    setText(&w, "txttxm", "6901");
    pressKey(w.txttxm, Qt::Key_Return);                 // 名称框还有字
    EXPECT_EQ(w.msf->rows(), 1);
    // The code box is empty now, so the name search runs. The barcode box still holds 6901, which
    // belongs to G001, but a later box neither blocks nor narrows the search: the result is G002.
    pressKey(w.txtspmc, Qt::Key_Return);
    EXPECT_EQ(listedCodes(w), QStringList{"G002"});
}

TEST_F(SearchListTest, F12LocksTheListWhereverTheFocusIs)
{
    frmadd w;
    setText(&w, "txtbh", "G00");
    pressKey(w.txtbh, Qt::Key_Return);
    // The key goes to the inner view of the grid here and to the barcode box further down. Both
    // must switch the same check box, once on and once off.
    pressKey(w.msf->view(), Qt::Key_F12);
    EXPECT_TRUE(w.chklock_dispsp->isChecked());
    // 锁定：编号框的回车只显示商品，名称与条形码的回车什么也不做
    setText(&w, "txtbh", "G003");
    pressKey(w.txtbh, Qt::Key_Return);
    EXPECT_EQ(w.txtspmc->text(), "橙汁");
    // The five products found for G00 remain with the header, although the code box now says G003.
    EXPECT_EQ(w.msf->rows(), 6);
    click(&w, "cmdclear");
    EXPECT_TRUE(w.chklock_dispsp->isChecked());        // 清空不动锁定
    setText(&w, "txtspmc", "苹");
    pressKey(w.txtspmc, Qt::Key_Return);
    // Clearing emptied the grid, and the locked name search did not fill it again.
    EXPECT_EQ(w.msf->rows(), 1);
    pressKey(w.txttxm, Qt::Key_F12);
    EXPECT_FALSE(w.chklock_dispsp->isChecked());
    pressKey(w.txtspmc, Qt::Key_Return);
    EXPECT_EQ(listedCodes(w), QStringList{"G001"});
}

TEST_F(SearchListTest, DoubleClickShowsTheRowAndNarrowsTheListUnlessLocked)
{
    frmadd w;
    setText(&w, "txttxm", "69G");
    pressKey(w.txttxm, Qt::Key_Return);
    clickHeader(*w.msf, 2);                             // 按名称排序（Null 名称在前）
    EXPECT_EQ(w.msf->textMatrix(1, 1), "G006");
    // Before sorting, row 2 was G002. The double click below must show the product now in that
    // row, so a lookup by the original position would show the wrong one.
    EXPECT_EQ(w.msf->textMatrix(2, 1), goodstest::kOddCode);
    w.chklock_dispsp->setChecked(true);
    doubleClickCell(*w.msf, 2, 2);
    EXPECT_EQ(w.txtbh->text(), goodstest::kOddCode);
    EXPECT_EQ(w.txtspmc->text(), "5*%装_'甲");
    EXPECT_EQ(w.msf->rows(), 6);                        // 锁定：表格不变
    w.chklock_dispsp->setChecked(false);
    // Without the lock, the double click also searches by the code it puts in the box, which cuts
    // the list down to that product.
    doubleClickCell(*w.msf, rowOf(*w.msf, "G002"), 1);
    EXPECT_EQ(w.txtbh->text(), "G002");
    EXPECT_EQ(listedCodes(w), QStringList{"G002"});
    clickHeader(*w.msf, 0);                             // 序：按数
    EXPECT_EQ(w.msf->rows(), 2);
}

TEST_F(SearchListTest, GoodsPickerInTheArchiveContextShowsTheChosenProduct)
{
    // Registration must come before loading, since loadWindow finds the window by its name.
    register_goods_windows();
    auto* w = platform::loadWindow<frmadd>("frmadd");
    ASSERT_TRUE(w);
    EXPECT_EQ(platform::loadWindow("frmadd"), w);        // 只有一个
    w->txtdqgh->setText("ADMIN");
    setText(w, "txtbh", "G00");
    ui.answerModal([](QWidget* p) {
        auto* picker = static_cast<frmgetsp*>(p);
        EXPECT_EQ(picker->txtval->text(), "G00");        // 打开时已按编号框的文字查过
        EXPECT_EQ(picker->txtdqgh->text(), "ADMIN");
        const int row = rowOf(*picker->msf, "G003");
        EXPECT_GT(row, 0);
        doubleClickCell(*picker->msf, row, 1);
        return 0;
    });
    // The window lives in this thread, so the lambda runs at once and the text is selected before
    // the picker opens. The picker must still receive the whole text.
    QMetaObject::invokeMethod(w, [w] { w->txtbh->selectAll(); });
    click(w, "cmdgetspbh");
    EXPECT_EQ(w->txtbh->text(), "G003");
    EXPECT_EQ(w->txtspmc->text(), "橙汁");
    EXPECT_EQ(listedCodes(*w), QStringList{"G003"});
    // The picker is the only thing shown; the choice brings no message.
    EXPECT_EQ(ui.texts(), QStringList{"frmgetsp"});

    // A picker closed without a choice must leave the product shown before, so the code is still
    // G003.
    ui.answerModal([](QWidget*) { return 0; });          // 不选就关：窗口不变
    click(w, "cmdgetspbh");
    EXPECT_EQ(w->txtbh->text(), "G003");
}

} // namespace
