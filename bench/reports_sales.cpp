// 销售报表：一年的数据（shop_year.h：1,000,000 行零售、50,000 张批发单各 10 行、20,000 个客户），七个窗口各刷新一个月
// 与一年（经窗口，连同表格与进度），与同样的查询直接用 SQL 读一遍比（统一量法，bench_compare.h）。
#include "bench_compare.h"
#include "plain_sql.h"
#include "shop_year.h"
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
#include <memory>

namespace {

// 2023 年：20,000 个客户（五个客户类别，一个是下一层）、50,000 张批发单各 10 行（两百张期初单据，流水号为 0）、
// 333,334 张小票各 3 行、去零（shop_year.h）
void generate(dao::Database& db)
{
    using namespace shop_year;
    const Shop shop{.year = k2023, .customers = 20000};
    categories(db);
    // Needs the row L1 that categories() has inserted; run earlier it would update nothing.
    db.execute(QStringLiteral("UPDATE [类别] SET [类别层次]=2 WHERE [类别编号]='L1'"));
    partners(db, shop);
    // Gives 500,000 wholesale lines and 333,334 x 3 = 1,000,002 retail rows.
    shop_year::sales(db, shop, {.docs = 50000, .docLines = 10, .tickets = 333334, .ticketLines = 3});
    // Has to follow sales(), which creates the documents. The zero serial number takes these 200
    // out of the statements built on kCounted, while the unsettled list has no such condition and
    // may still show them.
    db.execute(QStringLiteral("UPDATE [批发总表] SET [客户流水号]=0 WHERE [批发单编号]<=200"));
    money(db, shop, 0, 0, 30000);
}

// 窗口的语句直接用 SQL 读完：每个语句与它的参数；name 不是 -1 时再按这一列的客户编号查客户名称
// （窗口从内存里的客户列表查，plain 从量之前读好的名称表查）
struct Plain {
    QString sql;
    QStringList binds;
    int name = -1;
};

// Points at a local of main and is set before the first report line; raw() uses it without a null
// test.
const PlainNames* g_customers = nullptr;

// Reads the statements to the end one after another, discarding the rows except for the customer
// lookup where one is asked for.
void raw(sqlite3* db, const std::vector<Plain>& sqls)
{
    for (const Plain& q : sqls)
        plain_read(db, q.sql, q.binds, [&](sqlite3_stmt* row) {
            if (q.name >= 0) g_customers->find(row, q.name);
        });
}

// window 给出要刷新的窗口（每次量之前 measure 可以换一个新的）
void report_line(const QString& what, const std::function<report::ReportWindow&()>& window, sqlite3* db,
                 const std::vector<Plain>& sqls, const Measure& measure = cpu_seconds)
{
    // window() is called inside the timed function instead of being resolved once, because a
    // measure may destroy the window and open another before each run; a reference taken earlier
    // would then dangle.
    const Compared c = compare_cpu([&] { raw(db, sqls); }, [&] { window().cmdref_Click(); }, measure);
    const auto [lo, hi] = c.ratioRange();
    // Asks for the window again, so the row count comes from the one refreshed last.
    print_compared(QStringLiteral("report ") + what, c,
                   QStringLiteral("%1 rows; rounds %2-%3").arg(window().msf->rows()).arg(lo, 0, 'f', 2).arg(hi, 0, 'f', 2));
}

// Gives for example 2023-06-01 00:00:00. The dates are compared as text in SQL, so the bounds need
// this full, zero-padded form.
QString at_midnight(const QDate& d) { return d.toString(Qt::ISODate) + QStringLiteral(" 00:00:00"); }

// 计入的批发单与零售记录：期间 [from, to] 整天
const QString kCounted = QStringLiteral(" [日期]>=? AND [日期]<? AND [状态]<>'作废' AND [当日流水号]<>0 AND [客户流水号]<>0");
const QString kRetail = QStringLiteral(" [时间]>=? AND [时间]<?");
// Result column 1 is the customer code, which the statements built on this name for their lookup.
// The text ends in an open WHERE and expects a condition.
const QString kDocFields = QStringLiteral(
    "SELECT [批发单编号],[客户编号],[客户流水号],[当日流水号],[日期],[合计金额],[已收款],[去零],[应收款],[机器编号],"
    "[退货],[收款期限],[工号],[状态] FROM [批发总表] WHERE ");

// One list per kind of report; main pairs each with the window that reads the same data.
struct Statements {
    std::vector<Plain> summary, margin, documents, unsettled;
};

Statements statements(const QDate& from, const QDate& to)
{
    // to is the last day included. Adding a day turns it into an exclusive bound: 30 June becomes
    // < 2023-07-01 00:00:00, so the whole of the 30th counts.
    const QStringList p{at_midnight(from), at_midnight(to.addDays(1))};
    const Plain customers{QStringLiteral("SELECT [客户编号],sum(CASE WHEN [退货]=0 THEN [合计金额] END),"
                                         "sum(CASE WHEN [退货]=1 THEN [合计金额] END),sum([已收款]),sum([去零]),"
                                         "sum(CASE WHEN [退货] IN (0,1) THEN [合计成本价] END) FROM [批发总表] WHERE") +
                              kCounted + QStringLiteral(" GROUP BY [客户编号] ORDER BY [客户编号]"),
                          p, 0};
    // An aggregate without GROUP BY: it yields exactly one row, with NULL sums when the period has
    // no sales.
    const Plain retail{QStringLiteral("SELECT sum(CASE WHEN [内容]='销售' THEN [金额] END),sum(CASE WHEN [内容]='退货' THEN [金额] END),"
                                      "sum(CASE WHEN [内容]='销售' THEN [成本价] END),sum(CASE WHEN [内容]='退货' THEN [成本价] END) "
                                      "FROM [零售记录] WHERE") + kRetail,
                       p};
    const Plain rounding{QStringLiteral("SELECT [单位编号],sum([去零金额]) FROM [去零记录] WHERE [日期]>=? AND [日期]<? "
                                        "AND [单位类型]='客户' GROUP BY [单位编号]"),
                         p};
    const Plain docs{kDocFields + kCounted + QStringLiteral(" ORDER BY [客户编号],[日期],[当日流水号],[客户流水号]"), p, 1};
    // min(rowid) does more than supply the order of writing: with a single min() in the query,
    // SQLite takes the plain columns [时间], [内容] and [机器编号] from the row that holds the minimum.
    // Without it they could come from any row of the ticket.
    const Plain tickets{QStringLiteral("SELECT [单据编号],sum([金额]),min(rowid),[时间],[内容],[机器编号] FROM [零售记录] WHERE") +
                            kRetail + QStringLiteral(" GROUP BY [单据编号] ORDER BY [单据编号]"),
                        p};
    const Plain unsettled{kDocFields + QStringLiteral("[日期]>=? AND [日期]<? AND [应收款]<>0 AND [状态]<>'作废' "
                                                      "ORDER BY [日期],[当日流水号]"),
                          p, 1};
    return {{customers, retail}, {customers, rounding, retail}, {docs, tickets}, {unsettled}};
}

// 月报表与年报表：按天的批发与零售合计，期间 [from, until)
std::vector<Plain> day_statements(const QDate& from, const QDate& until)
{
    // until is already exclusive here, unlike to in statements(), so the caller adds the day
    // itself.
    const QStringList p{at_midnight(from), at_midnight(until)};
    // The first ten characters of the timestamp are the date, and GROUP BY 1 refers to that first
    // result column, giving one row per day that has entries.
    return {{QStringLiteral("SELECT substr([日期],1,10),sum(CASE WHEN [退货]=0 THEN [合计金额] END),"
                            "sum(CASE WHEN [退货]=1 THEN [合计金额] END) FROM [批发总表] WHERE [日期]>=? AND [日期]<? "
                            "AND [状态]='有效' AND [当日流水号]<>0 AND [客户流水号]<>0 GROUP BY 1"),
             p},
            {QStringLiteral("SELECT substr([时间],1,10),sum(CASE WHEN [内容]='销售' THEN [金额] END),"
                            "sum(CASE WHEN [内容]='退货' THEN [金额] END) FROM [零售记录] WHERE [时间]>=? AND [时间]<? GROUP BY 1"),
             p}};
}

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

