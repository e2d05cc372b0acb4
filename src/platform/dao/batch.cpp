/*
 * Collects rows in memory and writes them with multi-row INSERT or UPDATE statements. addRow and
 * add append one Slot per value, with text and blob bytes in the shared buffer bytes_, and a full
 * batch flushes itself. If a full statement fails, flush normally retries row by row to find the
 * failing one. The destructor writes nothing, so the caller must call flush() after the last row.
 */
#include "platform/dao/batch.h"
#include "platform/dao/connection.h"
#include <sqlite3.h>
#include <algorithm>

namespace dao {

namespace {

// 语句：kind 的开头、rows 个 (?,…)、结尾
QString batchSql(BatchWrite::Kind kind, const QString& table, const QStringList& fields, size_t width, size_t rows)
{
    QStringList marks;
    for (size_t i = 0; i < width; ++i) marks << QStringLiteral("?");
    const QString row = '(' + marks.join(',') + ')';
    QStringList values;
    for (size_t i = 0; i < rows; ++i) values << row;
    QStringList names;
    for (const QString& f : fields) names << quoteName(f);
    if (kind == BatchWrite::Insert)
        return QStringLiteral("INSERT INTO %1 (%2) VALUES %3").arg(quoteName(table), names.join(','), values.join(','));
    QStringList sets;
    for (qsizetype i = 0; i < names.size(); ++i) sets << names[i] + QStringLiteral("=v.column%1").arg(i + 1);
    return QStringLiteral("UPDATE %1 SET %2 FROM (VALUES %3) AS v WHERE %1.rowid=v.column%4")
        .arg(quoteName(table), sets.join(','), values.join(','))
        .arg(width);
}

} // namespace

BatchWrite::BatchWrite(Database& db, Kind kind, const QString& table, const QStringList& fields, int rowsPerStatement)
    : db_(db), width_(std::max<qsizetype>(fields.size() + (kind == UpdateByRowid ? 1 : 0), 1))
{
    // 一条语句的参数个数有上限
    const int limit = sqlite3_limit(db.raw(), SQLITE_LIMIT_VARIABLE_NUMBER, -1);
    // With a limit of 999 parameters, 4 values per row and 500 rows asked for, 999 / 4 gives 249
    // rows per statement. At least one row is always used.
    batchRows_ = std::clamp<size_t>(size_t(limit) / width_, 1, size_t(std::max(rowsPerStatement, 1)));
    one_ = batchSql(kind, table, fields, width_, 1);
    many_ = batchSql(kind, table, fields, width_, batchRows_);
    slots_.reserve(batchRows_ * width_);
    lastText_.resize(width_);
}

BatchWrite::~BatchWrite() = default;

void BatchWrite::put(const Value& v)
{
    const auto& s = v.storage();
    switch (s.index()) {
    case 1: slots_.push_back({SQLITE_INTEGER, std::get<int64_t>(s)}); break;
    case 2: slots_.push_back({SQLITE_FLOAT, 0, std::get<double>(s)}); break;
    case 3: {
        const QString& text = std::get<QString>(s);
        // The slot count modulo the width is the column of this value, so each column remembers
        // its own last text.
        LastText& last = lastText_[slots_.size() % width_];
        // Equal pointer and length mean the same shared QString data, so a text repeated down a
        // column is encoded once. The copy in last.text keeps that data alive, so its address
        // can't be reused for another text.
        if (last.at < 0 || last.text.constData() != text.constData() || last.text.size() != text.size()) {
            last.text = text;
            // Offsets are stored, not pointers, because bytes_ may move as it grows.
            last.at = bytes_.size();
            bytes_ += text.toUtf8();
            last.size = bytes_.size() - last.at;
        }
        slots_.push_back({SQLITE_TEXT, 0, 0, last.at, last.size});
        break;
    }
    case 4: {
        const QByteArray& b = std::get<QByteArray>(s);
        slots_.push_back({SQLITE_BLOB, 0, 0, bytes_.size(), b.size()});
        bytes_ += b;
        break;
    }
    default: slots_.push_back({SQLITE_NULL}); break;
    }
}

void BatchWrite::addRow(std::span<const Value> row)
{
    if (row.size() != width_) throw DaoError(err::TooFewParameters, QStringLiteral("参数不足，期待是 %1。").arg(width_));
    for (const Value& v : row) put(v);
    rowAdded();
}

void BatchWrite::add(const Recordset& row, const std::vector<int>& columns)
{
    if (columns.size() != width_)
        throw DaoError(err::TooFewParameters, QStringLiteral("参数不足，期待是 %1。").arg(width_));
    const int count = row.fieldCount();
    // All columns are checked before the first slot is added; a throw halfway would leave part of
    // a row and shift every later value.
    for (int c : columns)
        if (c < 0 || c >= count) throw DaoError(err::FieldNotFound, QStringLiteral("在此集合中找不到此项。"));
    int offset = 0;
    sqlite3_stmt* st = row.currentRow(offset);
    for (int c : columns) {
        // Without a live statement the values go through Recordset::field; otherwise they are
        // copied straight from SQLite without building a Value.
        if (!st) {
            put(row.field(c));
            continue;
        }
        const int k = c + offset;
        switch (const int type = sqlite3_column_type(st, k)) {
        case SQLITE_INTEGER: slots_.push_back({type, sqlite3_column_int64(st, k)}); break;
        case SQLITE_FLOAT: slots_.push_back({type, 0, sqlite3_column_double(st, k)}); break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            // The text has to be fetched before its length is asked for, so that
            // sqlite3_column_bytes counts the UTF-8 bytes.
            const char* p = type == SQLITE_TEXT ? reinterpret_cast<const char*>(sqlite3_column_text(st, k))
                                                : static_cast<const char*>(sqlite3_column_blob(st, k));
            const int n = sqlite3_column_bytes(st, k);
            slots_.push_back({type, 0, 0, bytes_.size(), n});
            bytes_.append(p, n);
            break;
        }
        default: slots_.push_back({SQLITE_NULL}); break;
        }
    }
    rowAdded();
}

