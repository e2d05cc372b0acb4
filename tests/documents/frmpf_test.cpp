// 批发单窗口：各单位显示格式下的表格、表头各框与退货、作废的文字、换单据前清空、
// 找不到的单据与商品、按权限放开存盘；单价的修改与存盘（同一商品两行、只写改过的行、
// 结帐月份、权限、出错与锁时整个回滚）
#include "platform/numformat.h"
#include "documents_fixture.h"
#include "data/lists_kh.h"
#include "data/settings_htxtsz.h"
#include "data/settings_xtxx.h"
#include "documents/documents_windows.h"
#include "documents/frmjh.h"
#include "documents/frmpf.h"
#include "documents/doc_window.h"
#include "documents/pfd_save.h"
#include "fixtures/lockholder.h"
#include "platform/grid/flexgrid.h"
#include "platform/window/registry.h"
#include "platform/window/staff.h"
#include "support/widgets.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

using namespace testsupport;

namespace {

// Exercises the wholesale document window: display, rights, and the correction of unit prices and
// salesperson with its save. Loading fills the boxes and grid, Form_Activate opens the editable
// parts according to the current staff number, editPrice changes a line, and cmdsave_Click writes
// after a question. The save tests then read the tables back: document header, lines, stock
// ledger, salesperson records and customer total must move together or not at all. Most start from
// document 1, whose lines are 294, -5 and 48, total 337, with 50 received and 287 due.
struct FrmpfTest : docstest::DocumentsTest {
    std::unique_ptr<frmpf> w = std::make_unique<frmpf>();

