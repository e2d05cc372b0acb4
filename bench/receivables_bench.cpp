// 应收款帐簿、帐龄分析与超期应收款：50,000 个客户、一年里 500,000 张批发单（shop_year.h；十分之一未结清，收款期限三十天，
// 约一半已超期）、200,000 行收付款、50,000 条去零记录，五月已结帐（应收款(2023年05月) 每个客户一行）。
// 三个窗口各刷新（经窗口，连同表格与进度），与同样的数直接用 SQL 算比（统一量法，bench_compare.h；帐簿两边出的行
// 比摘要，row_digest.h；帐龄与超期的 plain 跑窗口记下的语句（statement_replay.h），做窗口做的事：分段合计、期限读成
// 日子、排序、查名称）；再量登录后的三个提示（开关都开着）一共占住主窗口多久。
// 最后是从没结过帐的店：10,000 个客户，125,000、500,000 与 2,000,000 张批发单，帐簿的期初从记帐起点算（plain 每张表
// 顺着读一遍），各比上一种大小慢了几倍；同一家店结上上月的帐以后再量一遍。
#include "bench_compare.h"
#include "plain_sql.h"
#include "row_digest.h"
#include "shop_year.h"
#include "statement_replay.h"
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
#include "statements/statement_period.h"
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// 2023 年：50,000 个客户、500,000 张批发单（十分之一未结清）、收付款与去零；五月已结帐（月结存每个客户一行）
void generate(dao::Database& db)
{
    using namespace shop_year;
    const Shop shop{.year = k2023, .customers = 50000};
    partners(db, shop);
    // One in ten unpaid leaves 50,000 open documents.
    wholesale(db, shop, {.docs = 500000, .docLines = 0, .unpaidEvery = 10});
    money(db, shop, 150000, 50000, 50000);
    db.execute(QStringLiteral("CREATE TABLE [应收款(2023年05月)]([客户编号] TEXT,[合计金额] REAL,[去零金额] REAL,[已收款] REAL,[应收款] REAL)"));
    // The code and the amount are filled; the other columns stay NULL. Row i=1 gives K00000 with
    // 1.3, and i=777 gives K00776 with 0.
    rows(db, shop.customers, QStringLiteral("INSERT INTO [应收款(2023年05月)]([客户编号],[应收款]) SELECT printf('K%05d',i-1),(i%777)*1.3 FROM n"));
    db.execute(QStringLiteral("INSERT INTO [结帐月份]([结帐月份]) VALUES ('2023年05月')"));
}

// 客户列表（窗口的缓存列表）的一项
struct Customer {
    std::string code, name;
};

// 帐簿的行，做窗口做的事：本期（d1..d2）的批发、去零、收款与付给客户的款，期初（from 到起始日前一天）的同样
// 四种，各逐行读出按客户加起来（from 是记帐起点时不走日期索引，整张表顺着存的次序读一遍）；起点的月结存表
// （snapshot 不空时，每个客户取第一行）。各段按编号合在一起，再按客户列表（窗口用缓存的列表，这里是事先读好的）
// 每个客户算出期初与期末，连同合计行出摘要
struct BookFigures {
    // o is the opening balance, s the wholesale amount, r receipts less payments to the customer,
    // q the rounding. Closing is o + s - r - q.
    dao::Money o, s, r, q;
};

