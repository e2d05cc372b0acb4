// 销售月报表与年报表：每天、每月一行与合计；机器编号；月份与年度读不成时的提示；
// 年报表的一个月打开月报表，月报表的一天打开日报表（合计行什么也不做）。
#include "platform/grid/flexgrid.h"
#include "platform/window/registry.h"
#include "reports/frmxsnbb.h"
#include "reports/frmxsrbb.h"
#include "reports/frmxsybb.h"
#include "sales_fixture.h"
#include "support/widgets.h"
#include <QLineEdit>

namespace {

using salestest::Sales;
using testsupport::gridRow;

TEST_F(Sales, MonthlyReportHasEveryDayAndTheTotal)
{
    april_day();
    // The header is row 0, so the row number of a day equals the day of the month. 5 March is 500
    // + 80 = 580.00; the opening document of 1 March does not count. Machine 01 drops K02's 80,
    // which turns 630.00 into 550.00. The two Februaries check 29 days against 28.
    struct Case {
        QString month, machine;
        int days;
        int row;
        QStringList dayRow, total;
    } cases[] = {
        {"2024年3月", {}, 31, 5, {"2024年03月05日", "580.00", "0.00", "580.00"}, {"合计", "630.00", "110.00", "520.00"}},
        {"2024年3月", "01", 31, 8, {"2024年03月08日", "0.00", "100.00", "-100.00"}, {"合计", "550.00", "110.00", "440.00"}},
        {"2024年4月", {}, 30, 5, {"2024年04月05日", "630.00", "110.00", "520.00"}, {"合计", "630.00", "110.00", "520.00"}},
        {"2024年2月", {}, 29, 1, {"2024年02月01日", "0.00", "0.00", "0.00"}, {"合计", "0.00", "0.00", "0.00"}},
        {"2023年2月", {}, 28, 28, {"2023年02月28日", "0.00", "0.00", "0.00"}, {"合计", "0.00", "0.00", "0.00"}},
    };
    frmxsybb w;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.month.toStdString() + " " + c.machine.toStdString());
        w.txtsj1->setText(c.month);
        w.txtjqbh_report->setText(c.machine);
        w.cmdref_Click();
        // Days plus header and total: 33 rows for March. The assertion stops the test before the
        // reads below could run past a shorter grid.
        ASSERT_EQ(w.msf->rows(), c.days + 2);
        EXPECT_EQ(gridRow(*w.msf, c.row), c.dayRow);
        EXPECT_EQ(gridRow(*w.msf, c.days + 1), c.total);
    }
}

TEST_F(Sales, YearlyReportHasTwelveMonthsAndRefusesTextsThatAreNoYear)
{
    april_day();
    frmxsnbb w;
    w.txtsj1->setText("2024年");
    w.cmdref_Click();
    // Twelve months plus header and total; row n is month n. March and April each give 630.00 and
    // 110.00, so the year has 1,260.00 and 220.00.
    ASSERT_EQ(w.msf->rows(), 14);
    EXPECT_EQ(gridRow(*w.msf, 1), (QStringList{"2024年1月", "0.00", "0.00", "0.00"}));
    EXPECT_EQ(gridRow(*w.msf, 3), (QStringList{"2024年3月", "630.00", "110.00", "520.00"}));
    EXPECT_EQ(gridRow(*w.msf, 4), (QStringList{"2024年4月", "630.00", "110.00", "520.00"}));
    EXPECT_EQ(gridRow(*w.msf, 13), (QStringList{"合计", "1,260.00", "220.00", "1,040.00"}));
    // The bare number lacks 年 and the last text is a full date; both are refused like the empty
    // text, and the rows of 2024 are cleared.
    for (const char* text : {"", "2024", "2024年05月17日"}) {
        w.txtsj1->setText(text);
        w.cmdref_Click();
        EXPECT_EQ(ui.lastText(), "请先输入时间。") << text;
        EXPECT_EQ(w.msf->rows(), 1);
    }
}

TEST_F(Sales, YearMonthAndDayReportsLeadIntoEachOther)
{
    april_day();
    frmxsnbb y;
    y.txtsj1->setText("2024年");
    y.txtjqbh_report->setText("01");
    y.cmdref_Click();
    y.cmdxsybb_Click();   // 合计行是当前行：什么也不做
    EXPECT_EQ(platform::loadedWindow("frmxsybb"), nullptr);
    // Row 4 is April. The month window must arrive filled, with the machine number taken over.
    y.msf->setRow(4);
    y.cmdxsybb_Click();
    auto* m = qobject_cast<frmxsybb*>(platform::loadedWindow("frmxsybb"));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->txtsj1->text(), "2024年4月");
    EXPECT_EQ(m->txtjqbh_report->text(), "01");
    // April has 30 days, so its total is row 31. Machine 01 drops K02's 80 and the return of 10 on
    // ticket 26: 630 - 80 = 550.00 and 110 - 10 = 100.00.
    EXPECT_EQ(gridRow(*m->msf, 31), (QStringList{"合计", "550.00", "100.00", "450.00"}));
    m->msf->setRow(5);
    m->cmdxsrbb_Click();
    auto* d = qobject_cast<frmxsrbb*>(platform::loadedWindow("frmxsrbb"));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->txtsj1->text(), "2024年04月05日");
    EXPECT_EQ(gridRow(*d->msf, d->msf->rows() - 1), (QStringList{" 合 计 : ", "", "", "", "550.00", "100.00", "", ""}));
    // The buttons created these two windows, so the test frees them itself; the nullptr check
    // above relies on no month window being loaded.
    delete d;
    delete m;
}

} // namespace
