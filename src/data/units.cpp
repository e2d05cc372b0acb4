/*
 * Converts stock quantities between a total in the smallest unit and counts in three units,
 * subtracts with borrowing, and writes quantities and packaging as text. The get_ functions read a
 * product's row and hand it to the _text functions, which work on rows already read. Those in turn
 * rely on conv_dwsl for splitting and on dwsl_text for each number.
 */
#include "data/units.h"
#include "data/db.h"
#include "platform/dao/convention.h"
#include "platform/ui/prompt.h"

void conv_dwsl(Money& total, Money f1, Money f2, Money f3, Money& c1, Money& c2, Money& c3)
{
    // 按精确的商取整（向零），从总数里减去同样的数，各部分不会与总数异号
    auto take = [&](Money unit) {
        // Both raw values carry the same scale, so their integer quotient is a whole count of
        // units, truncated toward zero.
        const int64_t q = total.raw() / unit.raw();
        total -= Money::fromRaw(q * unit.raw());
        return Money::fromInt(q);
    };
    const Money d = f1 * f2;
    // The largest unit goes first because take lowers total for the next step. With f1 = 12 and f2
    // = 10, 150.5 gives c3 = 1, then c2 = 2 from 30.5, and leaves c1 = 6.5. The product is tested
    // as well, since it is the divisor.
    c3 = (!f3.isZero() && !d.isZero()) ? take(d) : Money();
    c2 = (!f2.isZero() && !f1.isZero()) ? take(f1) : Money();
    c1 = total;
}

void calc_dwsl_jw(Money need, Money have, Money factor, Money& rest, Money& borrowed, Money guard)
{
    if (guard.isZero() || need <= have) {
        rest = have - need;
        borrowed = Money();
        return;
    }
    const Money gap = need - have;
    int64_t q = 0;
    // Need 5, have 2, factor 12: the gap of 3 gives q = 0 with a remainder, so one is borrowed and
    // rest is 12 - 3 = 9. A zero factor borrows nothing and leaves rest negative.
    if (!factor.isZero()) {          // 向上取整：有一点不够也借一个
        q = gap.raw() / factor.raw();
        if (gap.raw() % factor.raw() != 0 && (gap.raw() > 0) == (factor.raw() > 0)) ++q;
    }
    borrowed = Money::fromInt(q);
    rest = Money::fromRaw(q * factor.raw()) - gap;
}

void calc_dwsl_ce(Money& a1, Money& a2, Money& a3, Money f1, Money f2, Money f3, Money& b1, Money& b2, Money& b3)
{
    Money rest, borrowed;
    // The guard is the next unit's own factor. The loan is charged to a2 before unit 2 is settled,
    // so borrowing can cascade: with factors 12, 10, 1, (2, 0, 1) minus (5, 0, 0) becomes (9, 9,
    // 0).
    calc_dwsl_jw(b1, a1, f1, rest, borrowed, f2);
    a1 = rest;
    a2 -= borrowed;
    calc_dwsl_jw(b2, a2, f2, rest, borrowed, f3);
    a2 = rest;
    a3 -= borrowed;
    a3 -= b3;
    b1 = a1;
    b2 = a2;
    b3 = a3;
}

// 四位小数去掉末尾的 0（同 toString(4) 再去 0）：数量一张报表要写几万个，逐位直接写
QString dwsl_text(Money v)
{
    static_assert(Money::Scale == 10000);
    const int64_t raw = v.raw();
    // Negating in unsigned arithmetic also covers the smallest int64_t, whose magnitude doesn't
    // fit in a signed value.
    uint64_t mag = raw < 0 ? uint64_t(0) - uint64_t(raw) : uint64_t(raw);
    char buf[32];
    char* end = buf + sizeof buf;
    char* p = end;
    int frac = int(mag % 10000);
    mag /= 10000;
    if (frac != 0) {
        // digits counts the places left after trimming, which keeps leading zeros: 0.0050 has frac
        // 50, becomes 5 with three digits and prints .005.
        int digits = 4;
        for (; frac % 10 == 0; frac /= 10) --digits;
        for (int i = 0; i < digits; ++i, frac /= 10) *--p = char('0' + frac % 10);
        *--p = '.';
    }
    // Runs at least once, so zero prints as 0 and a fraction keeps its leading 0.
    do {
        *--p = char('0' + mag % 10);
        mag /= 10;
    } while (mag > 0);
    if (raw < 0) *--p = '-';
    return QString::fromLatin1(p, end - p);
}

