// 资产负债表与损益表：一家店一年的上限（2,000,000 行零售、100,000 张批发单与 40,000 张进货单各 10 行、每行一笔
// 库存动态，另有 1,600,000 笔别的库存动态，共 5,000,000 行；45,000 个客户、500,000 个商品；100,000 行收付款、凭证、
// 费用与其它收入），从没结过帐（逐笔方式，累计从 1978 年起）。两张表各刷新一个月（经窗口，连同表格），与两个窗口的
// 刷新问数据库的同样的语句（连同参数，statement_replay.h）直接经 SQLite 跑一遍比（统一量法，bench_compare.h：
// 两张表一起是窗口一边）。窗口里的名称都来自刷新时读的科目表，不另查。
#include "bench_compare.h"
#include "shop_year.h"
#include "statement_replay.h"
#include "data/kjkm_builtin.h"
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "data/lists_yhzh.h"
#include "platform/grid/flexgrid.h"
#include "statements/frmsyb.h"
#include "statements/frmzcfzb.h"
#include <QLineEdit>
#include <cstdio>

namespace {

using shop_year::series;
// 2023 年里的第 i 个日子（i 是表达式）
QString day(const char* i) { return shop_year::day(shop_year::k2023, QString::fromUtf8(i)); }

// The stock journal is copied from the sales and purchase lines, so those have to be generated
// first; the two UPDATEs that make opening documents need them as well.
void generate(dao::Database& db)
{
    db.execute(QStringLiteral("INSERT INTO [银行帐户]([编号],[名称],[金额]) VALUES ('1','现金',0),('2','工行',0),('3','建行',0),"
                              "('4','农行',0),('5','中行',0)"));
    add_builtin_kjkm(db);
    // 自己的科目：二十个费用类别、五个收入类别、十个资产、五个负债、三个权益科目（都排在各类的最后）
    dao::Recordset rs = db.openRecordset(QStringLiteral("SELECT [类别],[类别编号],[类别层次] FROM [类别] ORDER BY [id]"),
                                         dao::dbOpenSnapshot);
    // The whole chart is held in memory because new rows must land in the middle: the table is
    // read in id order, emptied, and written back from this vector.
    std::vector<std::tuple<QString, QString, int>> chart;
    for (; !rs.eof(); rs.moveNext()) chart.emplace_back(rs.field(0).toString(), rs.field(1).toString(), rs.field(2).toInt());
    rs.close();
    db.execute(QStringLiteral("DELETE FROM [类别]"));
    // Name and code are the same text: ZC, 10 and 2 give ZC1 to ZC10 at level 2. The rows
    // generated below build these same codes, so a count must agree with its modulus there, such
    // as 20 for i%20+1.
    const auto extra = [](const QString& prefix, int n, int cc) {
        std::vector<std::tuple<QString, QString, int>> out;
        for (int i = 1; i <= n; ++i) out.emplace_back(prefix + QString::number(i), prefix + QString::number(i), cc);
        return out;
    };
    const std::pair<QString, std::vector<std::tuple<QString, QString, int>>> after[] = {
        {QStringLiteral("__待摊费用"), extra(QStringLiteral("ZC"), 10, 2)},
        {QStringLiteral("__借入商品"), extra(QStringLiteral("FZ"), 5, 2)},
        {QStringLiteral("__本年利润"), extra(QStringLiteral("QY"), 3, 2)},
        {QStringLiteral("__调帐收入"), extra(QStringLiteral("SR"), 5, 3)},
        {QStringLiteral("__调帐亏损"), extra(QStringLiteral("FY"), 20, 3)},
    };
    for (const auto& [code, add] : after) {
        // Each anchor code has to be found in the chart, since the insertion goes one place after
        // it.
        auto at = std::find_if(chart.begin(), chart.end(), [&](const auto& e) { return std::get<1>(e) == code; });
        chart.insert(at + 1, add.begin(), add.end());
    }
    // No id is given, so the order of these inserts has to carry the new order of the chart.
    for (const auto& [mc, bh, cc] : chart)
        db.execute(QStringLiteral("INSERT INTO [类别]([类别],[类别编号],[类别使用],[类别层次],[项目]) VALUES (?,?,0,?,'会计科目')"),
                   {mc, bh, cc});
    // 客户、供应商与单据来自共用的一年（shop_year.h）
    using namespace shop_year;
    const Shop shop{.year = k2023, .suppliers = 50};
    partners(db, shop);
    // i = 16 gives QY2 (16%3+1) with 1600; each of the three QY accounts gets five rows, the ZC
    // and FZ accounts one each.
    db.execute(series(30) + QStringLiteral("INSERT INTO [资产负债权益期初]([科目编号],[金额]) SELECT "
                                           "CASE WHEN i<=10 THEN 'ZC'||i WHEN i<=15 THEN 'FZ'||(i-10) ELSE 'QY'||(i%3+1) END, i*100 FROM n"));

    // 零售 666,667 张各 3 行，批发 100,000 张、进货 40,000 张各 10 行；两百张批发单与五十张进货单是期初单据
    // （流水号为 0）；每行一笔库存动态
    sales(db, shop, {.docs = 100000, .docLines = 10, .tickets = 666667, .ticketLines = 3});
    purchases(db, shop, 40000, 10);
    db.execute(QStringLiteral("UPDATE [批发总表] SET [客户流水号]=0 WHERE [批发单编号]<=200"));
    db.execute(QStringLiteral("UPDATE [进货总表] SET [供应商流水号]=0 WHERE [进货单编号]<=50"));
    // The SELECTs appended to this must give the six columns in this order.
    const QString journal = QStringLiteral("INSERT INTO [库存动态表]([日期],[商品编号],[数量],[金额],[业务],[单据编号]) ");
    // Goods going out carry negative quantity and cost; purchases below come in as positive.
    db.execute(journal + QStringLiteral("SELECT [时间],[商品编号],-[数量小计],-[成本价],'零售',[单据编号] FROM [零售记录]"));
    db.execute(journal + QStringLiteral("SELECT h.[日期],d.[商品编号],-d.[数量小计],-d.[成本价],'批发',d.[批发单编号] FROM [批发明细表] d "
                                        "JOIN [批发总表] h ON h.[批发单编号]=d.[批发单编号]"));
    db.execute(journal + QStringLiteral("SELECT h.[日期],d.[商品编号],d.[数量小计],d.[金额],'进货',d.[进货单编号] FROM [进货明细表] d "
                                        "JOIN [进货总表] h ON h.[进货单编号]=d.[进货单编号]"));

    // 100,000 行：收款 35,000、付款 25,000、凭证 15,000、费用 10,000、其它收入 5,000、别的库存动态 10,000
    const QString accounts = QStringLiteral("CASE i%5 WHEN 0 THEN '现金' WHEN 1 THEN '工行' WHEN 2 THEN '建行' WHEN 3 THEN '农行' ELSE '中行' END");
    // The first five receipts are the opening ones, and i%5 gives each account one of them.
    // Receipt 7 puts 2.59 (7*0.37) into 建行 with the kind 客户.
    db.execute(series(35000) + QStringLiteral("INSERT INTO [收款单]([收款单编号],[日期],[收款金额],[银行帐户],[单据类型],[单位类型],[单位编号]) "
                                              "SELECT i, ") + day("i") + QStringLiteral(", (i%997)*0.37, ") + accounts +
               QStringLiteral(", CASE WHEN i<=5 THEN '现金银行期初建帐' ELSE '应收款' END, CASE i%3 WHEN 0 THEN '零售' "
                              "WHEN 1 THEN '客户' ELSE '供应商' END, ") + customer(shop, QStringLiteral("i")) + QStringLiteral(" FROM n"));
    db.execute(series(25000) + QStringLiteral("INSERT INTO [付款单]([付款单编号],[日期],[付款金额],[银行帐户],[单据类型],[单位类型],[单位编号]) "
                                              "SELECT i, ") + day("i") + QStringLiteral(", (i%499)*0.21, ") + accounts +
               QStringLiteral(", '应付款', CASE WHEN i%4=0 THEN '客户' ELSE '供应商' END, ") + supplier(shop, QStringLiteral("i")) + QStringLiteral(" FROM n"));
    db.execute(series(15000) + QStringLiteral("INSERT INTO [记帐凭证]([系统单据号],[日期],[明细科目],[借方],[贷方]) SELECT i/2, ") +
               day("(i/2)") + QStringLiteral(", CASE i%6 WHEN 0 THEN 'ZC'||(i%10+1) WHEN 1 THEN 'FZ'||(i%5+1) WHEN 2 THEN 'FY'||(i%20+1) "
                                             "WHEN 3 THEN 'SR'||(i%5+1) WHEN 4 THEN '__销售收入' ELSE 'QY'||(i%3+1) END, "
                                             "CASE WHEN i%2=0 THEN (i%300)*1.5 ELSE 0 END, CASE WHEN i%2=1 THEN (i%300)*1.5 ELSE 0 END FROM n"));
    db.execute(series(10000) + QStringLiteral("INSERT INTO [费用支出]([系统单据号],[日期],[费用类别],[金额]) SELECT i, ") + day("i") +
               QStringLiteral(", 'FY'||(i%20+1), (i%200)*2.5 FROM n"));
    db.execute(series(5000) + QStringLiteral("INSERT INTO [其它收入]([系统单据号],[日期],[收入类别],[金额]) SELECT i, ") + day("i") +
               QStringLiteral(", 'SR'||(i%5+1), (i%100)*3.5 FROM n"));
    // i%6 fixes the parity, so 盘点, 商品赠送单 and 期初建帐 rows have amounts of zero or more and the others
    // zero or less: i = 12 is a 盘点 of 18, i = 13 a 商品获赠单 of -19.5.
    db.execute(series(1600000) + journal + QStringLiteral("SELECT ") +
               day("i") + ',' + scattered_goods(shop) + QStringLiteral(", 1, CASE WHEN i%2=0 THEN (i%50)*1.5 ELSE -(i%50)*1.5 END, "
                                         "CASE i%6 WHEN 0 THEN '盘点' WHEN 1 THEN '商品获赠单' WHEN 2 THEN '商品赠送单' "
                                         "WHEN 3 THEN '存货调价单' WHEN 4 THEN '期初建帐' ELSE '借出单' END, i FROM n"));
}

} // namespace