// The plain counterpart of the book window. It adds up four kinds of records twice, for the period
// and for the time before it, and joins them by customer code. from and snapshot must fit
// together: the day after the closed month with that month's table, or the ledger start with an
// empty name.
RowDigest raw_book(sqlite3* db, const std::vector<Customer>& customers, const QDate& from, const QString& snapshot,
                   const QDate& d1, const QDate& d2)
{
    const auto at = [](const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd 00:00:00")); };
    // The ranges include their start and exclude their end. For 06-10 to 06-30 the period ends
    // before 07-01 00:00:00, so the whole last day counts, and the opening range stops where the
    // period begins, so no record falls into both.
    const QStringList now{at(d1), at(d2.addDays(1))}, before{at(from), at(d1)};
    const bool whole = from <= kLedgerStart;
    std::unordered_map<std::string, BookFigures> figures;
    figures.reserve(customers.size() * 2);
    // 一条语句的行（编号、金额）按大写的编号加起来，再把各编号的和加进 figures
    const auto add = [&](const char* sql, bool period, dao::Money BookFigures::*field, int sign) {
        // The plus sign before a column keeps SQLite from using an index for that condition. It is
        // used for the opening range from the ledger start, where reading the table in stored
        // order beats jumping to its rows through the index.
        const QString days = period || !whole ? QStringLiteral("[日期]>=? AND [日期]<?") : QStringLiteral("+[日期]>=? AND +[日期]<?");
        std::unordered_map<std::string, double> sums;
        sums.reserve(customers.size() * 2);
        plain_read(db, QString::fromUtf8(sql).arg(days), period ? now : before, [&](sqlite3_stmt* st) {
            // Summed as double and turned into Money once per customer and kind, rather than at
            // every row.
            sums[plain_upper(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))] += sqlite3_column_double(st, 1);
        });
        for (const auto& [code, v] : sums) {
            dao::Money& f = figures[code].*field;
            f = sign > 0 ? f + dao::Money::fromDouble(v) : f - dao::Money::fromDouble(v);
        }
    };
    const char* docs = "SELECT [客户编号],[合计金额] FROM [批发总表] WHERE %1 AND [状态]<>'作废'";
    const char* rounding = "SELECT [单位编号],[去零金额] FROM [去零记录] WHERE %1 AND ifnull([单位类型],'')='客户'";
    const char* received = "SELECT [单位编号],[收款金额] FROM [收款单] WHERE %1 AND [单位类型]='客户' AND [单据类型]='应收款'";
    const char* paid = "SELECT [单位编号],[付款金额] FROM [付款单] WHERE %1 AND [单位类型]='客户' AND [单据类型]='应付款'";
    // The opening sums below carry the same signs as the closing formula, so one period's closing
    // is the next one's opening. With documents 100, rounding 1, receipts 60 and payments 5 the
    // opening is 100 - 1 - 60 + 5 = 44.
    add(docs, true, &BookFigures::s, 1);
    add(rounding, true, &BookFigures::q, 1);
    add(received, true, &BookFigures::r, 1);
    add(paid, true, &BookFigures::r, -1);
    add(docs, false, &BookFigures::o, 1);
    add(rounding, false, &BookFigures::o, -1);
    add(received, false, &BookFigures::o, -1);
    add(paid, false, &BookFigures::o, 1);
    std::unordered_map<std::string, dao::Money> opening;
    if (!snapshot.isEmpty()) {
        opening.reserve(customers.size() * 2);
        // A table name cannot be bound as a parameter, so it is put into the text. Reading by
        // rowid together with try_emplace keeps the first row of a customer.
        plain_read(db, QStringLiteral("SELECT [客户编号],[应收款] FROM [%1] ORDER BY rowid").arg(snapshot), {}, [&](sqlite3_stmt* st) {
            opening.try_emplace(plain_upper(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))), plain_money(st, 1));
        });
    }
    RowDigest d;
    BookFigures total;
    dao::Money totalClosing;
    for (const Customer& c : customers) {
        // Codes are uppercased here as in the sums, so records written in another case still find
        // their customer.
        const std::string key = plain_upper(c.code.c_str());
        const auto f = figures.find(key);
        // A customer without records still gets a row of zeros. Codes that are not in the customer
        // list never reach a row or the totals.
        BookFigures b = f == figures.end() ? BookFigures{} : f->second;
        if (const auto p = opening.find(key); p != opening.end()) b.o += p->second;
        const dao::Money closing = b.o + b.s - b.r - b.q;
        d.text(c.code);
        d.text(c.name);
        for (dao::Money v : {b.o, b.s, b.r, b.q, closing}) d.value(v);
        d.endRow();
        total.o += b.o, total.s += b.s, total.r += b.r, total.q += b.q, totalClosing += closing;
    }
    // The total row has a label, an empty name and five amounts. The digest depends on this order,
    // which must stay that of the grid's columns.
    d.text(std::string("合 计"));
    d.text(std::string());
    for (dao::Money v : {total.o, total.s, total.r, total.q, totalClosing}) d.value(v);
    d.endRow();
    return d;
}

// 帐簿窗口的表格的摘要：编号、名称按文字，五列金额按值
RowDigest book_digest(const frmyskzb& zb)
{
    // Seven kinds for the seven columns, in the order in which raw_book feeds its digest; a change
    // in one needs the same change in the other.
    return grid_digest(*zb.msf, {Shown::Text, Shown::Text, Shown::Value, Shown::Value, Shown::Value, Shown::Value, Shown::Value});
}

// 窗口记下的语句逐行读成 大写编号 → 七段的和，再按客户列表每个客户一行：编号、名称、七段与合计
using AgeRow = std::array<double, receivables::kAgeBrackets + 1>;

