// 窗口：帐簿的表格与钻取到明细、明细的拒绝与未结清的样子、帐龄的单个编号、超期与欠款超上限的表格和单据按钮、
// 应付一边的窗口、登录后的提示（快速检查为假时不载入窗口）；每个窗口都真的显示一次。
#include "data/settings_xtxx.h"
#include "documents/documents_windows.h"
#include "documents/frmjh.h"
#include "documents/frmpf.h"
#include "platform/window/registry.h"
#include "platform/window/staff.h"
#include "receivables/frmcqysk.h"
#include "receivables/frmqkcsx.h"
#include "receivables/frmyskzb.h"
#include "receivables/frmyskzbmx.h"
#include "receivables/frmyskzlfx.h"
#include "receivables/receivables_windows.h"
#include "print/printprogram.h"
#include "receivables_fixture.h"
#include "shell/startup.h"
#include "support/widgets.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>

using namespace receivables;
using testsupport::click;
using testsupport::gridRow;

namespace {

// Adds window registration and a staff number to the data of the base fixture. A test opens a
// window by its registered name, types into its boxes, refreshes and reads the grid back. Message
// boxes are announced to ui before the action that raises them, and a pending count of 0
// afterwards shows that the announced box really came up.
struct Windows : receivables_test::Receivables {
    void SetUp() override
    {
        Receivables::SetUp();
        register_receivables_windows();
        register_documents_windows();
        platform::setMainStaffNumber("ADMIN");
    }
    void TearDown() override
    {
        // loadedWindow gives null for a name that the test did not open, so one list serves the
        // whole fixture. The deletion matters because tests check that frmpf or an alert window is
        // not loaded, and a window left over from an earlier test would break that.
        for (const char* n : {"frmyskzb", "frmyskzbmx", "frmyfkzb", "frmyfkzbmx", "frmyskzlfx", "frmyfkzlfx", "frmcqysk",
                              "frmcqyfk", "frmqkcsx", "frmpf", "frmjh"})
            if (QWidget* w = platform::loadedWindow(n)) delete w;
        platform::setMainStaffNumber(QString());
    }
    template <class W>
    static W* open(const char* name)
    {
        // The result is null when the name opens a window of another class, which is what the
        // ASSERT_TRUE after a call catches.
        return dynamic_cast<W*>(platform::openWindow(QString::fromLatin1(name)));
    }
    static void period(report::ReportWindow* w, const char* from, const char* to)
    {
        w->txtsj1->setText(from);
        // A null end date leaves the second box as it is.
        if (to) w->txtsj2->setText(to);
    }
};

TEST_F(Windows, BookShowsTheRowsAndDrillsIntoTheDetailOfTheSelectedCustomer)
{
    auto* w = open<frmyskzb>("frmyskzb");
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    // The two boxes get different date notations on purpose: the figures below come out right only
    // if both are understood.
    period(w, "2024年03月10日", "2024-03-31");
    w->cmdref_Click();
    ASSERT_EQ(w->msf->rows(), 5);
    EXPECT_EQ(gridRow(*w->msf, 0), (QStringList{"客户编号", "客户名称", "期初应收款", "本期发生", "本期收回", "本期去零", "期末应收款"}));
    // Closing is opening plus new debt, less money received, less rounding: 398.00 + 960.00 -
    // 570.00 - 5.50 = 782.50. The total row follows the same sum from 448.00 to 832.50.
    EXPECT_EQ(gridRow(*w->msf, 1), (QStringList{"K1", "甲", "398.00", "960.00", "570.00", "5.50", "782.50"}));
    EXPECT_EQ(gridRow(*w->msf, 4), (QStringList{"合 计", "", "448.00", "960.00", "570.00", "5.50", "832.50"}));

    // 合计行上：先选中客户
    w->msf->setRow(4);
    ui.expectBox("请先选中客户。");
    click(w, "cmdmxb");
    EXPECT_EQ(ui.pending(), 0);

    w->msf->setRow(1);
    click(w, "cmdmxb");
    auto* mx = dynamic_cast<frmyskzbmx*>(platform::loadedWindow("frmyskzbmx"));
    ASSERT_TRUE(mx);
    // The drill-down hands over the code and the start date exactly as typed, and the detail has
    // already refreshed itself: its rows are there without a click on its own button.
    EXPECT_EQ(mx->cmbbh->currentText(), "K1");
    EXPECT_EQ(mx->txtsj1->text(), "2024年03月10日");
    ASSERT_EQ(mx->msf->rows(), 10);
    EXPECT_EQ(gridRow(*mx->msf, 4), (QStringList{"2024-03-12", "K1", "甲", "批发单", "", "1000.00", "", "5.00", "1473.00", "2"}));
    EXPECT_EQ(gridRow(*mx->msf, 6), (QStringList{"2024-03-20", "K1", "甲", "去零", "批发单 0000002", "", "", "0.50", "1372.50", "2"}));
    // 1388.00 - 600.00 - 5.50 gives the 782.50 of the book. The owed side is 428.00 above the
    // book's 960.00 and the received side 30.00 above its 570.00; the difference, 398.00, is the
    // opening balance.
    EXPECT_EQ(gridRow(*mx->msf, 9), (QStringList{"", "", "", "合 计", "", "1388.00", "600.00", "5.50", "782.50", ""}));
}

TEST_F(Windows, DetailRefusesAnUnknownCodeAndShowsTheOutstandingView)
{
    auto* w = open<frmyskzbmx>("frmyskzbmx");
    period(w, "2024-03-10", "2024-03-31");
    w->cmbmc->setEditText("甲");
    w->cmbbh->setEditText("K9");
    // The name box holds a valid customer, yet the unknown code is refused: the code box takes
    // precedence over the name box.
    ui.expectBox("客户资料里没有“K9”，请查对！");
    w->cmdref_Click();
    EXPECT_EQ(w->msf->rows(), 1);

    // Lower case is typed here and must still find K1.
    w->cmbbh->setEditText("k1");
    click(w, "chkyjqdj");                         // 单击：两个日期框跟着这个框
    EXPECT_FALSE(w->txtsj1->isEnabled());
    EXPECT_FALSE(w->chkyjqdj->isChecked());
    click(w, "imgsj1");                           // 不可用的日期框：日历不打开
    w->cmdref_Click();                            // 日期框不可用时照样读日期
    const int n = w->msf->rows();
    ASSERT_EQ(n, 11);                             // 表头、期初、五行单据与付款、一行去零、空行、两行不计时间段
    // Receipts get no row of their own in this view. They must not drop out of the arithmetic,
    // which the running balance in row 7 checks below.
    for (int r = 1; r < n; ++r) EXPECT_NE(w->msf->textMatrix(r, 3), "收款单") << r;
    // This row ignores the dates typed above: 2000.00 - 1200.00 - 5.50 = 794.50, which is 12.00
    // more than the balance at the end of the period.
    EXPECT_EQ(gridRow(*w->msf, n - 2), (QStringList{"结余总帐", "", "(不计时间段)", "", "", "2000.00", "1200.00", "5.50", "794.50", ""}));
    EXPECT_EQ(gridRow(*w->msf, n - 1), (QStringList{"收款分配后余额", "", "(不计时间段)", "", "", "", "40.00", "", "", ""}));
    EXPECT_EQ(w->msf->textMatrix(7, 8), "782.50");  // 余额照样算进了收款

    // 查看单据：期初行什么也不做，单据行打开只读的批发单
    w->msf->setRow(1);
    click(w, "cmdckdj");
    EXPECT_FALSE(platform::loadedWindow("frmpf"));
    w->msf->setRow(2);
    click(w, "cmdckdj");
    auto* pf = dynamic_cast<frmpf*>(platform::loadedWindow("frmpf"));
    ASSERT_TRUE(pf);
    EXPECT_EQ(pf->txtdjbh->text(), "9000001");
    EXPECT_FALSE(pf->txthjje->isEnabled());
}

TEST_F(Windows, AgeingListsOneRowForATypedCodeAndNothingWithoutPartners)
{
    // Dated so that its age on 2024-03-31 is exactly 30 days, the last day that still belongs to
    // the first band.
    wholesale(60, "K2", "2024-03-01 00:00:00", "0", "0", "70");
    auto* w = open<frmyskzlfx>("frmyskzlfx");
    w->txtsj1->setText("2024年03月31日");
    w->cmbbh->setEditText("k2");
    w->cmbmc->setEditText("随便");           // 编号框说出单位：名称框随后显示它的名称
    w->cmdref_Click();
    ASSERT_EQ(w->msf->rows(), 3);
    // The code column repeats the code as it was typed, in lower case, while the name comes from
    // the customer record and not from the text in the name box.
    EXPECT_EQ(gridRow(*w->msf, 1), (QStringList{"k2", "乙", "70.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "70.00"}));
    EXPECT_EQ(w->msf->textMatrix(2, 0), "合计");

    w->txtsj1->setText("不是日期");
    ui.expectBox("请先输入分析的截止时间。");
    w->cmdref_Click();
    // A refused refresh also clears the three rows of the previous one, so no old figures stay
    // under a date that could not be read.
    EXPECT_EQ(w->msf->rows(), 1);

    // The same class serves both sides; the name it is opened under decides whether it reports
    // customers or suppliers.
    auto* yf = open<frmyskzlfx>("frmyfkzlfx");
    yf->txtsj1->setText("2024-03-31");
    yf->cmdref_Click();
    ASSERT_EQ(yf->msf->rows(), 4);              // G1、G2 与合计
    EXPECT_EQ(gridRow(*yf->msf, 2).mid(0, 3), (QStringList{"G1", "供甲", "398.70"}));   // 供乙在前
    exec("DELETE FROM [供应商信息]");
    // The supplier list is also held in memory, so emptying the table alone would leave it filled.
    g_gysxx.clear();
    yf->cmbbh->setEditText("");
    yf->cmdref_Click();
    EXPECT_EQ(yf->msf->rows(), 1);              // 没有供应商：只有表头
}

TEST_F(Windows, OverdueListOpensDocumentsOnlyFromDocumentRows)
{
    exec("UPDATE [批发总表] SET [收款期限]='2020年01月01日' WHERE [批发单编号] IN (2,5)");
    auto* w = open<frmcqysk>("frmcqysk");
    w->cmdref_Click();
    ASSERT_EQ(w->msf->rows(), 4);
    EXPECT_EQ(gridRow(*w->msf, 1), (QStringList{"1", "甲", "0000001", "0000001", "994.50", "2020年01月01日",
                                                 "2024-03-12 00:00:00", "正常", "2"}));
    // 994.50 + 10.00 from the two overdue documents. The total row has no document number, so the
    // button must open nothing there.
    EXPECT_EQ(gridRow(*w->msf, 3), (QStringList{"", "合计", "", "", "1004.50", "", "", "", ""}));
    w->msf->setRow(3);
    click(w, "cmddj");
    EXPECT_FALSE(platform::loadedWindow("frmpf"));
    // A double click on a document row does the same as the button, here for the second document.
    testsupport::doubleClickCell(*w->msf, 2, 1);
    auto* pf = dynamic_cast<frmpf*>(platform::loadedWindow("frmpf"));
    ASSERT_TRUE(pf);
    EXPECT_EQ(pf->txtdjbh->text(), "0000005");
}

TEST_F(Windows, DatabaseErrorsShowTheConventionsMessageAndLeaveTheHeader)
{
    // The three payables windows below depend on this table, so each refresh runs into a database
    // error.
    exec("DROP TABLE [进货总表]");
    for (const char* name : {"frmyfkzb", "frmyfkzlfx", "frmcqyfk"}) {
        SCOPED_TRACE(name);
        auto* w = open<report::ReportWindow>(name);
        ASSERT_TRUE(w);
        // Not each of these windows has both date boxes; a missing one is a null pointer.
        if (w->txtsj1) w->txtsj1->setText("2024-03-01");
        if (w->txtsj2) w->txtsj2->setText("2024-03-31");
        ui.expectBox("ERR:");
        w->cmdref_Click();
        EXPECT_EQ(ui.pending(), 0);
        EXPECT_EQ(w->msf->rows(), 1);
        // The print button must be usable again even though the refresh ended in an error.
        EXPECT_TRUE(w->cmdprn->isEnabled());
    }
}

TEST_F(Windows, StartupAlertsSkipWindowsWhoseQuickCheckFindsNothing)
{
    // Makes purchases overdue while wholesale documents and credit limits stay as they are, so one
    // of the three alerts has something to show.
    exec("UPDATE [进货总表] SET [付款期限]='2020年01月01日'");
    g_ts_cqyfk = g_ts_cqysk = g_ts_qkcsx = 1;
    open_alerts();
    auto* yf = dynamic_cast<frmcqysk*>(platform::loadedWindow("frmcqyfk"));
    ASSERT_TRUE(yf);
    EXPECT_TRUE(yf->isVisible());
    QCoreApplication::processEvents();            // 刷新排在事件循环里
    EXPECT_EQ(yf->msf->rows(), 3);
    EXPECT_EQ(yf->msf->textMatrix(1, 1), "供甲");
    EXPECT_FALSE(platform::loadedWindow("frmcqysk"));   // 没有超期的批发单：不载入
    EXPECT_FALSE(platform::loadedWindow("frmqkcsx"));   // 没有超上限的客户
    // These switches are globals and would otherwise stay on for the tests that follow.
    g_ts_cqyfk = g_ts_cqysk = g_ts_qkcsx = 0;
}

TEST_F(Windows, OverLimitWindowListsTheCustomersAndATotalRow)
{
    exec("UPDATE [客户信息] SET [欠款上限]=300 WHERE [客户编号]='K1'");
    // The UPDATE changes the table behind the customer list in memory; reloading brings the new
    // limit into it.
    ASSERT_TRUE(load_khxx());
    auto* w = open<frmqkcsx>("frmqkcsx");
    w->cmdref_Click();
    ASSERT_EQ(w->msf->rows(), 3);
    // The debt is the 794.50 that the detail shows without a period, so the excess is 794.50 -
    // 300.00 = 494.50.
    EXPECT_EQ(gridRow(*w->msf, 1), (QStringList{"甲", "794.50", "300.00", "494.50"}));
    EXPECT_EQ(gridRow(*w->msf, 2), (QStringList{"合 计", "794.50", "", "494.50"}));
}

TEST_F(Windows, PayablesBookAndItsStaffLabelShowTheDetail)
{
    auto* w = open<frmyskzb>("frmyfkzb");
    period(w, "2024-03-01", "2024-03-31");
    w->cmdref_Click();
    EXPECT_EQ(gridRow(*w->msf, 0).at(4), "本期付出");
    // 80.00 + 400.00 - 130.00 - 1.30 = 348.70, the figure that the detail has to reach further
    // down.
    EXPECT_EQ(gridRow(*w->msf, 2), (QStringList{"G1", "供甲", "80.00", "400.00", "130.00", "1.30", "348.70"}));
    EXPECT_EQ(w->chkhide->text(), "隐藏本期无发生额的供应商");
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    // The staff label opens the detail on a mouse release, so the event is sent to it directly.
    QCoreApplication::sendEvent(w->txtdqgh, &release);
    auto* mx = dynamic_cast<frmyskzbmx*>(platform::loadedWindow("frmyfkzbmx"));
    ASSERT_TRUE(mx);
    EXPECT_EQ(mx->msf->rows(), 1);              // 不复制、不刷新
    period(mx, "2024-03-01", "2024-03-31");
    mx->cmbbh->setEditText("G1");
    mx->cmbmc->setEditText("供甲");
    mx->cmdref_Click();
    ASSERT_EQ(mx->msf->rows(), 7);             // 表头、期初、进货单、付款单、去零、收款单、合计
    EXPECT_EQ(mx->msf->textMatrix(6, 8), "348.70");   // 帐簿的期末
    mx->msf->setRow(2);
    click(mx, "cmdckdj");
    auto* jh = dynamic_cast<frmjh*>(platform::loadedWindow("frmjh"));
    ASSERT_TRUE(jh);
    EXPECT_TRUE(jh->isVisible());
}

} // namespace

// 五个窗口的打印与导出：每个可见列的表头与金额都印到 PDF 里、导出到 .xlsx（金额是数），经真的打印程序
TEST_F(Windows, EveryWindowPrintsAndExportsEveryVisibleColumn)
{
    // Without overdue dates and a low limit, two of the five windows would have no rows to print
    // and the row count check below would stop the test.
    exec("UPDATE [批发总表] SET [收款期限]='2020年01月01日' WHERE [批发单编号] IN (2,5)");
    exec("UPDATE [客户信息] SET [欠款上限]=300 WHERE [客户编号]='K1'");
    ASSERT_TRUE(load_khxx());
    // Has to be in place before the first click on print, since the output is made by this
    // separate program.
    printtest::installPrintProgram(dbs.dirs().program());
    const struct {
        const char* name;
        std::function<void(report::ReportWindow*)> fill;
    } windows[] = {
        {"frmyskzb", [](auto* w) { period(w, "2024-03-01", "2024-03-31"); }},
        {"frmyskzbmx", [](auto* w) {
             period(w, "2024-03-01", "2024-03-31");
             w->cmbbh->setEditText("K1");
             w->cmbmc->setEditText("甲");
         }},
        {"frmyskzlfx", [](auto* w) { w->txtsj1->setText("2024-03-31"); }},
        {"frmcqysk", [](auto*) {}},
        {"frmqkcsx", [](auto*) {}},
    };
    for (const auto& win : windows) {
        SCOPED_TRACE(win.name);
        auto* w = open<report::ReportWindow>(win.name);
        ASSERT_TRUE(w);
        win.fill(w);
        w->cmdref_Click();
        // More than two rows means a header, at least one line of data and a last row, so the
        // comparison with the printout has contents to work on.
        ASSERT_GT(w->msf->rows(), 2);
        const printtest::Printout out = printtest::printAndExport(ui, dbs.dirs().data(), [&] { click(w, "cmdprn"); });
        printtest::expectEveryVisibleColumn(*w->msf, out);
    }
}
