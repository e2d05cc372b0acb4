/*
 * Checks the grid at two levels: GridTable, which stores texts, values, colours and merge rules,
 * and FlexGrid, the widget that publishes such a table through a Qt model and view. Table tests
 * change the store and read it back; widget tests also watch model signals, spans and column
 * widths, and send mouse and key input through the testsupport helpers. Grid rows include the
 * fixed heading rows, while model and view rows start after them, so one line has two row numbers.
 * Steps within a test build on each other, so their order matters.
 */
#include "platform/grid/flexgrid.h"
#include "platform/grid/flexmodel.h"
#include "support/widgets.h"
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QStyle>
#include <QTableView>

using namespace platform;

namespace {

// Reads one column downwards to the last row; callers pass 1 as the start to leave out the
// heading.
QStringList column(const GridTable& t, int c, int from = 0)
{
    QStringList out;
    for (int r = from; r < t.rows(); ++r) out << t.text(r, c);
    return out;
}

// Row 0 is left as an empty heading, so the first given string becomes row 1. The columns must be
// set before the items are added, as fields beyond the last column are dropped.
GridTable tableOf(int cols, const QStringList& rows)
{
    GridTable t;
    t.setCols(cols);
    t.setRows(1);
    for (const QString& r : rows) t.addItem(r);
    return t;
}

} // namespace

TEST(GridTable, AddItemSplitsTabsIntoColumns)
{
    GridTable t;
    t.setCols(3);
    t.setRows(1);
    t.addItem("a\tb\tc");
    t.addItem("only");
    // Five fields for three columns: the last two are dropped and the table does not grow.
    t.addItem("x\t\tz\textra\tmore");
    t.addItem("");
    t.addItem("\t中文\t", 1);   // 插在第 1 行前
    // One heading and five items. The insertion before row 1 pushed "a b c" down to row 2 and
    // "only" to row 3.
    ASSERT_EQ(t.rows(), 6);
    EXPECT_EQ(QStringList({t.text(1, 0), t.text(1, 1), t.text(1, 2)}), QStringList({"", "中文", ""}));
    EXPECT_EQ(QStringList({t.text(2, 0), t.text(2, 1), t.text(2, 2)}), QStringList({"a", "b", "c"}));
    EXPECT_EQ(QStringList({t.text(3, 0), t.text(3, 1), t.text(3, 2)}), QStringList({"only", "", ""}));
    EXPECT_EQ(QStringList({t.text(4, 0), t.text(4, 1), t.text(4, 2)}), QStringList({"x", "", "z"}));
    EXPECT_EQ(t.text(5, 0), "");
    EXPECT_EQ(t.text(9, 0), "");   // 越界读给空
}

TEST(GridTable, TextMatrixRoundTripSurvivesNeighbourEditsAndReshaping)
{
    GridTable t;
    t.setCols(4);
    t.setRows(3);
    const QString longText(70000, QChar(u'长'));   // 比 16 位位置长
    // The cells are filled out of column order, then shortened, lengthened and emptied, so text on
    // both sides of an edited cell has to stay in place.
    t.setText(1, 2, "middle");
    t.setText(1, 0, "first");
    t.setText(1, 3, longText);
    t.setText(1, 1, "b");
    t.setText(1, 2, "m");            // 变短
    t.setText(1, 0, "FIRST-LONGER"); // 变长
    t.setText(1, 1, "");             // 清空
    t.setText(2, 3, "tab\tinside");  // 单元格里的 Tab 原样保留
    t.setText(5, 0, "ignored");      // 越界不写
    EXPECT_EQ(t.text(1, 0), "FIRST-LONGER");
    EXPECT_EQ(t.text(1, 1), "");
    EXPECT_EQ(t.text(1, 2), "m");
    EXPECT_EQ(t.text(1, 3), longText);
    EXPECT_EQ(t.text(2, 3), "tab\tinside");

    t.setCols(2);                    // 去掉右边的列
    EXPECT_EQ(t.text(1, 0), "FIRST-LONGER");
    EXPECT_EQ(t.text(1, 3), "");
    t.setCols(5);                    // 新列为空，原有的不变
    t.setText(1, 4, "new");
    EXPECT_EQ(column(t, 0, 1), QStringList({"FIRST-LONGER", ""}));
    EXPECT_EQ(t.text(1, 4), "new");
    // Column 3 exists again after the widening, but the long text it held before the cut must not
    // come back.
    EXPECT_EQ(t.text(1, 3), "");

    t.setRows(2);
    t.setRows(4);                    // 加出的行为空
    EXPECT_EQ(t.text(1, 0), "FIRST-LONGER");
    EXPECT_EQ(t.text(3, 0), "");
    // The row below moves up: row 1 is now the former row 2, which was added empty.
    t.removeItem(1);
    EXPECT_EQ(t.rows(), 3);
    EXPECT_EQ(t.text(1, 0), "");
}

