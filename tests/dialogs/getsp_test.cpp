// 商品选择窗口：库存与合计行、查找字段、业务员、合计行不交回、排序不动合计行、写回调用窗口
#include "dialogs/frmgetsp.h"
#include "dialogs_fixture.h"
#include "platform/grid/flexgrid.h"
#include "platform/window/registry.h"
#include "platform/window/tree.h"
#include "support/widgets.h"
#include "testcaller.h"
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

using namespace testsupport;

namespace {

struct GoodsPickerTest : dialogstest::DialogsTest {};

// Starts the search with the cmdfind button, whereas the customer tests press Return in the text
// box.
void search(frmgetsp& p, const QString& entry, const QString& text)
{
    p.cmbxm->setCurrentText(entry);
    p.txtval->setText(text);
    click(&p, "cmdfind");
}

TEST_F(GoodsPickerTest, CategoryListShowsStockAndATotalRow)
{
    frmgetsp p;
    p.tv->setCurrentItem(platform::findCodeNode(p.tv, "SA"));
    // Space lists the category too, not only Return.
    pressKey(p.tv, Qt::Key_Space);
    // The total adds the plain quantities, 25 + 10.5 = 35.5, and carries no unit because the units
    // differ. Its number and code cells are empty, which is how the other tests recognise the row.
    EXPECT_EQ(gridRows(*p.msf), (QList<QStringList>{{"1", "G001", "苹果", "25个", "规格G001", "6901", "2.50"},
                                                   {"2", "G002", "车厘子", "10.5斤", "规格G002", "6902", "2.50"},
                                                   {"", "", "", "35.5", "", "", ""}}));
    EXPECT_EQ(p.msf->colAlignment(6), platform::flexAlignRightTop);
}

// The empty code at the end of a list stands for the total row. A search without hits gives no
// total row either, so its list is entirely empty.
TEST_F(GoodsPickerTest, SearchFields)
{
    struct Case { const char* entry; const char* text; QStringList codes; } cases[] = {
        {"商品编号", "G00", {"G003", "G001", "G002", ""}},   // 按名称；最后是合计行
        {"商品条形码", "690", {"G001", "G002", ""}},
        {"商品名称", "汁", {"G003", ""}},
        {"业务员", "李四", {"G001", ""}},
        {"业务员", "王五", {}},                            // 不是业务员：空列表，不提示
        {"规格型号", "%", {}},
    };
    frmgetsp p;
    for (const Case& c : cases) {
        search(p, QString::fromUtf8(c.entry), QString::fromUtf8(c.text));
        QStringList codes;
        for (int r = 1; r < p.msf->rows(); ++r) codes << p.msf->textMatrix(r, 1);
        EXPECT_EQ(codes, c.codes) << c.entry << " " << c.text;
    }
    // Checked before the empty search below, which does raise a message and would otherwise be
    // counted here.
    EXPECT_TRUE(ui.shown().isEmpty());
    // An empty text is refused with a prompt and the grid falls back to its header, while the
    // customer picker takes it as a search for all filled fields.
    search(p, "商品编号", "");
    EXPECT_EQ(ui.texts(), QStringList{"请输入查询条件。"});
    EXPECT_EQ(p.msf->rows(), 1);
}

TEST_F(GoodsPickerTest, TotalRowHandsOverNothingAndStaysLastWhenSorting)
{
    TestCaller caller;
    caller.edit("txtspbh")->setText("G00");
    ui.answerModal([](QWidget* w) {
        auto* p = static_cast<frmgetsp*>(w);
        QPointer<QWidget> alive = p;
        // Header, three goods and the total make 5 rows, so the total sits in row 4. That index is
        // used again after sorting.
        EXPECT_EQ(p->msf->rows(), 5);
        clickHeader(*p->msf, 2);                          // 按名称（表格的文字次序）：合计行留在最后
        EXPECT_EQ(p->msf->textMatrix(4, 3), "35.5");
        EXPECT_EQ(p->msf->textMatrix(1, 2), "车厘子");
        doubleClickCell(*p->msf, 4, 1);                   // 合计行
        // Any pending deletion is carried out here, so alive shows truly whether the double click
        // on the total row closed the picker.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(alive);
        // After the sort, row 1 is G002 (车厘子). Its code must replace the G00 that was in the box.
        doubleClickCell(*p->msf, 1, 2);
        return 0;
    });
    frmgetsp::pick(&caller, "商品库存汇总表");
    EXPECT_EQ(caller.edit("txtspbh")->text(), "G002");
}

TEST_F(GoodsPickerTest, ArchiveContextWritesTheRecordWindowAndPressesEnter)
{
    platform::registerWindow("frmadd", platform::Instancing::Single, [] { return new TestCaller("frmadd"); });
    auto* frmadd = static_cast<TestCaller*>(platform::loadWindow("frmadd"));
    ui.answerModal([](QWidget* w) {
        auto* p = static_cast<frmgetsp*>(w);
        EXPECT_EQ(p->msf->rows(), 1);                     // 框是空的：不预查
        p->tv->setCurrentItem(platform::findCodeNode(p->tv, "SA1"));
        pressKey(p->tv, Qt::Key_Return);
        doubleClickCell(*p->msf, 1, 1);
        return 0;
    });
    frmgetsp::pick(frmadd, "档案");
    EXPECT_EQ(frmadd->edit("txtbh")->text(), "G002");
    // After writing the code, the picker must call the window's key handler with 13, the code of
    // Enter, so the record window reacts as if the code had been typed.
    EXPECT_EQ(frmadd->calls, QStringList{"txtbh_KeyDown(13,0)"});
    EXPECT_EQ(g_getsp_sc_lbbh, "SA1");
    delete frmadd;

    frmgetsp next;                                       // 下一个窗口打开在记住的类别上
    EXPECT_EQ(next.msf->textMatrix(1, 1), "G002");
}

} // namespace
