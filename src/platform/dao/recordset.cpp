/*
 * Gives callers a cursor with field lookup and row editing on top of SQLite statements.
 * openRecordset builds the SQL, runs it to the first row and reads the names; the set is then
 * streaming from a live statement (snapshots), loaded into memory (dynasets) or deferred until
 * rows are needed (tables). Methods that need rows call ensureLoaded for the deferred case and
 * then branch on streaming. Moving back or to the end turns a stream into a loaded set, never the
 * reverse. Edits gather in pending between edit or addNew and update, which runs the SQL and then
 * adjusts the rows in memory.
 */
#include "platform/dao/connection.h"
#include <QRegularExpression>
#include <array>
#include <cstring>
#include <string>

namespace dao {

bool isSqlText(const QString& text);

// 快照：逐行从语句读取（不存行），要往回走或 moveLast 时才把全部行取进内存。
// 动态集：打开时连同 rowid 取进内存（键集），编辑与删除按 rowid 写回。
// 表：到第一次读行或移动时才取进内存，只用来追加行的表不读。
struct Recordset::Impl {
    std::shared_ptr<Connection> conn;
    RecordsetKind kind = dbOpenSnapshot;
    QString sql;
    Params params;
    QString table;                  // 可写时的表名
    bool readOnly = false;          // 来自只读句柄
    bool hasRowid = false;          // 第 0 列是 rowid
    QStringList names;              // 字段名（不含 rowid）
    QStringList origins;            // 可写时各字段在表里的名字
    QHash<QString, int> index;      // 大写名 → 序号
    QHash<QString, int> exact;      // 原样的名 → 序号（与大写名找到的相同时才有）：按名取字段时不用每次转大写
    // 最近按 exact 找到的名：同一个字符串（常是同一个字面量）再来时比一下字就够，不再算散列
    struct Recent {
        const QChar* at = nullptr;
        int col = -1;
    };
    mutable std::array<Recent, 16> recent{};
    mutable int nextRecent = 0;

    // 各列最近读到的几种文字：这一格的字节与其中一种相同时共用那个值，不再转换、分配（报表的列常常一连几行相同，
    // 或在几种之间轮换，如机号、制单人、状态）。接连 kGiveUp 格都没有对上的列（编号、名称）不再留，省下留的那一份
    struct SeenText {
        std::string bytes;
        Value value;
    };
    struct ColumnTexts {
        std::array<SeenText, 4> seen;
        int used = 0, next = 0, misses = 0;
    };
    static constexpr int kGiveUp = 32;
    // One entry for each statement column, the rowid column included, so cell indexes it with the
    // raw column number.
    std::vector<ColumnTexts> texts;

    // 逐行模式
    sqlite3_stmt* stmt = nullptr;
    bool streaming = false;
    bool haveRow = false;

    // 内存模式
    bool loaded = false;
    // rows, rowids and deleted run in parallel: one index must mean the same row in all three.
    std::vector<std::vector<Value>> rows;
    std::vector<int64_t> rowids;
    std::vector<char> deleted;

    long pos = 0;                   // 当前行序号；-1 为 BOF 之前
    long seen = 0;                  // 已访问的行数
    bool atEof = false, atBof = false;
    bool noMatch = false;

    enum Mode { None, Editing, Adding } mode = None;
    // Field number and value in the order they were set. A field may appear twice, and the later
    // entry counts.
    std::vector<std::pair<int, Value>> pending;

    ~Impl()
    {
        releaseStmt();
        Engine::instance().released(conn);
    }

    // Turns a field number into a statement column: with a rowid in front, field 0 is column 1.
    int offset() const { return hasRowid ? 1 : 0; }

    void releaseStmt()
    {
        if (stmt) { conn->release(sql, stmt); stmt = nullptr; }
    }

    // The whole sequence is one retry unit. On an error the statement is handed back, so a further
    // attempt joins, acquires, binds and steps afresh; sql and params must therefore stay as they
    // were for as long as the set is open.
    void start()                    // (重新)执行语句并停在第一行
    {
        releaseStmt();
        withRetry([&] {
            Engine::instance().join(conn, !readOnly);
            stmt = conn->acquire(sql);
            try {
                bindAll(*conn, stmt, params);
                stepOnce();
            } catch (...) {
                releaseStmt();
                throw;
            }
        });
    }