TEST(GridTable, ClearKeepsShapeWidthsAndAlignment)
{
    GridTable t = tableOf(3, {"1\t2\t3"});
    t.setColWidth(1, 1200);
    t.setColAlignment(1, flexAlignRightTop);
    t.setCellBackColor(1, 1, Qt::red);
    t.clear();
    EXPECT_EQ(t.rows(), 2);
    EXPECT_EQ(t.cols(), 3);
    EXPECT_EQ(t.text(1, 1), "");
    // An invalid colour means that the cell has none of its own, so clear takes the colour away
    // along with the text.
    EXPECT_FALSE(t.cellBackColor(1, 1).isValid());
    EXPECT_EQ(t.colWidth(1), 1200);
    EXPECT_EQ(t.colWidth(0), GridTable::kDefaultColWidth);
    EXPECT_EQ(t.colAlignment(1), flexAlignRightTop);
}

TEST(GridTable, FixedRowsAreClampedToTheRowCount)
{
    GridTable t;
    t.setFixedRows(3);       // 行数不够时补足
    EXPECT_EQ(t.rows(), 3);
    t.setRows(1);            // 行数少于固定行：固定行跟着减
    EXPECT_EQ(t.fixedRows(), 1);
    t.setCols(1);
    // No fixed column count was set in this test, so this is the default of one, which a single
    // column is enough to hold.
    EXPECT_EQ(t.fixedCols(), 1);
}

// One sorting case on a single column: the rows before, the code, and the rows expected after. The
// name appears in the failure message.
struct SortCase {
    const char* name;
    int code;
    QStringList in;
    QStringList out;
};

TEST(GridTable, SortCodesOrderNumbersAndTexts)
{
    // In the first case the keys are -2, 0 for "abc", 3 for " 3元", 9, 10 and 1234.5. Numeric
    // sorting thus reads past the thousands comma, unlike leadingNumber below, which stops at it
    // and gives 1.
    const SortCase cases[] = {
        {"numeric ascending", flexSortNumericAscending, {"10", "9", "-2", "1,234.5", "abc", " 3元"},
         {"-2", "abc", " 3元", "9", "10", "1,234.5"}},
        {"numeric descending", flexSortNumericDescending, {"10", "9", "100"}, {"100", "10", "9"}},
        {"text ascending", flexSortStringNoCaseAscending, {"10", "9", "2"}, {"10", "2", "9"}},
        {"text ignores case, ties keep order", flexSortStringNoCaseAscending, {"b", "A2", "a1", "B"},
         {"a1", "A2", "b", "B"}},
        {"text descending", flexSortStringNoCaseDescending, {"b", "C", "a"}, {"C", "b", "a"}},
        {"chinese text in pinyin order", flexSortStringNoCaseAscending, {"乙", "甲", "丙"}, {"丙", "甲", "乙"}},
        {"generic: numbers as numbers", flexSortGenericAscending, {"10", "9"}, {"9", "10"}},
        // 数与文字混着：数在前（按大小），文字在后；"2"、"10"、"1a" 两两比较不成环
        {"generic: numbers before text", flexSortGenericAscending, {"1a", "10", "abc", "2", "", "-1"},
         {"-1", "2", "10", "", "1a", "abc"}},
        {"generic descending: text first", flexSortGenericDescending, {"2", "1a", "10"}, {"1a", "10", "2"}},
        {"none", flexSortNone, {"b", "a"}, {"b", "a"}},
    };
    for (const SortCase& k : cases) {
        GridTable t = tableOf(1, k.in);
        // The arguments are first row, last row, first key column, last key column and code;
        // starting at row 1 keeps the heading out of the sort.
        t.sort(1, t.rows() - 1, 0, 0, k.code);
        EXPECT_EQ(column(t, 0, 1), k.out) << k.name;
    }
}

TEST(GridTable, LeadingNumberReadsLikeVal)
{
    // Reading stops at the first character that cannot continue the number. In "2e" the exponent
    // has no digits, so only the 2 counts; text with no leading number gives 0.
    const std::pair<const char*, double> cases[] = {
        {" 12abc", 12}, {"-3.5e2x", -350}, {"1,234.5", 1}, {".5", 0.5}, {"abc", 0}, {"", 0}, {"+7", 7}, {"2e", 2}};
    for (auto [text, value] : cases) EXPECT_DOUBLE_EQ(leadingNumber(QString::fromUtf8(text)), value) << text;
}

