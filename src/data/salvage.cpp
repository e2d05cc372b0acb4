/*
 * Copies a damaged SQLite database, table by table, into a newly created one. salvage_database
 * reads the schema and the AUTOINCREMENT counters first, then fills the new file inside one
 * WriteTransaction: tables, rows and counters, and last the indexes and other objects. Each table
 * gets its own TableCopy, which steps over rowid ranges that SQLite reports as corrupt, notes them
 * as gaps and afterwards works out the loss from them. Errors passed to Statement::fail end in
 * failOn, which throws a DaoError, and an open transaction is then rolled back on the way out.
 */
#include "data/salvage.h"
#include "platform/dao/dao.h"
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <limits>
#include <optional>
#include <sqlite3.h>
#include <vector>

namespace {

// The two ends of the signed 64-bit rowid range. They also mark open gaps: a Gap that starts at
// kFirstRowid or ends at kLastRowid has no known bound on that side.
constexpr qint64 kFirstRowid = std::numeric_limits<qint64>::min();
constexpr qint64 kLastRowid = std::numeric_limits<qint64>::max();
constexpr qint64 kProgressRows = 8192;      // 复制了这么多行报一次进度

// SQLite 读到了坏了的页
bool unreadable(int rc) { return (rc & 0xff) == SQLITE_CORRUPT; }

// The low byte of rc is the primary result code, so extended codes fall into the same cases.
// Corruption is reported here as an unreadable schema, so code that reads rows must test
// unreadable() first and come here only with errors it cannot step over.
[[noreturn]] void failOn(sqlite3* db, int rc, const QString& file)
{
    const QString name = QFileInfo(file).fileName();
    if ((rc & 0xff) == SQLITE_FULL)
        throw dao::DaoError(dao::err::DiskFull, QStringLiteral("磁盘空间不够，不能写入 '%1'。").arg(name));
    if (unreadable(rc) || (rc & 0xff) == SQLITE_NOTADB)
        throw dao::DaoError(dao::err::Damaged, QStringLiteral("数据库 '%1' 的表结构读不出，不能修复。").arg(name));
    throw dao::DaoError(dao::err::DiskIo, QStringLiteral("不能读写 '%1'：%2").arg(name, QString::fromUtf8(sqlite3_errmsg(db))));
}

// Owns one prepared statement. When preparing fails the constructor throws and the destructor does
// not run; nothing leaks, because SQLite leaves the handle null on error. Copying is deleted since
// two owners would finalize the same handle.
class Statement {
public:
    Statement(sqlite3* db, const QString& sql, const QString& file) : db_(db), file_(file)
    {
        const QByteArray text = sql.toUtf8();
        const int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st_, nullptr);
        if (rc != SQLITE_OK) fail(rc);
    }
    ~Statement() { sqlite3_finalize(st_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    operator sqlite3_stmt*() const { return st_; }
    int step() { return sqlite3_step(st_); }
    void reset() { sqlite3_reset(st_); }
    void bind(int i, qint64 v) { sqlite3_bind_int64(st_, i, v); }
    void bind(int i, const QString& v)
    {
        const QByteArray text = v.toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy; text is destroyed when bind returns,
        // before the statement is stepped.
        sqlite3_bind_text(st_, i, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    QString text(int i) const { return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st_, i))); }
    // 走完（写的语句）；出错时抛出
    void run()
    {
        int rc;
        while ((rc = step()) == SQLITE_ROW) {
        }
        // Reset comes before the check so that the statement can be bound and run again, as
        // insert_ is for each row; rc already holds the outcome.
        reset();
        if (rc != SQLITE_DONE) fail(rc);
    }
    [[noreturn]] void fail(int rc) const { failOn(db_, rc, file_); }

private:
    sqlite3* db_;
    QString file_;
    sqlite3_stmt* st_ = nullptr;
};

struct SchemaObject {
    QString type, name, sql;
};

QList<SchemaObject> readSchema(sqlite3* in, const QString& file)
{
    // sql is NULL for the indexes SQLite makes itself for UNIQUE and PRIMARY KEY constraints. They
    // come back with the table's own definition, so they are left out here.
    Statement s(in, QStringLiteral("SELECT type, name, sql FROM main.sqlite_master WHERE sql IS NOT NULL"), file);
    QList<SchemaObject> objects;
    int rc;
    while ((rc = s.step()) == SQLITE_ROW) objects.append({s.text(0), s.text(1), s.text(2)});
    if (rc != SQLITE_DONE) s.fail(rc);
    return objects;
}

// 原来的 AUTOINCREMENT 计数；sqlite_sequence 读不出时只有读出的那些
QHash<QString, qint64> readSequences(sqlite3* in, const QList<SchemaObject>& objects, const QString& file)
{
    QHash<QString, qint64> seq;
    // The sqlite_sequence table exists only once an AUTOINCREMENT table has been created; without
    // this test, preparing the query below would throw.
    if (std::none_of(objects.begin(), objects.end(), [](const SchemaObject& o) { return o.name == QLatin1String("sqlite_sequence"); }))
        return seq;
    Statement s(in, QStringLiteral("SELECT name, seq FROM main.sqlite_sequence"), file);
    while (s.step() == SQLITE_ROW) seq.insert(s.text(0), sqlite3_column_int64(s, 1));
    return seq;
}

// 本程序的表（SQLite 自己的表与数据库密码的散列由新库自己建）
bool copiedTable(const SchemaObject& o)
{
    return o.type == QLatin1String("table") && !o.name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive)
           && o.name.compare(QLatin1String("_dbpassword"), Qt::CaseInsensitive) != 0;
}