    void editPrice(int row, const QString& typed)
    {
        w->msf->setRow(row);
        w->msf->setCol(pfcol::dj);
        // The click opens the edit box over the current cell, so row and column are set first.
        // Without the editing right the box stays hidden.
        w->msf_Click();
        // A failed assertion leaves this helper only; the calling test goes on and then fails on
        // its own comparisons.
        ASSERT_FALSE(w->tt->isHidden());
        w->tt->setEditText(typed);
        w->tt_accept();
    }
    // 打开单据，当前工号（超级用户）放开修改
    void open(long bh = 1)
    {
        w->msf_load(bh);
        // Loading alone does not grant editing; this step checks the current staff number and
        // unlocks the price cells and the save button.
        w->Form_Activate();
    }
    void save()
    {
        // The confirmation is queued first, since the save asks it before writing.
        ui.answer(ui::vbYes);
        w->cmdsave_Click();
    }
    static QString customerTotal() { return column("select [总金额] from [客户信息] where [客户编号]='K001'"); }
    QString header(const char* field, long bh = 1)
    {
        // A column name cannot be a bound parameter, so it is put into the text, while the
        // document number is bound.
        return scalar(QStringLiteral("select [%1] from [批发总表] where [批发单编号]=?").arg(QString::fromUtf8(field)),
                      {qint64(bh)})
            .toString();
    }
};

TEST_F(FrmpfTest, LinesFoldedToEachUnitMode)
{
    const QStringList stock{"120个", "", ""};   // CK01 的 10 盒；G002 为 0；CK02 没有行
    struct Case {
        int mode;
        QStringList q1, q2, q3;
        QList<int> widths;                     // 第 7 到 10 列
    } cases[] = {
        {1, {"147", "-1", "24"}, {"0", "0", "0"}, {"0", "0", "0"}, {0, 0, 0, 0}},
        {2, {"3", "-1", "0"}, {"12", "0", "2"}, {"0", "0", "0"}, {540, 600, 0, 0}},
        {3, {"3", "-1", "0"}, {"2", "0", "2"}, {"1", "0", "0"}, {540, 600, 540, 600}},
    };
    for (const Case& c : cases) {
        // The mode is set before the window is built, and a new window is made for each mode.
        g_dw_xsgs = c.mode;
        frmpf f;
        f.msf_load(1);
        const QList<QStringList> rows = gridRows(*f.msf, 1);
        ASSERT_EQ(rows.size(), 4) << c.mode;   // 三行与一个空行
        const QList<QStringList> want{
            {"1", "G001", "KG-1", "苹果", "500g", "个", c.q1[0], "盒", c.q2[0], "箱", c.q3[0], "2.00", "294.00", "CK01",
             stock[0], "12", "10", "1", "赠品", "6901"},
            {"2", "G002", "", "橙汁", "1L", "个", c.q1[1], "盒", c.q2[1], "箱", c.q3[1], "5.00", "-5.00", "CK01", stock[1],
             "0", "0", "1", "", "6902"},
            {"3", "G001", "KG-1", "苹果", "500g", "个", c.q1[2], "盒", c.q2[2], "箱", c.q3[2], "2.00", "48.00", "CK02",
             stock[2], "12", "10", "1", "", "6901"},
        };
        for (int r = 0; r < 3; ++r) EXPECT_EQ(rows[r], want[r]) << "mode " << c.mode << " line " << r + 1;
        EXPECT_EQ(rows[3], QStringList(pfcol::count, QString()));
        QList<int> widths;
        for (int col = 7; col <= 10; ++col) widths << f.msf->colWidth(col);
        EXPECT_EQ(widths, c.widths) << c.mode;
        // 有负数量的行从第 1 列起浅红，其他行白
        EXPECT_EQ(f.msf->cellBackColor(2, 1), QColor(255, 128, 128));
        EXPECT_EQ(f.msf->cellBackColor(2, 19), QColor(255, 128, 128));
        EXPECT_EQ(f.msf->cellBackColor(1, 1), QColor(Qt::white));
    }
    EXPECT_TRUE(ui.shown().isEmpty());
}

TEST_F(FrmpfTest, HeaderBoxesOfSaleAndReturnAndClearedBetweenLoads)
{
    w->msf_load(1);
    const QStringList sale{textOf(w.get(), "txtdjbh"), textOf(w.get(), "cmbkhbh"), textOf(w.get(), "cmbkh"),
                           textOf(w.get(), "txtkhlsh"), textOf(w.get(), "txtdrlsh"), textOf(w.get(), "txtrq"),
                           textOf(w.get(), "txtzdr"), textOf(w.get(), "txtbz"), textOf(w.get(), "txtkdjqbh"),
                           textOf(w.get(), "txtywy"), textOf(w.get(), "txtyhzh"), textOf(w.get(), "txtskqx"),
                           textOf(w.get(), "txthjje"), textOf(w.get(), "txtysk1"), textOf(w.get(), "txtql"),
                           textOf(w.get(), "txtysk2"), w->lbkd->text(), w->lbzt->text(), w->lbysk1->text(),
                           w->lbysk2->text()};
    // The total is 294 - 5 + 48 = 337, and the amount due is 337 - 50 - 0 = 287.
    EXPECT_EQ(sale, (QStringList{"0000001", "K001", "甲公司", "0000012", "0000003", "2024年05月06日", "ADMIN", "备'注",
                                 "02", "李四", "现金", "30", "337.00", "50.00", "0.00", "287.00", "正常开单", "有效单据",
                                 "实收金额：", "应收帐款："}));
    EXPECT_FALSE(w->chkcjtzd->isChecked());

    // 退货、作废、差价调整，客户不在列表里，没有行：上一张的内容一点不留
    w->msf_load(2);
    EXPECT_EQ(textOf(w.get(), "cmbkhbh"), "K999");
    EXPECT_EQ(textOf(w.get(), "cmbkh"), "");
    EXPECT_EQ(textOf(w.get(), "txtywy"), "");
    EXPECT_EQ(textOf(w.get(), "txtyhzh"), "");
    EXPECT_EQ((QStringList{textOf(w.get(), "txthjje"), textOf(w.get(), "txtysk1"), textOf(w.get(), "txtql"),
                           textOf(w.get(), "txtysk2")}),
              (QStringList{"-100.00", "-40.00", "-5.00", "-55.00"}));
    EXPECT_EQ((QStringList{w->lbkd->text(), w->lbzt->text(), w->lbysk1->text(), w->lbysk2->text()}),
              (QStringList{"退货开单", "作废单据", "实付金额：", "应付帐款："}));
    EXPECT_TRUE(w->chkcjtzd->isChecked());
    EXPECT_EQ(w->msf->rows(), 2);
    EXPECT_EQ(gridRow(*w->msf, 1), QStringList(pfcol::count, QString()));

    // 再换回正常单：设计时的标题
    w->msf_load(1);
    EXPECT_EQ(w->lbysk1->text(), "实收金额：");
    EXPECT_FALSE(w->chkcjtzd->isChecked());
    EXPECT_TRUE(ui.shown().isEmpty());
}

TEST_F(FrmpfTest, MissingDocumentAndMissingGoodsAreReported)
{
    // A full document is loaded first, so that any box the failed load does not clear would show
    // up below.
    w->msf_load(1);
    w->msf_load(99);
    EXPECT_EQ(ui.texts(), QStringList{"找不到单据：0000099"});
    EXPECT_EQ(textOf(w.get(), "txtdjbh"), "0000099");
    for (const char* box : {"cmbkhbh", "cmbkh", "txtrq", "txthjje", "txtywy", "txtbz"})
        EXPECT_EQ(textOf(w.get(), box), "") << box;
    EXPECT_EQ(w->lbkd->text(), "");
    EXPECT_EQ(w->msf->rows(), 2);

    ui.clear();
    ui.expectBox("不能找到商品：G404");
    w->msf_load(3);
    EXPECT_EQ(ui.texts(), QStringList{"不能找到商品：G404 的信息！"});
    EXPECT_EQ(w->msf->rows(), 5);
    EXPECT_EQ(w->msf->textMatrix(1, pfcol::spbh), "G002");
    EXPECT_EQ(w->msf->textMatrix(2, pfcol::spbh), "");
    EXPECT_EQ(w->msf->textMatrix(3, pfcol::spbh), "");
}

TEST_F(FrmpfTest, SuperUserRightOpensTheCorrection)
{
    w->msf_load(1);
    w->lock_all();
    struct Case {
        const char* gh;
        bool save;
    } cases[] = {{"ADMIN", true}, {"b01", false}, {"Z99", false}};   // Z99 不在列表里：保持上一个状态
    // Z99 follows b01 on purpose: an unlisted number keeps the state before it, here the locked
    // one. The lower case b01 must match B01 in the staff list. The total box stays locked for all
    // three.
    for (const Case& c : cases) {
        platform::setMainStaffNumber(QString::fromUtf8(c.gh));
        w->Form_Activate();
        EXPECT_EQ(!w->cmdsave->isHidden(), c.save) << c.gh;
        EXPECT_EQ(w->cmdsave->isEnabled(), c.save) << c.gh;
        EXPECT_EQ(w->txtywy->isEnabled(), c.save) << c.gh;
        EXPECT_FALSE(w->txthjje->isEnabled());
    }
    // 没有权限时单价格子不打开编辑框
    w->msf->setRow(1);
    w->msf->setCol(pfcol::dj);
    w->msf_Click();
    EXPECT_TRUE(w->tt->isHidden());
}

TEST_F(FrmpfTest, PriceEditRecomputesLineTotalAndReceivable)
{
    w->msf_load(1);
    w->Form_Activate();
    // 24 × 1.5 = 36 replaces 48, so the total becomes 294 - 5 + 36 = 325 and the amount due 325 -
    // 50 = 275.
    editPrice(3, "1.5");
    EXPECT_EQ(w->msf->textMatrix(3, pfcol::dj), "1.50");
    EXPECT_EQ(w->msf->textMatrix(3, pfcol::je), "36.00");
    EXPECT_EQ(textOf(w.get(), "txthjje"), "325.00");
    EXPECT_EQ(textOf(w.get(), "txtysk2"), "275.00");
    // Text without a leading number counts as 0, which leaves -5 + 36 = 31.
    editPrice(1, "abc");   // 开头不是数：单价与金额为零
    EXPECT_EQ(w->msf->textMatrix(1, pfcol::je), "0.00");
    EXPECT_EQ(textOf(w.get(), "txthjje"), "31.00");
    // The cell keeps 2.005 and shows 2.01. The line total is 147 × 2.005 = 294.735, shown as
    // 294.74; multiplying the displayed price would give 295.47.
    editPrice(1, "2.005");   // 按键入的值乘，金额格式只管显示
    EXPECT_EQ(w->msf->textMatrix(1, pfcol::dj), "2.01");
    EXPECT_EQ(w->msf->cellMoney(1, pfcol::dj), dao::Money::fromString("2.005"));
    EXPECT_EQ(w->msf->textMatrix(1, pfcol::je), "294.74");
    EXPECT_EQ(w->msf->cellMoney(1, pfcol::je), dao::Money::fromString("294.735"));
    // 别的列只收起编辑框
    w->msf->setRow(1);
    w->msf->setCol(pfcol::je);
    w->msf_Click();
    EXPECT_TRUE(w->tt->isHidden());
}

TEST_F(FrmpfTest, SaveWritesOnlyTheEditedLineByItsOwnRow)
{
    w->msf_load(1);
    w->Form_Activate();
    editPrice(3, "1.5");   // 第二行 G001（仓库 CK02）；第一行 G001 不动
    w->txtywy->setEditText(QStringLiteral("王五"));
    ui.answer(ui::vbYes);
    w->cmdsave_Click();
    EXPECT_EQ(ui.texts(), QStringList{"注：允许修改项目：业务员，商品的销售单价\n您确认要保存修改吗？"});

    EXPECT_EQ(column("select [单价] from [批发明细表] where [批发单编号]=1 order by [id]"), "2,5,1.5");
    EXPECT_EQ(column("select [金额] from [批发明细表] where [批发单编号]=1 order by [id]"), "294,-5,36");
    // The stock ledger holds sales with the opposite sign, so the line total 36 is stored as -36.
    EXPECT_EQ(column("select [实际金额] from [库存动态表] where [单据编号]=1 order by [id]"), "-294,5,-36");
    EXPECT_EQ(header("合计金额"), "325");
    EXPECT_EQ(header("应收款"), "275");
    EXPECT_EQ(header("业务员"), "Y02");
    EXPECT_EQ(header("已收款"), "50");
    // The customer total moves by the difference only: 1000 + (325 - 337) = 988.
    EXPECT_EQ(column("select [总金额] from [客户信息] where [客户编号]='K001'"), "988");
    EXPECT_EQ(g_kh_zje(1), dao::Money::fromInt(988));   // 客户列表重新载入
    // The typed name 王五 is stored as the code Y02, and all three salesperson records go over to
    // it, not just the one of the edited line.
    EXPECT_EQ(column("select printf('%s:%s:%g:%g',[业务员],[商品编号],[销售数量],[销售金额]) from [业务员商品记录] "
                     "where [单据编号]=1 order by rowid"),
              "Y02:G001:147:294,Y02:G002:-1:-5,Y02:G001:24:36");

    // 再存一次：客户的总金额只按差额变（这次为零）
    ui.answer(ui::vbYes);
    w->cmdsave_Click();
    EXPECT_EQ(column("select [总金额] from [客户信息] where [客户编号]='K001'"), "988");

    // 业务员为空：单据没有业务员，也没有业务员商品记录
    w->txtywy->setEditText(QString());
    ui.answer(ui::vbYes);
    w->cmdsave_Click();
    EXPECT_EQ(header("业务员"), "");
    EXPECT_EQ(scalar("select count(*) from [业务员商品记录] where [单据编号]=1").toInt(), 0);

    // 回答“否”什么也不写
    editPrice(1, "9");
    ui.answer(ui::vbNo);
    w->cmdsave_Click();
    EXPECT_EQ(column("select [单价] from [批发明细表] where [批发单编号]=1 order by [id]"), "2,5,1.5");
}

TEST_F(FrmpfTest, ReturnDocumentMovesItsNegatedTotalsByTheLineChange)
{
    // A return stores its totals negated, while its lines and the window show positive figures.
    exec("UPDATE [批发总表] SET [退货]=1, [合计金额]=-337, [已收款]=-50, [应收款]=-287 WHERE [批发单编号]=1");
    open();
    EXPECT_EQ(textOf(w.get(), "txthjje"), "337.00");
    editPrice(3, "1.5");   // 行金额 48 → 36
    save();
    // The line falls by 12, so the negated total rises by 12, from -337 to -325, and the customer
    // total goes up from 1000 to 1012.
    EXPECT_EQ(header("合计金额"), "-325");
    EXPECT_EQ(header("应收款"), "-275");
    // Only the edited line's ledger entry is rewritten, now with the positive sign of a return;
    // the other two keep the fixture's values.
    EXPECT_EQ(column("select [实际金额] from [库存动态表] where [单据编号]=1 order by [id]"), "-294,5,36");
    EXPECT_EQ(customerTotal(), "1012");
    EXPECT_EQ(column("select printf('%g:%g',[销售退货数量],[销售退货金额]) from [业务员商品记录] "
                     "where [单据编号]=1 order by rowid"),
              "147:294,-1:-5,24:36");
    EXPECT_EQ(textOf(w.get(), "txthjje"), "325.00");
}

TEST_F(FrmpfTest, SaveWritesTheLoadedDocumentWhateverTheNumberBoxShows)
{
    const auto doc3 = [&] {
        return column("select [单价]||'/'||[金额] from [批发明细表] where [批发单编号]=3 order by [id]") + "|" +
               header("合计金额", 3) + "|" + header("应收款", 3);
    };
    const QString before = doc3();
    open();
    pressKey(w->txtdjbh, Qt::Key_3, Qt::NoModifier, "3");   // 编号框只显示，打不进字
    EXPECT_EQ(w->txtdjbh->text(), "0000001");
    editPrice(3, "1.5");
    // Sets the box from code, which the keyboard cannot do. The save must still go to document 1,
    // the one that was loaded, and leave document 3 as it was.
    w->txtdjbh->setText("0000003");
    save();
    EXPECT_EQ(header("合计金额"), "325");
    EXPECT_EQ(column("select [金额] from [批发明细表] where [批发单编号]=1 order by [id]"), "294,-5,36");
    EXPECT_EQ(doc3(), before);
    EXPECT_EQ(customerTotal(), "988");
}

TEST_F(FrmpfTest, SaveAddsTheLineChangeToWhatAnotherWorkstationStoredMeanwhile)
{
    open();
    editPrice(3, "1.5");   // 行金额 48 → 36
    // 另一台电脑在这期间收了 100 元，又把第一行改成 300 元（单据与客户的合计跟着变）
    EXPECT_EQ(fixtures::otherProcess(mainDbPath(),
                                     {"UPDATE [批发总表] SET [已收款]=150, [应收款]=193, [合计金额]=343 WHERE [批发单编号]=1",
                                      "UPDATE [批发明细表] SET [金额]=300 WHERE [id]=1",
                                      "UPDATE [客户信息] SET [总金额]=1006 WHERE [客户编号]='K001'",
                                      "SELECT 1"}),
              "1");
    save();
    // The save adds its own change of -12 to the stored figures instead of writing the window's:
    // 343 - 12 = 331, 193 - 12 = 181, and for the customer 1006 - 12 = 994. Writing the loaded
    // totals would lose the 100 received meanwhile.
    EXPECT_EQ(header("合计金额"), "331");
    EXPECT_EQ(header("应收款"), "181");
    EXPECT_EQ(header("已收款"), "150");
    EXPECT_EQ(customerTotal(), "994");
    EXPECT_EQ(column("select [销售金额] from [业务员商品记录] where [单据编号]=1 order by rowid"), "300,-5,36");
    // 窗口显示存下的数
    EXPECT_EQ((QStringList{textOf(w.get(), "txthjje"), textOf(w.get(), "txtysk1"), textOf(w.get(), "txtysk2")}),
              (QStringList{"331.00", "150.00", "181.00"}));
}

// 本机载入业务员之后，别的电脑把 王五 这个名字给了另一个业务员，或删掉了他：存盘按表里现在叫这个名字的记
TEST_F(FrmpfTest, ATypedSalespersonRenamedOrRemovedElsewhereIsTakenAsTheTableHoldsIt)
{
    open();
    w->txtywy->setEditText(QStringLiteral("王五"));
    // The list loaded here still links 王五 to Y02, while the table now gives that name to Y09. The
    // save has to look the name up in the table.
    fixtures::otherProcess(mainDbPath(), {"UPDATE [业务员信息] SET [业务员]='王五老' WHERE [业务员编号]='Y02'",
                                          "INSERT INTO [业务员信息]([业务员],[业务员编号]) VALUES ('王五','Y09')"});
    save();
    EXPECT_EQ(header("业务员"), "Y09");
    EXPECT_EQ(column("select distinct [业务员] from [业务员商品记录] where [单据编号]=1"), "Y09");

    fixtures::otherProcess(mainDbPath(), {"DELETE FROM [业务员信息] WHERE [业务员]='王五'"});
    editPrice(3, "1.5");
    // The name is gone from the table, so after the confirmation the save stops with a message,
    // and the price edit made along with it is not written either.
    ui.answer(ui::vbYes).expectBox("输入的业务员有误，请查对！");
    w->cmdsave_Click();
    EXPECT_EQ(header("业务员"), "Y09");
    EXPECT_EQ(column("select [单价] from [批发明细表] where [批发单编号]=1 order by [id]"), "2,5,2");
}

TEST_F(FrmpfTest, VoidDocumentCorrectionLeavesTheCustomerTotal)
{
    exec("UPDATE [批发总表] SET [状态]='作废' WHERE [批发单编号]=1");
    open();
    editPrice(3, "1.5");
    save();
    EXPECT_EQ(header("合计金额"), "325");
    // The header is corrected to 325, but a voided document does not count towards the customer
    // total, so that stays at 1000.
    EXPECT_EQ(customerTotal(), "1000");
    EXPECT_EQ(g_kh_zje(1), dao::Money::fromInt(1000));
}

// 单价按键入的值存，与金额的显示格式无关；格式只改显示的文字
TEST_F(FrmpfTest, TypedPricesAreStoredAsTypedUnderEveryMoneyPattern)
{
    struct Case {
        const char* pattern;
        const char* typed;
        const char* shownPrice;
        const char* shownTotal;
        const char* price, *amount, *total, *due, *customer;   // 存下的
    } cases[] = {
        {"#,##0.00", "1000", "1,000.00", "24,289.00", "1000", "24000", "24289", "24239", "24952"},
        {"#,##0.00", "1,000", "1,000.00", "24,289.00", "1000", "24000", "24289", "24239", "24952"},
        {"0.0", "1000", "1000.0", "24289.0", "1000", "24000", "24289", "24239", "24952"},
        {"#,##0.00", "2.05", "2.05", "338.20", "2.05", "49.2", "338.2", "288.2", "1001.2"},
        {"0.0", "2.05", "2.1", "338.2", "2.05", "49.2", "338.2", "288.2", "1001.2"},
    };
    // With 1000 typed, the line is 24 × 1000 = 24000, the total 294 - 5 + 24000 = 24289, the
    // amount due 24239 and the customer total 1000 + (24289 - 337) = 24952. With 2.05 the line is
    // 49.2, also under the pattern 0.0, which shows the price as 2.1.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " " + c.typed);
        // All rounds correct the same document, so line, header and customer are put back first;
        // otherwise the differences would build on the round before.
        exec("UPDATE [批发明细表] SET [单价]=2, [金额]=48 WHERE [id]=3");
        exec("UPDATE [批发总表] SET [合计金额]=337, [应收款]=287 WHERE [批发单编号]=1");
        exec("UPDATE [客户信息] SET [总金额]=1000 WHERE [客户编号]='K001'");
        // The pattern is set before the window is built and loaded, so that its text uses it from
        // the start.
        g_dj_xsd = QString::fromUtf8(c.pattern);
        frmpf f;
        f.msf_load(1);
        f.Form_Activate();
        f.msf->setRow(3);
        f.msf->setCol(pfcol::dj);
        f.msf_Click();
        f.tt->setEditText(QString::fromUtf8(c.typed));
        f.tt_accept();
        EXPECT_EQ(f.msf->textMatrix(3, pfcol::dj), c.shownPrice);
        EXPECT_EQ(textOf(&f, "txthjje"), c.shownTotal);
        ui.answer(ui::vbYes);
        f.cmdsave_Click();
        EXPECT_EQ(scalar("select printf('%g/%g',[单价],[金额]) from [批发明细表] where [id]=3").toString(),
                  QString::fromUtf8(c.price) + "/" + c.amount);
        EXPECT_EQ(header("合计金额") + "/" + header("应收款"), QString::fromUtf8(c.total) + "/" + c.due);
        EXPECT_EQ(customerTotal(), c.customer);
    }
}