// Repeats the window's work without the grid: run the recorded statements, add up by customer and
// bracket, then build a row per customer. The rows are not returned, since the time is what
// counts.
void raw_ageing(sqlite3* db, const std::vector<replay::Recorded>& statements, const std::vector<Customer>& customers)
{
    std::unordered_map<std::string, std::array<double, receivables::kAgeBrackets>> sums;
    for (const replay::Recorded& r : statements)
        plain_read(db, r.sql, r.binds, [&](sqlite3_stmt* st) {
            // Column 1 is used directly as the index of the bracket, so the statement must deliver
            // values from 0 to kAgeBrackets - 1. Several statements add into the same sums.
            sums[plain_upper(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))][sqlite3_column_int(st, 1)] +=
                sqlite3_column_double(st, 2);
        });
    std::vector<std::pair<std::string, AgeRow>> rows;   // 名称与各格
    rows.reserve(customers.size());
    for (const Customer& c : customers) {
        // Zeroed first, so customers without open documents get a row of zeros.
        AgeRow row{};
        if (const auto f = sums.find(plain_upper(c.code.c_str())); f != sums.end())
            for (int k = 0; k < receivables::kAgeBrackets; ++k) row[k] = f->second[k], row.back() += f->second[k];
        rows.emplace_back(c.name, row);
    }
}

// 期限 "yyyy年MM月dd日"（生成的数据只有这一种样子）读成 yyyymmdd；别的为 0
int due_day(const unsigned char* s, int bytes)
{
    static const std::string year = "年", month = "月", day = "日";
    const auto digits = [&](int at, int n, int& out) {
        out = 0;
        for (int i = at; i < at + n; ++i) {
            if (s[i] < '0' || s[i] > '9') return false;
            out = out * 10 + (s[i] - '0');
        }
        return true;
    };
    const auto is = [&](int at, const std::string& text) { return std::memcmp(s + at, text.data(), text.size()) == 0; };
    int y = 0, m = 0, d = 0;
    if (bytes != 17 || !digits(0, 4, y) || !is(4, year) || !digits(7, 2, m) || !is(9, month) || !digits(12, 2, d) || !is(14, day))
        return 0;
    // As yyyymmdd the numbers sort like the dates, so comparing and sorting need no date type.
    return y * 10000 + m * 100 + d;
}

// 窗口记下的语句读出候选单据，期限读成日子，早于今天的留下（连同各格），按期限排（同一天的保持读出的次序），
// 再每行从内存里查客户名称
struct OverdueDoc {
    int day;
    long long number, serial, daily;
    std::string code, term, date;
    double due;
    bool ret;
};

// The plain counterpart of the overdue window, fed with the statements recorded from it. The
// column numbers below follow the select list of those statements and must change with it.
void raw_overdue(sqlite3* db, const std::vector<replay::Recorded>& statements, const PlainNames& names, const QDate& today)
{
    const int before = today.year() * 10000 + today.month() * 100 + today.day();
    const auto text = [](sqlite3_stmt* st, int c) {
        // The text is fetched before its length, because fetching may convert the value and change
        // the byte count. NULL becomes an empty string.
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
        return std::string(t ? t : "", size_t(sqlite3_column_bytes(st, c)));
    };
    std::vector<OverdueDoc> found;
    for (const replay::Recorded& r : statements)
        plain_read(db, r.sql, r.binds, [&](sqlite3_stmt* st) {
            const int day = due_day(sqlite3_column_text(st, 5), sqlite3_column_bytes(st, 5));
            // A document due today is not overdue yet: when today is 20240310, 20240309 stays and
            // 20240310 is dropped. 0 marks a term that could not be read.
            if (day == 0 || day >= before) return;
            found.push_back({day, sqlite3_column_int64(st, 0), sqlite3_column_int64(st, 2), sqlite3_column_int64(st, 3),
                             text(st, 1), text(st, 5), text(st, 6), sqlite3_column_double(st, 4), sqlite3_column_int(st, 7) == 1});
        });
    std::stable_sort(found.begin(), found.end(), [](const OverdueDoc& a, const OverdueDoc& b) { return a.day < b.day; });
    for (const OverdueDoc& d : found) names.find(d.code.c_str());
}

// 行数与各轮比值的范围
QString rows_and_rounds(const Compared& c, int rows)
{
    // Gives for example "50001 rows; rounds 1.10-1.25", so the spread between the rounds is
    // visible next to the result.
    const auto [lo, hi] = c.ratioRange();
    return QStringLiteral("%1 rows; rounds %2-%3").arg(rows).arg(lo, 0, 'f', 2).arg(hi, 0, 'f', 2);
}

