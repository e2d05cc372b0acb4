#include "statements/zcfzb.h"
#include "statements/line_sums.h"
#include "statements/period_sums.h"
#include "statements/statement_refresh.h"
#include <QHash>
#include <map>

using dao::Money;

namespace {

const QString kLr = QStringLiteral("__本年利润");
const QString kBankTotal = QStringLiteral("__全部银行存款合计");

void take(std::vector<ZcfzLine>& side, const Chart& chart, const QString& head, ZcfzLine::Kind kind,
          const QString& skip = {})
{
    for (int k : chart.branch(head)) {
        const Lb& e = chart.at(k);
        if (!skip.isEmpty() && e.bh == skip) continue;
        side.push_back({kind, indented_name(e), e.bh, e.cc, k, std::nullopt});
    }
}

// 一行的期末数：年结存删掉的日子里只是本月的月结存数；快照方式先看本月的月结存数，不为零就是它；
// 否则 p.start() 以后的发生加之前的数（起点的月结存数，从头算时期初值）
Money figure(SumReader& s, const StatementPeriod& p, const QString& code, const std::function<Money()>& movement)
{
    if (p.yearEnded) return get_km_jz(s, code, p.year(), p.mon(), 0, false);
    if (p.snapshot) {
        const Money own = get_km_jz(s, code, p.year(), p.mon(), 0, false);
        if (!own.isZero()) return own;
    }
    return movement() + get_km_before(s, code, p, false);
}

// 一边的有下级的第二层科目：科目树里它下面层次 3 以下的各行之和（只算自己的下级；上级不在这一边的行，
// 如本年利润的下级，不算进别的行）
void parent_sums(std::vector<ZcfzLine>& side, const Chart& chart)
{
    QHash<int, size_t> lineOf;      // 第二层科目的条目 → 它的行
    for (size_t i = 0; i < side.size(); ++i)
        if (side[i].cc == 2 && side[i].entry >= 0) lineOf.insert(side[i].entry, i);
    std::map<size_t, Money> sums;
    for (const ZcfzLine& l : side) {
        if (l.cc < 3 || l.entry < 0) continue;
        int up = chart.parent(l.entry);
        while (up >= 0 && chart.at(up).cc > 2) up = chart.parent(up);
        if (const auto it = lineOf.constFind(up); it != lineOf.cend()) sums[*it] += l.je.value_or(Money());
    }
    for (const auto& [i, sum] : sums) side[i].je = sum;
}

} // namespace

Zcfzb zcfzb_lines(const Chart& chart)
{
    Zcfzb t;
    take(t.zc, chart, QStringLiteral("__资产类"), ZcfzLine::Asset);
    take(t.fzqy, chart, QStringLiteral("__负债类"), ZcfzLine::Liability);
    take(t.fzqy, chart, QStringLiteral("__权益类"), ZcfzLine::Equity, kLr);
    const int lr = chart.find(kLr);
    t.fzqy.push_back({ZcfzLine::OpeningCapital, QStringLiteral("      期初资本"), QStringLiteral("__期初资本"), 2, -1, {}});
    t.fzqy.push_back({ZcfzLine::Profit, QStringLiteral("      ") + (lr >= 0 ? chart.at(lr).mc : QString()), kLr, 2, -1, {}});
    return t;
}

