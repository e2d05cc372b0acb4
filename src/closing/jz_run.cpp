/*
 * Closes, undoes and purges accounting months, with each of the three running as one write
 * transaction on an exclusively opened main database. guarded_closing runs the body, which opens
 * the database, reads the [结帐月份] rows again and then either refuses or writes. refuse queues a
 * message and throws Abandoned, which comes back to the caller as false after the rollback. The
 * *_refusal functions only work out a reason text, and an empty text means there is no objection.
 * show_jzzt_month stands apart: it opens the database with openMain and tidies [更改导入日期] while it
 * looks up the first open month.
 */
#include "closing/jz_run.h"
#include "closing/jz_filldata.h"
#include "closing/jzb.h"
#include "common/months.h"
#include "common/year_end.h"
#include "data/db.h"
#include "platform/dao/convention.h"
#include "platform/ui/prompt.h"
#include <QDate>
#include <QDateTime>

namespace closing {

dao::Database open_main_exclusive(const QString& what)
{
    try {
        return openMainAlone();
    } catch (const dao::DaoError& e) {
        // Only a lock error becomes the message about other computers; any other DaoError goes on
        // to dao::guarded, which reports it.
        if (!e.isLock()) throw;
        dao::tellAfterTransaction(QStringLiteral("其他电脑正在使用数据库，不能独占打开，") + what + QStringLiteral("失败。") + '\r' +
                                      QStringLiteral("请其他电脑退出本系统后再试。"),
                                  ui::vbOKOnly | ui::vbCritical, QStringLiteral("提示"));
        throw Abandoned{};
    }
}

bool guarded_closing(const std::function<void()>& body)
{
    // The catch sits outside dao::guarded, so Abandoned has to leave the transaction first and the
    // writes are undone before false is returned.
    try {
        return dao::guarded(dao::Writes, body);
    } catch (const Abandoned&) {
        return false;
    }
}

QString last_jz_month(dao::Database& db)
{
    // The month text starts with the year and pads the month to two digits, so text order is date
    // order. Rows with [删除]=1 count here too, because a purged month is still a closed month.
    return db.scalar(QStringLiteral("SELECT [结帐月份] FROM [结帐月份] ORDER BY [结帐月份] DESC LIMIT 1")).toString();
}

QString oldest_kept_jz_month(dao::Database& db)
{
    return db.scalar(QStringLiteral("SELECT [结帐月份] FROM [结帐月份] WHERE [删除]=0 ORDER BY [结帐月份] LIMIT 1")).toString();
}

std::optional<QString> show_jzzt_month()
{
    // Stays empty when no month has been closed, which callers can tell apart from the nullopt
    // returned after a failure.
    QString open;
    const bool ok = dao::guarded(dao::Writes, [&] {
        dao::Database db = openMain();
        const QString last = last_jz_month(db);
        if (last.isEmpty()) {
            db.execute(QStringLiteral("DELETE FROM [更改导入日期]"));
            return;
        }
        const std::optional<int> ym = jz_month_of(last);
        if (!ym) throw dao::DaoError(13, QStringLiteral("类型不匹配。"));
        // jz_month_of gives year*100+month: 202312 becomes 2023-12-01, one month later is
        // 2024-01-01, and the result reads 2024年01月.
        const QDate first = QDate(*ym / 100, *ym % 100, 1).addMonths(1);
        open = jz_month_text(first.year(), first.month());
        db.execute(QStringLiteral("DELETE FROM [更改导入日期] WHERE [时间]>=?"), {QDateTime(first, QTime(0, 0))});
    });
    if (!ok) return std::nullopt;
    return open;
}

namespace {
const QString kChangedElsewhere = QStringLiteral("结帐记录已被其他电脑改动，请重新操作！");

// 结帐记录里 year-month 是不是下一个要结的月份：接着结帐时是最后一个结帐月份的下一个月，启动结帐时还没有结帐月份
bool next_to_close(dao::Database& db, int year, int month, bool continuation)
{
    const QString last = last_jz_month(db);
    // A first closing is allowed only while the table has no row at all, purged rows included.
    if (!continuation) return last.isEmpty();
    const std::optional<int> ym = jz_month_of(last);
    // With 2023年12月 as the last row, only 2024-01 passes; a last row that cannot be read as a
    // month also gives false.
    return ym && QDate(*ym / 100, *ym % 100, 1).addMonths(1) == QDate(year, month, 1);
}

// 月份文字读成年月；读不成时 13
std::pair<int, int> yearMonth(const QString& text)
{
    const std::optional<int> ym = jz_month_of(text);
    if (!ym) throw dao::DaoError(13, QStringLiteral("类型不匹配。"));
    return {*ym / 100, *ym % 100};
}

} // namespace

QString not_begun_refusal(int year, int month, const QDate& today)
{
    // Both sides are the first day of a month, so the current month can be closed before it has
    // ended, while next month is refused.
    if (QDate(year, month, 1) <= QDate(today.year(), today.month(), 1)) return {};
    return QStringLiteral("结帐月份：%1\r\r这个月还没有开始（本机日期是 %2），不能结帐。")
        .arg(jz_month_text(year, month), today.toString(QStringLiteral("yyyy-MM-dd")));
}

QString lost_base_refusal(dao::Database& db, int year, int month)
{
    const QString yearEnd = last_year_end_month(db);
    // Without a year-end nothing was deleted, and with an earlier 结存 table there is a base to add
    // to; only when a year-end exists and no such table is left is the closing refused.
    if (yearEnd.isEmpty() || nearest_snapshot_before(db, JzTable::Jc, year, month)) return {};
    return QStringLiteral("结帐月份：%1\r\r年结存（%2）删除了日期在 %3 及以前的库存动态与零售、其它收入、费用支出的记录，"
                          "那时的库存与这几项的累计只存在 %2 及以后的结帐记录里，而这些结帐记录都已用“删除结帐记录”删除，"
                          "这个月的月结存算不出来，不能结帐。\r\r删除的记录在年结存前做的备份里：\r%4")
        .arg(jz_month_text(year, month), yearEnd, closed_month_start(yearEnd).addMonths(1).addDays(-1).toString(QStringLiteral("yyyy-MM-dd")),
             year_end_backup_text(yearEnd));
}

bool jz_month(int year, int month, bool continuation, bool* stale, const QDate& today)
{
    return guarded_closing([&] {
        if (const QString why = not_begun_refusal(year, month, today); !why.isEmpty()) refuse(why);
        dao::Database db = open_main_exclusive(QStringLiteral("结帐"));
        // This has to follow the exclusive open: from then on no other computer can change the
        // rows between this check and the writes.
        if (!next_to_close(db, year, month, continuation)) {
            if (stale) *stale = true;
            refuse(kChangedElsewhere);
        }
        if (const QString why = lost_base_refusal(db, year, month); !why.isEmpty()) refuse(why);
        make_jzb(db, year, month);
        // jz_filldata has already shown its message when it returns false, so Abandoned is thrown
        // without another one and the row and tables from make_jzb are rolled back.
        if (!jz_filldata(db, year, month)) throw Abandoned{};
    });
}

void tell(const QString& text) { dao::tellAfterTransaction(text, ui::vbOKOnly, ui::kPromptTitle); }

void refuse(const QString& text)
{
    dao::tellAfterTransaction(text, ui::vbOKOnly | ui::vbExclamation, ui::kPromptTitle);
    throw Abandoned{};
}

bool undo_jz(const QString& month)
{
    return guarded_closing([&] {
        dao::Database db = open_main_exclusive(QStringLiteral("撤消结帐"));
        // The month comes from what the caller saw earlier, so it is compared again now that the
        // database is held exclusively.
        if (last_jz_month(db) != month) refuse(kChangedElsewhere);
        if (const QString why = undo_refusal(db, month); !why.isEmpty()) refuse(why);
        const auto [y, m] = yearMonth(month);
        // The tables and the row go in the same transaction, so a failure in between leaves both
        // in place.
        del_jzsj(db, y, m);
        db.execute(QStringLiteral("DELETE FROM [结帐月份] WHERE [结帐月份]=?"), {month});
    });
}

QString undo_refusal(dao::Database& db, const QString& month)
{
    dao::Recordset rs = db.openRecordset(QStringLiteral("SELECT [删除],[年结存] FROM [结帐月份] WHERE [结帐月份]=?"),
                                         dao::dbOpenSnapshot, {month});
    // No row means no reason to refuse here; undo_jz has already made sure that the month is the
    // last one.
    if (rs.eof()) return {};
    // The year-end flag is tested before the purge flag, so a month with both gets the text that
    // points to the backup.
    if (rs.field(1).toLong() == 1) {
        const QDate end = closed_month_start(month).addMonths(1).addDays(-1);
        return QStringLiteral("结帐月份：%1\r\r这个月做过年结存：日期在 %2 及以前的单据与记录已由年结存删除，撤消结帐找不回它们，"
                              "撤消后帐也不对，不能撤消。\r\r要回到年结存之前，请用“系统设置”“数据库”页的“恢复”选年结存前做的备份"
                              "（整个主数据库回到年结存之前）：\r%3")
            .arg(month, end.toString(QStringLiteral("yyyy-MM-dd")), year_end_backup_text(month));
    }
    if (rs.field(0).toLong() == 1)
        return QStringLiteral("结帐月份：%1\r\r这个月的结帐记录已用“删除结帐记录”删除，已没有可撤消的结帐记录，不能撤消。"
                              "这个月和它以前的月份仍算结过帐。")
            .arg(month);
    // 年结存以后只剩这个月的结帐记录时，撤消就再也结不了这个月（lost_base_refusal）
    const auto [y, m] = yearMonth(month);
    // lost_base_refusal looks only at tables before this month, so it answers as if this month's
    // own tables were already gone. If it objects, the month could not be closed again after the
    // undo.
    if (lost_base_refusal(db, y, m).isEmpty()) return {};
    const QString yearEnd = last_year_end_month(db);
    return QStringLiteral("结帐月份：%1\r\r年结存（%2）删除了日期在 %3 及以前的库存动态与零售、其它收入、费用支出的记录，"
                          "那时的库存与这几项的累计只在这个月的结帐记录里（%2 及以后的别的结帐记录都已用“删除结帐记录”删除），"
                          "撤消后这个月的月结存再也算不出来，不能撤消。")
        .arg(month, yearEnd, closed_month_start(yearEnd).addMonths(1).addDays(-1).toString(QStringLiteral("yyyy-MM-dd")));
}

bool purge_jz(const QString& month)
{
    return guarded_closing([&] {
        dao::Database db = open_main_exclusive(QStringLiteral("删除结帐记录"));
        if (oldest_kept_jz_month(db) != month) refuse(kChangedElsewhere);
        // When a single unpurged month is left and it is also the last one, it passes the check
        // above and is stopped here.
        if (last_jz_month(db) == month) refuse(QStringLiteral("最后一个结帐月份的结帐记录不能删除！"));
        const auto [y, m] = yearMonth(month);
        del_jzsj(db, y, m);
        // The row stays with its flag set, so last_jz_month and the order of closing are not
        // affected by the purge.
        db.execute(QStringLiteral("UPDATE [结帐月份] SET [删除]=1 WHERE [结帐月份]=?"), {month});
    });
}

} // namespace closing
