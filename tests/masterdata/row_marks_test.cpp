// 表格的行标记：单击、Shift 连选、Ctrl 加减，重新列出与排序之后的锚行
#include "masterdata/salesperson_marks.h"
#include <gtest/gtest.h>

namespace {

using masterdata::RowMarks;

enum MarkKey { Plain, Shift, Ctrl };
struct MarkClick {
    int row;
    MarkKey key;
};

std::vector<int> marksOn(const RowMarks& m)
{
    std::vector<int> out;
    // Rows count from 1, as in the grid, and the last row is included.
    for (int r = 1; r <= m.rows(); ++r)
        if (m.marked(r)) out.push_back(r);
    return out;
}

void markClick(RowMarks& m, const MarkClick& c) { m.click(c.row, c.row, c.key == Shift, c.key == Ctrl); }

TEST(RowMarks, ClicksMarkAnchorRangesAndToggles)
{
    struct Case {
        const char* name;
        std::vector<MarkClick> clicks;
        std::vector<int> marked;
        int anchor;
    };
    // In the third case the clicks on 1 and Ctrl 5 leave {1, 5} with anchor 5; Shift 3 then adds 3
    // to 5, giving {1, 3, 4, 5}, and moves the anchor to 3. In the fourth the last Ctrl click
    // unmarks row 2 and still makes it the anchor.
    const Case cases[] = {
        {"shift from the anchor", {{1, Plain}, {3, Shift}}, {1, 2, 3}, 3},
        {"shift upwards", {{4, Plain}, {2, Shift}}, {2, 3, 4}, 2},
        {"shift keeps earlier marks", {{1, Plain}, {5, Ctrl}, {3, Shift}}, {1, 3, 4, 5}, 3},
        {"ctrl toggles adjacent rows", {{1, Plain}, {2, Ctrl}, {3, Ctrl}, {2, Ctrl}}, {1, 3}, 2},
        {"a plain click clears a range", {{1, Plain}, {4, Shift}, {2, Plain}}, {2}, 2},
        {"the first click is the anchor", {{3, Shift}}, {3}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RowMarks m;
        m.reset(5);
        for (const MarkClick& k : c.clicks) markClick(m, k);
        EXPECT_EQ(marksOn(m), c.marked);
        EXPECT_EQ(m.anchor(), c.anchor);
    }
}

// 没有行时单击什么也不做；重新列出的行比锚行少时 Shift 从最后一行连起
TEST(RowMarks, EmptyListsAndAnAnchorBeyondARebuiltList)
{
    RowMarks m;
    m.reset(0);
    EXPECT_TRUE(m.click(1, 1, false, false).empty());
    EXPECT_TRUE(m.click(1, 1, true, false).empty());
    m.reset(9);
    markClick(m, {9, Plain});
    // Listing again clears the marks but not the anchor. Anchor 9 is beyond the 4 new rows and
    // counts as 4, so Shift on row 2 marks 2 to 4.
    m.reset(4);
    EXPECT_EQ(marksOn(m), std::vector<int>{});
    markClick(m, {2, Shift});
    EXPECT_EQ(marksOn(m), (std::vector<int>{2, 3, 4}));
}

// 排序：标记与锚行跟着各自的行走
TEST(RowMarks, MarksAndAnchorFollowTheirRowsThroughASort)
{
    RowMarks m;
    m.reset(4);
    markClick(m, {1, Plain});
    markClick(m, {3, Ctrl});
    // The order is given in indexes from 0 while marks count from 1. Marked rows 1 and 3 become 4
    // and 2, and the anchor goes from 3 to 2.
    m.reorder({3, 2, 1, 0});   // 倒过来
    EXPECT_EQ(marksOn(m), (std::vector<int>{2, 4}));
    EXPECT_EQ(m.anchor(), 2);
    // The range runs from the moved anchor 2, not from the old row 3, so row 3 becomes marked as
    // well.
    markClick(m, {4, Shift});
    EXPECT_EQ(marksOn(m), (std::vector<int>{2, 3, 4}));
}

} // namespace
