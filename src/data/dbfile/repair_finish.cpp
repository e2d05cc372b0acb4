/*
 * Restores the tables that must hold one row in a repaired database, and refuses a repaired
 * database that nobody could set up. remake_single_rows compares row counts with the starting rows
 * that start_rows takes from the schema. When the counter table is among the failures, it collects
 * Traces from the damaged file and the latest backup before its write transaction begins. Inside
 * the transaction it puts the starting rows back, and continueNumbers raises the counters with
 * nextNumber. The returned lines go into the message builders, while require_setup_staff is a
 * separate check on the same file.
 */
#include "data/dbfile/repair_finish.h"
#include "data/dbfile/dbbackup.h"
#include "data/lists_yg.h"
#include "data/schema.h"
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <iterator>
#include <limits>
#include <optional>

namespace {

// 编号表的字段与用它编号的单据
struct Counter {
    // Column of the counter table that holds the next number to hand out, not the last one used.
    const char* field;
    const char* table;
    // Column of the document table that carries the issued number; its maximum is the last number
    // still visible.
    const char* number;
};
// The order matters beyond the message text: remake_single_rows appends one Traces per entry in
// this order, and continueNumbers finds it again by index.
constexpr Counter kCounters[] = {
    {"新收款单编号", "收款单", "收款单编号"},
    {"新付款单编号", "付款单", "付款单编号"},
    {"新费用支出单编号", "费用支出", "系统单据号"},
    {"新其它收入单编号", "其它收入", "系统单据号"},
    {"新记帐凭证单编号", "记帐凭证", "系统单据号"},
};
const QString kCounterTable = QStringLiteral("后台编号表");

QString q(const char* s) { return QString::fromUtf8(s); }

qint64 highestNumber(dao::Database& db, const Counter& c)
{
    // On an empty table max() yields NULL; nextNumber reads a result of 0 as having no documents.
    return db.scalar(QStringLiteral("SELECT max([%1]) FROM [%2]").arg(q(c.number), q(c.table))).toLong();
}

// 另一个库文件（坏库、备份）里读一个数：打不开、读不出时空；读出的不是 1 到 32 位整数上限之间的整数时 0
std::optional<qint64> numberIn(const QString& file, const QString& sql)
{
    // An empty path is an ordinary case: remake_single_rows passes one when no backup was found.
    if (file.isEmpty() || !QFileInfo::exists(file)) return std::nullopt;
    try {
        dao::Database db = dao::DBEngine().openDatabase(file, false, true, dao::Engine::defaultConnect());
        const dao::Value v = db.scalar(sql);
        // 0 and empty mean different things to the callers. 0 still counts as a source that was
        // read, though it cannot win in nextNumber; empty makes counterSources report the source
        // as unreadable.
        return v.isInt() && v.toLong() > 0 && v.toLong() <= std::numeric_limits<int>::max() ? v.toLong() : 0;
    } catch (const dao::DaoError&) {
        return std::nullopt;
    }
}

// 库文件 file 的编号表（第一行）里的这个编号
std::optional<qint64> counterIn(const QString& file, const Counter& c)
{
    // A damaged counter table may have gained rows from other tables' pages, so the lowest rowid
    // pins the query to one row.
    return numberIn(file, QStringLiteral("SELECT [%1] FROM [%2] WHERE rowid=(SELECT min(rowid) FROM [%2])").arg(q(c.field), kCounterTable));
}

// 重建的编号表里一个编号的下一个数与它的来处
struct NextNumber {
    qint64 next = 1;
    QString source;
};

// 编号表以外还留着的、用过的编号的痕迹（坏库先读，不在写修复后的库的事务里）：
// 坏库读得出的索引里最大的编号、坏库编号表里的数、最新备份编号表里的数；读不出的空
struct Traces {
    std::optional<qint64> damagedHighest, damagedCounter, backupCounter;
};

Traces tracesOf(const Counter& c, const QString& damaged, const QString& backup)
{
    // SQLite can answer max() on an indexed column from the end of the index, so this may succeed
    // even where the table's own pages are damaged.
    return {numberIn(damaged, QStringLiteral("SELECT max([%1]) FROM [%2]").arg(q(c.number), q(c.table))),
            counterIn(damaged, c), counterIn(backup, c)};
}

const QString kDamagedIndex = QStringLiteral("坏库的索引");
const QString kDamagedCounter = QStringLiteral("坏库的编号表");
const QString kBackupCounter = QStringLiteral("最新备份的编号表");

// 下一个编号：用过的编号（修复后的库与坏库的索引里最大的加一、坏库与备份编号表里的数）里最大的；
// 几处一样大时说前面的那一处
NextNumber nextNumber(qint64 highest, const Traces& t)
{
    // Document maxima are numbers already used, so they get one added; counters already hold the
    // next number and are taken as they are. With highest 100015, damaged index 100017, no damaged
    // counter and backup counter 100020, the candidates are 100016, 100018, 0 and 100020, and the
    // backup wins.
    const std::pair<qint64, QString> sources[] = {
        {highest + 1, highest > 0 ? QStringLiteral("现有单据") : QStringLiteral("没有单据")},
        {t.damagedHighest.value_or(0) + 1, kDamagedIndex},
        {t.damagedCounter.value_or(0), kDamagedCounter},
        {t.backupCounter.value_or(0), kBackupCounter},
    };
    // Starting from 0 lets the first candidate win when nothing else is known: with no documents
    // and no traces the result is 1. The strict comparison keeps the earlier source on a tie.
    NextNumber n{0, {}};
    for (const auto& [next, source] : sources)
        if (next > n.next) n = {next, source};
    return n;
}

// 编号表的各个编号照 nextNumber 写进；返回说明：“收款单 100020（最新备份的编号表）”，按 kCounters 的次序
QStringList continueNumbers(dao::Database& db, const QList<Traces>& traces)
{
    QStringList told;
    for (size_t i = 0; i < std::size(kCounters); ++i) {
        const Counter& c = kCounters[i];
        const NextNumber n = nextNumber(highestNumber(db, c), traces.value(qsizetype(i)));
        // There is no WHERE because the caller has just emptied the table and inserted its
        // starting row.
        db.execute(QStringLiteral("UPDATE [%1] SET [%2]=?").arg(kCounterTable, q(c.field)), {n.next});
        told << QStringLiteral("%1 %2（%3）").arg(q(c.table)).arg(n.next).arg(n.source);
    }
    return told;
}

// 编号照着哪些来处编：每个编号都读出了的来处算读了，别的说读不出（backup：找到了最新的备份）；
// 坏库的编号表没读出时，删除了的单据（备份之后的）的编号别处没有记着，可能再发出去
QString counterSources(const QList<Traces>& traces, bool backup)
{
    // One unreadable counter is enough to make the whole source unread: four of five values
    // present still gives false.
    const auto readAll = [&](std::optional<qint64> Traces::*trace) {
        return std::all_of(traces.begin(), traces.end(), [&](const Traces& t) { return (t.*trace).has_value(); });
    };
    const std::pair<QString, bool> sources[] = {
        {kDamagedIndex, readAll(&Traces::damagedHighest)},
        {kDamagedCounter, readAll(&Traces::damagedCounter)},
        {kBackupCounter, readAll(&Traces::backupCounter)},
    };
    QStringList read, unread;
    for (const auto& [source, wasRead] : sources) {
        if (wasRead) read << source;
        else if (source != kBackupCounter || backup) unread << source + QStringLiteral("读不出");
        else unread << QStringLiteral("没有备份");
    }
    QString text = QStringLiteral("各单据编号接着现有单据的最大编号往下编");
    if (!read.isEmpty()) {
        // The last name is taken off first so that it can be joined differently: three sources
        // read as A、B与C, and a single one stands alone.
        const QString last = read.takeLast();
        text += QStringLiteral("，也不小于%1里的编号").arg(read.isEmpty() ? last : read.join(QStringLiteral("、")) + QStringLiteral("与") + last);
    }
    if (!unread.isEmpty()) text += QStringLiteral("；") + unread.join(QStringLiteral("，"));
    // The indexes 1 and 2 rely on the order of the array above: damaged counter, then backup
    // counter. A readable backup counter narrows the warning to documents deleted after that
    // backup.
    if (!sources[1].second)
        text += sources[2].second ? QStringLiteral("：备份之后删除了的单据的编号没有留下记录，可能再发出去")
                                  : QStringLiteral("：删除了的单据的编号没有留下记录，可能再发出去");
    return text + QStringLiteral("。");
}

} // namespace

