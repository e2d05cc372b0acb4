/*
 * Runs one SQL statement straight on a SQLite connection, reads each cell by its stored type and
 * returns the row count with a sum of the numeric cells. The statement is prepared, used and
 * finalized within a single call, so nothing is kept between calls. PlainSums and plain_read are
 * also defined in plain_sql.h, so a source file can include only one of the two headers.
 */
#pragma once
// 基准的 plain 一边：不经程序的数据库层（记录集、值、金额），在同一个 SQLite 连接上直接
// 准备、绑定文字参数、逐行 sqlite3_step，每一格按它存的种类读出来。
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <sqlite3.h>
#include <cstdio>
#include <cstdlib>
#include <functional>

struct PlainSums {
    long long rows = 0;
    double sum = 0;    // 各行数的格的和（让读出的数有个去处）
};

// 执行 sql，绑定 params（都按文字），读完每一行的每一格（row 不空时每行再交给它）；出错时报告并结束程序
inline PlainSums plain_read(sqlite3* db, const QString& sql, const QStringList& params = {},
                            const std::function<void(sqlite3_stmt*)>& row = {})
{
    sqlite3_stmt* st = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "plain SQL failed: %s\n%s\n", sqlite3_errmsg(db), text.constData());
        std::exit(1);
    }
    for (int i = 0; i < params.size(); ++i) {
        const QByteArray v = params[i].toUtf8();
        // v is destroyed at the end of each pass, so SQLite has to make its own copy of the text.
        sqlite3_bind_text(st, i + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    }
    PlainSums out;
    const int cols = sqlite3_column_count(st);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        ++out.rows;
        for (int c = 0; c < cols; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER: out.sum += double(sqlite3_column_int64(st, c)); break;
            case SQLITE_FLOAT: out.sum += sqlite3_column_double(st, c); break;
            case SQLITE_TEXT: (void)sqlite3_column_text(st, c), (void)sqlite3_column_bytes(st, c); break;
            default: break;
            }
        }
        // The statement pointer is valid only during the callback's work on this row; the next
        // step replaces the row's values.
        if (row) row(st);
    }
    if (rc != SQLITE_DONE) {
        std::fprintf(stderr, "plain SQL failed: %s\n%s\n", sqlite3_errmsg(db), text.constData());
        std::exit(1);
    }
    sqlite3_finalize(st);
    return out;
}
