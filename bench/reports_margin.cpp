// 毛利与采购报表：一年的批发、零售与进货数据上各刷新一次（经窗口，连同表格），与同样的合计直接用 SQL
// 算一遍比（统一量法，bench_compare.h）。
#include "bench_compare.h"
#include "data/lists_gys.h"
#include "data/lists_kh.h"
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
#include <QComboBox>
#include <QLineEdit>
#include <QStringList>
#include <cstdio>
#include <functional>
#include <random>

namespace {

constexpr int kGoods = 2000, kSuppliers = 100, kCustomers = 500, kDocs = 12000, kTickets = 12000, kPurchases = 4000;

QString day(int i) { return QDate(2024, 1, 1).addDays(i % 366).toString(QStringLiteral("yyyy-MM-dd 00:00:00")); }

void generate()
{
    std::mt19937 rnd(7);
    auto pick = [&](int n) { return int(rnd() % n); };
    dao::Database db = openMain();
    dao::DBEngine().beginTrans();
    for (int g = 0; g < kGoods; ++g) {
        const QString code = QStringLiteral("SP%1").arg(g, 5, 10, QLatin1Char('0'));
        db.execute(QStringLiteral("INSERT INTO [商品信息]([商品编号],[商品名称],[类别],[删除]) VALUES (?,?,?,0)"),
                   {code, QStringLiteral("商品%1").arg(g), QStringLiteral("C%1").arg(g % 20)});
        db.execute(QStringLiteral("INSERT INTO [商品数量]([商品编号],[单位1],[单位2],[单位1换算],[单位2换算],[数量1]) "
                                  "VALUES (?,'个','盒',10,0,?)"),
                   {code, pick(100)});
        db.execute(QStringLiteral("INSERT INTO [kv进货单价]([商品编号],[供应商编号],[单价]) VALUES (?,?,5)"),
                   {code, QStringLiteral("G%1").arg(g % kSuppliers)});
    }
    for (int s = 0; s < kSuppliers; ++s)
        db.execute(QStringLiteral("INSERT INTO [供应商信息]([供应商],[供应商编号]) VALUES (?,?)"),
                   {QStringLiteral("供应商%1").arg(s), QStringLiteral("G%1").arg(s)});
    for (int c = 0; c < kCustomers; ++c)
        db.execute(QStringLiteral("INSERT INTO [客户信息]([客户],[客户编号]) VALUES (?,?)"),
                   {QStringLiteral("客户%1").arg(c), QStringLiteral("K%1").arg(c)});
    auto goods = [&] { return QStringLiteral("SP%1").arg(pick(kGoods), 5, 10, QLatin1Char('0')); };
    for (int d = 1; d <= kDocs; ++d) {
        const int th = pick(10) == 0;
        db.execute(QStringLiteral("INSERT INTO [批发总表]([批发单编号],[客户编号],[客户流水号],[当日流水号],[日期],[合计金额],"
                                  "[合计成本价],[去零],[退货],[状态],[机器编号]) VALUES (?,?,?,?,?,300,200,1,?,'有效','01')"),
                   {d, QStringLiteral("K%1").arg(pick(kCustomers)), d, d, day(d), th});
        for (int l = 0; l < 3; ++l)
            db.execute(QStringLiteral("INSERT INTO [批发明细表]([批发单编号],[商品编号],[仓库],[数量小计],[单价],[金额],[成本价]) "
                                      "VALUES (?,?,'主仓',2,50,100,66.6667)"),
                       {d, goods()});
    }
    for (int t = 1; t <= kTickets; ++t)
        for (int l = 0; l < 2; ++l)
            db.execute(QStringLiteral("INSERT INTO [零售记录]([单据编号],[时间],[内容],[商品编号],[仓库],[数量小计],[单价],[金额],"
                                      "[成本价],[合计金额],[合计成本价],[机器编号]) VALUES (?,?,?,?,'主仓',1,12.5,12.5,8.3333,25,16.6666,'02')"),
                       {t, day(t), pick(20) == 0 ? QStringLiteral("退货") : QStringLiteral("销售"), goods()});
    for (int d = 1; d <= kPurchases; ++d) {
        db.execute(QStringLiteral("INSERT INTO [进货总表]([进货单编号],[供应商编号],[供应商流水号],[当日流水号],[日期],[合计金额],"
                                  "[已付款],[去零],[应付款],[退货],[状态],[单据类型],[工号]) "
                                  "VALUES (?,?,?,?,?,400,100,0,300,?,'有效','','E1')"),
                   {d, QStringLiteral("G%1").arg(pick(kSuppliers)), d, d, day(d), int(pick(10) == 0)});
        for (int l = 0; l < 4; ++l)
            db.execute(QStringLiteral("INSERT INTO [进货明细表]([进货单编号],[商品编号],[数量1],[数量2],[数量3],[数量小计],[单价],"
                                      "[金额]) VALUES (?,?,5,1,0,15,6.6667,100)"),
                       {d, goods()});
    }
    dao::DBEngine().commitTrans();
}

// 窗口的语句直接用 SQL：逐行读完，每一格读成文字（没有参数的语句不绑定期间）
void raw(const QStringList& sqls, const dao::Params& p)
{
    dao::Database db = openMain();
    for (const QString& sql : sqls) read_all(db, sql, sql.contains('?') ? p : dao::Params{});
}

template <class W>
void measure(const char* name, const QStringList& rawSqls, const std::function<void(W&)>& setup = {})
{
    W w;
    w.txtsj1->setText(QStringLiteral("2024年01月01日"));
    w.txtsj2->setText(QStringLiteral("2024年12月31日"));
    if (setup) setup(w);
    const dao::Params p{QStringLiteral("2024-01-01 00:00:00"), QStringLiteral("2025-01-01 00:00:00")};
    const Compared c = compare_cpu([&] { raw(rawSqls, p); }, [&] { w.cmdref_Click(); });
    print_compared(QStringLiteral("report ") + QString::fromUtf8(name), c, QStringLiteral("%1 rows").arg(w.msf->rows()));
}

} // namespace

