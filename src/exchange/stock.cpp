/*
 * Keeps stock counts in line with the unit factors of the goods. One path adds a change to a
 * product's row for a warehouse; the other reads the factors, splits the counts of the [kv仓库] rows
 * into three units, then totals them per product into [商品数量]. The two functions that return bool
 * work through reported, which opens a transaction layer and undoes it on a database error.
 * rebuild_spsl opens no layer itself, so its caller must have one open if a failure is to undo the
 * writes.
 */
#include "exchange/stock.h"
#include "data/db.h"
#include "data/units.h"
#include "platform/dao/batch.h"
#include "platform/dao/convention.h"
#include "platform/ui/prompt.h"
#include <QHash>
#include <array>
#include <vector>

namespace {

constexpr int kInvalidUseOfNull = 94;

struct Factors {
    Money f1, f2, f3;
};

struct Counts {
    Money c1, c2, c3;
};

// 自己的一层事务，不重试锁；出错时撤销这一层，按这几个过程的格式显示（外面还开着事务时等它结束）
bool reported(const std::function<void()>& body)
{
    dao::Engine& eng = dao::DBEngine();
    // The level is read before our own beginTrans, so the rollback loop stops at the layers the
    // caller had already opened.
    const int base = eng.transactionLevel();
    try {
        dao::CallContext noRetry(false);
        eng.beginTrans();
        body();
        eng.commitTrans();
        return true;
    } catch (const dao::DaoError& e) {
        while (eng.transactionLevel() > base) eng.rollback();
        dao::tellAfterTransaction(QString::number(e.number()) + QStringLiteral("\r\r") + e.description(),
                                  ui::vbCritical | ui::vbOKOnly, QStringLiteral("提示"));
        return false;
    }
}

// A Null factor stops the rebuild with error 94. The factors are read before the first write, so
// no row has changed by then.
Money factor(const dao::Recordset& rs, const char* name)
{
    const dao::Value v = rs.field(QString::fromUtf8(name));
    if (v.isNull()) throw dao::DaoError(kInvalidUseOfNull, QStringLiteral("无效使用 Null。"));
    return v.toMoney();
}

// Turns the counts into unit 1 and splits them afresh. With factors 12 and 10, counts 14, 9, 1
// give 14 + 108 + 120 = 242, which becomes 2, 0, 2.
Counts split(Money c1, Money c2, Money c3, const Factors& f)
{
    Money total = c1 + c2 * f.f1 + c3 * f.f1 * f.f2;
    Counts out;
    conv_sl_dw(total, f.f1, f.f2, f.f3, out.c1, out.c2, out.c3);
    return out;
}

// The values handed to write.add follow this order, with the rowid last.
const QStringList kCounts{QStringLiteral("数量1"), QStringLiteral("数量2"), QStringLiteral("数量3")};

// 表里的三个数
using Stored = std::array<dao::Value, 3>;

// Reads three neighbouring columns, so the SELECT must list 数量1..3 together and in order: from 5
// for [商品数量], from 2 for [kv仓库].
Stored storedAt(const dao::Recordset& rs, int first)
{
    return {rs.field(first), rs.field(first + 1), rs.field(first + 2)};
}

// 表里的数已经是 c：写了也不变的行不写（Null 与非数照写）
bool alreadyIs(const Stored& now, const Counts& c)
{
    const Money want[] = {c.c1, c.c2, c.c3};
    for (int k = 0; k < 3; ++k)
        if (!(now[k].isInt() || now[k].isDouble()) || now[k].toDouble() != want[k].toDouble()) return false;
    return true;
}

} // namespace

void conv_sl_dw(Money& total, Money f1, Money f2, Money f3, Money& c1, Money& c2, Money& c3)
{
    conv_dwsl(total, f1, f2, f3, c1, c2, c3);
}

bool add_stock_bg(const QString& spbh, const QString& ck, Money change)
{
    return reported([&] {
        dao::Database db = openMain();
        // LIMIT 1 lets a single row take the change if the pair occurs twice, so it is not counted
        // double. coalesce matters because Null plus a number stays Null in SQL.
        const int changed = db.execute(
            QStringLiteral("UPDATE [库存变更表] SET [数量]=coalesce([数量],0)+? "
                           "WHERE rowid=(SELECT rowid FROM [库存变更表] WHERE [商品编号]=? AND [仓库]=? LIMIT 1)"),
            {change, spbh, ck});
        if (changed == 0)
            db.execute(QStringLiteral("INSERT INTO [库存变更表] ([商品编号],[仓库],[数量]) VALUES (?,?,?)"),
                       {spbh, ck, change});
    });
}