TEST(GridTable, SortUsesKeyColumnsLeftToRightAndMovesWholeRows)
{
    GridTable t = tableOf(3, {"b\t2\tx", "a\t9\ty", "b\t10\tz", "a\t1\tw"});
    t.setCellBackColor(2, 2, Qt::blue);   // "a 9 y" 的颜色跟着行走
    t.sort(1, 4, 0, 1, flexSortNumericAscending);   // 两列都按数值：第一列都是 0，看第二列
    EXPECT_EQ(column(t, 1, 1), QStringList({"1", "2", "9", "10"}));
    t.sort(1, 4, 0, 1, flexSortStringNoCaseAscending);
    EXPECT_EQ(column(t, 0, 1), QStringList({"a", "a", "b", "b"}));
    EXPECT_EQ(column(t, 1, 1), QStringList({"1", "9", "10", "2"}));   // 第二键也按文字
    EXPECT_EQ(column(t, 2, 1), QStringList({"w", "y", "z", "x"}));
    // The coloured cell began in row 2, went to row 3 in the numeric sort (1, 2, 9, 10) and came
    // back to row 2 with "a 9 y" in the text sort.
    EXPECT_EQ(t.cellBackColor(2, 2), QColor(Qt::blue));
    // Only rows 2 and 3 change places, by the third column: w, y, z, x becomes w, z, y, x.
    t.sort(2, 3, 2, 2, flexSortStringNoCaseDescending);   // 只排一段
    EXPECT_EQ(column(t, 2, 1), QStringList({"w", "z", "y", "x"}));
    EXPECT_EQ(t.text(0, 0), "");   // 表头不动
}

TEST(GridTable, CellValuesTravelWithTheirRowsAndGoWithANewText)
{
    GridTable t = tableOf(3, {"a\t1,000.00", "b\t2.00", "c\t3.00"});
    // The stored values count ten-thousandths: 1,000.00 is 10000000 and 3.00 is 30000. Row 2 gets
    // text only, so hasValue can be seen to tell the two kinds of cell apart.
    t.setValue(1, 1, "1,000.00", 10000000);
    t.setValue(3, 1, "3.00", 30000);
    EXPECT_TRUE(t.hasValue(1, 1));
    EXPECT_FALSE(t.hasValue(2, 1));
    EXPECT_FALSE(t.hasValue(1, 0));
    t.sort(1, 3, 0, 0, flexSortStringNoCaseDescending);
    EXPECT_EQ(t.value(1, 1), 30000);
    EXPECT_EQ(t.value(3, 1), 10000000);
    // With c gone from row 1, the a row moves up from 3 to 2 and must bring its value along.
    t.removeItem(1);
    EXPECT_EQ(t.value(2, 1), 10000000);
    t.setText(2, 1, "5");                  // 文字改了，值就不再可信
    EXPECT_FALSE(t.hasValue(2, 1));
    t.setValue(2, 1, "6", 60000);
    t.setValue(2, 1, "7", 70000);         // 覆盖不留旧值
    EXPECT_EQ(t.value(2, 1), 70000);
    // Cutting column 1 drops its value as well, and asking for a column that no longer exists
    // answers false.
    t.setCols(1);
    EXPECT_FALSE(t.hasValue(2, 1));
    t.setCols(3);
    t.setValue(1, 2, "9", 90000);
    t.clear();
    EXPECT_FALSE(t.hasValue(1, 2));
}

// 值放在行串里文字的后面：改别的格的文字、缩放列数都不能把值弄丢或串到别的格
TEST(GridTable, CellValuesSurviveTextEditsAroundThemAndColumnChanges)
{
    GridTable t = tableOf(4, {"x\t1.00\ty\t2.00"});
    const qint64 big = -(qint64(1) << 50) - 12345;   // 负数、超过 32 位
    t.setValue(1, 1, "1.00", big);
    t.setValue(1, 3, "2.00", 20000);
    t.setValue(1, 2, "", 7);                          // 空文字的格也能带值
    t.setText(1, 0, "a much longer text than before");
    t.setText(1, 2, "");                              // 改文字去掉它自己的值，别的不动
    t.setText(1, 3, "2.00");                          // 同样的文字也算改过
    // Column 1 itself was not edited, so its value has to survive both the longer text on its left
    // and the values dropped on its right.
    EXPECT_EQ(t.value(1, 1), big);
    EXPECT_FALSE(t.hasValue(1, 2));
    EXPECT_FALSE(t.hasValue(1, 3));
    EXPECT_EQ(t.text(1, 0), "a much longer text than before");
    EXPECT_EQ(t.text(1, 1), "1.00");
    t.setValue(1, 3, "2.00", 20000);
    // The table is widened again before the check, so that column 3 exists and an old text or
    // value coming back would show.
    t.setCols(2);                                     // 去掉的列的值也去掉
    t.setCols(4);
    EXPECT_EQ(t.value(1, 1), big);
    EXPECT_FALSE(t.hasValue(1, 3));
    EXPECT_EQ(t.text(1, 3), "");
    t.setValue(0, 0, "", 5);                          // 空行上放值
    EXPECT_EQ(t.value(0, 0), 5);
    EXPECT_EQ(t.text(0, 0), "");
}

