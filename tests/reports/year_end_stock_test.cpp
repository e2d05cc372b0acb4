// 年结存以后的库存：年结存删掉了那以前的库存动态，那时的库存只在年结存月份及以后的结存表里（店里当前的库存
// [kv仓库] 不是月末的）。不论下次结帐前导入没导入前台文件、哪些结帐记录已删除，以后结帐存下的结存表与商品库存汇总表的
// 期初、期末（全部仓库与一个仓库）都等于单据自己的合计：年结存前记下的各对（商品、仓库）的库存动态之和加上以后的
// 库存动态，即每月结帐、没做年结存的店看到的数。
// 前台文件（生成的，写法与前台的一样）经接收前台数据的导入进来（前台管库存）：一月到三月各一个，四月、五月的按
// 各店的经历；四月的文件里前台的库存表不再列出一个有库存的商品。
#include "closing/jz_run.h"
#include "closing/jzb.h"
#include "closing/njc.h"
#include "data/kjkm_builtin.h"
#include "data/lists_kjkm.h"
#include "data/settings_xtxx.h"
#include "exchange/exchange_fixture.h"
#include "exchange/indata.h"
#include "fixtures/qtsj_generator.h"
#include "reports/frmspkchzb.h"
#include <QRegularExpression>
#include <map>

namespace {

using dao::Money;
using closing::jz_month_text;

// One history after the year-end. The words come in pairs, an action and a month, separated by
// spaces; an odd word at the end would be ignored by the loop in the test.
struct Shop {
    const char* id;
    // 年结存（三月）以后依次做的事：import（导入这个月的前台文件）、close（结帐）、purge（删除结帐记录），各带月份
    const char* history;
};

// The cases differ in which closing table is left to start from. ClosedWithoutImport closes April
// with no new documents, YearEndMonthDeleted leaves only the April table, and
// OnlyTheLastRecordLeft leaves only the May one.
const Shop kShops[] = {
    {"ClosedWithoutImport", "close 2024-04"},
    {"ClosedAfterImport", "import 2024-04 close 2024-04"},
    {"EarlyRecordDeleted", "import 2024-04 close 2024-04 purge 2024-01"},
    {"YearEndMonthDeleted", "import 2024-04 close 2024-04 purge 2024-01 purge 2024-02 purge 2024-03"},
    {"OnlyTheLastRecordLeft",
     "import 2024-04 close 2024-04 import 2024-05 close 2024-05 purge 2024-01 purge 2024-02 purge 2024-03 purge 2024-04"},
};

void PrintTo(const Shop& shop, std::ostream* os) { *os << shop.id; }

struct Stock {
    Money qty, amount;
};
// 商品编号（大写）、仓库（大写，空为全部仓库）→ 库存
using StockMap = std::map<std::pair<QString, QString>, Stock>;

struct YearEndStock : exchangetest::ExchangeTest, ::testing::WithParamInterface<Shop> {
    const QString folder = dbs.dirs().data() + QStringLiteral("/in");
    // Filled in SetUp just before make_njc, since those movements can no longer be read
    // afterwards.
    StockMap beforeCut;       // 年结存删掉的库存动态之和，按对
    QString dropped;          // 四月的文件里前台的库存表不再列出的商品
    const int savedQtKc = g_qt_kc;

    void TearDown() override { g_qt_kc = savedQtKc; }

    void SetUp() override
    {
        useLocalIntake(folder);
        g_qt_kc = 1;      // 前台管库存：导入时前台的库存表换掉 [kv仓库]
        g_dj_xsd = QStringLiteral("0.00");
        for (const Lb& e : builtin_kjkm())
            exec(QStringLiteral("INSERT INTO [类别]([类别],[类别编号],[类别使用],[类别层次],[项目]) VALUES (?,?,0,?,'会计科目')"),
                 {e.mc, e.bh, e.cc});
        ASSERT_TRUE(load_kjkm());
        for (int month = 1; month <= 3; ++month) ASSERT_NO_FATAL_FAILURE(importMonth(month));
        // The third argument is false for January, the first month closed, and true for the later
        // ones.
        for (int month = 1; month <= 3; ++month) ASSERT_TRUE(closing::jz_month(2024, month, month > 1, nullptr, {2024, 12, 31}));
        // The day is exclusive, so this covers everything up to the end of March.
        beforeCut = movements(QDate(2024, 4, 1), false);
        // Picks the first goods code, in map order, whose total over all warehouses is not zero,
        // so the choice is the same on each run.
        for (const auto& [goods, s] : movements(QDate(2024, 4, 1), true))
            if (!s.qty.isZero() && dropped.isEmpty()) dropped = goods.first;
        ASSERT_FALSE(dropped.isEmpty());
        // Kept to show that the year-end leaves the current stock table exactly as it was.
        const auto kept = rows(QStringLiteral("kv仓库"));
        ASSERT_TRUE(closing::make_njc(QStringLiteral("2024年03月"), QStringLiteral("E1")));
        ASSERT_EQ(rows(QStringLiteral("kv仓库")), kept);
        // truth() adds beforeCut to the movements still stored, so an old movement left behind
        // would be counted twice.
        ASSERT_EQ(scalar(QStringLiteral("SELECT count(*) FROM [库存动态表] WHERE [日期]<'2024-04-01'")).toLong(), 0);
    }