int main(int argc, char** argv)
{
    BenchMainDb env(argc, argv);
    g_dj_xsd = QStringLiteral("0.00");
    std::printf("generated data in %.1f s\n", cpu_seconds(generate));
    load_khxx();
    load_gysxx();
    const QString wsLines = QStringLiteral(
        "SELECT m.[商品编号],h.[退货],sum(m.[金额]),sum(m.[成本价]) FROM [批发明细表] m JOIN [批发总表] h "
        "ON h.[批发单编号]=m.[批发单编号] WHERE h.[日期]>=? AND h.[日期]<? AND h.[状态]<>'作废' GROUP BY 1,2");
    const QString retailLines = QStringLiteral(
        "SELECT [商品编号],[内容],sum([金额]),sum([成本价]) FROM [零售记录] WHERE [时间]>=? AND [时间]<? GROUP BY 1,2");
    const QString goods = QStringLiteral("SELECT [商品编号],[商品名称],[类别] FROM [商品信息] ORDER BY [类别],[商品编号]");
    measure<frmxsmlhzb>("frmxsmlhzb", {wsLines, retailLines, goods});
    // 窗口的两条语句：批发按商品与单号分组排好；零售是期间里有这个商品的小票的这个商品的全部行，连同小票的第一行
    measure<frmxsmlmxb>("frmxsmlmxb", {QStringLiteral(
        "SELECT m.[商品编号],m.[批发单编号],h.[日期],h.[客户编号],h.[当日流水号],h.[客户流水号],h.[退货],min(m.[id]),m.[单价],"
        "sum(m.[金额]),sum(m.[成本价]),sum(m.[数量小计]) FROM [批发明细表] m JOIN [批发总表] h ON h.[批发单编号]=m.[批发单编号] "
        "WHERE h.[状态]<>'作废' AND h.[日期]>=? AND h.[日期]<? GROUP BY m.[商品编号],m.[批发单编号] "
        "ORDER BY m.[商品编号],m.[批发单编号]"), QStringLiteral(
        "SELECT r.[商品编号],r.[单据编号],min(r.rowid),r.[单价],sum(r.[金额]),sum(r.[成本价]),sum(r.[数量小计]),"
        "(SELECT f.[内容] FROM [零售记录] f WHERE f.[单据编号]=r.[单据编号] ORDER BY f.rowid LIMIT 1),"
        "(SELECT f.[时间] FROM [零售记录] f WHERE f.[单据编号]=r.[单据编号] ORDER BY f.rowid LIMIT 1) "
        "FROM [零售记录] r WHERE (r.[单据编号],r.[商品编号]) IN (SELECT [单据编号],[商品编号] FROM [零售记录] WHERE 1=1 "
        "AND [时间]>=? AND [时间]<?) GROUP BY r.[商品编号],r.[单据编号] ORDER BY r.[商品编号],r.[单据编号]"), goods});
    measure<frmxsadmljs>("frmxsadmljs", {QStringLiteral(
        "SELECT * FROM [批发总表] WHERE [日期]>=? AND [日期]<? AND [状态]<>'作废' AND [当日流水号]<>0 AND [客户流水号]<>0"),
        QStringLiteral("SELECT [单据编号],min([内容]),min([时间]),min([合计金额]),min([合计成本价]),min([机器编号]) FROM [零售记录] "
                       "WHERE [时间]>=? AND [时间]<? GROUP BY [单据编号]")});
    const QString purchaseHeads = QStringLiteral(
        "SELECT * FROM [进货总表] WHERE [日期]>=? AND [日期]<? AND [状态]<>'作废' ORDER BY [供应商编号],[日期]");
    measure<frmgysghhzb>("frmgysghhzb", {QStringLiteral(
        "SELECT [供应商编号],[退货],sum([合计金额]) FROM [进货总表] WHERE [日期]>=? AND [日期]<? AND [状态]<>'作废' GROUP BY 1,2")});
    measure<frmgysghmxb>("frmgysghmxb", {purchaseHeads});
    const QString purchaseLines = QStringLiteral(
        "SELECT l.*,h.[日期] FROM [进货明细表] l JOIN [进货总表] h ON h.[进货单编号]=l.[进货单编号] "
        "WHERE h.[日期]>=? AND h.[日期]<? AND h.[状态]<>'作废' ORDER BY l.[商品编号]");
    measure<frmspcghzb>("frmspcghzb", {QStringLiteral(
        "SELECT l.[商品编号],h.[退货],sum(l.[金额]),sum(l.[数量1]) FROM [进货明细表] l JOIN [进货总表] h "
        "ON h.[进货单编号]=l.[进货单编号] WHERE h.[日期]>=? AND h.[日期]<? AND h.[状态]<>'作废' GROUP BY 1,2"), goods});
    measure<frmspcgmxb>("frmspcgmxb", {purchaseLines});
    measure<frmcgwfdj>("frmcgwfdj", {QStringLiteral(
        "SELECT * FROM [进货总表] WHERE [日期]>=? AND [日期]<? AND [应付款]<>0 AND [状态]<>'作废' ORDER BY [日期],[当日流水号]")});
    measure<frmgysspdtb>("frmgysspdtb", {wsLines}, [](frmgysspdtb& w) {
        w.cmbmc->setEditText(QStringLiteral("供应商1"));
        w.cmbbh->setEditText(QStringLiteral("G1"));
    });
    return 0;
}
