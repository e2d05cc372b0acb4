/*
 * Rebuilds a fresh database from a damaged one, taking table rows from pages it reads itself and
 * using the indexes as a second witness. The schema is read through SQLite, a page walk finds the
 * leaves of the trees, and then each copied table takes one of two routes: copyWhole lets SQLite
 * transfer an intact table with its indexes, and otherwise TableCopy inserts row by row under a
 * RowJudge. Row inserts run inside a Transaction on the attached database salvage_new, while reads
 * of the damaged file through SQLite stay outside it. Rows go in first; AUTOINCREMENT counters,
 * remaining indexes, views and triggers follow. The outcome per table is gathered in a
 * SalvageReport, and one work counter drives the progress for all steps.
 */
#include "data/dbfile/salvage.h"
#include "data/dbfile/foreignvalues.h"
#include "data/dbfile/pagewalk.h"
#include "data/dbfile/rowjudge.h"
#include "data/dbfile/stepbeat.h"
#include "data/dbfile/strayleaves.h"
#include "data/schema.h"
#include "platform/dao/dao.h"
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QThread>
#include <QRegularExpression>
#include <algorithm>
#include <iterator>
#include <numeric>
#include <limits>
#include <optional>
#include <sqlite3.h>
#include <utility>
#include <vector>

namespace {

// Smallest qint64, used as the neutral element when the larger of two optional numbers is taken
// for an AUTOINCREMENT counter.
constexpr qint64 kFirstRowid = std::numeric_limits<qint64>::min();
// As the upper end of a range it means that nothing bounds it above; estimateLost then needs the
// AUTOINCREMENT counter to put a number on it.
constexpr qint64 kLastRowid = std::numeric_limits<qint64>::max();
constexpr qint64 kProgressRows = 8192;      // 复制了这么多行报一次进度
// 读页（自己走各棵树）在复制那一步的功夫里占 kWalkShare / kWalkShares（一年的库上量得它的 CPU 时间占 8% 到 13%）
constexpr qint64 kWalkShare = 1, kWalkShares = 10;
constexpr int kSortThreads = 4;             // 建索引时排序最多用的线程（主线程之外）

// 说出的编号：不重复的按先到的次序列出；add 给出它是不是新的
struct NamedNumbers {
    QSet<QString> seen;
    QStringList listed;
    bool add(const QString& number)
    {
        // An empty number is refused as well, so a lost row whose number could not be found adds
        // nothing to the list.
        if (number.isEmpty() || seen.contains(number)) return false;
        seen.insert(number);
        listed << number;
        return true;
    }
};

// 一行一行说出的行（rowid 与编号）：编号，编号空或与别的说到的行相同（一张单据的几行）时带上行号
QStringList rowLabels(const std::vector<std::pair<qint64, QString>>& rows)
{
    // Uses are counted in a first pass because the label of the first row depends on rows after
    // it. Rows (5, A), (6, A), (7, B), (8, empty) become "A 行号 5", "A 行号 6", "B", "行号 8". The
    // result has one label per input row in the same order; nameKept relies on that.
    QHash<QString, int> uses;
    for (const auto& [rowid, number] : rows) ++uses[number];
    QStringList labels;
    for (const auto& [rowid, number] : rows) {
        if (number.isEmpty()) labels << QStringLiteral("行号 %1").arg(rowid);
        else if (uses.value(number) > 1) labels << QStringLiteral("%1 行号 %2").arg(number).arg(rowid);
        else labels << number;
    }
    return labels;
}

// SQLite 读到了坏了的页
bool unreadable(int rc) { return (rc & 0xff) == SQLITE_CORRUPT; }

// Turns an SQLite result code into a DaoError. Codes are compared by their low byte, since
// extended codes keep the primary code there: 267 & 0xff is 11, SQLITE_CORRUPT.
[[noreturn]] void failOn(sqlite3* db, int rc, const QString& file)
{
    const QString name = QFileInfo(file).fileName();
    if ((rc & 0xff) == SQLITE_FULL)
        throw dao::DaoError(dao::err::DiskFull, QStringLiteral("磁盘空间不够，不能写入 '%1'。").arg(name));
    if (unreadable(rc) || (rc & 0xff) == SQLITE_NOTADB)
        throw dao::DaoError(dao::err::Damaged, QStringLiteral("数据库 '%1' 的表结构读不出，不能修复。").arg(name));
    // The message comes from the connection's last error, so no other call on this connection may
    // come between the failure and failOn.
    throw dao::DaoError(dao::err::DiskIo, QStringLiteral("不能读写 '%1'：%2").arg(name, QString::fromUtf8(sqlite3_errmsg(db))));
}

// Owns one prepared statement; file serves only to name the database in errors. When prepare fails
// SQLite leaves the handle null, so the throwing constructor leaks nothing even though the
// destructor does not run.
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
    // Hands back the raw result code: callers that stop at the first code other than SQLITE_ROW
    // must tell SQLITE_DONE from an error themselves.
    int step() { return sqlite3_step(st_); }
    void reset() { sqlite3_reset(st_); }
    void bind(int i, qint64 v) { sqlite3_bind_int64(st_, i, v); }
    void bind(int i, const QString& v)
    {
        // The UTF-8 copy dies when bind returns, hence SQLITE_TRANSIENT, which makes SQLite take
        // its own copy.
        const QByteArray text = v.toUtf8();
        sqlite3_bind_text(st_, i, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    // A NULL column yields a null pointer and so an empty QString. The sql of an automatic index
    // arrives this way, and later code tests it with isEmpty.
    QString text(int i) const { return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st_, i))); }
    // 走完（写的语句）；出错时抛出
    void run()
    {
        int rc;
        while ((rc = step()) == SQLITE_ROW) {
        }
        // Reset comes before the error check so that the statement is ended, and its locks given
        // up, also when fail throws.
        reset();
        if (rc != SQLITE_DONE) fail(rc);
    }
    [[noreturn]] void fail(int rc) const { failOn(db_, rc, file_); }

private:
    sqlite3* db_;
    QString file_;
    sqlite3_stmt* st_ = nullptr;
};

// One row of sqlite_master. root is 0 for objects without a tree of their own, such as views and
// triggers; sql is empty for automatic indexes.
struct SchemaObject {
    QString type, name, table, sql;
    quint32 root = 0;
};

QList<SchemaObject> readSchema(sqlite3* in, const QString& file)
{
    // A schema that cannot be read to its end throws, unlike the counters in readSequences: with
    // part of the tables unknown the new database would silently miss them.
    Statement s(in, QStringLiteral("SELECT type, name, tbl_name, sql, rootpage FROM main.sqlite_master"), file);
    QList<SchemaObject> objects;
    int rc;
    // The root page is clamped to 32 bits, so a negative value becomes 0 and is treated further on
    // as having no tree.
    while ((rc = s.step()) == SQLITE_ROW)
        objects.append({s.text(0), s.text(1), s.text(2), s.text(3), quint32(std::clamp<qint64>(sqlite3_column_int64(s, 4), 0, 0xffffffff))});
    if (rc != SQLITE_DONE) s.fail(rc);
    return objects;
}

// 原来的 AUTOINCREMENT 计数；sqlite_sequence 读不出时只有读出的那些
QHash<QString, qint64> readSequences(sqlite3* in, const QList<SchemaObject>& objects, const QString& file)
{
    QHash<QString, qint64> seq;
    // The table exists only in databases that have had an AUTOINCREMENT table; without this test
    // preparing the SELECT would throw.
    if (std::none_of(objects.begin(), objects.end(), [](const SchemaObject& o) { return o.name == QLatin1String("sqlite_sequence"); }))
        return seq;
    Statement s(in, QStringLiteral("SELECT name, seq FROM main.sqlite_sequence"), file);
    while (s.step() == SQLITE_ROW) seq.insert(s.text(0), sqlite3_column_int64(s, 1));
    return seq;
}

// 复制的表：本程序的表（SQLite 自己的表与数据库密码的散列由新库自己建）
bool copiedTable(const SchemaObject& o) { return o.type == QLatin1String("table") && !o.sql.isEmpty() && counted_table(o.name); }

// 表的列（按记录里的次序）、各列能存什么、INTEGER PRIMARY KEY 列（记录里存 NULL，值是 rowid）与只有别的表写得出的值
struct TableShape {
    // Names already quoted for SQL, at the same positions as rules; insertFor joins them as they
    // are.
    QStringList columns;
    std::vector<ColumnRule> rules;
    int rowidColumn = -1;
    ForeignValues foreign;
};

