// 综合查询窗口：批发单页列一年的 500,000 张批发单（20,000 个客户），经窗口（语句、表格、进度、合计行）
// 与同样的语句直接经 SQLite 读一遍、客户与业务员名称按编号在内存里查比（统一量法，bench_compare.h）。
#include "bench_compare.h"
#include "plain_sql.h"
#include "shop_year.h"
#include "data/lists_ywy.h"
#include "data/lists_kh.h"
#include "platform/grid/flexgrid.h"
#include "query/frmfind.h"
#include "query/tabs.h"
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>

namespace {

// 2023 年：20,000 个客户、二十个业务员、500,000 张批发单（不要明细）
void generate(dao::Database& db)
{
    using namespace shop_year;
    const Shop shop{.year = k2023, .customers = 20000, .staff = 20};
    partners(db, shop);
    // Without detail lines, because the page measured here lists whole documents.
    wholesale(db, shop, {.docs = 500000, .docLines = 0});
}

} // namespace

// Compares one press of the query button with a plain read of the same statement, names included
// on both sides.
int main(int argc, char** argv)
{
    BenchMainDb env(argc, argv);
    std::printf("generated 500,000 wholesale documents in %.1f s\n",
                cpu_seconds([] { BenchMainDb::generate(generate); }));
    // The window takes names from these cached lists, so they are loaded once the data exists.
    load_khxx();
    load_ywyxx();
    dao::Database db = openMain();
    const PlainNames customers(db.raw(), QStringLiteral("SELECT [客户编号],[客户] FROM [客户信息]"));
    const PlainNames staff(db.raw(), QStringLiteral("SELECT [业务员编号],[业务员] FROM [业务员信息]"));

    query::frmfind w;
    const QString from = QStringLiteral("2023-01-01"), to = QStringLiteral("2023-12-31");
    // Filled before measuring, with the same dates as the statement below, so both sides cover the
    // same year.
    w.findChild<QLineEdit*>(QStringLiteral("txtpfdsj1"))->setText(from);
    w.findChild<QLineEdit*>(QStringLiteral("txtpfdsj2"))->setText(to);
    const query::Statement s = query::doc_statement(query::Side::Sales, {.sj1 = from, .sj2 = to});
    int rows = 0;
    const QStringList binds = plain_binds(s.params);
    const Compared c = compare_cpu([&] {
        plain_read(db.raw(), s.sql, binds, [&](sqlite3_stmt* row) {
            // Columns 1 and 15 are the customer and staff codes in doc_statement; if its column
            // order changes, these numbers must follow.
            customers.find(row, 1);
            staff.find(row, 15);
        });
    }, [&] {
        w.findChild<QPushButton*>(QStringLiteral("cmdpfdfind"))->click();
        // Taken after the query has run; the count of the last round is what gets printed.
        rows = w.findChild<platform::FlexGrid*>(QStringLiteral("msfpfd"))->rows();
    });
    print_compared(QStringLiteral("query frmfind pfd year"), c, QStringLiteral("%1 rows").arg(rows));
    return 0;
}
