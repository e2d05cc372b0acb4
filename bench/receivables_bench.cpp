// 应收款帐簿、帐龄分析与超期应收款：50,000 个客户、一年里 500,000 张批发单（十分之一未结清，收款期限三十天，
// 约一半已超期）、200,000 行收付款、50,000 条去零记录，五月已结帐（应收款(2023年05月) 每个客户一行）。
// 三个窗口各刷新（经窗口，连同表格与进度），与同样的数直接用 SQL 算比（统一量法，bench_compare.h）；
// 再量登录后的三个提示（开关都开着）一共占住主窗口多久。
#include "bench_compare.h"
#include "plain_sql.h"
#include "shop_year.h"
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "data/settings_xtxx.h"
#include "platform/grid/flexgrid.h"
#include "platform/window/registry.h"
#include "receivables/frmcqysk.h"
#include "receivables/frmyskzb.h"
#include "receivables/frmyskzlfx.h"
#include "receivables/receivables_windows.h"
#include "receivables/cqysk.h"
#include "receivables/zb.h"
#include "receivables/zlfx.h"
#include "shell/startup.h"
#include <QLineEdit>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// 帐簿的行，窗口的八条语句：本期的批发、去零、收款与付给客户的款，本月第一天到起始日前一天的批发（减去零）、
// 收款与付款，各按客户分组合计；上月的月结存表（每个客户取第一行）。合计按编号合在一起，再按客户列表
// （窗口用缓存的列表，这里是事先读好的编号）每个客户算出期初与期末
struct BookFigures {
    double o = 0, s = 0, r = 0, q = 0, c = 0;
};

void raw_book(sqlite3* db, const std::vector<std::string>& customers, const QDate& d1, const QDate& d2)
{
    const auto at = [](const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd 00:00:00")); };
    const QDate d0(d1.year(), d1.month(), 1);
    const QStringList now{at(d1), at(d2.addDays(1))}, before{at(d0), at(d1)};
    std::unordered_map<std::string, BookFigures> sums;
    sums.reserve(customers.size() * 2);
    const auto add = [&](const QString& sql, const QStringList& p, double BookFigures::*field, double sign) {
        plain_read(db, sql, p, [&](sqlite3_stmt* st) {
            const char* code = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            double v = sqlite3_column_double(st, 1);
            if (sqlite3_column_count(st) > 2) v -= sqlite3_column_double(st, 2);
            sums[code ? code : ""].*field += sign * v;
        });
    };
    const QString docs = QStringLiteral("FROM [批发总表] WHERE [日期]>=? AND [日期]<? AND [状态]<>'作废' GROUP BY [客户编号]");
    const QString received = QStringLiteral("SELECT [单位编号],sum([收款金额]) FROM [收款单] WHERE [日期]>=? AND [日期]<? "
                                            "AND [单位类型]='客户' AND [单据类型]='应收款' GROUP BY [单位编号]");
    const QString paid = QStringLiteral("SELECT [单位编号],sum([付款金额]) FROM [付款单] WHERE [日期]>=? AND [日期]<? "
                                        "AND [单位类型]='客户' AND [单据类型]='应付款' GROUP BY [单位编号]");
    add(QStringLiteral("SELECT [客户编号],sum([合计金额]) ") + docs, now, &BookFigures::s, 1);
    add(QStringLiteral("SELECT [单位编号],sum([去零金额]) FROM [去零记录] WHERE [日期]>=? AND [日期]<? "
                       "AND ifnull([单位类型],'')='客户' GROUP BY [单位编号]"), now, &BookFigures::q, 1);
    add(received, now, &BookFigures::r, 1);
    add(paid, now, &BookFigures::r, -1);
    add(QStringLiteral("SELECT [客户编号],sum([合计金额]),sum([去零]) ") + docs, before, &BookFigures::o, 1);
    add(received, before, &BookFigures::o, -1);
    add(paid, before, &BookFigures::o, 1);
    std::unordered_map<std::string, double> snapshot;
    snapshot.reserve(customers.size() * 2);
    plain_read(db, QStringLiteral("SELECT [客户编号],[应收款] FROM [应收款(2023年05月)] ORDER BY rowid"), {},
               [&](sqlite3_stmt* st) {
                   const char* code = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                   snapshot.try_emplace(code ? code : "", sqlite3_column_double(st, 1));
               });
    std::vector<BookFigures> rows;
    rows.reserve(customers.size());
    for (const std::string& code : customers) {
        const auto f = sums.find(code);
        BookFigures b = f == sums.end() ? BookFigures{} : f->second;
        const auto p = snapshot.find(code);
        b.o += p == snapshot.end() ? 0 : p->second;
        b.c = b.o + b.s - b.r - b.q;
        rows.push_back(b);
    }
}

void raw_ageing(sqlite3* db, const QDate& cutoff)
{
    plain_read(db, QStringLiteral("SELECT +[客户编号],CAST(julianday(?)-julianday(substr([日期],1,10)) AS INTEGER)/30,"
                                  "sum([应收款]) FROM [批发总表] WHERE +[日期]<=? AND [状态]='有效' AND [应收款]<>0 GROUP BY 1,2"),
               {cutoff.toString(Qt::ISODate), cutoff.toString(QStringLiteral("yyyy-MM-dd 00:00:00"))});
}

void raw_overdue(sqlite3* db, const QDate& today)
{
    plain_read(db, QStringLiteral("SELECT [批发单编号],[客户编号],[客户流水号],[当日流水号],[应收款],[收款期限],[日期],[退货] "
                                  "FROM [批发总表] WHERE replace(replace(replace([收款期限],'年','-'),'月','-'),'日','')<? "
                                  "AND [应收款]<>0 AND [状态]<>'作废' ORDER BY [收款期限],[日期],[当日流水号]"),
               {today.toString(Qt::ISODate)});
}

} // namespace

