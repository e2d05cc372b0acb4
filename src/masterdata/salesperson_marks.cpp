/*
 * Keeps which grid rows are marked and applies plain, Ctrl and Shift clicks to them. click works
 * on the marks alone and returns the rows that changed; click_marks feeds it the mouse press,
 * recolours those rows and moves the grid's current row to the anchor.
 */
#include "masterdata/salesperson_marks.h"
#include "platform/grid/flexgrid.h"
#include <algorithm>

namespace masterdata {

void RowMarks::reset(int n) { marks_.assign(size_t(n) + 1, 0); }

bool RowMarks::marked(int row) const { return row >= 1 && row <= rows() && marks_[size_t(row)]; }

void RowMarks::set(int row, bool on)
{
    if (row >= 1 && row <= rows()) marks_[size_t(row)] = on;
}

// With order {2,0,1} the old row 3 becomes row 1, so its mark moves there and an anchor of 3
// becomes 1. An anchor not found in order keeps its number.
void RowMarks::reorder(const std::vector<int>& order)
{
    std::vector<char> moved(marks_.size(), 0);
    int anchor = 0;
    for (size_t k = 0; k < order.size() && k + 1 < marks_.size(); ++k) {
        const int from = order[k] + 1;
        moved[k + 1] = marked(from);
        if (from == anchor_) anchor = int(k) + 1;
    }
    marks_ = std::move(moved);
    if (anchor) anchor_ = anchor;
}

// std::clamp needs 1 <= rows(), so callers must first make sure that there are rows.
int RowMarks::clamp(int row) const { return std::clamp(row, 1, rows()); }

std::vector<int> RowMarks::click(int current, int selEnd, bool shift, bool ctrl)
{
    std::vector<int> changed;
    if (!exists()) return changed;
    const auto mark = [&](int r, bool on) {
        if (marked(r) == on) return;
        marks_[size_t(r)] = on;
        changed.push_back(r);
    };
    current = clamp(current);
    // 锚行可能是列出更多行时留下的：收回到现在的行里
    anchor_ = anchor_ == 0 ? current : clamp(anchor_);
    if (shift) {
        const int s = clamp(selEnd);
        for (int r = std::min(anchor_, s); r <= std::max(anchor_, s); ++r) mark(r, true);
        // The next Shift click starts from here: with the anchor at 2, clicks on 5 and then 7 mark
        // 2 to 5 and then 5 to 7.
        anchor_ = s;
    } else if (ctrl) {
        anchor_ = current;
        mark(current, !marked(current));
    } else {
        anchor_ = current;
        for (int r = 1; r <= rows(); ++r) mark(r, r == current);
    }
    return changed;
}

void click_marks(platform::FlexGrid& grid, RowMarks& marks, const std::function<void(int, bool)>& colour,
                 std::optional<int> row)
{
    const int at = row.value_or(grid.pressRow().value_or(0));
    if (at < 1 || at > marks.rows()) return;
    const Qt::KeyboardModifiers keys = grid.pressKeys();
    const bool shift = keys & Qt::ShiftModifier;
    grid.setRedraw(false);
    // With Shift, the grid's current row is passed as the starting row; click uses it only if no
    // anchor is set.
    for (int r : marks.click(shift ? grid.row() : at, at, shift, keys & Qt::ControlModifier))
        if (r < grid.rows()) colour(r, marks.marked(r));
    grid.setRow(std::min(marks.anchor(), grid.rows() - 1));
    grid.setRedraw(true);
}

} // namespace masterdata
