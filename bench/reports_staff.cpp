// 业务员与商品销售报表的基准：生成一个月的批发单、明细、零售与业务员商品记录（几千个客户与商品），
// 每个窗口经窗口刷新（连同表格），与同样的数直接用 SQL 算比（统一量法，bench_compare.h）。
#include "bench_compare.h"
#include "data/lists_ck.h"
#include "data/lists_kh.h"
#include "data/lists_lb.h"
#include "data/lists_ywy.h"
#include "platform/grid/flexgrid.h"
#include "reports/frmjybb.h"
#include "reports/frmspxshzb.h"
#include "reports/frmspxsmxb.h"
#include "reports/frmywyspmxb.h"
#include "reports/frmywysphzb.h"
#include "reports/frmywyxshzb_kh.h"
#include "reports/frmywyxsmxb_kh.h"
#include <QComboBox>
#include <QLineEdit>
#include <cstdio>
#include <sqlite3.h>

namespace {

constexpr int kCustomers = 5000, kGoods = 3000, kDocs = 40000, kLines = 4, kRetail = 60000, kYwy = 10;

void exec(sqlite3* db, const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) std::fprintf(stderr, "%s\n", err);
    sqlite3_free(err);
}

// 一条带参数的插入，按 rows 次绑定 fill(i, stmt) 的值
template <class F>
void insert(sqlite3* db, const char* sql, int rows, F fill)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    for (int i = 0; i < rows; ++i) {
        fill(i, st);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
}

void text(sqlite3_stmt* st, int col, const QString& s)
{
    const QByteArray b = s.toUtf8();
    sqlite3_bind_text(st, col, b.constData(), b.size(), SQLITE_TRANSIENT);
}

QString day(int i) { return QStringLiteral("2024-03-%1 10:00:00").arg(1 + i % 31, 2, 10, QLatin1Char('0')); }

void generate(sqlite3* db)
{
    exec(db, "BEGIN");
    insert(db, "INSERT INTO [业务员信息]([业务员],[业务员编号]) VALUES (?,?)", kYwy, [](int i, sqlite3_stmt* st) {
        text(st, 1, QStringLiteral("业务员%1").arg(i));
        text(st, 2, QStringLiteral("Y%1").arg(i));
    });
    insert(db, "INSERT INTO [客户信息]([客户],[客户编号],[客户业务员]) VALUES (?,?,?)", kCustomers, [](int i, sqlite3_stmt* st) {
        text(st, 1, QStringLiteral("客户%1").arg(i));
        text(st, 2, QStringLiteral("K%1").arg(i, 5, 10, QLatin1Char('0')));
        text(st, 3, QStringLiteral("Y%1").arg(i % kYwy));
    });
    insert(db, "INSERT INTO [商品信息]([商品编号],[商品名称],[类别]) VALUES (?,?,'')", kGoods, [](int i, sqlite3_stmt* st) {
        text(st, 1, QStringLiteral("P%1").arg(i, 5, 10, QLatin1Char('0')));
        text(st, 2, QStringLiteral("商品%1").arg(i));
    });
    insert(db, "INSERT INTO [商品数量]([商品编号],[单位1],[单位2],[单位3],[单位1换算],[单位2换算],[单位3换算]) "
               "VALUES (?,'个','盒','箱',12,10,1)",
           kGoods, [](int i, sqlite3_stmt* st) { text(st, 1, QStringLiteral("P%1").arg(i, 5, 10, QLatin1Char('0'))); });
    insert(db, "INSERT INTO [批发总表]([批发单编号],[客户编号],[客户流水号],[当日流水号],[日期],[业务员],[合计金额],[已收款],"
               "[退货],[状态]) VALUES (?,?,1,1,?,?,?,0,?,'有效')",
           kDocs, [](int i, sqlite3_stmt* st) {
               sqlite3_bind_int(st, 1, i + 1);
               text(st, 2, QStringLiteral("K%1").arg(i * 7 % kCustomers, 5, 10, QLatin1Char('0')));
               text(st, 3, day(i));
               text(st, 4, QStringLiteral("Y%1").arg(i % kYwy));
               sqlite3_bind_double(st, 5, i % 10 == 0 ? -12.5 : 100.25);
               sqlite3_bind_int(st, 6, i % 10 == 0 ? 1 : 0);
           });
    insert(db, "INSERT INTO [批发明细表]([批发单编号],[商品编号],[仓库],[数量1],[数量2],[数量3],[单价],[金额]) "
               "VALUES (?,?,'主',?,1,0,2.5,25.0625)",
           kDocs * kLines, [](int i, sqlite3_stmt* st) {
               sqlite3_bind_int(st, 1, i / kLines + 1);
               text(st, 2, QStringLiteral("P%1").arg(i * 13 % kGoods, 5, 10, QLatin1Char('0')));
               sqlite3_bind_int(st, 3, i % 7);
           });
    insert(db, "INSERT INTO [零售记录]([单据编号],[时间],[内容],[商品编号],[仓库],[数量1],[单价],[金额]) VALUES (?,?,?,?,'主',1,3,3)",
           kRetail, [](int i, sqlite3_stmt* st) {
               sqlite3_bind_int(st, 1, i / 3 + 1);
               text(st, 2, day(i));
               text(st, 3, i % 20 == 0 ? QStringLiteral("退货") : QStringLiteral("销售"));
               text(st, 4, QStringLiteral("P%1").arg(i * 17 % kGoods, 5, 10, QLatin1Char('0')));
           });
    insert(db, "INSERT INTO [业务员商品记录]([业务员],[商品编号],[销售数量],[销售金额],[业务类型],[单据编号],[时间]) "
               "VALUES (?,?,5,25.0625,'批发',?,?)",
           kDocs * kLines, [](int i, sqlite3_stmt* st) {
               text(st, 1, QStringLiteral("Y%1").arg((i / kLines) % kYwy));
               text(st, 2, QStringLiteral("P%1").arg(i * 13 % kGoods, 5, 10, QLatin1Char('0')));
               sqlite3_bind_int(st, 3, i / kLines + 1);
               text(st, 4, day(i / kLines));
           });
    insert(db, "INSERT INTO [收款单]([日期],[单位编号],[单位类型],[收款金额],[单据类型]) VALUES (?,?,'客户',50,'应收款')",
           kCustomers, [](int i, sqlite3_stmt* st) {
               text(st, 1, day(i));
               text(st, 2, QStringLiteral("K%1").arg(i, 5, 10, QLatin1Char('0')));
           });
    exec(db, "COMMIT");
}

