// 综合查询：500,000 个商品、一年 2,000,000 行零售记录。档案页（全部商品）、零售页（一个月）与商品库存页
// （全部商品）各经页的代码查一遍（连同表格与进度），与同样的语句直接用 SQL 读一遍比（统一量法，bench_compare.h）。
#include "bench_compare.h"
#include "plain_sql.h"
#include "data/lists_lb.h"
#include "platform/grid/flexgrid.h"
#include "query/frmfind.h"
#include "query/query_tab.h"
#include "query/tabs.h"
#include <cstdio>

namespace {

QString series(int n) { return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<%1) ").arg(n); }

void generate(dao::Database& db)
{
    db.execute(QStringLiteral("INSERT INTO [类别]([类别],[类别编号],[类别层次],[项目]) VALUES ('食品','01',1,'商品'),('日用','02',1,'商品'),"
                              "('文具','03',1,'商品')"));
    db.execute(series(500000) + QStringLiteral(
        "INSERT INTO [商品信息]([商品编号],[商品名称],[规格型号],[条形码],[类别],[加权平均价],[最后进货价],[最后进货时间],[删除]) "
        "SELECT printf('P%06d',i), '商品'||i, '规格'||(i%40), printf('69%011d',i), printf('0%d',i%3+1), (i%500)*0.37, "
        "(i%500)*0.4, date('2023-01-01','+'||(i%365)||' days')||' 00:00:00', 0 FROM n"));
    db.execute(series(500000) + QStringLiteral(
        "INSERT INTO [商品数量]([商品编号],[单位1],[单位2],[单位3],[单位1换算],[单位2换算],[单位3换算],[数量1],[数量2],[数量3],"
        "[零售价1],[进货价1],[批发价1],[批发价2],[批发价3],[最低库存1]) "
        "SELECT printf('P%06d',i), '个','盒','箱', 12, 10, 1, i%50, i%7, i%3, (i%500)*0.5, (i%500)*0.4, (i%500)*0.45, "
        "(i%500)*0.44, (i%500)*0.43, CASE WHEN i%10=0 THEN 100 ELSE 0 END FROM n"));
    db.execute(series(2000000) + QStringLiteral(
        "INSERT INTO [零售记录]([单据编号],[时间],[时间time],[内容],[商品编号],[仓库],[数量1],[数量2],[数量3],[数量小计],[单价],[金额],"
        "[工号],[机器编号],[单位1],[单位2],[单位3]) "
        "SELECT i/4, date('2023-01-01','+'||((i/4)%365)||' days')||' 00:00:00', printf('%02d:%02d:00',(i/4)%24,i%60), "
        "CASE WHEN (i/4)%20=0 THEN '退货' ELSE '销售' END, printf('P%06d',(i*7)%500000+1), '主仓', i%5, 0, 0, i%5, "
        "(i%97)*1.1, (i%5)*(i%97)*1.1, 'E1', '0'||(i%3), '个','盒','箱' FROM n"));
}

// 经页的代码查一次（钻取写框、按查询）与同样的语句直接经 SQLite 读完比（页的行都从语句里读，不另查名称）
void measure(query::frmfind& w, const char* tab, int index, const query::Statement& s, const QStringList& boxes,
             const QStringList& values)
{
    dao::Database db = openMain();
    const QStringList binds = plain_binds(s.params);
    const Compared c = compare_cpu([&] { plain_read(db.raw(), s.sql, binds); }, [&] { w.drill(index, boxes, values); });
    print_compared(QStringLiteral("query ") + QString::fromUtf8(tab), c, QStringLiteral("%1 rows").arg(w.tab(index)->msf->rows()));
}

} // namespace

int main(int argc, char** argv)
{
    BenchMainDb env(argc, argv);
    const double made = cpu_seconds([] { BenchMainDb::generate(generate); });
    load_splb();
    std::printf("generated 500,000 goods and 2,000,000 retail lines in %.1f s\n", made);

    query::frmfind w;
    measure(w, "da", 0, query::da_statement({}), {}, {});
    const QString from = QStringLiteral("2023-06-01"), to = QStringLiteral("2023-06-30");
    measure(w, "lsjr", 1, query::lsjr_statement({.sj1 = from, .sj2 = to}),
            {QStringLiteral("txtlsjrsj1"), QStringLiteral("txtlsjrsj2")}, {from, to});
    measure(w, "spkc", 6, query::spkc_statement({}), {}, {});
    return 0;
}