    void stepOnce()
    {
        int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) { haveRow = true; return; }
        // Cleared before the error is raised, so nobody goes on to read columns after a failed
        // step.
        haveRow = false;
        if (rc != SQLITE_DONE) conn->fail(rc);
    }

    Value cell(int col)              // 语句当前行的第 col 列（含 rowid 列）
    {
        const int type = sqlite3_column_type(stmt, col);
        if (type != SQLITE_TEXT) return columnValue(stmt, col, type);
        // The text is fetched before the byte count, so that the count belongs to the UTF-8 form.
        const char* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
        const int n = sqlite3_column_bytes(stmt, col);
        ColumnTexts& k = texts[size_t(col)];
        // Only a hit resets misses, and past the limit no search is made, so the column stays
        // uncached until readNames rebuilds texts.
        if (k.misses >= kGiveUp) return Value(QString::fromUtf8(p, n));
        for (int i = 0; i < k.used; ++i) {
            const SeenText& t = k.seen[size_t(i)];
            if (t.bytes.size() == size_t(n) && std::memcmp(t.bytes.data(), p, size_t(n)) == 0) {
                k.misses = 0;
                return t.value;
            }
        }
        ++k.misses;
        SeenText& t = k.seen[size_t(k.next)];
        k.next = (k.next + 1) % int(k.seen.size());
        // While the slots fill, used equals next, for example 2 after two different texts. The
        // fourth text wraps next to 0, and used becomes and stays 4.
        k.used = std::max(k.used, k.next == 0 ? int(k.seen.size()) : k.next);
        t.bytes.assign(p, size_t(n));
        t.value = Value(QString::fromUtf8(p, n));
        return t.value;
    }

    // Needs a live statement, so it runs after start and before any release. For a dynaset given
    // as SQL, the first column that comes from a table decides which table edits go to.
    void readNames()
    {
        int n = sqlite3_column_count(stmt);
        texts.assign(size_t(n), {});
        names.clear();
        origins.clear();
        for (int i = offset(); i < n; ++i) {
            names << QString::fromUtf8(sqlite3_column_name(stmt, i));
            const char* o = sqlite3_column_origin_name(stmt, i);
            origins << (o ? QString::fromUtf8(o) : QString());
            if (table.isEmpty() && kind != dbOpenSnapshot) {
                const char* t = sqlite3_column_table_name(stmt, i);
                if (t) table = QString::fromUtf8(t);
            }
        }
        index.clear();
        exact.clear();
        recent = {};
        // Inserting from the back makes the first of two equal names win. With columns Id, Name,
        // ID the key ID ends up at 0; exact then leaves out the third column's spelling, so a
        // lookup of ID falls through to index and also gives 0.
        for (int i = names.size() - 1; i >= 0; --i) index.insert(names[i].toUpper(), i);
        for (int i = 0; i < names.size(); ++i)
            if (index.value(names[i].toUpper()) == i && !exact.contains(names[i])) exact.insert(names[i], i);
    }

    // Leaves pos, atEof and atBof as they were; a caller that wants a definite position calls
    // settle afterwards.
    void loadAll()                  // 全部行取进内存
    {
        if (loaded) return;
        rows.clear(); rowids.clear(); deleted.clear();
        // 逐行读着、还停在第一行（刚打开）：从这一行接着读，不再执行一遍语句
        if (!stmt) start();
        else if (!(streaming && haveRow && seen == 1)) { sqlite3_reset(stmt); stepOnce(); }
        int n = sqlite3_column_count(stmt);
        while (haveRow) {
            std::vector<Value> r;
            r.reserve(n - offset());
            for (int i = offset(); i < n; ++i) r.push_back(cell(i));
            rows.push_back(std::move(r));
            // 0 fills the place when no rowid was selected; needWritable refuses edits on such a
            // set, so it is not used to find a row.
            rowids.push_back(hasRowid ? sqlite3_column_int64(stmt, 0) : 0);
            stepOnce();
        }
        deleted.assign(rows.size(), 0);
        releaseStmt();
        loaded = true;
        streaming = false;
    }

