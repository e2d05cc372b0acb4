#pragma once
// 基准的 plain 一边：不经程序的数据库层（记录集、值、金额），在同一个 SQLite 连接上直接准备、
// 绑定文字参数、逐行 sqlite3_step，每一格按它存的种类读出来；名称与资料按编号另查（窗口从缓存列表
// 或另一个语句查的客户名称、商品资料）。出错时报告并结束程序。
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sqlite3.h>

struct PlainSums {
    long long rows = 0;
    double sum = 0;    // 各行数的格的和（让读出的数有个去处）
};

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
        sqlite3_reset(st_);
        for (int i = 0; i < binds.size(); ++i) {
            const QByteArray b = binds[i].toUtf8();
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
            if (row) row(st_);
        }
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

inline PlainSums plain_read(sqlite3* db, const QString& sql, const QStringList& params = {},
                            const std::function<void(sqlite3_stmt*)>& row = {})
{
    return PlainStatement(db, sql).run(params, row);
}

// 按编号另查一行（sql 只有一个参数，如客户名称、商品资料）：编号与上一次的相同时不再查
class PlainLookup {
public:
    PlainLookup(sqlite3* db, const QString& sql) : st_(db, sql) {}
    void lookup(sqlite3_stmt* row, int column)
    {
        const auto* code = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
        const QByteArray c = code ? QByteArray(code) : QByteArray();
        if (c == last_) return;
        last_ = c;
        st_.run({QString::fromUtf8(c)});
    }

private:
    PlainStatement st_;
    QByteArray last_;
};
