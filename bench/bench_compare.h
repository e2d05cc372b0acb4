/*
 * Compares the cost of two workloads that do the same job, one plain and one through the program.
 * compare_cpu warms both up, measures them in alternating order and returns a Compared with the
 * medians and the single runs, from which the ratios are worked out; print_compared writes one as
 * a line. The measure function can be replaced, for instance when child processes must be counted.
 */
#pragma once
// 基准的统一量法：窗口与同样数字的直接 SQL（plain）各先热一遍，再轮流各量五次 CPU 时间
// （plain 与窗口交替先后），各取中位数。比值 = 窗口 / plain。
#include "bench_main_db.h"
#include "row_digest.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

struct Compared {
    double plain = 0, window = 0;
    std::vector<double> plainRuns, windowRuns;   // 每一轮的，按量的次序
    double ratio() const { return plain > 0 ? window / plain : 0; }
    // 各轮 窗口 / plain 的最小与最大
    std::pair<double, double> ratioRange() const
    {
        // Run i of one side is paired with run i of the other, so both vectors must keep the order
        // of measuring; sorting them would pair unrelated rounds.
        double lo = 0, hi = 0;
        for (size_t i = 0; i < plainRuns.size() && i < windowRuns.size(); ++i) {
            const double r = plainRuns[i] > 0 ? windowRuns[i] / plainRuns[i] : 0;
            lo = i == 0 ? r : std::min(lo, r);
            hi = std::max(hi, r);
        }
        return {lo, hi};
    }
};

// Takes its vector by value because it sorts it. Five values give v[2], four give the mean of v[1]
// and v[2], and an empty list gives 0.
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
    // These first runs are thrown away; they fill the caches so that neither side pays for cold
    // data.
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
