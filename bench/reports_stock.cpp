// 库存报表：50 万个商品、500 万行库存动态（2024 年，另有 2023 年 12 月的月结存）与一年的单据上各刷新一次
// （经窗口，连同表格），与同样的合计直接用 SQL 算一遍比（统一量法，bench_compare.h）。一年的汇总表先在一半的
// 数据上量一遍，列出数据加倍时的增长。参数：只量一个窗口时给它的名字（如 frmsphwb；剖析用，不量一半的数据）。
#include "bench_compare.h"
#include "plain_sql.h"
#include "shop_year.h"
#include "closing/jzb.h"
#include "data/lists_ck.h"
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "data/lists_lb.h"
#include "data/settings_htxtsz.h"
#include "platform/grid/flexgrid.h"
#include "reports/frmkcbjmxb.h"
#include "reports/frmpdykbgb.h"
#include "reports/frmsphwb.h"
#include "reports/frmspkchzb.h"
#include "reports/frmspkcmxb.h"
#include "reports/frmwxssp.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Both are divided by part in generate, so the ratio of ten journal rows to one good holds at
// either size: part 2 gives 250,000 goods and 2,500,000 rows.
constexpr int kGoods = 500000, kJournal = 5000000;

// 全部数据的 1/part：商品、库存动态与各种单据都按比例少，日子、仓库与往来单位不变
void generate(dao::Database& db, int part)
{
    using namespace shop_year;
    // Six digits are enough for kGoods, so the codes keep one width and sort as text in the same
    // order as by number.
    const Shop shop{.year = k2024, .goodsCode = "SP%06d", .goods = kGoods / part};
    warehouses(db);
    categories(db);
    partners(db, shop);
    goods(db, shop);
    stock_journal(db, shop, kJournal / part);
    closing::make_jzb(db, 2023, 12);
    // Each [kv仓库] row becomes one closing row of quantity 100 and amount 500, so the stock rows
    // must already exist here. A good with rows in two warehouses therefore enters 2024 with 200
    // and 1000, the figures plain_summary reads into closed.
    db.execute(QStringLiteral("INSERT INTO [结存(2023年12月)] SELECT [商品编号],[仓库],100,500 FROM [kv仓库]"));
    purchases(db, shop, 20000 / part, 5);
    sales(db, shop, {.docs = 50000 / part, .docLines = 4, .tickets = 100000 / part, .ticketLines = 2});
    transfers(db, shop, 50000 / part);
    counts(db, shop, 100000 / part);
}

// 窗口读的商品列：商品信息的编号、名称、规格、类别、条形码、最后进货时间，[商品数量] 的单位、换算、库存、最低库存
const QString kGoodsColumns = QStringLiteral(
    "g.[商品编号],g.[商品名称],g.[规格型号],g.[类别],g.[条形码],g.[最后进货时间],q.[商品编号],q.[单位1],q.[单位2],"
    "q.[单位3],q.[单位1换算],q.[单位2换算],q.[单位3换算],q.[数量1],q.[数量2],q.[数量3],q.[最低库存1]");

// The match is by prefix, so "frmsphwb" also runs "frmsphwb 所有仓库". An empty value runs everything,
// including the half-size pass in main.
QString g_only;   // 命令行给了窗口名时只量名字以它开头的

// Not owned: main holds the tables and points this at the new one after each load. It must be set
// before any plain side looks up a category.
const PlainNames* g_categories = nullptr;   // 类别编号 → 名称（窗口从内存里的类别列表查）
const PlainNames* g_partners = nullptr;     // 客户与供应商编号 → 名称（同上）

// 窗口的语句直接经 SQLite 读完；category 不是 -1 时按这一列的类别编号查类别名称
struct Plain {
    // One ? in the text takes one entry of binds, in order.
    QString sql;
    QStringList binds;
    // Both are column numbers in the result, counted from 0, and -1 means no lookup. With
    // kGoodsColumns at the front of the SELECT, the category is column 3.
    int category = -1, partner = -1;
};

void raw(const std::vector<Plain>& sqls)
{
    // The connection is opened inside the measured function, so its cost counts towards the plain
    // side on each run.
    dao::Database main = openMain();
    for (const Plain& q : sqls)
        plain_read(main.raw(), q.sql, q.binds, [&](sqlite3_stmt* row) {
            // The name found is not used. The lookup is done for its cost, since the window has to
            // turn the same codes into names.
            if (q.category >= 0) g_categories->find(row, q.category);
            if (q.partner >= 0) g_partners->find(row, q.partner);
        });
}

