// 报表窗口的底子：排序不动合计与小计行、按值排；填表被取消、出错、关窗口、再按刷新；钻取的行；图表的值。
#include "data/settings_htxtsz.h"
#include "dialogs/frmproc.h"
#include "dialogs/tb_data.h"
#include "fixtures/databases.h"
#include "platform/dao/error.h"
#include "platform/grid/flexgrid.h"
#include "reportframe/report_window.h"
#include "support/uiscript.h"
#include "support/widgets.h"
#include <QComboBox>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace report;
using dao::Money;

namespace {

// One source row of the test grid. Tests may leave the code empty, which makes a data row without
// a key.
struct Line {
    QString code, name;
    Money amount;
    QDate date;
};

// 声明四列的报表窗口：行来自 lines，第 hookAt 步时调用 hook（模拟填表时用户的动作）
class TestReport : public ReportWindow {
public:
    TestReport() : ReportWindow(QStringLiteral("frmtestreport"), QStringLiteral("测试报表"), nullptr)
    {
        add_dates(1530, QStringLiteral("起始日期："), 1035, QStringLiteral("终止日期："), 5235);
    }
    QList<Line> lines;
    // Compared with the 1-based row counter in fill(). The counter starts at 1, so -1 matches no
    // row and the hook stays silent unless a test sets both members.
    int hookAt = -1;
    std::function<void()> hook;
    bool subtotalAfterTwo = false;
    int fills = 0;

protected:
    Columns grid_columns() const override
    {
        // The column kinds decide how sort_by_column compares cells. The tests address these
        // columns by index: 0 code, 1 name, 2 amount, 3 date.
        return {Column::text(QStringLiteral("编号"), 900), Column::text(QStringLiteral("名称"), 1500),
                Column::money(QStringLiteral("金额"), 1300), Column::date(QStringLiteral("日期"), 1400)};
    }
    void fill(FillRun& run) override
    {
        // Counted before the period check, so a refresh that is refused for bad dates counts as
        // well.
        ++fills;
        // Leaving here skips total() too, so a refused refresh ends with the header row alone.
        if (!period_or_refuse()) return;
        run.start(int(lines.size()));
        for (int i = 1; i <= lines.size(); ++i) {
            // The hook runs before run.step() of the same row, so that step already sees what the
            // hook did. With hookAt 3 a cancel leaves rows 1 and 2 in the grid and row 3 is not
            // added.
            if (i == hookAt && hook) hook();
            // A break and not a return: total() below still sums the rows made so far. An
            // exception from the hook, in contrast, leaves fill() without a total.
            if (!run.step(i)) break;
            const Line& l = lines[i - 1];
            add(Row().text(l.code).text(l.name).money(l.amount).date(l.date, l.date.toString(QStringLiteral("M/d/yyyy"))));
            // Two data rows come first, so the subtotal lands on grid row 3. The tests read
            // cellMoney(3, 2) for it.
            if (subtotalAfterTwo && i == 2) subtotal(QStringLiteral("小 计"));
        }
        total();
    }
};

// 也有客户编号框与名称框的
class PartnerReport : public TestReport {
public:
    PartnerReport() { add_partner(Partner::Customer, 1170, 1035, 5220, QStringLiteral("测试报表")); }
};

class ReportFrameTest : public ::testing::Test {
protected:
    fixtures::Databases dbs;        // 期间先查年结存删掉的日子（读主库）
    void SetUp() override
    {
        // The price pattern and the progress delay outlive a single test, so both old values are
        // kept here and put back in TearDown. set_progress_delay hands back the previous delay.
        old_ = g_dj_xsd;
        g_dj_xsd = QStringLiteral("#,##0.00");
        oldDelay_ = FillRun::set_progress_delay(0);   // 进度窗口第一步就出来

        w = new TestReport;
        // Raw money has four decimals: 9990000 is 999.00, 10000000 is 1,000.00 and 200000 is
        // 20.00. As text, "1,000.00" would sort before "20.00", so a sort by text shows up as a
        // wrong order.
        w->lines = {{"K3", "c", Money::fromRaw(9990000), QDate(2024, 3, 9)},
                    {"k1", "A", Money::fromRaw(10000000), QDate(2024, 11, 2)},
                    {"K2", "b", Money::fromRaw(200000), QDate(2024, 2, 28)}};
    }
    void TearDown() override
    {
        // w is a QPointer: if a test let the window delete itself, data() is null and the delete
        // does nothing. The window goes while dbs still exists, because members are destroyed
        // after TearDown.
        delete w.data();
        g_dj_xsd = old_;
        FillRun::set_progress_delay(oldDelay_);
    }
    QStringList column(int c) const
    {
        QStringList out;
        // Starts at row 1 to leave out the header; subtotal and total rows are included in the
        // list.
        for (int r = 1; r < w->msf->rows(); ++r) out << w->msf->textMatrix(r, c);
        return out;
    }
    QPointer<TestReport> w;
    QString old_;
    int oldDelay_ = 0;
};

TEST_F(ReportFrameTest, AShownWindowHoldsTheHeaderRowUntilTheFirstRefresh)
{
    w->show();
    EXPECT_EQ(column(0), QStringList{});
    EXPECT_EQ(w->msf->textMatrix(0, 2), "金额");
    w->hide();
}

TEST_F(ReportFrameTest, FillEndsWithTheTotalRowOverTheValues)
{
    w->cmdref_Click();
    EXPECT_EQ(column(0), (QStringList{"K3", "k1", "K2", "合 计"}));
    EXPECT_EQ(w->msf->textMatrix(4, 2), "2,019.00");
    // The raw values add up to 20190000, which is 2,019.00. Text and stored value are checked
    // apart because the total row must carry both.
    EXPECT_EQ(w->msf->cellMoney(4, 2), Money::fromRaw(10000000 + 9990000 + 200000));
    EXPECT_TRUE(w->msf->redraw());
    EXPECT_TRUE(w->cmdprn->isEnabled());
}

TEST_F(ReportFrameTest, HeaderSortUsesValuesAndLeavesTotalAndSubtotalRowsInPlace)
{
    struct Case {
        int col;
        bool subtotal;
        QStringList codes;
    } cases[] = {
        {0, false, {"k1", "K2", "K3", "合 计"}},                    // 文字，不分大小写
        {2, false, {"K2", "K3", "k1", "合 计"}},                    // 金额按值（1,000.00 > 999.00 > 20.00）
        {3, false, {"K2", "K3", "k1", "合 计"}},                    // 日期按值（文字 11/2 会排在 2/28 前）
        {2, true, {"K3", "k1", "小 计", "K2", "合 计"}},            // 只在小计之前的两行里排
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.col);
        w->subtotalAfterTwo = c.subtotal;
        // Filling again puts the rows back in source order K3, k1, K2, so no case starts from the
        // order the previous one left.
        w->cmdref_Click();
        sort_by_column(w->msf, w->columns(), w->marks(), c.col);
        EXPECT_EQ(column(0), c.codes);
    }
    // Relies on the last case being the one with a subtotal: 999.00 + 1,000.00 = 1,999.00. Cases
    // added after it would change what row 3 holds.
    EXPECT_EQ(w->msf->cellMoney(3, 2), Money::fromRaw(19990000));   // 小计行的和跟着它的两行
}

