/*
 * Fills the month-end tables of one month: stock, customer accounts, supplier accounts and the
 * amounts by subject from two reports. The first three start from the nearest earlier table of
 * their own kind, if there is one, and add the movements dated after it and before the first day
 * of the next month. Partner sums are grouped in SQL, matched by upper-cased code and added as
 * Money. The month's tables must already exist, since the code only inserts into them, and both
 * reports are calculated before their lines are stored.
 */
#include "closing/jz_filldata.h"
#include "closing/jzb.h"
#include "dialogs/proc_loader.h"
#include "statements/jz_lines.h"
#include <QDate>
#include <QDateTime>
#include <QHash>

namespace closing {

using dao::Money;

namespace {

// 一种月结存表的期间：起点（本月之前最近一张可用的同种表，nearest_snapshot_before）以后到 N（下月第一天）之前；
// 没有起点时从头
struct Period {
    std::optional<SnapshotBase> base;
    QDate n;
    // 日期字段的条件与参数：[field]<N，有起点时再加 [field]>=起点以后的第一天
    QString where(const char* field) const
    {
        const QString name = QString::fromUtf8(field);
        // The upper end is exclusive: for March 2024 n is 2024-04-01, so a row at 23:59 on the
        // 31st still counts. With a base whose after() is 2024-02-01, February and March are added
        // up.
        return base ? QStringLiteral("[%1]>=? AND [%1]<?").arg(name) : QStringLiteral("[%1]<?").arg(name);
    }
    dao::Params params(dao::Params more = {}) const
    {
        dao::Params p;
        // The values follow the order of the question marks in where(): start, then end, then
        // whatever the caller puts after them.
        if (base) p.push_back(QDateTime(base->after(), QTime(0, 0)));
        p.push_back(QDateTime(n, QTime(0, 0)));
        p.insert(p.end(), more.begin(), more.end());
        return p;
    }
};

Period periodOf(dao::Database& db, JzTable kind, int year, int month)
{
    return {nearest_snapshot_before(db, kind, year, month), QDate(year, month, 1).addMonths(1)};
}

// 编号（不分大小写）→ 几个合计
using Sums = QHash<QString, std::vector<Money>>;

// Filling a Sums and looking something up in it must both go through this, because at() does no
// conversion of its own and takes a code it cannot find as zero.
QString key(const QString& a) { return a.toUpper(); }

// 分组的合计查询：第一列是编号，其余是金额
Sums grouped(dao::Database& db, const QString& sql, const dao::Params& p)
{
    Sums out;
    dao::Recordset rs = db.openRecordset(sql, dao::dbOpenSnapshot, p);
    const int n = rs.fieldCount();
    for (; !rs.eof(); rs.moveNext()) {
        std::vector<Money> v;
        for (int i = 1; i < n; ++i) v.push_back(rs.field(i).toMoney());
        out.insert(key(rs.field(0).toString()), std::move(v));
    }
    return out;
}

Money at(const Sums& s, const QString& k, size_t i = 0)
{
    const auto it = s.constFind(k);
    return it == s.cend() ? Money() : it->at(i);
}

// 起点的月结存表的各行（没有起点时为空）
Sums previous(dao::Database& db, JzTable kind, const Period& p, const QString& select)
{
    if (!p.base) return {};
    return grouped(db, select.arg(p.base->table(kind)), {});
}

// 一个额外行（零售、其它收入、费用支出）的累计：起点的 应收款 / 应付款 表里这一行的合计金额（没有起点时 0）
// 加起点以后到下月第一天之前 table 的金额之和（每一行按存的符号）
Money extraTotal(dao::Database& db, JzTable kind, const char* code, const char* table, const char* dateField, int year, int month)
{
    // The base row holds the total up to its own month, so only what came later is summed. With
    // 5000 in the base and amounts of 300 and -50 since then, the result is 5250.
    const Period p = periodOf(db, kind, year, month);
    Money before;
    if (p.base)
        before = db.scalar(QStringLiteral("SELECT [合计金额] FROM [%1] WHERE [%2]=? LIMIT 1")
                               .arg(p.base->table(kind), kind == JzTable::Ysk ? QStringLiteral("客户编号") : QStringLiteral("供应商编号")),
                           {QString::fromUtf8(code)})
                     .toMoney();
    return before + db.scalar(QStringLiteral("SELECT sum([金额]) FROM [%1] WHERE ").arg(QString::fromUtf8(table)) +
                                  p.where(dateField),
                              p.params())
                        .toMoney();
}

// 月末的库存：起点的结存表与起点以后到 N 之前的库存动态里出现的每一对（商品编号、仓库，不分大小写）一行，
// 按对排；两边的合计各自读出、按 Money 相加。不看 [kv仓库]：那是店里当前的库存，不是月末的
void fillStock(dao::Database& db, int year, int month)
{
    const Period p = periodOf(db, JzTable::Jc, year, month);
    QString rows = QStringLiteral("SELECT [商品编号] AS bh,[仓库] AS ck,[数量] AS sl,[金额] AS je,1 AS moved FROM [库存动态表] WHERE ") +
                   p.where("日期");
    // Only the movements part has question marks, so p.params() fits with or without the base part
    // in front.
    if (p.base)
        rows.prepend(QStringLiteral("SELECT [商品编号] AS bh,[仓库] AS ck,[数量] AS sl,[金额] AS je,0 AS moved FROM [%1] UNION ALL ")
                         .arg(p.base->table(JzTable::Jc)));
    dao::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT bh,ck,sum(sl) FILTER (WHERE moved=0),sum(je) FILTER (WHERE moved=0),sum(sl) FILTER (WHERE moved=1),"
                       "sum(je) FILTER (WHERE moved=1) FROM (%1) GROUP BY bh,ck ORDER BY bh,ck")
            .arg(rows),
        dao::dbOpenSnapshot, p.params());
    dialogs::ProcRun proc(false);
    proc.start(dialogs::ProcRun::kUnknownTotal, QStringLiteral("仓库"));
    const QString insert =
        QStringLiteral("INSERT INTO [%1] ([商品编号],[仓库],[数量],[金额]) VALUES (?,?,?,?)").arg(jz_table(JzTable::Jc, year, month));
    for (int i = 1; !rs.eof(); rs.moveNext(), ++i) {
        proc.step(i);
        // Fields 2 and 3 are the base's quantity and amount, 4 and 5 those of the movements: 10 in
        // the base and -3 moved gives 7.
        db.execute(insert, {rs.field(0), rs.field(1), rs.field(2).toMoney() + rs.field(4).toMoney(),
                            rs.field(3).toMoney() + rs.field(5).toMoney()});
    }
}

