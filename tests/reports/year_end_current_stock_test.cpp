// 年结存不动店里当前的库存。两种管库存的方式各走一遍：导入（只有进货，新店的库存）、导入、结帐、年结存、导入、
// 结帐、删除结帐记录。后台管库存（前台库存 0）时导入把单据的变更加在 [kv仓库] 上，前台文件里的库存表只是前台
// 上次收到的（基础数据带过去的）；前台管库存（前台库存 1）时前台文件的库存表就是单据算出的库存，导入照抄。
// 每一步之后 [kv仓库] 的各对与 [商品数量]、商品货位表与商品档案的库存页读到的、商品库存汇总表的期末都等于单据
// 自己的库存：测试从生成的前台文件的单据行算出的各对的数量之和。
#include "closing/jz_run.h"
#include "closing/njc.h"
#include "data/kjkm_builtin.h"
#include "data/lists_kjkm.h"
#include "data/settings_xtxx.h"
#include "exchange/exchange_fixture.h"
#include "exchange/indata.h"
#include "fixtures/qtsj_generator.h"
#include "masterdata/goods_file.h"
#include "platform/numformat.h"
#include "reports/frmspkchzb.h"
#include "reports/frmsphwb.h"
#include <QFileInfo>
#include <map>

namespace {

using dao::Money;

// （商品编号，仓库）→ 单位1 的数量；仓库为空是全部仓库
using PairQty = std::map<std::pair<QString, QString>, Money>;

// One parameter of the suite: id becomes the last part of the test name, and qtkc is copied into
// the global g_qt_kc and decides how importFile writes the stock tables of the file.
struct StockKeeper {
    const char* id;
    int qtkc;       // 前台库存
};

const StockKeeper kKeepers[] = {{"BackOffice", 0}, {"FrontEnd", 1}};

// GoogleTest finds this by argument-dependent lookup and prints the id where it would otherwise
// dump the bytes of the struct.
void PrintTo(const StockKeeper& k, std::ostream* os) { *os << k.id; }

// 前台文件里单据的库存变化：零售与批发出库，进货入库，转仓从一个仓库到另一个，盘点按盘点前后之差
PairQty documentsIn(dao::Database& file)
{
    PairQty out;
    // UNION ALL matters: a plain UNION would merge two identical document lines and lose a
    // quantity. Wholesale and purchase lines count only when their header is 有效. A transfer of 3
    // yields -3 for the source and +3 for the target, so it cancels out over all warehouses; a
    // stocktake that finds 8 where 10 were recorded yields -2.
    dao::Recordset rs = file.openRecordset(
        QStringLiteral("SELECT [商品编号],[仓库],CASE WHEN [内容]='销售' THEN -[数量小计] ELSE [数量小计] END FROM [零售记录] "
                       "UNION ALL SELECT d.[商品编号],d.[仓库],-d.[数量小计] FROM [批发明细表] d "
                       "JOIN [批发总表] h ON h.[批发单编号]=d.[批发单编号] WHERE h.[状态]='有效' "
                       "UNION ALL SELECT d.[商品编号],d.[分发仓库],d.[数量小计] FROM [进货明细表] d "
                       "JOIN [进货总表] h ON h.[进货单编号]=d.[进货单编号] WHERE h.[状态]='有效' "
                       "UNION ALL SELECT [商品编号],[仓库],-[已转数量小计] FROM [转仓单] "
                       "UNION ALL SELECT [商品编号],[转仓仓库],[已转数量小计] FROM [转仓单] "
                       "UNION ALL SELECT [商品编号],[仓库],[盘点数量小计]-[盘点前数量小计] FROM [盘点记录表]"),
        dao::dbOpenSnapshot);
    for (; !rs.eof(); rs.moveNext()) out[{rs.field(0).toString(), rs.field(1).toString()}] += rs.field(2).toMoney();
    return out;
}

// 两边的每一对（缺的一边为 0）都相同
void expectSameQty(const char* shown, const PairQty& got, const PairQty& want)
{
    // A pair found on one side only keeps a default Money on the other, so a stored zero row and a
    // missing row count as equal. The comparison is made on text with four decimals, which makes a
    // failure readable.
    std::map<std::pair<QString, QString>, std::pair<Money, Money>> both;
    for (const auto& [k, q] : got) both[k].first = q;
    for (const auto& [k, q] : want) both[k].second = q;
    for (const auto& [k, v] : both)
        EXPECT_EQ(v.first.toString(4).toStdString(), v.second.toString(4).toStdString())
            << shown << ' ' << (k.first + ' ' + k.second).toStdString();
}

struct KeptStock : exchangetest::ExchangeTest, ::testing::WithParamInterface<StockKeeper> {
    const QString folder = dbs.dirs().data() + QStringLiteral("/in");
    // Read while the fixture is constructed, before SetUp overwrites the global; TearDown puts it
    // back for the tests that follow.
    const int savedQtKc = g_qt_kc;
    // Numbers the file names and, times 100, is passed to the generator so that documents of
    // different files do not collide: 100 for the first file, 200 for the second.
    int files = 0;
    // Contents of the latest file. The seed is the same each time, so its goods and warehouses
    // also stand for the earlier files.
    fixtures::QtsjContents made;
    // Only grows, by the documents of each imported file. Closing, year-end and purging leave it
    // alone, which is why it is the expected value after each step.
    PairQty truth;                              // 单据自己的库存，按对
    std::vector<dao::Params> known;             // 后台管库存时前台知道的库存：上次导入后的 [kv仓库]

