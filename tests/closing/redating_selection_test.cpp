// 更改单据日期的选择，经 QTest 的鼠标事件点在表格上：单击、Shift 连选、Ctrl 加减、表头排序。看到的（画出来的
// 格子颜色，表格自己不画选择）就是选中的行，“更 改”与“保存修改”只动这些行的单据。
#include "redating_fixture.h"
#include "support/widgets.h"
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

using closingtest::Redating;
using closingtest::moved;
using closingtest::shownSelection;
using testsupport::gridRows;
using testsupport::systemClickCell;

struct RedatingSelection : closingtest::RedatingWindow {
    std::vector<int> shown() const { return shownSelection(*w); }
    // Gives the date to the marked rows and saves at once. Each expected box is announced before
    // its click, and the text includes no time of day.
    void setDateAndSave()
    {
        w->txtsj->setText(QStringLiteral("2024年03月20日"));
        ui.expectBox("确认操作成功！");
        w->cmdok->click();
        ui.expectBox("保存操作成功！");
        w->cmdsave->click();
    }
};

TEST_F(RedatingSelection, ClicksSelectTheRowsUnderTheMouse)
{
    struct Click {
        int row;
        Qt::KeyboardModifiers keys;
    };
    const Qt::KeyboardModifiers plain = Qt::NoModifier, shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier;
    struct Case {
        const char* name;
        std::vector<Click> clicks;
        std::vector<int> shown;
    };
    // In the second case the anchor stays at 4: Shift on 2 marks 2 to 4, and Shift on 5 then adds
    // 5 without dropping 2 and 3. In the third, the second Ctrl click on 2 takes it out again,
    // leaving 1 and 3.
    const Case cases[] = {
        {"shift from the anchor", {{1, plain}, {3, shift}}, {1, 2, 3}},
        {"shift upwards, then further down", {{4, plain}, {2, shift}, {5, shift}}, {2, 3, 4, 5}},
        {"ctrl on adjacent rows", {{1, plain}, {2, ctrl}, {3, ctrl}, {2, ctrl}}, {1, 3}},
        {"a plain click on a row of a range", {{1, plain}, {4, shift}, {2, plain}}, {2}},
        {"ctrl off, then a plain click elsewhere", {{2, plain}, {3, ctrl}, {3, ctrl}, {5, plain}}, {5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Listing again drops the marks of the previous case, so the cases do not build on one
        // another.
        w->load_ggdrrq();
        ASSERT_EQ(w->msf->rows(), 6);
        for (const Click& k : c.clicks) systemClickCell(*w->msf, k.row, 1, k.keys);
        EXPECT_EQ(shown(), c.shown);
    }
}

// 点在最后一行下面或最后一列右边：不是哪一行，标记不变（也不动上次单击的行）；之后的 Ctrl 单击照常
TEST_F(RedatingSelection, AClickBesideTheRowsChangesNoMark)
{
    for (const testsupport::BesideClick& c : testsupport::kBesideClicks) {
        SCOPED_TRACE(c.name);
        w->load_ggdrrq();
        systemClickCell(*w->msf, 2, 1);
        systemClickCell(*w->msf, 4, 1, Qt::ShiftModifier);
        systemClickCell(*w->msf, 5, 1, Qt::ControlModifier);
        // Rows 2 to 4 come from Shift and 5 from Ctrl. The click beside them must leave all four
        // marked, even with no key held, when a click on a row would clear the others.
        testsupport::systemClickBeside(*w->msf, c.where, 5, c.keys);
        EXPECT_EQ(shown(), (std::vector<int>{2, 3, 4, 5}));
        systemClickCell(*w->msf, 3, 1, Qt::ControlModifier);
        EXPECT_EQ(shown(), (std::vector<int>{2, 4, 5}));
    }
}

TEST_F(RedatingSelection, ChangeAndSaveMoveExactlyTheSelectedDocuments)
{
    // Shift marks 1 to 3 and Ctrl removes 2, so a save that took the whole range from first to
    // last would wrongly move document 2.
    systemClickCell(*w->msf, 1, 2);
    systemClickCell(*w->msf, 3, 2, Qt::ShiftModifier);
    systemClickCell(*w->msf, 2, 2, Qt::ControlModifier);
    ASSERT_EQ(shown(), (std::vector<int>{1, 3}));
    setDateAndSave();
    EXPECT_EQ(moved(), "1,3");
    EXPECT_EQ(scalar("SELECT group_concat([单据号]) FROM [更改导入日期] ORDER BY rowid").toString(), "2,4,5");

    // 连选后单击第二行：只有第二行（第 4 张）
    systemClickCell(*w->msf, 1, 1);
    systemClickCell(*w->msf, 3, 1, Qt::ShiftModifier);
    // After the first save the rows hold documents 2, 4 and 5, so row 2 is document 4. Marks left
    // from before the save would move others too.
    systemClickCell(*w->msf, 2, 1);
    ASSERT_EQ(shown(), std::vector<int>{2});
    setDateAndSave();
    EXPECT_EQ(moved(), "1,3,4");
    // The first column is numbered anew after the save: document 5 is now number 2.
    EXPECT_EQ(gridRows(*w->msf, 1), (QList<QStringList>{{"1", "出入金记录", "2", "2024-02-05 09:00:00"},
                                                         {"2", "出入金记录", "5", "2024-02-10 09:00:00"}}));
}

// 单击表头“时间”按时间排：选中的行跟着它们的单据走，“更 改”改的还是这两张
TEST_F(RedatingSelection, TheSelectionFollowsItsDocumentsThroughAHeaderSort)
{
    systemClickCell(*w->msf, 1, 1);
    systemClickCell(*w->msf, 3, 1, Qt::ControlModifier);
    testsupport::clickHeader(*w->msf, 3);
    // Sorting moves whole rows, including the number in the first column. Documents 3 and 1 are
    // the latest and end in rows 4 and 5, where the marks are expected.
    EXPECT_EQ(gridRows(*w->msf),
              (QList<QStringList>{{"4", "出入金记录", "4", "2024-02-01 09:00:00"},
                                  {"2", "出入金记录", "2", "2024-02-05 09:00:00"},
                                  {"5", "出入金记录", "5", "2024-02-10 09:00:00"},
                                  {"3", "出入金记录", "3", "2024-02-15 09:00:00"},
                                  {"1", "出入金记录", "1", "2024-02-20 09:00:00"}}));
    EXPECT_EQ(shown(), (std::vector<int>{4, 5}));
    setDateAndSave();
    EXPECT_EQ(moved(), "1,3");
}

// 表头排序的次序：单击的列与右边各列为键；名称、单据编号按文字，序号、时间按值
TEST(RedatingSort, ClickedColumnThenTheColumnsToItsRight)
{
    const auto at = [](int day) { return QDateTime(QDate(2024, 2, day), QTime(9, 0)); };
    const std::vector<closing::GgdjrqItem> items = {
        {1, {QStringLiteral("批发总表"), 10, at(3)}},
        {2, {QStringLiteral("出入金记录"), 9, at(1)}},
        {3, {QStringLiteral("批发总表"), 10, at(1)}},
        {4, {QStringLiteral("批发总表"), 2, at(5)}},
    };
    EXPECT_EQ(closing::ggdjrq_sort_order(items, 0), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(closing::ggdjrq_sort_order(items, 1), (std::vector<int>{1, 2, 0, 3}));
    // As text "10" comes before "2" and "2" before "9". The two documents numbered 10 are then
    // ordered by time, 1 February before 3 February, giving items 2, 0, 3, 1.
    EXPECT_EQ(closing::ggdjrq_sort_order(items, 2), (std::vector<int>{2, 0, 3, 1}));
    // Time is the last column, so nothing further breaks the tie on 1 February: items 1 and 2 keep
    // their original order.
    EXPECT_EQ(closing::ggdjrq_sort_order(items, 3), (std::vector<int>{1, 2, 0, 3}));
}

// 没有数据行时单击什么也不做；重新列出的行比锚行少时 Shift 从最后一行连起
TEST_F(RedatingSelection, EmptyListsAndAnAnchorBeyondARebuiltListDoNotFail)
{
    // Sets the anchor at row 5. Only two data rows remain after the reload, so Shift on row 1
    // reaches from row 2 up to row 1.
    systemClickCell(*w->msf, 5, 1);
    exec("DELETE FROM [更改导入日期] WHERE [单据号]>2");
    w->load_ggdrrq();
    EXPECT_EQ(shown(), std::vector<int>{});
    systemClickCell(*w->msf, 1, 1, Qt::ShiftModifier);
    EXPECT_EQ(shown(), (std::vector<int>{1, 2}));

    exec("DELETE FROM [更改导入日期]");
    w->load_ggdrrq();
    // Only the header is left, so the clicks, the sort and the change below all have no row to
    // work on.
    ASSERT_EQ(w->msf->rows(), 1);
    QWidget* viewport = w->msf->view()->viewport();
    for (Qt::KeyboardModifiers keys : {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier})
        testsupport::systemClick(viewport, viewport->rect().center(), keys);
    testsupport::clickHeader(*w->msf, 1);
    w->txtsj->setText(QStringLiteral("2024年03月20日"));
    // The confirmation is expected even with nothing marked; the query afterwards shows that no
    // document got the date.
    ui.expectBox("确认操作成功！");
    w->cmdok->click();
    EXPECT_EQ(moved(), QString());
}

} // namespace
