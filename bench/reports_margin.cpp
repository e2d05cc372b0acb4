// 毛利与采购报表：一家店一年的上限（500,000 个商品、45,000 个客户、2,000,000 行零售）上各刷新一年（经窗口，
// 连同表格），与窗口的语句直接经 SQLite 读一遍、名称按编号在内存里查比（统一量法，bench_compare.h）。参数：只量一个窗口时给它的名字（如 frmcgwfdj；空为全部），part。
#include "bench_compare.h"
#include "common/json_list.h"
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "data/lists_lb.h"
#include "data/settings_htxtsz.h"
#include "platform/grid/flexgrid.h"
#include "reports/frmcgwfdj.h"
#include "reports/frmgysghhzb.h"
#include "reports/frmgysghmxb.h"
#include "reports/frmgysspdtb.h"
#include "reports/frmspcghzb.h"
#include "reports/frmspcgmxb.h"
#include "reports/frmxsadmljs.h"
#include "reports/frmxsmlhzb.h"
#include "reports/frmxsmlmxb.h"
#include "margin_detail_plain.h"
#include "plain_sql.h"
#include "shop_year.h"
#include <QComboBox>
#include <QLineEdit>
#include <QStringList>
#include <cstdio>
#include <functional>

namespace {

// 第二个参数 part 把商品、客户、批发单、小票与进货单的数都除以它（缺省 1）
int kGoods = 500000, kCustomers = 45000, kDocs = 100000, kTickets = 1000000, kPurchases = 20000;
// Not divided by part, so the supplier count stays at 200 in a reduced run. At full size the price
// list spreads 500,000 goods over them, 2,500 for each supplier; with part 10 it is 250.
constexpr int kSuppliers = 200;

// 一家店一年的上限：500,000 个商品、45,000 个客户、100,000 张批发单各 5 行、1,000,000 张小票各 2 行（2,000,000 行零售）、
// 20,000 张进货单各 5 行与收付款、去零（都来自共用的一年：shop_year.h）；每个商品一个供应商的进货单价
void generate(dao::Database& db)
{
    using namespace shop_year;
    const Shop shop{.year = k2024, .goodsCode = "SP%06d", .goods = kGoods, .customers = kCustomers, .suppliers = kSuppliers};
    categories(db);
    partners(db, shop);
    goods(db, shop);
    // The supplier code is 'G' followed by (i-1)%200: i=1 gives G0, i=2 gives G1, and i=202 gives
    // G1 again. The supplier goods case at the end of main filters on G1, so these rows decide
    // which goods it lists.
    rows(db, kGoods, QStringLiteral("INSERT INTO [kv进货单价]([商品编号],[供应商编号],[单价]) SELECT ") + goods_code(shop, QStringLiteral("i-1")) +
                         QStringLiteral(",'G'||((i-1)%") + num(kSuppliers) + QStringLiteral("),5 FROM n"));
    sales(db, shop, {.docs = kDocs, .docLines = 5, .tickets = kTickets, .ticketLines = 2});
    purchases(db, shop, kPurchases, 5);
    money(db, shop, kPurchases, kPurchases, kPurchases);
}

// 窗口从内存里的列表查的名称：类别、客户、供应商（量之前读好）
enum class Name { None, Category, Customer, Supplier };
// Indexed by int(Name). Slot 0 (None) stays null, and plain() takes null as "no lookup". main
// fills the other three with addresses of its own locals before the first measurement, so they are
// valid only while main is running.
const PlainNames* g_names[4] = {};

// plain 一边的一条语句：SQL 与它的文字参数（期间的两个日子用 kFrom、kTo），再按 column 这一格的编号查 name
struct Plain {
    QString sql;
    QStringList params;
    Name name = Name::None;
    // Zero-based result column holding the code to look up. It must be set whenever name is not
    // None, because plain() hands it to find() as it is; the default -1 fits only a statement
    // without a lookup.
    int column = -1;
};
// A half-open period: the statements test >= the first text and < the second, so all of 31
// December counts whatever its time of day. The windows are given 31 December as their last day
// for the same range.
const QString kFrom = QStringLiteral("2024-01-01 00:00:00"), kTo = QStringLiteral("2025-01-01 00:00:00");
// Must stay below kFrom and kTo, since objects at namespace scope in one file are initialised in
// the order they are defined. It fills one pair of placeholders; a statement with two date ranges
// takes kPeriod + kPeriod.
const QStringList kPeriod{kFrom, kTo};

// Borrowed from the Database object in main, which owns the connection and must outlive each use
// of this handle.
sqlite3* g_plainDb = nullptr;
QString g_only;   // 命令行给了窗口名时只量它（剖析用）

// Runs the statements in order and reads all their rows. Nothing is kept; the one extra step for a
// row is the name lookup, so that this side also pays for the names a window shows.
void plain(const std::vector<Plain>& statements)
{
    for (const Plain& s : statements) {
        const PlainNames* names = g_names[int(s.name)];
        plain_read(g_plainDb, s.sql, s.params, [&](sqlite3_stmt* row) {
            if (names) names->find(row, s.column);
        });
    }
}

// check 不空时量完再比两边出的行
template <class W>
void measure(const char* name, const std::function<void()>& plainSide, const std::function<void(W&)>& setup = {},
             const std::function<void(W&)>& check = {})
{
    // The whole name has to match, not just its beginning. The test comes before the window is
    // constructed, so a skipped report costs neither window nor queries.
    if (!g_only.isEmpty() && g_only != QLatin1String(name)) return;
    W w;
    w.txtsj1->setText(QStringLiteral("2024年01月01日"));
    w.txtsj2->setText(QStringLiteral("2024年12月31日"));
    // Runs after the dates are set and before timing starts, so a setup can fill further filters
    // without their cost entering the ratio.
    if (setup) setup(w);
    // Only the click on the refresh button and the plain reading are timed; building the window
    // and filling its fields have already happened. The result carries a range of round ratios, so
    // both callables have to bear being run repeatedly with the same outcome.
    const Compared c = compare_cpu(plainSide, [&] { w.cmdref_Click(); });
    // Outside the timed part: it looks at the grid left by the last refresh, and its own cost does
    // not count for either side.
    if (check) check(w);
    print_compared(QStringLiteral("report ") + QString::fromUtf8(name), c, QStringLiteral("%1 rows").arg(w.msf->rows()));
    const auto [lo, hi] = c.ratioRange();
    std::printf("  rounds' ratios %.2f-%.2f\n", lo, hi);
}

// Shorthand for reports whose plain side is just a list of statements. The lambda holds the list
// by reference, which is enough because the measurement finishes before this call returns. A
// lambda does not convert to a vector of Plain, so the call inside picks the other overload.
template <class W>
void measure(const char* name, const std::vector<Plain>& statements, const std::function<void(W&)>& setup = {})
{
    measure<W>(name, [&] { plain(statements); }, setup);
}

} // namespace

