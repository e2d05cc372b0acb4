// 表格的排序：行范围、键列范围、排序方式代码（FlexSort）
#include "platform/grid/gridtable.h"
#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace platform {

namespace {

bool asciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// 读开头的数；thousands 时数字间的逗号是千分位。返回整段文字（去掉首尾空白）是否恰好是这个数
bool scanNumber(QStringView s, double& value, bool thousands)
{
    const QChar* p = s.constData();
    const int n = int(s.size());
    char buf[80];
    int b = 0;
    // Keeps the last byte of buf free for the terminating zero written before strtod.
    auto put = [&](QChar c) { if (b < int(sizeof buf) - 1) buf[b++] = char(c.unicode()); };
    int i = 0;
    while (i < n && p[i].isSpace()) ++i;
    if (i < n && (p[i] == u'+' || p[i] == u'-')) put(p[i++]);
    bool digits = false;
    while (i < n) {
        if (asciiDigit(p[i])) {
            put(p[i]);
            digits = true;
        } else if (!(thousands && p[i] == u',' && digits && i + 1 < n && asciiDigit(p[i + 1]))) {
            // A comma is skipped only between two digits: "1,234" reads as 1234 and "1,,2" stops
            // after 1. Without thousands, "1,234" gives 1.
            break;
        }
        ++i;
    }
    if (i < n && p[i] == u'.') {
        put(p[i++]);
        while (i < n && asciiDigit(p[i])) {
            put(p[i++]);
            digits = true;
        }
    }
    // Empty text, a lone sign or a lone point ends here as 0 and not a number.
    if (!digits) {
        value = 0;
        return false;
    }
    if (i < n && (p[i] == u'e' || p[i] == u'E')) {
        // The exponent counts only when a digit follows: "2e3" is 2000, but "3e" gives 3 and
        // leaves the "e" unread, so the result is false.
        int j = i + 1;
        if (j < n && (p[j] == u'+' || p[j] == u'-')) ++j;
        if (j < n && asciiDigit(p[j])) {
            while (i < j) put(p[i++]);
            while (i < n && asciiDigit(p[i])) put(p[i++]);
        }
    }
    buf[b] = 0;
    value = std::strtod(buf, nullptr);
    while (i < n && p[i].isSpace()) ++i;
    return i == n;
}

// 数值排序读单元格：开头的数，金额里的千分位逗号也认
double sortNumber(QStringView s)
{
    double v = 0;
    scanNumber(s, v, true);
    // The flag is ignored, so text that starts with no number sorts as 0 and "12abc" as 12.
    return v;
}

enum class Kind { Generic, Numeric, Text };

} // namespace

// Commas end the number here, so "1,234" gives 1 where sortNumber gives 1234.
double leadingNumber(QStringView s)
{
    double v = 0;
    scanNumber(s, v, false);
    return v;
}

void GridTable::sort(int row1, int row2, int col1, int col2, int code)
{
    if (code < flexSortGenericAscending || code > flexSortStringDescending) return;
    if (row1 > row2) std::swap(row1, row2);
    if (col1 > col2) std::swap(col1, col2);
    row1 = std::max(row1, 0);
    row2 = std::min(row2, rows() - 1);
    col1 = std::max(col1, 0);
    col2 = std::min(col2, cols_ - 1);
    if (row2 <= row1 || col2 < col1) return;

    // Relies on the values of FlexSort: even codes are descending, and the generic codes come
    // before the numeric ones, with the text ones last.
    const bool descending = code % 2 == 0;
    const Kind kind = code <= flexSortGenericDescending ? Kind::Generic
                      : code <= flexSortNumericDescending ? Kind::Numeric
                                                          : Kind::Text;
    QCollator collator{QLocale()};
    // Matters for text and generic sorts; codes below flexSortStringAscending ignore case.
    collator.setCaseSensitivity(code >= flexSortStringAscending ? Qt::CaseSensitive : Qt::CaseInsensitive);

    const int n = row2 - row1 + 1;
    auto cell = [&](int i, int c) { return cellView(rows_[size_t(row1 + i)], c); };

    // 数值排序的第一键列预先读好；其余只在前面的键相等时才比较（文字直接比较，不复制）
    std::vector<double> firstNum;
    if (kind == Kind::Numeric) {
        firstNum.reserve(size_t(n));
        for (int i = 0; i < n; ++i) firstNum.push_back(sortNumber(cell(i, col1)));
    }

    // Takes offsets from row1, not table rows, and gives a negative, zero or positive result in
    // ascending sense.
    auto compareCell = [&](int a, int b, int c) -> int {
        if (c == col1 && kind == Kind::Numeric)
            return firstNum[size_t(a)] < firstNum[size_t(b)] ? -1 : firstNum[size_t(a)] > firstNum[size_t(b)] ? 1 : 0;
        const QStringView x = cell(a, c), y = cell(b, c);
        double u = 0, v = 0;
        if (kind == Kind::Numeric) {
            u = sortNumber(x);
            v = sortNumber(y);
            return u < v ? -1 : u > v ? 1 : 0;
        }
        if (kind == Kind::Generic) {
            // 数在文字前面；数按大小，文字按文字：任何三格都排得出一致的次序
            const bool xn = scanNumber(x, u, true), yn = scanNumber(y, v, true);
            if (xn && yn) return u < v ? -1 : u > v ? 1 : 0;
            // "10" is wholly a number and "9a" is not, so "10" comes first when ascending.
            if (xn != yn) return xn ? -1 : 1;
        }
        return collator.compare(x, y);
    };

    sortWith(row1, row2, [&](int a, int b) {
        for (int c = col1; c <= col2; ++c) {
            int r = compareCell(a - row1, b - row1, c);
            // Both directions use a strict comparison, and full ties return false, so the stable
            // sort keeps tied rows in their old order even when descending.
            if (r != 0) return descending ? r > 0 : r < 0;
        }
        return false;
    });
}

void GridTable::sortWith(int row1, int row2, const std::function<bool(int, int)>& less)
{
    row1 = std::max(row1, 0);
    row2 = std::min(row2, rows() - 1);
    if (row2 <= row1) return;
    // Sorts row numbers instead of rows, because less looks cells up by their original row and
    // nothing may move until sorting ends. An order of {5, 3, 4} from row 3 puts old row 5 first.
    std::vector<int> order(static_cast<size_t>(row2 - row1 + 1));
    std::iota(order.begin(), order.end(), row1);
    std::stable_sort(order.begin(), order.end(), less);

    std::vector<Row> sorted;
    sorted.reserve(order.size());
    for (int r : order) sorted.push_back(std::move(rows_[size_t(r)]));
    // Whole rows move, with their text, values and colours; row merge flags are kept apart and
    // stay at their positions.
    std::move(sorted.begin(), sorted.end(), rows_.begin() + row1);
}

} // namespace platform