    void ensureLoaded()             // 表：第一次要行时取进内存，停在第一行
    {
        if (streaming || loaded) return;
        loadAll();
        // On an empty set settle(0, 1) sets atEof, since 0 >= 0, but not atBof. The next line adds
        // it, so an empty set is at both ends.
        settle(0, 1);
        if (count() == 0) atBof = true;
    }

    long count() const { return long(rows.size()); }

    // dir says which way to leave deleted rows. Of rows 0 to 4 with row 2 deleted, settle(2, 1)
    // stops on 3 and settle(2, -1) on 1. Position 5 would set atEof, and -1 sets atBof.
    void settle(long p, int dir)    // 停在 p，跳过已删的行
    {
        while (p >= 0 && p < count() && deleted[p]) p += dir;
        pos = p;
        atEof = p >= count();
        atBof = p < 0;
        if (!atEof && !atBof) seen = std::max(seen, p + 1);
    }

    bool onRow() const { return streaming ? haveRow : (!atEof && !atBof && count() > 0); }

    void needRow()
    {
        ensureLoaded();
        if (!onRow()) throw DaoError(err::NoCurrentRow, QStringLiteral("无当前记录。"));
        // A deleted row stays current until the next move, so being on a row does not yet mean it
        // can be read.
        if (!streaming && deleted[pos]) throw DaoError(err::RowDeleted, QStringLiteral("记录已被删除。"));
    }

    int column(const QString& name) const
    {
        // The address alone proves nothing, because freed string memory can be reused, so the text
        // is compared as well.
        for (const Recent& r : recent)
            if (r.at == name.constData() && r.col >= 0 && names[r.col] == name) return r.col;
        if (auto hit = exact.constFind(name); hit != exact.constEnd()) {
            recent[size_t(nextRecent)] = {name.constData(), *hit};
            nextRecent = (nextRecent + 1) % int(recent.size());
            return *hit;
        }
        auto it = index.constFind(name.toUpper());
        if (it == index.constEnd())
            throw DaoError(err::FieldNotFound, QStringLiteral("在此集合中找不到此项。（%1）").arg(name));
        return *it;
    }

    void needWritable() const
    {
        // Updates and deletes name a table and find the row by rowid, so a set lacking either can
        // only be read.
        if (kind == dbOpenSnapshot || table.isEmpty() || !hasRowid || readOnly)
            throw DaoError(err::NotUpdatable, QStringLiteral("数据库或对象为只读。"));
    }
};

// Defined here, where Impl is a complete type, because destroying the unique_ptr requires it.
Recordset::Recordset() = default;
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;
Recordset::~Recordset() = default;