QStringList visibleColumns(sqlite3* in, const QString& table, const QString& file)
{
    // hidden=0 leaves out generated columns, which an INSERT may not name. The names are returned
    // already quoted, ready to be joined into SQL.
    Statement s(in, QStringLiteral("SELECT name FROM pragma_table_xinfo(?1) WHERE hidden=0 ORDER BY cid"), file);
    s.bind(1, table);
    QStringList columns;
    int rc;
    while ((rc = s.step()) == SQLITE_ROW) columns << dao::quoteName(s.text(0));
    if (rc != SQLITE_DONE) s.fail(rc);
    return columns;
}

// 一张表按 rowid 从小到大复制；读到坏页时记下丢了的 rowid 范围，从坏页之后第一个读得出的 rowid 接着读
class TableCopy {
public:
    // The INSERT gets one parameter for the rowid and one per column: with two columns the text
    // ends in VALUES (?,?,?). Naming rowid keeps each row under its old number.
    TableCopy(sqlite3* in, sqlite3* out, const QString& table, const QString& damaged, const QString& fresh,
              const std::function<void()>& copiedBatch)
        : copiedBatch_(copiedBatch), in_(in), table_(table), damaged_(damaged), columns_(visibleColumns(in, table, damaged)),
          rows_(in, select(QStringLiteral("rowid >= ?1 ORDER BY rowid")), damaged),
          one_(in, select(QStringLiteral("rowid = ?1")), damaged),
          seek_(in, QStringLiteral("SELECT rowid FROM main.%1 NOT INDEXED WHERE rowid >= ?1 ORDER BY rowid LIMIT 1")
                        .arg(dao::quoteName(table)), damaged),
          insert_(out, QStringLiteral("INSERT INTO %1 (rowid, %2) VALUES (?%3)")
                           .arg(dao::quoteName(table), columns_.join(','),
                                QStringLiteral(",?").repeated(columns_.size())),
                  fresh)
    {
    }

    SalvagedTable run(std::optional<qint64> sequence)
    {
        copyAll();
        SalvagedTable t{table_, kept_};
        if (!gaps_.empty()) countLost(t, sequence);
        return t;
    }
    // 用过的最大编号：读出的与完好的索引里的
    std::optional<qint64> highest() const { return highest_; }

private:
    enum class Seek { Row, End, Unreadable };

