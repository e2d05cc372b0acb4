// 销售报表：一年的数据（1,000,000 行零售、50,000 张批发单各 10 行、20,000 个客户），七个窗口各刷新一个月
// 与一年（经窗口，连同表格与进度），与同样的查询直接用 SQL 读一遍比（统一量法，bench_compare.h）。
#include "bench_compare.h"
#include "data/lists_kh.h"
#include "data/lists_lb.h"
#include "platform/grid/flexgrid.h"
#include "reports/frmkhxshzb.h"
#include "reports/frmkhxsmlhz.h"
#include "reports/frmkhxsmxb.h"
#include "reports/frmxsnbb.h"
#include "reports/frmxsrbb.h"
#include "reports/frmxswsdj.h"
#include "reports/frmxsybb.h"
#include <QLineEdit>
#include <cstdio>
#include <functional>

namespace {

QString series(int n) { return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<%1) ").arg(n); }
QString day(const char* i) { return QStringLiteral("datetime('2023-01-01', '+'||(%1%365)||' days', '+'||(%1%600)||' minutes')").arg(QString::fromUtf8(i)); }

void generate(dao::Database& db)
{
    db.execute(series(20000) + QStringLiteral("INSERT INTO [客户信息]([客户],[客户编号],[类别]) SELECT '客户'||i, 'K'||i, 'L'||(i%5) FROM n"));
    db.execute(QStringLiteral("INSERT INTO [类别]([类别],[类别编号],[类别层次],[项目]) VALUES ('类0','L0',1,'客户'),('类1','L1',2,'客户'),"
                              "('类2','L2',1,'客户'),('类3','L3',1,'客户'),('类4','L4',1,'客户')"));
    db.execute(series(1000000) + QStringLiteral("INSERT INTO [零售记录]([单据编号],[时间],[内容],[商品编号],[金额],[成本价],[机器编号]) "
                                                "SELECT i/3, date(") + day("(i/3)") +
               QStringLiteral(")||' 00:00:00', CASE WHEN (i/3)%20=0 THEN '退货' ELSE '销售' END, 'P'||(i%500), (i%97)*1.1, (i%97)*0.8, "
                              "'0'||(i%3) FROM n"));
    db.execute(series(50000) + QStringLiteral("INSERT INTO [批发总表]([批发单编号],[客户编号],[客户流水号],[当日流水号],[日期],"
                                              "[合计金额],[合计成本价],[已收款],[去零],[应收款],[退货],[状态],[机器编号]) "
                                              "SELECT i, 'K'||(i%20000+1), CASE WHEN i<=200 THEN 0 ELSE i END, i%50+1, date(") + day("i") +
               QStringLiteral(")||' 00:00:00', (i%300)*10.5, (i%300)*7.2, (i%300)*5, (i%7)*0.1, (i%300)*5.5-(i%7)*0.1, "
                              "CASE WHEN i%25=0 THEN 1 ELSE 0 END, CASE WHEN i%500=0 THEN '作废' ELSE '有效' END, '0'||(i%3) FROM n"));
    db.execute(series(500000) + QStringLiteral("INSERT INTO [批发明细表]([批发单编号],[商品编号],[数量小计],[金额]) "
                                               "SELECT (i-1)/10+1, 'P'||(i%500), 1, (i%300)*1.05 FROM n"));
    db.execute(series(30000) + QStringLiteral("INSERT INTO [去零记录]([日期],[单位类型],[单位编号],[去零金额]) SELECT date(") + day("i") +
               QStringLiteral(")||' 00:00:00', '客户', 'K'||(i%20000+1), (i%9)*0.1 FROM n"));
}

// 同样的查询直接用 SQL 读完
void raw(dao::Database& db, const std::vector<QString>& sqls, const dao::Params& p)
{
    for (const QString& sql : sqls) read_all(db, sql, p);
}

void report_line(const char* window, const char* span, report::ReportWindow& w, dao::Database& db,
                 const std::vector<QString>& sqls, const dao::Params& p)
{
    const Compared c = compare_cpu([&] { raw(db, sqls, p); }, [&] { w.cmdref_Click(); });
    print_compared(QStringLiteral("report %1 %2").arg(QString::fromUtf8(window), QString::fromUtf8(span)), c,
                   QStringLiteral("%1 rows").arg(w.msf->rows()));
}

const QString kCounted = QStringLiteral(" [日期]>=? AND [日期]<? AND [状态]<>'作废' AND [当日流水号]<>0 AND [客户流水号]<>0");
const QString kRetail = QStringLiteral(" [时间]>=? AND [时间]<?");

} // namespace

