/*
 * Reduces a report's rows to a count and a hash, so two ways of producing them can be compared
 * without storing either. Cells go into RowDigest in column order and endRow closes each row.
 * grid_digest does this for a filled grid; the plain side has to make the same calls itself, and
 * require_same_rows ends the process if the two differ.
 */
#pragma once
// 两边出的行的摘要：窗口的表格与 plain 一边各出一个，须相同。表格的每一列都加进去，按窗口的列的次序，
// 每一格按它那一列的读法（两边同一个规则）：文字列按显示的文字，数列按格后面的值，带单位的数量先值后文字。
#include "platform/dao/money.h"
#include "platform/grid/flexgrid.h"
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// 行数与摘要（FNV-1a，64 位）。两边按同样的次序加同样的格：文字按 UTF-8，数按万分之一的整数
class RowDigest {
public:
    void text(std::string_view s)
    {
        mix(s.data(), s.size());
        // The length marks where a cell ends; without it, "ab","c" and "a","bc" would hash alike.
        value(int64_t(s.size()));
    }
    void text(const QString& s)
    {
        const QByteArray b = s.toUtf8();
        text(std::string_view(b.constData(), size_t(b.size())));
    }
    void value(int64_t v) { mix(&v, sizeof v); }
    void value(dao::Money v) { value(v.raw()); }
    // Differs from both 0 and the row-end mark, so an empty cell is not taken for either.
    void none() { value(INT64_MIN + 1); }   // 没有值的格
    void endRow()
    {
        ++rows_;
        value(INT64_MIN);
    }
    long long rows() const { return rows_; }
    uint64_t digest() const { return h_; }
    bool operator==(const RowDigest& o) const { return rows_ == o.rows_ && h_ == o.h_; }

private:
    void mix(const void* p, size_t n)
    {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h_ = (h_ ^ b[i]) * 1099511628211ull;
    }
    uint64_t h_ = 14695981039346656037ull;
    long long rows_ = 0;
};

// 一列在摘要里的读法
enum class Shown {
    Text,        // 显示的文字（名称、编号、日期、标签）
    Value,       // 格后面的值（金额、数、百分数）；空格为 none
    ValueText,   // 值，再显示的文字（带单位名称的数量）
};
using ShownColumns = std::vector<Shown>;

// 表头以下的全部行（连同小计与合计行）。columns 须与表格的列一样多
inline RowDigest grid_digest(const platform::FlexGrid& g, const ShownColumns& columns)
{
    if (int(columns.size()) != g.cols()) {
        std::fprintf(stderr, "digest: %d columns given, the grid has %d\n", int(columns.size()), g.cols());
        std::abort();
    }
    RowDigest d;
    for (int r = g.fixedRows(); r < g.rows(); ++r) {
        for (int c = 0; c < g.cols(); ++c) {
            const Shown s = columns[size_t(c)];
            if (s != Shown::Text) g.hasCellMoney(r, c) ? d.value(g.cellMoney(r, c)) : d.none();
            if (s != Shown::Value) d.text(g.textMatrix(r, c));
        }
        d.endRow();
    }
    return d;
}

// plain 一边写数的文字：至多四位小数，去掉末尾的 0（如 12、2.5、-0.125）
inline std::string plain_number(dao::Money v)
{
    const int64_t raw = v.raw();
    // Negating as unsigned also works for INT64_MIN, whose positive value does not fit in int64_t.
    const uint64_t mag = raw < 0 ? uint64_t(0) - uint64_t(raw) : uint64_t(raw);
    char buf[40];
    int n = std::snprintf(buf, sizeof buf, "%s%llu.%04llu", raw < 0 ? "-" : "", (unsigned long long)(mag / 10000),
                          (unsigned long long)(mag % 10000));
    while (buf[n - 1] == '0') --n;
    // The loop above stops at the point, so zeros of the whole part survive: raw 100000 goes from
    // "10.0000" to "10." and then "10".
    if (buf[n - 1] == '.') --n;
    return std::string(buf, size_t(n));
}

// 两边出的行须相同：打出两边的行数与摘要，不同时报告并结束程序
inline void require_same_rows(const QString& what, const RowDigest& plain, const RowDigest& window)
{
    const QByteArray name = what.toUtf8();
    std::printf("%s: window %lld rows, digest %016llx; plain %lld rows, digest %016llx\n", name.constData(), window.rows(),
                (unsigned long long)window.digest(), plain.rows(), (unsigned long long)plain.digest());
    std::fflush(stdout);
    if (plain == window) return;
    std::fprintf(stderr, "%s: the plain side does not produce the window's rows\n", name.constData());
    std::abort();
}