// 声明的类型给列 TEXT 亲和（SQLite 的规则：有 INT 的是整数，否则有 CHAR、CLOB、TEXT 的是文字）
bool textAffinity(const QString& type)
{
    // The comparison is case-sensitive and relies on tableShape passing upper(type). VARCHAR(20)
    // is text through CHAR, while a type holding both INT and CHAR is not, because INT wins.
    return !type.contains(QLatin1String("INT"))
           && (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("CLOB")) || type.contains(QLatin1String("TEXT")));
}

// INTEGER、NUMERIC、REAL 亲和：不是文字，也不是 BLOB（没有类型或有 BLOB、没有 INT 的）
bool numericAffinity(const QString& type)
{
    // DECIMAL(10,2) or DATETIME match none of the named kinds and are numeric; an empty type is
    // not.
    return type.contains(QLatin1String("INT")) || (!textAffinity(type) && !type.isEmpty() && !type.contains(QLatin1String("BLOB")));
}

// REAL 亲和：不是整数、文字，有 REAL、FLOA、DOUB 的
bool realAffinity(const QString& type)
{
    // A DOUBLE column is both real and numeric here; the two flags are not exclusive.
    return !type.contains(QLatin1String("INT")) && !textAffinity(type)
           && (type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("FLOA")) || type.contains(QLatin1String("DOUB")));
}

// 本程序的表（或结帐的月表）：表结构里有的
bool ownTable(const QString& table)
{
    for (const char* database : {"main", "sys"})
        if (schema::fewestColumns(QLatin1String(database), table)) return true;
    return false;
}

// Collects what the copy and the judge need to know of a table: column names, storage rules, the
// column standing for the rowid, and the values that betray another table.
TableShape tableShape(sqlite3* in, const QString& table, const QString& file)
{
    const bool ours = ownTable(table);
    // hidden=0 leaves out hidden and generated columns, and cid keeps the declared order, so a
    // position in the result serves as a field position in the record.
    Statement s(in, QStringLiteral("SELECT name, pk, upper(type), \"notnull\" FROM pragma_table_xinfo(?1) WHERE hidden=0 ORDER BY cid"), file);
    s.bind(1, table);
    TableShape shape;
    QStringList names;
    int keys = 0, rc;
    while ((rc = s.step()) == SQLITE_ROW) {
        // Only a column declared exactly INTEGER is an alias of the rowid; INT PRIMARY KEY is an
        // ordinary column with its own index. The position is taken before the column is appended,
        // so it is this column's own.
        if (sqlite3_column_int(s, 1) > 0 && ++keys == 1 && s.text(2) == QLatin1String("INTEGER")) shape.rowidColumn = int(shape.columns.size());
        names << s.text(0);
        shape.columns << dao::quoteName(s.text(0));
        // The braces fill ColumnRule by position: textOnly, notNull, ours, real, numeric.
        // Reordering the fields of that struct would silently change the rules.
        shape.rules.push_back({textAffinity(s.text(2)), sqlite3_column_int(s, 3) != 0, ours, realAffinity(s.text(2)), numericAffinity(s.text(2))});
    }
    if (rc != SQLITE_DONE) s.fail(rc);
    // In a composite key no column stands for the rowid. With PRIMARY KEY(a INTEGER, b) the loop
    // had set a, and this takes it back.
    if (keys != 1) shape.rowidColumn = -1;
    shape.foreign = ForeignValues(table, names);
    return shape;
}

// 一张表：完好的叶页上的行按 rowid 的次序，再是归它的没人走到的叶页上落在缺口里的行，经绑定的值写进新库。
// 有一行不是这张表的（列放不下它、与判断的索引的键大多不合）的页是别的页的副本：它的行都不要（表的行比过索引之后删掉），
// 没有索引判断时它的 rowid 范围算作缺口
class TableCopy {
public:
    // known：库里的各张表（判断与索引不合的行、与行都不合的索引是不是别的表的）
    TableCopy(sqlite3* in, const QString& table, const TableShape& shape, pagefile::PageWalk& walk, int number, RowJudge& judge,
              const pagefile::PageFile& file, const QString& fresh, const std::vector<KnownTable>& known,
              const std::function<void()>& copiedBatch)
        : copiedBatch_(copiedBatch), in_(in), table_(table), fresh_(fresh), shape_(shape), walk_(walk), judge_(judge),
          file_(file), known_(known), number_(number), inserts_(size_t(shape.columns.size()) + 1)
    {
    }
    // Slots of inserts_ that were not used are null, which sqlite3_finalize accepts.
    ~TableCopy()
    {
        for (sqlite3_stmt* st : inserts_) sqlite3_finalize(st);
        sqlite3_finalize(delete_);
    }
    TableCopy(const TableCopy&) = delete;
    TableCopy& operator=(const TableCopy&) = delete;

    // 行写进新库（只按页读损坏的库，不经 SQLite：在写新库的事务里）
    void copy()
    {
        // Leaves reached from the tree come before orphans: of two rows with one rowid the first
        // inserted stays, so a stray old page cannot displace a row of the tree.
        for (const pagefile::LeafRef& leaf : walk_.leaves(number_)) copyPage({leaf.page, leaf.range, false}, Pass::Judged);
        for (quint32 pgno : walk_.orphans(number_)) copyPage({pgno, {0, -1}, true}, Pass::Judged);
        // Must come last: which indexes and pages belong to this table is known only when all rows
        // have been compared.
        settle();
    }
    // 结果与丢了多少行（经 SQLite 读损坏的库的索引：在事务之外）
    SalvagedTable result(std::optional<qint64> sequence)
    {
        // Call it once copy is done, because settle still changes the counters. The loss is
        // counted or estimated here, not during the copy.
        SalvagedTable t;
        t.name = table_;
        t.kept = kept_;
        t.duplicates = duplicates_;
        t.affected = affected_;
        t.contradicted = contradicted_;
        t.unverified = unverified_;
        t.disagreed = disagreed_;
        t.differing = differing_;
        t.alongside = alongside_;
        t.disagreedColumn = judge_.rowNumberColumn();
        t.foreignIndex = judge_.foreignIndexes();
        t.indexesRebuilt = true;
        // nameDoubtful, countLostByIndexes and estimateLost all search copied_ as a sorted list.
        std::sort(copied_.begin(), copied_.end());
        nameDoubtful(t);
        // Distrusted indexes no longer judge, but their rowids still tell which rows there were,
        // so the loss is counted with them too. Without either, an estimate is made only if a gap,
        // a dropped leaf or a bad row gives cause.
        if (judge_.judges() || judge_.distrusted()) countLostByIndexes(t);
        else if (!walk_.gaps(number_).empty() || !foreign_.empty() || affected_ > 0) estimateLost(t, sequence);
        return t;
    }
    // 用过的最大编号：读出的与完好的索引里的
    std::optional<qint64> highest() const { return highest_; }

private:
    struct Leaf {
        quint32 page;
        pagefile::RowidRange range;     // 父页给它的范围（没人走到的叶页：空）
        bool orphan;
    };
    // 与判断的索引不合的一行：复制了没有（同一 rowid 先到的不是它时没有复制）
    struct Disagreeing {
        qint64 rowid;
        RowJudge::Agreement agreement;
        bool copied;
    };
    // 复制过的一页里有放不下的行或与索引不合的行：copied_ 里它的那一段、不合的行与索引合不合、算在它上面的坏行与重复
    struct Marked {
        Leaf leaf;
        // A half-open section of copied_. It holds only while copied_ keeps its copying order, so
        // dropLeaf and judgeLeaves must run before settle sorts the list.
        size_t from, to;
        std::vector<Disagreeing> disagreeing;
        bool unfit;
        qint64 affected, duplicates;
        // 别的表的叶页：放不下的行，或与还判断的索引不合的比合的多的行占了页上读出的行的多数。只是少数时由页上的行
        // 是不是别的表的定（judgeLeaves）
        bool foreign(quint64 judging) const
        {
            // read begins with the rows copied and gains the disagreeing ones that were not. With
            // 10 copied and one disagreeing row not copied, read is 11: six rows against give 12 >
            // 11 and the page is foreign, five give 10 and it is not.
            size_t against = 0, read = to - from;
            for (const Disagreeing& d : disagreeing) {
                against += d.agreement.foreign(judging);
                read += !d.copied;
            }
            return unfit || (against > 0 && against * 2 > read);
        }
    };
    // Judged：判断的索引里没有的行不取；Unheld：索引都不判断了，补上先前因此没取的行
    enum class Pass { Judged, Unheld };