// 客户与供应商两边的不同之处
struct Side {
    JzTable kind;
    const char* partners;       // [客户信息]
    const char* code;           // 客户编号
    const char* paid;           // 已收款
    const char* owed;           // 应收款
    const char* documents;      // [批发总表]
    const char* partnerType;    // 客户
    const char* inTable;        // 收款单：加到已收款
    const char* inAmount;
    const char* inKind;         // 单据类型
    const char* outTable;       // 付款单：从已收款减去
    const char* outAmount;
    const char* outKind;
};

// The two sides mirror each other: 收款单 adds to the paid amount for customers and takes away from
// it for suppliers. For customers 应收款 appears twice, as a column name in owed and as a value of
// [单据类型] in inKind.
const Side kCustomers{JzTable::Ysk, "客户信息", "客户编号", "已收款", "应收款", "批发总表", "客户",
                      "收款单", "收款金额", "应收款", "付款单", "付款金额", "应付款"};
const Side kSuppliers{JzTable::Yfk, "供应商信息", "供应商编号", "已付款", "应付款", "进货总表", "供应商",
                      "付款单", "付款金额", "应付款", "收款单", "收款金额", "应收款"};

void fillPartners(dao::Database& db, const Side& s, int year, int month)
{
    const QString code = QString::fromUtf8(s.code), type = QString::fromUtf8(s.partnerType);
    const Period p = periodOf(db, s.kind, year, month);
    // The last argument puts %1 back into the text, leaving a place that previous() fills with the
    // name of the base's table. The columns after the code are total, rounding and paid, which are
    // positions 0, 1 and 2 below.
    const Sums prev = previous(db, s.kind, p,
                               QStringLiteral("SELECT [%1],[合计金额],[去零金额],[%2] FROM [%3] GROUP BY 1")
                                   .arg(code, QString::fromUtf8(s.paid), QStringLiteral("%1")));
    const Sums docs = grouped(db,
                              QStringLiteral("SELECT [%1],sum([合计金额]) FROM [%2] WHERE ").arg(code, QString::fromUtf8(s.documents)) +
                                  p.where("日期") + QStringLiteral(" AND [状态]='有效' GROUP BY 1"),
                              p.params());
    auto byPartner = [&](const char* table, const char* amount, const QString& extra, const dao::Params& more) {
        return grouped(db,
                       QStringLiteral("SELECT [单位编号],sum([%1]) FROM [%2] WHERE [单位类型]=? %3 AND ")
                               .arg(QString::fromUtf8(amount), QString::fromUtf8(table), extra) +
                           p.where("日期") + QStringLiteral(" GROUP BY 1"),
                       [&] {
                           // The partner type and the extra condition stand before the period in
                           // the SQL, so their values go first; p.params(more) would put them
                           // last.
                           dao::Params q{type};
                           q.insert(q.end(), more.begin(), more.end());
                           const dao::Params d = p.params();
                           q.insert(q.end(), d.begin(), d.end());
                           return q;
                       }());
    };
    const Sums ql = byPartner("去零记录", "去零金额", {}, {});
    const QString kindIs = QStringLiteral("AND [单据类型]=?");
    const Sums in = byPartner(s.inTable, s.inAmount, kindIs, {QString::fromUtf8(s.inKind)});
    const Sums out = byPartner(s.outTable, s.outAmount, kindIs, {QString::fromUtf8(s.outKind)});

    const QString insert = QStringLiteral("INSERT INTO [%1] ([%2],[合计金额],[去零金额],[%3],[%4]) VALUES (?,?,?,?,?)")
                               .arg(jz_table(s.kind, year, month), code, QString::fromUtf8(s.paid), QString::fromUtf8(s.owed));
    dao::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT [%1] FROM [%2] ORDER BY rowid").arg(code, QString::fromUtf8(s.partners)), dao::dbOpenSnapshot);
    for (; !rs.eof(); rs.moveNext()) {
        const QString k = key(rs.field(0).toString());
        const Money hj = at(prev, k, 0) + at(docs, k);
        const Money q = at(prev, k, 1) + at(ql, k);
        const Money paid = at(prev, k, 2) + at(in, k) - at(out, k);
        // The owed amount is worked out afresh, not carried over. With 1000 total, 5 rounding and
        // 600 paid in the base, then 200 of documents, 300 received and 50 paid back, the new
        // total is 1200, paid is 850 and 345 is owed.
        db.execute(insert, {rs.field(0), hj, q, paid, hj - paid - q});
    }
}

