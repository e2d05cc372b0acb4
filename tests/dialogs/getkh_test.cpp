// 客户、供应商、往来单位选择窗口：按类别（子树）与字段文字列出、浏览方式的列、写回调用窗口、记住类别
#include "dialogs/frmgetgys.h"
#include "dialogs/frmgetkh.h"
#include "dialogs/frmgetwldw.h"
#include "dialogs_fixture.h"
#include "platform/grid/flexgrid.h"
#include "platform/window/registry.h"
#include "platform/window/tag.h"
#include "platform/window/tree.h"
#include "support/widgets.h"
#include "testcaller.h"
#include <QComboBox>
#include <QLabel>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>

using namespace testsupport;

namespace {

struct PickerTest : dialogstest::DialogsTest {};

// Reads one column from row 1 down, since row 0 is the header. A grid without data gives an empty
// list.
QStringList column(const platform::FlexGrid& g, int c)
{
    QStringList out;
    for (int r = 1; r < g.rows(); ++r) out << g.textMatrix(r, c);
    return out;
}

// 主窗口的查询菜单打开的样子
void browse(dialogs::RecordPicker& p)
{
    // The tag has to be set before msf_init, which lays out the columns anew: the customer picker
    // goes from 7 columns to 30.
    platform::setTag(p.lbmain, "查询");
    p.msf_init();
}

// Selects the category and presses Return on the tree, the way a user asks for the list. The code
// must exist in the fixture's tree.
void listCategory(dialogs::RecordPicker& p, const QString& code)
{
    p.tv->setCurrentItem(platform::findCodeNode(p.tv, code));
    pressKey(p.tv, Qt::Key_Return);
}

// Picks the field first and then presses Return in the text box, so the search runs on the field
// and text given here.
void search(dialogs::RecordPicker& p, const QString& entry, const QString& text)
{
    p.cmbxm->setCurrentText(entry);
    p.txtval->setText(text);
    pressKey(p.txtval, Qt::Key_Return);
}

TEST_F(PickerTest, CategoryListsTheWholeSubtreeOrderedByName)
{
    frmgetkh p;
    EXPECT_EQ(p.msf->cols(), 7);
    EXPECT_EQ(p.cmbxm->currentText(), "客户编号");
    listCategory(p, "KA");
    // KA brings in customers from the categories below it as well: K003 is filed under 城东, K002
    // under 本市 and K001 under 批发客户. KA1 then leaves K001 out.
    EXPECT_EQ(column(*p.msf, 1), QStringList({"K003", "K002", "K001"}));
    EXPECT_EQ(column(*p.msf, 3), QStringList({"城东", "本市", "批发客户"}));
    EXPECT_EQ(gridRow(*p.msf, 3), QStringList({"3", "K001", "甲*公司", "批发客户", "张三", "", ""}));
    listCategory(p, "KA1");
    EXPECT_EQ(column(*p.msf, 1), QStringList({"K003", "K002"}));
    // With nothing selected in the tree, the refresh must leave only the header row.
    p.tv->clearSelection();
    p.disp_khmc(false);
    EXPECT_EQ(p.msf->rows(), 1);
}

// Characters that are wildcards or quotes in SQL must find only names that contain them: % finds
// K002 alone, and ? finds nothing instead of everything. Matching is by part of the text, so k00
// finds all five codes.
TEST_F(PickerTest, SearchTextIsMatchedLiterally)
{
    struct Case { const char* entry; const char* text; QStringList codes; } cases[] = {
        {"客户名称", "*", {"K001"}},
        {"客户名称", "%", {"K002"}},
        {"客户名称", "_", {"K003"}},
        {"客户名称", "'", {"K004"}},
        {"客户名称", "[1]", {"K004"}},
        {"客户名称", "?", {}},
        {"客户名称", "abc", {"K005"}},                     // 不分大小写
        {"客户编号", "", {"K005", "K004", "K003", "K002", "K001"}},   // 空文字：该字段不为 Null 的全部
        {"客户联系人", "", {"K001"}},
        {"客户编号", "k00", {"K005", "K004", "K003", "K002", "K001"}},
    };
    frmgetkh p;
    for (const Case& c : cases) {
        search(p, QString::fromUtf8(c.entry), QString::fromUtf8(c.text));
        EXPECT_EQ(column(*p.msf, 1), c.codes) << c.entry << " " << c.text;
    }
    // An empty result is not an error, so none of the searches may have brought up a message.
    EXPECT_TRUE(ui.shown().isEmpty());
}

TEST_F(PickerTest, BrowseModeShowsEveryFieldAndWritesNothing)
{
    frmgetkh p;
    browse(p);
    ASSERT_EQ(p.msf->cols(), 30);
    EXPECT_EQ(p.msf->textMatrix(0, 27), "应收帐款");
    search(p, "客户名称", "甲");
    const QStringList row = gridRow(*p.msf, 1);
    // mid(22) takes columns 22 to 29. The amounts agree with 1000.00 - 300.00 - 0.50 = 699.50,
    // which stands in column 27 under 应收帐款.
    EXPECT_EQ(row.mid(22), QStringList({"30", "5000", "", "1000.00", "300.00", "699.50", "0.50", "0.00"}));
    // The listed row is a customer from KA, while the tree is moved to KB without listing again.
    // The remembered code must therefore come from the tree and not from the chosen row.
    p.tv->setCurrentItem(platform::findCodeNode(p.tv, "KB"));
    doubleClickCell(*p.msf, 1, 1);
    EXPECT_EQ(g_getkh_sc_lbbh, "KB");                  // 浏览时选中也记住类别
    ui.answerModal([](QWidget* w) {                    // 打印：表格打印窗口，标题“客户信息”
        EXPECT_EQ(textOf(w, "txtmaintitle"), "客户信息");
        return 0;
    });
    click(&p, "cmdprn");

    // The supplier and partner pickers go through the same browse helper but have their own column
    // counts, 28 and 26.
    frmgetgys g;
    browse(g);
    EXPECT_EQ(g.msf->cols(), 28);
    frmgetwldw w;
    browse(w);
    ASSERT_EQ(w.msf->cols(), 26);
    search(w, "往来单位名称", "房东");
    EXPECT_EQ(w.msf->textMatrix(1, 23), "-200.00");     // 应收款 = 收入 − 支出
}

TEST_F(PickerTest, HeaderClickSortsNumericOrTextColumns)
{
    frmgetkh p;
    browse(p);
    // The values are chosen to tell the two orders apart: as text, 100 would come before 20, while
    // by number it comes last. Both updates must run before listCategory reads the rows.
    exec("UPDATE [客户信息] SET [欠款期限]=100 WHERE [客户编号]='K002'");
    exec("UPDATE [客户信息] SET [欠款期限]=20 WHERE [客户编号]='K003'");
    listCategory(p, "KA");
    clickHeader(*p.msf, 22);
    EXPECT_EQ(column(*p.msf, 22), QStringList({"20", "30", "100"}));
    clickHeader(*p.msf, 1);
    EXPECT_EQ(column(*p.msf, 1), QStringList({"K001", "K002", "K003"}));
}

TEST_F(PickerTest, PreSearchUsesTheNameFieldForANameBoxAndWritesTheChosenRow)
{
    TestCaller caller;
    // The name box already holds text, so the picker must open with 客户名称 selected and the matching
    // rows listed, without any key press.
    caller.combo("cmbkh")->setCurrentText("甲");
    // 列表载入之后才加的客户：名称取自选中的行，不取自缓存列表
    exec("INSERT INTO [客户信息] ([客户编号],[客户],[类别]) VALUES ('K006','甲新客户','KA')");
    ui.answerModal([](QWidget* w) {
        auto* p = static_cast<frmgetkh*>(w);
        EXPECT_EQ(p->cmbxm->currentText(), "客户名称");
        EXPECT_EQ(textOf(p, "txtdqgh"), "ADMIN");
        EXPECT_EQ(column(*p->msf, 1), QStringList({"K001", "K006"}));
        // Row 2 is K006, the customer inserted above, and both the name and the code combo must
        // receive its values.
        doubleClickCell(*p->msf, 2, 1);
        return 0;
    });
    frmgetkh::pick(&caller, "客户销售汇总表");
    EXPECT_EQ(caller.combo("cmbkh")->currentText(), "甲新客户");
    EXPECT_EQ(caller.combo("cmbkhbh")->currentText(), "K006");
}

// Each context has its own target controls, so every case brings a lambda that reads them back as
// one string joined by "|". The lambdas capture nothing and so convert to the plain function
// pointer in Case. calls lists the caller's methods that the picker must have invoked, which is
// none for two of the contexts.
TEST_F(PickerTest, ContextsWriteTheirControlsAndCallTheCaller)
{
    struct Case {
        const char* context;
        QString (*written)(const TestCaller&);
        const char* expected;
        QStringList calls;
    } cases[] = {
        {"客户信息",
         [](const TestCaller& c) { return c.edit("txtkhkhmc")->text() + '|' + c.edit("txtkhkhbh")->text(); },
         "甲*公司|K001", {"get_khxx(K001,编号)"}},
        {"记帐凭证",
         [](const TestCaller& c) { return c.label("lbfrom")->text() + '|' + platform::tagOf(c.label("lbfrom")); },
         "K001|客户", {}},
        {"收款单",
         [](const TestCaller& c) { return c.combo("cmbdwmc")->currentText() + '|' + c.combo("cmbdwbh")->currentText(); },
         "甲*公司|K001", {}},
    };
    for (const Case& c : cases) {
        // A fresh caller for every case, so that text or calls left by the previous context cannot
        // make this one pass.
        TestCaller caller;
        ui.answerModal([](QWidget* w) {
            auto* p = static_cast<frmgetkh*>(w);
            search(*p, "客户编号", "K001");
            pressKey(p->msf->view(), Qt::Key_Return);   // 查完焦点在第一行，回车选中
            return 0;
        });
        frmgetkh::pick(&caller, QString::fromUtf8(c.context));
        EXPECT_EQ(c.written(caller), QString::fromUtf8(c.expected)) << c.context;
        EXPECT_EQ(caller.calls, c.calls) << c.context;
    }
}

TEST_F(PickerTest, UnknownContextWritesNothingAndStaysOpen)
{
    TestCaller caller;
    ui.answerModal([](QWidget* w) {
        auto* p = static_cast<frmgetkh*>(w);
        // QPointer turns null when the widget is destroyed, so it can be tested after a double
        // click that might have closed the picker.
        QPointer<QWidget> alive = p;
        listCategory(*p, "KA11");
        doubleClickCell(*p->msf, 1, 1);
        // A window closed with deleteLater would still exist at this point. Sending the deferred
        // deletes now makes such a close visible to the check below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(alive);
        if (alive) click(p, "cmdclose");
        return 0;
    });
    frmgetkh::pick(&caller, "没有这个情境");
    EXPECT_EQ(caller.combo("cmbkh")->currentText(), "");
    // The category is remembered even though the context was unknown and nothing was written.
    EXPECT_EQ(g_getkh_sc_lbbh, "KA11");
}

TEST_F(PickerTest, NextPickerOpensOnTheRememberedCategory)
{
    // Set before the picker is constructed, because the constructor selects the remembered
    // category and lists it; no key is pressed in this test.
    g_getkh_sc_lbbh = "KA1";
    frmgetkh p;
    ASSERT_FALSE(p.tv->selectedItems().isEmpty());
    EXPECT_EQ(platform::nodeCode(p.tv->selectedItems().first()), "KA1");
    EXPECT_EQ(column(*p.msf, 1), QStringList({"K003", "K002"}));
}

TEST_F(PickerTest, FrmfindContextsWriteTheQueryWindowByName)
{
    platform::registerWindow("frmfind", platform::Instancing::Single, [] { return new TestCaller("frmfind"); });
    auto* frmfind = static_cast<TestCaller*>(platform::loadWindow("frmfind"));
    frmfind->combo("cmbskddw")->setCurrentText("供");
    ui.answerModal([](QWidget* w) {
        auto* p = static_cast<frmgetgys*>(w);
        EXPECT_EQ(column(*p->msf, 1), QStringList({"S001", "S002"}));   // 按名称预查
        doubleClickCell(*p->msf, 1, 1);
        return 0;
    });
    frmgetgys::pick(frmfind, "收款单查询");
    EXPECT_EQ(frmfind->combo("cmbskddw")->currentText(), "供一");
    delete frmfind;
}

TEST_F(PickerTest, SupplierGoodsMovementPresearchesTheCodeBox)
{
    TestCaller caller;
    // Here the code box is filled and not the name box, so the search must run on 供应商编号; S00
    // matches both suppliers.
    caller.combo("cmbgysbh")->setCurrentText("S00");
    ui.answerModal([](QWidget* w) {
        auto* p = static_cast<frmgetgys*>(w);
        EXPECT_EQ(p->cmbxm->currentText(), "供应商编号");
        EXPECT_EQ(column(*p->msf, 1), QStringList({"S001", "S002"}));
        doubleClickCell(*p->msf, 2, 1);
        return 0;
    });
    frmgetgys::pick(&caller, "供应商商品动态表");
    EXPECT_EQ(caller.combo("cmbgys")->currentText(), "供二");
    EXPECT_EQ(caller.combo("cmbgysbh")->currentText(), "S002");
}

TEST_F(PickerTest, OtherPartnerCategoryListsOnlyItsOwnPartners)
{
    frmgetwldw p;
    // Unlike the customer picker, WA gives only W001. W002 appears when WA1 itself is listed, as
    // the second half shows.
    listCategory(p, "WA");
    EXPECT_EQ(column(*p.msf, 1), QStringList({"W001"}));
    EXPECT_EQ(p.msf->textMatrix(1, 3), "房东");

    TestCaller caller;
    ui.answerModal([](QWidget* w) {
        auto* picker = static_cast<frmgetwldw*>(w);
        listCategory(*picker, "WA1");
        doubleClickCell(*picker->msf, 1, 1);
        return 0;
    });
    frmgetwldw::pick(&caller, "查询");
    EXPECT_EQ(caller.edit("txtwldwwldwmc")->text(), "物业公司");
    EXPECT_EQ(caller.edit("txtwldwwldwbh")->text(), "W002");
    EXPECT_EQ(caller.calls, QStringList{"get_wldwxx(W002,编号)"});
    // This picker remembers its category in a variable of its own, apart from the one for
    // customers.
    EXPECT_EQ(g_getwldw_sc_lbbh, "WA1");
}

} // namespace
