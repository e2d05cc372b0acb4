#pragma once
// 基准的统一量法：窗口与同样数字的直接 SQL（plain）各先热一遍，再轮流各量五次 CPU 时间
// （plain 与窗口交替先后），各取中位数。比值 = 窗口 / plain。
#include "bench_main_db.h"
#include "platform/grid/flexgrid.h"
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

struct Compared {
    double plain = 0, window = 0;
    std::vector<double> plainRuns, windowRuns;   // 每一轮的，按量的次序
    double ratio() const { return plain > 0 ? window / plain : 0; }
    // 各轮 窗口 / plain 的最小与最大
    std::pair<double, double> ratioRange() const
    {
        double lo = 0, hi = 0;
        for (size_t i = 0; i < plainRuns.size() && i < windowRuns.size(); ++i) {
            const double r = plainRuns[i] > 0 ? windowRuns[i] / plainRuns[i] : 0;
            lo = i == 0 ? r : std::min(lo, r);
            hi = std::max(hi, r);
        }
        return {lo, hi};
    }
};

inline double median_of(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

using Measure = std::function<double(const std::function<void()>&)>;

inline Compared compare_cpu(const std::function<void()>& plain, const std::function<void()>& window,
                            const Measure& measure = cpu_seconds, int rounds = 5)
{
    plain();
    window();
    std::vector<double> p, w;
    for (int i = 0; i < rounds; ++i) {
        if (i % 2 == 0) {
            p.push_back(measure(plain));
            w.push_back(measure(window));
        } else {
            w.push_back(measure(window));
            p.push_back(measure(plain));
        }
    }
    return {median_of(p), median_of(w), p, w};
}

// 一行结果：<what>: window x s; plain y s; <what>/plain ratio r（中位数）
inline void print_compared(const QString& what, const Compared& c, const QString& note = {})
{
    const QByteArray name = what.toUtf8();
    std::printf("%s: window %.3f s; plain %.3f s%s%s; %s/plain ratio %.2f (CPU, median of 5)\n", name.constData(), c.window,
                c.plain, note.isEmpty() ? "" : "; ", note.toUtf8().constData(), name.constData(), c.ratio());
}

// 一边出的行：行数与摘要（FNV-1a，64 位）。两边按同样的次序加同样的格：文字按 UTF-8，数按万分之一的整数
class RowDigest {
public:
    void text(std::string_view s)
    {
        mix(s.data(), s.size());
        value(int64_t(s.size()));
    }
    void text(const QString& s)
    {
        const QByteArray b = s.toUtf8();
        text(std::string_view(b.constData(), size_t(b.size())));
    }
    void value(int64_t v) { mix(&v, sizeof v); }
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

// 表格表头以下的行（到 toRow 之前，-1 为到最后）：每行先加 texts 各列的文字，再加 values 各列的值（没有值时 none）
inline RowDigest grid_rows_digest(const platform::FlexGrid& g, std::initializer_list<int> texts, std::initializer_list<int> values,
                                  int toRow = -1)
{
    RowDigest d;
    for (int r = g.fixedRows(); r < (toRow < 0 ? g.rows() : toRow); ++r) {
        for (int c : texts) d.text(g.textMatrix(r, c));
        for (int c : values)
            g.hasCellMoney(r, c) ? d.value(g.cellMoney(r, c).raw()) : d.none();
        d.endRow();
    }
    return d;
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