TEST(GridTable, AppendRowTakesPackedCellsAndTheirValues)
{
    GridTable t;
    t.setCols(3);
    t.setRows(1);
    const QString packed = QStringLiteral("甲\t乙12.50");   // 格里的 Tab 就是文字
    // Each number is where a cell ends in the packed text, not counting that position: characters
    // 0 to 2 are "甲\t乙", character 3 is "1" and 4 to 7 are "2.50".
    const std::vector<int> ends{3, 4, 8};
    // The value is stored as given and is not compared with the text: column 2 shows "2.50" but
    // returns 125000.
    const std::vector<std::pair<int, qint64>> values{{2, 125000}, {5, 1}};   // 第 5 列不存在：不要
    t.appendRow(packed, ends, values);
    // Only the first three characters belong to a cell here; the rest of the packed text is not
    // taken.
    t.appendRow(packed, std::vector<int>{3}, {});                 // 少于列数：右边为空
    t.appendRow(QStringView(), {}, std::vector<std::pair<int, qint64>>{{0, 9}});   // 只有值
    t.appendRow(QStringView(), {}, {});
    ASSERT_EQ(t.rows(), 5);
    EXPECT_EQ(QStringList({t.text(1, 0), t.text(1, 1), t.text(1, 2)}), QStringList({"甲\t乙", "1", "2.50"}));
    EXPECT_EQ(t.value(1, 2), 125000);
    EXPECT_FALSE(t.hasValue(1, 0));
    EXPECT_EQ(QStringList({t.text(2, 0), t.text(2, 1), t.text(2, 2)}), QStringList({"甲\t乙", "", ""}));
    EXPECT_EQ(t.value(3, 0), 9);
    EXPECT_EQ(t.text(4, 2), "");
    t.sort(1, 4, 0, 0, flexSortStringAscending);                   // 值跟着行走
    // The row is looked up by its text, because the sort may have moved it.
    for (int r = 1; r < 5; ++r)
        if (t.text(r, 2) == "2.50") {
            EXPECT_EQ(t.value(r, 2), 125000);
        }
}

// 加在最后的行共用大块内存：跨块、改一行（先复制出来）、很长的行、clear 后再加，文字与值都不乱
TEST(GridTable, AppendedRowsKeepTheirCellsAcrossBlocksEditsAndClear)
{
    GridTable t;
    t.setCols(2);
    t.setRows(1);
    // Adds 5000 rows whose contents follow from their number: item i has the tag with i, the text
    // of i times 7, and the value i. Below the heading, item i sits in row i + 1, so row 4999
    // holds item 4998.
    const auto fill = [&](const QString& tag) {
        for (int i = 0; i < 5000; ++i) {
            const QString a = tag + QString::number(i), b = QString::number(i * 7);
            const std::vector<int> ends{int(a.size()), int(a.size() + b.size())};
            t.appendRow(a + b, ends, std::vector<std::pair<int, qint64>>{{1, i}});
        }
    };
    fill(QStringLiteral("行"));
    const QString longCell(20000, QChar(u'长'));
    t.appendRow(longCell, std::vector<int>{int(longCell.size())}, {});
    // Row 100 held item 99. The row after it is checked too, since an edit must not spill into a
    // neighbour.
    t.setText(100, 0, QStringLiteral("改过"));
    t.setValue(200, 1, QStringLiteral("x"), -1);
    // One heading, 5000 filled rows and the long one, which is therefore row 5001.
    ASSERT_EQ(t.rows(), 5002);
    EXPECT_EQ(t.text(100, 0), "改过");
    EXPECT_EQ(t.text(101, 0), "行100");
    EXPECT_EQ(t.text(200, 1), "x");
    EXPECT_EQ(t.value(200, 1), -1);
    EXPECT_EQ(t.text(4999, 1), QString::number(4998 * 7));
    EXPECT_EQ(t.value(4999, 1), 4998);
    EXPECT_EQ(t.text(5001, 0), longCell);
    t.clear();
    // clear empties the cells but keeps the rows, so they are cut back to the heading here;
    // otherwise the new ones would be added after row 5001.
    t.setRows(1);
    fill(QStringLiteral("新"));
    EXPECT_EQ(t.text(5000, 0), "新4999");
    EXPECT_EQ(t.value(5000, 1), 4999);
}

