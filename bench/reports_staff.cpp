// 业务员与商品销售报表的基准：一家店一年的上限（45,000 个客户、500,000 个商品、120,000 张批发单各 4 行、
// 2,000,000 行零售与业务员商品记录），每个窗口经窗口刷新三月份（连同表格），与同样的数直接经 SQLite 算比
// （统一量法，bench_compare.h；窗口从内存里的列表查的客户与类别名称，plain 也从内存里查）。
#include "bench_compare.h"
#include "plain_sql.h"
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

constexpr int kCustomers = 45000, kGoods = 500000, kDocs = 120000, kLines = 4, kRetail = 2000000, kYwy = 10;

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

// 2024 年里的第 i 天
QString day(int i) { return QDate(2024, 1, 1).addDays(i % 366).toString(QStringLiteral("yyyy-MM-dd 10:00:00")); }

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
    insert(db, "INSERT INTO [商品信息]([商品编号],[商品名称],[类别]) VALUES (?,?,?)", kGoods, [](int i, sqlite3_stmt* st) {
        text(st, 1, QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0')));
        text(st, 2, QStringLiteral("商品%1").arg(i));
        text(st, 3, QStringLiteral("C%1").arg(i % 20));
    });
    insert(db, "INSERT INTO [类别]([类别],[类别编号],[类别层次],[项目]) VALUES (?,?,1,'商品')", 20, [](int i, sqlite3_stmt* st) {
        text(st, 1, QStringLiteral("类别%1").arg(i));
        text(st, 2, QStringLiteral("C%1").arg(i));
    });
    insert(db, "INSERT INTO [商品数量]([商品编号],[单位1],[单位2],[单位3],[单位1换算],[单位2换算],[单位3换算]) "
               "VALUES (?,'个','盒','箱',12,10,1)",
           kGoods, [](int i, sqlite3_stmt* st) { text(st, 1, QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0'))); });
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
               text(st, 2, QStringLiteral("P%1").arg(i * 13 % kGoods, 6, 10, QLatin1Char('0')));
               sqlite3_bind_int(st, 3, i % 7);
           });
    insert(db, "INSERT INTO [零售记录]([单据编号],[时间],[内容],[商品编号],[仓库],[数量1],[单价],[金额]) VALUES (?,?,?,?,'主',1,3,3)",
           kRetail, [](int i, sqlite3_stmt* st) {
               sqlite3_bind_int(st, 1, i / 3 + 1);
               text(st, 2, day(i / 3));
               text(st, 3, i % 20 == 0 ? QStringLiteral("退货") : QStringLiteral("销售"));
               text(st, 4, QStringLiteral("P%1").arg(i * 7919 % kGoods, 6, 10, QLatin1Char('0')));
           });
    insert(db, "INSERT INTO [业务员商品记录]([业务员],[商品编号],[销售数量],[销售金额],[业务类型],[单据编号],[时间]) "
               "VALUES (?,?,5,25.0625,'批发',?,?)",
           kDocs * kLines, [](int i, sqlite3_stmt* st) {
               text(st, 1, QStringLiteral("Y%1").arg((i / kLines) % kYwy));
               text(st, 2, QStringLiteral("P%1").arg(i * 13 % kGoods, 6, 10, QLatin1Char('0')));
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

// 三月份（窗口的期间：整天，不含结束日的下一天）与业务员 Y1 的参数
const QStringList kMarch{QStringLiteral("2024-03-01 00:00:00"), QStringLiteral("2024-04-01 00:00:00")};
const QStringList kY1March = QStringList{QStringLiteral("Y1")} + kMarch;

// 报表里一个商品的资料：名称、规格、类别编号（名称另在内存里查）、三个单位与换算
const QString kGoodsInfo = QStringLiteral(
    "SELECT i.[商品名称],i.[规格型号],i.[类别],q.[单位1],q.[单位2],q.[单位3],q.[单位1换算],q.[单位2换算],q.[单位3换算] "
    "FROM [商品信息] i LEFT JOIN [商品数量] q ON q.[商品编号]=i.[商品编号] WHERE i.[商品编号]=?");

const PlainNames* g_customers = nullptr;    // 客户编号 → 客户（窗口从内存里的客户列表查）
const PlainNames* g_categories = nullptr;   // 类别编号 → 类别（同上）

// 窗口的语句直接用 SQL 读完（只读出每一行，不做表格）；name 与 goods 不是 -1 时按这一列的编号查客户名称、
// 商品资料（商品资料每个商品另查一次，类别名称在内存里查）；category 不是 -1 时按这一列查类别名称
struct Plain {
    QString sql;
    QStringList binds;
    int name = -1, goods = -1, category = -1;
};

void raw(sqlite3* db, const std::vector<Plain>& sqls)
{
    PlainStatement goodsInfo(db, kGoodsInfo);
    for (const Plain& q : sqls) {
        QByteArray lastGoods;
        plain_read(db, q.sql, q.binds, [&](sqlite3_stmt* row) {
            if (q.name >= 0) g_customers->find(row, q.name);
            if (q.category >= 0) g_categories->find(row, q.category);
            if (q.goods >= 0) {
                const QByteArray code(reinterpret_cast<const char*>(sqlite3_column_text(row, q.goods)));
                if (code == lastGoods) return;
                lastGoods = code;
                goodsInfo.run({QString::fromUtf8(code)}, [](sqlite3_stmt* info) { g_categories->find(info, 2); });
            }
        });
    }
}

// 窗口刷新三月份与同样的语句比
template <class W>
void measure(const char* name, W& w, sqlite3* db, const std::vector<Plain>& sqls)
{
    w.txtsj1->setText(QStringLiteral("2024年03月01日"));
    w.txtsj2->setText(QStringLiteral("2024年03月31日"));
    const Compared c = compare_cpu([&] { raw(db, sqls); }, [&] { w.cmdref_Click(); });
    print_compared(QStringLiteral("report ") + QString::fromUtf8(name), c, QStringLiteral("%1 rows").arg(w.msf->rows()));
}

// 经营报表的七个和：表、日期字段、一类记录的条件
std::vector<Plain> business_sums()
{
    const char* const sums[][3] = {
        {"SELECT sum([合计金额]),sum([已收款]) FROM [批发总表]", "日期", " AND [退货]=0 AND [状态]='有效'"},
        {"SELECT sum([合计金额]),sum([已收款]) FROM [批发总表]", "日期", " AND [退货]=1 AND [状态]='有效'"},
        {"SELECT sum([合计金额]),sum([已付款]) FROM [进货总表]", "日期", " AND [退货]=0 AND [状态]='有效'"},
        {"SELECT sum([合计金额]),sum([已付款]) FROM [进货总表]", "日期", " AND [退货]=1 AND [状态]='有效'"},
        {"SELECT sum(CASE WHEN [成本价]>0 THEN [成本价] END),sum(CASE WHEN [成本价]<0 THEN [成本价] END) FROM [盘点记录表]",
         "盘点时间", ""},
        {"SELECT sum(CASE WHEN [内容]='销售' THEN [入金] END),sum(CASE WHEN [内容]='退货' THEN [出金] END),"
         "sum(CASE WHEN [内容]='入金' THEN [入金] END),sum(CASE WHEN [内容]='出金' THEN [出金] END) FROM [出入金记录]",
         "时间", ""},
        {"SELECT sum(CASE WHEN [单据类型]='借进单' THEN [金额] END),sum(CASE WHEN [单据类型]='借进还出单' THEN [金额] END),"
         "sum(CASE WHEN [单据类型]='借出单' THEN [金额] END),sum(CASE WHEN [单据类型]='借出还回单' THEN [金额] END) "
         "FROM [借进出单]",
         "日期", ""},
    };
    std::vector<Plain> out;
    for (const auto& s : sums)
        out.push_back({QStringLiteral("%1 WHERE [%2]>=? AND [%2]<?%3").arg(QString::fromUtf8(s[0]), QString::fromUtf8(s[1]),
                                                                          QString::fromUtf8(s[2])),
                       kMarch});
    return out;
}

// 商品销售表：一种记录（cond）的金额与数量1..3 的和
QString goods_sums(const QString& cond)
{
    return QStringLiteral(",sum(CASE WHEN %1 THEN [金额] END),sum(CASE WHEN %1 THEN [数量1] END),"
                          "sum(CASE WHEN %1 THEN [数量2] END),sum(CASE WHEN %1 THEN [数量3] END)").arg(cond);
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
    const PlainNames customers(s, QStringLiteral("SELECT [客户编号],[客户] FROM [客户信息]"));
    const PlainNames categories(s, QStringLiteral("SELECT [类别编号],[类别] FROM [类别] WHERE [项目]='商品'"));
    g_customers = &customers;
    g_categories = &categories;

    const QString byDate = QStringLiteral("[日期]>=? AND [日期]<?"), byTime = QStringLiteral("[时间]>=? AND [时间]<?");
    {
        frmywyxshzb_kh w;
        w.cmbywy->setEditText(QStringLiteral("业务员1"));
        w.optall->setChecked(true);
        measure("frmywyxshzb_kh", w, s,
                {{QStringLiteral("SELECT [单位编号],sum([收款金额]) FROM [收款单] WHERE %1 AND [单位类型]='客户' "
                                 "AND [单据类型]='应收款' GROUP BY [单位编号]").arg(byDate), kMarch},
                 {QStringLiteral("SELECT [单位编号],sum([付款金额]) FROM [付款单] WHERE %1 AND [单位类型]='客户' "
                                 "AND [单据类型]='应付款' GROUP BY [单位编号]").arg(byDate), kMarch},
                 {QStringLiteral("SELECT [客户编号],sum(CASE WHEN [退货]=0 THEN [合计金额] END),"
                                 "sum(CASE WHEN [退货]=1 THEN [合计金额] END) FROM [批发总表] "
                                 "WHERE [状态]<>'作废' AND [业务员]=? AND %1 GROUP BY [客户编号] ORDER BY [客户编号]").arg(byDate),
                  kY1March, 0}});
    }
    {
        frmywyxsmxb_kh w;
        w.cmbywy->setEditText(QStringLiteral("业务员1"));
        w.optall->setChecked(true);
        measure("frmywyxsmxb_kh", w, s,
                {{QStringLiteral("SELECT [客户编号],[客户流水号],[当日流水号],[批发单编号],[合计金额],[退货],[日期] "
                                 "FROM [批发总表] WHERE [状态]<>'作废' AND [业务员]=? AND %1 "
                                 "ORDER BY [客户编号],[日期],[当日流水号],[客户流水号]").arg(byDate),
                  kY1March, 0}});
    }
    {
        frmywysphzb w;
        w.cmbywy->setEditText(QStringLiteral("业务员1"));
        measure("frmywysphzb", w, s,
                {{QStringLiteral("SELECT [商品编号],sum([销售数量]),sum([销售退货数量]),sum([进货数量]),sum([进货退货数量]),"
                                 "sum([销售金额]),sum([销售退货金额]),sum([进货金额]),sum([进货退货金额]) FROM [业务员商品记录] "
                                 "WHERE [业务员]=? AND %1 GROUP BY [商品编号] ORDER BY [商品编号]").arg(byTime),
                  kY1March, -1, 0}});
    }
    {
        frmywyspmxb w;
        w.cmbywy->setEditText(QStringLiteral("业务员1"));
        measure("frmywyspmxb", w, s,
                {{QStringLiteral("SELECT [商品编号],[销售数量],[销售退货数量],[进货数量],[进货退货数量],"
                                 "[销售金额],[销售退货金额],[进货金额],[进货退货金额],[业务类型],[时间],[单据编号] "
                                 "FROM [业务员商品记录] WHERE [业务员]=? AND %1 ORDER BY [商品编号],[时间]").arg(byTime),
                  kY1March, -1, 0}});
    }
    {
        frmjybb w;
        measure("frmjybb", w, s, business_sums());
    }
    // 商品销售表：全部商品（按窗口的次序）连同资料，客户名称按批发单的客户编号
    const QString allGoods = QStringLiteral(
        "SELECT i.[商品编号],i.[商品名称],i.[规格型号],i.[类别],q.[单位1],q.[单位2],q.[单位3],q.[单位1换算],q.[单位2换算],q.[单位3换算] "
        "FROM [商品信息] i LEFT JOIN [商品数量] q ON q.[商品编号]=i.[商品编号] ORDER BY %1");
    const QString headDate = QStringLiteral("h.[状态]<>'作废' AND h.[日期]>=? AND h.[日期]<?");
    {
        frmspxshzb w;
        measure("frmspxshzb", w, s,
                {{QStringLiteral("SELECT sp") + goods_sums(QStringLiteral("th=0")) + goods_sums(QStringLiteral("th=1")) +
                      QStringLiteral(" FROM (SELECT d.[商品编号] AS sp,h.[退货] AS th,d.[金额] AS [金额],d.[数量1] AS [数量1],"
                                     "d.[数量2] AS [数量2],d.[数量3] AS [数量3] FROM [批发明细表] d JOIN [批发总表] h "
                                     "ON h.[批发单编号]=d.[批发单编号] WHERE %1) GROUP BY sp").arg(headDate),
                  kMarch},
                 {QStringLiteral("SELECT [商品编号]") + goods_sums(QStringLiteral("[内容]='销售'")) +
                      goods_sums(QStringLiteral("[内容]='退货'")) +
                      QStringLiteral(" FROM [零售记录] WHERE %1 GROUP BY [商品编号]").arg(byTime),
                  kMarch},
                 {allGoods.arg(QStringLiteral("i.[类别],i.[商品编号]")), {}, -1, -1, 3}});
    }
    {
        frmspxsmxb w;
        measure("frmspxsmxb", w, s,
                {{QStringLiteral("SELECT d.[商品编号],h.[退货],h.[单据类型],h.[日期],h.[客户编号],h.[机器编号],h.[客户流水号],"
                                 "h.[当日流水号],h.[批发单编号],d.[单价],d.[金额],d.[数量1],d.[数量2],d.[数量3] "
                                 "FROM [批发明细表] d JOIN [批发总表] h ON h.[批发单编号]=d.[批发单编号] WHERE %1 "
                                 "ORDER BY d.[商品编号],h.[退货],h.[批发单编号]").arg(headDate),
                  kMarch, 4},
                 {QStringLiteral("SELECT [商品编号],[内容],[时间],[机器编号],[单据编号],[单价],[金额],[数量1],[数量2],[数量3] "
                                 "FROM [零售记录] WHERE %1 ORDER BY [商品编号],[内容]='退货'").arg(byTime),
                  kMarch},
                 {allGoods.arg(QStringLiteral("i.[商品编号]")), {}, -1, -1, 3}});
    }
    return 0;
}
