// 综合查询：500,000 个商品、一年 2,000,000 行零售记录。档案页（全部商品）、零售页（一个月）与商品库存页
// （全部商品）各经页的代码查一遍（连同表格与进度），与同样的语句直接用 SQL 读一遍比（统一量法，bench_compare.h）。
#include "bench_compare.h"
#include "plain_sql.h"
#include "shop_year.h"
#include "data/lists_lb.h"
#include "platform/grid/flexgrid.h"
#include "query/frmfind.h"
#include "query/query_tab.h"
#include "query/tabs.h"
#include <cstdio>

namespace {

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
    const double made = cpu_seconds([] { BenchMainDb::generate(shop_year::goods_and_retail); });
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