Recordset Database::openRecordset(const QString& tableOrSql, RecordsetKind kind, const Params& params)
{
    if (!conn_) throw DaoError(3420, QStringLiteral("对象无效或不再被设置。"));
    Recordset rs;
    rs.d = std::make_unique<Recordset::Impl>();
    auto& d = *rs.d;
    d.conn = conn_;
    d.kind = kind;
    d.params = params;
    d.readOnly = readOnly_;
    const bool sql = isSqlText(tableOrSql);
    if (!sql) {
        QString t = tableOrSql.trimmed();
        if (t.startsWith('[') && t.endsWith(']')) t = t.mid(1, t.size() - 2);
        if (!tableExists(t))
            throw DaoError(err::TableNotFound, QStringLiteral("找不到输入表或查询 '%1'。确定它是否存在，以及它的名称的拼写是否正确。").arg(t));
        const QString quoted = quoteName(t);
        d.table = t;
        if (kind == dbOpenSnapshot) d.sql = QStringLiteral("SELECT * FROM ") + quoted;
        else { d.sql = QStringLiteral("SELECT rowid AS __rowid__, * FROM ") + quoted + QStringLiteral(" ORDER BY rowid"); d.hasRowid = true; }
    } else if (kind == dbOpenSnapshot) {
        d.sql = tableOrSql;
    } else {
        // 动态集：在选择列表前加 rowid，以便写回；加不上（联接、分组）时只读
        static const QRegularExpression head(QStringLiteral("^\\s*select\\s+(?!distinct\\b)"),
                                             QRegularExpression::CaseInsensitiveOption);
        auto m = head.match(tableOrSql);
        d.sql = tableOrSql;
        if (m.hasMatch()) {
            // "select a from t" becomes "select rowid AS __rowid__, a from t".
            QString withRowid = m.captured(0) + QStringLiteral("rowid AS __rowid__, ") + tableOrSql.mid(m.capturedEnd());
            QByteArray u = withRowid.toUtf8();
            sqlite3_stmt* probe = nullptr;
            // Compiling is enough to learn whether rowid is accepted, and nothing is run. In a
            // join of two ordinary tables the bare name is ambiguous, so the original text stays
            // in use and hasRowid stays false.
            if (sqlite3_prepare_v2(conn_->db, u.constData(), int(u.size()), &probe, nullptr) == SQLITE_OK) {
                d.sql = withRowid;
                d.hasRowid = true;
            }
            sqlite3_finalize(probe);
        }
    }
    // Even a table whose rows are read later runs once here, because readNames takes the names
    // from a live statement.
    d.start();
    d.readNames();
    if (kind == dbOpenSnapshot) {
        d.streaming = true;
        d.seen = d.haveRow ? 1 : 0;
        d.atEof = d.atBof = !d.haveRow;
    } else if (kind == dbOpenTable && d.hasRowid) {
        d.releaseStmt();            // 行等到用时再读
    } else {
        d.loadAll();
        d.settle(0, 1);
        if (d.count() == 0) d.atBof = true;
    }
    return rs;
}

bool Recordset::isOpen() const { return bool(d); }
void Recordset::close() { d.reset(); }

// A closed or moved-from set has no Impl; this raises an error instead of dereferencing null.
static Recordset::Impl& impl(const std::unique_ptr<Recordset::Impl>& d)
{
    if (!d) throw DaoError(3420, QStringLiteral("对象无效或不再被设置。"));
    return *d;
}

bool Recordset::eof() const
{
    auto& i = impl(d);
    i.ensureLoaded();
    return i.streaming ? !i.haveRow : i.atEof || i.count() == 0;
}

bool Recordset::bof() const
{
    auto& i = impl(d);
    i.ensureLoaded();
    // A stream is at its beginning only if it never had a row. Moving before the first row turns
    // it into a loaded set, where atBof answers.
    return i.streaming ? (!i.haveRow && i.seen == 0) : i.atBof || i.count() == 0;
}

// Stepping off the last row is allowed and leaves the set at its end; one more call raises
// NoCurrentRow. The step that finds no row is not added to seen.
void Recordset::moveNext()
{
    auto& i = impl(d);
    i.ensureLoaded();
    if (i.streaming) {
        if (!i.haveRow) throw DaoError(err::NoCurrentRow, QStringLiteral("无当前记录。"));
        withRetry([&] { i.stepOnce(); });
        if (i.haveRow) ++i.seen;
        return;
    }
    if (i.atEof || i.count() == 0) throw DaoError(err::NoCurrentRow, QStringLiteral("无当前记录。"));
    i.settle(i.pos + 1, 1);
}

void Recordset::movePrevious()
{
    auto& i = impl(d);
    i.ensureLoaded();
    if (i.streaming) {
        // After opening and reading forward to the third row, seen is 3 and p is 2, so the set
        // settles on row 1. Past the end of three rows p is 3, and it settles on row 2, the last.
        long p = i.haveRow ? i.seen - 1 : i.seen;
        i.loadAll();
        i.settle(p - 1, -1);
        return;
    }
    if (i.atBof || i.count() == 0) throw DaoError(err::NoCurrentRow, QStringLiteral("无当前记录。"));
    i.settle(i.pos - 1, -1);
}

