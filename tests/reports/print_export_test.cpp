// 报表窗口与综合查询各页的打印与导出：每个可见列的表头与金额都印到 PDF 里、导出到 .xlsx（金额是数，
// 毛利率是带百分数格式的数），经真的打印程序
#include "platform/window/registry.h"
#include "print/printprogram.h"
#include "query/frmfind.h"
#include "query/query_tab.h"
#include "query/query_windows.h"
#include "reportframe/report_window.h"
#include "reports/frmxsmlmxb.h"
#include "reports/margin_fixture.h"
#include "reports/reports_windows.h"
#include "reports/staff_fixture.h"
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>

using namespace stafftest;

namespace {

TEST_F(StaffData, ReportWindowsPrintAndExportEveryVisibleColumn)
{
    register_staff_report_windows();
    printtest::installPrintProgram(dbs.dirs().program());
    for (const char* name : {"frmywyxshzb_kh", "frmywysphzb", "frmspxshzb", "frmspxsmxb"}) {
        SCOPED_TRACE(name);
        report::ReportWindow* w = report::open_report(QString::fromUtf8(name));
        ASSERT_TRUE(w);
        // Only windows that have this box get a salesperson; the others are queried by the dates
        // alone.
        if (auto* ywy = w->findChild<QComboBox*>("cmbywy")) ywy->setEditText("张三");
        w->txtsj1->setText("2024-03-01");
        w->txtsj2->setText("2024-03-31");
        w->cmdref_Click();
        ASSERT_GT(w->msf->rows(), 2);
        // The click is passed in as a function so that printAndExport() decides when the print
        // window opens.
        const printtest::Printout out =
            printtest::printAndExport(ui, dbs.dirs().data(), [&] { testsupport::click(w, "cmdprn"); });
        printtest::expectEveryVisibleColumn(*w->msf, out);
        // The grid belongs to the window and is compared with the printout above, so the window
        // can go only after that.
        delete w;
    }
}

TEST_F(StaffData, EveryQueryTabPrintsAndExportsEveryVisibleColumn)
{
    register_query_windows();
    printtest::installPrintProgram(dbs.dirs().program());
    auto* w = qobject_cast<query::frmfind*>(platform::openWindow(QStringLiteral("frmfind")));
    ASSERT_TRUE(w);
    // Counts the tabs really printed. Tabs without rows are skipped silently, so the minimum of 6
    // at the end keeps the test from passing with hardly anything printed.
    int printed = 0;
    for (int i = 0; i < w->SSTab1->count(); ++i) {
        SCOPED_TRACE(w->SSTab1->tabText(i).toStdString());
        w->SSTab1->setCurrentIndex(i);
        query::Tab* tab = w->tab(i);
        ASSERT_TRUE(tab && tab->cmdprn);
        testsupport::click(w, tab->cmdfind->objectName());
        if (tab->msf->rows() <= tab->msf->fixedRows()) continue;   // 这套数据里没有行的页：打印窗口不让打
        ++printed;
        const printtest::Printout out =
            printtest::printAndExport(ui, dbs.dirs().data(), [&] { testsupport::click(w, tab->cmdprn->objectName()); });
        printtest::expectEveryVisibleColumn(*tab->msf, out);
    }
    EXPECT_GE(printed, 6);
    delete w;
}

using MarginExport = margintest::MarginData;

// 销售毛利明细表的每个毛利率（明细、小计、合计）导出成数（百分之几）与显示一位小数的百分数格式：表格软件能排序、求和
TEST_F(MarginExport, MarginDetailExportsEveryRateAsAPercentNumber)
{
    printtest::installPrintProgram(dbs.dirs().program());
    frmxsmlmxb w;
    margintest::set_march(&w);
    w.cmdref_Click();
    // The rate is expected in the last column; the heading is checked next because everything
    // below relies on this index.
    const int rateCol = w.msf->cols() - 1;
    ASSERT_EQ(w.msf->textMatrix(0, rateCol), "毛利率");
    const QString xlsx = dbs.dirs().data() + "/毛利明细.xlsx";
    // Both answers are queued before the click: the print window gets the export button, then the
    // file prompt gets the path. No pending answers afterwards means both were used.
    ui.answerModal([](QWidget* f) {
          testsupport::click(f, "cmdouttoexcel");
          return 0;
      })
        .answerText(xlsx);
    testsupport::click(&w, "cmdprn");
    EXPECT_EQ(ui.pending(), 0);

    const QMap<QString, QString> cells = printtest::sheetCells(xlsx), formats = printtest::sheetFormats(xlsx);
    // The sheet column is the position among the visible columns, not the grid index: with columns
    // 0, 2 and 5 visible, grid column 5 is the third, letter C. This holds for single letters
    // only.
    const QString letter(QChar(u'A' + int(prn_visible_cols(w.msf->table()).indexOf(rateCol))));
    const QString head = cells.key("毛利率");
    ASSERT_TRUE(head.startsWith(letter)) << head.toStdString();
    // Dropping the one letter leaves the sheet row of the heading, so H4 gives 4 and grid row 3 is
    // looked up in H7.
    const int headRow = head.mid(1).toInt();
    int rates = 0;
    for (int r = 1; r < w.msf->rows(); ++r) {
        const QString shown = w.msf->textMatrix(r, rateCol);
        if (shown.isEmpty()) continue;
        ++rates;
        const QString ref = letter + QString::number(headRow + r);
        const QString cell = cells.value(ref);
        // A leading # marks a cell stored as a number; text in its place would not start with it.
        ASSERT_TRUE(cell.startsWith(u'#')) << shown.toStdString() << " exported as " << cell.toStdString();
        // Shown 12.5% must be stored as 0.125. The tolerance is so small that an unrounded rate
        // behind the shown one would fail.
        EXPECT_NEAR(cell.mid(1).toDouble(), shown.chopped(1).toDouble() / 100, 1e-12) << shown.toStdString();
        EXPECT_EQ(formats.value(ref), "0.0%") << shown.toStdString();
    }
    EXPECT_GE(rates, 10);
}

} // namespace