QList<std::pair<QString, QString>> start_rows(const QString& database)
{
    // Matches statements that begin with INSERT INTO and a name in square brackets; a name written
    // any other way is not picked up.
    static const QRegularExpression insert(QStringLiteral("^INSERT\\s+INTO\\s+\\[([^\\]]+)\\]"),
                                           QRegularExpression::CaseInsensitiveOption);
    QList<std::pair<QString, QString>> found;
    for (const QString& s : schema::statements(database))
        if (const QRegularExpressionMatch m = insert.match(s); m.hasMatch()) found.append({m.captured(1), s});
    return found;
}

QStringList remake_single_rows(const QString& repaired, const QString& damaged, const QString& backupFolder,
                               SalvageReport* report)
{
    QList<std::pair<QString, QString>> missing;     // 没有行或不止一行的
    {
        dao::Database db = dao::DBEngine().openDatabase(repaired, false, true, dao::Engine::defaultConnect());
        // LIMIT 2 keeps the count cheap on a table flooded with foreign rows: the result is 0, 1
        // or 2, and anything but 1 means a rebuild.
        for (const auto& t : start_rows(QStringLiteral("main")))
            if (db.scalar(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM [%1] LIMIT 2)").arg(t.first)).toLong() != 1) missing << t;
    }
    if (missing.isEmpty()) return {};
    // 编号表要重建时坏库与备份先读，不在写修复后的库的事务里
    QList<Traces> traces;
    std::optional<FoundBackup> backup;
    if (std::any_of(missing.begin(), missing.end(), [](const auto& m) { return m.first == kCounterTable; })) {
        backup = latest_backup(backupFolder);
        for (const Counter& c : kCounters) traces << tracesOf(c, damaged, backup ? backup->path : QString());
    }

    QStringList remade;
    dao::Engine& engine = dao::DBEngine();
    // All the listed tables are rebuilt in one transaction, so a failure on the last one also
    // undoes the first.
    engine.beginTrans();
    try {
        dao::Database db = engine.openDatabase(repaired, false, false, dao::Engine::defaultConnect());
        for (const auto& [table, insert] : missing) {
            // Clears stray rows as well as a wrong one, so that exactly the starting row remains
            // after the insert.
            db.execute(QStringLiteral("DELETE FROM [%1]").arg(table));
            db.execute(insert);
            if (table == kCounterTable) {
                const QStringList numbers = continueNumbers(db, traces);
                remade << QStringLiteral("    %1：%2下一个编号：%3")
                              .arg(table, counterSources(traces, backup.has_value()), numbers.join(QStringLiteral("，")));
            } else {
                remade << QStringLiteral("    %1：按新库的缺省值，请在 系统设置 里重新设定").arg(table);
            }
        }
        db.close();
        engine.commitTrans();
    } catch (...) {
        engine.rollback();
        throw;
    }
    // Marked after the commit, so a failed rebuild leaves the report untouched. A flag that was
    // already set is kept.
    if (report)
        for (SalvagedTable& t : report->tables)
            t.remade = t.remade || std::any_of(missing.begin(), missing.end(), [&](const auto& m) { return m.first == t.name; });
    return remade;
}

QString remade_lines(const QStringList& remade)
{
    if (remade.isEmpty()) return {};
    return QStringLiteral("\r下列只有一行的表坏了，已重新建立：\r") + remade.join('\r');
}

QString remade_only_message(const QStringList& remade)
{
    return QStringLiteral("数据库有损坏的页，数据整理已把它修复，没有丢失单据。") + remade_lines(remade);
}

bool staff_can_set_up(dao::Database& db)
{
    // An empty staff table gives false, whereas a table that cannot be read throws;
    // require_setup_staff therefore raises NoSetupStaff just for the first case.
    dao::Recordset rs = db.openRecordset(QStringLiteral("SELECT [权限] FROM [员工信息]"), dao::dbOpenSnapshot);
    for (; !rs.eof(); rs.moveNext())
        if (holds_right(rs.field(0).toString(), QStringLiteral("系统设置"))) return true;
    return false;
}

void require_setup_staff(const QString& repaired)
{
    dao::Database db = dao::DBEngine().openDatabase(repaired, false, true, dao::Engine::defaultConnect());
    if (!staff_can_set_up(db))
        throw NoSetupStaff(QStringLiteral("员工信息表坏了：修复后的数据库里没有一个有“系统设置”权限的员工，谁也不能登录设置本系统。"));
}
