// 仓库筛选：生成的前台数据文件（[仓库] 写仓库名称，同前台）经导入进了主库，在销售毛利明细表、汇总表与
// 商品销售明细表、汇总表里从仓库列表选一个仓库（或不选），列出的商品与合计的销售金额同这个仓库的行相符。
#include "exchange/exchange_fixture.h"
#include "exchange/indata.h"
#include "fixtures/qtsj_generator.h"
#include "data/lists_lb.h"
#include "data/settings_htxtsz.h"
#include "platform/grid/flexgrid.h"
#include "reports/frmspxshzb.h"
#include "reports/frmspxsmxb.h"
#include "reports/frmxsmlhzb.h"
#include "reports/frmxsmlmxb.h"
#include "support/gridtext.h"
#include <QComboBox>
#include <QLineEdit>
#include <functional>
#include <memory>

namespace {

using dao::Money;

struct WarehouseFilter : exchangetest::ExchangeTest {
    fixtures::QtsjContents contents;
    // 导入后载入的商品类别不留给后面的测试（它们按类别编号取名称）
    void TearDown() override { g_splb.clear(); }

    // The order matters: the generated file must exist before it is imported, and the lists are
    // reloaded after the import so that the windows offer the imported warehouses. The final
    // count, 30 tickets of 3 lines, stops the test if the retail rows did not all arrive.
    void SetUp() override
    {
        const QString folder = dbs.dirs().data() + QStringLiteral("/in");
        useLocalIntake(folder);
        g_dj_xsd = QStringLiteral("0.00");
        const fixtures::QtsjCounts counts{.goods = 20, .customers = 3, .suppliers = 2, .warehouses = 3, .tickets = 30,
                                          .wholesale = 12, .purchases = 2, .transfers = 1, .stocktakes = 1,
                                          .linesPerDocument = 3, .voidEvery = 4, .renames = 0};
        contents = fixtures::write_qtsj(folder + '/' + fixtures::qtsjName(QStringLiteral("001"), 1), 7, counts);
        indata::importAll(indata::localFiles(folder, QStringLiteral("001")), indata::loaderFor(g_qt_kc));
        indata::reloadLists();
        ASSERT_EQ(rows(QStringLiteral("零售记录")), 30 * 3);
    }