    // Copies one leaf and notes what settle must decide later. The counters are remembered before
    // the loop, so that the differences afterwards are this page's share and dropLeaf can take
    // them back.
    void copyPage(const Leaf& leaf, Pass pass)
    {
        // A page that cannot be read or parsed adds no rows and no count here; its rows show up
        // later through the indexes or the gaps.
        if (!file_.read(leaf.page, page_) || !bp_.parse(page_, leaf.page, file_.usable())) return;
        const size_t from = copied_.size();
        const qint64 affected = affected_, duplicates = duplicates_;
        disagreeing_.clear();
        unfit_ = unheld_ = false;
        // The first row that does not fit ends the page. Rows inserted before it stay in the
        // section from..to and are deleted by settle.
        for (int i = 0; i < bp_.cells && !unfit_; ++i) {
            pagefile::TableCell cell;
            if (!pagefile::tableCell(page_, bp_.cellAt(page_, i), file_.usable(), &cell)) continue;
            // An orphan may hold an old copy of rows living elsewhere in the tree, so only rowids
            // inside a gap count.
            if (leaf.orphan && !walk_.inGap(number_, cell.rowid)) continue;
            copyCell(cell, pass);
        }
        if (unfit_ || !disagreeing_.empty())
            marked_.push_back({leaf, from, copied_.size(), disagreeing_, unfit_, affected_ - affected, duplicates_ - duplicates});
        // Pages with rows unknown to the indexes are kept for a second visit in case those indexes
        // lose their say. An unfit page is left out, since none of its rows will be taken.
        if (unheld_ && !unfit_) unheldPages_.push_back(leaf);
    }

    // Puts one cell through the checks in order: known to the indexes, record readable, columns
    // fitting, content plausible, keys compared, then the insert. In the Unheld pass the first
    // test is turned round: rows the indexes hold were handled the first time and are skipped.
    void copyCell(const pagefile::TableCell& cell, Pass pass)
    {
        // 表的索引里没有：不是这张表的（或删掉了的）行
        if (pass == Pass::Judged ? judge_.judges() && !judge_.holds(cell.rowid) : judge_.holds(cell.rowid)) {
            unheld_ = true;
            // Counted in the first pass only, so that the second visit does not count the same
            // rows again.
            if (pass == Pass::Judged) ++unheldRows_;
            return;
        }
        pagefile::PageWalk::LastPage last;
        const quint8* record = walk_.record(cell, payload_, &last);
        // The record could not be put together, for instance because its overflow chain is broken;
        // the row counts as affected and the page goes on.
        if (!record) return affected(cell.rowid);
        // Fewer fields than columns is normal for rows written before ADD COLUMN; no fields or
        // more than the table has cannot be a row of it.
        if (!pagefile::parseRecord(record, cell.size, fields_) || fields_.empty() || fields_.size() > size_t(shape_.columns.size()))
            return affected(cell.rowid);
        // A value the column cannot hold speaks against the page and not just the row, so this
        // sets unfit_ instead of counting an affected row.
        if (!judge_.fits(fields_)) {
            unfit_ = true;
            return;
        }
        // 溢出页链的最后一页看不出是这一行的时内容由值判断；别处的值原样复制（导入的值可以是本程序自己写不出的）
        const RowJudge::Content content = judge_.content(last, record, fields_);
        if (content == RowJudge::Content::Damaged) return affected(cell.rowid);
        // Compared before the insert, so a row later refused as a duplicate still counts for or
        // against the indexes.
        const RowJudge::Agreement agreement = judge_.compare(cell.rowid, fields_);
        sqlite3_stmt* st = insertFor(int(fields_.size()));
        sqlite3_bind_int64(st, 1, cell.rowid);
        // Parameter 1 is the rowid, fields follow from 2. Skipping rowidColumn here must match
        // insertFor: with three fields and rowidColumn 0, fields 1 and 2 go to parameters 2 and 3.
        int param = 2;
        for (int i = 0; i < int(fields_.size()); ++i)
            if (i != shape_.rowidColumn) bindField(st, param++, fields_[size_t(i)]);
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        // Kept also when the insert failed: Marked::foreign counts such rows among those read from
        // the page.
        if (agreement.disagree) disagreeing_.push_back({cell.rowid, agreement, rc == SQLITE_DONE});
        if (rc == SQLITE_DONE) {
            if (content == RowJudge::Content::Doubtful) doubtful_.push_back({cell.rowid, judge_.rowNumber(cell.rowid, fields_)});
            copied_.push_back(cell.rowid);
            highest_ = std::max(highest_.value_or(cell.rowid), cell.rowid);
            // Reports after rows 8192, 16384 and so on; the callback adds a fixed kProgressRows
            // each time and depends on this rhythm.
            if (++kept_ % kProgressRows == 0 && copiedBatch_) copiedBatch_();
            return;
        }
        // The step may return only the primary code SQLITE_CONSTRAINT. The extended code tells a
        // repeated rowid, harmless and counted as duplicate, from another violated constraint such
        // as NOT NULL or UNIQUE, which counts as affected; other errors end the repair.
        const int why = sqlite3_extended_errcode(in_);
        if (why == SQLITE_CONSTRAINT_PRIMARYKEY || why == SQLITE_CONSTRAINT_ROWID) ++duplicates_;   // 同一 rowid 留先到的
        else if ((rc & 0xff) == SQLITE_CONSTRAINT) affected(cell.rowid);
        else failOn(in_, rc, fresh_);
    }

    // Binds a field by its serial type so that the stored kind of value is kept. From 12 up odd
    // types are text and even ones BLOB: type 19 is a text of 3 bytes, type 18 a BLOB of 3 bytes.
    // Data is bound with SQLITE_STATIC, so the record buffer must stay unchanged until the step is
    // done.
    void bindField(sqlite3_stmt* st, int param, const pagefile::Field& f)
    {
        // Indexed by the encoding number of the file, where 1 is UTF-8, 2 and 3 are UTF-16 little
        // and big endian; 0 is read as UTF-8.
        static constexpr unsigned char kEncodings[] = {SQLITE_UTF8, SQLITE_UTF8, SQLITE_UTF16LE, SQLITE_UTF16BE};
        // An empty BLOB goes through zeroblob further down, because sqlite3_bind_blob64 with a
        // null pointer would store NULL instead.
        if (f.serial == 0) sqlite3_bind_null(st, param);
        else if (f.serial == 7) sqlite3_bind_double(st, param, pagefile::realValue(f));
        else if (f.serial < 12) sqlite3_bind_int64(st, param, pagefile::intValue(f));
        else if (f.serial % 2 == 1)
            sqlite3_bind_text64(st, param, reinterpret_cast<const char*>(f.data), sqlite3_uint64(f.size), SQLITE_STATIC,
                                kEncodings[file_.encoding()]);
        else if (f.size == 0) sqlite3_bind_zeroblob(st, param, 0);
        else sqlite3_bind_blob64(st, param, f.data, sqlite3_uint64(f.size), SQLITE_STATIC);
    }

    void affected(qint64) { ++affected_; }

