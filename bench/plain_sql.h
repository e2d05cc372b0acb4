/*
 * Reads SQLite rows without the program's database layer and offers helpers that turn cells into
 * the text, money and dates a window would show. PlainStatement prepares once and may run many
 * times, while plain_read wraps it for a single run. Each row goes from sqlite3_step through a
 * read of all its cells to an optional callback, and the cell helpers are meant for use inside
 * that callback, while the row is still current. The two name helpers differ in cost: PlainLookup
 * runs a statement when the code changes, PlainNames answers from a map filled in its constructor.
 */
#pragma once
// 基准的 plain 一边：不经程序的数据库层（记录集、值、金额），在同一个 SQLite 连接上直接准备、
// 绑定文字参数、逐行 sqlite3_step，每一格按它存的种类读出来。名称按编号查：窗口从内存里的缓存列表查的
// （客户名称、类别名称）在 PlainNames 里查，窗口用另一个语句查的用 PlainLookup。出错时报告并结束程序。
#include "platform/dao/dao.h"
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <sqlite3.h>

struct PlainSums {
    long long rows = 0;
    double sum = 0;    // 各行数的格的和（让读出的数有个去处）
};

// Owns the prepared statement and finalizes it in the destructor, which is why copying is
// forbidden: two owners would finalize it twice. The connection is only borrowed and must outlive
// the object.
class PlainStatement {
public:
    PlainStatement(sqlite3* db, const QString& sql) : db_(db), sql_(sql.toUtf8())
    {
        if (sqlite3_prepare_v2(db, sql_.constData(), int(sql_.size()), &st_, nullptr) != SQLITE_OK) fail();
    }
    ~PlainStatement() { sqlite3_finalize(st_); }
    PlainStatement(const PlainStatement&) = delete;
    PlainStatement& operator=(const PlainStatement&) = delete;

    // 绑定 binds（都按文字），读完每一行的每一格；row 不空时每行再交给它
    PlainSums run(const QStringList& binds = {}, const std::function<void(sqlite3_stmt*)>& row = {})
    {
        // SQLite refuses new bindings on a statement that has been stepped and not reset, so the
        // reset comes first. It does not clear earlier bindings, so a later run with fewer binds
        // keeps the old values in the remaining places.
        sqlite3_reset(st_);
        for (int i = 0; i < binds.size(); ++i) {
            const QByteArray b = binds[i].toUtf8();
            // Parameters count from 1. SQLITE_TRANSIENT makes SQLite take its own copy, which is
            // needed because b is gone at the end of this pass.
            sqlite3_bind_text(st_, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        }
        PlainSums out;
        const int columns = sqlite3_column_count(st_);
        int rc;
        while ((rc = sqlite3_step(st_)) == SQLITE_ROW) {
            ++out.rows;
            for (int c = 0; c < columns; ++c) {
                switch (sqlite3_column_type(st_, c)) {
                case SQLITE_INTEGER: out.sum += double(sqlite3_column_int64(st_, c)); break;
                case SQLITE_FLOAT: out.sum += sqlite3_column_double(st_, c); break;
                case SQLITE_TEXT: (void)sqlite3_column_text(st_, c), (void)sqlite3_column_bytes(st_, c); break;
                default: break;
                }
            }
            // Called after the cells were read by their stored type, so a text conversion made by
            // the callback cannot change which case was taken above.
            if (row) row(st_);
        }
        // The loop also ends on an error, and only SQLITE_DONE means that all rows were read.
        if (rc != SQLITE_DONE) fail();
        return out;
    }

private:
    [[noreturn]] void fail() const
    {
        std::fprintf(stderr, "plain SQL failed: %s\n%s\n", sqlite3_errmsg(db_), sql_.constData());
        std::exit(1);
    }

    sqlite3* db_;
    QByteArray sql_;
    sqlite3_stmt* st_ = nullptr;
};

// The statement lives for this one call, so preparing and finalizing are part of what a caller
// measures.
inline PlainSums plain_read(sqlite3* db, const QString& sql, const QStringList& params = {},
                            const std::function<void(sqlite3_stmt*)>& row = {})
{
    return PlainStatement(db, sql).run(params, row);
}

// 程序的语句的参数写成 plain 绑定的文字（日期与时刻写成存的样子 "yyyy-MM-dd HH:mm:ss"）
inline QStringList plain_binds(const dao::Params& params)
{
    QStringList out;
    for (const dao::Value& v : params) out << v.toString();
    return out;
}

// 按编号另查一行（sql 只有一个参数，如客户名称、商品资料）：编号与上一次的相同时不再查
class PlainLookup {
public:
    PlainLookup(sqlite3* db, const QString& sql) : st_(db, sql) {}
    void lookup(sqlite3_stmt* row, int column)
    {
        const auto* code = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
        const QByteArray c = code ? QByteArray(code) : QByteArray();
        // last_ starts empty, so a leading row with a NULL or empty code runs no query. Only
        // neighbouring repeats are saved: codes A, A, B, A cause three queries.
        if (c == last_) return;
        last_ = c;
        st_.run({QString::fromUtf8(c)});
    }

private:
    PlainStatement st_;
    QByteArray last_;
};

// 这一行第 column 格的文字（Null 为空）
inline std::string plain_text(sqlite3_stmt* row, int column)
{
    // The text is fetched before its length, since sqlite3_column_bytes then counts the UTF-8 form
    // just produced.
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    return t ? std::string(t, size_t(sqlite3_column_bytes(row, column))) : std::string();
}
// 这一行第 column 格的金额（同程序读 REAL 的；Null 为 0）
inline dao::Money plain_money(sqlite3_stmt* row, int column) { return dao::Money::fromDouble(sqlite3_column_double(row, column)); }
// 存的日期文字 yyyy-MM-dd hh:mm:ss（不放别处的内存；Null 为全零）
using PlainDate = std::array<char, 19>;
// At most 19 bytes are copied, and a shorter text leaves zeros at the end.
inline PlainDate plain_date(sqlite3_stmt* row, int column)
{
    PlainDate d{};
    if (const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(row, column)))
        std::copy_n(t, std::min<size_t>(d.size(), size_t(sqlite3_column_bytes(row, column))), d.begin());
    return d;
}