    void SetUp() override
    {
        useLocalIntake(folder);
        g_qt_kc = GetParam().qtkc;
        g_dj_xsd = QStringLiteral("0.00");
        for (const Lb& e : builtin_kjkm())
            exec(QStringLiteral("INSERT INTO [类别]([类别],[类别编号],[类别使用],[类别层次],[项目]) VALUES (?,?,0,?,'会计科目')"),
                 {e.mc, e.bh, e.cc});
        ASSERT_TRUE(load_kjkm());
    }
    void TearDown() override { g_qt_kc = savedQtKc; }

    // 一台前台的又一个文件（同一种子：商品与单位不变），日期从 firstDay 起两周；opening 时只有进货
    void importFile(const QDate& firstDay, bool opening)
    {
        const QString path = folder + '/' + fixtures::qtsjName(QStringLiteral("001"), ++files);
        fixtures::QtsjCounts counts{.goods = 4, .customers = 2, .suppliers = 2, .warehouses = 2, .tickets = 4, .wholesale = 3,
                                    .purchases = 3, .transfers = 2, .stocktakes = 2, .linesPerDocument = 2, .renames = 0,
                                    .days = 14, .firstDay = firstDay};
        // The opening file has 20 purchases and nothing that takes stock out, so the shop starts
        // with goods on hand.
        if (opening) {
            counts.tickets = counts.wholesale = counts.transfers = counts.stocktakes = 0;
            counts.purchases = 20;
        }
        made = fixtures::write_qtsj(path, 5, counts, files * 100);
        {
            // The inner block ends this database handle before importAll reads the file and
            // removes it.
            dao::Database file = open(path);
            for (const auto& [pair, q] : documentsIn(file)) truth[pair] += q;
            // The front end keeps the stock here, so its tables must already include the documents
            // of this very file. Everything is written in unit 1 with the other two units set to
            // zero: 5 in one warehouse and 7 in the other give 12 in [商品数量].
            if (GetParam().qtkc == 1) {
                for (const QString& goods : std::as_const(made.goods)) {
                    Money all;
                    for (const QString& ck : std::as_const(made.warehouses)) {
                        // operator[] gives a zero for a pair without documents, so its row is set
                        // to 0 and does not keep the generated figure.
                        const Money q = truth[{goods, ck}];
                        all += q;
                        file.execute(QStringLiteral("UPDATE [kv仓库] SET [数量1]=?,[数量2]=0,[数量3]=0 WHERE [商品编号]=? AND [仓库]=?"),
                                     {q, goods, ck});
                    }
                    file.execute(QStringLiteral("UPDATE [商品数量] SET [数量1]=?,[数量2]=0,[数量3]=0 WHERE [商品编号]=?"), {all, goods});
                }
            } else {
                // Here the file carries the stock as it stood after the previous import, so it
                // lags behind by the file's own documents. An import that copied this table would
                // fail the next check. For the first file known is empty, and so is the table.
                file.execute(QStringLiteral("DELETE FROM [kv仓库]"));
                file.execute(QStringLiteral("UPDATE [商品数量] SET [数量1]=0,[数量2]=0,[数量3]=0"));
                for (const dao::Params& row : std::as_const(known))
                    file.execute(QStringLiteral("INSERT INTO [kv仓库]([商品编号],[仓库],[数量1],[数量2],[数量3]) VALUES (?,?,?,?,?)"), row);
            }
        }
        indata::importAll(indata::localFiles(folder, QStringLiteral("001")), indata::loaderFor(g_qt_kc));
        indata::reloadLists();
        ASSERT_FALSE(QFileInfo::exists(path));      // 导入成功才删掉文件
        // Refilled from the main database after each import, for the next file. The five fields
        // must stay in the column order of the INSERT above, because each row is passed to it as
        // its parameters.
        known.clear();
        dao::Recordset rs = openMain().openRecordset(QStringLiteral("SELECT [商品编号],[仓库],[数量1],[数量2],[数量3] FROM [kv仓库]"),
                                                     dao::dbOpenSnapshot);
        for (; !rs.eof(); rs.moveNext()) known.push_back({rs.field(0), rs.field(1), rs.field(2), rs.field(3), rs.field(4)});
    }