    // 行都读过之后：键不是这张表的索引不再判断（都不判断了时补上先前它们没有的行；与读出的哪一行都不合、项都在别的表的
    // 索引里的索引也是），放不下的页与跟还判断的索引不合的页的行从新库删掉；别的页上有与还判断的索引不合的行时
    // 由 judgeLeaves 按页定。索引都与每一行不合、是这张表自己的时哪边也不信：行都不要，丢的按索引数
    void settle()
    {
        // Asked before judge_.settle, which may retire the indexes; the comparison afterwards
        // shows whether they have just lost their say.
        const bool judged = judge_.judges();
        const quint64 judging = judge_.settle(!copied_.empty() || unheldRows_ > 0,
                                              [&](int index) { return heldByAnotherIndex(walk_, known_, number_, index); });
        std::vector<qint64> gone;
        if (judge_.distrusted()) {
            // All rows that were read count as unverified: 12 copied, 3 unknown to the indexes and
            // 1 bad give 16. The other counters then go to zero, since the loss is taken from the
            // indexes alone.
            unverified_ = qint64(copied_.size()) + unheldRows_ + affected_;
            gone = copied_;
            affected_ = duplicates_ = 0;
            // Every copied row is already in gone; going through the marked pages too would list
            // rows twice and take counts off counters just reset.
            marked_.clear();
        } else if (judged && !judge_.judges()) {
            // The list is moved out first because copyPage may append to unheldPages_ again, which
            // would invalidate a loop running over the member itself.
            for (const Leaf& leaf : std::exchange(unheldPages_, {})) copyPage(leaf, Pass::Unheld);
        }
        // Points into marked_, so nothing may be added to marked_ from here on; the second visit
        // to pages is already over.
        std::vector<const Marked*> doubtful;      // 取了的页上有与还判断的索引不合的行
        for (const Marked& m : marked_) {
            if (m.foreign(judging)) dropLeaf(m, gone);
            else if (std::any_of(m.disagreeing.begin(), m.disagreeing.end(),
                                 [&](const Disagreeing& d) { return d.copied && (d.agreement.disagree & judging); }))
                doubtful.push_back(&m);
        }
        // Runs after the clear cases are dropped and adds its own rows to gone, so that one
        // deletion below serves both.
        judgeLeaves(doubtful, judging, gone);
        if (gone.empty()) return;
        if (!delete_) {
            const QByteArray sql = QStringLiteral("DELETE FROM salvage_new.%1 WHERE rowid=?1").arg(dao::quoteName(table_)).toUtf8();
            const int rc = sqlite3_prepare_v2(in_, sql.constData(), int(sql.size()), &delete_, nullptr);
            if (rc != SQLITE_OK) failOn(in_, rc, fresh_);
        }
        for (qint64 rowid : gone) {
            sqlite3_bind_int64(delete_, 1, rowid);
            const int rc = sqlite3_step(delete_);
            sqlite3_reset(delete_);
            if (rc != SQLITE_DONE) failOn(in_, rc, fresh_);
        }
        // Sorting ends the use of page sections in copied_. Count and highest rowid are then taken
        // from what is left, so a row of another table does not raise the AUTOINCREMENT counter.
        std::sort(gone.begin(), gone.end());
        std::sort(copied_.begin(), copied_.end());
        std::vector<qint64> left;
        std::set_difference(copied_.begin(), copied_.end(), gone.begin(), gone.end(), std::back_inserter(left));
        copied_.swap(left);
        kept_ = qint64(copied_.size());
        highest_ = copied_.empty() ? std::nullopt : std::optional<qint64>(copied_.back());
    }

    // 页上取了的行都不要：页是别的表的
    void dropLeaf(const Marked& m, std::vector<qint64>& gone)
    {
        // Only notes the rowids; settle deletes them from the new database afterwards.
        gone.insert(gone.end(), copied_.begin() + qint64(m.from), copied_.begin() + qint64(m.to));
        // Bad rows and duplicates met on a foreign page say nothing about this table, so the
        // page's share is taken off again.
        affected_ -= m.affected;
        duplicates_ -= m.duplicates;
        // The range a tree leaf had now counts as a gap for estimateLost. An orphan has no range
        // of its own: its rows were taken only inside gaps already known.
        if (!m.leaf.orphan) foreign_.push_back(m.leaf.range);
    }

    // 有与还判断的索引不合的行的页：读出的行多数是别的表的（ownedElsewhere，或有只有别的表写得出的值：那张表的页停在
    // 改动之前时它的索引也认不得它们；这张表的行碰巧与别的表的行编号、日期、单位都相同的不少，一两行不算）时页是别的表的，
    // 取了的行都不要，算丢失；否则页停在改动之前，取了的行照表里的留下，一行一行说出请核对
    void judgeLeaves(const std::vector<const Marked*>& leaves, quint64 judging, std::vector<qint64>& gone)
    {
        if (leaves.empty()) return;
        // Rows of all pages lie one after another in read. Page k covers starts[k] up to starts[k
        // + 1], with a closing entry at the end: pages of 3 and 5 rows give 0, 3, 8.
        std::vector<ReadRow> read;
        std::vector<size_t> starts;
        for (const Marked* m : leaves) {
            starts.push_back(read.size());
            readLeaf(m->leaf, read);
        }
        starts.push_back(read.size());
        std::vector<bool> owned = ownedElsewhere(walk_, known_, number_, read, file_.encoding());
        // A row also counts as foreign when it holds a value only another table writes. The record
        // is parsed again because read keeps raw bytes.
        for (size_t i = 0; i < read.size(); ++i)
            owned[i] = owned[i]
                       || (pagefile::parseRecord(reinterpret_cast<const quint8*>(read[i].record.data()), qint64(read[i].record.size()), fields_)
                           && shape_.foreign.heldBy(fields_, file_.encoding()));
        std::vector<ReadRow> kept;
        std::vector<quint64> against;       // 它们不合的还判断的索引
        for (size_t k = 0; k < leaves.size(); ++k) {
            const Marked& m = *leaves[k];
            // A strict majority is needed: of 8 rows read, 5 foreign ones give 10 > 8 and the page
            // goes, 4 give 8 and it stays.
            if (size_t(std::count(owned.begin() + qint64(starts[k]), owned.begin() + qint64(starts[k + 1]), true)) * 2 > starts[k + 1] - starts[k]) {
                // m.to - m.from is the number of rows that had been copied from this page, not the
                // number read.
                contradicted_ += qint64(m.to - m.from);
                dropLeaf(m, gone);
                continue;
            }
            std::vector<qint64> mine(copied_.begin() + qint64(m.from), copied_.begin() + qint64(m.to));
            std::sort(mine.begin(), mine.end());
            for (size_t i = starts[k]; i < starts[k + 1]; ++i) {
                // Rows that were read but not copied took part in the vote above; they are not in
                // the new database and so are not reported.
                if (!std::binary_search(mine.begin(), mine.end(), read[i].rowid)) continue;
                const auto d = std::find_if(m.disagreeing.begin(), m.disagreeing.end(),
                                            [&](const Disagreeing& d) { return d.copied && d.rowid == read[i].rowid; });
                // The record is moved out, which is possible because the vote is over and the
                // lookup by rowid is done.
                kept.push_back(std::move(read[i]));
                // Runs parallel to kept. Bits of retired indexes are masked out, and 0 means that
                // no index still judging contradicts the row.
                against.push_back(d == m.disagreeing.end() ? 0 : d->agreement.disagree & judging);
            }
        }
        nameKept(kept, against);
    }

    // 停在改动之前的页上留下的行：按编号说出，不合的在前，带着列与表里、索引里的值
    void nameKept(const std::vector<ReadRow>& kept, const std::vector<quint64>& against)
    {
        // Counts every row kept from such a page, also those the indexes agree with: the whole
        // page may be older than the last change.
        disagreed_ += qint64(kept.size());
        const QHash<qint64, RowJudge::Difference> differ = judge_.differences(kept, against);
        std::vector<size_t> order(kept.size());
        std::iota(order.begin(), order.end(), size_t(0));
        // Moves the contradicted rows to the front and keeps the reading order within both groups.
        std::stable_partition(order.begin(), order.end(), [&](size_t i) { return differ.contains(kept[i].rowid); });
        std::vector<std::pair<qint64, QString>> told;
        for (size_t i : order) {
            const ReadRow& row = kept[i];
            if (pagefile::parseRecord(reinterpret_cast<const quint8*>(row.record.data()), qint64(row.record.size()), fields_))
                told.push_back({row.rowid, judge_.rowNumber(row.rowid, fields_)});
        }
        // Labels are made for both groups together, so a number shared by a contradicted row and
        // an agreeing one gets the row number in both lists. They follow told, not kept, which can
        // be longer.
        const QStringList labels = rowLabels(told);
        for (size_t k = 0; k < told.size(); ++k) {
            const auto d = differ.constFind(told[k].first);
            // Without a difference found the row merely sat on the same page and is listed by its
            // label alone.
            if (d == differ.cend()) alongside_ << labels[qsizetype(k)];
            else differing_.append({labels[qsizetype(k)], d->column, d->inTable, d->inIndex});
        }
    }

    // 叶页上的行（整个记录）接到 into 后面；没人走到的叶页只要落在缺口里的
    void readLeaf(const Leaf& leaf, std::vector<ReadRow>& into)
    {
        // Unlike copyPage it also takes rows unknown to the indexes and duplicates, because
        // judgeLeaves weighs what is on the page and not what was copied.
        if (!file_.read(leaf.page, page_) || !bp_.parse(page_, leaf.page, file_.usable())) return;
        for (int i = 0; i < bp_.cells; ++i) {
            pagefile::TableCell cell;
            if (!pagefile::tableCell(page_, bp_.cellAt(page_, i), file_.usable(), &cell) || (leaf.orphan && !walk_.inGap(number_, cell.rowid)))
                continue;
            // The bytes are copied, since the buffers behind record are used again for the next
            // cell.
            if (const quint8* record = walk_.record(cell, payload_))
                into.push_back({cell.rowid, std::string(reinterpret_cast<const char*>(record), size_t(cell.size))});
        }
    }

