/*
 * Runs the user's side of starting the first close, closing a month, undoing the last close and
 * deleting the oldest record. The commands refuse with a message when a condition fails, ask for
 * confirmation, and only then call the function that changes data and report success. Their reads
 * are finished before the question appears, so the facts may have changed by the time it is
 * answered. A close that fails for this reason sets a stale flag, which the command returns so
 * that the caller refreshes.
 */
#include "closing/jz_commands.h"
#include "closing/jz_run.h"
#include "closing/jzb.h"
#include "common/dateformats.h"
#include "data/db.h"
#include "platform/dao/convention.h"
#include "platform/ui/prompt.h"
#include "platform/window/registry.h"
#include <QDate>
#include <QLabel>
#include <QRegularExpression>

namespace closing {

namespace {

// 前台文件里日期在已结帐月份的单据照样导入（导入时记进更改导入日期表），下次结帐前要改日期
const QString kImportedLater = QStringLiteral("从前台导入的这个月的单据仍会导入，但下次结帐之前须在“更改单据日期”里把它们改到未结帐的月份。");

int ask(const QString& text, int buttons, const QString& title = ui::kPromptTitle) { return ui::msgbox(text, buttons, title); }

// "2024-3"、"2024-03" 或一个日期；读不成时为无效日期
QDate startMonthOf(const QString& text)
{
    static const QRegularExpression ym(QStringLiteral("^\\s*(\\d{4})-(\\d{1,2})\\s*$"));
    const QRegularExpressionMatch m = ym.match(text);
    // Month 13 passes the pattern but gives an invalid QDate, which the caller treats like text
    // that cannot be read.
    if (m.hasMatch()) return QDate(m.captured(1).toInt(), m.captured(2).toInt(), 1);
    return parse_date_text(text);
}

// 读一个值；读不成时（已提示）无值
template <class F>
auto read(F f) -> std::optional<decltype(f(std::declval<dao::Database&>()))>
{
    // The optional keeps a failed read apart from a value that happens to be zero or empty: a
    // count of 0 lets cmdjz go on, while a failure stops it.
    std::optional<decltype(f(std::declval<dao::Database&>()))> out;
    if (!dao::guarded(dao::Reads, [&] {
            dao::Database db = openMain();
            out = f(db);
        }))
        return std::nullopt;
    return out;
}

// 结帐前问的话的开头：要结的月份（caption 加月份），还没有过完时接着说
QString monthHead(const QString& caption, int year, int month, const QDate& today)
{
    QString head = caption + jz_month_text(year, month) + '\r';
    if (const QString warning = unended_warning(year, month, today); !warning.isEmpty()) head += warning + '\r';
    return head + '\r';
}

} // namespace

QString unended_warning(int year, int month, const QDate& today)
{
    // The last day is the day before the next month begins, so for February 2024 it is the 29th.
    // On that day the first text is used, on the 10th the second, and from 1 March on the result
    // is empty.
    const QDate first(year, month, 1), last = first.addMonths(1).addDays(-1);
    const QString day = today.toString(QStringLiteral("yyyy-MM-dd"));
    if (today == last)
        return QStringLiteral("今天（本机日期是 %1）是这个月的最后一天：结帐后，日期在这个月里的单据都不能再录入，"
                              "今天余下时间的单据也一样。")
            .arg(day) + kImportedLater;
    if (today < first || today > last) return {};
    return QStringLiteral("这个月还没有过完（本机日期是 %1，月底是 %2）：结帐后，日期在这个月里的单据都不能再录入，"
                          "这个月余下日子的单据也一样。")
        .arg(day, last.toString(QStringLiteral("yyyy-MM-dd"))) + kImportedLater;
}

bool cmdstartjz(const QDate& today)
{
    QDate month;
    // Asks until the month is usable. Unreadable text leaves the date invalid, and so does the
    // reset after a month that is too late; an empty answer ends the command.
    while (!month.isValid()) {
        const QString text = ui::inputbox(QStringLiteral("请录入启动结帐的时间(年-月)："), QStringLiteral("启动结帐"),
                                          today.toString(QStringLiteral("yyyy-MM")));
        if (text.isEmpty()) return false;
        month = startMonthOf(text);
        if (month.isValid() && !not_begun_refusal(month.year(), month.month(), today).isEmpty()) {
            tell(QStringLiteral("启动结帐的月份不能在当前月份之后，请重新输入！"));
            month = QDate();
        }
    }
    if (ask(monthHead(QStringLiteral("启动结帐的月份："), month.year(), month.month(), today)
                + QStringLiteral("  启动结帐后不能再输入初始凭证,因此\r在结帐前应确认所有的初始凭证已经录入，\r"
                                 "并已从前台导入到后台，对各种成本费用类帐\r是否已全部录入？"),
            ui::vbYesNo | ui::vbDefaultButton2, QStringLiteral("启动结帐")) != ui::vbYes)
        return false;
    bool stale = false;
    if (!jz_month(month.year(), month.month(), false, &stale, today)) return stale;
    tell(QStringLiteral("启动结帐成功！"));
    return true;
}

bool cmdjz(const QString& firstOpen, const QString& staff, const QDate& today)
{
    const auto logged = read([](dao::Database& db) { return db.scalar(QStringLiteral("SELECT count(*) FROM [更改导入日期]")).toLong(); });
    if (!logged) return false;
    // Rows in the log block the close whatever the answer is. Yes only opens the window where they
    // are redated, and the close has to be started again afterwards.
    if (*logged > 0) {
        if (ask(QStringLiteral("更改导入表中有未更改日期的单据，结帐失败。\r你要打开更改导入单据日期表吗?"), ui::vbYesNo) == ui::vbYes)
            platform::openWindow(QStringLiteral("frmggdjrq"), platform::Raise::Yes, [&](QWidget* w) {
                if (auto* l = w->findChild<QLabel*>(QStringLiteral("txtdqgh"))) l->setText(staff);
            });
        return false;
    }
    // Year and month come back as one number: 202403 splits into 2024 and 3.
    const std::optional<int> ym = jz_month_of(firstOpen);
    if (!ym) return false;
    const int year = *ym / 100, month = *ym % 100;
    const auto done = read([&](dao::Database& db) {
        // Both facts are read in one go. The table's existence is tested first below, so a month
        // already closed gets that message rather than the other refusal.
        return std::pair{db.tableExists(jz_table(JzTable::Jc, year, month)), lost_base_refusal(db, year, month)};
    });
    if (!done) return false;
    if (done->first) {
        tell(QStringLiteral("日期:") + firstOpen + QStringLiteral(" 已经结账。"));
        return false;
    }
    if (!done->second.isEmpty()) {
        tell(done->second);
        return false;
    }
    if (const QString why = not_begun_refusal(year, month, today); !why.isEmpty()) {
        tell(why);
        return false;
    }
    if (ask(monthHead(QStringLiteral("结帐月份："), year, month, today)
                + QStringLiteral("  结帐后不能再输入新的凭证,因此在结帐前，\r应首先检查本期发生的业务是否都已经录入，\r"
                                 "并已从前台导入到后台，对各种成本费用类帐\r是否已全部录入？"),
            ui::vbYesNo | ui::vbDefaultButton2) != ui::vbYes)
        return false;
    bool stale = false;
    if (!jz_month(year, month, true, &stale, today)) return stale;
    tell(QStringLiteral("结帐成功！"));
    return true;
}

bool cmdback_cx_jzjr()
{
    const auto found = read([](dao::Database& db) {
        const QString month = last_jz_month(db);
        return std::pair{month, undo_refusal(db, month)};
    });
    if (!found) return false;
    const auto& [last, refusal] = *found;
    // Tested before the refusal, so with no closed month this message wins over whatever
    // undo_refusal returned for an empty one.
    if (last.isEmpty()) {
        tell(QStringLiteral("没有可进行撤消的结帐记录！"));
        return false;
    }
    if (!refusal.isEmpty()) {
        tell(refusal);
        return false;
    }
    if (ask(QStringLiteral("结帐月份：") + last + QStringLiteral("\r\r你确认要撤消此结帐记录吗？"), ui::vbYesNo | ui::vbDefaultButton2) !=
        ui::vbYes)
        return false;
    if (!undo_jz(last)) return false;
    tell(QStringLiteral("撤消结帐成功！"));
    return true;
}

void cmdback_deljzjr()
{
    const auto oldest = read([](dao::Database& db) { return std::pair{oldest_kept_jz_month(db), last_jz_month(db)}; });
    if (!oldest) return;
    if (oldest->first.isEmpty()) {
        tell(QStringLiteral("没有可进行删除的结帐记录！"));
        return;
    }
    // When a single closed month is kept, oldest and last are the same and it has to stay. With
    // January to March kept, January can go.
    if (oldest->first == oldest->second) {
        tell(QStringLiteral("最后一个结帐月份的结帐记录不能删除！"));
        return;
    }
    if (ask(QStringLiteral("结帐月份：") + oldest->first + QStringLiteral("\r\r你确认要删除此结帐记录吗？"),
            ui::vbYesNo | ui::vbDefaultButton2) != ui::vbYes)
        return;
    if (purge_jz(oldest->first)) tell(QStringLiteral("删除结帐成功！"));
}

} // namespace closing
