// 应收款帐簿、帐龄分析与超期应收款：50,000 个客户、一年里 500,000 张批发单（shop_year.h；十分之一未结清，收款期限三十天，
// 约一半已超期）、200,000 行收付款、50,000 条去零记录，五月已结帐（应收款(2023年05月) 每个客户一行）。
// 三个窗口各刷新（经窗口，连同表格与进度），与同样的数直接用 SQL 算比（统一量法，bench_compare.h；帐龄与超期
// 的 plain 跑窗口记下的语句（statement_replay.h），做窗口做的事：分段合计、期限读成日子、排序、查名称）；
// 再量登录后的三个提示（开关都开着）一共占住主窗口多久。
#include "bench_compare.h"
#include "plain_sql.h"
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
#include <QLineEdit>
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
    wholesale(db, shop, {.docs = 500000, .docLines = 0, .unpaidEvery = 10});
    money(db, shop, 150000, 50000, 50000);
    db.execute(QStringLiteral("CREATE TABLE [应收款(2023年05月)]([客户编号] TEXT,[合计金额] REAL,[去零金额] REAL,[已收款] REAL,[应收款] REAL)"));
    rows(db, shop.customers, QStringLiteral("INSERT INTO [应收款(2023年05月)]([客户编号],[应收款]) SELECT printf('K%05d',i-1),(i%777)*1.3 FROM n"));
    db.execute(QStringLiteral("INSERT INTO [结帐月份]([结帐月份]) VALUES ('2023年05月')"));
}

// 帐簿的行，窗口的九条语句：本期的批发、去零、收款与付给客户的款，本月第一天到起始日前一天的批发、去零、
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
    add(QStringLiteral("SELECT [客户编号],sum([合计金额]) ") + docs, before, &BookFigures::o, 1);
    add(QStringLiteral("SELECT [单位编号],sum([去零金额]) FROM [去零记录] WHERE [日期]>=? AND [日期]<? "
                       "AND ifnull([单位类型],'')='客户' GROUP BY [单位编号]"), before, &BookFigures::o, -1);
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

// 客户列表（窗口的缓存列表）的一项
struct Customer {
    std::string code, name;
};

// 窗口记下的语句逐行读成 大写编号 → 七段的和，再按客户列表每个客户一行：编号、名称、七段与合计
using AgeRow = std::array<double, receivables::kAgeBrackets + 1>;

void raw_ageing(sqlite3* db, const std::vector<replay::Recorded>& statements, const std::vector<Customer>& customers)
{
    std::unordered_map<std::string, std::array<double, receivables::kAgeBrackets>> sums;
    for (const replay::Recorded& r : statements)
        plain_read(db, r.sql, r.binds, [&](sqlite3_stmt* st) {
            sums[plain_upper(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))][sqlite3_column_int(st, 1)] +=
                sqlite3_column_double(st, 2);
        });
    std::vector<std::pair<std::string, AgeRow>> rows;   // 名称与各格
    rows.reserve(customers.size());
    for (const Customer& c : customers) {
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

void raw_overdue(sqlite3* db, const std::vector<replay::Recorded>& statements, const PlainNames& names, const QDate& today)
{
    const int before = today.year() * 10000 + today.month() * 100 + today.day();
    const auto text = [](sqlite3_stmt* st, int c) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
        return std::string(t ? t : "", size_t(sqlite3_column_bytes(st, c)));
    };
    std::vector<OverdueDoc> found;
    for (const replay::Recorded& r : statements)
        plain_read(db, r.sql, r.binds, [&](sqlite3_stmt* st) {
            const int day = due_day(sqlite3_column_text(st, 5), sqlite3_column_bytes(st, 5));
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
    const auto [lo, hi] = c.ratioRange();
    return QStringLiteral("%1 rows; rounds %2-%3").arg(rows).arg(lo, 0, 'f', 2).arg(hi, 0, 'f', 2);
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
    std::vector<std::string> customers;   // 窗口的客户列表（缓存）的编号
    std::vector<Customer> customerList;   // 同上，连同名称
    for (int i = 1; i <= g_khxx.count(); ++i) {
        customers.push_back(g_kh_bh(i).toStdString());
        customerList.push_back({customers.back(), g_kh_mc(i).toStdString()});
    }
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
    print_compared(QStringLiteral("report book"), book, rows_and_rounds(book, zb.msf->rows()));
    frmyskzlfx zl;
    zl.txtsj1->setText(QStringLiteral("2023年12月31日"));
    const std::vector<replay::Recorded> ageingStatements = replay::record(db.raw(), [&] { zl.cmdref_Click(); });
    const Compared ageing =
        compare_cpu([&] { raw_ageing(db.raw(), ageingStatements, customerList); }, [&] { zl.cmdref_Click(); });
    print_compared(QStringLiteral("report ageing"), ageing, rows_and_rounds(ageing, zl.msf->rows()));
    frmcqysk cq;
    const std::vector<replay::Recorded> overdueStatements = replay::record(db.raw(), [&] { cq.cmdref_Click(); });
    const PlainNames names(db.raw(), QStringLiteral("SELECT [客户编号],[客户] FROM [客户信息]"));
    const Compared overdue = compare_cpu([&] { raw_overdue(db.raw(), overdueStatements, names, QDate::currentDate()); },
                                         [&] { cq.cmdref_Click(); });
    print_compared(QStringLiteral("report overdue"), overdue, rows_and_rounds(overdue, cq.msf->rows()));

    // 登录后的提示：超期应付款没有（快速检查为假，不载入）、超期应收款与欠款超上限要填表与显示
    g_ts_cqyfk = g_ts_cqysk = g_ts_qkcsx = 1;
    const double alerts = cpu_seconds([] { open_alerts(); });
    const double fills = cpu_seconds([] { QCoreApplication::processEvents(); });
    std::printf("start-up alerts (three switched on) hold the main window %.3f s; their fills then run in the event loop "
                "with the progress window: %.3f s\n", alerts, fills);
    return 0;
}