TEST_F(FrmpfTest, OutOfRangePriceIsRefusedAtTheCell)
{
    open();
    ui.answer(ui::vbOK);
    // The value is refused when the edit is accepted, not at the save: after the message the box
    // closes and price, line total and sums keep their old figures.
    editPrice(3, "1e15");
    EXPECT_EQ(ui.texts(), QStringList{platform::kTypedOutOfRange});
    EXPECT_TRUE(w->tt->isHidden());
    EXPECT_EQ(w->msf->cellMoney(3, pfcol::dj), dao::Money::fromInt(2));
    EXPECT_EQ((QStringList{w->msf->textMatrix(3, pfcol::dj), w->msf->textMatrix(3, pfcol::je),
                           textOf(w.get(), "txthjje"), textOf(w.get(), "txtysk2")}),
              (QStringList{"2.00", "48.00", "337.00", "287.00"}));
    save();   // 拒收的行不算改过
    EXPECT_EQ(column("select printf('%g/%g',[单价],[金额]) from [批发明细表] where [批发单编号]=1 order by [id]"),
              "2/294,5/-5,2/48");
    EXPECT_EQ(header("合计金额"), "337");
}

TEST_F(FrmpfTest, SaveRefusedWithoutRightOrInAClosedMonth)
{
    const QString before = column("select [单价]||'/'||[金额] from [批发明细表] order by [id]")
                           + column("select [总金额] from [客户信息]") + header("合计金额");
    const auto unchanged = [&] {
        return column("select [单价]||'/'||[金额] from [批发明细表] order by [id]") +
               column("select [总金额] from [客户信息]") + header("合计金额");
    };
    const PfdCorrection c{1, "Y01", {{1, dao::Money::fromInt(9)}}, QString()};

    platform::setMainStaffNumber("B01");
    EXPECT_EQ(save_pfd_correction(c), PfdSaveResult::NoRight);
    platform::setMainStaffNumber("Z99");   // 不在员工列表里：不能存
    EXPECT_EQ(save_pfd_correction(c), PfdSaveResult::NoRight);
    // Only the unlisted number brings a message; B01 was refused before it without one.
    EXPECT_EQ(ui.texts(), QStringList{"找不到工号:Z99"});
    EXPECT_EQ(unchanged(), before);

    ui.clear();
    platform::setMainStaffNumber(fixtures::kStaffNo);
    // The document is dated 6 May 2024 and so falls in the month closed here. The staff number is
    // put back first, so that the right is not the reason for the refusal.
    exec("INSERT INTO [结帐月份] ([结帐月份]) VALUES ('2024年05月')");
    EXPECT_EQ(save_pfd_correction(c), PfdSaveResult::ClosedMonth);
    EXPECT_EQ(ui.texts(), QStringList{"单据日期必须在结帐月份之后，请查对！"});
    EXPECT_EQ(unchanged(), before);
}