int main(int argc, char** argv)
{
    BenchMainDb env(argc, argv);
    CpuTimer t;
    t.start();
    BenchMainDb::generate(shop_year::customers_and_wholesale);
    load_khxx();
    register_receivables_windows();
    std::printf("generated 50,000 customers and 500,000 wholesale documents in %.1f s\n", t.nsecsElapsed() / 1e9);

    dao::Database db = openMain();
    std::vector<std::string> customers;   // 窗口的客户列表（缓存）的编号
    for (int i = 1; i <= g_khxx.count(); ++i) customers.push_back(g_kh_bh(i).toStdString());
    const QDate d1(2023, 6, 10), d2(2023, 6, 30), cutoff(2023, 12, 31);
    const double bookRows = cpu_seconds([&] { (void)receivables::book_rows(db, receivables::Side::Receivable, d1, d2, {}); });
    const double ageSums = cpu_seconds([&] { (void)receivables::ageing_sums(db, receivables::Side::Receivable, cutoff); });
    const double overRows = cpu_seconds([&] { (void)receivables::overdue_rows(db, receivables::Side::Receivable, QDate::currentDate()); });
    std::printf("computed in memory: book %.3f s, ageing %.3f s, overdue %.3f s\n", bookRows, ageSums, overRows);
    frmyskzb zb;
    zb.txtsj1->setText(QStringLiteral("2023年06月10日"));
    zb.txtsj2->setText(QStringLiteral("2023年06月30日"));
    // 先量，再数表格的行（放在同一个调用的参数里时，行数可能在量之前就读了）
    const Compared book = compare_cpu([&] { raw_book(db.raw(), customers, d1, d2); }, [&] { zb.cmdref_Click(); });
    print_compared(QStringLiteral("report book"), book, QStringLiteral("%1 rows").arg(zb.msf->rows()));
    frmyskzlfx zl;
    zl.txtsj1->setText(QStringLiteral("2023年12月31日"));
    const Compared ageing = compare_cpu([&] { raw_ageing(db.raw(), cutoff); }, [&] { zl.cmdref_Click(); });
    print_compared(QStringLiteral("report ageing"), ageing, QStringLiteral("%1 rows").arg(zl.msf->rows()));
    frmcqysk cq;
    const Compared overdue = compare_cpu([&] { raw_overdue(db.raw(), QDate::currentDate()); }, [&] { cq.cmdref_Click(); });
    print_compared(QStringLiteral("report overdue"), overdue, QStringLiteral("%1 rows").arg(cq.msf->rows()));

    // 登录后的提示：超期应付款没有（快速检查为假，不载入）、超期应收款与欠款超上限要填表与显示
    g_ts_cqyfk = g_ts_cqysk = g_ts_qkcsx = 1;
    const double alerts = cpu_seconds([] { open_alerts(); });
    const double fills = cpu_seconds([] { QCoreApplication::processEvents(); });
    std::printf("start-up alerts (three switched on) hold the main window %.3f s; their fills then run in the event loop "
                "with the progress window: %.3f s\n", alerts, fills);
    return 0;
}
