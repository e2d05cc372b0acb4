#pragma once
// 表格的行标记（业务员窗口下面两张表格、查询窗口、单据查找、更改单据日期）：单击只标这一行，Ctrl+单击加上或
// 去掉一行，Shift+单击标出从锚行到单击的行的一段（原有的标记留着）。锚行是上次单击的行，重新列出后仍保留。
// 没有行时单击什么也不做；锚行在重新列出的行之外时收回到最后一行。
#include <functional>
#include <optional>
#include <vector>

namespace platform {
class FlexGrid;
}

namespace masterdata {

class RowMarks {
public:
    // 列出了 n 行：标记重新开始，全不标（锚行不变）
    void reset(int n);
    void forget_anchor() { anchor_ = 0; }   // 下一次单击的行成为锚行
    bool exists() const { return marks_.size() > 1; }
    int rows() const { return marks_.empty() ? 0 : int(marks_.size()) - 1; }
    int anchor() const { return anchor_; }
    bool marked(int row) const;
    void set(int row, bool on);            // 排序后按行的颜色重新对上
    // 行排过序：新的第 k+1 行是原来的第 order[k]+1 行；标记与锚行跟着行走
    void reorder(const std::vector<int>& order);

    // 一次单击：current 当前行，selEnd 选择的末行（Shift+单击的那一行）。
    // 返回标记变了的行；之后当前行应设为 anchor()
    std::vector<int> click(int current, int selEnd, bool shift, bool ctrl);

private:
    int clamp(int row) const;
    std::vector<char> marks_;              // 0..n，0 号不用
    int anchor_ = 0;
};

// 表格上的一次单击标行：行与 Shift、Ctrl 是按下鼠标时的（FlexGrid::pressRow、pressKeys），按在数据行以外时
// 什么也不变；row 给了时标这一行（表头排序后的当前行）。Shift 连选而还没有锚行时从表格的当前行起。
// 标记变了的行交给 colour(行, 标不标) 着色，之后当前行移到锚行
void click_marks(platform::FlexGrid& grid, RowMarks& marks, const std::function<void(int, bool)>& colour,
                 std::optional<int> row = std::nullopt);

} // namespace masterdata