TEST(GridTable, MergedRangesFollowTheRowAndColumnFlags)
{
    GridTable t;
    t.setCols(4);
    t.setRows(2);
    t.setFixedRows(2);
    for (auto [r, c, s] : {std::tuple{0, 0, "销售"}, {0, 1, "销售"}, {0, 2, "退货"}, {0, 3, "退货"},
                           {1, 0, "数量"}, {1, 1, "金额"}, {1, 2, "数量"}, {1, 3, "金额"}})
        t.setText(r, c, s);
    // The heading takes rows 0 and 1, so these three items are rows 2, 3 and 4.
    t.addItem("A\t1\t1\t");
    t.addItem("A\t1\t2\t");
    t.addItem("B\t1\t2\t");
    EXPECT_TRUE(t.mergedRange(0, 1).single());        // 总开关关着
    // This switch and a flag are both needed: a row flag joins equal neighbours across that row, a
    // column flag joins them down that column.
    t.setMergeCells(true);
    t.setMergeRow(0, true);
    t.setMergeCol(0, true);
    // The range reads top row, left column, bottom row, right column, so this is row 0 from column
    // 0 to 1.
    EXPECT_EQ(t.mergedRange(0, 1), (CellRange{0, 0, 0, 1}));
    EXPECT_EQ(t.mergedRange(0, 2), (CellRange{0, 2, 0, 3}));
    EXPECT_TRUE(t.mergedRange(1, 1).single());        // 第 1 行没允许合并
    EXPECT_EQ(t.mergedRange(3, 0), (CellRange{2, 0, 3, 0}));
    EXPECT_TRUE(t.mergedRange(4, 0).single());
    EXPECT_TRUE(t.mergedRange(2, 1).single());        // 第 1 列没允许合并
    EXPECT_TRUE(t.mergedRange(2, 3).single());        // 空单元格不合并
    // Puts the same text on both sides of the border between heading and data in a column that may
    // merge; the border must still hold.
    t.setText(2, 0, "数量");
    t.setText(1, 0, "数量");
    EXPECT_EQ(t.mergedRange(2, 0), (CellRange{2, 0, 2, 0}));   // 不与固定行合并
}

TEST(FlexGrid, RedrawOffPublishesNothingUntilSwitchedOn)
{
    FlexGrid g;
    g.setCols(3);
    g.setRows(1);
    // The signals are counted on the view's own model, since that is what the screen follows.
    auto* model = g.view()->model();
    int resets = 0, inserts = 0, changes = 0;
    QObject::connect(model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(model, &QAbstractItemModel::rowsInserted, [&] { ++inserts; });
    QObject::connect(model, &QAbstractItemModel::dataChanged, [&] { ++changes; });
    g.setRedraw(false);
    for (int i = 0; i < 100; ++i) g.addItem(QString("%1\tx\ty").arg(i));
    g.setTextMatrix(5, 1, "changed");
    // The table already has its rows, but the model goes on reporting the state from before redraw
    // was switched off.
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_EQ(resets + inserts + changes, 0);
    g.setRedraw(true);
    // One reset stands for all hundred rows and the edit; a signal for each row would defeat the
    // switch.
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(model->rowCount(), 100);
    EXPECT_EQ(model->index(4, 1).data().toString(), "changed");   // 模型第 0 行是表格第 1 行

    // With redraw on again, one added row is published as one insertion and needs no reset.
    g.addItem("tail");
    EXPECT_EQ(inserts, 1);
    EXPECT_EQ(model->rowCount(), 101);
}

TEST(FlexGrid, FixedRowsStayOutOfTheDataRows)
{
    FlexGrid g;
    g.setCols(2);
    g.setRows(2);
    g.setFixedRows(2);
    g.setTextMatrix(0, 0, "上");
    g.setTextMatrix(1, 0, "下");
    g.addItem("d1\t1");
    auto* model = g.view()->model();
    EXPECT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->index(0, 0).data().toString(), "d1");
    // The texts of the fixed rows become one heading label, joined from top to bottom by line
    // breaks.
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "上\n下");
    g.setColWidth(1, 1500);
    // Fifteen width units make a pixel here: 1500 / 15 = 100. A width of 0 hides the column.
    EXPECT_EQ(g.view()->horizontalHeader()->sectionSize(1), 100);
    g.setColWidth(1, 0);
    EXPECT_TRUE(g.view()->horizontalHeader()->isSectionHidden(1));
    EXPECT_EQ(g.colWidth(1), 0);
}