TEST_F(FrmpfTest, FailedSaveRollsBackEverything)
{
    // Takes in each table the save writes to, so that a partial write in any of them changes the
    // text.
    const auto state = [&] {
        return column("select [单价]||'/'||[金额] from [批发明细表] order by [id]") + "|" +
               column("select [实际金额] from [库存动态表] order by [id]") + "|" +
               column("select [总金额] from [客户信息]") + "|" + header("合计金额") + header("业务员") + "|" +
               column("select [业务员] from [业务员商品记录]");
    };
    const QString before = state();
    w->msf_load(1);
    w->Form_Activate();
    editPrice(3, "1.5");
    w->txtywy->setEditText(QStringLiteral("王五"));

    // 最后一步出错：前面写的全部撤销
    exec("CREATE TRIGGER [t_fail] BEFORE UPDATE OF [合计金额] ON [批发总表] BEGIN SELECT RAISE(ABORT,'boom'); END");
    // Two answers are needed: yes to the confirmation, then OK to the error box.
    ui.answer(ui::vbYes).answer(ui::vbOK);
    w->cmdsave_Click();
    ASSERT_EQ(ui.shown().size(), 2);
    EXPECT_TRUE(ui.lastText().startsWith("ERR:")) << ui.lastText().toStdString();
    EXPECT_EQ(state(), before);
    exec("DROP TRIGGER [t_fail]");

    // 另一个进程锁着主库：重试之后报“网络忙”，什么也没写
    ui.clear();
    // A short wait of 50 ms keeps the retries against the locked database quick; the longer one is
    // set again once the lock is gone.
    dao::DBEngine().setBusyTimeout(50);
    {
        // The lock lasts as long as this object, so the closing brace frees the database before
        // the save is tried again.
        fixtures::LockHolder holder(mainDbPath());
        ui.answer(ui::vbYes).answer(ui::vbOK);
        w->cmdsave_Click();
    }
    dao::DBEngine().setBusyTimeout(3000);
    ASSERT_EQ(ui.shown().size(), 2);
    EXPECT_TRUE(ui.lastText().startsWith("网络忙，请稍后重试!")) << ui.lastText().toStdString();
    EXPECT_EQ(state(), before);

    // 锁放开后同样的修改存得进去
    ui.answer(ui::vbYes);
    // The price edit is still in the window after two failed saves, so it need not be typed again.
    w->cmdsave_Click();
    EXPECT_EQ(header("合计金额"), "325");
}