int main(int argc, char** argv)
{
    BenchMainDb env(argc, argv);
    CpuTimer t;
    t.start();
    BenchMainDb::generate(generate);
    load_khxx();
    load_khlb();
    std::printf("generated a year of data in %.1f s\n", t.nsecsElapsed() / 1e9);
    dao::Database db = openMain();

    const std::vector<QString> summary{
        QStringLiteral("SELECT [客户编号],sum([合计金额]),sum([已收款]),sum([去零]) FROM [批发总表] WHERE") + kCounted +
            QStringLiteral(" GROUP BY [客户编号]"),
        QStringLiteral("SELECT [内容],sum([金额]) FROM [零售记录] WHERE") + kRetail + QStringLiteral(" GROUP BY 1")};
    std::vector<QString> margin = summary;
    margin.push_back(QStringLiteral("SELECT [单位编号],sum([去零金额]) FROM [去零记录] WHERE [日期]>=? AND [日期]<? GROUP BY 1"));
    const std::vector<QString> documents{
        QStringLiteral("SELECT * FROM [批发总表] WHERE") + kCounted + QStringLiteral(" ORDER BY [客户编号],[日期],[当日流水号]"),
        QStringLiteral("SELECT [单据编号],sum([金额]),min(rowid),[时间],[内容],[机器编号] FROM [零售记录] WHERE") + kRetail +
            QStringLiteral(" GROUP BY [单据编号] ORDER BY [单据编号]")};
    const std::vector<QString> days{
        QStringLiteral("SELECT substr([日期],1,10),[退货],sum([合计金额]) FROM [批发总表] WHERE") + kCounted + QStringLiteral(" GROUP BY 1,2"),
        QStringLiteral("SELECT substr([时间],1,10),[内容],sum([金额]) FROM [零售记录] WHERE") + kRetail + QStringLiteral(" GROUP BY 1,2")};
    const std::vector<QString> unsettled{QStringLiteral(
        "SELECT * FROM [批发总表] WHERE [日期]>=? AND [日期]<? AND [应收款]<>0 AND [状态]<>'作废' ORDER BY [日期],[当日流水号]")};

    frmkhxshzb hz;
    frmkhxsmxb mx;
    frmxsrbb rb;
    frmxsybb yb;
    frmxsnbb nb;
    frmxswsdj ws;
    frmkhxsmlhz ml;
    struct Span {
        const char* name;
        QDate from, to;
    } spans[] = {{"month", QDate(2023, 6, 1), QDate(2023, 6, 30)}, {"year", QDate(2023, 1, 1), QDate(2023, 12, 31)}};
    for (const Span& s : spans) {
        const dao::Params p{QDateTime(s.from, QTime(0, 0)), QDateTime(s.to.addDays(1), QTime(0, 0))};
        const auto period = [&](report::ReportWindow& w) {
            w.txtsj1->setText(s.from.toString(Qt::ISODate));
            w.txtsj2->setText(s.to.toString(Qt::ISODate));
        };
        struct Line {
            const char* window;
            report::ReportWindow* w;
            const std::vector<QString>* sqls;
            std::function<void()> setup;
        } lines[] = {
            {"frmkhxshzb", &hz, &summary, [&] { period(hz); }},
            {"frmkhxsmxb", &mx, &documents, [&] { period(mx); }},
            {"frmxsybb", &yb, &days, [&] { yb.txtsj1->setText(QStringLiteral("2023年6月")); }},
            {"frmxsnbb", &nb, &days, [&] { nb.txtsj1->setText(QStringLiteral("2023年")); }},
            {"frmxswsdj", &ws, &unsettled, [&] { period(ws); }},
            {"frmkhxsmlhz", &ml, &margin, [&] { period(ml); }},
        };
        for (Line& l : lines) {
            // 月报表与年报表只有一种范围：月报表一个月，年报表一年
            if ((l.w == &yb && s.from.month() == 1 && s.to.month() == 12) || (l.w == &nb && s.to.month() == 6)) continue;
            l.setup();
            report_line(l.window, s.name, *l.w, db, *l.sqls, p);
        }
    }
    // 日报表：一天
    rb.txtsj1->setText(QStringLiteral("2023-06-15"));
    const dao::Params p{QDateTime(QDate(2023, 6, 15), QTime(0, 0)), QDateTime(QDate(2023, 6, 16), QTime(0, 0))};
    report_line("frmxsrbb", "day", rb, db, documents, p);
    return 0;
}
