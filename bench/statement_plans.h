/*
 * Profiles the SQL that the program runs through SQLite and points out statements that read a
 * large table from end to end. Once install() has been called, each newly opened connection
 * reports its finished statements to on_trace, which adds them up by SQL text in the single Log
 * returned by log() and fetches a plan the first time a text is seen. print() then sorts the
 * records, works out which names in a plan refer to large tables and marks the lines that scan
 * them. install() must come before the connections are opened, and set_context() before the step
 * it names. The shared log has no lock.
 */
#pragma once
// 语句记录：install() 之后打开的每个 SQLite 连接都装上跟踪，按语句文字（参数未展开）记下跑了几次、
// 一共多久（SQLite 量的每次从第一步到重置的墙钟时间，逐行读时含调用方读行的时间）、在哪一步里
// （context），第一次跑完时取它的查询计划（EXPLAIN QUERY PLAN）。print 按用时从多到少列出，
// 计划里整表扫描或整个索引走一遍的大表标出来。
#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <cstdio>
#include <map>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace stmtplans {

struct Record {
    std::string file;       // 连接的主库文件名
    std::string context;    // 第一次跑时的步骤
    int runs = 0;
    double seconds = 0;
    std::vector<std::string> plan;   // 每行前面按层缩进
};

struct Log {
    std::map<std::string, Record> bySql;
    std::string context;
    // True while on_trace is fetching a plan; the EXPLAIN statement runs on the same traced
    // connection and would otherwise be reported back to on_trace.
    bool explaining = false;
};

inline Log& log()
{
    // A static local in an inline function is one object for the whole program, so all source
    // files that include this header share the same log.
    static Log l;
    return l;
}

inline void set_context(const QString& what) { log().context = what.toStdString(); }

// Returns the plan as indented lines. When the statement cannot be prepared, the result is a
// single line with SQLite's message, so the record still shows why it has no plan.
inline std::vector<std::string> explain(sqlite3* db, const char* sql)
{
    std::vector<std::string> out;
    sqlite3_stmt* st = nullptr;
    const std::string eqp = std::string("EXPLAIN QUERY PLAN ") + sql;
    if (sqlite3_prepare_v2(db, eqp.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        out.push_back(std::string("(no plan: ") + sqlite3_errmsg(db) + ")");
        return out;
    }
    std::map<int, int> depth;   // 计划行的 id → 层
    while (sqlite3_step(st) == SQLITE_ROW) {
        const int id = sqlite3_column_int(st, 0), parent = sqlite3_column_int(st, 1);
        // A row's parent comes before it, so its depth is already known. Row 2 with parent 0 gets
        // depth 0; row 5 with parent 2 gets depth 1 and two spaces.
        const int d = parent == 0 ? 0 : depth[parent] + 1;
        depth[id] = d;
        out.push_back(std::string(size_t(2 * d), ' ') + reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
    }
    sqlite3_finalize(st);
    return out;
}

// Compares only the beginning of the text, ignoring case. A statement turned down here is left out
// of the log altogether, so its runs and time are not counted either.
inline bool worth_explaining(const char* sql)
{
    static const char* const skipped[] = {"BEGIN", "COMMIT", "ROLLBACK", "SAVEPOINT", "RELEASE", "PRAGMA", "CREATE", "DROP",
                                          "ATTACH", "DETACH", "EXPLAIN", "ANALYZE", "VACUUM", "ALTER"};
    for (const char* s : skipped)
        if (sqlite3_strnicmp(sql, s, int(std::strlen(s))) == 0) return false;
    return true;
}

inline int on_trace(unsigned type, void*, void* p, void* x)
{
    Log& l = log();
    if (type != SQLITE_TRACE_PROFILE || l.explaining) return 0;
    auto* st = static_cast<sqlite3_stmt*>(p);
    const char* sql = sqlite3_sql(st);
    if (!sql || !worth_explaining(sql)) return 0;
    // Parameters are not expanded in the key, so runs with different values add up in one record.
    // The reference stays valid during explain(), as std::map does not move its elements.
    Record& r = l.bySql[sql];
    ++r.runs;
    // For a profile event x points to the elapsed time in nanoseconds: 2500000 adds 0.0025 s.
    r.seconds += double(*static_cast<sqlite3_int64*>(x)) / 1e9;
    if (r.runs == 1) {
        sqlite3* db = sqlite3_db_handle(st);
        const char* file = sqlite3_db_filename(db, "main");
        r.file = file ? file : "";
        r.context = l.context;
        l.explaining = true;
        r.plan = explain(db, sql);
        l.explaining = false;
    }
    return 0;
}

inline int attach_trace(sqlite3* db, char**, const sqlite3_api_routines*)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_PROFILE, on_trace, nullptr);
    return SQLITE_OK;
}