    QString select(const QString& where) const
    {
        return QStringLiteral("SELECT rowid, %1 FROM main.%2 NOT INDEXED WHERE %3")
            .arg(columns_.join(','), dao::quoteName(table_), where);
    }

    // For example, with rows 1 to 300 and a bad leaf page holding 101 to 200, the scan keeps 1 to
    // 100 and fails, from becomes 101, the seek there is unreadable, firstReadableAfter gives 201,
    // the gap {101, 200} is noted and the scan goes on from 201.
    void copyAll()
    {
        for (qint64 from = kFirstRowid;;) {
            rows_.bind(1, from);
            std::optional<qint64> last;
            int rc;
            while ((rc = rows_.step()) == SQLITE_ROW) last = insert(rows_);
            rows_.reset();
            if (rc == SQLITE_DONE) return;
            if (!unreadable(rc)) rows_.fail(rc);
            // last is empty when the very first step fails; from then stays where it was. The test
            // for kLastRowid keeps the + 1 from overflowing.
            if (last) {
                if (*last == kLastRowid) return;
                from = *last + 1;
            }
            qint64 at = 0;
            const Seek s = seek(from, &at);
            if (s == Seek::End) return;
            if (s == Seek::Row) {
                // 找得到、读不出：坏的是这一行自己（单元或溢出页）
                if (!copyOne(at)) gaps_.push_back({at, at});
                if (at == kLastRowid) return;
                from = at + 1;
                continue;
            }
            const std::optional<qint64> next = firstReadableAfter(from);
            gaps_.push_back({from, next ? *next - 1 : kLastRowid});
            if (!next) return;
            from = *next;
        }
    }

    qint64 insert(sqlite3_stmt* row)
    {
        // The loop runs to columns_.size() inclusive because column 0 is the rowid. Both rows_ and
        // one_ come from select(), so their columns line up with the parameters of insert_.
        for (int i = 0; i <= int(columns_.size()); ++i) sqlite3_bind_value(insert_, i + 1, sqlite3_column_value(row, i));
        insert_.run();
        const qint64 rowid = sqlite3_column_int64(row, 0);
        if (++kept_ % kProgressRows == 0 && copiedBatch_) copiedBatch_();
        highest_ = std::max(highest_.value_or(rowid), rowid);
        return rowid;
    }

    bool copyOne(qint64 rowid)
    {
        one_.bind(1, rowid);
        const int rc = one_.step();
        if (rc == SQLITE_ROW) insert(one_);
        one_.reset();
        // SQLITE_DONE means there is no such row, so nothing was lost and the caller must not note
        // a gap.
        if (rc == SQLITE_ROW || rc == SQLITE_DONE) return true;
        if (!unreadable(rc)) one_.fail(rc);
        return false;
    }

    // 从 from 找第一个读得出的 rowid：走到 from 的路上要经过的页都完好
    Seek seek(qint64 from, qint64* rowid = nullptr)
    {
        seek_.bind(1, from);
        const int rc = seek_.step();
        if (rc == SQLITE_ROW && rowid) *rowid = sqlite3_column_int64(seek_, 0);
        seek_.reset();
        if (rc == SQLITE_ROW) return Seek::Row;
        if (rc == SQLITE_DONE) return Seek::End;
        if (!unreadable(rc)) seek_.fail(rc);
        return Seek::Unreadable;
    }

