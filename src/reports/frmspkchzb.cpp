/*
 * Computes opening stock, receipts, issues and closing stock per goods for a period and shows them
 * with a total row. opening_of picks the starting balance and the journal days to read, journal
 * sums those days, and each_goods_stock walks goods, snapshot sums and journal sums side by side.
 * That merge relies on the three queries being sorted by goods code. The window's fill gets the
 * figures through a callback, so stopping the run also stops the reading.
 */
#include "reports/frmspkchzb.h"
#include "closing/jzb.h"
#include "data/db.h"
#include "data/lookups.h"
#include "data/units.h"
#include "platform/grid/flexgrid.h"
#include "platform/window/controls.h"
#include "reports/frmspkcmxb.h"
#include "reports/margin_sql.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <optional>

namespace stock {

using dao::Money;

namespace {

// 按商品编号排好的一串合计行（第 0 列是编号）：跟着商品的次序往前读
class SumsByCode {
public:
    // The first row is read at once, so that find can compare code_ before it has moved.
    explicit SumsByCode(dao::Recordset rs) : rs_(std::move(rs)) { read(); }
    // 编号为 code 的一行（在当前行或其后）：有时停在这一行上
    const dao::Recordset* find(const QString& code)
    {
        // Rows with a Null or smaller code are passed over for good, so codes must be asked for in
        // ascending order, and code_compare must agree with the query's order. With rows A1 and
        // A3, asking for A2 stops at A3 and returns null; asking for A3 next still finds it.
        while (!rs_.eof() && (null_ || code_compare(code_, code) < 0)) {
            rs_.moveNext();
            read();
        }
        return !rs_.eof() && code_compare(code_, code) == 0 ? &rs_ : nullptr;
    }

private:
    void read()
    {
        if (rs_.eof()) return;
        const dao::Value v = rs_.field(0);
        null_ = v.isNull();
        code_ = v.toString();
    }
    dao::Recordset rs_;
    QString code_;
    bool null_ = false;
};

// 一行编号后的 n 个和；没有这一行时为 0
void read_sums(const dao::Recordset* rs, Money* out, int n)
{
    for (int i = 0; i < n; ++i) out[i] = rs ? margin::money(rs->field(1 + i)) : Money();
}

// 商品的筛选：" AND ..."（不筛时为空）与它的参数
struct GoodsWhere {
    QString conditions;
    dao::Params params;
};

// 要读的日子 [lo, hi) 只占库存动态全部日子的一小段时，只从日期的索引读这一段（再按商品编号排序），
// 读的行少；否则按商品编号与日期的索引的次序整个读一遍，不用排序
bool few_days(dao::Database& db, const QDate& lo, const QDate& hi)
{
    if (!lo.isValid()) return false;
    dao::Recordset rs = db.openRecordset(QStringLiteral("SELECT (SELECT min([日期]) FROM [库存动态表]),"
                                                        "(SELECT max([日期]) FROM [库存动态表])"),
                                         dao::dbOpenSnapshot);
    const QDateTime first = rs.field(0).toDateTime(), last = rs.field(1).toDateTime();
    if (!first.isValid() || !last.isValid()) return false;
    // The span is short when it is under a quarter of the recorded range: 31 days against 365
    // gives 124 < 365, so the date index is used; 100 days gives 400 and the ordered scan.
    return lo.daysTo(hi) * 4 < first.date().daysTo(last.date());
}

// 期初的起点与要读的库存动态 [lo, hi)（lo 无效时从头），其中 [lo, cut) 一段另求和：
// - 开始月之前最近一张可用的结存表（nearest_snapshot_before），加上它以后到开始日之前的动态：lo 是它以后的第一天，
//   cut 是开始日，hi 是终止日的下一天；没有这张表时从头加起；
// - 做过年结存、开始月之前已没有可用的结存表时（年结存前的动态已删除，库存只在年结存月份及以后的结存表里）：
//   开始月及以后最早还在的一张（snapshot_after_year_end），减去开始日到它以后的第一天之前的动态：lo 是开始日，
//   hi 是终止日的下一天与它以后的第一天中晚的一个，cut 是早的一个
struct Opening {
    std::optional<closing::SnapshotBase> snapshot;
    bool back = false;          // 从结存表往回减
    QDate lo, cut, hi;
};

Opening opening_of(dao::Database& db, const SummaryFilter& f)
{
    const QDate end = f.to.addDays(1);
    // For 10 to 20 March with a February snapshot, lo is 1 March, cut 10 March and hi 21 March. hi
    // is exclusive, so the last day counts in full.
    if (const auto before = closing::nearest_snapshot_before(db, closing::JzTable::Jc, f.from.year(), f.from.month()))
        return {before, false, before->after(), f.from, end};
    // For 10 to 20 March with a March snapshot, lo is 10 March, cut 21 March and hi 1 April. If
    // the period ends on 15 April instead, cut is 1 April and hi 16 April.
    if (const auto later = closing::snapshot_after_year_end(db, closing::JzTable::Jc, f.from.year(), f.from.month()))
        return {later, true, f.from, std::min(end, later->after()), std::max(end, later->after())};
    return {std::nullopt, false, QDate(), f.from, end};
}

// [lo, hi) 的各商品库存动态之和（编号，数量与金额），其中 [lo, cut) 的（cut 不在 lo 之后时为 Null）与开始日到终止日
// 数量 > 0 的（收入）。日子多时只读商品编号与日期的索引，按它的次序分组（日期前的 + 不让它改用日期的索引）；
// FILTER 只把要的行交给求和。筛了商品时只算这些商品的
SumsByCode journal(dao::Database& db, const Opening& o, const SummaryFilter& f, const GoodsWhere& goods)
{
    const QString date = few_days(db, o.lo, o.hi) ? QStringLiteral("j.[日期]") : QStringLiteral("+j.[日期]");
    const auto at = [](const QDate& d) { return dao::Value(QDateTime(d, QTime(0, 0))); };
    // Parameters are bound by position, so they must be added in the order of the question marks
    // in the finished text: cut twice, the receipt limits twice (quantity, then amount), hi, lo,
    // warehouse, goods filter.
    dao::Params p;
    QString sql = QStringLiteral("SELECT j.[商品编号],sum(j.[数量]),sum(j.[金额]),");
    if (!o.lo.isValid() || o.lo < o.cut) {
        sql += QStringLiteral("sum(j.[数量]) FILTER (WHERE j.[日期]<?),sum(j.[金额]) FILTER (WHERE j.[日期]<?),");
        p.insert(p.end(), 2, at(o.cut));
    } else {
        // The placeholders keep the receipts in fields 5 and 6, where read_sums looks for them.
        sql += QStringLiteral("NULL,NULL,");
    }
    // 收入：开始日到终止日里数量 > 0 的
    QString in;
    dao::Params inParams;
    // A limit is needed only where the span read reaches beyond the period on that side.
    if (!o.lo.isValid() || o.lo < f.from) {
        in += QStringLiteral("j.[日期]>=? AND ");
        inParams.push_back(at(f.from));
    }
    if (o.hi > f.to.addDays(1)) {
        in += QStringLiteral("j.[日期]<? AND ");
        inParams.push_back(at(f.to.addDays(1)));
    }
    in += QStringLiteral("j.[数量]>0");
    sql += QStringLiteral("sum(j.[数量]) FILTER (WHERE %1),sum(j.[金额]) FILTER (WHERE %1)").arg(in) +
           QStringLiteral(" FROM [库存动态表] j WHERE ") + date + QStringLiteral("<?");
    for (int k = 0; k < 2; ++k) p.insert(p.end(), inParams.begin(), inParams.end());
    p.push_back(at(o.hi));
    if (o.lo.isValid()) {
        sql += QStringLiteral(" AND ") + date + QStringLiteral(">=?");
        p.push_back(at(o.lo));
    }
    if (!all_warehouses(f.warehouse)) {
        sql += QStringLiteral(" AND j.[仓库]=?");
        p.push_back(f.warehouse);
    }
    if (!goods.conditions.isEmpty()) {
        sql += QStringLiteral(" AND j.[商品编号] IN (SELECT g.[商品编号] FROM [商品信息] g WHERE 1=1") + goods.conditions +
               QStringLiteral(")");
        p.insert(p.end(), goods.params.begin(), goods.params.end());
    }
    return SumsByCode(db.openRecordset(sql + QStringLiteral(" GROUP BY j.[商品编号] ORDER BY j.[商品编号]"),
                                       dao::dbOpenSnapshot, p));
}

} // namespace

// 三条语句都按商品编号的次序读，再逐个商品配起来：商品（连同单位）、期初起点的结存表（opening_of）各商品之和、
// 要读的那段库存动态之和
void each_goods_stock(dao::Database& db, const SummaryFilter& f, const std::function<bool(const GoodsStock&)>& visit)
{
    const Opening o = opening_of(db, f);

    // One set of conditions serves both the goods query and the journal, so the two cover the same
    // goods.
    GoodsWhere where;
    where.conditions = goods_where(f.goods, where.params);
    dao::Recordset goods = db.openRecordset(goods_select() + goods_from() + QStringLiteral(" WHERE 1=1") + where.conditions +
                                                QStringLiteral(" ORDER BY g.[商品编号]"),
                                            dao::dbOpenSnapshot, where.params);
    SumsByCode moves = journal(db, o, f, where);
    std::optional<SumsByCode> closed;
    if (o.snapshot) {
        dao::Params sp;
        const QString jc = closing::jc_sp_sums(o.snapshot->year, o.snapshot->month, f.warehouse, sp);
        closed.emplace(db.openRecordset(jc + QStringLiteral(" ORDER BY [商品编号]"), dao::dbOpenSnapshot, sp));
    }

    // This object is reused from goods to goods, so a visitor that keeps the figures must copy
    // them, as stock_summary does.
    GoodsStock s;
    for (; !goods.eof(); goods.moveNext()) {
        s.goods = goods_of(goods);
        Money sums[8];     // 结存表、[lo, hi) 的全部动态、[lo, cut) 的动态、收入：各是数量与金额
        if (!goods.field(0).isNull()) {
            if (closed) read_sums(closed->find(s.goods.code), sums, 2);
            read_sums(moves.find(s.goods.code), sums + 2, 6);
        }
        Money open[2], period[2];   // 期初与开始日到终止日的动态
        for (int k = 0; k < 2; ++k) {
            const Money all = sums[2 + k], part = sums[4 + k];
            if (!o.back) {
                // Snapshot 100, with 25 moved in the whole span and 5 of it before cut, gives
                // opening 105 and period 20. Without a snapshot sums[k] stays zero.
                open[k] = sums[k] + part;
                period[k] = all - part;
            } else if (o.hi > f.to.addDays(1)) {   // 结存表的月份在终止日以后才结束：[lo, cut) 就是期间
                // Snapshot 100, with 25 moved since the start day and 20 of it in the period,
                // gives opening 75, period 20 and closing 95.
                open[k] = sums[k] - all;
                period[k] = part;
            } else {
                // Here the period reaches the snapshot or runs past it: snapshot 100, part 20 and
                // all 25 give opening 80 and closing 105.
                open[k] = sums[k] - part;
                period[k] = all;
            }
        }
        s.openQty = open[0];
        s.openAmt = open[1];
        s.inQty = sums[6];
        s.inAmt = sums[7];
        // Issues are derived rather than summed: receipts 30 and a net movement of 10 give 20.
        // This keeps opening plus receipts minus issues equal to opening plus net movement.
        s.outQty = s.inQty - period[0];
        s.outAmt = s.inAmt - period[1];
        if (!visit(s)) return;
    }
}

int goods_count(dao::Database& db, const GoodsFilter& f)
{
    dao::Params p;
    const QString sql = QStringLiteral("SELECT count(*) FROM [商品信息] g WHERE 1=1") + goods_where(f, p);
    return int(db.scalar(sql, p).toLong());
}

std::vector<GoodsStock> stock_summary(dao::Database& db, const SummaryFilter& f)
{
    std::vector<GoodsStock> out;
    each_goods_stock(db, f, [&](const GoodsStock& s) {
        out.push_back(s);
        return true;
    });
    return out;
}

} // namespace stock