TEST_F(FrmpfTest, OpenedByNumberFromOtherWindowsAndRefilled)
{
    // The show functions find their windows through the registry, so registering comes first.
    register_documents_windows();
    show_pfd(1);
    auto* f = dynamic_cast<frmpf*>(platform::loadedWindow("frmpf"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->txtdjbh->text(), "0000001");
    // Opening by number locks the document, and showing it then unlocks the correction for the
    // superuser: the salesperson opens, the total stays locked.
    EXPECT_FALSE(f->txthjje->isEnabled());
    EXPECT_TRUE(f->txtywy->isEnabled());       // 超级用户：显示之后放开
    EXPECT_FALSE(f->cmdsave->isHidden());
    show_pfd(2);                               // 同一个窗口换成另一张
    EXPECT_EQ(platform::loadedWindow("frmpf"), f);
    EXPECT_EQ(f->txtdjbh->text(), "0000002");

    show_jhd(1);
    auto* j = dynamic_cast<frmjh*>(platform::loadedWindow("frmjh"));
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->txtdjbh->text(), "0000001");
    EXPECT_FALSE(j->cmbgysbh->isEnabled());
    show_zcd(2);
    ASSERT_NE(platform::loadedWindow("frmzcd"), nullptr);
    EXPECT_TRUE(ui.shown().isEmpty()) << ui.texts().join('\n').toStdString();
}

} // namespace