int main(int argc, char** argv)
{
    BenchMainDb env(argc, argv);
    const double made = cpu_seconds([] { BenchMainDb::generate(generate); });
    // Loaded after generation, because the partners and accounts are not in the tables before it.
    load_khxx();
    load_gysxx();
    load_yhzh();
    std::printf("generated a year of data in %.1f s\n", made);

    const QString month = QStringLiteral("2023年6月");
    dao::Database db = openMain();
    frmzcfzb zc;
    zc.txtsj1->setText(month);
    frmsyb sy;
    sy.txtsj1->setText(month);
    bool ok = true;
    // This first refresh of both windows only collects the statements they send; it lies outside
    // the comparison below, and its result is not checked.
    const std::vector<replay::Recorded> statements = replay::record(db.raw(), [&] {
        zc.cmdref_Click();
        sy.cmdref_Click();
    });
    const Compared c = compare_cpu([&] { replay::run(db.raw(), statements); }, [&] {
        // The click stands left of &&, so an earlier failure does not keep later refreshes from
        // running, and ok stays false once one has failed.
        ok = zc.cmdref_Click() && ok;
        ok = sy.cmdref_Click() && ok;
    });
    // A failed refresh shows only as FAILED in this line; the exit code stays 0.
    print_compared(QStringLiteral("statements of %1 (balance sheet and profit and loss)").arg(month), c,
                   QStringLiteral("%1, %2 and %3 rows, %4 statements").arg(ok ? QStringLiteral("ok") : QStringLiteral("FAILED"))
                       .arg(zc.msf->rows()).arg(sy.msf->rows()).arg(statements.size()));
    return 0;
}