// 窗口（setup 填好条件）与 plain 比；after 看刷新完的窗口
template <class W>
Compared measure(const char* name, const std::function<void()>& plain, const std::function<void(W&)>& setup = {},
                 const std::function<void(W&)>& after = {})
{
    // A skipped window returns an empty Compared. Only the branch of main that runs with g_only
    // empty divides by these results, so a skipped one never becomes a divisor there.
    if (!g_only.isEmpty() && !QString::fromUtf8(name).startsWith(g_only)) return {};
    // Building the window and filling in its boxes stay outside the comparison; only cmdref_Click
    // is measured against plain.
    W w;
    if (w.txtsj1) w.txtsj1->setText(QStringLiteral("2024年01月01日"));
    if (w.txtsj2) w.txtsj2->setText(QStringLiteral("2024年12月31日"));
    // Runs after the full-year dates are set, so a setup can replace them, as frmspkcmxb does to
    // end on 31 January.
    if (setup) setup(w);
    const Compared c = compare_cpu(plain, [&] { w.cmdref_Click(); });
    const auto [lo, hi] = c.ratioRange();
    // rows() is read once the refreshes are done and includes the grid's fixed header rows, so it
    // is higher than the number of data rows.
    print_compared(QStringLiteral("report ") + QString::fromUtf8(name), c,
                   QStringLiteral("%1 rows; rounds %2-%3").arg(w.msf->rows()).arg(lo, 0, 'f', 2).arg(hi, 0, 'f', 2));
    // The window is destroyed on return, so this is the last point at which its grid can be read.
    if (after) after(w);
    std::fflush(stdout);
    return c;
}

template <class W>
void measure(const char* name, const std::vector<Plain>& sqls, const std::function<void(W&)>& setup = {})
{
    // Capturing sqls by reference is enough, because the inner measure has finished with the
    // function before this one returns.
    measure<W>(name, [&] { raw(sqls); }, setup);
}

// 按商品编号排好的一串合计行（第 0 列是编号，Null 读作空）：编号与其后的几个和
struct CodeSums {
    std::string code;
    // Six is the upper limit for n in sums_by_code. Places beyond n stay 0.
    std::array<double, 6> sums{};
};

// The statement must return the code in column 0, then n numbers, and must sort by code, because
// find_code only walks forwards.
std::vector<CodeSums> sums_by_code(sqlite3* db, const QString& sql, const QStringList& binds, int n)
{
    std::vector<CodeSums> out;
    plain_read(db, sql, binds, [&](sqlite3_stmt* st) {
        CodeSums& r = out.emplace_back();
        // The text is copied because SQLite's pointer is valid only until the statement moves to
        // its next row.
        if (const auto* code = reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) r.code = code;
        // SQLite returns 0.0 for a NULL column, so a sum over no rows and the NULL filler columns
        // in moves both become 0.
        for (int k = 0; k < n; ++k) r.sums[size_t(k)] = sqlite3_column_double(st, 1 + k);
    });
    return out;
}

// rows 里从 at 起编号为 code 的一行（按编号列的规则不分大小写）；at 停在它上面或其后。没有时为空
const CodeSums* find_code(const std::vector<CodeSums>& rows, size_t& at, const char* code)
{
    while (at < rows.size() && sqlite3_stricmp(rows[at].code.c_str(), code) < 0) ++at;
    // Callers must ask for codes in ascending order, since at never goes back; in return a whole
    // pass reads rows once. With rows A1 and A3, asking for A2 stops at A3 and returns null, and
    // asking for A3 next finds it. The pointer returned points into rows and lasts as long as that
    // vector is unchanged.
    return at < rows.size() && sqlite3_stricmp(rows[at].code.c_str(), code) == 0 ? &rows[at] : nullptr;
}