    // 这个月的前台文件（一台前台：同一种子，商品的单位不变；单据编号按月份错开）经导入进来；四月的文件里
    // 前台的库存表不列 dropped
    void importMonth(int month)
    {
        const QString file = folder + '/' + fixtures::qtsjName(QStringLiteral("001"), month);
        // 28 days from the first fit into any month, February included, so no document spills into
        // the next month.
        const fixtures::QtsjCounts counts{.goods = 6, .customers = 2, .suppliers = 2, .warehouses = 2, .tickets = 6,
                                          .wholesale = 4, .purchases = 4, .transfers = 2, .stocktakes = 2,
                                          .linesPerDocument = 2, .renames = 0, .days = 28, .firstDay = {2024, month, 1}};
        fixtures::write_qtsj(file, 17, counts, month * 100);
        // The database returned by open is a temporary that ends with this statement, before
        // importAll takes the file.
        if (month == 4) open(file).execute(QStringLiteral("DELETE FROM [kv仓库] WHERE [商品编号]=?"), {dropped});
        indata::importAll(indata::localFiles(folder, QStringLiteral("001")), indata::loaderFor(g_qt_kc));
        indata::reloadLists();
        // Shows that the import brought in movements for this month; an import that stored nothing
        // would otherwise make later comparisons meaningless. The range is half open: for April,
        // from 2024-04-01 up to but not including 2024-05-01.
        ASSERT_GT(scalar(QStringLiteral("SELECT count(*) FROM [库存动态表] WHERE [日期]>=? AND [日期]<?"),
                         {QDateTime(QDate(2024, month, 1), QTime(0, 0)), QDateTime(QDate(2024, month, 1).addMonths(1), QTime(0, 0))})
                      .toLong(),
                  0);
    }

    // 还在的库存动态在 day 之前的合计：按对，或按商品（byGoods，仓库为空）
    static StockMap movements(const QDate& day, bool byGoods)
    {
        StockMap out;
        // The day itself is excluded, so a caller who wants a period's last day included passes
        // the day after it.
        dao::Recordset rs = openMain().openRecordset(
            QStringLiteral("SELECT [商品编号],[仓库],sum([数量]),sum([金额]) FROM [库存动态表] WHERE [日期]<? GROUP BY 1,2"),
            dao::dbOpenSnapshot, {QDateTime(day, QTime(0, 0))});
        for (; !rs.eof(); rs.moveNext()) {
            // SQL may return codes that differ only in case as separate groups. The upper-case key
            // brings them together, which is why the sums are added and not assigned.
            Stock& s = out[{rs.field(0).toString().toUpper(), byGoods ? QString() : rs.field(1).toString().toUpper()}];
            s.qty += rs.field(2).toMoney();
            s.amount += rs.field(3).toMoney();
        }
        return out;
    }

    // 单据自己算出的 day 之前的库存：年结存删掉的加上还在的；按对，或按商品（warehouse 空为全部仓库）
    StockMap truth(const QDate& day, bool byGoods, const QString& warehouse = {}) const
    {
        StockMap out;
        const auto add = [&](const StockMap& part) {
            for (const auto& [pair, s] : part) {
                // The warehouses in the keys are already upper case, so the name asked for is
                // raised too.
                if (!warehouse.isEmpty() && pair.second != warehouse.toUpper()) continue;
                Stock& t = out[{pair.first, byGoods ? QString() : pair.second}];
                t.qty += s.qty;
                t.amount += s.amount;
            }
        };
        add(beforeCut);
        // Always read by pair, even for totals by goods, because the warehouse filter needs the
        // warehouse; add then folds the pairs together.
        add(movements(day, false));
        return out;
    }

    // 一个月结存表的各行，按对（大写）合起来
    static StockMap snapshot(const QString& table)
    {
        StockMap out;
        dao::Recordset rs = openMain().openRecordset(QStringLiteral("SELECT [商品编号],[仓库],[数量],[金额] FROM [%1]").arg(table),
                                                     dao::dbOpenSnapshot);
        for (; !rs.eof(); rs.moveNext()) {
            // Several rows of one pair are added up, so the comparison does not depend on how the
            // table splits them.
            Stock& s = out[{rs.field(0).toString().toUpper(), rs.field(1).toString().toUpper()}];
            s.qty += rs.field(2).toMoney();
            s.amount += rs.field(3).toMoney();
        }
        return out;
    }