    // 从 bad（从它找下去读不出）起，找得下去的最小的 rowid：先倍增步长跨过坏了的范围，再二分
    std::optional<qint64> firstReadableAfter(qint64 bad)
    {
        // Throughout, bad is a rowid whose seek fails and good one whose seek works, where
        // reaching the end of the table counts as working. From bad = 101 the probes are 102, 104,
        // 108, 116 and so on, so even the whole rowid range takes at most 64 of them.
        qint64 good = 0;
        for (quint64 stride = 1;; stride *= 2) {
            // Distances are computed unsigned, because the span from a very negative rowid to
            // kLastRowid does not fit in qint64. The probe is clamped to kLastRowid before the
            // addition could pass it.
            const quint64 room = quint64(kLastRowid) - quint64(bad);
            const qint64 probe = room <= stride ? kLastRowid : qint64(quint64(bad) + stride);
            if (seek(probe) != Seek::Unreadable) {
                good = probe;
                break;
            }
            if (probe == kLastRowid) return std::nullopt;
            bad = probe;
        }
        // Halves the distance until good is directly above bad: with bad = 164 and good = 228 the
        // next probe is 196.
        while (quint64(good) - quint64(bad) > 1) {
            const qint64 mid = qint64(quint64(bad) + (quint64(good) - quint64(bad)) / 2);
            (seek(mid) == Seek::Unreadable ? bad : good) = mid;
        }
        return good;
    }

    // 丢了多少行：表的索引每行一项，完好的索引数得准；没有时按丢了的 rowid 范围估计
    void countLost(SalvagedTable& t, std::optional<qint64> sequence)
    {
        // A partial index has no entry for some rows, so its count would be too low. An index that
        // turns out corrupt is passed over and the next one tried.
        Statement indexes(in_, QStringLiteral("SELECT name FROM pragma_index_list(?1) WHERE partial=0"), damaged_);
        indexes.bind(1, table_);
        while (indexes.step() == SQLITE_ROW) {
            Statement count(in_, QStringLiteral("SELECT count(*), max(rowid) FROM main.%1 INDEXED BY %2")
                                     .arg(dao::quoteName(table_), dao::quoteName(indexes.text(0))), damaged_);
            const int rc = count.step();
            if (rc == SQLITE_ROW) {
                // With 300 index entries and 200 rows kept, 100 are lost.
                t.lost = std::max<qint64>(sqlite3_column_int64(count, 0) - kept_, 0);
                // max(rowid) is NULL when the index is empty. Otherwise it may be the number of a
                // lost row, and raising highest_ keeps that number from being issued again.
                if (sqlite3_column_type(count, 1) == SQLITE_INTEGER)
                    highest_ = std::max(highest_.value_or(kFirstRowid), sqlite3_column_int64(count, 1));
                return;
            }
            if (!unreadable(rc)) count.fail(rc);
        }
        t.estimate = true;
        for (const Gap& g : gaps_) {
            // 编号从 1 起；最后一段的上界是 AUTOINCREMENT 的计数（发出过的最大编号）
            const qint64 first = g.first == kFirstRowid ? 1 : g.first;
            const std::optional<qint64> last = g.last == kLastRowid ? sequence : std::optional<qint64>(g.last);
            // The gap {101, 200} adds 100. A gap from 101 to the end adds 150 if the counter
            // stands at 250, nothing if it is below 101, and makes the count unknown if there is
            // no counter.
            if (!last) t.countUnknown = true;
            else if (*last >= first) t.lost += *last - first + 1;
        }
    }

    struct Gap {
        qint64 first, last;      // 读不出的 rowid 范围（含两端）
    };
    std::function<void()> copiedBatch_;
    sqlite3* in_;
    QString table_, damaged_;
    QStringList columns_;
    // These must stay below table_, damaged_ and columns_: members are initialised in declaration
    // order, and the SQL of these statements is built from those three.
    Statement rows_, one_, seek_, insert_;
    std::vector<Gap> gaps_;
    qint64 kept_ = 0;
    std::optional<qint64> highest_;
};