// 以后打开的每个连接都记下它的语句
inline void install() { sqlite3_auto_extension(reinterpret_cast<void (*)()>(&attach_trace)); }

// The context is kept. A statement that runs again afterwards counts as new, so its plan is
// fetched again.
inline void clear() { log().bySql.clear(); }

// 语句里大表的名字与别名（"[零售记录] r"、"[零售记录] AS r"）：计划里只写别名
inline QStringList big_names(const std::string& sql, const QStringList& bigTables)
{
    static const QStringList keywords{"WHERE", "JOIN", "LEFT", "INNER", "CROSS", "ON", "GROUP", "ORDER", "LIMIT",
                                      "UNION", "USING", "SET", "VALUES", "SELECT", "WINDOW", "EXCEPT", "INTERSECT"};
    const QString text = QString::fromStdString(sql);
    QStringList names = bigTables;
    for (const QString& t : bigTables) {
        const QRegularExpression alias(QStringLiteral("\\[%1\\]\\s+(?:AS\\s+)?([A-Za-z_]\\w*)").arg(QRegularExpression::escape(t)),
                                       QRegularExpression::CaseInsensitiveOption);
        for (auto it = alias.globalMatch(text); it.hasNext();) {
            const QString a = it.next().captured(1);
            // When a table has no alias, the pattern captures the next word of the SQL, such as
            // WHERE in "[零售记录] WHERE"; the keyword list drops it.
            if (!keywords.contains(a.toUpper())) names << a;
        }
    }
    return names;
}

// 计划的这一行把一张大表整个走一遍：整表扫描，或不带条件地走一个索引（为了次序或覆盖）
inline bool walks_whole(const std::string& line, const QStringList& names)
{
    const QString s = QString::fromStdString(line).trimmed();
    if (!s.startsWith(QLatin1String("SCAN "))) return false;
    // For "SCAN r USING INDEX i" the word after SCAN is r, which is looked up among the tables and
    // aliases. SEARCH lines, which use a condition to narrow the rows, have already been turned
    // away.
    return names.contains(s.mid(5).section(' ', 0, 0));
}

// 用时不少于 minSeconds 的语句，按用时从多到少；整表走一遍的计划行前面标 "!!"
inline void print(std::FILE* out, const QStringList& bigTables, double minSeconds = 0, bool onlyFlagged = false)
{
    // Holds pointers into the log, so the log must not be cleared while this list is in use.
    std::vector<std::pair<std::string, const Record*>> all;
    for (const auto& [sql, r] : log().bySql)
        if (r.seconds >= minSeconds) all.emplace_back(sql, &r);
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.second->seconds > b.second->seconds; });
    for (const auto& [sql, r] : all) {
        const QStringList names = big_names(sql, bigTables);
        // Aliases belong to one statement, so names is worked out for each statement; the same
        // letter may stand for a small table in another.
        const bool flagged = std::any_of(r->plan.begin(), r->plan.end(), [&](const std::string& l) { return walks_whole(l, names); });
        if (onlyFlagged && !flagged) continue;
        std::fprintf(out, "%s%.3f s, %d runs [%s] %s\n  %s\n", flagged ? "!! " : "", r->seconds, r->runs, r->context.c_str(),
                     QString::fromStdString(r->file).section('/', -1).toUtf8().constData(), sql.c_str());
        for (const std::string& l : r->plan) std::fprintf(out, "    %s%s\n", walks_whole(l, names) ? "!! " : "", l.c_str());
    }
}

} // namespace stmtplans
