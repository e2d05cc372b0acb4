// 综合查询窗口：批发单页列一年的 500,000 张批发单（20,000 个客户），经窗口（语句、表格、进度、合计行）
// 与同样的语句直接经 SQLite 读一遍、客户与业务员名称按编号在内存里查比（统一量法，bench_compare.h）。
#include "bench_compare.h"
#include "plain_sql.h"
#include "data/lists_ywy.h"
#include "data/lists_kh.h"
#include "platform/grid/flexgrid.h"
#include "query/frmfind.h"
#include "query/tabs.h"
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>

namespace {

QString series(int n) { return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<%1) ").arg(n); }

void generate(dao::Database& db)
{
    db.execute(series(20000) + QStringLiteral("INSERT INTO [客户信息]([客户],[客户编号]) SELECT '客户'||i, 'K'||i FROM n"));
    db.execute(series(20) + QStringLiteral("INSERT INTO [业务员信息]([业务员],[业务员编号]) SELECT '业务员'||i, 'Y'||i FROM n"));
    db.execute(series(500000) + QStringLiteral(
        "INSERT INTO [批发总表]([批发单编号],[客户编号],[客户流水号],[当日流水号],[日期],[收款期限],[工号],[机器编号],"
        "[合计金额],[已收款],[去零],[应收款],[退货],[状态],[备注],[业务员]) "
        "SELECT i, 'K'||(i%20000+1), i, i%50+1, date('2023-01-01', '+'||(i%365)||' days')||' 00:00:00', NULL, 'E1', "
        "'0'||(i%3), (i%300)*10.5, (i%300)*5, (i%7)*0.1, (i%300)*5.5-(i%7)*0.1, CASE WHEN i%25=0 THEN 1 ELSE 0 END, "
        "CASE WHEN i%500=0 THEN '作废' ELSE '有效' END, CASE WHEN i%10=0 THEN '备注' ELSE NULL END, 'Y'||(i%20+1) FROM n"));
}

} // namespace

int main(int argc, char** argv)
{
    BenchMainDb env(argc, argv);
    std::printf("generated 500,000 wholesale documents in %.1f s\n",
                cpu_seconds([] { BenchMainDb::generate(generate); }));
    load_khxx();
    load_ywyxx();
    dao::Database db = openMain();
    const PlainNames customers(db.raw(), QStringLiteral("SELECT [客户编号],[客户] FROM [客户信息]"));
    const PlainNames staff(db.raw(), QStringLiteral("SELECT [业务员编号],[业务员] FROM [业务员信息]"));

    query::frmfind w;
    const QString from = QStringLiteral("2023-01-01"), to = QStringLiteral("2023-12-31");
    w.findChild<QLineEdit*>(QStringLiteral("txtpfdsj1"))->setText(from);
    w.findChild<QLineEdit*>(QStringLiteral("txtpfdsj2"))->setText(to);
    const query::Statement s = query::doc_statement(query::Side::Sales, {.sj1 = from, .sj2 = to});
    int rows = 0;
    const QStringList binds = plain_binds(s.params);
    const Compared c = compare_cpu([&] {
        plain_read(db.raw(), s.sql, binds, [&](sqlite3_stmt* row) {
            customers.find(row, 1);
            staff.find(row, 15);
        });
    }, [&] {
        w.findChild<QPushButton*>(QStringLiteral("cmdpfdfind"))->click();
        rows = w.findChild<platform::FlexGrid*>(QStringLiteral("msfpfd"))->rows();
    });
    print_compared(QStringLiteral("query frmfind pfd year"), c, QStringLiteral("%1 rows").arg(rows));
    return 0;
}
