// 客户销售明细表、销售日报表与销售未结清单据：一单一行、按客户小计、零售单、合计；
// 零售单的金额与列出它的期间和机器同条件；日期不对时的提示；钻取到批发单。
#include "common/dateformats.h"
#include "documents/documents_windows.h"
#include "documents/frmpf.h"
#include "platform/grid/flexgrid.h"
#include "platform/window/registry.h"
#include "reports/frmkhxsmxb.h"
#include "reports/frmxsrbb.h"
#include "reports/frmxswsdj.h"
#include "reports/sales_sums.h"
#include "sales_fixture.h"
#include "support/widgets.h"
#include <QComboBox>
#include <QLineEdit>

namespace {

using salestest::Sales;
using testsupport::gridRows;

// The rows follow from the fixture's March data: 1001 and 1005 for K01, 1002 for K02, then tickets
// 15 and 16. The void document 1006 and the opening document 1007, whose two serial numbers are 0,
// must not appear although both carry a March date.
TEST_F(Sales, DetailListsTheMarchExampleCellByCell)
{
    frmkhxsmxb w;
    w.txtsj1->setText("2024年03月01日");
    w.txtsj2->setText("2024年03月31日");
    w.cmdref_Click();
    const QList<QStringList> expected{
        {"2024-03-05", "K01", "甲", "0000012", "0000003", "500.00", "", "200.00", "0.00", "300.00", "01", "00001001"},
        {"2024-03-08", "K01", "甲", "0000013", "0000002", "", "100.00", "-100.00", "0.00", "0.00", "01", "00001005"},
        {" 小 计 : ", "", "", "", "", "500.00", "100.00", "100.00", "0.00", "300.00", "", ""},
        {"2024-03-05", "K02", "乙", "0000001", "0000004", "80.00", "", "78.00", "2.00", "0.00", "02", "00001002"},
        {" 小 计 : ", "", "", "", "", "80.00", "0.00", "78.00", "2.00", "0.00", "", ""},
        {"2024-03-06 10:00:00", "零售", "零售", "", "", "50.00", "", "50.00", "", "", "01", "00000015"},
        {"2024-03-07 11:00:00", "零售", "零售", "", "", "", "10.00", "-10.00", "", "", "01", "00000016"},
        {" 小 计 : ", "", "", "", "", "50.00", "10.00", "40.00", "0.00", "0.00", "", ""},
        {" 合 计 : ", "", "", "", "", "630.00", "110.00", "218.00", "2.00", "300.00", "", ""},
    };
    EXPECT_EQ(gridRows(*w.msf, 1), expected);
    // Row 0 is the header, so row 3 is K01's subtotal and row 9 the grand total. The last column
    // is read, so the colour has to reach the right edge of the row.
    EXPECT_EQ(w.msf->cellBackColor(3, 11), report::kSubtotalColour);
    EXPECT_EQ(w.msf->cellBackColor(9, 11), report::kTotalColour);
}

TEST_F(Sales, DetailFiltersAndTicketAmountsKeepToThePeriodAndMachine)
{
    // 单 15 在 4 月还有一行；一张合计金额为空的单算 0
    retail(15, "2024-04-20 10:00:00", "销售", "1000", "0");
    // 合计金额 is left out of the column list. The document must still be listed under K03, while the
    // sales total stays at 630.00.
    exec("INSERT INTO [批发总表]([批发单编号],[客户编号],[客户流水号],[当日流水号],[日期],[状态],[退货]) "
         "VALUES (1009,'K03',1,1,'2024-03-09 00:00:00','有效',0)");
    struct Case {
        const char* name;
        QString code, category, machine;
        QStringList codes;
        QString totalSales;
    } cases[] = {
        {"all", {}, {}, {}, {"K01", "K01", " 小 计 : ", "K02", " 小 计 : ", "K03", " 小 计 : ", "零售", "零售", " 小 计 : ", " 合 计 : "}, "630.00"},
        {"one customer", "K01", {}, {}, {"K01", "K01", " 小 计 : ", " 合 计 : "}, "500.00"},
        {"category", {}, "大户", {}, {"K02", " 小 计 : ", " 合 计 : "}, "80.00"},
        {"machine", {}, {}, "01", {"K01", "K01", " 小 计 : ", "K03", " 小 计 : ", "零售", "零售", " 小 计 : ", " 合 计 : "}, "550.00"},
    };
    // 1009 was inserted without a machine number and needs one to show up in the machine case.
    exec("UPDATE [批发总表] SET [机器编号]='01' WHERE [批发单编号]=1009");
    frmkhxsmxb w;
    w.txtsj1->setText("2024年03月01日");
    w.txtsj2->setText("2024年03月31日");
    // One window serves all the cases, so each case sets the three filters, and an empty text
    // undoes what the case before it left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.cmbbh->setEditText(c.code);
        w.cmblb->setEditText(c.category);
        w.txtjqbh_report->setText(c.machine);
        w.cmdref_Click();
        QStringList codes = salestest::column(*w.msf, 1);
        // Subtotal and total rows have no customer code, so their caption from column 0 takes its
        // place and the list shows the order of the groups. Index r is grid row r + 1 because
        // column() skips the header.
        for (int r = 0; r < codes.size(); ++r)
            if (codes[r].isEmpty()) codes[r] = w.msf->textMatrix(r + 1, 0);
        EXPECT_EQ(codes, c.codes);
        // For machine 01 this is 500 for K01, 0 for 1009 and 50 for ticket 15, together 550.00;
        // K02's 80 belongs to machine 02. The April line of 1000 on ticket 15 must not leak in.
        EXPECT_EQ(w.msf->textMatrix(w.msf->rows() - 1, 5), c.totalSales);
    }
    // The grid still holds the last case's rows at this point, so a row count of 1 shows that a
    // refused period also empties it down to the header.
    w.txtsj1->clear();
    w.cmdref_Click();
    EXPECT_EQ(ui.lastText(), "请先输入需汇总的时间段。");
    EXPECT_EQ(w.msf->rows(), 1);
}