// 同样的数直接用 SQL 读一遍（只读出每一行，不做表格）
void raw(sqlite3* db, const QString& text)
{
    const QByteArray sql = text.toUtf8();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(st); ++c) sqlite3_column_text(st, c);
    sqlite3_finalize(st);
}

// 窗口刷新三月份与同样的语句比
template <class W>
void measure(const char* name, W& w, sqlite3* db, const QStringList& sqls)
{
    w.txtsj1->setText(QStringLiteral("2024年03月01日"));
    w.txtsj2->setText(QStringLiteral("2024年03月31日"));
    const Compared c = compare_cpu([&] {
        for (const QString& sql : sqls) raw(db, sql);
    }, [&] { w.cmdref_Click(); });
    print_compared(QStringLiteral("report ") + QString::fromUtf8(name), c, QStringLiteral("%1 rows").arg(w.msf->rows()));
}

// 三月份：与窗口一样不含结束日的下一天
QString march(const char* column)
{
    return QStringLiteral("%1>='2024-03-01' AND %1<'2024-04-01'").arg(QString::fromUtf8(column));
}

} // namespace

int main(int argc, char** argv)
{
    BenchMainDb env(argc, argv);
    {
        dao::Database db = openMain();
        generate(db.raw());
    }
    load_ywyxx();
    load_khxx();
    load_splb();
    load_khlb();
    load_ckxx();
    dao::Database db = openMain();
    sqlite3* s = db.raw();

    const QString byDate = march("[日期]"), byTime = march("[时间]"), byHeadDate = march("h.[日期]");
    {
        frmywyxshzb_kh w;
        w.cmbywy->setEditText(QStringLiteral("业务员1"));
        w.optall->setChecked(true);
        measure("frmywyxshzb_kh", w, s,
                {QStringLiteral("SELECT [客户编号],sum([合计金额]) FROM [批发总表] WHERE [业务员]='Y1' AND %1 "
                                "GROUP BY [客户编号],[退货]").arg(byDate)});
    }
    {
        frmywyxsmxb_kh w;
        w.cmbywy->setEditText(QStringLiteral("业务员1"));
        w.optall->setChecked(true);
        measure("frmywyxsmxb_kh", w, s,
                {QStringLiteral("SELECT * FROM [批发总表] WHERE [业务员]='Y1' AND %1 ORDER BY [客户编号],[日期]").arg(byDate)});
    }
    {
        frmywysphzb w;
        w.cmbywy->setEditText(QStringLiteral("业务员1"));
        measure("frmywysphzb", w, s,
                {QStringLiteral("SELECT [商品编号],sum([销售数量]),sum([销售退货数量]),sum([进货数量]),sum([进货退货数量]),"
                                "sum([销售金额]),sum([销售退货金额]),sum([进货金额]),sum([进货退货金额]) FROM [业务员商品记录] "
                                "WHERE [业务员]='Y1' AND %1 GROUP BY [商品编号] ORDER BY [商品编号]").arg(byTime)});
    }
    {
        frmywyspmxb w;
        w.cmbywy->setEditText(QStringLiteral("业务员1"));
        measure("frmywyspmxb", w, s,
                {QStringLiteral("SELECT * FROM [业务员商品记录] WHERE [业务员]='Y1' AND %1 ORDER BY [商品编号],[时间]").arg(byTime)});
    }
    {
        frmjybb w;
        measure("frmjybb", w, s,
                {QStringLiteral("SELECT sum([合计金额]),sum([已收款]) FROM [批发总表] WHERE %1 GROUP BY [退货]").arg(byDate)});
    }
    {
        frmspxshzb w;
        measure("frmspxshzb", w, s,
                {QStringLiteral("SELECT d.[商品编号],sum(d.[金额]),sum(d.[数量1]) FROM [批发明细表] d JOIN [批发总表] h ON "
                                "h.[批发单编号]=d.[批发单编号] WHERE %1 GROUP BY d.[商品编号],h.[退货]").arg(byHeadDate),
                 QStringLiteral("SELECT [商品编号],sum([金额]) FROM [零售记录] WHERE %1 GROUP BY [商品编号],[内容]").arg(byTime)});
    }
    {
        frmspxsmxb w;
        measure("frmspxsmxb", w, s,
                {QStringLiteral("SELECT d.*,h.* FROM [批发明细表] d JOIN [批发总表] h ON h.[批发单编号]=d.[批发单编号] "
                                "WHERE %1 ORDER BY d.[商品编号]").arg(byHeadDate),
                 QStringLiteral("SELECT * FROM [零售记录] WHERE %1 ORDER BY [商品编号]").arg(byTime)});
    }
    return 0;
}
