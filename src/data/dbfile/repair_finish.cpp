#include "data/dbfile/repair_finish.h"
#include "data/lists_yg.h"
#include "data/schema.h"
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <iterator>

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

// 坏库里的最大编号（经索引，只读最右边的几页）；读不出时 0
qint64 highestInDamaged(const QString& damaged, const Counter& c)
{
    if (damaged.isEmpty() || !QFileInfo::exists(damaged)) return 0;
    try {
        dao::Database db = dao::DBEngine().openDatabase(damaged, false, true, dao::Engine::defaultConnect());
        return highestNumber(db, c);
    } catch (const dao::DaoError&) {
        return 0;
    }
}

// 编号表的各个编号：现有单据（修复后的库与坏库读得出的索引）里最大的加一
void continueNumbers(dao::Database& db, const QList<qint64>& damagedHighest)
{
    for (size_t i = 0; i < std::size(kCounters); ++i) {
        const Counter& c = kCounters[i];
        const qint64 next = std::max(highestNumber(db, c), damagedHighest.value(qsizetype(i))) + 1;
        db.execute(QStringLiteral("UPDATE [%1] SET [%2]=?").arg(kCounterTable, q(c.field)), {next});
    }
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

QStringList remake_single_rows(const QString& repaired, const QString& damaged, SalvageReport* report)
{
    QList<std::pair<QString, QString>> missing;     // 没有行或不止一行的
    {
        dao::Database db = dao::DBEngine().openDatabase(repaired, false, true, dao::Engine::defaultConnect());
        for (const auto& t : start_rows(QStringLiteral("main")))
            if (db.scalar(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM [%1] LIMIT 2)").arg(t.first)).toLong() != 1) missing << t;
    }
    if (missing.isEmpty()) return {};
    // 坏库先读，不在写修复后的库的事务里
    QList<qint64> damagedHighest;
    for (const Counter& c : kCounters) damagedHighest << highestInDamaged(damaged, c);

    QStringList remade;
    dao::Engine& engine = dao::DBEngine();
    engine.beginTrans();
    try {
        dao::Database db = engine.openDatabase(repaired, false, false, dao::Engine::defaultConnect());
        for (const auto& [table, insert] : missing) {
            db.execute(QStringLiteral("DELETE FROM [%1]").arg(table));
            db.execute(insert);
            if (table == kCounterTable) {
                continueNumbers(db, damagedHighest);
                remade << QStringLiteral("    %1：各单据编号接着现有单据的最大编号往下编").arg(table);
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