void Recordset::moveFirst()
{
    auto& i = impl(d);
    i.ensureLoaded();
    if (i.streaming) {
        if (i.seen > 1 || !i.haveRow) i.start();
        if (!i.haveRow) throw DaoError(err::NoCurrentRow, QStringLiteral("无当前记录。"));
        return;
    }
    if (i.count() == 0) throw DaoError(err::NoCurrentRow, QStringLiteral("无当前记录。"));
    i.settle(0, 1);
}

void Recordset::moveLast()
{
    auto& i = impl(d);
    i.ensureLoaded();
    if (i.streaming) i.loadAll();
    if (i.count() == 0) throw DaoError(err::NoCurrentRow, QStringLiteral("无当前记录。"));
    // The direction -1 skips back over deleted rows at the end. seen then takes the full count,
    // which makes recordCount complete for a snapshot.
    i.settle(i.count() - 1, -1);
    i.seen = i.count();
}

// A snapshot reports rows visited so far: just opened on 500 rows it gives 1, after moveLast 500.
// Other kinds count the rows not deleted.
int Recordset::recordCount() const
{
    auto& i = impl(d);
    i.ensureLoaded();
    if (i.streaming) return int(i.seen);
    if (i.kind == dbOpenSnapshot) return int(i.seen);
    long n = 0;
    for (char x : i.deleted) n += !x;
    return int(n);
}

bool Recordset::findFirst(const std::function<bool(const Recordset&)>& pred)
{
    auto& i = impl(d);
    if (i.streaming) i.loadAll();
    i.ensureLoaded();
    long save = i.pos;
    bool saveEof = i.atEof, saveBof = i.atBof;
    for (long p = 0; p < i.count(); ++p) {
        if (i.deleted[p]) continue;
        // The predicate reads fields through this same object, so the cursor has to stand on the
        // candidate before the call.
        i.pos = p; i.atEof = i.atBof = false;
        if (pred(*this)) { i.settle(p, 1); i.noMatch = false; return true; }
    }
    i.pos = save; i.atEof = saveEof; i.atBof = saveBof;
    i.noMatch = true;
    return false;
}

bool Recordset::findFirst(const QString& field, const Value& value)
{
    // Resolved once, so the scan works by number. Text matches text cells without regard to case,
    // null matches null, and other values compare as doubles, so 12 also finds a cell holding the
    // text "12".
    int c = impl(d).column(field);
    const bool text = value.isText();
    const QString want = value.toString();
    return findFirst([&](const Recordset& r) {
        Value v = r.field(c);
        if (text) return v.isText() && v.toString().compare(want, Qt::CaseInsensitive) == 0;
        if (value.isNull()) return v.isNull();
        return !v.isNull() && v.toDouble() == value.toDouble();
    });
}

bool Recordset::noMatch() const { return impl(d).noMatch; }

int Recordset::fieldCount() const { return int(impl(d).names.size()); }
QString Recordset::fieldName(int i) const { return impl(d).names.value(i); }

int Recordset::fieldIndex(const QString& name) const
{
    auto& i = impl(d);
    return i.index.value(name.toUpper(), -1);
}

Value Recordset::field(const QString& name) const { return field(impl(d).column(name)); }

Value Recordset::field(int c) const
{
    auto& i = impl(d);
    if (c < 0 || c >= i.names.size())
        throw DaoError(err::FieldNotFound, QStringLiteral("在此集合中找不到此项。"));
    if (i.mode != Impl::None) {
        // Searched from the newest entry, so the last assignment is what the caller reads back
        // before update.
        for (auto it = i.pending.rbegin(); it != i.pending.rend(); ++it)
            if (it->first == c) return it->second;
        // A new record has no stored row behind it, so a field not yet set reads as an empty
        // Value. While editing, the lookup goes on to the current row.
        if (i.mode == Impl::Adding) return Value();
    }
    i.needRow();
    if (i.streaming) return i.cell(c + i.offset());
    return i.rows[i.pos][c];
}

// Lets a caller read columns straight from the live statement; nullptr means it has to use field
// instead. The statement still belongs to this set and changes with the next move, so the caller
// must neither finalize nor keep it.
sqlite3_stmt* Recordset::currentRow(int& offset) const
{
    auto& i = impl(d);
    if (i.mode != Impl::None || !i.streaming) return nullptr;
    i.needRow();
    offset = i.offset();
    return i.stmt;
}