// 汇总表一年的数直接用 SQLite：窗口的语句（商品数、结帐月份与库存动态的头尾日子、商品连同单位、月结存之和、期间的动态之和与收入），按商品编号
// 配起来，逐个商品算期初、收入、发出、期末与合计，类别名称按编号查。返回合计的八个数
std::array<double, 8> plain_summary()
{
    dao::Database main = openMain();
    sqlite3* db = main.raw();
    // This and the next three reads only reproduce the queries the window makes; their results are
    // dropped.
    plain_read(db, QStringLiteral("SELECT count(*) FROM [商品信息] g"));
    // 开始月之前最后一个结帐月份与它的月结存表在不在、库存动态的头尾日子（窗口先看这些再定语句）
    plain_read(db, QStringLiteral("SELECT [结帐月份] FROM [结帐月份] WHERE [结帐月份]<? ORDER BY [结帐月份] DESC"),
               {closing::jz_month_text(2024, 1)});
    plain_read(db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table','view') AND name=? COLLATE NOCASE"),
               {closing::jz_table(closing::JzTable::Jc, 2023, 12)});
    // Two separate subqueries let SQLite answer min and max each from one end of an index on the
    // date, if there is one. A single SELECT with both would scan.
    plain_read(db, QStringLiteral("SELECT (SELECT min([日期]) FROM [库存动态表]),(SELECT max([日期]) FROM [库存动态表])"));
    const std::vector<CodeSums> closed = sums_by_code(
        db, QStringLiteral("SELECT [商品编号] AS bh,sum([数量]) AS sl,sum([金额]) AS je FROM [结存(2023年12月)] "
                           "GROUP BY [商品编号] ORDER BY [商品编号]"), {}, 2);
    // The two NULLs hold the places of the movements between the last closing and the start date.
    // There are none, as December 2023 ends where the period begins. The unary + keeps SQLite from
    // using an index on the date for the range. The upper bound is bound first, matching the order
    // of the two ? marks.
    const std::vector<CodeSums> moves = sums_by_code(
        db, QStringLiteral("SELECT j.[商品编号],sum(j.[数量]),sum(j.[金额]),NULL,NULL,sum(j.[数量]) FILTER (WHERE "
                           "j.[数量]>0),sum(j.[金额]) FILTER (WHERE j.[数量]>0) FROM [库存动态表] j WHERE "
                           "+j.[日期]<? AND +j.[日期]>=? GROUP BY j.[商品编号] ORDER BY j.[商品编号]"),
        {QStringLiteral("2025-01-01 00:00:00"), QStringLiteral("2024-01-01 00:00:00")}, 6);
    std::array<double, 8> totals{};
    // Each list has its own position, as a good may be in one and missing from the other.
    size_t closedAt = 0, movesAt = 0;
    plain_read(db, QStringLiteral("SELECT ") + kGoodsColumns + QStringLiteral(" FROM [商品信息] g LEFT JOIN [商品数量] q "
                                                                              "ON q.[商品编号]=g.[商品编号] ORDER BY g.[商品编号]"),
               {}, [&](sqlite3_stmt* goods) {
        const auto* code = reinterpret_cast<const char*>(sqlite3_column_text(goods, 0));
        g_categories->find(goods, 3);
        double sums[8] = {};     // 月结存、全部动态、期初的动态、收入：各是数量与金额
        // A good without a code matches nothing and adds zeros, but its row is still read.
        if (code) {
            if (const CodeSums* c = find_code(closed, closedAt, code)) std::copy_n(c->sums.begin(), 2, sums);
            if (const CodeSums* m = find_code(moves, movesAt, code)) std::copy_n(m->sums.begin(), 6, sums + 2);
        }
        const double open[2] = {sums[0] + sums[4], sums[1] + sums[5]};
        // All movements equal opening plus received minus issued, so issued is opening plus
        // received minus all. With 0 opening, 80 received and a net of 30, issued is 50. If 200
        // was closed, the end stock is 200 + 80 - 50 = 230, which is the closed 200 plus the net
        // 30.
        const double out[2] = {sums[4] + sums[6] - sums[2], sums[5] + sums[7] - sums[3]};
        for (int k = 0; k < 2; ++k) {
            totals[k] += open[k];
            totals[2 + k] += sums[6 + k];
            totals[4 + k] += out[k];
            totals[6 + k] += open[k] + sums[6 + k] - out[k];
        }
    });
    return totals;
}

// 一年的汇总表：窗口与 plain_summary 比，另列两边的合计（窗口的是最后一行显示的）
Compared measure_summary(const char* name)
{
    // Each plain run assigns the whole array instead of adding to it, so repeated runs do not pile
    // up, and the printing afterwards sees the last run.
    std::array<double, 8> totals{};
    return measure<frmspkchzb>(name, [&] { totals = plain_summary(); }, {}, [&](frmspkchzb& w) {
        std::printf("  totals: plain");
        for (double t : totals) std::printf(" %.2f", t);
        std::printf("; window");
        // The last row is the grid's total row; its columns 4 to 11 are printed in the order of
        // the eight plain totals.
        for (int k = 4; k < 12; ++k) std::printf(" %s", w.msf->textMatrix(w.msf->rows() - 1, k).toUtf8().constData());
        std::printf("\n");
    });
}

} // namespace