void extraRow(dao::Database& db, JzTable kind, int year, int month, const char* code, Money total)
{
    const bool ysk = kind == JzTable::Ysk;
    // These rows carry no debt: the total is also entered as paid, so with rounding and owed at 0,
    // owed = total - paid - rounding holds here too.
    db.execute(QStringLiteral("INSERT INTO [%1] ([%2],[合计金额],[去零金额],[%3],[%4]) VALUES (?,?,0,?,0)")
                   .arg(jz_table(kind, year, month), ysk ? QStringLiteral("客户编号") : QStringLiteral("供应商编号"),
                        ysk ? QStringLiteral("已收款") : QStringLiteral("已付款"), ysk ? QStringLiteral("应收款") : QStringLiteral("应付款")),
               {QString::fromUtf8(code), total, total});
}

} // namespace

Money calc_jz_ls(dao::Database& db, int year, int month)
{
    return extraTotal(db, JzTable::Ysk, "零售", "零售记录", "时间", year, month);
}

Money calc_jz_qtsr(dao::Database& db, int year, int month)
{
    return extraTotal(db, JzTable::Ysk, "其它收入", "其它收入", "日期", year, month);
}

Money calc_jz_fyzc(dao::Database& db, int year, int month)
{
    return extraTotal(db, JzTable::Yfk, "费用支出", "费用支出", "日期", year, month);
}

bool jz_filldata(dao::Database& db, int year, int month)
{
    fillStock(db, year, month);
    fillPartners(db, kCustomers, year, month);
    // The code has to be the one calc_jz_ls looks up, since a later month reads its base total
    // back from this row.
    extraRow(db, JzTable::Ysk, year, month, "零售", calc_jz_ls(db, year, month));
    extraRow(db, JzTable::Ysk, year, month, "其它收入", calc_jz_qtsr(db, year, month));
    fillPartners(db, kSuppliers, year, month);
    extraRow(db, JzTable::Yfk, year, month, "费用支出", calc_jz_fyzc(db, year, month));

    // 两张报表都算好再写：报表先看本月的 记帐凭证 表，那时它还是空的，就从起点的月结存数（没有时从头）算
    const QString monthText = jz_month_text(year, month);
    const auto zcfz = zcfzb_jz_lines(monthText, false);
    // The stock and partner rows have been inserted by now and nothing here takes them out again,
    // so undoing them is left to the caller.
    if (!zcfz) return false;
    const auto syb = syb_jz_lines(monthText, false);
    if (!syb) return false;
    const QString insert =
        QStringLiteral("INSERT INTO [%1] ([科目编号],[金额]) VALUES (?,?)").arg(jz_table(JzTable::Jzpz, year, month));
    for (const auto* lines : {&*zcfz, &*syb})
        for (const JzAmount& l : *lines) db.execute(insert, {l.code, l.je});
    return true;
}

} // namespace closing
