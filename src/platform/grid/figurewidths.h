/*
 * Keeps a running maximum per column that note() only raises; after a text shrinks or goes, the
 * caller must reset() and note everything again. setFont has to come first, because with the
 * zeroed tables no text is ever recorded.
 */
#pragma once
// 表格各列里最宽的数（金额、数量、日期、时间、编号这类只由数字和 , . - + % : / 空格、货币符号组成的文字，
// 以及写成“2025年05月20日”的日期）有多宽（像素）。屏幕上的表格与打印的表格按同一个规则认数：数不省略、不折行。
// 填表时每格都过一遍，所以要快：先按字符查表累加，只有比本列已知的最宽还宽时才用字体精确量一次。
#include <QFont>
#include <QStringView>
#include <array>
#include <vector>

namespace platform {

// 这格文字是不是数（上面说的字符，至少一个数字）
bool isFigureText(QStringView text);

class FigureWidths {
public:
    void setFont(const QFont& font);            // 记下各字符的宽度；已量的宽度清零
    void setCols(int n);                        // 留下的列不变，新列为 0
    void reset();                               // 全部清零
    // 量一格的文字；是数且比本列已知的宽时记下，返回 true
    bool note(int c, QStringView text);
    int widest(int c) const;                    // 本列最宽的数（像素，向上取整）；没有为 0

private:
    QFont font_;
    std::array<float, 128> advance_{};
    std::array<float, 5> wideAdvance_{};        // 年、月、日与两种人民币符号
    std::vector<int> widest_;
};

} // namespace platform