    // 记录有 columns 列时的 INSERT（少了的列是 ADD COLUMN 之前写的行：取列的默认值，与 SQLite 读它时一样）
    sqlite3_stmt* insertFor(int columns)
    {
        // A reference to the slot for this number of fields: prepare writes straight into it and
        // later rows with as many fields use the statement again.
        sqlite3_stmt*& st = inserts_[size_t(columns)];
        if (st) return st;
        QStringList names{QStringLiteral("rowid")};
        for (int i = 0; i < columns; ++i)
            if (i != shape_.rowidColumn) names << shape_.columns[i];
        // One placeholder per name: rowid and two columns give "?,?,?". The arg call with several
        // arguments replaces in a single pass, so a percent sign in a table or column name is not
        // taken for a marker.
        const QByteArray sql = QStringLiteral("INSERT INTO salvage_new.%1 (%2) VALUES (?%3)")
                                   .arg(dao::quoteName(table_), names.join(','), QStringLiteral(",?").repeated(names.size() - 1))
                                   .toUtf8();
        const int rc = sqlite3_prepare_v2(in_, sql.constData(), int(sql.size()), &st, nullptr);
        if (rc != SQLITE_OK) failOn(in_, rc, fresh_);
        return st;
    }

    // 内容可能有误的行里留在了新库里的（不是别的表的页上的、不是重复的）：按编号说出
    void nameDoubtful(SalvagedTable& t) const
    {
        // Doubtful rows were noted while copying; those whose page settle threw out are filtered
        // here. Needs copied_ sorted.
        std::vector<std::pair<qint64, QString>> kept;
        for (const auto& row : doubtful_)
            if (std::binary_search(copied_.begin(), copied_.end(), row.first)) kept.push_back(row);
        t.doubtful = qint64(kept.size());
        t.doubtfulNumbers = rowLabels(kept);
        t.doubtfulColumn = judge_.rowNumberColumn();
    }

    // 丢了的行：完好的索引里有、没有复制的 rowid（copied_ 排好了）；编号列的索引说出它们的编号
    void countLostByIndexes(SalvagedTable& t)
    {
        std::vector<qint64> lost;
        // Index rowids 1, 2, 3, 5 with rows 1 and 3 copied leave 2 and 5 as lost. Both lists must
        // be sorted.
        std::set_difference(judge_.rowids().begin(), judge_.rowids().end(), copied_.begin(), copied_.end(), std::back_inserter(lost));
        t.lost = qint64(lost.size());
        const QHash<qint64, QString> numberOf = judge_.numbersOf(lost);
        NamedNumbers named;
        for (qint64 rowid : lost) named.add(numberOf.value(rowid));
        t.lostNumbers = named.listed;
        if (!named.listed.isEmpty()) t.numberColumn = judge_.numberColumn();
        // The largest rowid in the indexes counts even if its row is lost, so an AUTOINCREMENT
        // table does not hand out that number again.
        if (!judge_.rowids().empty()) highest_ = std::max(highest_.value_or(judge_.rowids().back()), judge_.rowids().back());
    }

    // 没有完好的索引时按缺口（与不是这张表的叶页）的 rowid 范围估计（copied_ 排好了）
    void estimateLost(SalvagedTable& t, std::optional<qint64> sequence)
    {
        std::vector<pagefile::RowidRange> ranges = walk_.gaps(number_);
        ranges.insert(ranges.end(), foreign_.begin(), foreign_.end());
        // Bad rows alone are an exact count; the result is called an estimate only when ranges
        // take part in it.
        t.estimate = !ranges.empty();
        t.lost = affected_;
        for (const pagefile::RowidRange& g : ranges) {
            // 编号从 1 起；最后一段的上界是 AUTOINCREMENT 的计数（发出过的最大编号）
            const qint64 first = std::max<qint64>(g.first, 1);
            // An open last range needs the counter. If there is none the number stays unknown and
            // countUnknown is set, while the other ranges are still added.
            const std::optional<qint64> last = g.last == kLastRowid ? sequence : std::optional<qint64>(g.last);
            if (!last) t.countUnknown = true;
            else if (*last >= first) {
                // Rows recovered from orphans inside the range are taken off. A gap 101 to 150
                // with 3 copied rows in it adds 50 - 3 = 47.
                const auto from = std::lower_bound(copied_.begin(), copied_.end(), first);
                const auto to = std::upper_bound(copied_.begin(), copied_.end(), *last);
                t.lost += *last - first + 1 - (to - from);
            }
        }
    }

    std::function<void()> copiedBatch_;
    sqlite3* in_;
    QString table_, fresh_;
    // This and the other references are not owned: the shape, walk, judge, file and known tables
    // must outlive the copy.
    const TableShape& shape_;
    pagefile::PageWalk& walk_;
    RowJudge& judge_;
    const pagefile::PageFile& file_;
    const std::vector<KnownTable>& known_;
    int number_;
    // Indexed by the number of fields in a record, so it has one slot more than the table has
    // columns.
    std::vector<sqlite3_stmt*> inserts_;
    sqlite3_stmt* delete_ = nullptr;
    std::vector<Disagreeing> disagreeing_;     // 这一页上与索引不合的行
    bool unfit_ = false, unheld_ = false;   // 这一页上有列放不下的行、有索引里没有的行
    std::vector<Marked> marked_;
    std::vector<Leaf> unheldPages_;
    std::vector<pagefile::RowidRange> foreign_;     // 不取的叶页的范围
    // Working buffers shared by the methods below page level. A call that reads another page or
    // record overwrites them, so fields_ is valid only until the next parse.
    pagefile::Page page_;
    pagefile::BtreePage bp_;
    std::string payload_;
    std::vector<pagefile::Field> fields_;
    // In copying order until settle or result sorts it; Marked refers to sections of the unsorted
    // list.
    std::vector<qint64> copied_;
    qint64 kept_ = 0, duplicates_ = 0, affected_ = 0;
    qint64 unheldRows_ = 0;         // 判断的索引里没有、没取的行
    qint64 contradicted_ = 0, unverified_ = 0, disagreed_ = 0;     // 见 SalvagedTable
    QList<DifferingRow> differing_;
    QStringList alongside_;
    std::vector<std::pair<qint64, QString>> doubtful_;     // 内容可能有误、复制了的行：rowid 与编号
    std::optional<qint64> highest_;
};

// 新库挂在损坏的库的连接上，用完摘下（make_sjzl 独占着损坏的库，别的连接读不了它）
class Attached {
public:
    Attached(sqlite3* db, const QString& fresh) : db_(db)
    {
        Statement attach(db, QStringLiteral("ATTACH ?1 AS salvage_new"), fresh);
        attach.bind(1, fresh);
        attach.run();
    }
    // Runs in a destructor, so a failure is not reported. SQLite refuses to detach a database with
    // an open transaction, so the transactions must have ended before.
    ~Attached() { sqlite3_exec(db_, "DETACH salvage_new", nullptr, nullptr, nullptr); }
    Attached(const Attached&) = delete;
    Attached& operator=(const Attached&) = delete;

private:
    sqlite3* db_;
};