    // 做一步；做不成时测试失败
    void step(const QString& what, const QString& month)
    {
        // For example 2024-04 becomes 2024-04-01, from which the year and month are taken.
        const QDate d = QDate::fromString(month + "-01", "yyyy-MM-dd");
        if (what == "import") {
            ASSERT_NO_FATAL_FAILURE(importMonth(d.month()));
        } else if (what == "close") {
            ASSERT_TRUE(closing::jz_month(d.year(), d.month(), true, nullptr, {2024, 12, 31})) << month.toStdString();
        } else {
            // An unknown word in a history fails here and is not taken for a purge.
            ASSERT_EQ(what, "purge");
            ASSERT_TRUE(closing::purge_jz(jz_month_text(d.year(), d.month()))) << month.toStdString();
        }
    }
};

// 两边的每一对（缺的一边为 0）都相同
void expectSame(const StockMap& shown, const StockMap& truth)
{
    // A side without the pair keeps a zero Stock, so goods with no stock may be listed or left
    // out. Quantity and amount must both match exactly.
    std::map<std::pair<QString, QString>, std::pair<Stock, Stock>> both;
    for (const auto& [k, s] : shown) both[k].first = s;
    for (const auto& [k, s] : truth) both[k].second = s;
    for (const auto& [k, v] : both) {
        SCOPED_TRACE((k.first + ' ' + k.second).toStdString());
        EXPECT_EQ(v.first.qty, v.second.qty);
        EXPECT_EQ(v.first.amount, v.second.amount);
    }
}

TEST_P(YearEndStock, SnapshotsAndTheStockSummaryEqualTheDocumentsOwnSums)
{
    const QStringList steps = QString::fromUtf8(GetParam().history).split(' ', Qt::SkipEmptyParts);
    // Takes two words at a time: import 2024-04 close 2024-04 runs step at i = 0 and i = 2.
    for (qsizetype i = 0; i + 1 < steps.size(); i += 2) ASSERT_NO_FATAL_FAILURE(step(steps[i], steps[i + 1]));
    EXPECT_EQ(ui.pending(), 0);
    // 年结存月份及以后还在的每张结存表
    const QRegularExpression name(QStringLiteral("^结存\\((\\d{4})年(\\d{2})月\\)$"));
    // Counts the tables compared, so that a name pattern that matches nothing cannot pass
    // unnoticed.
    int checked = 0;
    for (const QString& table : openMain().tableNames()) {
        const QRegularExpressionMatch m = name.match(table);
        // Tables before March cannot be checked: beforeCut is a single sum up to the end of March,
        // so truth has no figure for the end of January or February.
        if (!m.hasMatch() || m.captured(2).toInt() < 3) continue;
        SCOPED_TRACE(table.toStdString());
        // A closing table holds the stock at the end of its month, so the April one is compared
        // with everything before 2024-05-01.
        expectSame(snapshot(table), truth(QDate(m.captured(1).toInt(), m.captured(2).toInt(), 1).addMonths(1), false));
        ++checked;
    }
    EXPECT_GT(checked, 0);

    // 汇总表：年结存以后那个月的头几天、最后结帐的月以后、跨过结存表的月末的期间；全部仓库与一个仓库
    const QString warehouse = scalar(QStringLiteral("SELECT min([仓库]) FROM [库存动态表]")).toString();
    // No period starts before 2024-04-01, because truth cannot split the movements the year-end
    // removed. June has no documents, so its opening and closing stock are the same.
    const std::pair<QDate, QDate> periods[] = {{{2024, 4, 1}, {2024, 4, 10}},
                                              {{2024, 6, 1}, {2024, 6, 10}},
                                              {{2024, 4, 5}, {2024, 6, 10}},
                                              {{2024, 4, 1}, {2024, 5, 31}},
                                              {{2024, 4, 12}, {2024, 4, 20}}};
    for (const auto& [from, to] : periods)
        for (const QString& ck : {QStringLiteral("所有"), warehouse}) {
            SCOPED_TRACE((from.toString(Qt::ISODate) + ".." + to.toString(Qt::ISODate) + ' ' + ck).toStdString());
            dao::Database db = openMain();
            StockMap open, close;
            for (const stock::GoodsStock& g : stock::stock_summary(db, {{}, ck, from, to})) {
                // The key has no warehouse even when a single one is asked for, to match truth,
                // which also adds up by goods here.
                open[{g.goods.code.toUpper(), QString()}] = {g.openQty, g.openAmt};
                close[{g.goods.code.toUpper(), QString()}] = {g.closeQty(), g.closeAmt()};
            }
            const QString only = ck == QStringLiteral("所有") ? QString() : ck;
            expectSame(open, truth(from, true, only));
            // The opening stock stops before the first day, while the closing stock includes the
            // last one, hence the extra day: for 1 to 10 April the limits are 1 and 11 April.
            expectSame(close, truth(to.addDays(1), true, only));
        }
}

INSTANTIATE_TEST_SUITE_P(Shops, YearEndStock, ::testing::ValuesIn(kShops),
                         [](const ::testing::TestParamInfo<Shop>& info) { return std::string(info.param.id); });

} // namespace