    sqlite3* s3 = db.raw();
    const PlainNames customers(s3, QStringLiteral("SELECT [客户编号],[客户] FROM [客户信息]"));
    g_customers = &customers;

    // These six windows live through both periods, so the year is measured on windows that have
    // already been refreshed for the month, the yearly report excepted.
    frmkhxshzb hz;
    frmkhxsmxb mx;
    frmxsybb yb;
    frmxsnbb nb;
    frmxswsdj ws;
    frmkhxsmlhz ml;
    struct Span {
        const char* name;
        QDate from, to;
    } spans[] = {{"month", QDate(2023, 6, 1), QDate(2023, 6, 30)}, {"year", QDate(2023, 1, 1), QDate(2023, 12, 31)}};
    for (const Span& s : spans) {
        // st and days must outlive lines below, which stores pointers to their vectors.
        const Statements st = statements(s.from, s.to);
        const auto days = day_statements(s.from, s.to.addDays(1));
        const auto period = [&](report::ReportWindow& w) {
            w.txtsj1->setText(s.from.toString(Qt::ISODate));
            w.txtsj2->setText(s.to.toString(Qt::ISODate));
        };
        // Ties a window to its plain statements and to the step that fills in its period; the
        // setups differ because the monthly and yearly reports take a single field.
        struct Line {
            const char* window;
            report::ReportWindow* w;
            const std::vector<Plain>* sqls;
            std::function<void()> setup;
        } lines[] = {
            {"frmkhxshzb", &hz, &st.summary, [&] { period(hz); }},
            {"frmkhxsmxb", &mx, &st.documents, [&] { period(mx); }},
            {"frmxsybb", &yb, &days, [&] { yb.txtsj1->setText(QStringLiteral("2023年6月")); }},
            {"frmxsnbb", &nb, &days, [&] { nb.txtsj1->setText(QStringLiteral("2023年")); }},
            {"frmxswsdj", &ws, &st.unsettled, [&] { period(ws); }},
            {"frmkhxsmlhz", &ml, &st.margin, [&] { period(ml); }},
        };
        for (Line& l : lines) {
            // 月报表与年报表只有一种范围：月报表一个月，年报表一年
            if ((l.w == &yb && s.from.month() == 1 && s.to.month() == 12) || (l.w == &nb && s.to.month() == 6)) continue;
            l.setup();
            report_line(QStringLiteral("%1 %2").arg(QString::fromUtf8(l.window), QString::fromUtf8(s.name)), [&]() -> report::ReportWindow& { return *l.w; }, s3,
                        *l.sqls);
        }
    }
    // 日报表：一天；再量新开的窗口第一次刷新（客户列表刚载入，查找的索引还没有建）
    const QDate day(2023, 6, 15);
    // The same day as both ends gives the range from 15 June to before 16 June.
    const auto dayDocs = statements(day, day).documents;
    std::unique_ptr<frmxsrbb> daily;
    // Dereferences daily at the moment of the call, so it follows each replacement made by
    // open_daily.
    const auto current = [&]() -> report::ReportWindow& { return *daily; };
    const auto open_daily = [&] {
        daily = std::make_unique<frmxsrbb>();
        daily->txtsj1->setText(day.toString(Qt::ISODate));
    };
    open_daily();
    report_line(QStringLiteral("frmxsrbb day"), current, s3, dayDocs);
    // The list is reloaded and the window reopened before the clock starts; only f itself is
    // timed. Doing this on each measurement is what keeps a refresh a first one, instead of
    // profiting from the run before.
    const Measure cold = [&](const std::function<void()>& f) {
        load_khxx();
        open_daily();
        return cpu_seconds(f);
    };
    report_line(QStringLiteral("frmxsrbb day, first refresh"), current, s3, dayDocs, cold);
    return 0;
}