TEST_F(ReportFrameTest, TextSortTiesRepeatedAndCaseOnlyDifferentTextsAndBreaksThemOnTheNextColumn)
{
    platform::FlexGrid grid;
    const Columns cols{Column::text(QStringLiteral("客户"), 900), Column::text(QStringLiteral("机号"), 900),
                       Column::money(QStringLiteral("金额"), 1300)};
    RowMarks marks;
    set_header(&grid, cols);
    const QList<std::tuple<QString, QString, int>> rows{{"b", "02", 1}, {"A", "02", 2}, {"a", "01", 3}, {"", "01", 4},
                                                         {"b", "01", 5}, {"张", "01", 6}, {"a", "02", 7}};
    // The amount doubles as a tag for the source row, so reading column 2 after the sort tells
    // which row went where.
    for (const auto& [name, machine, v] : rows) append_row(&grid, Row().text(name).text(machine).money(Money::fromInt(v)));
    // Rows 2, 3 and 7 tie as "a". Row 3 comes first with machine 01; rows 2 and 7 share machine 02
    // and are split by amount, 2 before 7.
    sort_by_column(&grid, cols, marks, 0);
    QStringList order;
    for (int r = 1; r < grid.rows(); ++r) order << grid.textMatrix(r, 2);
    // 空在前，汉字按排序规则；a 与 A 同名次，按机号再按金额；b 的两行按机号
    EXPECT_EQ(order, (QStringList{"4.00", "6.00", "3.00", "2.00", "7.00", "5.00", "1.00"}));
}

TEST_F(ReportFrameTest, WideRowKeepsEveryCellAndValue)
{
    // 一行的文字比行的缓冲长时也整行放进表格
    platform::FlexGrid grid;
    Columns cols;
    Row row;
    QStringList texts;
    for (int c = 0; c < 40; ++c) {
        cols << (c % 2 ? Column::money(QStringLiteral("金额%1").arg(c), 900) : Column::text(QStringLiteral("名称%1").arg(c), 900));
        // The expected text comes from the same money_text formatter and the same value that goes
        // into the row, so the comparison is about lost or cut cells and not about number formats.
        texts << (c % 2 ? money_text(Money::fromInt(c * 1000)) : QStringLiteral("商品名称与规格型号%1").arg(c));
        c % 2 ? row.money(Money::fromInt(c * 1000)) : row.text(texts.back());
    }
    set_header(&grid, cols);
    append_row(&grid, row);
    QStringList shown;
    for (int c = 0; c < 40; ++c) shown << grid.textMatrix(1, c);
    EXPECT_EQ(shown, texts);
    // Column 39 is the last one and, being odd, a money column; its stored value must survive as
    // well as its text.
    EXPECT_EQ(grid.cellMoney(1, 39), Money::fromInt(39000));
}

