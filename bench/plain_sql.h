#pragma once
// 基准的 plain 一边：不经程序的数据层，直接用 sqlite3_* 执行窗口的语句（参数都绑成文字），
// 逐行读完，每一格读成文字；名称与资料按编号另查（窗口从缓存列表或另一个语句查的客户名称、商品资料）。
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

class PlainStatement {
public:
    PlainStatement(sqlite3* db, const QString& sql)
    {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st_, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
    }
    ~PlainStatement() { sqlite3_finalize(st_); }
    PlainStatement(const PlainStatement&) = delete;
    PlainStatement& operator=(const PlainStatement&) = delete;

    // 绑定 binds，读完每一行的每一格；row（有时）再看这一行
    void run(const QStringList& binds, const std::function<void(sqlite3_stmt*)>& row = {})
    {
        if (!st_) return;
        sqlite3_reset(st_);
        for (int i = 0; i < binds.size(); ++i) {
            const QByteArray b = binds[i].toUtf8();
            sqlite3_bind_text(st_, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        }
        const int columns = sqlite3_column_count(st_);
        while (sqlite3_step(st_) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) sqlite3_column_text(st_, c);
            if (row) row(st_);
        }
    }

private:
    sqlite3_stmt* st_ = nullptr;
};

inline void plain_rows(sqlite3* db, const QString& sql, const QStringList& binds = {},
                       const std::function<void(sqlite3_stmt*)>& row = {})
{
    PlainStatement(db, sql).run(binds, row);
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
