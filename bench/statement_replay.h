/*
 * Captures the statements one connection runs during a callback and runs them again in the same
 * order. record() traces the connection, on_statement stores each statement with the values
 * binds_of recovers, and run() hands them to plain_read.
 */
#pragma once
// 窗口跑过的语句连同参数记下来，plain 一边原样再跑（plain_sql.h）：窗口的语句由科目表等排出、同一次刷新里
// 重复的合计只问一次时，plain 跑的正是窗口问数据库的那些语句、那些参数、那些行。
// 参数从 SQLite 展开参数后的语句文字里读出来（与语句文字逐字对齐，? 的位置上是参数的字面值）。
#include "plain_sql.h"
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>
#include <sqlite3.h>

namespace replay {

struct Recorded {
    QString sql;
    QStringList binds;
};

// 展开后的 expanded 里与 sql 的第 n 个 ? 对应的字面值（文字参数；别的种类 plain 绑不成一样的，报告并结束）
inline QStringList binds_of(const char* sql, const char* expanded)
{
    // For "a=? AND b='x'" and "a='o''k' AND b='x'" the result is the one value o'k. Both pointers
    // advance together, and any mismatch ends the process.
    QStringList out;
    const char *t = sql, *e = expanded;
    const auto fail = [&] {
        std::fprintf(stderr, "cannot read the binds of\n%s\nfrom\n%s\n", sql, expanded);
        std::exit(1);
    };
    while (*t) {
        // Skipping quoted text whole keeps a ? inside it from being taken for a parameter.
        if (*t == '\'' || *t == '[') {      // 语句里的文字与名字两边相同
            const char close = *t == '[' ? ']' : '\'';
            do {
                if (*t != *e) fail();
                ++t, ++e;
            } while (*t && *t != close);
            if (*t != *e) fail();
            ++t, ++e;
            continue;
        }
        if (*t != '?') {
            if (*t != *e) fail();
            ++t, ++e;
            continue;
        }
        // Numbers and NULL are expanded without quotes, so they stop here.
        if (*e != '\'') fail();
        QByteArray v;
        for (++e; *e; ++e) {
            // A doubled quote is one quote within the value; a single one ends it.
            if (*e == '\'' && e[1] == '\'') v += *++e;
            else if (*e == '\'') break;
            else v += *e;
        }
        if (*e != '\'') fail();
        ++e, ++t;
        out << QString::fromUtf8(v);
    }
    return out;
}

inline int on_statement(unsigned, void* ctx, void* p, void* x)
{
    const auto* text = static_cast<const char*>(x);
    if (text[0] == '-' && text[1] == '-') return 0;      // 触发器里的语句
    auto* st = static_cast<sqlite3_stmt*>(p);
    char* expanded = sqlite3_expanded_sql(st);
    static_cast<std::vector<Recorded>*>(ctx)->push_back(
        {QString::fromUtf8(sqlite3_sql(st)), binds_of(sqlite3_sql(st), expanded)});
    sqlite3_free(expanded);
    return 0;
}

// run 在 db 上跑过的语句，按次序
inline std::vector<Recorded> record(sqlite3* db, const std::function<void()>& run)
{
    std::vector<Recorded> out;
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, on_statement, &out);
    run();
    // The callback holds the address of out, so tracing must stop before this function returns.
    sqlite3_trace_v2(db, 0, nullptr, nullptr);
    return out;
}

// 记下的语句直接经 SQLite 再跑一遍，读出每一行的每一格
inline void run(sqlite3* db, const std::vector<Recorded>& statements)
{
    for (const Recorded& r : statements) plain_read(db, r.sql, r.binds);
}

} // namespace replay