    // 有效批发单的行与零售行里这个仓库（空：全部）的：商品编号（排好）
    static QStringList goods_of(const QString& ck)
    {
        // An empty ck makes the ?='' test true and so lets all warehouses through. UNION drops
        // duplicates, so a goods sold both wholesale and retail comes once. The four parameters
        // fill the two pairs of question marks in order.
        QStringList out;
        dao::Recordset rs = openMain().openRecordset(
            QStringLiteral("SELECT d.[商品编号] FROM [批发明细表] d JOIN [批发总表] h ON h.[批发单编号]=d.[批发单编号] "
                           "WHERE h.[状态]<>'作废' AND (?='' OR d.[仓库]=?) "
                           "UNION SELECT [商品编号] FROM [零售记录] WHERE ?='' OR [仓库]=? ORDER BY 1"),
            dao::dbOpenSnapshot, {ck, ck, ck, ck});
        for (; !rs.eof(); rs.moveNext()) out << rs.field(0).toString();
        return out;
    }
    // 这些行的金额之和；wholeTicketGoods 时零售按毛利明细表的算法：小票里这个商品有一行在这个仓库，就是它的全部行
    static Money amount_of(const QString& ck, bool wholeTicketGoods)
    {
        // Say a ticket has one goods on two lines, 5.00 from 主仓 and 3.00 from 仓库3. For 主仓 the
        // EXISTS form counts 8.00, the plain form 5.00. Both take ck twice, so the call below fits
        // either.
        const QString retail = wholeTicketGoods
                                   ? QStringLiteral("?='' OR EXISTS (SELECT 1 FROM [零售记录] x WHERE x.[单据编号]=r.[单据编号] "
                                                    "AND x.[商品编号]=r.[商品编号] AND x.[仓库]=?)")
                                   : QStringLiteral("?='' OR r.[仓库]=?");
        // Wholesale lines are filtered by their own warehouse in both modes; wholeTicketGoods
        // changes the retail part alone.
        return scalar(QStringLiteral("SELECT sum(d.[金额]) FROM [批发明细表] d JOIN [批发总表] h ON h.[批发单编号]=d.[批发单编号] "
                                     "WHERE h.[状态]<>'作废' AND (?='' OR d.[仓库]=?)"),
                      {ck, ck})
                   .toMoney() +
               scalar(QStringLiteral("SELECT sum(r.[金额]) FROM [零售记录] r WHERE ") + retail, {ck, ck}).toMoney();
    }
};

// 一个窗口：怎么开、哪一列是商品编号（哪些行是商品）、合计行哪一格是销售金额
struct Window {
    const char* name;
    // A factory, not a window, so that each warehouse choice starts from a freshly opened window
    // with nothing left over from the one before.
    std::function<std::unique_ptr<report::ReportWindow>()> open;
    // Must be made for the same class as open, because ck_of casts without a check.
    std::function<QComboBox*(report::ReportWindow&)> warehouses;
    int codeColumn;
    std::function<bool(const QStringList& row)> isGoods;   // 这一行列出一个商品
    int amountColumn;
    bool wholeTicketGoods;
};

template <class W>
std::function<std::unique_ptr<report::ReportWindow>()> opener()
{
    return [] { return std::make_unique<W>(); };
}
template <class W>
QComboBox* ck_of(report::ReportWindow& w)
{
    // An unchecked downcast: w has to be a W, which the table keeps by naming the same class in
    // opener and ck_of.
    return static_cast<W&>(w).cmbck;
}

TEST_F(WarehouseFilter, ChoosingAWarehouseListsItsGoodsAndSums)
{
    // The loop below picks the first and third of these by name, so a change in the generated
    // names should fail here first.
    ASSERT_EQ(contents.warehouses, (QStringList{"主仓", "仓库2", "仓库3"}));
    // Rows with 计 in the first cell are total rows, not goods.
    const auto notFixed = [](const QStringList& row) { return !row[0].contains(QStringLiteral("计")); };
    // The gross profit detail names its goods in a heading row of its own, with the code in column
    // 1, so it needs its own test; the other three count each row that is not a total.
    const Window windows[] = {
        {"frmxsmlmxb", opener<frmxsmlmxb>(), ck_of<frmxsmlmxb>, 1,
         [](const QStringList& row) { return row[0] == QStringLiteral("编号/商品："); }, 8, true},
        {"frmxsmlhzb", opener<frmxsmlhzb>(), ck_of<frmxsmlhzb>, 0, notFixed, 4, false},
        {"frmspxsmxb", opener<frmspxsmxb>(), ck_of<frmspxsmxb>, 1, notFixed, 10, false},
        {"frmspxshzb", opener<frmspxshzb>(), ck_of<frmspxshzb>, 0, notFixed, 5, false},
    };
    const QString all = QString(), main = QStringLiteral("主仓"), other = QStringLiteral("仓库3");
    for (const Window& win : windows) {
        for (const QString& ck : {all, main, other}) {
            SCOPED_TRACE(QStringLiteral("%1 [%2]").arg(QString::fromUtf8(win.name), ck).toStdString());
            const QStringList goods = goods_of(ck);
            ASSERT_FALSE(goods.isEmpty());
            if (!ck.isEmpty()) {
                // The chosen warehouse must lack some goods; otherwise a window that ignored the
                // filter would list the same goods and pass this part.
                ASSERT_LT(goods.size(), goods_of(all).size());
            }
            std::unique_ptr<report::ReportWindow> w = win.open();
            w->txtsj1->setText(QStringLiteral("2024年01月01日"));
            w->txtsj2->setText(QStringLiteral("2024年12月31日"));
            QComboBox* box = win.warehouses(*w);
            ASSERT_EQ(box->currentText(), QString());   // 开窗时不选仓库
            if (!ck.isEmpty()) {
                // 从仓库列表里选，如同用户点选
                const int at = box->findText(ck);
                // findText gives -1 for a name that is not there, and setting that index would
                // silently leave no warehouse chosen.
                ASSERT_GE(at, 0) << "not in the warehouse list";
                box->setCurrentIndex(at);
            }
            w->cmdref_Click();

            QStringList listed;
            int last = 0;
            for (int r = 1; r < w->msf->rows(); ++r) {
                const QStringList row = cells(w->msf, r);
                // Detail windows repeat a code on neighbouring rows, so a run counts once: A, A, B
                // is kept as A, B. A code that came back after another would be listed twice and
                // fail against the distinct list.
                if (win.isGoods(row) && (listed.isEmpty() || listed.last() != row[win.codeColumn]))
                    listed << row[win.codeColumn];
                // Ends as the index of the bottom row, which is the total row read below.
                last = r;
            }
            // The windows may order their rows differently from the query; which goods are listed
            // is what counts here.
            listed.sort();
            EXPECT_EQ(listed, goods);
            ASSERT_GT(last, 0);
            EXPECT_EQ(w->msf->cellMoney(last, win.amountColumn), amount_of(ck, win.wholeTicketGoods));
        }
    }
}

} // namespace