// The order is fixed: sizes are settled before the data is generated, the in-memory lists are
// loaded from that data, and the name tables are read before any report is timed.
int main(int argc, char** argv)
{
    BenchMainDb env(argc, argv);
    if (argc > 1) g_only = QString::fromLocal8Bit(argv[1]);
    // Zero, a negative number or text that is no number all become 1 and leave the sizes alone.
    // With part 10 there are 50,000 goods, 4,500 customers and 2,000 purchases; a remainder is
    // dropped. It must run before generate(), which reads these variables.
    if (const int part = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1; part > 1)
        kGoods /= part, kCustomers /= part, kDocs /= part, kTickets /= part, kPurchases /= part;
    g_dj_xsd = QStringLiteral("0.00");
    // The figure printed is CPU time, not elapsed time.
    std::printf("generated data in %.1f s\n", cpu_seconds([] { BenchMainDb::generate(generate); }));
    load_khxx();
    load_gysxx();
    load_splb();
    dao::Database db = openMain();
    g_plainDb = db.raw();
    // The table holds categories of more than one kind; the condition on [项目] keeps those of
    // goods, the ones the reports below look up.
    const PlainNames categories(g_plainDb, QStringLiteral("SELECT [类别编号],[类别] FROM [类别] WHERE [项目]='商品'"));
    const PlainNames customers(g_plainDb, QStringLiteral("SELECT [客户编号],[客户] FROM [客户信息]"));
    const PlainNames suppliers(g_plainDb, QStringLiteral("SELECT [供应商编号],[供应商] FROM [供应商信息]"));
    g_names[int(Name::Category)] = &categories;
    g_names[int(Name::Customer)] = &customers;
    g_names[int(Name::Supplier)] = &suppliers;

    // 销售毛利汇总：窗口的一条语句（批发与零售的行按商品合计，连同卖过的商品），类别名称按编号查
    measure<frmxsmlhzb>("frmxsmlhzb", {{QStringLiteral(
        "SELECT g.[商品编号],g.[商品名称],g.[规格型号],g.[类别],s.je1,s.cb1,s.je2,s.cb2 FROM "
        "(SELECT bh,sum(je1) AS je1,sum(cb1) AS cb1,sum(je2) AS je2,sum(cb2) AS cb2 FROM ("
        "SELECT m.[商品编号] AS bh,CASE WHEN h.[退货]=0 THEN m.[金额] END AS je1,CASE WHEN h.[退货]=0 THEN m.[成本价] END AS cb1,"
        "CASE WHEN h.[退货]=1 THEN m.[金额] END AS je2,CASE WHEN h.[退货]=1 THEN m.[成本价] END AS cb2 "
        "FROM [批发明细表] m JOIN [批发总表] h ON h.[批发单编号]=m.[批发单编号] WHERE h.[状态]<>'作废' AND h.[日期]>=? AND h.[日期]<? "
        "UNION ALL SELECT [商品编号],CASE WHEN [内容]='销售' THEN [金额] END,CASE WHEN [内容]='销售' THEN [成本价] END,"
        "CASE WHEN [内容]='退货' THEN [金额] END,CASE WHEN [内容]='退货' THEN [成本价] END FROM [零售记录] WHERE 1=1 "
        "AND [时间]>=? AND [时间]<?) GROUP BY bh) s JOIN [商品信息] g ON g.[商品编号]=s.bh WHERE ifnull(g.[删除],0)<>1 "
        "ORDER BY g.[类别],g.[商品编号]"), kPeriod + kPeriod, Name::Category, 3}});
    // 窗口的三条语句：批发按商品与单号分组排好；零售是期间里有行的小票的全部行，按小票号与写入次序，每张小票里
    // 同一个商品的行并作一张单据；单据按商品（类别与编号的次序）排好，出同样的标题、单据、小计与合计行
    {
        // Declared outside the call because two lambdas share it: the plain side overwrites it on
        // each run, and the check afterwards compares the last result with the grid.
        margin_plain::Output detail;
        measure<frmxsmlmxb>("frmxsmlmxb", [&] { detail = margin_plain::detail(g_plainDb, kPeriod, customers); }, {},
                            [&](frmxsmlmxb& w) {
                                // The digests are built here rather than on the plain side, so
                                // hashing the rows does not weigh on the ratio.
                                require_same_rows(QStringLiteral("report frmxsmlmxb rows"), margin_plain::digest(detail),
                                                  grid_digest(*w.msf, margin_plain::kShown));
                            });
    }
    // 窗口的两条语句：期间里的批发单；期间里有行的小票，各取它的第一行
    measure<frmxsadmljs>("frmxsadmljs", {{QStringLiteral(
        "SELECT [批发单编号],[日期],[客户编号],[当日流水号],[客户流水号],[合计金额],ifnull([合计成本价],0)+ifnull([去零],0),"
        "[退货],[机器编号] FROM [批发总表] WHERE [状态]<>'作废' AND [当日流水号]<>0 AND [客户流水号]<>0 "
        "AND [日期]>=? AND [日期]<?"), kPeriod, Name::Customer, 2}, {QStringLiteral(
        "SELECT f.[单据编号],f.[内容],f.[时间],f.[合计金额],f.[合计成本价],f.[机器编号] FROM [零售记录] f "
        "WHERE f.rowid IN (SELECT min(rowid) FROM [零售记录] WHERE [单据编号] IN (SELECT [单据编号] FROM [零售记录] "
        "WHERE [时间]>=? AND [时间]<?) GROUP BY [单据编号]) ORDER BY f.[单据编号]"), kPeriod}});
    // 供应商供货汇总：进货与退货按供应商合计，付款、收回的款与去零各按单位合计
    measure<frmgysghhzb>("frmgysghhzb", {{QStringLiteral(
        "SELECT [供应商编号],sum(CASE WHEN [退货]=0 THEN [合计金额] END),sum(CASE WHEN [退货]=1 THEN [合计金额] END) "
        "FROM [进货总表] WHERE [状态]<>'作废' AND [当日流水号]<>0 AND [供应商流水号]<>0 AND [日期]>=? AND [日期]<? "
        "GROUP BY [供应商编号] ORDER BY [供应商编号]"), kPeriod, Name::Supplier, 0}, {QStringLiteral(
        "SELECT [单位编号],sum([付款金额]) FROM [付款单] WHERE [单位类型]='供应商' AND [单据类型]='应付款' "
        "AND [日期]>=? AND [日期]<? GROUP BY [单位编号]"), kPeriod}, {QStringLiteral(
        "SELECT [单位编号],sum([收款金额]) FROM [收款单] WHERE [单位类型]='供应商' AND [单据类型]='应收款' "
        "AND [日期]>=? AND [日期]<? GROUP BY [单位编号]"), kPeriod}, {QStringLiteral(
        "SELECT [单位编号],sum([去零金额]) FROM [去零记录] WHERE [单位类型]='供应商' AND [日期]>=? AND [日期]<? "
        "GROUP BY [单位编号]"), kPeriod}});
    // Ends with an open WHERE, so whoever uses it has to append at least one condition. The
    // supplier code is result column 1, which is why both reports using it pass Name::Supplier, 1.
    const QString purchaseHeads = QStringLiteral(
        "SELECT [进货单编号],[供应商编号],[供应商流水号],[当日流水号],[日期],[合计金额],[已付款],[去零],[应付款],[退货],"
        "[付款期限],[工号],[机器编号],[状态] FROM [进货总表] WHERE ");
    // Sorting by supplier first brings one supplier's documents together, in date order within the
    // supplier.
    measure<frmgysghmxb>("frmgysghmxb", {{purchaseHeads + QStringLiteral(
        "[状态]<>'作废' AND [当日流水号]<>0 AND [供应商流水号]<>0 AND [日期]>=? AND [日期]<? "
        "ORDER BY [供应商编号],[日期],[当日流水号],[供应商流水号]"), kPeriod, Name::Supplier, 1}});
    // 商品的资料与单位（[商品信息] 与 [商品数量] 里这个商品的第一行）
    const auto goodsOf = [](const QString& from, const QString& code) {
        // Returns the tail of a SELECT: twelve columns, then FROM and two joins. The caller writes
        // the leading columns and a comma. Joining on the smallest id or rowid picks one row per
        // code, so duplicate codes do not multiply the result, and LEFT JOIN keeps a code that has
        // no master data. %2 occurs twice and both places get the same expression.
        return QStringLiteral(
            "g.[商品名称],g.[规格型号],g.[类别],u.[单位1],u.[单位2],u.[单位3],u.[单位1换算],u.[单位2换算],u.[单位3换算],"
            "u.[数量1],u.[数量2],u.[数量3] FROM %1 LEFT JOIN [商品信息] g ON g.[id]=(SELECT min([id]) FROM [商品信息] "
            "WHERE [商品编号]=%2) LEFT JOIN [商品数量] u ON u.rowid=(SELECT min(rowid) FROM [商品数量] WHERE [商品编号]=%2)").arg(from, code);
    };
    // Category is column 11: s.* gives the code, two amounts and six quantities (0 to 8), then
    // come the name (9), the specification (10) and the category (11). Adding a sum to the inner
    // query shifts that number. Documents of type 调价 count in the amounts but are left out of the
    // quantities.
    measure<frmspcghzb>("frmspcghzb", {{QStringLiteral("SELECT s.*,") + goodsOf(QStringLiteral(
        "(SELECT l.[商品编号] AS bh,sum(CASE WHEN h.[退货]=0 THEN l.[金额] END) AS je0,"
        "sum(CASE WHEN h.[退货]=1 THEN l.[金额] END) AS je1,"
        "sum(CASE WHEN h.[退货]=0 AND h.[单据类型]<>'调价' THEN l.[数量1] END),"
        "sum(CASE WHEN h.[退货]=0 AND h.[单据类型]<>'调价' THEN l.[数量2] END),"
        "sum(CASE WHEN h.[退货]=0 AND h.[单据类型]<>'调价' THEN l.[数量3] END),"
        "sum(CASE WHEN h.[退货]=1 AND h.[单据类型]<>'调价' THEN l.[数量1] END),"
        "sum(CASE WHEN h.[退货]=1 AND h.[单据类型]<>'调价' THEN l.[数量2] END),"
        "sum(CASE WHEN h.[退货]=1 AND h.[单据类型]<>'调价' THEN l.[数量3] END) "
        "FROM [进货明细表] l JOIN [进货总表] h ON h.[进货单编号]=l.[进货单编号] "
        "WHERE h.[状态]<>'作废' AND h.[日期]>=? AND h.[日期]<? GROUP BY l.[商品编号]) s"), QStringLiteral("s.bh")) +
        QStringLiteral(" ORDER BY s.bh"),
        kPeriod, Name::Category, 11}});
    // 进货的行按商品排好，再查这些商品的资料（每个商品一次）
    measure<frmspcgmxb>("frmspcgmxb", [&] {
        QStringList codes;
        plain_read(g_plainDb, QStringLiteral(
            "SELECT l.[商品编号],l.[进货单编号],h.[日期],h.[供应商流水号],h.[当日流水号],h.[退货],ifnull(h.[单据类型]<>'调价',0),"
            "l.[单价],l.[金额],l.[数量1],l.[数量2],l.[数量3] FROM [进货明细表] l JOIN [进货总表] h "
            "ON h.[进货单编号]=l.[进货单编号] WHERE h.[退货] IN (0,1) AND h.[状态]<>'作废' AND h.[日期]>=? AND h.[日期]<? "
            "ORDER BY l.[商品编号],h.[退货],l.[进货单编号],l.[id]"), kPeriod, [&](sqlite3_stmt* st) {
                const QString code = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
                // Relies on the statement sorting by goods code: equal codes are neighbours, so
                // comparing with the last one is enough. A, A, B gives A, B.
                if (codes.isEmpty() || codes.last() != code) codes << code;
            });
        // All codes travel as one JSON parameter, so their number does not run into SQLite's limit
        // on placeholders. The leading c.key is column 0, which puts the category at column 3.
        plain_read(g_plainDb, QStringLiteral("SELECT c.key,") + goodsOf(QStringLiteral("json_each(?) c"),
            QStringLiteral("c.value")), {json_list(codes)}, [&](sqlite3_stmt* st) { categories.find(st, 3); });
    });
    // Any balance other than zero is listed, negative ones included, and unlike the supplier
    // detail above there is no condition on the serial numbers.
    measure<frmcgwfdj>("frmcgwfdj", {{purchaseHeads + QStringLiteral(
        "[应付款]<>0 AND [状态]<>'作废' AND [日期]>=? AND [日期]<? ORDER BY [日期],[当日流水号]"), kPeriod, Name::Supplier, 1}});
    // 供应商商品动态：这个供应商的进货、所有人的批发与零售（只取这个供应商有进价的商品）的行带符号并在一起按商品合计，
    // 列出这个供应商有进价的商品，连同商品的单位
    const QString supplier = QStringLiteral("G1");
    // The ten parameters bind by position: supplier and period for purchases, again for wholesale,
    // again for retail, then the supplier for the outer list. Returns enter with a minus, so a
    // sale of 100 and a return of 30 sum to 70. A kind matching no CASE branch gives NULL, which
    // sum() skips. The outer LEFT JOIN keeps goods without any movement.
    measure<frmgysspdtb>("frmgysspdtb", {{QStringLiteral(
        "SELECT g.[商品编号],g.[商品名称],g.[规格型号],g.[类别],u.[单位1],u.[单位2],u.[单位3],u.[单位1换算],u.[单位2换算],"
        "u.[单位3换算],u.[数量1],u.[数量2],u.[数量3],s.pj,s.pq,s.sj,s.sq,s.sc FROM [商品信息] g LEFT JOIN (SELECT bh,"
        "sum(pj) AS pj,sum(pq) AS pq,sum(sj) AS sj,sum(sq) AS sq,sum(sc) AS sc FROM ("
        "SELECT l.[商品编号] AS bh,CASE h.[退货] WHEN 0 THEN l.[金额] WHEN 1 THEN -l.[金额] END AS pj,"
        "CASE h.[退货] WHEN 0 THEN l.[数量小计] WHEN 1 THEN -l.[数量小计] END AS pq,NULL AS sj,NULL AS sq,NULL AS sc "
        "FROM [进货明细表] l JOIN [进货总表] h ON h.[进货单编号]=l.[进货单编号] "
        "WHERE h.[状态]<>'作废' AND h.[供应商编号]=? AND h.[日期]>=? AND h.[日期]<? "
        "UNION ALL SELECT m.[商品编号],NULL,NULL,CASE h.[退货] WHEN 0 THEN m.[金额] WHEN 1 THEN -m.[金额] END,"
        "CASE h.[退货] WHEN 0 THEN m.[数量小计] WHEN 1 THEN -m.[数量小计] END,"
        "CASE h.[退货] WHEN 0 THEN m.[成本价] WHEN 1 THEN -m.[成本价] END "
        "FROM [批发明细表] m JOIN [批发总表] h ON h.[批发单编号]=m.[批发单编号] "
        "WHERE h.[状态]<>'作废' AND m.[商品编号] IN (SELECT [商品编号] FROM [kv进货单价] WHERE [供应商编号]=?) "
        "AND h.[日期]>=? AND h.[日期]<? "
        "UNION ALL SELECT [商品编号],NULL,NULL,CASE [内容] WHEN '销售' THEN [金额] WHEN '退货' THEN -[金额] END,"
        "CASE [内容] WHEN '销售' THEN [数量小计] WHEN '退货' THEN -[数量小计] END,"
        "CASE [内容] WHEN '销售' THEN [成本价] WHEN '退货' THEN -[成本价] END "
        "FROM [零售记录] WHERE [商品编号] IN (SELECT [商品编号] FROM [kv进货单价] WHERE [供应商编号]=?) "
        "AND [时间]>=? AND [时间]<?) GROUP BY bh) s ON s.bh=g.[商品编号] "
        "LEFT JOIN [商品数量] u ON u.rowid=(SELECT min(rowid) FROM [商品数量] WHERE [商品编号]=g.[商品编号]) "
        "WHERE g.[商品编号] IN (SELECT [商品编号] FROM [kv进货单价] WHERE [供应商编号]=?) ORDER BY g.[类别],g.[商品编号]"),
        {supplier, kFrom, kTo, supplier, kFrom, kTo, supplier, kFrom, kTo, supplier}, Name::Category, 3}}, [&](frmgysspdtb& w) {
        // The name and the code must denote the same supplier as the bound parameters, or the two
        // sides would do different work.
        w.cmbmc->setEditText(QStringLiteral("供应商1"));
        w.cmbbh->setEditText(supplier);
    });
    return 0;
}