TEST_F(Sales, DailyReportListsTheDayExampleAndItsMachine)
{
    // Of these documents 2003 is void and 2004 has serial numbers 0, so neither is listed and
    // sales come to 500 + 80 + 50 = 630.00.
    april_day();
    frmxsrbb w;
    w.txtsj1->setText("2024年04月05日");
    // Machine 02 keeps document 2005 and ticket 26. The retail subtotal then has no sale and reads
    // 0.00, whereas a single row leaves such a cell empty.
    struct Case {
        QString machine;
        QList<QStringList> rows;
    } cases[] = {
        {{},
         {{"K01", "甲", "0000012", "0000003", "500.00", "", "01", "2001"},
          {"K01", "甲", "0000013", "0000005", "", "100.00", "01", "2002"},
          {" 小 计 : ", "", "", "", "500.00", "100.00", "", ""},
          {"K02", "乙", "0000002", "0000004", "80.00", "", "02", "2005"},
          {" 小 计 : ", "", "", "", "80.00", "0.00", "", ""},
          {"零售", "零售", "", "0000025", "50.00", "", "01", "25"},
          {"零售", "零售", "", "0000026", "", "10.00", "02", "26"},
          {" 小 计 : ", "", "", "", "50.00", "10.00", "", ""},
          {" 合 计 : ", "", "", "", "630.00", "110.00", "", ""}}},
        {"02",
         {{"K02", "乙", "0000002", "0000004", "80.00", "", "02", "2005"},
          {" 小 计 : ", "", "", "", "80.00", "0.00", "", ""},
          {"零售", "零售", "", "0000026", "", "10.00", "02", "26"},
          {" 小 计 : ", "", "", "", "0.00", "10.00", "", ""},
          {" 合 计 : ", "", "", "", "80.00", "10.00", "", ""}}},
    };
    for (const Case& c : cases) {
        w.txtjqbh_report->setText(c.machine);
        w.cmdref_Click();
        EXPECT_EQ(gridRows(*w.msf, 1), c.rows);
    }
    // The rows of machine 02 must be gone after the refusal, not left standing under a date that
    // could not be read.
    w.txtsj1->setText("不是日期");
    w.cmdref_Click();
    EXPECT_EQ(ui.lastText(), "请先输入时间。");
    EXPECT_EQ(w.msf->rows(), 1);
}

