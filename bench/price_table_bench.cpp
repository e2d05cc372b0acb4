// 商品进/销价格表：10,000 个商品，每个 5 个供应商进价、20 个客户批发价。
// 每种价格的列表单独填一个表格，与窗口的一次查找（数商品，两页，经进度窗口填表格），各与同样的语句
// 直接经 SQLite 读完全部行比（统一量法：CPU 时间、热身、五次的中位数、轮流先后）。
#include "bench_compare.h"
#include "plain_sql.h"
#include "data/db.h"
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "data/lists_lb.h"
#include "masterdata/frmjgb.h"
#include "masterdata/price_table.h"
#include "platform/grid/flexgrid.h"
#include "platform/grid/gridtable.h"
#include <QPushButton>
#include <cstdio>

// With these counts fill() writes 50,000 purchase prices and 200,000 sale prices.
static const int Goods = 10000, Suppliers = 5, Customers = 20;

static void fill()
{
    dao::Database db = openMain();
    // All inserts share one transaction, as a commit for each of the more than 250,000 rows would
    // dominate the run.
    dao::DBEngine().beginTrans();
    db.execute(QStringLiteral("INSERT INTO [类别] ([类别],[类别编号],[类别使用],[类别层次],[项目]) VALUES "
                              "('全部','SA',1,1,'商品'),('子类','SA1',1,2,'商品')"));
    for (int s = 0; s < 200; ++s)
        db.execute(QStringLiteral("INSERT INTO [供应商信息] ([供应商编号],[供应商]) VALUES (?,?)"),
                   {QStringLiteral("S%1").arg(s, 3, 10, QChar('0')), QStringLiteral("供应商%1").arg(s)});
    for (int k = 0; k < 2000; ++k)
        db.execute(QStringLiteral("INSERT INTO [客户信息] ([客户编号],[客户]) VALUES (?,?)"),
                   {QStringLiteral("K%1").arg(k, 4, 10, QChar('0')), QStringLiteral("客户%1").arg(k)});
    for (int i = 0; i < Goods; ++i) {
        const QString bh = QStringLiteral("G%1").arg(i, 6, 10, QChar('0'));
        db.execute(QStringLiteral("INSERT INTO [商品信息] ([商品编号],[商品名称],[类别],[条形码]) VALUES (?,?,?,?)"),
                   {bh, QStringLiteral("商品%1").arg(i), i % 2 ? "SA" : "SA1", QStringLiteral("69%1").arg(i)});
        db.execute(QStringLiteral("INSERT INTO [商品数量] ([商品编号],[单位1],[单位2],[单位1换算],[单位2换算]) "
                                  "VALUES (?,'个','箱',12,0)"),
                   {bh});
        // The steps 0, 37, 74, 111 and 148 differ modulo 200, so a good never gets the same
        // supplier twice: good 190 gets S190, S027, S064, S101 and S138.
        for (int s = 0; s < Suppliers; ++s)
            db.execute(QStringLiteral("INSERT INTO [kv进货单价] ([商品编号],[供应商编号],[单价]) VALUES (?,?,?)"),
                       {bh, QStringLiteral("S%1").arg((i + s * 37) % 200, 3, 10, QChar('0')), 1.5 + s});
        // The largest step is 19 * 97 = 1843, below 2000, so the 20 customers of a good are all
        // different. Good 300 starts at 2100 % 2000 = K0100 and ends at K1943.
        for (int k = 0; k < Customers; ++k)
            db.execute(QStringLiteral("INSERT INTO [kv批发单价] ([商品编号],[客户编号],[单价]) VALUES (?,?,?)"),
                       {bh, QStringLiteral("K%1").arg((i * 7 + k * 97) % 2000, 4, 10, QChar('0')), 2.25 + k});
    }
    dao::DBEngine().commitTrans();
}

// 同一条语句直接经 SQLite：准备、绑定、读完每一行的各格
static int direct(const dialogs::PickQuery& q)
{
    dao::Database db = openMain();
    QStringList params;
    for (const dao::Value& v : q.params) params << v.toString();
    return int(plain_read(db.raw(), q.sql, params).rows);
}

int main(int argc, char** argv)
{
    BenchMainDb bench(argc, argv);
    fill();
    // The lists are loaded after fill(), when the rows they are read from exist.
    load_splb();
    load_gysxx();
    load_khxx();

    const std::optional<dialogs::PickQuery> where = masterdata::price_goods_where({});
    std::printf("price table, %d goods, %d supplier and %d customer prices each:\n", Goods, Suppliers, Customers);
    for (const masterdata::PriceKind* kind : {&masterdata::purchase_prices(), &masterdata::sale_prices()}) {
        // The query is built outside the measured functions, so both sides run the same text with
        // the same parameters.
        const dialogs::PickQuery q = masterdata::price_list_query(*kind, *where);
        int gridRows = 0, sqlRows = 0;
        const Compared c = compare_cpu([&] { sqlRows = direct(q); }, [&] {
            platform::GridTable grid;
            // Row 0 is the heading row and is taken off again when gridRows is counted. The grid
            // is new on every run, so rows do not add up over the repetitions.
            grid.setRows(1);
            grid.setCols(6);
            // The progress callback always returns true, so filling is never stopped early.
            masterdata::list_prices(*kind, q, [](int) { return true; },
                                    [&](const QString& line, bool) { grid.addItem(line); });
            gridRows = grid.rows() - 1;
        });
        print_compared(QStringLiteral("price list ") + QString::fromUtf8(kind->table), c,
                       QStringLiteral("%1 grid rows from %2 query rows").arg(gridRows).arg(sqlRows));
    }

    // 窗口的查找：数商品，再两种价格各一条语句（两页表格、进度窗口）
    const dialogs::PickQuery count = masterdata::price_goods_count_query(*where);
    // The window is built once, outside the measurement, and the same one is clicked in every run.
    frmjgb w;
    const Compared find = compare_cpu([&] {
        // The plain side runs the count and both price lists, matching the three statements of a
        // find. Here the two list queries are built inside the measured part.
        direct(count);
        for (const masterdata::PriceKind* kind : {&masterdata::purchase_prices(), &masterdata::sale_prices()})
            direct(masterdata::price_list_query(*kind, *where));
    }, [&] { w.cmdfind->click(); });
    // Minus 2 takes off one heading row for each of the two grids, which still hold the result of
    // the last click.
    print_compared(QStringLiteral("window find"), find,
                   QStringLiteral("both tabs, %1 grid rows").arg(w.msfjh->rows() + w.msfpf->rows() - 2));
    return 0;
}