// 写新库的一个事务；没提交就回滚。事务里不经 SQLite 读损坏的库：事务里读到坏页后，SQLite 让这个连接到事务结束都
// 什么也写不了（“malformed”）；事务之外一条语句读到坏页只是这条语句失败
class Transaction {
public:
    // A SAVEPOINT outside a transaction opens one, and its RELEASE then commits.
    Transaction(sqlite3* db, const QString& file) : db_(db), file_(file) { Statement(db, QStringLiteral("SAVEPOINT salvage"), file).run(); }
    ~Transaction()
    {
        // ROLLBACK TO undoes the changes but leaves the savepoint open; only the RELEASE after it
        // ends the transaction.
        if (open_) sqlite3_exec(db_, "ROLLBACK TO salvage; RELEASE salvage", nullptr, nullptr, nullptr);
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit()
    {
        // open_ is cleared after the RELEASE has succeeded. If it throws, the destructor still
        // rolls back.
        Statement(db_, QStringLiteral("RELEASE salvage"), file_).run();
        open_ = false;
    }

private:
    sqlite3* db_;
    QString file_;
    bool open_ = true;
};

// 库里的建表、建索引等语句改成建在新库里（SQLite 存的语句总以 CREATE [UNIQUE] 种类 名字 起头）
QString inFresh(const QString& sql)
{
    // CREATE TABLE a (x) becomes CREATE TABLE salvage_new.a (x). In CREATE INDEX only the index
    // name gets the prefix; SQLite looks for the table after ON in the same database as the index.
    static const QRegularExpression head(QStringLiteral("^CREATE (UNIQUE INDEX|INDEX|TABLE|VIEW|TRIGGER) "));
    const QRegularExpressionMatch m = head.match(sql);
    if (!m.hasMatch())
        throw dao::DaoError(dao::err::Damaged, QStringLiteral("数据库的表结构读不出，不能修复：%1").arg(sql.left(60)));
    return sql.left(m.capturedEnd()) + QStringLiteral("salvage_new.") + sql.mid(m.capturedEnd());
}

// 语句里有 SQLite 的传输优化（整条记录读出写进）：EXPLAIN 里有 RowData 或 RowCell
bool transfers(sqlite3* db, const QString& sql)
{
    // Asks by EXPLAIN, which lists the program without running it. If the statement cannot be
    // prepared the answer is no, and the caller copies row by row.
    sqlite3_stmt* st = nullptr;
    const QByteArray text = QStringLiteral("EXPLAIN %1").arg(sql).toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK) return false;
    bool found = false;
    while (!found && sqlite3_step(st) == SQLITE_ROW) {
        const char* op = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        found = op && (qstrcmp(op, "RowData") == 0 || qstrcmp(op, "RowCell") == 0);
    }
    sqlite3_finalize(st);
    return found;
}

// 一张表的索引：walk 里的序号与定义（UNIQUE 约束的自动索引没有定义，随 CREATE TABLE 建）
struct TableIndexes {
    // Also contains automatic and partial indexes; copyWhole demands that all of them be intact.
    // sqls and names run parallel and leave out the automatic ones.
    std::vector<int> numbers;
    QStringList sqls, names;
    std::vector<JudgingIndex> judging;      // 不带 WHERE 的：判断哪些行是表的，项数与行数相同
};

// 索引的键的各列；键只是一个编号列时给出列名与它有多合适说出丢了的行：表自己的编号（收款单的收款单编号、
// 批发总表的批发单编号、客户信息的客户编号）0，单据号、单据编号 1，别的编号（单位编号……）2
JudgingIndex judgingIndex(sqlite3* in, const QString& table, const QString& index, int number, const QString& file)
{
    // key=1 drops the rowid that SQLite appends to the entries, leaving the declared key columns
    // in their order.
    Statement s(in, QStringLiteral("SELECT cid, name, \"desc\", upper(coll) FROM pragma_index_xinfo(?1) WHERE key=1 ORDER BY seqno"), file);
    s.bind(1, index);
    JudgingIndex j;
    j.number = number;
    QString column;
    int rc;
    while ((rc = s.step()) == SQLITE_ROW) {
        j.names << s.text(1);
        static const QHash<QString, KeyColumn::Collation> collations{
            {QStringLiteral("BINARY"), KeyColumn::Binary}, {QStringLiteral("NOCASE"), KeyColumn::NoCase}, {QStringLiteral("RTRIM"), KeyColumn::RTrim}};
        // A collation not in the table becomes Other instead of passing for BINARY.
        j.keys.push_back({sqlite3_column_int(s, 0), sqlite3_column_int(s, 2) != 0, collations.value(s.text(3), KeyColumn::Other)});
        column = s.text(1);
    }
    if (rc != SQLITE_DONE) j.keys.clear();      // 读不出的索引不判断
    if (j.keys.size() != 1 || !(column.endsWith(QStringLiteral("编号")) || column.endsWith(QStringLiteral("单据号")))) return j;
    j.numberColumn = column;
    // Only the first two characters are compared: 客户编号 ranks 0 in 客户信息 but 2 in 收款单, where 单据编号
    // ranks 1. This test comes first and so wins over the fixed names.
    if (column.left(2) == table.left(2)) j.numberRank = 0;
    else if (column == QStringLiteral("系统单据号") || column == QStringLiteral("单据编号")) j.numberRank = 1;
    else j.numberRank = 2;
    return j;
}

// 表的记录至少有几列：本程序的表是它最早的样子的列数（升级补的字段之前），别的表 1
int fewestColumns(const QString& table, int columns)
{
    // The known minimum is capped by the columns the damaged file really declares, so the walk
    // does not ask for more fields than the table has.
    for (const char* database : {"main", "sys"})
        if (const std::optional<int> n = schema::fewestColumns(QLatin1String(database), table)) return std::min(*n, columns);
    return 1;
}

// 整表复制不看行：先按页读一遍完好的表，每行都要放得进表的列、内容照样留下（RowJudge::content：溢出页链的最后一页
// 看不出是它的行要说出或不要），
// 每个不带 WHERE 的索引都有它、键都与它合：
// 索引的各项与表的各行的 (rowid, 键的散列) 的摘要相同（完好的表里 rowid 不重复，索引里也就没有重复的）。
// 别的表的叶页（收款单的叶页写在付款单的叶页上）与停在更新之前的叶页行数可能一样：有一处不合或行里算不出键时
// 逐行复制，由 RowJudge 判断
bool rowsAgree(const pagefile::PageFile& file, pagefile::PageWalk& walk, int number, const TableShape& shape,
               const TableIndexes& indexes)
{
    // fromIndexes[k] and fromRows[k] belong to the same index. Digests do not depend on order, so
    // rows in rowid order can be held against entries in key order without sorting.
    std::vector<KeyDigest> fromIndexes, fromRows(indexes.judging.size());
    for (const JudgingIndex& j : indexes.judging) {
        const std::optional<KeyDigest> d = indexDigest(walk, j, file.encoding());
        if (!d) return false;
        fromIndexes.push_back(*d);
    }
    // Given no indexes, so it reads no entries; only fits and content are used.
    const RowJudge judge(walk, {}, shape.rules, shape.rowidColumn, file.encoding());     // 只看列
    pagefile::Page page;
    pagefile::BtreePage bp;
    std::string payload;
    std::vector<pagefile::Field> fields;
    for (const pagefile::LeafRef& leaf : walk.leaves(number)) {
        // Stricter than copyPage: a single page, cell or row that raises doubt refuses the whole
        // table.
        if (!file.read(leaf.page, page) || !bp.parse(page, leaf.page, file.usable())) return false;
        for (int i = 0; i < bp.cells; ++i) {
            pagefile::TableCell cell;
            if (!pagefile::tableCell(page, bp.cellAt(page, i), file.usable(), &cell)) return false;
            pagefile::PageWalk::LastPage last;
            const quint8* record = walk.record(cell, payload, &last);
            if (!record || !pagefile::parseRecord(record, cell.size, fields) || fields.empty()
                || fields.size() > size_t(shape.columns.size()) || !judge.fits(fields)
                || judge.content(last, record, fields) != RowJudge::Content::Sound)
                return false;
            for (size_t k = 0; k < indexes.judging.size(); ++k) {
                const std::optional<quint32> key = rowKey(indexes.judging[k].keys, shape.rowidColumn, cell.rowid, fields);
                if (!key) return false;
                fromRows[k].add(cell.rowid, *key);
            }
        }
    }
    // Without judging indexes both lists are empty and equal; the checks on the rows alone have
    // then decided.
    return fromRows == fromIndexes;
}