// 新库上的一个事务：没提交就回滚
class WriteTransaction {
public:
    WriteTransaction(sqlite3* db, const QString& file) : db_(db), file_(file) { Statement(db, QStringLiteral("BEGIN"), file).run(); }
    ~WriteTransaction()
    {
        if (open_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void commit()
    {
        // If COMMIT fails, run() throws while open_ is still true, so the destructor rolls back.
        Statement(db_, QStringLiteral("COMMIT"), file_).run();
        open_ = false;
    }

private:
    sqlite3* db_;
    QString file_;
    bool open_ = true;
};

// sqlite_sequence has no unique key on name, so the old entry is deleted before the new one goes
// in. Call it after the table's rows are copied, as inserting them moves the counter too.
void setSequence(sqlite3* out, const QString& fresh, const QString& table, qint64 seq)
{
    Statement drop(out, QStringLiteral("DELETE FROM sqlite_sequence WHERE name=?1"), fresh);
    drop.bind(1, table);
    drop.run();
    Statement put(out, QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?1, ?2)"), fresh);
    put.bind(1, table);
    put.bind(2, seq);
    put.run();
}

} // namespace

bool SalvageReport::lostRows() const
{
    return std::any_of(tables.begin(), tables.end(), [](const SalvagedTable& t) { return t.lostRows(); });
}

SalvageReport salvage_database(const QString& damaged, const QString& fresh, const SalvageProgressFn& progress)
{
    dao::Engine& engine = dao::DBEngine();
    dao::Database source = engine.openDatabase(damaged, false, true, dao::Engine::defaultConnect());
    // The schema is read before the new file is created, so an unreadable one throws without
    // leaving a file behind.
    const QList<SchemaObject> objects = readSchema(source.raw(), damaged);
    const QHash<QString, qint64> sequences = readSequences(source.raw(), objects, damaged);
    dao::Database target = engine.createDatabase(fresh, dao::Engine::defaultConnect());
    sqlite3* in = source.raw();
    sqlite3* out = target.raw();

    SalvageReport report;
    // A negative cache_size is in KiB, so this is 64 MiB; the -2000 set at the end is SQLite's
    // usual default.
    Statement(out, QStringLiteral("PRAGMA cache_size=-65536"), fresh).run();     // 建索引时排序用
    {
        WriteTransaction tx(out, fresh);
        for (const SchemaObject& o : objects)
            if (copiedTable(o)) Statement(out, o.sql, fresh).run();
        SalvageProgress done;
        done.tables = int(std::count_if(objects.begin(), objects.end(), copiedTable));
        qint64 copiedBefore = 0;
        for (const SchemaObject& o : objects) {
            if (!copiedTable(o)) continue;
            const std::optional<qint64> seq =
                sequences.contains(o.name) ? std::optional<qint64>(sequences.value(o.name)) : std::nullopt;
            TableCopy copy(in, out, o.name, damaged, fresh, [&] {
                done.rowsCopied += kProgressRows;
                if (progress) progress(done);
            });
            report.tables.append(copy.run(seq));
            // Replaces the running figure, which moves in steps of 8192, with the exact total:
            // after a first table of 10000 rows it goes from 8192 to 10000.
            done.rowsCopied = copiedBefore += report.tables.last().kept;
            ++done.tablesDone;
            if (progress) progress(done);
            // With neither a counter nor a known rowid there is nothing to set. kFirstRowid stands
            // in for whichever of the two is absent, so the other one wins.
            if (o.sql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive) && (seq || copy.highest()))
                setSequence(out, fresh, o.name, std::max(seq.value_or(kFirstRowid), copy.highest().value_or(kFirstRowid)));
        }
        // Building an index once over the finished rows is cheaper than updating it per row, and a
        // trigger created earlier would fire on the copied rows.
        for (const SchemaObject& o : objects)     // 索引（还有视图、触发器）在行都进来之后
            if (o.type != QLatin1String("table")) Statement(out, o.sql, fresh).run();
        tx.commit();
    }
    Statement(out, QStringLiteral("PRAGMA cache_size=-2000"), fresh).run();
    return report;
}