using namespace report;
using dao::Money;

namespace {
const QString kKchzTitle = QStringLiteral("商品库存汇总表");
}

frmspkchzb::frmspkchzb(QWidget* parent) : PeriodWindow(QStringLiteral("frmspkchzb"), kKchzTitle, parent)
{
    cmdmx = add_button("cmdmx", QStringLiteral("&L明 细"), 1035);
    chkbjd = platform::addControl<QCheckBox>(this, "chkbjd", 7600, 1035, 2600, 255);
    chkbjd->setText(QStringLiteral("查询结果显示在表格末尾"));
    connect(cmdmx, &QPushButton::clicked, this, [this] { cmdmx_Click(); });
    set_header(msf, grid_columns());
}

Columns frmspkchzb::grid_columns() const
{
    // The columns must match the cells written by fill: four texts, four pairs of quantity and
    // amount, then the packing text.
    Columns cols{Column::text(QStringLiteral("商品编号"), 1200), Column::text(QStringLiteral("商品名称"), 2500),
                 Column::text(QStringLiteral("规格型号"), 1000), Column::text(QStringLiteral("类别"), 1000)};
    for (const char* group : {"上期结存", "本期收入", "本期发出", "本期结存"}) {
        cols << Column::number(QString::fromUtf8(group), 1200).under(QStringLiteral("数量"))
             << Column::money(QString::fromUtf8(group), 1000).under(QStringLiteral("金额"));
    }
    cols << Column::text(QStringLiteral("箱装比率"), 1400);
    return cols;
}