TEST(FlexGrid, SettingRowOrColCollapsesTheSelection)
{
    FlexGrid g;
    g.setCols(4);
    g.setRows(6);
    g.setRow(2);
    g.setCol(0);
    // setColSel and setRowSel only move the far corner of the selection, so they have to come
    // after setRow and setCol, which pull it back to one cell.
    g.setColSel(3);
    g.setRowSel(4);
    EXPECT_EQ(std::tuple(g.row(), g.col(), g.rowSel(), g.colSel()), std::tuple(2, 0, 4, 3));
    // Only the column is set, yet the row end of the selection goes back from 4 to 2 as well.
    g.setCol(1);
    EXPECT_EQ(std::tuple(g.row(), g.col(), g.rowSel(), g.colSel()), std::tuple(2, 1, 2, 1));
    g.setRow(9);   // 越界不改
    EXPECT_EQ(g.row(), 2);
    // Two rows are left, so the current row 2 falls back to the last one, 1.
    g.setRows(2);
    EXPECT_EQ(g.row(), 1);
}

TEST(FlexGrid, HeaderClickSortsAllDataRowsOnTheClickedColumns)
{
    FlexGrid g;
    g.setCols(3);
    g.setRows(1);
    g.setTextMatrix(0, 0, "序");
    g.setTextMatrix(0, 1, "名称");
    g.setTextMatrix(0, 2, "金额");
    for (const char* r : {"1\tb\t30", "2\tA\t4", "3\ta\t100"}) g.addItem(r);
    // 窗口常见写法：点表头，当前列为点的列，选择到最后一列，按数值或文字排序
    QObject::connect(&g, &FlexGrid::clicked, [&] {
        if (g.mouseRow() != 0) return;
        // The column must be set before the end of the selection, because setCol collapses it. The
        // selected columns are the sort keys: a click on column 1 sorts by 1, then 2.
        g.setCol(g.mouseCol());
        g.setColSel(g.cols() - 1);
        g.sort(g.mouseCol() == 2 ? flexSortNumericAscending : flexSortStringNoCaseAscending);
    });
    // The grid needs a size and has to be shown, so that the header sections have positions to
    // click on.
    g.resize(400, 300);
    g.show();
    testsupport::clickHeader(g, 2);
    EXPECT_EQ(g.mouseCol(), 2);
    EXPECT_EQ(QStringList({g.textMatrix(1, 2), g.textMatrix(2, 2), g.textMatrix(3, 2)}),
              QStringList({"4", "30", "100"}));
    testsupport::clickHeader(g, 1);
    EXPECT_EQ(QStringList({g.textMatrix(1, 0), g.textMatrix(2, 0), g.textMatrix(3, 0)}),
              QStringList({"3", "2", "1"}));   // A 与 a 相同，第二键 "100" 在 "4" 前（文字）
    EXPECT_EQ(g.textMatrix(0, 1), "名称");
}

TEST(FlexGrid, MouseAndKeysGiveGridEventsWithCellAndKeyCodes)
{
    FlexGrid g;
    g.setCols(4);
    g.setRows(1);
    for (int i = 1; i <= 5; ++i) g.addItem(QString("%1\ta%1\tb%1\tc%1").arg(i));
    QStringList events;
    QObject::connect(&g, &FlexGrid::clicked, [&] { events << QString("click %1,%2").arg(g.mouseRow()).arg(g.mouseCol()); });
    QObject::connect(&g, &FlexGrid::doubleClicked, [&] { events << "dblclick"; });
    QObject::connect(&g, &FlexGrid::keyDown, [&](int k, int s) { events << QString("down %1 %2").arg(k).arg(s); });
    QObject::connect(&g, &FlexGrid::keyPress, [&](int a) { events << QString("press %1").arg(a); });

    testsupport::clickCell(g, 2, 1);
    EXPECT_EQ(std::tuple(g.row(), g.col(), g.rowSel(), g.colSel()), std::tuple(2, 1, 2, 1));
    testsupport::clickCell(g, 4, 3, Qt::ShiftModifier);   // 扩展选择：row/col 不动
    EXPECT_EQ(std::tuple(g.row(), g.col(), g.rowSel(), g.colSel()), std::tuple(2, 1, 4, 3));
    testsupport::clickCell(g, 3, 0);                      // 点固定列选中整行
    // The current column becomes 1, the first one that is not fixed, and the selection reaches the
    // last column.
    EXPECT_EQ(std::tuple(g.row(), g.col(), g.rowSel(), g.colSel()), std::tuple(3, 1, 3, 3));
    testsupport::doubleClickCell(g, 5, 2);
    EXPECT_EQ(g.row(), 5);
    testsupport::pressKey(g.view(), Qt::Key_Return, Qt::NoModifier, "\r");
    testsupport::pressKey(g.view(), Qt::Key_Down, Qt::ShiftModifier);
    // A double click reports a plain click first. Return gives both a key code and a character;
    // Down gives only its code, 40, with 1 for Shift, as it carries no character.
    EXPECT_EQ(events, QStringList({"click 2,1", "click 4,3", "click 3,0", "click 5,2", "dblclick", "down 13 0",
                                   "press 13", "down 40 1"}));
}