// 整张表完好（树、各索引、溢出页链，索引的项数与行数相合，行与索引的键相合）时像 VACUUM 那样让 SQLite 整条记录地复制表与各索引：
// 新库里先建好索引，表空着，INSERT … SELECT * 走 SQLite 的传输优化，不解读记录也不排序。这条语句自成一个事务
// （经 SQLite 读损坏的库），读时出错只撤销它自己。做不了时（SQLite 不走传输优化、读时出错）去掉建好的索引，
// 交给逐行的复制；给出复制的行数。starting 在整表复制的语句开始之前得到它与行数（进度）
std::optional<qint64> copyWhole(sqlite3* db, const QString& table, const TableShape& shape, const TableIndexes& indexes,
                                const pagefile::PageFile& file, pagefile::PageWalk& walk, int number, const QString& fresh,
                                const std::function<void(const QString& sql, qint64 rows)>& starting)
{
    // Cheap results of the walk are asked first; overflowSound and rowsAgree come last because the
    // latter reads all leaves again.
    if (!walk.tableIntact(number)) return std::nullopt;
    for (int i : indexes.numbers)
        if (!walk.indexIntact(i)) return std::nullopt;
    for (const JudgingIndex& j : indexes.judging)
        if (walk.entries(j.number) != walk.rows(number)) return std::nullopt;
    if (shape.rowidColumn < 0 && indexes.numbers.empty()) return std::nullopt;     // 传输会重编 rowid
    if (!walk.overflowSound(number, indexes.numbers) || !rowsAgree(file, walk, number, shape, indexes)) return std::nullopt;
    const auto inTransaction = [&](const QStringList& sqls) {
        Transaction tx(db, fresh);
        for (const QString& sql : sqls) Statement(db, sql, fresh).run();
        tx.commit();
    };
    // Indexes are created on the empty table because the transfer fills them entry by entry from
    // the old ones.
    QStringList creates, drops;
    for (const QString& sql : indexes.sqls) creates << inFresh(sql);
    inTransaction(creates);
    const QString insert = QStringLiteral("INSERT INTO salvage_new.%1 SELECT * FROM main.%1").arg(dao::quoteName(table));
    if (transfers(db, insert)) {
        // Reported just before the statement runs, so that the steps counted from here on belong
        // to it.
        starting(insert, walk.rows(number));
        const QByteArray text = insert.toUtf8();
        // Executed outside a Transaction of its own kind, as it reads the damaged database through
        // SQLite.
        if (sqlite3_exec(db, text.constData(), nullptr, nullptr, nullptr) == SQLITE_OK) return sqlite3_changes64(db);
    }
    // The indexes must go again: the rows now come one by one, and the closing loop of
    // salvage_database creates the same names later.
    for (const QString& name : indexes.names) drops << QStringLiteral("DROP INDEX salvage_new.%1").arg(dao::quoteName(name));
    inTransaction(drops);
    return std::nullopt;
}

// 连接的排序线程数（PRAGMA threads）在这个对象活着时：有几个核时最多 kSortThreads 个，只有一个核时不另开线程
// （一个核上几个线程轮着排序只多花功夫）
class SortThreads {
public:
    // sqlite3_limit returns the former value, which the destructor puts back. Eight cores give
    // min(4, 7) = 4 extra threads, two give 1, one gives 0.
    explicit SortThreads(sqlite3* db)
        : db_(db), before_(sqlite3_limit(db, SQLITE_LIMIT_WORKER_THREADS, std::min(kSortThreads, QThread::idealThreadCount() - 1)))
    {
    }
    ~SortThreads() { sqlite3_limit(db_, SQLITE_LIMIT_WORKER_THREADS, before_); }
    SortThreads(const SortThreads&) = delete;
    SortThreads& operator=(const SortThreads&) = delete;

private:
    sqlite3* db_;
    int before_;
};

void setSequence(sqlite3* db, const QString& fresh, const QString& table, qint64 seq)
{
    // Inserting rows into an AUTOINCREMENT table has already written a counter, and name is not
    // unique in sqlite_sequence, so the old entry is deleted before the new one goes in.
    Statement drop(db, QStringLiteral("DELETE FROM salvage_new.sqlite_sequence WHERE name=?1"), fresh);
    drop.bind(1, table);
    drop.run();
    Statement put(db, QStringLiteral("INSERT INTO salvage_new.sqlite_sequence (name, seq) VALUES (?1, ?2)"), fresh);
    put.bind(1, table);
    put.bind(2, seq);
    put.run();
}

} // namespace

bool counted_table(const QString& name)
{
    return !name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) && name.compare(QLatin1String("_dbpassword"), Qt::CaseInsensitive) != 0;
}

bool SalvageReport::lostRows() const
{
    return std::any_of(tables.begin(), tables.end(), [](const SalvagedTable& t) { return t.lostRows(); });
}

bool SalvageReport::changesLost() const
{
    return std::any_of(tables.begin(), tables.end(), [](const SalvagedTable& t) { return t.changesLost(); });
}

bool SalvageReport::contentInDoubt() const
{
    return std::any_of(tables.begin(), tables.end(), [](const SalvagedTable& t) { return t.contentInDoubt(); });
}

bool SalvageReport::toTell() const
{
    return std::any_of(tables.begin(), tables.end(), [](const SalvagedTable& t) { return t.toTell(); });
}