// 窗口的客户列表（缓存）：编号与名称
std::vector<Customer> customer_list()
{
    std::vector<Customer> out;
    // The cached list counts from 1 up to and including count().
    for (int i = 1; i <= g_khxx.count(); ++i) out.push_back({g_kh_bh(i).toStdString(), g_kh_mc(i).toStdString()});
    return out;
}

// 帐簿窗口刷新一次，与 plain 比：先比两边的行（摘要），再量
Compared compare_book(frmyskzb& zb, const std::vector<Customer>& customers, const QDate& from, const QString& snapshot,
                      const QDate& d1, const QDate& d2, const QString& what)
{
    // from and snapshot serve the plain side; the window works out its own starting point from the
    // closed months, so the caller has to pass what matches the database.
    dao::Database db = openMain();
    zb.txtsj1->setText(d1.toString(QStringLiteral("yyyy年MM月dd日")));
    zb.txtsj2->setText(d2.toString(QStringLiteral("yyyy年MM月dd日")));
    zb.cmdref_Click();
    // Checked before timing: two times mean something together when both sides produce the same
    // rows.
    require_same_rows(what, raw_book(db.raw(), customers, from, snapshot, d1, d2), book_digest(zb));
    return compare_cpu([&] { raw_book(db.raw(), customers, from, snapshot, d1, d2); }, [&] { zb.cmdref_Click(); });
}

// 从没结过帐的店：10,000 个客户、2023 年一年 docs 张批发单（十分之一未结清）与按比例的收付款、去零，
// 帐簿 12-10..12-31（期初从记帐起点算）；再结上十一月的帐（应收款(2023年11月) 每个客户一行）量一遍。
// 三种大小，各在自己的临时文件夹里；打出每种大小比上一种慢了几倍
void never_closed_sizes()
{
    const QDate d1(2023, 12, 10), d2(2023, 12, 31);
    double lastWindow = 0, lastPlain = 0;
    int lastDocs = 0;
    // Each size is four times the one before, so a time that grows in step with the documents
    // prints as about 4x.
    for (const int docs : {125000, 500000, 2000000}) {
        // Declared first in the loop body and therefore destroyed last: the window and the
        // connection are gone before the folder is deleted.
        QTemporaryDir dir;
        BenchMainDb::create(dir.path());
        BenchMainDb::generate([docs](dao::Database& db) {
            using namespace shop_year;
            const Shop shop{.year = k2023, .customers = 10000};
            partners(db, shop);
            wholesale(db, shop, {.docs = docs, .docLines = 0, .unpaidEvery = 10});
            // For 125,000 documents this passes 37,500, 12,500 and 12,500.
            money(db, shop, docs * 3 / 10, docs / 10, docs / 10);
        });
        // Loaded again for each size, because the cached list belongs to the database of the
        // previous one.
        load_khxx();
        const std::vector<Customer> customers = customer_list();
        frmyskzb zb;
        const QString n = QString::number(docs);
        const Compared open = compare_book(zb, customers, kLedgerStart, {}, d1, d2, QStringLiteral("book never closed, %1 documents").arg(n));
        print_compared(QStringLiteral("book never closed, %1 documents").arg(n), open, rows_and_rounds(open, zb.msf->rows()));
        // The first size has nothing to be compared with.
        if (lastDocs > 0)
            std::printf("  %.0fx the documents of %d: window %.2fx, plain %.2fx the time\n", double(docs) / lastDocs, lastDocs,
                        open.window / lastWindow, open.plain / lastPlain);
        // Keeps the figures measured before November is closed, so the growth factors compare
        // never-closed books with each other.
        lastWindow = open.window, lastPlain = open.plain, lastDocs = docs;

        dao::Database db = openMain();
        db.execute(QStringLiteral("CREATE TABLE [应收款(2023年11月)]([客户编号] TEXT,[合计金额] REAL,[去零金额] REAL,[已收款] REAL,[应收款] REAL)"));
        shop_year::rows(db, 10000, QStringLiteral("INSERT INTO [应收款(2023年11月)]([客户编号],[应收款]) SELECT printf('K%05d',i-1),(i%777)*1.3 FROM n"));
        // Closing the month after the first measurement lets the same window and data be measured
        // both ways.
        db.execute(QStringLiteral("INSERT INTO [结帐月份]([结帐月份]) VALUES ('2023年11月')"));
        // The opening now takes the November balance plus 12-01 to 12-09, instead of everything
        // since the ledger start.
        const Compared closed = compare_book(zb, customers, {2023, 12, 1}, QStringLiteral("应收款(2023年11月)"), d1, d2,
                                             QStringLiteral("book November closed, %1 documents").arg(n));
        print_compared(QStringLiteral("book November closed, %1 documents").arg(n), closed, rows_and_rounds(closed, zb.msf->rows()));
    }
}

} // namespace