// 合并开着时改一格：只重算它那一行与那一列里相连的一段，别处的合并不重建
TEST(FlexGridWidget, EditingOneCellUpdatesOnlyItsOwnMerges)
{
    platform::FlexGrid g;
    g.setCols(3);
    g.setFixedCols(0);
    g.setRows(1);
    // Grid rows 1 to 4 hold 甲 and 5 to 8 hold 乙, which are view rows 0 to 3 and 4 to 7. Only grid
    // row 8 has equal texts in columns 1 and 2.
    for (int i = 1; i <= 8; ++i) g.addItem(QString(i <= 4 ? "甲" : "乙") + QString("\t%1\t%2").arg(i).arg(i == 8 ? "8" : "y"));
    g.setMergeCells(true);
    g.setMergeCol(0, true);
    g.setMergeRow(8, true);
    g.show();
    // Spans are read only after pending events have run; the same is done after each edit below.
    QCoreApplication::processEvents();
    QTableView* v = g.view();
    EXPECT_EQ(v->rowSpan(0, 0), 4);
    EXPECT_EQ(v->rowSpan(4, 0), 4);
    EXPECT_EQ(v->columnSpan(7, 1), 2);                // 第 8 行：8 8
    v->setSpan(1, 2, 2, 1);                           // 记号：整表重建会清掉它
    g.setTextMatrix(6, 0, "丁");                       // 乙那段从中间断开：乙 丁 乙 乙
    QCoreApplication::processEvents();
    EXPECT_EQ(v->rowSpan(1, 2), 2) << "merges of other rows were rebuilt";
    EXPECT_EQ(v->rowSpan(4, 0), 1);
    EXPECT_EQ(v->rowSpan(5, 0), 1);                   // 丁
    EXPECT_EQ(v->rowSpan(6, 0), 2);                   // 乙 乙
    // View row 7 lies inside the span that starts at row 6, and Qt reports the height of the whole
    // span for it.
    EXPECT_EQ(v->rowSpan(7, 0), 2);
    // Breaks the merge across row 8 and leaves column 0 alone, so the 甲 span and the marker must
    // both still be there.
    g.setTextMatrix(8, 2, "z");                       // 第 8 行的横向合并没了
    QCoreApplication::processEvents();
    EXPECT_EQ(v->columnSpan(7, 1), 1);
    EXPECT_EQ(v->rowSpan(0, 0), 4);
    EXPECT_EQ(v->rowSpan(1, 2), 2);
}

