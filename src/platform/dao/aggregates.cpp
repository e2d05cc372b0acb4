/*
 * Replaces SQLite's sum, total and avg with versions that keep an exact integer sum beside a
 * compensated floating-point sum. For each group or window SQLite calls step to add a value and
 * inverse to take one out, both on the same Sum state; the three value functions only read that
 * state.
 */
#include "platform/dao/aggregates.h"
#include "platform/dao/compensated_sum.h"
#include <sqlite3.h>
#include <cstring>
#include <limits>

namespace dao {

namespace {

// 一组值的累加状态：整数精确相加，小数补偿相加；窗口移出的值按相反数再加一次
// SQLite 给的状态内存只按 8 字节对齐，128 位整数按字节存取
struct Sum {
    unsigned char intBytes[16];   // 整数值之和（__int128）
    CompensatedSum realSum;    // 小数值之和
    sqlite3_int64 count;      // 非 Null 值的个数
    sqlite3_int64 reals;      // 其中小数值的个数

    __int128 ints() const { __int128 v; std::memcpy(&v, intBytes, sizeof v); return v; }
    void setInts(__int128 v) { std::memcpy(intBytes, &v, sizeof v); }
    // sign is 1 for a value that enters and -1 for one that leaves. Text that looks like a number
    // is added as that number; other text counts as a real 0.0.
    void add(sqlite3_value* v, int sign)
    {
        const int type = sqlite3_value_numeric_type(v);
        if (type == SQLITE_NULL) return;
        count += sign;
        if (type == SQLITE_INTEGER) {
            setInts(ints() + sign * __int128(sqlite3_value_int64(v)));
        } else {
            reals += sign;
            realSum.add(sign * sqlite3_value_double(v));
            if (reals == 0) realSum = {};     // 小数都移出了窗口：不留舍入的残余
        }
    }
    double total() const
    {
        // 整数部分也按补偿相加并进来，不丢掉小数部分的补偿
        CompensatedSum s = realSum;
        s.add(double(ints()));
        return s.value();
    }
    bool intsFit() const
    {
        // Two values of 9223372036854775807 add up exactly in 128 bits but do not fit in 64, so
        // sumValue then returns a double.
        const __int128 v = ints();
        return v >= std::numeric_limits<sqlite3_int64>::min() && v <= std::numeric_limits<sqlite3_int64>::max();
    }
};

Sum* state(sqlite3_context* ctx, bool create)
{
    // SQLite zeroes the state when it is first allocated, so all-zero bytes must mean an empty
    // sum. A size of 0 allocates nothing and gives null if no row was ever stepped.
    return static_cast<Sum*>(sqlite3_aggregate_context(ctx, create ? int(sizeof(Sum)) : 0));
}

void step(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (Sum* s = state(ctx, true)) s->add(argv[0], 1);
    else sqlite3_result_error_nomem(ctx);
}

void inverse(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (Sum* s = state(ctx, true)) s->add(argv[0], -1);
}

void sumValue(sqlite3_context* ctx)
{
    const Sum* s = state(ctx, false);
    // For 1, 2 and 0.5, reals is 1 and the result is the double 3.5; once 0.5 leaves the window,
    // reals is 0 and the result is the integer 3.
    if (!s || s->count == 0) sqlite3_result_null(ctx);
    else if (s->reals == 0 && s->intsFit()) sqlite3_result_int64(ctx, sqlite3_int64(s->ints()));
    else sqlite3_result_double(ctx, s->total());
}

void totalValue(sqlite3_context* ctx)
{
    const Sum* s = state(ctx, false);
    sqlite3_result_double(ctx, s ? s->total() : 0.0);
}

void avgValue(sqlite3_context* ctx)
{
    const Sum* s = state(ctx, false);
    if (!s || s->count == 0) sqlite3_result_null(ctx);
    else sqlite3_result_double(ctx, s->total() / double(s->count));
}

} // namespace

int registerAggregates(sqlite3* db)
{
    struct Fn {
        const char* name;
        void (*value)(sqlite3_context*);
    };
    const Fn fns[] = {{"sum", sumValue}, {"total", totalValue}, {"avg", avgValue}};
    for (const Fn& f : fns) {
        // The same function serves as final and as current value, which works because it leaves
        // the state unchanged.
        const int rc = sqlite3_create_window_function(db, f.name, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, step,
                                                      f.value, f.value, inverse, nullptr);
        if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}

} // namespace dao
