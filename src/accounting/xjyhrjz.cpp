/*
 * Builds the cash and bank journal for a date range, as a summary per account or as a detailed
 * list for one account. Both add up receipts and payments before the period for the opening
 * balance and then take the period's own amounts. The detail gathers rows in three passes, sorts
 * them together and only then works out the running balance, since each balance depends on the
 * rows above it. Progress callbacks are optional and can stop the reading early.
 */
#include "accounting/xjyhrjz.h"
#include "common/dateformats.h"
#include "common/numbers.h"
#include "data/db.h"
#include "data/lists_yhzh.h"
#include "data/settings_htxtsz.h"
#include "dialogs/proc_loader.h"
#include "platform/dao/convention.h"
#include "platform/numformat.h"
#include <algorithm>
#include <numeric>

using dao::Money;

namespace {

struct Period {
    QDateTime from, to;         // from <= 日期 < to
};

// The end is midnight after the last day: 1 to 31 January becomes 1 January up to but not
// including 1 February, so entries with a time on the 31st still count.
Period period_of(const QDate& s, const QDate& e) { return {QDateTime(s, QTime(0, 0)), QDateTime(e.addDays(1), QTime(0, 0))}; }

struct Sums {
    Money before, in;           // 期间前、期间内
};

// 一张表上一个帐户的合计
Sums account_sums(dao::Database& db, const char* table, const char* field, const QString& mc, const Period& p)
{
    // A CASE without a match yields Null, which sum skips, so one scan gives both totals. The date
    // parameters are bound in the order the question marks appear.
    const QString sql = QStringLiteral("SELECT sum(CASE WHEN [日期]<? THEN [%2] END),"
                                       "sum(CASE WHEN [日期]>=? AND [日期]<? THEN [%2] END) "
                                       "FROM [%1] WHERE [银行帐户]=?")
                            .arg(QString::fromUtf8(table), QString::fromUtf8(field));
    dao::Recordset rs = db.openRecordset(sql, dao::dbOpenSnapshot, {p.from, p.from, p.to, mc});
    return {rs.field(0).toMoney(), rs.field(1).toMoney()};
}

bool step(const JournalProgress& progress, int i) { return !progress.step || progress.step(i); }

// 一遍读取：有行时先数出行数，逐行 row()；取消时为假
bool read_pass(dao::Recordset& rs, const JournalProgress& progress, const std::function<void()>& row)
{
    if (rs.eof()) return true;
    // A DAO recordset knows its full count only after visiting the last row, and progress.start
    // needs that count.
    rs.moveLast();
    rs.moveFirst();
    const int n = rs.recordCount();
    if (progress.start) progress.start(n);
    for (int i = 1; i <= n && !rs.eof(); ++i) {
        // Asked before the row is handled, so cancelling at row 5 keeps four rows.
        if (!step(progress, i)) return false;
        row();
        rs.moveNext();
    }
    return true;
}

QString date_cell(const dao::Value& v)
{
    const QDateTime dt = v.toDateTime();
    return general_date_text(dt.date(), dt.time());
}

// No value gives a blank cell, while a real zero is still shown as a number.
QString money_text(const std::optional<Money>& m) { return m ? platform::formatNumber(*m, g_dj_xsd) : QString(); }

// 开单日期以后的各行按前五格的文字（不分大小写）排序；相同的保持读出的次序
void sort_period_lines(std::vector<JournalDetailLine>& lines)
{
    if (lines.size() < 3) return;
    std::vector<QStringList> keys;
    keys.reserve(lines.size() - 1);
    for (std::size_t i = 1; i < lines.size(); ++i) keys.push_back(lines[i].cells().mid(0, 5));
    std::vector<std::size_t> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        for (int c = 0; c < 5; ++c)
            if (const int d = keys[a][c].compare(keys[b][c], Qt::CaseInsensitive)) return d < 0;
        return false;
    });
    // Positions in order start at the second line, hence the + 1.
    std::vector<JournalDetailLine> sorted{lines[0]};
    sorted.reserve(lines.size());
    for (std::size_t i : order) sorted.push_back(std::move(lines[i + 1]));
    lines = std::move(sorted);
}

} // namespace

JournalProgress journal_progress(dialogs::ProcRun& run)
{
    // Both callbacks hold run by reference, so run has to outlive the returned object.
    return {[&run](int total) { run.start(total); }, [&run](int i) { return run.step(i); }};
}