TEST_F(ReportFrameTest, EachSubtotalSumsTheRowsSinceTheLastFixedRowAndTheTotalSkipsThem)
{
    platform::FlexGrid grid;
    const Columns cols{Column::text(QStringLiteral("编号"), 900), Column::money(QStringLiteral("金额"), 1300)};
    RowMarks marks;
    set_header(&grid, cols);
    grid.setRedraw(false);
    // The groups fill rows 1-2, 4 and 6-8, so the subtotals fall on rows 3, 5 and 9 and the total
    // on row 10. The total is 3 + 30 + 1500 = 1533; counting the subtotals too would give 3066.
    const QList<QList<int>> groups{{1, 2}, {30}, {400, 500, 600}};
    for (const QList<int>& g : groups) {
        for (int v : g) append_row(&grid, Row().text(QString::number(v)).money(Money::fromInt(v)));
        append_subtotal(&grid, cols, marks, QStringLiteral("小 计"));
    }
    append_total(&grid, cols, marks);
    grid.setRedraw(true);
    const QStringList sums{grid.textMatrix(3, 1), grid.textMatrix(5, 1), grid.textMatrix(9, 1), grid.textMatrix(10, 1)};
    EXPECT_EQ(sums, (QStringList{"3.00", "30.00", "1,500.00", "1,533.00"}));
    EXPECT_EQ(marks.fixed(), (std::vector<int>{3, 5, 9, 10}));
    EXPECT_TRUE(marks.isFixed(9));
    EXPECT_FALSE(marks.isFixed(8));
}

TEST_F(ReportFrameTest, CancelledFillKeepsTheRowsMadeAndTotalsThem)
{
    w->hookAt = 3;
    // With the delay set to 0 the progress window is up since step 1, so at row 3 the hook can
    // find it among the top-level widgets and press its cancel button.
    w->hook = [this] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<frmproc*>(top)) p->cmdcancel->click();
    };
    testsupport::UiScript ui;
    // The answer must be queued before the refresh, because the question appears while
    // cmdref_Click is still running.
    ui.answer(ui::vbYes);
    w->cmdref_Click();
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("你确认要终止当前的操作吗？")});
    EXPECT_EQ(column(0), (QStringList{"K3", "k1", "合 计"}));
    EXPECT_EQ(w->msf->cellMoney(3, 2), Money::fromRaw(19990000));
    for (QWidget* top : QApplication::topLevelWidgets()) EXPECT_EQ(qobject_cast<frmproc*>(top), nullptr);
}

// 进度窗口等刷新满一段时间才出来：很快做完的不出；等过了的，下一步出来，取消照样能按
TEST_F(ReportFrameTest, ProgressWindowComesOnlyOnceTheRefreshHasLastedTheDelay)
{
    struct Case {
        int delayMs, waitMs;
        bool shown;
        QStringList codes;
    } cases[] = {{60000, 0, false, {"K3", "k1", "K2", "合 计"}}, {20, 40, true, {"K3", "合 计"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delayMs);
        FillRun::set_progress_delay(c.delayMs);
        // In the second case row 2 waits 40 ms against a delay of 20 ms, so its step shows the
        // window, takes the cancel and drops the row: K3 and the total remain. With 60000 ms no
        // window comes and all three rows are kept.
        w->hookAt = 2;
        w->hook = [&] { QThread::msleep(c.waitMs); };
        bool shown = false;
        // 事件第一次跑（只在进度窗口出来后）时按它的取消
        QTimer::singleShot(0, [&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* p = qobject_cast<frmproc*>(top); p && p->isVisible()) shown = true, p->cmdcancel->click();
        });
        testsupport::UiScript ui;
        if (c.shown) ui.answer(ui::vbYes);
        w->cmdref_Click();
        // When the refresh ran no events the timer is still waiting. It must fire here, while the
        // locals its lambda refers to are alive, and then finds no visible progress window.
        QApplication::processEvents();
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(ui.texts(), c.shown ? QStringList{QStringLiteral("你确认要终止当前的操作吗？")} : QStringList{});
        EXPECT_EQ(column(0), c.codes);
    }
}

