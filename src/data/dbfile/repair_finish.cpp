#include "data/dbfile/repair_finish.h"
#include "data/dbfile/dbbackup.h"
#include "data/lists_yg.h"
#include "data/schema.h"
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <iterator>
#include <limits>

namespace {

// 编号表的字段与用它编号的单据
struct Counter {
    const char* field;
    const char* table;
    const char* number;
};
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
    return db.scalar(QStringLiteral("SELECT max([%1]) FROM [%2]").arg(q(c.number), q(c.table))).toLong();
}

// 另一个库文件（坏库、备份）里读一个数：打不开、读不出、不是 1 到 32 位整数上限之间的整数时 0
qint64 numberIn(const QString& file, const QString& sql)
{
    if (file.isEmpty() || !QFileInfo::exists(file)) return 0;
    try {
        dao::Database db = dao::DBEngine().openDatabase(file, false, true, dao::Engine::defaultConnect());
        const dao::Value v = db.scalar(sql);
        return v.isInt() && v.toLong() > 0 && v.toLong() <= std::numeric_limits<int>::max() ? v.toLong() : 0;
    } catch (const dao::DaoError&) {
        return 0;
    }
}

// 库文件 file 的编号表（第一行）里的这个编号
qint64 counterIn(const QString& file, const Counter& c)
{
    return numberIn(file, QStringLiteral("SELECT [%1] FROM [%2] WHERE rowid=(SELECT min(rowid) FROM [%2])").arg(q(c.field), kCounterTable));
}

// 重建的编号表里一个编号的下一个数与它的来处
struct NextNumber {
    qint64 next = 1;
    QString source;
};

// 编号表以外还留着的、用过的编号的痕迹（坏库先读，不在写修复后的库的事务里）：
// 坏库读得出的索引里最大的编号、坏库编号表读得出的数、最新备份编号表里的数
struct Traces {
    qint64 damagedHighest = 0, damagedCounter = 0, backupCounter = 0;
};

Traces tracesOf(const Counter& c, const QString& damaged, const QString& backup)
{
    return {numberIn(damaged, QStringLiteral("SELECT max([%1]) FROM [%2]").arg(q(c.number), q(c.table))),
            counterIn(damaged, c), counterIn(backup, c)};
}

// 下一个编号：用过的编号（修复后的库与坏库的索引里最大的加一、坏库与备份编号表里的数）里最大的；
// 几处一样大时说前面的那一处
NextNumber nextNumber(qint64 highest, const Traces& t)
{
    const std::pair<qint64, QString> sources[] = {
        {highest + 1, highest > 0 ? QStringLiteral("现有单据") : QStringLiteral("没有单据")},
        {t.damagedHighest + 1, QStringLiteral("坏库的索引")},
        {t.damagedCounter, QStringLiteral("坏库的编号表")},
        {t.backupCounter, QStringLiteral("最新备份的编号表")},
    };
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
        db.execute(QStringLiteral("UPDATE [%1] SET [%2]=?").arg(kCounterTable, q(c.field)), {n.next});
        told << QStringLiteral("%1 %2（%3）").arg(q(c.table)).arg(n.next).arg(n.source);
    }
    return told;
}

} // namespace

QList<std::pair<QString, QString>> start_rows(const QString& database)
{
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
        for (const auto& t : start_rows(QStringLiteral("main")))
            if (db.scalar(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM [%1] LIMIT 2)").arg(t.first)).toLong() != 1) missing << t;
    }
    if (missing.isEmpty()) return {};
    // 编号表要重建时坏库与备份先读，不在写修复后的库的事务里
    QList<Traces> traces;
    if (std::any_of(missing.begin(), missing.end(), [](const auto& m) { return m.first == kCounterTable; })) {
        const std::optional<FoundBackup> backup = latest_backup(backupFolder);
        for (const Counter& c : kCounters) traces << tracesOf(c, damaged, backup ? backup->path : QString());
    }

    QStringList remade;
    dao::Engine& engine = dao::DBEngine();
    engine.beginTrans();
    try {
        dao::Database db = engine.openDatabase(repaired, false, false, dao::Engine::defaultConnect());
        for (const auto& [table, insert] : missing) {
            db.execute(QStringLiteral("DELETE FROM [%1]").arg(table));
            db.execute(insert);
            if (table == kCounterTable) {
                const QStringList numbers = continueNumbers(db, traces);
                remade << QStringLiteral("    %1：各单据编号接着现有单据的最大编号往下编，也不小于坏库与最新备份的编号表里的编号。"
                                         "下一个编号：%2")
                              .arg(table, numbers.join(QStringLiteral("，")));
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