    // 各处读到的库存都等于单据的：各对与各商品的全部仓库
    void expectDocumentsStock(const char* step)
    {
        SCOPED_TRACE(step);
        PairQty want = truth;
        // Loops over truth while adding to want, so the map being walked does not change. The key
        // with an empty warehouse holds the total: 5 in one and 7 in the other add an entry of 12.
        for (const auto& [pair, q] : truth) want[{pair.first, QString()}] += q;
        dao::Database db = openMain();

        // Quantities are stored in up to three units. With factors 12 and 10, amounts of 3, 2 and
        // 1 make 3 + 2*12 + 1*12*10 = 147. Rows of [商品数量] get an empty warehouse and so meet the
        // totals in want.
        PairQty stored;     // [kv仓库] 与 [商品数量]，按各商品的换算合成单位1
        for (dao::Recordset rs = db.openRecordset(
                 QStringLiteral("SELECT k.[商品编号],k.[仓库],k.[数量1]+k.[数量2]*q.[单位1换算]+k.[数量3]*q.[单位1换算]*q.[单位2换算] "
                                "FROM [kv仓库] k JOIN [商品数量] q ON q.[商品编号]=k.[商品编号] UNION ALL "
                                "SELECT [商品编号],'',[数量1]+[数量2]*[单位1换算]+[数量3]*[单位1换算]*[单位2换算] FROM [商品数量]"),
                 dao::dbOpenSnapshot);
             !rs.eof(); rs.moveNext())
            stored[{rs.field(0).toString(), rs.field(1).toString()}] += rs.field(2).toMoney();
        expectSameQty("kv仓库 商品数量", stored, want);

        // The empty name at the end asks for all warehouses. The quantities in g.qty follow the
        // order of this list, so the index i links the two.
        QStringList pairs = made.warehouses;
        pairs << QString();
        PairQty places;
        stock::goods_places(db, {}, pairs, [&](const stock::GoodsPlaces& g) {
            for (qsizetype i = 0; i < pairs.size(); ++i) places[{g.goods.code, pairs[i]}] = g.qty[size_t(i)];
            return true;
        });
        expectSameQty("商品货位表", places, want);

        PairQty goodsFile;      // 库存页：各仓库一行，最后“合计：”；第三格是单位1 的总数加单位名称
        for (const QString& goods : std::as_const(made.goods)) {
            const std::optional<masterdata::GoodsFile> f = masterdata::read_goods_file(goods);
            // Stops before f is dereferenced when the goods file cannot be read.
            ASSERT_TRUE(f.has_value());
            for (const QString& row : f->stockRows) {
                const QStringList cells = row.split('\t');
                ASSERT_EQ(cells.size(), 3) << row.toStdString();
                const QString ck = cells[0] == QStringLiteral("合计：") ? QString() : cells[0];
                goodsFile[{goods, ck}] = platform::parseTyped(cells[2]).value();
            }
        }
        expectSameQty("商品档案", goodsFile, want);

        // The period ends after the last document of any file, so its closing quantity must equal
        // the whole of truth at each step, including the steps before February has documents.
        PairQty summary;        // 年结存的月份以后到年底，期末
        for (const QString& ck : pairs)
            for (const stock::GoodsStock& g :
                 stock::stock_summary(db, {{}, ck.isEmpty() ? QStringLiteral("所有") : ck, {2024, 2, 1}, {2024, 12, 31}}))
                summary[{g.goods.code, ck}] = g.closeQty();
        expectSameQty("商品库存汇总表", summary, want);
    }
};

TEST_P(KeptStock, EveryStepShowsTheDocumentsStock)
{
    // A failed ASSERT only leaves the helper it is in; ASSERT_NO_FATAL_FAILURE is what ends the
    // test. Both files imported before the first closing stay within January: 2 to 15 January,
    // then 10 to 23 January.
    ASSERT_NO_FATAL_FAILURE(importFile({2024, 1, 2}, true));
    ASSERT_NO_FATAL_FAILURE(expectDocumentsStock("开店的进货"));
    ASSERT_NO_FATAL_FAILURE(importFile({2024, 1, 10}, false));
    ASSERT_NO_FATAL_FAILURE(expectDocumentsStock("一月的导入"));
    ASSERT_TRUE(closing::jz_month(2024, 1, false, nullptr, {2024, 12, 31}));
    ASSERT_NO_FATAL_FAILURE(expectDocumentsStock("结帐一月"));
    ASSERT_TRUE(closing::make_njc(QStringLiteral("2024年01月"), QStringLiteral("E1")));
    ASSERT_NO_FATAL_FAILURE(expectDocumentsStock("年结存"));
    ASSERT_NO_FATAL_FAILURE(importFile({2024, 2, 1}, false));
    ASSERT_NO_FATAL_FAILURE(expectDocumentsStock("年结存以后的导入"));
    // The third argument is false for the first closing and true here, where January has already
    // been closed.
    ASSERT_TRUE(closing::jz_month(2024, 2, true, nullptr, {2024, 12, 31}));
    ASSERT_NO_FATAL_FAILURE(expectDocumentsStock("结帐二月"));
    ASSERT_TRUE(closing::purge_jz(QStringLiteral("2024年01月")));
    ASSERT_NO_FATAL_FAILURE(expectDocumentsStock("删除一月的结帐记录"));
    EXPECT_EQ(ui.pending(), 0);
}

// The id serves as the test name suffix, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Keepers, KeptStock, ::testing::ValuesIn(kKeepers),
                         [](const ::testing::TestParamInfo<StockKeeper>& info) { return std::string(info.param.id); });

} // namespace
