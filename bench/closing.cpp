// 月结：一个月 1,000,000 行零售、50,000 张批发单、50,000 个客户（外加进货、收付款、去零、费用、收入、凭证，
// 五千个商品在三个仓库）。五月先首次结帐，再结六月（以后的结帐），与同样的合计直接用 SQL 算一遍比：
// 上个月的三张月结存表、本月的库存动态（与上个月的结存表按对合起来）、单据、去零、收付款按单位分组，零售、其它收入、费用支出三个合计，
// 报表本月的合计（读一遍）。CPU 时间；结帐会写库，只量一次，直接 SQL 热身后取五次的中位数。closing/raw ratio。
#include "bench_compare.h"
#include "closing/jz_run.h"
#include "closing/jzb.h"
#include "fixtures/closing_month.h"
#include "statement_sums.h"
#include <cstdio>

namespace {

using closing::JzTable;
using closing::jz_table;

// Does by hand the reading and adding that a closing needs for the month from f up to n. It reads
// the closing tables of the month before f, so that month must already be closed.
void raw_sums(dao::Database& db, const QDate& f, const QDate& n)
{
    // The bounds form a half-open range: June runs from 1 June 00:00 up to, but not including, 1
    // July 00:00, so times late on 30 June still count.
    const dao::Params p{QDateTime(f, QTime(0, 0)), QDateTime(n, QTime(0, 0))};
    const auto run = [&](const QString& sql, const dao::Params& q = {}) { benchsums::run(db, sql, q); };
    // Going through addMonths keeps the year right: June 2023 gives 2023 and 5, while a January
    // would give December of the year before.
    const int y = f.addMonths(-1).year(), m = f.addMonths(-1).month();
    run(QStringLiteral("SELECT [客户编号],[合计金额],[去零金额],[已收款] FROM [%1] GROUP BY 1").arg(jz_table(JzTable::Ysk, y, m)));
    run(QStringLiteral("SELECT [供应商编号],[合计金额],[去零金额],[已付款] FROM [%1] GROUP BY 1").arg(jz_table(JzTable::Yfk, y, m)));
    // 库存：上个月的结存表与本月的库存动态里的各对
    run(QStringLiteral("SELECT bh,ck,sum(sl) FILTER (WHERE moved=0),sum(je) FILTER (WHERE moved=0),sum(sl) FILTER (WHERE moved=1),"
                       "sum(je) FILTER (WHERE moved=1) FROM (SELECT [商品编号] AS bh,[仓库] AS ck,[数量] AS sl,[金额] AS je,0 AS moved "
                       "FROM [%1] UNION ALL SELECT [商品编号],[仓库],[数量],[金额],1 FROM [库存动态表] WHERE [日期]>=? AND [日期]<?) "
                       "GROUP BY bh,ck ORDER BY bh,ck")
            .arg(jz_table(JzTable::Jc, y, m)),
        p);
    for (const char* side : {"客户", "供应商"}) {
        const QString s = QString::fromUtf8(side);
        // The order has to match the question marks of the three queries that take q: kind of unit
        // first, then start and end.
        const dao::Params q{s, p[0], p[1]};
        // The same word names both column and table here, so 客户 reads [客户编号] from [客户信息].
        run(QStringLiteral("SELECT [%1编号] FROM [%1信息] ORDER BY rowid").arg(s));
        // This query has no kind of unit to filter by, because each side has its own table; it
        // therefore takes p with the two dates and not q.
        run(QStringLiteral("SELECT [%1编号],sum([合计金额]) FROM [%2] WHERE [日期]>=? AND [日期]<? AND [状态]='有效' GROUP BY 1")
                .arg(s, s == QStringLiteral("客户") ? QStringLiteral("批发总表") : QStringLiteral("进货总表")),
            p);
        run(QStringLiteral("SELECT [单位编号],sum([去零金额]) FROM [去零记录] WHERE [单位类型]=? AND [日期]>=? AND [日期]<? GROUP BY 1"), q);
        run(QStringLiteral("SELECT [单位编号],sum([收款金额]) FROM [收款单] WHERE [单位类型]=? AND [单据类型]='应收款' AND [日期]>=? AND "
                           "[日期]<? GROUP BY 1"), q);
        run(QStringLiteral("SELECT [单位编号],sum([付款金额]) FROM [付款单] WHERE [单位类型]=? AND [单据类型]='应付款' AND [日期]>=? AND "
                           "[日期]<? GROUP BY 1"), q);
    }
    run(QStringLiteral("SELECT sum([金额]) FROM [零售记录] WHERE [时间]>=? AND [时间]<?"), p);
    run(QStringLiteral("SELECT sum([金额]) FROM [其它收入] WHERE [日期]>=? AND [日期]<?"), p);
    run(QStringLiteral("SELECT sum([金额]) FROM [费用支出] WHERE [日期]>=? AND [日期]<?"), p);
    // 报表本月的合计，上个月的记帐凭证表
    benchsums::period_sums(db, f, n, false);
    run(QStringLiteral("SELECT [科目编号],[金额] FROM [%1]").arg(jz_table(JzTable::Jzpz, y, m)));
    benchsums::opening_sums(db);
}

} // namespace

int main(int argc, char** argv)
{
    BenchMainDb env(argc, argv);
    CpuTimer t;
    t.start();
    // Counts are fixed so that runs can be compared with one another; the generating is timed and
    // reported apart from the closings.
    BenchMainDb::generate([](dao::Database& db) {
        fixtures::generate_month(db, 2023, 6,
                                 {.customers = 50000, .suppliers = 2000, .goods = 5000, .warehouses = 3, .retailLines = 1000000,
                                  .wholesale = 50000, .purchases = 10000, .receipts = 50000, .payments = 20000, .expenses = 5000,
                                  .incomes = 2000, .vouchers = 10000});
    });
    std::printf("generated the month in %.1f s\n", t.nsecsElapsed() / 1e9);
    t.start();
    // May has to be closed before anything below: both raw_sums and the closing of June start from
    // the tables it leaves behind.
    const bool mayOk = closing::jz_month(2023, 5, false);
    std::printf("first closing (May): %.3f s (%s)\n", t.nsecsElapsed() / 1e9, mayOk ? "ok" : "FAILED");

    double raw = 0;
    {
        // The plain sums run before June is closed, so they read the database in the state the
        // closing will find. The block ends the life of this connection object before the closing
        // begins.
        dao::Database db = openMain();
        const auto sums = [&] { raw_sums(db, QDate(2023, 6, 1), QDate(2023, 7, 1)); };
        // An unmeasured first pass, so the five timed ones find their pages already cached.
        sums();
        std::vector<double> runs;
        for (int i = 0; i < 5; ++i) runs.push_back(cpu_seconds(sums));
        raw = median_of(runs);
    }
    t.start();
    const bool ok = closing::jz_month(2023, 6, true);
    const double secs = t.nsecsElapsed() / 1e9;
    std::printf("closing of June: %.3f s (%s)\n", secs, ok ? "ok" : "FAILED");
    std::printf("the same sums as plain SQL: %.3f s (CPU, median of 5)\n", raw);
    // One closing run against the median of five: a closing of 3 s and sums of 1.5 s would print
    // 2.00.
    std::printf("closing/raw ratio %.2f\n", secs / raw);
    // The exit code is 0 only when both closings report success, so a script can notice a failure
    // without reading the text.
    return ok && mayOk ? 0 : 1;
}