std::optional<std::vector<JournalLine>> journal_summary(const QDate& s, const QDate& e, const JournalProgress& progress)
{
    const Period period = period_of(s, e);
    std::vector<JournalLine> lines;
    const bool ok = dao::guarded(dao::Reads, [&] {
        dao::Database db = openMain();
        const int n = g_yhzh.count();
        if (progress.start) progress.start(n);
        // Cancelling just ends the loop; the accounts read so far still get their total lines.
        for (int i = 1; i <= n && step(progress, i); ++i) {
            const QString mc = g_yhzh.at(i).mc;
            const Sums sk = account_sums(db, "收款单", "收款金额", mc, period);
            const Sums fk = account_sums(db, "付款单", "付款金额", mc, period);
            lines.push_back({mc, sk.before - fk.before, sk.in, fk.in});
        }
    });
    if (!ok) return std::nullopt;
    JournalLine all{QStringLiteral(" 合 计 "), {}, {}, {}}, bank{QStringLiteral("银行合计"), {}, {}, {}};
    for (const JournalLine& l : lines) {
        // One pass fills both totals, and the cash account is left out of the bank one.
        for (JournalLine* t : {&all, &bank}) {
            if (t == &bank && l.mc == QStringLiteral("现金")) continue;
            t->qc += l.qc;
            t->sr += l.sr;
            t->zc += l.zc;
        }
    }
    lines.push_back(bank);
    lines.push_back(all);
    return lines;
}

QStringList JournalDetailLine::cells() const
{
    return {rq, djh, ywlx, money_text(sr), money_text(zc), platform::formatNumber(ye, g_dj_xsd)};
}

std::optional<std::vector<JournalDetailLine>> journal_detail(const QString& account, const QDate& s, const QDate& e,
                                                             const JournalProgress& progress)
{
    const Period period = period_of(s, e);
    std::vector<JournalDetailLine> lines;
    const bool ok = dao::guarded(dao::Reads, [&] {
        dao::Database db = openMain();
        const Money skBefore = account_sums(db, "收款单", "收款金额", account, period).before;
        const Money fkBefore = account_sums(db, "付款单", "付款金额", account, period).before;
        // Receipts and payments before the period stay in separate columns; their difference is
        // filled in by the running balance below.
        lines.push_back({{}, {}, QStringLiteral("期初结存"), skBefore, fkBefore, {}});

        // 各遍：编号、日期、金额、单据类型（零售日期一遍没有编号与类型）
        const QString inPeriod = QStringLiteral(" WHERE [银行帐户]=? AND [日期]>=? AND [日期]<?");
        const dao::Params where{account, period.from, period.to};
        const auto receipt = [](const dao::Recordset& rs) {
            return JournalDetailLine{date_cell(rs.field(1)), djbh_text(rs.field(0).toLong()),
                                     rs.field(3).toString(), rs.field(2).toMoney(), std::nullopt, {}};
        };
        // Retail receipts are excluded from the first pass and summed here by date, so together
        // the two passes take each receipt once. The lambdas read fields by position and depend on
        // the column order of their SELECT.
        const auto retailDay = [](const dao::Recordset& rs) {
            return JournalDetailLine{date_cell(rs.field(0)), QStringLiteral("当日合计"),
                                     QStringLiteral("零售"), rs.field(1).toMoney(), std::nullopt, {}};
        };
        const auto payment = [](const dao::Recordset& rs) {
            return JournalDetailLine{date_cell(rs.field(1)), djbh_text(rs.field(0).toLong()),
                                     rs.field(3).toString(), std::nullopt, rs.field(2).toMoney(), {}};
        };
        const std::pair<QString, std::function<JournalDetailLine(const dao::Recordset&)>> passes[] = {
            {QStringLiteral("SELECT [收款单编号],[日期],[收款金额],[单据类型] FROM [收款单]") + inPeriod +
                 QStringLiteral(" AND ifnull([单位类型],'')<>'零售'"),
             receipt},
            {QStringLiteral("SELECT [日期],sum([收款金额]) FROM [收款单]") + inPeriod +
                 QStringLiteral(" AND [单位类型]='零售' GROUP BY [日期]"),
             retailDay},
            {QStringLiteral("SELECT [付款单编号],[日期],[付款金额],[单据类型] FROM [付款单]") + inPeriod, payment},
        };
        for (const auto& [sql, line] : passes) {
            dao::Recordset rs = db.openRecordset(sql, dao::dbOpenSnapshot, where);
            // Cancelling also skips the remaining passes, and the lines already read are still
            // sorted and totalled.
            if (!read_pass(rs, progress, [&] { lines.push_back(line(rs)); })) break;
        }
    });
    if (!ok) return std::nullopt;

    sort_period_lines(lines);
    Money sr, zc;
    // The sums start with the opening line: 900 received and 350 paid before give 550, and a
    // receipt of 100 then gives 650. The closing line therefore shows 1000 and 350, opening
    // amounts included.
    for (JournalDetailLine& l : lines) {
        sr += l.sr.value_or(Money());
        zc += l.zc.value_or(Money());
        l.ye = sr - zc;
    }
    lines.push_back({{}, {}, QStringLiteral("期末结存"), sr, zc, sr - zc});
    return lines;
}