void BatchWrite::rowAdded()
{
    if (slots_.size() == batchRows_ * width_) flush();
}

// Writes rows rows starting at row from. The sql must have been built for exactly that many rows:
// one_ for one, many_ for a full batch.
void BatchWrite::write(const QString& sql, size_t from, size_t rows)
{
    db_.executeBound(sql, [&](Connection& c, sqlite3_stmt* st) {
        needParameters(st, rows * width_);
        for (size_t k = 0; k < rows * width_; ++k) {
            const Slot& s = slots_[from * width_ + k];
            const int i = int(k) + 1;
            const char* p = bytes_.constData() + s.at;
            int rc = SQLITE_OK;
            switch (s.type) {
            case SQLITE_INTEGER: rc = sqlite3_bind_int64(st, i, s.i); break;
            case SQLITE_FLOAT: rc = sqlite3_bind_double(st, i, s.d); break;
            case SQLITE_TEXT: rc = sqlite3_bind_text(st, i, p, int(s.size), SQLITE_STATIC); break;    // 执行完才动 bytes_
            case SQLITE_BLOB: rc = sqlite3_bind_blob(st, i, p, int(s.size), SQLITE_STATIC); break;
            default: rc = sqlite3_bind_null(st, i); break;
            }
            if (rc != SQLITE_OK) c.fail(rc);
        }
    });
}

// failedRow_ is set before each write, so after an exception it holds the zero-based row that
// failed; -1 means none did.
void BatchWrite::writeOneByOne(size_t rows)
{
    for (size_t r = 0; r < rows; ++r) {
        failedRow_ = int(r);
        write(one_, r, 1);
    }
    failedRow_ = -1;
}

void BatchWrite::flush()
{
    failedRow_ = -1;
    struct Emptied {
        BatchWrite& b;
        ~Emptied()          // 写不进时也清掉：一批不会写两遍
        {
            b.slots_.clear();
            b.bytes_.resize(0);
            // The remembered offsets point into the emptied buffer, so each column must encode its
            // next text afresh.
            for (LastText& t : b.lastText_) t.at = -1;
        }
    } emptied{*this};
    const size_t rows = slots_.size() / width_;
    if (rows < batchRows_) {
        writeOneByOne(rows);        // 不满一批的余下几行逐行写
        return;
    }
    try {
        write(many_, 0, rows);
        return;
    } catch (const DaoError& e) {
        // 整条语句已撤销；不是锁、事务还在时逐行再写，找出是哪一行
        Connection& c = *db_.conn_;
        // A retry is no use against a lock, and with the transaction lost it would write the rows
        // outside it.
        if (e.isLock() || c.broken || c.noticeLost()) throw;
    }
    Connection& c = *db_.conn_;
    // The savepoint makes the retry all or nothing: if the third row fails, the first two are
    // undone and failedRow_ stays 2. If every row succeeds, the batch counts as written.
    c.exec("SAVEPOINT batchrows");
    try {
        writeOneByOne(rows);
        c.exec("RELEASE batchrows");
    } catch (...) {
        // Called directly with its result ignored, so that the error from the failing row is the
        // one that reaches the caller.
        sqlite3_exec(c.db, "ROLLBACK TO batchrows; RELEASE batchrows", nullptr, nullptr, nullptr);
        throw;
    }
}

} // namespace dao