int main(int argc, char** argv)
{
    BenchMainDb env(argc, argv);
    // The argument arrives in the system's local encoding, while the names in the code are UTF-8,
    // so each is converted its own way before the prefix is compared.
    if (argc > 1) g_only = QString::fromLocal8Bit(argv[1]);
    g_dj_xsd = QStringLiteral("0.00");
    const auto load = [](int part) {
        std::printf("generated 1/%d of the data in %.1f s\n", part,
                    cpu_seconds([&] { BenchMainDb::generate([&](dao::Database& db) { generate(db, part); }); }));
        // The lists are loaded after generating, so that they come from the new data and not from
        // the previous size.
        load_splb();
        load_ckxx();
        load_khxx();
        load_gysxx();
    };
    // 名称表：每次装上数据后重读
    std::unique_ptr<PlainNames> categories, partners;
    const auto names = [&] {
        dao::Database main = openMain();
        categories = std::make_unique<PlainNames>(main.raw(), QStringLiteral("SELECT [类别编号],[类别] FROM [类别] WHERE [项目]='商品'"));
        // Customers and suppliers share one table, so the same lookup serves purchases, which
        // carry a supplier code, and wholesale, which carries a customer code.
        partners = std::make_unique<PlainNames>(main.raw(), QStringLiteral(
            "SELECT [客户编号],[客户] FROM [客户信息] UNION ALL SELECT [供应商编号],[供应商] FROM [供应商信息]"));
        // The assignments above have freed the previous tables, so both pointers must be moved
        // before anything is measured again.
        g_categories = categories.get();
        g_partners = partners.get();
    };
    // 一年的汇总表先在另一个文件夹里一半的数据上量
    const QString folder = g_sjk_lj;
    QTemporaryDir halfFolder;
    g_sjk_lj = halfFolder.path();
    {
        // The block closes this connection before load starts writing data.
        dao::Database db = dao::DBEngine().createDatabase(mainDbPath(), dao::Engine::defaultConnect());
        schema::create(db, QStringLiteral("main"));
    }
    if (g_only.isEmpty()) {
        load(2);
        names();
        const Compared half = measure_summary("frmspkchzb (half the data)");
        g_sjk_lj = folder;
        load(1);
        names();
        const Compared full = measure_summary("frmspkchzb");
        // 2.00 means time grew in step with the data. Half at 1.5 and full at 3.3 would print
        // 2.20, that is, more than linear.
        std::printf("report frmspkchzb: growth from half to all the data: window %.2f, plain %.2f\n", full.window / half.window,
                    full.plain / half.plain);
    } else {
        g_sjk_lj = folder;
        load(1);
        names();
        measure_summary("frmspkchzb");
    }
    // The end is the first moment after the period and is compared with <, so all of 31 December
    // counts whatever its time of day.
    const QStringList year{QStringLiteral("2024-01-01 00:00:00"), QStringLiteral("2025-01-01 00:00:00")};
    const QStringList january{QStringLiteral("2024-01-01 00:00:00"), QStringLiteral("2024-02-01 00:00:00")};
    // 明细表：一个月，窗口的七条语句（进货、批发、零售、盘点、转仓、只记在库存动态表里的、有动态的商品）；
    // 进货与批发的往来单位名称按编号查
    const auto trade = [&](const char* head, const char* lines, const char* number, const char* partner, const char* serial) {
        // The multi-argument arg fills every place where %3 occurs in one pass. The 4 at the end
        // is the partner column, h.[%4], counted from 0.
        return Plain{QStringLiteral("SELECT m.[商品编号],h.[%3],h.[日期],h.[退货],h.[%4],h.[%5],h.[当日流水号],"
                                    "sum(m.[数量小计]) FROM [%1] h JOIN [%2] m ON m.[%3]=h.[%3] WHERE h.[状态]<>'作废' AND "
                                    "h.[单据类型]<>'调价' AND h.[日期]>=? AND h.[日期]<? GROUP BY m.[商品编号],h.[%3] ORDER BY h.[%3]")
                         .arg(QString::fromUtf8(head), QString::fromUtf8(lines), QString::fromUtf8(number),
                              QString::fromUtf8(partner), QString::fromUtf8(serial)),
                     january, -1, 4};
    };
    // The retail, count and transfer statements use the dates only to choose what to include, then
    // sum all its lines. A count with one line on 31 January and another on 1 February is thus
    // summed whole.
    measure<frmspkcmxb>("frmspkcmxb", {
        trade("进货总表", "进货明细表", "进货单编号", "供应商编号", "供应商流水号"),
        trade("批发总表", "批发明细表", "批发单编号", "客户编号", "客户流水号"),
        {QStringLiteral("SELECT r.[商品编号],r.[单据编号],sum(r.[数量小计]),(SELECT x.[内容] FROM [零售记录] x WHERE "
                        "x.[单据编号]=r.[单据编号] ORDER BY x.rowid LIMIT 1),(SELECT x.[时间] FROM [零售记录] x WHERE "
                        "x.[单据编号]=r.[单据编号] ORDER BY x.rowid LIMIT 1) FROM [零售记录] r WHERE (r.[单据编号],r.[商品编号]) IN "
                        "(SELECT [单据编号],[商品编号] FROM [零售记录] WHERE [时间]>=? AND [时间]<?) "
                        "GROUP BY r.[商品编号],r.[单据编号] ORDER BY r.[单据编号]"), january},
        {QStringLiteral("SELECT p.[商品编号],p.[盘点编号],min(p.[id]),p.[盘点时间],sum(p.[盘点前数量小计]),sum(p.[盘点数量小计]) "
                        "FROM [盘点记录表] p WHERE p.[盘点编号] IN (SELECT [盘点编号] FROM [盘点记录表] WHERE [盘点时间]>=? AND "
                        "[盘点时间]<?) GROUP BY p.[商品编号],p.[盘点编号] ORDER BY p.[盘点编号]"), january},
        {QStringLiteral("SELECT t.[商品编号],t.[转仓单编号],min(t.[id]),t.[时间],sum(t.[已转数量小计]),sum(t.[已转数量小计]) "
                        "FROM [转仓单] t WHERE t.[转仓单编号] IN (SELECT [转仓单编号] FROM [转仓单] WHERE [时间]>=? AND [时间]<?) "
                        "GROUP BY t.[商品编号],t.[转仓单编号] ORDER BY t.[转仓单编号]"), january},
        {QStringLiteral("SELECT [商品编号],[业务],[日期],[数量] FROM [库存动态表] WHERE [业务] IN ('期初建帐','借进单','借进还出单',"
                        "'借出单','借出还回单','商品获赠单','商品赠送单','存货调价单') AND [日期]>=? AND [日期]<? ORDER BY [id]"),
         january},
        {QStringLiteral("SELECT ") + kGoodsColumns + QStringLiteral(
             " FROM [商品信息] g LEFT JOIN [商品数量] q ON q.[商品编号]=g.[商品编号] WHERE EXISTS (SELECT 1 FROM [库存动态表] j "
             "WHERE j.[商品编号]=g.[商品编号] AND j.[日期]>=? AND j.[日期]<?) ORDER BY g.[商品编号]"), january}},
        [](frmspkcmxb& w) { w.txtsj2->setText(QStringLiteral("2024年01月31日")); });
    // 货位表：窗口的商品数与商品语句（类别名称按编号查）；所有仓库时先把两个仓库的 [kv仓库] 行读进内存，每个商品每个仓库查一次
    const QString places = QStringLiteral("SELECT ") + kGoodsColumns + QStringLiteral(
        ",g.[最后进货价],q.[进货价1] FROM [商品信息] g LEFT JOIN [商品数量] q ON q.[商品编号]=g.[商品编号] "
        "WHERE g.[商品名称] IS NOT NULL ORDER BY +g.[类别],g.[商品编号]");
    const Plain placesCount{QStringLiteral("SELECT count(*) FROM [商品信息] g WHERE g.[商品名称] IS NOT NULL"), {}};
    // The two extra columns in places come after kGoodsColumns, so the category is still column 3.
    measure<frmsphwb>("frmsphwb", {placesCount, {places, {}, 3}});
    measure<frmsphwb>("frmsphwb 所有仓库", [&] {
        raw({placesCount});
        dao::Database main = openMain();
        std::unordered_map<std::string, std::array<double, 3>> counts;
        plain_read(main.raw(), QStringLiteral("SELECT [商品编号],[仓库],[数量1],[数量2],[数量3] FROM [kv仓库] WHERE +[仓库] IN (?,?)"),
                   {QStringLiteral("主仓"), QStringLiteral("分仓")}, [&](sqlite3_stmt* st) {
            std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            // The separator keeps code and warehouse apart; without it, "A1" with "2" and "A" with
            // "12" would give the same key.
            key += '\x1f';
            key += reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            counts[key] = {sqlite3_column_double(st, 2), sqlite3_column_double(st, 3), sqlite3_column_double(st, 4)};
        });
        double total = 0;
        plain_read(main.raw(), places, {}, [&](sqlite3_stmt* st) {
            g_categories->find(st, 3);
            // A hex escape takes in all hex digits that follow it, so a warehouse name starting
            // with 0-9 or a-f would need its literal split after \x1f.
            for (const char* w : {"\x1f主仓", "\x1f分仓"}) {
                const auto it = counts.find(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) + std::string(w));
                // Column 10 is [单位1换算], the number of first units in one second unit: 3 loose and
                // 2 packs of 12 give 27. A pair without a stock row adds nothing.
                if (it != counts.end()) total += it->second[0] + it->second[1] * sqlite3_column_double(st, 10);
            }
        });
        return total;
    }, [](frmsphwb& w) { w.cmbck->setEditText(stock::kAllWarehouses); });
    // 报警明细表：不限最后进货时间（两个框空着），只列库存低于最低库存的
    measure<frmkcbjmxb>("frmkcbjmxb", {{QStringLiteral("SELECT ") + kGoodsColumns + QStringLiteral(
        ",q.[最高库存1] FROM [商品数量] q CROSS JOIN [商品信息] g ON g.[商品编号]=q.[商品编号] WHERE g.[商品名称] IS NOT NULL "
        "AND ifnull(q.[最低库存1],0)<>0 AND ifnull(q.[数量1],0)+ifnull(q.[数量2],0)*ifnull(q.[单位1换算],0)"
        "+ifnull(q.[数量3],0)*ifnull(q.[单位1换算],0)*ifnull(q.[单位2换算],0)<q.[最低库存1] ORDER BY +g.[商品编号]"), {}}},
        [](frmkcbjmxb& w) {
            w.txtjhsj1->clear();
            w.txtjhsj2->clear();
        });
    // 滞销商品：候选商品数（进度的总数），再是商品连同最后零售与批发的语句
    const QStringList slowBound{QDate::currentDate().addDays(-29).toString(Qt::ISODate) + QStringLiteral(" 00:00:00")};
    // The bound lies 29 days back at midnight because today counts as one of the 30 days set in
    // the window: on 30 June it is 1 June 00:00:00. The LEFT JOINs keep goods that were never
    // sold, with NULL dates.
    measure<frmwxssp>("frmwxssp", {{QStringLiteral("SELECT count(*) FROM [商品信息] g WHERE g.[最后进货时间]<?"), slowBound},
                                   {QStringLiteral("SELECT ") + kGoodsColumns + QStringLiteral(
        ",r.t,w.d FROM [商品信息] g LEFT JOIN [商品数量] q ON q.[商品编号]=g.[商品编号] "
        "LEFT JOIN (SELECT [商品编号] AS bh,max([时间]) AS t FROM [零售记录] GROUP BY +[商品编号]) r ON r.bh=g.[商品编号] "
        "LEFT JOIN (SELECT m.[商品编号] AS bh,max(h.[日期]) AS d FROM [批发明细表] m JOIN [批发总表] h "
        "ON h.[批发单编号]=m.[批发单编号] WHERE h.[状态]<>'作废' GROUP BY +m.[商品编号]) w ON w.bh=g.[商品编号] "
        "WHERE g.[最后进货时间]<? ORDER BY g.[id]"), slowBound, 3}},
        [](frmwxssp& w) { w.txtwxsts->setText(QStringLiteral("30")); });
    // Counts are summed by good before the joins, so joining cannot multiply them. A counted code
    // without a [商品信息] row drops out, while one without a [商品数量] row stays with NULLs.
    measure<frmpdykbgb>("frmpdykbgb", {{QStringLiteral("SELECT ") + kGoodsColumns + QStringLiteral(
        ",s.* FROM (SELECT [商品编号] AS bh,sum([盘点前数量1]),sum([盘点前数量2]),sum([盘点前数量3]),sum([盘点数量1]),"
        "sum([盘点数量2]),sum([盘点数量3]),sum([成本价]) "
        "FROM [盘点记录表] WHERE [盘点时间]>=? AND [盘点时间]<? GROUP BY [商品编号]) s JOIN [商品信息] g "
        "ON g.[商品编号]=s.bh LEFT JOIN [商品数量] q ON q.[商品编号]=g.[商品编号] ORDER BY g.[商品编号]"), year}});
    return 0;
}