QString make_dwsl(const QStringList& units, Money c1, Money c2, Money c3)
{
    const Money counts[3] = {c1, c2, c3};
    QString s;
    // value(u) gives an empty name beyond the end of the list, so a shorter list is accepted. A
    // count whose unit has no name is left out.
    for (int u = 2; u >= 0; --u)
        if (!units.value(u).isEmpty() && !counts[u].isZero()) s += dwsl_text(counts[u]) + units.value(u);
    return s;
}

namespace {

const QString kSpslSql = QStringLiteral("SELECT * FROM [商品数量] WHERE [商品编号]=?");

QStringList unitNames(const dao::Recordset& rs)
{
    return {rs.field(QStringLiteral("单位1")).toString(), rs.field(QStringLiteral("单位2")).toString(),
            rs.field(QStringLiteral("单位3")).toString()};
}

} // namespace

QString get_spbz(const QString& code)
{
    dao::Database db = openMain();
    dao::Recordset rs = db.openRecordset(kSpslSql, dao::dbOpenSnapshot, {code});
    if (rs.eof()) return {};
    return spbz_text(rs);
}

QString spbz_text(const dao::Recordset& rs)
{
    const Money factors[3] = {rs.field(QStringLiteral("单位1换算")).toMoney(),
                              rs.field(QStringLiteral("单位2换算")).toMoney(),
                              rs.field(QStringLiteral("单位3换算")).toMoney()};
    return spbz_text(unitNames(rs), factors);
}

QString spbz_text(const QStringList& units, const Money factors[3])
{
    QString s;
    for (int u = 2; u >= 0; --u) {
        if (units.value(u).isEmpty()) continue;
        // The x goes between parts, so a missing larger unit leaves none at the front. Unlike
        // counts, a zero factor is still written.
        if (!s.isEmpty()) s += 'x';
        s += dwsl_text(factors[u]) + units.value(u);
    }
    return s;
}

QString spsl_text(const dao::Recordset& units, const dao::Recordset* counts, int mode)
{
    const Money f1 = units.field(QStringLiteral("单位1换算")).toMoney();
    const Money f2 = units.field(QStringLiteral("单位2换算")).toMoney();
    const Money f3 = units.field(QStringLiteral("单位3换算")).toMoney();
    const QStringList names = unitNames(units);
    Money c1, c2, c3;
    if (counts) {
        c1 = counts->field(QStringLiteral("数量1")).toMoney();
        c2 = counts->field(QStringLiteral("数量2")).toMoney();
        c3 = counts->field(QStringLiteral("数量3")).toMoney();
    }
    QString result = make_dwsl(names, c1, c2, c3);
    // With f1 = 12, f2 = 10 and stored counts (30, 1, 0) the total is 42. Mode 1 regroups that as
    // 3 of unit 2 and 6 of unit 1, while the default keeps 1 and 30.
    Money total = c1 + c2 * f1 + c3 * f1 * f2;
    switch (mode) {
    case 1:
        conv_dwsl(total, f1, f2, f3, c1, c2, c3);
        result = make_dwsl(names, c1, c2, c3);
        break;
    case 2:
        result = total.isZero() ? QString() : dwsl_text(total) + names[0];
        break;
    case 3:
        result = dwsl_text(total);
        break;
    default:
        break;
    }
    return result;
}

QString get_spsl(const QString& code, int mode, const QString& warehouse)
{
    QString result;
    dao::CallContext noRetry(false);
    try {
        dao::Database db = openMain();
        dao::Recordset rs = db.openRecordset(kSpslSql, dao::dbOpenSnapshot, {code});
        // An unknown product gives empty text in every mode, even mode 3.
        if (rs.eof()) return {};
        if (warehouse.isEmpty()) {
            // This row holds both the units and the overall counts, so it serves as both
            // arguments.
            result = spsl_text(rs, &rs, mode);
        } else {
            dao::Recordset ck = db.openRecordset(QStringLiteral("SELECT * FROM [kv仓库] WHERE [商品编号]=? AND [仓库]=?"),
                                                 dao::dbOpenSnapshot, {code, warehouse});
            // No row for this warehouse means zero counts: mode 3 gives "0", the other modes give
            // empty text.
            result = spsl_text(rs, ck.eof() ? nullptr : &ck, mode);
        }
    } catch (const dao::DaoError& e) {
        dao::tellAfterTransaction(QString::number(e.number()) + '\r' + e.description(), ui::vbCritical | ui::vbOKOnly,
                                  QStringLiteral("提示"));
    }
    return result;
}