void Recordset::edit()
{
    auto& i = impl(d);
    i.needWritable();
    i.needRow();
    i.mode = Impl::Editing;
    i.pending.clear();
}

void Recordset::addNew()
{
    auto& i = impl(d);
    i.needWritable();
    i.mode = Impl::Adding;
    i.pending.clear();
}

void Recordset::setField(const QString& name, const Value& v)
{
    auto& i = impl(d);
    int c = i.column(name);
    if (i.mode == Impl::None)
        throw DaoError(err::UpdateWithoutEdit, QStringLiteral("没有使用 AddNew 或 Edit 的更新或取消更新。"));
    i.pending.emplace_back(c, v);
}

void Recordset::cancelUpdate()
{
    auto& i = impl(d);
    i.mode = Impl::None;
    i.pending.clear();
}

// Doubles quotes inside the name: a"b becomes "a""b".
QString quoteName(const QString& n) { return '"' + QString(n).replace('"', QLatin1String("\"\"")) + '"'; }

// Makes one INSERT or UPDATE from pending, runs it, then adjusts the rows in memory. The state is
// cleared last, so if execute throws, mode and pending survive and the caller can call update
// again or cancelUpdate.
void Recordset::update()
{
    auto& i = impl(d);
    if (i.mode == Impl::None)
        throw DaoError(err::UpdateWithoutEdit, QStringLiteral("没有使用 AddNew 或 Edit 的更新或取消更新。"));
    // 同一字段多次赋值只取最后一次
    std::vector<std::pair<int, Value>> vals;
    for (auto& p : i.pending) {
        auto it = std::find_if(vals.begin(), vals.end(), [&](auto& q) { return q.first == p.first; });
        if (it != vals.end()) it->second = p.second; else vals.push_back(p);
    }
    // A column selected under an alias must be written under its name in the table; the visible
    // name serves when no origin is known.
    auto originOf = [&](int c) { return i.origins.value(c).isEmpty() ? i.names[c] : i.origins[c]; };
    Params params;
    QString sql;
    if (i.mode == Impl::Adding) {
        QStringList cols, marks;
        for (auto& [c, v] : vals) { cols << quoteName(originOf(c)); marks << QStringLiteral("?"); params.push_back(v); }
        sql = cols.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteName(i.table))
                             : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(quoteName(i.table), cols.join(','), marks.join(','));
    } else {
        if (vals.empty()) { i.mode = Impl::None; return; }
        QStringList sets;
        for (auto& [c, v] : vals) { sets << quoteName(originOf(c)) + QStringLiteral("=?"); params.push_back(v); }
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?").arg(quoteName(i.table), sets.join(','));
        params.push_back(Value((long long)i.rowids[i.pos]));
    }
    // A temporary handle on the same connection, so lastInsertId below refers to this insert.
    Database db;
    db.conn_ = i.conn;
    db.execute(sql, params);
    // A deferred table needs no copy, because the later load reads the new row from the database.
    // The cursor does not move to the added row.
    if (i.mode == Impl::Adding && i.loaded) {
        std::vector<Value> row(i.names.size());
        for (auto& [c, v] : vals) row[c] = v;
        i.rows.push_back(std::move(row));
        i.rowids.push_back(db.lastInsertId());
        i.deleted.push_back(0);
    } else if (i.mode == Impl::Editing) {
        // Only snapshots stream and needWritable refuses them, and edit has gone through needRow,
        // so the row is in memory here.
        for (auto& [c, v] : vals) i.rows[i.pos][c] = v;
    }
    i.mode = Impl::None;
    i.pending.clear();
}

void Recordset::deleteRow()
{
    auto& i = impl(d);
    i.needWritable();
    i.needRow();
    Database db;
    db.conn_ = i.conn;
    db.execute(QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(quoteName(i.table)), {Value((long long)i.rowids[i.pos])});
    // Flagged instead of erased, so the positions of the other rows do not shift; settle skips it
    // on later moves.
    i.deleted[i.pos] = 1;
}

} // namespace dao
