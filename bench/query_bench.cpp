// 综合查询：500,000 个商品、一年 2,000,000 行零售记录。档案页（全部商品）、零售页（一个月）与商品库存页
// （全部商品）各经页的代码查一遍（连同表格与进度），与同样的语句直接用 SQL 读一遍、类别与业务员名称按编号在内存里查比
// （统一量法，bench_compare.h）。
#include "bench_compare.h"
#include "plain_sql.h"
#include "shop_year.h"
#include "data/lists_lb.h"
#include "data/lists_ywy.h"
#include "platform/grid/flexgrid.h"
#include "query/frmfind.h"
#include "query/query_tab.h"
#include "query/tabs.h"
#include <cstdio>

namespace {

// 名称按编号在内存里查（页从内存里的类别、业务员列表查）：列名与它的名称表
struct Named {
    // Compared byte for byte with the column name SQLite reports, so it must be spelled as in the
    // statement. names is not owned and has to outlive the measurement.
    const char* column;
    const PlainNames* names;
};

// 经页的代码查一次（钻取写框、按查询）与同样的语句直接经 SQLite 读完、named 的各列按编号查名称比
void measure(query::frmfind& w, const char* tab, int index, const query::Statement& s, const QStringList& boxes,
             const QStringList& values, const std::vector<Named>& named = {})
{
    dao::Database db = openMain();
    const QStringList binds = plain_binds(s.params);
    std::vector<int> at;   // named 的各列在语句里的位置，第一行时找
    const auto row = [&](sqlite3_stmt* r) {
        // Column names can be asked for once a statement is running, so the positions are found at
        // the first row and kept for later rounds. at[k] belongs to named[k], so each named column
        // must occur exactly once in the statement.
        if (at.empty())
            for (const Named& n : named)
                for (int c = 0; c < sqlite3_column_count(r); ++c)
                    if (QByteArray(sqlite3_column_name(r, c)) == n.column) at.push_back(c);
        for (size_t k = 0; k < named.size(); ++k) named[k].names->find(r, at[k]);
    };
    // s and the page at index must describe the same query, with the same dates in boxes and
    // values, or the two sides do different work.
    const Compared c = compare_cpu([&] { plain_read(db.raw(), s.sql, binds, row); }, [&] { w.drill(index, boxes, values); });
    print_compared(QStringLiteral("query ") + QString::fromUtf8(tab), c, QStringLiteral("%1 rows").arg(w.tab(index)->msf->rows()));
}

} // namespace

// Generates the data, loads the cached lists, then measures three pages in one query window.
int main(int argc, char** argv)
{
    BenchMainDb env(argc, argv);
    const double made = cpu_seconds([] {
        BenchMainDb::generate([](dao::Database& db) {
            using namespace shop_year;
            const Shop shop{.year = k2023};
            categories(db);
            goods(db, shop);
            // 500,000 tickets of 4 lines make the 2,000,000 retail lines.
            retail(db, shop, {.tickets = 500000, .ticketLines = 4});
        });
    });
    // Loaded after generating, so that the cached lists hold the new goods and staff when the
    // pages look names up.
    load_splb();
    load_ywyxx();
    std::printf("generated 500,000 goods and 2,000,000 retail lines in %.1f s\n", made);

    dao::Database db = openMain();
    // Limited to the goods entries, since the table also has a column telling what a category is
    // for.
    const PlainNames categories(db.raw(), QStringLiteral("SELECT [类别编号],[类别] FROM [类别] WHERE [项目]='商品'"));
    const PlainNames staff(db.raw(), QStringLiteral("SELECT [业务员编号],[业务员] FROM [业务员信息]"));
    query::frmfind w;
    // No boxes and no values: the page runs without conditions, like the statement built from
    // empty filters.
    measure(w, "da", 0, query::da_statement({}), {}, {}, {{"类别", &categories}, {"业务员", &staff}});
    const QString from = QStringLiteral("2023-06-01"), to = QStringLiteral("2023-06-30");
    measure(w, "lsjr", 1, query::lsjr_statement({.sj1 = from, .sj2 = to}),
            {QStringLiteral("txtlsjrsj1"), QStringLiteral("txtlsjrsj2")}, {from, to});
    measure(w, "spkc", 6, query::spkc_statement({}), {}, {}, {{"类别", &categories}});
    return 0;
}
