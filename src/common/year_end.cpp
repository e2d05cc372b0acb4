/*
 * Finds the last month closed by a year-end carry-over and words the refusal for reports that
 * reach into the days it deleted, including where the backup is.
 */
#include "common/year_end.h"
#include "common/months.h"
#include "data/db.h"
#include "data/settings_xtxx.h"
#include "platform/folders.h"
#include <QFileInfo>

QString last_year_end_month(dao::Database& db)
{
    return db.scalar(QStringLiteral("SELECT [结帐月份] FROM [结帐月份] WHERE [年结存]=1 ORDER BY [结帐月份] DESC LIMIT 1")).toString();
}

QString year_end_backup_folder(const QString& folder, const QString& month)
{
    return platform::joinPath(folder.trimmed(), month + QStringLiteral("_年结存"));
}

QString year_end_backup_text(const QString& month)
{
    const QString file = platform::joinPath(year_end_backup_folder(g_bf_sjk_lj, month), QStringLiteral("korvi_back.bak"));
    // A blank backup path is ruled out first, as the joined name would then not point into a
    // backup folder; the general description is returned instead.
    if (!g_bf_sjk_lj.trimmed().isEmpty() && QFileInfo::exists(file)) return file;
    return QStringLiteral("年结存时的备份路径下的“%1_年结存”文件夹里的 korvi_back.bak").arg(month);
}

QString year_end_refusal(dao::Database& db, const QDate& from)
{
    const QString month = last_year_end_month(db);
    if (month.isEmpty()) return {};
    // First day whose documents still exist. For 2026年12月 it is 2027-01-01: a report from
    // 2026-12-31 is refused, one from 2027-01-01 passes.
    const QDate next = closed_month_start(month).addMonths(1);
    if (from >= next) return {};
    const QString fmt = QStringLiteral("yyyy-MM-dd");
    return QStringLiteral("年结存（%1）已删除日期在 %2 及以前的单据与记录，这些日子的报表算不出真实的数，不显示。"
                          "起始日期从 %3 起的报表不受影响。\r\r删除的单据在年结存前做的备份里：\r%4")
        .arg(month, next.addDays(-1).toString(fmt), next.toString(fmt), year_end_backup_text(month));
}

QString year_end_refusal(const QDate& from)
{
    dao::Database db = openMain();
    return year_end_refusal(db, from);
}
