#pragma once
// 补偿求和（Neumaier）：SQL 的 sum() 用它，在 C++ 里要与 sum() 一样相加的也用它
#include <cmath>

namespace dao {

struct CompensatedSum {
    double real = 0, comp = 0;   // 和与它的补偿项

    void add(double x)
    {
        const double t = real + x;
        if (std::fabs(real) >= std::fabs(x)) comp += (real - t) + x;
        else comp += (x - t) + real;
        real = t;
    }
    double value() const { return real + comp; }
};

} // namespace dao
