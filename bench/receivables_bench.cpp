// 应收款帐簿、帐龄分析与超期应收款：50,000 个客户、一年里 500,000 张批发单（十分之一未结清，收款期限三十天，
// 约一半已超期）、200,000 行收付款、50,000 条去零记录，五月已结帐（应收款(2023年05月) 每个客户一行）。
// 三个窗口各刷新（经窗口，连同表格与进度），与同样的数直接用 SQL 算比（统一量法，bench_compare.h）；
// 再量登录后的三个提示（开关都开着）一共占住主窗口多久。
#include "bench_compare.h"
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

namespace {

QString series(int n) { return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<%1) ").arg(n); }
QString day(const char* i) { return QStringLiteral("date('2023-01-01', '+'||(%1%365)||' days')||' 00:00:00'").arg(QString::fromUtf8(i)); }

void generate(dao::Database& db)
{
    db.execute(series(50000) + QStringLiteral("INSERT INTO [客户信息]([客户],[客户编号],[总金额],[总收款],[欠款上限]) "
                                              "SELECT '客户'||i, 'K'||i, i%1000, i%900, CASE WHEN i%1000=0 THEN 1 ELSE 0 END FROM n"));
    db.execute(series(500000) + QStringLiteral("INSERT INTO [批发总表]([批发单编号],[客户编号],[客户流水号],[当日流水号],[日期],"
                                               "[收款期限],[合计金额],[去零],[应收款],[退货],[状态]) SELECT i, 'K'||(i%50000+1), i, i%50, ") +
               day("i") + QStringLiteral(", strftime('%Y年%m月%d日', date('2023-01-31', '+'||(i%365)||' days')), (i%300)*10.5, (i%7)*0.1, "
                                         "CASE WHEN i%10=0 THEN (i%300)*10.5 ELSE 0 END, 0, CASE WHEN i%500=0 THEN '作废' ELSE '有效' END FROM n"));
    db.execute(series(150000) + QStringLiteral("INSERT INTO [收款单]([收款单编号],[日期],[单位编号],[单位类型],[收款金额],[单据类型]) "
                                               "SELECT i, ") + day("i") + QStringLiteral(", 'K'||(i%50000+1), '客户', (i%997)*0.37, '应收款' FROM n"));
    db.execute(series(50000) + QStringLiteral("INSERT INTO [付款单]([付款单编号],[日期],[单位编号],[单位类型],[付款金额],[单据类型]) "
                                              "SELECT i, ") + day("i") + QStringLiteral(", 'K'||(i%50000+1), '客户', (i%499)*0.21, '应付款' FROM n"));
    db.execute(series(50000) + QStringLiteral("INSERT INTO [去零记录]([日期],[单位编号],[单位类型],[去零金额]) SELECT ") + day("i") +
               QStringLiteral(", 'K'||(i%50000+1), '客户', (i%9)*0.1 FROM n"));
    db.execute(QStringLiteral("CREATE TABLE [应收款(2023年05月)]([客户编号] TEXT,[合计金额] REAL,[去零金额] REAL,[已收款] REAL,[应收款] REAL)"));
    db.execute(series(50000) + QStringLiteral("INSERT INTO [应收款(2023年05月)]([客户编号],[应收款]) SELECT 'K'||i, (i%777)*1.3 FROM n"));
    db.execute(QStringLiteral("INSERT INTO [结帐月份]([结帐月份]) VALUES ('2023年05月')"));
}

// 读出全部行的每一格
// 帐簿的数：三段期间（本期、本月起到起始日前一天）各一遍分组的合计，加月结存表
void raw_book(dao::Database& db, const QDate& d1, const QDate& d2)
{
    const QDate d0(d1.year(), d1.month(), 1);
    for (const auto& [from, to] : {std::pair{d1, d2.addDays(1)}, std::pair{d0, d1}}) {
        const dao::Params p{QDateTime(from, QTime(0, 0)), QDateTime(to, QTime(0, 0))};
        read_all(db, QStringLiteral("SELECT [客户编号],sum([合计金额]),sum([去零]) FROM [批发总表] WHERE [日期]>=? AND [日期]<? "
                                    "AND [状态]<>'作废' GROUP BY 1"), p);
        read_all(db, QStringLiteral("SELECT [单位编号],sum([收款金额]) FROM [收款单] WHERE [日期]>=? AND [日期]<? "
                                    "AND [单位类型]='客户' AND [单据类型]='应收款' GROUP BY 1"), p);
        read_all(db, QStringLiteral("SELECT [单位编号],sum([付款金额]) FROM [付款单] WHERE [日期]>=? AND [日期]<? "
                                    "AND [单位类型]='客户' AND [单据类型]='应付款' GROUP BY 1"), p);
    }
    read_all(db, QStringLiteral("SELECT [单位编号],sum([去零金额]) FROM [去零记录] WHERE [日期]>=? AND [日期]<? "
                                "AND [单位类型]='客户' GROUP BY 1"),
             {QDateTime(d1, QTime(0, 0)), QDateTime(d2.addDays(1), QTime(0, 0))});
    read_all(db, QStringLiteral("SELECT [客户编号],[应收款] FROM [应收款(2023年05月)]"));
}

void raw_ageing(dao::Database& db, const QDate& cutoff)
{
    read_all(db, QStringLiteral("SELECT [客户编号],CAST(julianday(?)-julianday(substr([日期],1,10)) AS INTEGER)/30,sum([应收款]) "
                                "FROM [批发总表] WHERE [日期]<=? AND [状态]='有效' AND [应收款]<>0 GROUP BY 1,2"),
             {cutoff.toString(Qt::ISODate), QDateTime(cutoff, QTime(0, 0))});
}

void raw_overdue(dao::Database& db, const QDate& today)
{
    read_all(db, QStringLiteral("SELECT [批发单编号],[客户编号],[客户流水号],[当日流水号],[应收款],[收款期限],[日期],[退货] "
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
    BenchMainDb::generate(generate);
    load_khxx();
    register_receivables_windows();
    std::printf("generated 50,000 customers and 500,000 wholesale documents in %.1f s\n", t.nsecsElapsed() / 1e9);

    dao::Database db = openMain();
    const QDate d1(2023, 6, 10), d2(2023, 6, 30), cutoff(2023, 12, 31);
    const double bookRows = cpu_seconds([&] { (void)receivables::book_rows(db, receivables::Side::Receivable, d1, d2, {}); });
    const double ageSums = cpu_seconds([&] { (void)receivables::ageing_sums(db, receivables::Side::Receivable, cutoff); });
    const double overRows = cpu_seconds([&] { (void)receivables::overdue_rows(db, receivables::Side::Receivable, QDate::currentDate()); });
    std::printf("computed in memory: book %.3f s, ageing %.3f s, overdue %.3f s\n", bookRows, ageSums, overRows);
    frmyskzb zb;
    zb.txtsj1->setText(QStringLiteral("2023年06月10日"));
    zb.txtsj2->setText(QStringLiteral("2023年06月30日"));
    print_compared(QStringLiteral("report book"), compare_cpu([&] { raw_book(db, d1, d2); }, [&] { zb.cmdref_Click(); }),
                   QStringLiteral("%1 rows").arg(zb.msf->rows()));
    frmyskzlfx zl;
    zl.txtsj1->setText(QStringLiteral("2023年12月31日"));
    print_compared(QStringLiteral("report ageing"), compare_cpu([&] { raw_ageing(db, cutoff); }, [&] { zl.cmdref_Click(); }),
                   QStringLiteral("%1 rows").arg(zl.msf->rows()));
    frmcqysk cq;
    print_compared(QStringLiteral("report overdue"),
                   compare_cpu([&] { raw_overdue(db, QDate::currentDate()); }, [&] { cq.cmdref_Click(); }),
                   QStringLiteral("%1 rows").arg(cq.msf->rows()));

    // 登录后的提示：超期应付款没有（快速检查为假，不载入）、超期应收款与欠款超上限要填表与显示
    g_ts_cqyfk = g_ts_cqysk = g_ts_qkcsx = 1;
    const double alerts = cpu_seconds([] { open_alerts(); });
    const double fills = cpu_seconds([] { QCoreApplication::processEvents(); });
    std::printf("start-up alerts (three switched on) hold the main window %.3f s; their fills then run in the event loop "
                "with the progress window: %.3f s\n", alerts, fills);
    return 0;
}
