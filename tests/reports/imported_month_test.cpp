// 前台数据文件（生成的，写法与前台的一样）经接收前台数据的导入进了新的主库，一个月的报表与导入的各行相符：
// 损益表的销售收入与销售成本是这个月批发单与零售的行之和，客户销售汇总表列出文件里开过单的每个客户，
// 月结存的利润是损益表的利润，商品库存汇总表的期末是库存表。
#include "closing/jz_run.h"
#include "data/kjkm_builtin.h"
#include "data/lists_kjkm.h"
#include "data/settings_htxtsz.h"
#include "data/settings_xtxx.h"
#include "exchange/exchange_fixture.h"
#include "exchange/indata.h"
#include "fixtures/qtsj_generator.h"
#include "platform/grid/flexgrid.h"
#include "reports/frmkhxshzb.h"
#include "reports/frmspkchzb.h"
#include "statements/syb.h"
#include "support/gridtext.h"
#include <QDir>
#include <QLineEdit>

namespace {

using dao::Money;

// Brings up a main database with two imported days of one front desk, so the test can compare
// reports with the lines themselves. The import runs in SetUp; the test body reads, and closes the
// month at its very end.
struct ImportedMonth : exchangetest::ExchangeTest {
    // Uses dbs of the base class, which is complete before the default initialisers of this struct
    // run.
    QString folder = dbs.dirs().data() + QStringLiteral("/in");
    const QDate from{2024, 1, 1}, to{2024, 1, 31};