// Measures the calculations alone, then the three windows against their plain counterparts, then
// the start-up alerts, and finally the shops of three sizes.
int main(int argc, char** argv)
{
    BenchMainDb env(argc, argv);
    CpuTimer t;
    t.start();
    BenchMainDb::generate(generate);
    // The cached customer list has to be loaded after generating, since customer_list() and thus
    // the plain side are built from it.
    load_khxx();
    register_receivables_windows();
    std::printf("generated 50,000 customers and 500,000 wholesale documents in %.1f s\n", t.nsecsElapsed() / 1e9);

    dao::Database db = openMain();
    const std::vector<Customer> customerList = customer_list();   // 窗口的客户列表（缓存）
    const QDate d1(2023, 6, 10), d2(2023, 6, 30), cutoff(2023, 12, 31);
    // These three calls run without a window; set against the refresh times below, they show how
    // much goes into the grid and progress display.
    const double bookRows = cpu_seconds([&] { (void)receivables::book_rows(db, receivables::Side::Receivable, d1, d2, {}); });
    const double ageSums = cpu_seconds([&] { (void)receivables::ageing_sums(db, receivables::Side::Receivable, cutoff); });
    const double overRows = cpu_seconds([&] { (void)receivables::overdue_rows(db, receivables::Side::Receivable, QDate::currentDate()); });
    std::printf("computed in memory: book %.3f s, ageing %.3f s, overdue %.3f s\n", bookRows, ageSums, overRows);
    frmyskzb zb;
    // 先量，再数表格的行（放在同一个调用的参数里时，行数可能在量之前就读了）
    const Compared book =
        compare_book(zb, customerList, {2023, 6, 1}, QStringLiteral("应收款(2023年05月)"), d1, d2, QStringLiteral("report book"));
    print_compared(QStringLiteral("report book"), book, rows_and_rounds(book, zb.msf->rows()));
    frmyskzlfx zl;
    zl.txtsj1->setText(QStringLiteral("2023年12月31日"));
    // One refresh is run to record its statements, so the plain side later reads what the window
    // itself asked for. The date must be in the box before this.
    const std::vector<replay::Recorded> ageingStatements = replay::record(db.raw(), [&] { zl.cmdref_Click(); });
    const Compared ageing =
        compare_cpu([&] { raw_ageing(db.raw(), ageingStatements, customerList); }, [&] { zl.cmdref_Click(); });
    print_compared(QStringLiteral("report ageing"), ageing, rows_and_rounds(ageing, zl.msf->rows()));
    frmcqysk cq;
    const std::vector<replay::Recorded> overdueStatements = replay::record(db.raw(), [&] { cq.cmdref_Click(); });
    const PlainNames names(db.raw(), QStringLiteral("SELECT [客户编号],[客户] FROM [客户信息]"));
    // Both sides go by the current date, so the number of overdue rows can differ from one day to
    // another.
    const Compared overdue = compare_cpu([&] { raw_overdue(db.raw(), overdueStatements, names, QDate::currentDate()); },
                                         [&] { cq.cmdref_Click(); });
    print_compared(QStringLiteral("report overdue"), overdue, rows_and_rounds(overdue, cq.msf->rows()));

    // 登录后的提示：超期应付款没有（快速检查为假，不载入）、超期应收款与欠款超上限要填表与显示
    g_ts_cqyfk = g_ts_cqysk = g_ts_qkcsx = 1;
    // Two separate times: how long the call itself blocks, and then the work it left in the event
    // queue, which processEvents() carries out.
    const double alerts = cpu_seconds([] { open_alerts(); });
    const double fills = cpu_seconds([] { QCoreApplication::processEvents(); });
    std::printf("start-up alerts (three switched on) hold the main window %.3f s; their fills then run in the event loop "
                "with the progress window: %.3f s\n", alerts, fills);

    // Comes last because it sets up databases of its own, while the steps above work on the one
    // generated at the start.
    never_closed_sizes();
    return 0;
}