// 日期的显示：零点的只写日子，否则连时刻
inline std::string_view plain_date_shown(const PlainDate& d)
{
    const std::string_view s(d.data(), d.size());
    return s.ends_with(" 00:00:00") ? s.substr(0, 10) : s;
}
// 单号的显示：七位，前面补 0
inline std::string plain_djbh(qint64 n)
{
    char b[24];
    return std::string(b, size_t(std::snprintf(b, sizeof b, "%07lld", (long long)n)));
}

// 编号按编号列的规则不分大小写：大写的编号（空指针为空）
inline std::string plain_upper(const char* code)
{
    std::string k(code ? code : "");
    // Only ASCII letters change; bytes of multi-byte UTF-8 characters lie outside a to z and pass
    // through.
    for (char& c : k)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return k;
}

// 编号 → 名称，量之前读进内存（窗口的缓存列表也是量之前载入的）；编号按编号列的规则不分大小写
class PlainNames {
public:
    PlainNames(sqlite3* db, const QString& sql)   // sql 选编号与名称两列
    {
        plain_read(db, sql, {}, [&](sqlite3_stmt* row) {
            if (const auto* code = reinterpret_cast<const char*>(sqlite3_column_text(row, 0))) {
                const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
                // emplace keeps the first name when two codes differ only in case, such as k1 and
                // K1. A NULL name is stored as empty text, and rows with a NULL code are skipped.
                names_.emplace(key(code), name ? name : "");
            }
        });
    }
    // 这一行第 column 格的编号的名称；没有时为空
    const std::string& find(sqlite3_stmt* row, int column) const
    {
        static const std::string none;
        const auto* code = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
        return code ? find(code) : none;
    }
    // 编号 code 的名称；没有时为空
    const std::string& find(const char* code) const
    {
        static const std::string none;
        const auto it = names_.find(key(code));
        const std::string& name = it == names_.end() ? none : it->second;
        found_ += name.size();
        return name;
    }

private:
    static std::string key(const char* code) { return plain_upper(code); }
    std::unordered_map<std::string, std::string> names_;
    mutable size_t found_ = 0;   // 查到的名称的总长（让查到的名称有个去处）
};
