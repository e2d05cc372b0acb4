/*
 * Decides whether a backup holds rows that a salvage lost. For each table in the report that the
 * backup also has, doubtful content is enough by itself; lost rows are looked up by number, or by
 * comparing row counts when no numbers are known. The first hit ends the search.
 */
#include "data/dbfile/backup_gain.h"
#include "platform/dao/dao.h"

namespace {

constexpr qsizetype kNumbersPerLookup = 500;    // 一条语句绑定的编号（远在 SQLite 的上限之下）

bool holdsLostRows(dao::Database& db, const SalvagedTable& t)
{
    const QString table = dao::quoteName(t.name);
    if (!t.numberColumn.isEmpty() && !t.lostNumbers.isEmpty()) {
        for (qsizetype from = 0; from < t.lostNumbers.size(); from += kNumbersPerLookup) {
            dao::Params numbers;
            for (const QString& n : t.lostNumbers.mid(from, kNumbersPerLookup)) numbers.emplace_back(n);
            // Three numbers give ",?,?,?", and dropping the first character leaves "?,?,?".
            const QString marks = QStringLiteral(",?").repeated(qsizetype(numbers.size())).mid(1);
            if (db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE %2 IN (%3))")
                              .arg(table, dao::quoteName(t.numberColumn), marks),
                          numbers)
                    .toLong()
                != 0)
                return true;
        }
        return false;
    }
    // The count must exceed t.kept: with 10 rows kept, a backup of 10 does not qualify and one of
    // 11 does.
    return db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toLong() > t.kept;
}

} // namespace

BackupGain backup_brings_back(const SalvageReport& report, const QString& backup, QString* why)
{
    // An error on a later table also ends in Unread, so Lacks means that the whole report was gone
    // through.
    try {
        dao::Database db = dao::DBEngine().openDatabase(backup, false, true, dao::Engine::defaultConnect());
        for (const SalvagedTable& t : report.tables)
            if (db.tableExists(t.name) && (t.contentInDoubt() || (t.lostRows() && holdsLostRows(db, t)))) return BackupGain::BringsBack;
    } catch (const dao::DaoError& e) {
        if (why) *why = e.description();
        return BackupGain::Unread;
    }
    return BackupGain::Lacks;
}