void rebuild_spsl()
{
    dao::Database db = openMain();
    struct Product {
        int64_t rowid;
        QString code;
        Factors f;
        Stored now;
    };
    struct Written {
        int64_t rowid;
        Counts c;
    };
    // 各商品的换算（编号不分大小写）
    QHash<QString, Factors> factors;
    std::vector<Product> products;
    {
        dao::Recordset rs = db.openRecordset(
            QStringLiteral("SELECT rowid AS [rid],[商品编号],[单位1换算],[单位2换算],[单位3换算],[数量1],[数量2],[数量3] "
                           "FROM [商品数量]"),
            dao::dbOpenSnapshot);
        for (; !rs.eof(); rs.moveNext()) {
            Product r{rs.field(0).toLong(), rs.field(1).toString(), {}, storedAt(rs, 5)};
            r.f = {factor(rs, "单位1换算"), factor(rs, "单位2换算"), factor(rs, "单位3换算")};
            // If a code occurs twice, the later factors win for the warehouse rows, while each
            // product row keeps its own in r.f.
            factors.insert(r.code.toUpper(), r.f);
            products.push_back(r);
        }
    }
    // 第一遍：每个仓库行拆成三个单位
    std::vector<Written> stock;
    {
        dao::Recordset rs = db.openRecordset(
            QStringLiteral("SELECT rowid AS [rid],[商品编号],[数量1],[数量2],[数量3] FROM [kv仓库]"),
            dao::dbOpenSnapshot);
        for (; !rs.eof(); rs.moveNext()) {
            const QString code = rs.field(1).toString();
            auto f = factors.constFind(code.toUpper());
            // The rows are still being collected here, so an unknown product ends the run before
            // any warehouse row is written.
            if (f == factors.constEnd())
                throw dao::DaoError(dao::err::NoCurrentRow,
                                    QStringLiteral("无当前记录。[商品数量] 里没有商品 %1。").arg(code));
            const Counts c = split(rs.field(2).toMoney(), rs.field(3).toMoney(), rs.field(4).toMoney(), *f);
            if (!alreadyIs(storedAt(rs, 2), c)) stock.push_back({rs.field(0).toLong(), c});
        }
    }
    {
        dao::BatchWrite write(db, dao::BatchWrite::UpdateByRowid, QStringLiteral("kv仓库"), kCounts);
        for (const Written& r : stock) write.add({r.c.c1, r.c.c2, r.c.c3, r.rowid});
        // The rows must be out before the next SELECT sums the same table.
        write.flush();
    }
    // 第二遍：每个商品按它各仓库行的合计
    QHash<QString, Counts> sums;
    {
        dao::Recordset rs = db.openRecordset(
            QStringLiteral("SELECT [商品编号],sum([数量1]),sum([数量2]),sum([数量3]) FROM [kv仓库] GROUP BY [商品编号]"),
            dao::dbOpenSnapshot);
        for (; !rs.eof(); rs.moveNext())
            sums.insert(rs.field(0).toString().toUpper(),
                        {rs.field(1).toMoney(), rs.field(2).toMoney(), rs.field(3).toMoney()});
    }
    dao::BatchWrite write(db, dao::BatchWrite::UpdateByRowid, QStringLiteral("商品数量"), kCounts);
    for (const Product& p : products) {
        // A product without warehouse rows gets a default Counts and is still recalculated, not
        // skipped.
        const Counts s = sums.value(p.code.toUpper());
        // Sums of split counts can overflow a unit: 7 and 8 of unit 1 make 15, which at factor 12
        // becomes 3 and 1 of unit 2.
        const Counts c = split(s.c1, s.c2, s.c3, p.f);
        if (!alreadyIs(p.now, c)) write.add({c.c1, c.c2, c.c3, p.rowid});
    }
    write.flush();
}

bool calc_spsl()
{
    return reported(rebuild_spsl);
}