void zcfzb_fill(Zcfzb& t, const Chart& chart, SumReader& s, const StatementPeriod& p)
{
    if (p.yearEnded) require_year_end_snapshots(s, p, false);
    const QDate from = p.start(), n = p.next, e = p.last();
    Money zc, fz, qy;
    for (size_t i = 0; i < t.zc.size(); ++i) {
        ZcfzLine& l = t.zc[i];
        if (i == 0 || chart.hasChildren(l.entry)) continue;
        const int up = chart.parent(l.entry);
        const QString& code = l.bh;
        l.je = figure(s, p, code, [&] {
            if (code == QStringLiteral("__现金")) return calc_yhzh_je(s, QStringLiteral("现金"), from, n);
            if (up >= 0 && chart.at(up).bh == kBankTotal) return calc_yhzh_je(s, chart.at(l.entry).mc.trimmed(), from, n);
            if (code == QStringLiteral("__应收款合计")) return calc_kh_ysk(s, {}, from, e);
            if (code == QStringLiteral("__库存商品总值合计"))
                return calc_kmje_jd(s, code, from, n) + calc_kcdt_je(s, from, n);
            if (code == QStringLiteral("__借出商品")) return calc_jcd_je(s, from, n);
            return calc_kmje_jd(s, code, from, n);
        });
        zc += *l.je;
    }
    for (size_t i = 0; i < t.fzqy.size(); ++i) {
        ZcfzLine& l = t.fzqy[i];
        if (l.entry < 0 || l.isClass() || chart.hasChildren(l.entry)) continue;
        const QString& code = l.bh;
        if (l.kind == ZcfzLine::Liability) {
            l.je = figure(s, p, code, [&] {
                if (code == QStringLiteral("__应付款合计")) return calc_gys_yfk(s, {}, from, e);
                if (code == QStringLiteral("__借入商品")) return calc_jjd_je(s, from, n);
                return -calc_kmje_jd(s, code, from, n);
            });
            fz += *l.je;
        } else {
            l.je = figure(s, p, code, [&] { return calc_kmje_dj(s, code, from, n); });
            qy += *l.je;
        }
    }
    // 年结存改了期初值：那以前的月份用当时存下的期初资本
    t.qczb = p.yearEnded ? get_km_jz(s, QStringLiteral("__期初资本"), p.year(), p.mon(), 0, false) : calc_qczb_je(s, chart);
    t.lr = zc - fz - qy - t.qczb;

    if (!t.zc.empty()) t.zc.front().je = zc;
    t.zcTotal = zc;
    for (ZcfzLine& l : t.fzqy) {
        if (l.kind == ZcfzLine::Liability && l.isClass()) l.je = fz;
        if (l.kind == ZcfzLine::Equity && l.isClass()) l.je = qy + t.lr + t.qczb;
        if (l.kind == ZcfzLine::OpeningCapital) l.je = t.qczb;
        if (l.kind == ZcfzLine::Profit) l.je = t.lr;
    }
    t.fzqyTotal = t.lr + fz + qy + t.qczb;
    parent_sums(t.zc, chart);
    parent_sums(t.fzqy, chart);
}

Money calc_qczb_je(SumReader& s, const Chart& chart)
{
    const Money kc = s.sum(QStringLiteral("SELECT sum([金额]) FROM [库存动态表] WHERE [业务]='期初建帐'"));
    const Money ys = s.sum(QStringLiteral("SELECT sum([合计金额]) FROM [批发总表] WHERE [客户流水号]=0 AND [当日流水号]=0"));
    const Money yf = s.sum(QStringLiteral("SELECT sum([合计金额]) FROM [进货总表] WHERE [供应商流水号]=0 AND [当日流水号]=0"));
    const Money xj = s.sum(QStringLiteral("SELECT sum([收款金额]) FROM [收款单] WHERE [单据类型]='现金银行期初建帐'"));
    const auto& wl = s.sums(QStringLiteral("SELECT sum([期初收入]),sum([期初支出]) FROM [往来单位信息]"));

    QHash<QString, QString> classOf;        // 编号（大写）→ 所在的类
    for (int i = chart.size(); i-- > 0;) classOf.insert(chart.at(i).bh.toUpper(), chart.classOf(i));
    const QStringList classes{QStringLiteral("__资产类"), QStringLiteral("__负债类"), QStringLiteral("__权益类"),
                              QStringLiteral("__收入类"), QStringLiteral("__支出类")};
    Money km;
    bool after = false;                     // 已过了 __负债类 那一行（编号不在科目表里的行按位置分）
    dao::Recordset rs = s.db().openRecordset(
        QStringLiteral("SELECT [科目编号],[金额] FROM [资产负债权益期初] ORDER BY [id]"), dao::dbOpenSnapshot);
    for (; !rs.eof(); rs.moveNext()) {
        const QString code = rs.field(0).toString();
        const Money je = rs.field(1).toMoney();
        if (code.compare(QStringLiteral("__负债类"), Qt::CaseInsensitive) == 0) after = true;
        if (classes.contains(code, Qt::CaseInsensitive)) continue;
        if (code.compare(QStringLiteral("__待摊费用"), Qt::CaseInsensitive) == 0) {
            km += je;
            continue;
        }
        const auto it = classOf.constFind(code.toUpper());
        const QString cls = it == classOf.cend() ? (after ? classes[1] : classes[0]) : *it;
        if (cls == classes[0]) km += je;
        else if (cls == classes[1] || cls == classes[2]) km -= je;
    }
    return kc + ys - yf + (wl[0] - wl[1]) + xj + km;
}

bool zcfzb_refresh(Zcfzb& t, const QString& monthText, bool firstClosing)
{
    return refresh_statement(t, &zcfzb_lines, &zcfzb_fill, monthText, firstClosing);
}