TEST_F(ReportFrameTest, DatabaseErrorKeepsRowsAddsNoTotalAndRestoresTheWindow)
{
    w->hookAt = 2;
    // The exception leaves fill() at row 2, past both the row loop and total(). Row 1 stays, and
    // cleaning up the window is left to the caller of fill().
    w->hook = [] { throw dao::DaoError(3021, QStringLiteral("坏了")); };
    testsupport::UiScript ui;
    ui.expectBox("ERR:");
    w->cmdref_Click();
    EXPECT_EQ(column(0), (QStringList{"K3"}));
    EXPECT_TRUE(w->msf->redraw());
    EXPECT_TRUE(w->cmdprn->isEnabled());
    for (QWidget* top : QApplication::topLevelWidgets()) EXPECT_EQ(qobject_cast<frmproc*>(top), nullptr);
}

TEST_F(ReportFrameTest, RefreshOrCloseDuringAFillNeitherMixesRowsNorTouchesAClosedWindow)
{
    w->hookAt = 2;
    // A refresh from inside a fill must be ignored. If it ran, fills would be 2 and the rows of
    // both runs would mix.
    w->hook = [this] { w->cmdref_Click(); };
    w->cmdref_Click();
    EXPECT_EQ(w->fills, 1);
    EXPECT_EQ(column(0), (QStringList{"K3", "k1", "K2", "合 计"}));

    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    // close() must answer false during a fill, since fill() still works on the window. The request
    // is remembered: the fill stops and the window closes afterwards.
    w->hook = [this] { EXPECT_FALSE(w->close()); };
    w->cmdref_Click();
    EXPECT_EQ(column(0), (QStringList{"K3", "合 计"}));        // 叫停后不再加行
    QApplication::sendPostedEvents();
    // Qt does not run deferred deletes in a plain sendPostedEvents() outside an event loop, so
    // they are sent by type. After that the QPointer must be null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

TEST_F(ReportFrameTest, DrillDownActsOnDataRowsOnly)
{
    // Adds grid row 4, a data row with an empty code, which pushes the total to row 5. Header,
    // empty key and total must give no key; row 2 must.
    w->lines << Line{"", "空编号", Money(), QDate(2024, 1, 1)};
    w->cmdref_Click();
    struct Case {
        int row;
        std::optional<QString> key;
    } cases[] = {{0, std::nullopt}, {2, QStringLiteral("k1")}, {4, std::nullopt}, {5, std::nullopt}};
    for (const Case& c : cases) {
        w->msf->setRow(c.row);
        EXPECT_EQ(data_row(w->msf, w->marks(), 0).has_value(), c.key.has_value()) << c.row;
    }
}

TEST_F(ReportFrameTest, ChartReadsTheAmountsNotTheGroupedText)
{
    w->cmdref_Click();
    const auto d = dialogs::chart_data_from_grid(*w->msf, 3, {2}, {QStringLiteral("金额")});
    ASSERT_EQ(d.values.size(), 3);
    // values goes by data row, then by chosen column. k1 is the second row; its cell shows
    // "1,000.00" with a comma and must still come out as 1000.0.
    EXPECT_DOUBLE_EQ(d.values[1][0], 1000.0);
    EXPECT_DOUBLE_EQ(d.values[0][0], 999.0);
}

TEST_F(ReportFrameTest, DatesThatAreNotDatesAreRefusedWithTheHeaderLeft)
{
    // This first refresh fills the grid, so the single row left at the end shows that the refused
    // refresh cleared it.
    w->cmdref_Click();
    w->txtsj1->setText(QStringLiteral("abc"));
    testsupport::UiScript ui;
    w->cmdref_Click();
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("请先输入需汇总的时间段。")});
    EXPECT_EQ(w->msf->rows(), 1);
}

TEST_F(ReportFrameTest, EnterInTheDateAndPartnerBoxesRefreshesButNotInTheGrid)
{
    PartnerReport p;
    p.lines = w->lines;
    for (const char* box : {"txtsj1", "txtsj2", "cmbkhbh", "cmbkh"}) {
        // The key goes to the widget with the focus, so each box is activated first; the count
        // must grow by exactly one per Enter.
        const int before = p.fills;
        testsupport::activate(&p, box);
        testsupport::pressFocusedKey(Qt::Key_Return);
        EXPECT_EQ(p.fills, before + 1) << box;
    }
    // The header, three rows and the total: four refreshes in a row do not pile up rows.
    EXPECT_EQ(p.msf->rows(), 5);
    testsupport::activate(&p, "msf");
    testsupport::pressFocusedKey(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(p.fills, 4);                      // 表格自己的回车
    p.cmdref->setEnabled(false);                // 填表时刷新不可用：回车也不刷新
    testsupport::activate(&p, "txtsj1");
    testsupport::pressFocusedKey(Qt::Key_Return);
    EXPECT_EQ(p.fills, 4);
}

} // namespace