// Runs the repair in a fixed order: schema, page walk, strays, empty tables, rows, then counters
// and the other objects. Errors leave as DaoError, and the guards roll back the open transaction
// and detach the new database.
SalvageReport salvage_database(const QString& damaged, const QString& fresh, const SalvageProgressFn& progress, qint64 readable)
{
    dao::Engine& engine = dao::DBEngine();
    // 独占着：各条语句之间也拿着锁，自己按页读文件时别人不会写它
    dao::Database source = engine.openDatabase(damaged, true, true, dao::Engine::defaultConnect());
    // 带数据库密码的散列；换上时才取得坏库的写的人
    engine.createDatabase(fresh, dao::Engine::defaultConnect(), dao::NewDatabase::OwnerOnly);
    sqlite3* db = source.raw();
    // Declared before any Transaction, so it is destroyed after them and the detach meets no open
    // transaction.
    const Attached attached(db, fresh);
    // 经 SQLite 读损坏的库都在写新库的事务之外
    const QList<SchemaObject> objects = readSchema(db, damaged);
    const QHash<QString, qint64> sequences = readSequences(db, objects, damaged);

    // 自己按页走各棵树
    const pagefile::PageFile file(damaged, readable);
    if (!file.ok()) failOn(db, SQLITE_NOTADB, damaged);
    pagefile::PageWalk walk(file);
    walk.addTable(1, 5, 5);     // sqlite_master
    // numbers and shapes go by the name as stored, indexes by the lower-case name, since an index
    // may spell its table differently.
    QHash<QString, int> numbers;
    QHash<QString, TableShape> shapes;
    QHash<QString, TableIndexes> indexes;      // 按表名（小写）
    for (const SchemaObject& o : objects) {
        if (o.type == QLatin1String("index")) {
            TableIndexes& of = indexes[o.table.toLower()];
            // The search for WHERE is textual, so an index that merely has the word in a name is
            // also kept from judging; it is still walked and rebuilt.
            const bool partial = o.root == 0 || o.sql.contains(QLatin1String("WHERE"), Qt::CaseInsensitive);
            if (o.root != 0) of.numbers.push_back(walk.addIndex(o.root));
            // numbers.back() is the number just given to this index: an index without a root
            // counts as partial and does not get here.
            if (!partial) of.judging.push_back(judgingIndex(db, o.table, o.name, of.numbers.back(), damaged));
            if (!o.sql.isEmpty()) {
                of.sqls << o.sql;
                of.names << o.name;
            }
        } else if (o.type == QLatin1String("table") && o.root != 0) {
            shapes.insert(o.name, tableShape(db, o.name, damaged));
            const int columns = int(shapes[o.name].columns.size());
            numbers.insert(o.name, walk.addTable(o.root, columns, fewestColumns(o.name, columns)));
        }
    }
    std::vector<KnownTable> known;
    // Built only after the loop, because the schema may list an index after other tables, and the
    // judging of one table needs the indexes of the rest.
    for (auto it = numbers.cbegin(); it != numbers.cend(); ++it) {
        const TableShape& shape = shapes[it.key()];
        const TableIndexes& of = indexes[it.key().toLower()];
        known.push_back({it.value(), shape.rules, shape.rowidColumn, fewestColumns(it.key(), int(shape.columns.size())), of.judging, of.numbers});
    }
    const auto isIndex = [](const SchemaObject& o) { return o.type == QLatin1String("index") && !o.sql.isEmpty(); };
    SalvageProgress done;
    done.tables = int(std::count_if(objects.begin(), objects.end(), copiedTable));
    done.indexes = int(std::count_if(objects.begin(), objects.end(), isIndex));
    // 读页时功夫按页数算（读页占 kWalkShare 份，共 kWalkShares 份）；读完了换成按行数算，读页至少仍占那么多
    done.pages = file.pages();
    done.work = done.pages * kWalkShares;
    walk.run(progress ? std::function<void(qint64)>([&](qint64 read) {
        // Held one below the total while reading, so the last page is reported as read only when
        // the walk has returned.
        done.pagesRead = std::min(read, done.pages - 1);
        done.workDone = done.pagesRead * kWalkShare;
        progress(done);
    }) : std::function<void(qint64)>());
    done.pagesRead = done.pages;
    // Turns the map round, because the callback below is given walk numbers and has to find the
    // shape and indexes by name.
    QHash<int, QString> tableNamed;
    for (auto it = numbers.cbegin(); it != numbers.cend(); ++it) tableNamed.insert(it.value(), it.key());
    settle_strays(walk, file, [&](int number) -> std::unique_ptr<RowJudge> {
        const auto shape = shapes.constFind(tableNamed.value(number));
        if (shape == shapes.cend()) return nullptr;       // sqlite_master
        return std::make_unique<RowJudge>(walk, indexes.value(shape.key().toLower()).judging, shape->rules, shape->rowidColumn, file.encoding());
    });

    SalvageReport report;
    // A negative cache_size is in KiB, so this is 64 MiB.
    Statement(db, QStringLiteral("PRAGMA salvage_new.cache_size=-65536"), fresh).run();     // 建索引时排序用
    {
        // Tables are created and committed together before any row is copied; their indexes wait.
        Transaction tx(db, fresh);
        for (const SchemaObject& o : objects)
            if (copiedTable(o)) Statement(db, inFresh(o.sql), fresh).run();
        tx.commit();
    }
    // 估计的功夫按行数算：一张表占它的行数乘（1 + 它的索引数）。整表复制时一条语句连索引一起复制；逐行复制时行占
    // 一份（先读判断的索引，再复制），它的索引在行都进来之后各建一次，各占一份
    QHash<QString, qint64> tableRows;      // 按表名（小写）：walk 走到的行数，至少 1
    // A table of 1000 rows with two indexes that have their own definition weighs 3000.
    qint64 rowWork = 0;
    for (const SchemaObject& o : objects) {
        if (!copiedTable(o)) continue;
        // At least 1, so an empty table also moves the progress and no share is zero.
        const qint64 rows = std::max<qint64>(1, walk.rows(numbers.value(o.name)));
        tableRows.insert(o.name.toLower(), rows);
        rowWork += rows * (1 + indexes.value(o.name.toLower()).sqls.size());
    }
    // 读页的那份不比读页时报的少（页多行少的库读页占得多些）：进度不往回走
    done.workDone = std::max(rowWork * kWalkShare / (kWalkShares - kWalkShare), done.pages * kWalkShare);
    // With 90000 units of row work reading gets 90000 / 9 = 10000, a tenth of 100000. If the file
    // has 20000 pages reading keeps 20000 and the total is 110000.
    done.work = done.workDone + rowWork;
    // 长的语句走着时进度条在这一步里按估计的步数走（expected 为 0 时这一步不按步数走：一行一行复制时按行数）
    qint64 expected = 0;
    // 正在做的一步从哪里起、占多少。整表复制没成时这一步改成逐行复制，占得少了：进度不往回走
    qint64 stepFrom = 0, stepWork = 0;
    const auto nextStep = [&](qint64 work) {
        stepFrom = done.workDone;
        stepWork = work;
        expected = 0;
    };
    const auto moveTo = [&](qint64 at) {
        // The lower limit is the present position, so a smaller estimate leaves the bar where it
        // is, and the upper one is the total.
        done.workDone = std::clamp(at, done.workDone, done.work);
        if (progress) progress(done);
    };
    const auto inStep = [&](qint64 part, qint64 of) { moveTo(stepFrom + step_part(part, of, stepWork)); };
    const auto stepDone = [&] { moveTo(stepFrom + stepWork); };
    qint64 copiedBefore = 0;
    StepBeat beat(db, progress ? std::function<void(qint64)>([&](qint64 steps) {
        // While expected is 0 the steps of small statements do not move the bar.
        if (expected > 0) inStep(steps, expected);
    }) : std::function<void(qint64)>());
    const auto starting = [&](const QString& sql, qint64 rows) {
        // The count restarts first; otherwise steps of earlier statements would be set against
        // this statement's estimate.
        beat.restart();
        expected = rows * steps_per_row(db, sql.toUtf8());
    };
    QSet<QString> whole;       // 整表复制了的表（小写；索引已建）
    QList<std::pair<QString, qint64>> counters;     // AUTOINCREMENT 的计数，最后写
    for (const SchemaObject& o : objects) {
        if (!copiedTable(o)) continue;
        // A missing counter stays apart from a counter of 0: without one estimateLost cannot bound
        // the last gap.
        const std::optional<qint64> seq = sequences.contains(o.name) ? std::optional<qint64>(sequences.value(o.name)) : std::nullopt;
        const int number = numbers.value(o.name);
        const qint64 rows = tableRows.value(o.name.toLower());
        const TableIndexes& of = indexes[o.name.toLower()];
        std::optional<qint64> highest;
        // Weighed as if the table went over whole, with its indexes; the row-by-row branch reduces
        // it to the rows.
        nextStep(rows * (1 + of.sqls.size()));
        if (const std::optional<qint64> copied = copyWhole(db, o.name, shapes[o.name], of, file, walk, number, fresh, starting)) {
            SalvagedTable t;
            t.name = o.name;
            t.kept = *copied;
            report.tables.append(t);
            whole.insert(o.name.toLower());
            done.indexesDone += int(of.sqls.size());
            // Only the largest rowid is needed, for the counter; on an empty table max gives NULL
            // and highest stays unset.
            Statement top(db, QStringLiteral("SELECT max(rowid) FROM salvage_new.%1").arg(dao::quoteName(o.name)), fresh);
            if (top.step() == SQLITE_ROW && sqlite3_column_type(top, 0) != SQLITE_NULL) highest = sqlite3_column_int64(top, 0);
        } else {
            // Ends the step-based progress that copyWhole may have started before it gave up.
            expected = 0;
            stepWork = rows;
            // 先读判断的索引的各项，再逐行复制：这一步按项数加行数走
            qint64 entries = 0;
            for (const JudgingIndex& j : of.judging) entries += walk.entries(j.number);
            // The constructor already reads the index entries and reports them, so the first part
            // of this step passes before a row is copied.
            RowJudge judge(walk, of.judging, shapes[o.name].rules, shapes[o.name].rowidColumn, file.encoding(),
                           [&](qint64 read) { inStep(read, entries + rows); });
            TableCopy copy(db, o.name, shapes[o.name], walk, number, judge, file, fresh, known, [&] {
                done.rowsCopied += kProgressRows;
                // With 30000 entries and 10000 rows the first batch stands at 38192 of 40000.
                // rowsCopied runs over all tables, so the earlier ones are subtracted.
                inStep(entries + done.rowsCopied - copiedBefore, entries + rows);
            });
            Transaction tx(db, fresh);
            copy.copy();
            tx.commit();
            report.tables.append(copy.result(seq));
            // Asked after result, because counting the loss by the indexes can still raise it.
            highest = copy.highest();
        }
        // Replaces the sum of whole batches by the rows really kept, which also takes off those
        // settle deleted.
        done.rowsCopied = copiedBefore += report.tables.last().kept;
        ++done.tablesDone;
        stepDone();
        // The counter becomes the larger of the old one and the highest rowid known: 120 and 135
        // give 135. If neither exists nothing is written.
        if (o.sql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive) && (seq || highest))
            counters.append({o.name, std::max(seq.value_or(kFirstRowid), highest.value_or(kFirstRowid))});
    }
    // Rows now in the new database, which set how many steps an index build will take; tableRows
    // keeps the planned share of the bar.
    const auto rowsOf = [&](const QString& table) {
        for (const SalvagedTable& t : report.tables)
            if (t.name.compare(table, Qt::CaseInsensitive) == 0) return t.kept;
        return qint64(0);
    };
    // 建索引的排序分给几个线程（连接上的设定，建完放回）
    const SortThreads threads(db);
    Transaction tx(db, fresh);
    for (const auto& [table, seq] : counters) setSequence(db, fresh, table, seq);
    // Triggers are created only now, so they did not fire for the rows copied. Indexes of tables
    // copied whole are skipped, as they already exist.
    for (const SchemaObject& o : objects) {    // 其余的索引（还有视图、触发器）在行都进来之后
        if (o.type == QLatin1String("table") || o.sql.isEmpty() || (isIndex(o) && whole.contains(o.table.toLower()))) continue;
        // Views and triggers have no share in the work, but calling nextStep still clears
        // expected, so their steps are not counted towards the index before them.
        nextStep(isIndex(o) ? tableRows.value(o.table.toLower()) : 0);
        if (isIndex(o)) starting(inFresh(o.sql), rowsOf(o.table));
        Statement(db, inFresh(o.sql), fresh).run();
        if (!isIndex(o)) continue;
        ++done.indexesDone;
        stepDone();
    }
    tx.commit();
    return report;
}