// 格里的数、日期与表头的字从不省略：列比里面最宽的数或表头的字窄时显示得更宽（关着 redraw 填的、逐格改的
// 都算），设的列宽不变；文字列与隐藏的列（宽 0 或一像素）不动
TEST(FlexGridWidget, ColumnsWidenSoNoFigureOrHeaderIsCut)
{
    FlexGrid g;
    g.setCols(8);
    g.setRows(1);
    g.setFixedCols(0);
    const QStringList head{"序号", "商品名称", "默认收款帐户", "数量", "金额", "日期", "成本", "进价"};
    // Widths are in fifteenths of a pixel: 1200 is 80 pixels and 15 is one. The last two columns
    // hold long figures on purpose, to show that a hidden or one-pixel column is not widened.
    const int width[] = {400, 1200, 600, 400, 500, 500, 0, 15};
    const int align[] = {flexAlignGeneral, flexAlignLeftCenter, flexAlignLeftCenter, flexAlignGeneral,
                         flexAlignRightCenter, flexAlignCenterCenter, flexAlignRightCenter, flexAlignRightCenter};
    for (int c = 0; c < 8; ++c) {
        g.setTextMatrix(0, c, head[c]);
        g.setColWidth(c, width[c]);
        g.setColAlignment(c, align[c]);
    }
    const QString longName = "杭州市西湖区文三路很长名字的商贸有限公司的矿泉水";
    g.setRedraw(false);
    // The widest quantity, amount and date stand in rows 7, 3 and 9 alone, so the width has to
    // come from all rows and not from the first one.
    for (int i = 1; i <= 300; ++i)
        g.addItem(QString("%1\t%2\t现金\t%3\t%4\t%5\t99999999.99\t88888888.88")
                      .arg(i)
                      .arg(longName)
                      .arg(i == 7 ? "-1234567.8900" : "12")
                      .arg(i == 3 ? "123,456,789,012.34" : "5.00")
                      .arg(i == 9 ? "2025年12月31日 10:30:00" : "2024-01-15 10:30:00"));
    g.setRedraw(true);
    g.setCellMoney(2, 3, dao::Money::fromString("98765432109.1234"), "98765432109.1234");   // 逐格改的
    g.resize(900, 400);
    g.show();
    QCoreApplication::processEvents();

    QTableView* v = g.view();
    const QFontMetrics fm = v->fontMetrics();
    // The room a cell needs besides its text: the style's frame margin plus one on both sides, and
    // one pixel more. A style margin of 2 gives 2 * (2 + 1) + 1 = 7.
    const int margin = 2 * (v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1) + 1;
    EXPECT_EQ(v->textElideMode(), Qt::ElideNone);
    for (int r = g.fixedRows(); r < g.rows(); ++r)
        for (int c : {0, 3, 4, 5}) {
            const QString s = g.textMatrix(r, c);
            ASSERT_LE(fm.horizontalAdvance(s) + margin, v->columnWidth(c)) << "row " << r << " " << s.toStdString();
        }
    for (int c = 0; c < 6; ++c)
        EXPECT_LE(v->horizontalHeader()->fontMetrics().horizontalAdvance(head[c]) + 6, v->columnWidth(c)) << c;
    EXPECT_EQ(v->columnWidth(1), 80) << "text columns keep their width";
    EXPECT_TRUE(v->isColumnHidden(6));
    EXPECT_EQ(v->columnWidth(7), 1);
    // The width set by the program and the width on screen are kept apart: column 0 reads back 400
    // even where the view shows it wider.
    for (int c = 0; c < 8; ++c) EXPECT_EQ(g.colWidth(c), width[c]) << "the set width reads back " << c;

    // 再设窄、拖窄都不会比最宽的数窄；清掉以后按设的宽度
    const int amount = v->columnWidth(4);
    g.setColWidth(4, 300);
    EXPECT_EQ(v->columnWidth(4), amount);
    // Resizing the section stands for a drag with the mouse, which has to respect the same lower
    // limit as setColWidth.
    v->horizontalHeader()->resizeSection(4, 20);
    EXPECT_EQ(v->columnWidth(4), amount);
    g.clear();
    g.setColWidth(4, 300);
    // With the figures gone nothing holds the column open, and 300 / 15 = 20 pixels applies.
    EXPECT_EQ(v->columnWidth(4), 20);
}

// 删掉最宽的数所在的行后，设的列宽重新算数
TEST(FlexGridWidget, RemovedFiguresNoLongerHoldTheColumnWide)
{
    FlexGrid g;
    g.setCols(2);
    g.setRows(1);
    g.addItem("a\t1234567890123.45");
    g.addItem("b\t1");
    g.setColWidth(1, 300);
    EXPECT_GT(g.view()->columnWidth(1), 20);
    g.removeItem(1);
    // The width is set again before the check, so the test does not demand that removing a row
    // narrows the column by itself.
    g.setColWidth(1, 300);
    EXPECT_EQ(g.view()->columnWidth(1), 20);
}

// 按键带的字（含汉字、小写字母）与输入法送来的字在 keyDown 里读得到；不在按键里时没有
TEST(FlexGrid, KeyDownCarriesTheTypedTextAndInputMethodCommits)
{
    FlexGrid g;
    g.setCols(2);
    g.setRows(3);
    QStringList seen;
    // typedText is read inside the handler, as it is there only while a key is being handled. "[]"
    // means a key without printable text, "none" means no key at all.
    QObject::connect(&g, &FlexGrid::keyDown, [&](int k, int) {
        seen << QString("%1 %2").arg(k).arg(g.typedText() ? "[" + *g.typedText() + "]" : "none");
    });
    QObject::connect(&g, &FlexGrid::clicked, [&] { seen << QString("click %1").arg(g.typedText() ? "text" : "none"); });
    testsupport::pressKey(g.view(), Qt::Key_unknown, Qt::NoModifier, "测");
    testsupport::pressKey(g.view(), Qt::Key_X, Qt::NoModifier, "x");
    testsupport::pressKey(g.view(), Qt::Key_Return, Qt::NoModifier, "\r");
    // Delete brings the control character 0x7f, and Return brings "\r"; both must read as empty
    // text, or they would end up in a cell as typed input.
    testsupport::pressKey(g.view(), Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7f)));
    // An input method delivers finished text without a key press, so the grid reports it through
    // keyDown under a code of its own, kKeyImeText.
    QInputMethodEvent ime;
    ime.setCommitString("测试");
    QCoreApplication::sendEvent(g.view(), &ime);
    testsupport::clickCell(g, 1, 1);
    EXPECT_EQ(seen, QStringList({"0 [测]", "88 [x]", "13 []", "46 []",
                                 QString("%1 [测试]").arg(FlexGrid::kKeyImeText), "click none"}));
    EXPECT_FALSE(g.typedText());
}