    void SetUp() override
    {
        useLocalIntake(folder);
        g_dj_xsd = QStringLiteral("0.00");
        // The accounts must be in the table before load_kjkm() reads them below.
        for (const Lb& e : builtin_kjkm())
            exec(QStringLiteral("INSERT INTO [类别]([类别],[类别编号],[类别使用],[类别层次],[项目]) VALUES (?,?,0,?,'会计科目')"),
                 {e.mc, e.bh, e.cc});
        ASSERT_TRUE(load_kjkm());
        // Figures for one file, and two are imported: 20 wholesale documents per file make 40 in
        // the main database. The five customers return as the expected number of rows in the
        // customer report.
        const fixtures::QtsjCounts counts{.goods = 15, .customers = 5, .suppliers = 3, .warehouses = 2, .tickets = 25,
                                          .wholesale = 20, .purchases = 12, .transfers = 3, .stocktakes = 3,
                                          .linesPerDocument = 3, .voidEvery = 7, .renames = 0};
        // 一台前台的两天，各接收一次（编号接着，单据都在一月里，日期从一月一日起一天一张）。后台管库存：
        // 前台文件里的库存表是它知道的库存，第一天为空，第二天是第一天接收后的库存
        for (int n : {1, 2}) {
            const QString file = folder + '/' + fixtures::qtsjName(QStringLiteral("001"), n);
            fixtures::write_qtsj(file, 21, counts, n * 100);   // 同一台前台：商品的单位与换算不变
            dao::Database f = open(file);
            // Drops the stock the generator wrote into the file, here and in the goods quantities,
            // so what remains is exactly what is copied from the main database below.
            f.execute(QStringLiteral("DELETE FROM [kv仓库]"));
            f.execute(QStringLiteral("UPDATE [商品数量] SET [数量1]=0,[数量2]=0,[数量3]=0"));
            dao::Recordset rs = openMain().openRecordset(
                QStringLiteral("SELECT [商品编号],[仓库],[数量1],[数量2],[数量3] FROM [kv仓库]"), dao::dbOpenSnapshot);
            for (; !rs.eof(); rs.moveNext())
                f.execute(QStringLiteral("INSERT INTO [kv仓库]([商品编号],[仓库],[数量1],[数量2],[数量3]) VALUES (?,?,?,?,?)"),
                          {rs.field(0), rs.field(1), rs.field(2), rs.field(3), rs.field(4)});
            rs.close();
            // The recordset is closed and f replaced by an empty Database before the import, so
            // this code no longer holds the file when importAll reads the folder.
            f = dao::Database();
            indata::importAll(indata::localFiles(folder, QStringLiteral("001")), indata::loaderFor(g_qt_kc));
        }
        indata::reloadLists();
        // Void documents are counted here too, as the row count has no filter on the state.
        ASSERT_EQ(rows(QStringLiteral("批发总表")), 2 * counts.wholesale);
    }
    // 这个月里有效批发单的行与零售行（销售减退货）的一个合计
    static Money month_sum(const QString& field)
    {
        // The upper bound is the first of February, exclusive, so a sale at 23:59 on 31 January
        // counts and one at 00:00 the next day does not. Wholesale lines take state and date from
        // their header, hence the join.
        return scalar(QStringLiteral("SELECT sum(d.[%1]) FROM [批发明细表] d JOIN [批发总表] h ON h.[批发单编号]=d.[批发单编号] "
                                     "WHERE h.[状态]='有效' AND h.[日期]>='2024-01-01' AND h.[日期]<'2024-02-01'")
                          .arg(field))
                   .toMoney() +
               scalar(QStringLiteral("SELECT sum(CASE WHEN [内容]='销售' THEN [%1] ELSE -[%1] END) FROM [零售记录] "
                                     "WHERE [时间]>='2024-01-01' AND [时间]<'2024-02-01'")
                          .arg(field))
                   .toMoney();
    }
    // An empty optional keeps a missing statement line apart from a line that is zero, so a
    // missing line cannot equal a sum.
    static std::optional<Money> month_line(const Syb& t, const char* code)
    {
        for (const SybLine& l : t.lines)
            if (l.bh == QString::fromUtf8(code)) return l.by;
        return std::nullopt;
    }
};

TEST_F(ImportedMonth, StatementsReportsAndClosingAgreeWithTheImportedLines)
{
    Syb syb;
    ASSERT_TRUE(syb_refresh(syb, QStringLiteral("2024年1月"), false));
    const Money income = month_sum(QStringLiteral("金额")), cost = month_sum(QStringLiteral("成本价"));
    // Without this, an import that brought no sales would pass the two comparisons below with zero
    // on both sides.
    EXPECT_NE(income, Money());
    EXPECT_EQ(month_line(syb, "__销售收入"), income);
    EXPECT_EQ(month_line(syb, "__销售成本"), cost);

    // 客户销售汇总表：这个月开过有效批发单的每个客户一行，然后零售与合计
    QStringList customers;
    dao::Recordset rs = openMain().openRecordset(
        QStringLiteral("SELECT DISTINCT [客户编号] FROM [批发总表] WHERE [状态]='有效' ORDER BY 1"), dao::dbOpenSnapshot);
    for (; !rs.eof(); rs.moveNext()) customers << rs.field(0).toString();
    rs.close();
    EXPECT_EQ(customers.size(), 5);
    frmkhxshzb w;
    w.txtsj1->setText(QStringLiteral("2024年01月01日"));
    w.txtsj2->setText(QStringLiteral("2024年01月31日"));
    w.cmdref_Click();
    QStringList listed = column(w.msf, 0);
    // Guards the two takeLast() calls, which need a non-empty list. They strip the total and then
    // the retail row from the end, and what is left must be customers.
    ASSERT_GE(listed.size(), 2);
    EXPECT_EQ(listed.takeLast(), QStringLiteral(" 合 计 :"));
    EXPECT_EQ(listed.takeLast(), QStringLiteral("零售"));
    listed.sort();
    EXPECT_EQ(listed, customers);
    w.close();

    // 商品库存汇总表的期末：每个商品等于库存表（各仓库按单位1 合起来）
    QHash<QString, Money> stock;
    // Brings all quantities to unit 1. With factors 10 and 12, a stock of 3, 2 and 1 is 3 + 2×10 +
    // 1×10×12 = 143.
    rs = openMain().openRecordset(
        QStringLiteral("SELECT k.[商品编号],sum(k.[数量1]+k.[数量2]*q.[单位1换算]+k.[数量3]*q.[单位1换算]*q.[单位2换算]) "
                       "FROM [kv仓库] k JOIN [商品数量] q ON q.[商品编号]=k.[商品编号] GROUP BY 1"),
        dao::dbOpenSnapshot);
    for (; !rs.eof(); rs.moveNext()) stock.insert(rs.field(0).toString(), rs.field(1).toMoney());
    rs.close();
    // Called on the spot, so the Database lives just for this one query.
    const auto summary = [&] {
        dao::Database db = openMain();
        return stock::stock_summary(db, {{}, QStringLiteral("所有"), from, to});
    }();
    ASSERT_FALSE(summary.empty());
    int moved = 0;
    for (const stock::GoodsStock& g : summary) {
        // value() gives a zero Money for goods without stock rows, so such goods must close at
        // zero.
        EXPECT_EQ(g.closeQty(), stock.value(g.goods.code)) << g.goods.code.toStdString();
        // Counts goods with stock left; otherwise a summary full of zeros could agree with an
        // empty stock table.
        moved += !g.closeQty().isZero();
    }
    EXPECT_GT(moved, 0);

    // 月结：存的利润是损益表的累计利润
    EXPECT_NE(syb.lrLj, Money());
    // Closing comes last: lrLj was worked out before it and is compared with the profit read back
    // from the January voucher table.
    ASSERT_TRUE(closing::jz_month(2024, 1, false));
    EXPECT_EQ(scalar(QStringLiteral("SELECT [金额] FROM [记帐凭证(2024年01月)] WHERE [科目编号]='__本年利润'")).toMoney(),
              syb.lrLj);
}

} // namespace