// 文字里直接读的日子与时刻与存的值当本地时间读出来的相同
TEST(SalesStamp, ReadsTheDayAndClockAsTheStoredDateTimeDoes)
{
    // The table holds no expected results: the value's own toDateTime decides what is right. Odd
    // hours, letters in the clock, surrounding spaces and null are included because a reader
    // working directly on the text could judge them differently.
    const struct {
        const char* name;
        dao::Value stored;
    } cases[] = {
        {"day and clock", QStringLiteral("2024-03-05 14:07:09")},
        {"midnight", QStringLiteral("2024-03-05 00:00:00")},
        {"day only", QStringLiteral("2024-03-05")},
        {"clock out of range", QStringLiteral("2024-03-05 25:00:00")},
        {"clock with letters", QStringLiteral("2024-03-05 1a:00:00")},
        {"spaces around", QStringLiteral(" 2024-03-05 08:30:00 ")},
        {"not a date", QStringLiteral("abc")},
        {"empty", QString()},
        {"null", dao::Value()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const sales::Stamp s = sales::stamp_of(c.stored);
        const QDateTime t = c.stored.toDateTime();
        EXPECT_EQ(s.isValid(), t.isValid());
        // An invalid stamp has no day or clock to compare; agreeing that it is invalid is the
        // whole check.
        if (!t.isValid()) continue;
        EXPECT_EQ(s.date(), t.date());
        EXPECT_EQ(s.time(), t.time());
    }
}

TEST_F(Sales, UnsettledListsOpenReceivablesSortsByValueAndTotalsInColumnOne)
{
    // A return with an open remainder: -50 less -30 leaves -20. Amounts keep their sign in this
    // report, so the totals are 300 + 500 - 50 = 750.00 and 300 + 300 - 20 = 580.00. The opening
    // document 1007 is listed here, unlike in the detail report, while 1002 and 1005 have nothing
    // left to receive.
    wholesale(1010, "K02", 5, 9, "2024-03-15 00:00:00", "-50", "-30", "0", "-20", 1, "02", "0");
    frmxswsdj w;
    w.txtsj1->setText("2024年03月01日");
    w.txtsj2->setText("2024年03月31日");
    w.cmdref_Click();
    const QList<QStringList> expected{
        {"1", "2024-03-01", "甲", "0000000", "0000000", "300.00", "0.00", "0.00", "300.00", "", "E1", "01", "正常", "有效", "1007"},
        {"2", "2024-03-05", "甲", "0000012", "0000003", "500.00", "200.00", "0.00", "300.00", "", "E1", "01", "正常", "有效", "1001"},
        {"3", "2024-03-15", "乙", "0000005", "0000009", "-50.00", "-30.00", "0.00", "-20.00", "", "E1", "02", "退货", "有效", "1010"},
        {"", "合计", "", "", "", "750.00", "170.00", "0.00", "580.00", "", "", "", "", "", ""},
    };
    EXPECT_EQ(gridRows(*w.msf, 1), expected);
    // The total row of this window has no colour of its own, which reads back as an invalid
    // colour.
    EXPECT_FALSE(w.msf->cellBackColor(4, 1).isValid());
    // -20.00 comes first, then the two documents with 300.00. Their columns 9 to 13 are equal, so
    // column 14 decides and 1001 precedes 1007. The total row, empty in column 14, stays last.
    report::sort_by_column(w.msf, w.columns(), w.marks(), 8);   // 应收款相同的按右边的列（批发单编号）
    EXPECT_EQ(salestest::column(*w.msf, 14), (QStringList{"1010", "1001", "1007", ""}));
    report::sort_by_column(w.msf, w.columns(), w.marks(), 1);   // 日期按日期排
    EXPECT_EQ(salestest::column(*w.msf, 14), (QStringList{"1007", "1001", "1010", ""}));

    w.cmbbh->setEditText("K03");
    w.cmdref_Click();
    EXPECT_EQ(w.msf->rows(), 1);   // 没有单据：只有表头，没有合计
}

// 连着几张同一日期时刻、换了时刻、收款期限有的有有的没有：每行的日期与期限是它自己的
TEST_F(Sales, UnsettledDatesAreEachRowsOwnWhenStampsRepeatOrChange)
{
    // 1011 lies at midnight and shows the bare date; 1012 and 1013 share 09:30 and show the time
    // too. A text kept from the row before may be reused for the last row but not for the second.
    wholesale(1011, "K02", 6, 10, "2024-03-20 00:00:00", "10", "0", "0", "10", 0, "02", "0");
    wholesale(1012, "K02", 7, 11, "2024-03-20 09:30:00", "10", "0", "0", "10", 0, "02", "0");
    wholesale(1013, "K02", 8, 12, "2024-03-20 09:30:00", "10", "0", "0", "10", 0, "02", "0");
    // 1012 and 1013 have the same stamp but only 1012 has a term, so the empty cell of 1013 shows
    // that the term is not carried over with the date.
    exec("UPDATE [批发总表] SET [收款期限]='2024-04-30 00:00:00' WHERE [批发单编号]=1012");
    frmxswsdj w;
    // Both ends are the same day, and the documents of 09:30 must still be found: the end date
    // covers its whole day.
    w.txtsj1->setText("2024年03月20日");
    w.txtsj2->setText("2024年03月20日");
    w.cmdref_Click();
    const QString at930 = general_date_text(QDate(2024, 3, 20), QTime(9, 30));
    EXPECT_EQ(salestest::column(*w.msf, 14), (QStringList{"1011", "1012", "1013", ""}));
    EXPECT_EQ(salestest::column(*w.msf, 1), (QStringList{"2024-03-20", at930, at930, "合计"}));
    EXPECT_EQ(salestest::column(*w.msf, 9), (QStringList{"", "2024-04-30", "", ""}));
}

TEST_F(Sales, DocumentButtonsOpenTheWholesaleDocumentOfTheRowOnly)
{
    register_documents_windows();
    frmkhxsmxb w;
    w.txtsj1->setText("2024年03月01日");
    w.txtsj2->setText("2024年03月31日");
    w.cmdref_Click();
    for (int row : {3, 9}) {   // 小计行与合计行：什么也不做
        w.msf->setRow(row);
        w.cmddj_Click();
        EXPECT_EQ(platform::loadedWindow("frmpf"), nullptr);
    }
    // Row 2 is K01's return 1005. The grid writes its number with eight digits and the document
    // window with seven, hence "0001005".
    w.msf->setRow(2);
    w.cmddj_Click();
    auto* pf = qobject_cast<frmpf*>(platform::loadedWindow("frmpf"));
    ASSERT_NE(pf, nullptr);
    EXPECT_EQ(pf->txtdjbh->text(), "0001005");
    delete pf;
}

} // namespace