bool frmspkchzb::keeps_rows() const { return chkbjd->isChecked(); }

void frmspkchzb::fill(FillRun& run)
{
    const auto f = filter_or_refuse();
    if (!f) return;
    dao::Database db = openMain();
    const int count = stock::goods_count(db, f->goods);
    if (count == 0) return;
    run.start(count);
    Money sums[8];
    int i = 0;
    stock::UnitTexts texts(optdw.multi());
    stock::each_goods_stock(db, *f, [&](const stock::GoodsStock& s) {
        // Returning false ends each_goods_stock. Rows already added stay, and the total row below
        // covers just those.
        if (!run.step(++i)) return false;
        const query::GoodsUnits& u = s.goods.units;
        const Money figures[8] = {s.openQty, s.openAmt, s.inQty, s.inAmt, s.outQty, s.outAmt, s.closeQty(), s.closeAmt()};
        Row row;
        row.text(s.goods.code).text(s.goods.name).text(s.goods.spec).text(get_splbmc(s.goods.category));
        for (int k = 0; k < 8; k += 2) {
            row.number(figures[k], texts.qty(u, figures[k])).money(figures[k + 1]);
            sums[k] += figures[k];
            sums[k + 1] += figures[k + 1];
        }
        add(row.text(texts.packing(u)));
        return true;
    });
    if (i == 0) return;
    Row total;
    total.text(QStringLiteral(" 合 计 :")).blank().blank().blank();
    // The sums mix goods with different units, so no goods' own units are used for the text and
    // the packing column stays blank.
    for (int k = 0; k < 8; k += 2) total.number(sums[k], dwsl_text(sums[k])).money(sums[k + 1]);
    add_fixed(total.blank(), kSubtotalColour);
    msf->setRow(msf->rows() - 1);
}

void frmspkchzb::cmdmx_Click()
{
    auto* w = dynamic_cast<frmspkcmxb*>(open_report(QStringLiteral("frmspkcmxb")));
    if (!w) return;
    // The filter boxes are filled before cmdref_Click, so that the detail window is refreshed with
    // the same choice as this one.
    w->cmblb->setEditText(cmblb->currentText());
    w->txtsp->setText(txtsp->text());
    w->txtspbh->setText(txtspbh->text());
    w->txtsj1->setText(txtsj1->text());
    w->txtsj2->setText(txtsj2->text());
    w->optdw.optdw0->setChecked(optdw.optdw0->isChecked());
    w->optdw.optdw1->setChecked(optdw.optdw1->isChecked());
    w->cmdref_Click();
    w->txtdqgh->setText(txtdqgh->text());
    w->raise();
}
