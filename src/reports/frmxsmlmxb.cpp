#include "reports/frmxsmlmxb.h"
#include "common/numbers.h"
#include "data/db.h"
#include "data/lookups.h"
#include "data/units.h"
#include "platform/grid/flexgrid.h"
#include "reports/margin_rows.h"
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QVarLengthArray>

namespace margin {

namespace {

// 按商品编号读来的单据都在一个列表里，各商品记着它的几段（大写编号 → [起, 止)，通常一段）：
// 几万张单据不必各商品各分配一个列表
struct DocMap {
    // 几百万张单据分块放（一块不到 128K，从堆里分配）：不像一个 vector 那样变大时整个搬一遍
    static constexpr size_t kChunk = 512;
    std::vector<std::vector<MarginDoc>> chunks;
    size_t count = 0;
    QHash<QString, QVarLengthArray<std::pair<size_t, size_t>, 2>> runs;

    void add(const QString& code, MarginDoc&& d)
    {
        // 行按编号排着：编号与上一行的一字不差时不再转大写
        if (!run_ || code != lastCode_) {
            const QString key = code.toUpper();
            if (!run_ || key != last_) {
                auto& list = runs[key];
                list.push_back({count, count});
                run_ = &list.back();   // 到下一次插入 runs 之前都有效
                last_ = key;
            }
            lastCode_ = code;
        }
        if (count % kChunk == 0) chunks.emplace_back().reserve(kChunk);
        chunks.back().push_back(std::move(d));
        run_->second = ++count;
    }

    const MarginDoc* at(size_t i) const { return &chunks[i / kChunk][i % kChunk]; }

private:
    QString last_, lastCode_;
    std::pair<size_t, size_t>* run_ = nullptr;
};

void wholesale_docs(dao::Database& db, const Period& p, const QString& warehouse, DocMap& out)
{
    dao::Params params;
    QString sql = QStringLiteral("SELECT m.[商品编号],m.[批发单编号],h.[日期],h.[客户编号],h.[当日流水号],h.[客户流水号],"
                                 "h.[退货],min(m.[id]),m.[单价],sum(m.[金额]),sum(m.[成本价]),sum(m.[数量小计]) "
                                 "FROM [批发明细表] m JOIN [批发总表] h ON h.[批发单编号]=m.[批发单编号] "
                                 "WHERE h.[状态]<>'作废'") +
                  days(QStringLiteral("h.[日期]"), p, params);
    if (!warehouse.isEmpty()) {
        sql += QStringLiteral(" AND m.[仓库]=?");
        params.push_back(warehouse);
    }
    // 按分组的次序排（一个商品的单据按单号）：排一次就够
    sql += QStringLiteral(" GROUP BY m.[商品编号],m.[批发单编号] ORDER BY m.[商品编号],m.[批发单编号]");
    for (dao::Recordset rs = db.openRecordset(sql, dao::dbOpenSnapshot, params); !rs.eof(); rs.moveNext()) {
        MarginDoc d;
        d.number = rs.field(1).toLong();
        d.date = rs.field(2);
        d.customer = rs.field(3).toString();
        d.drlsh = rs.field(4).toLong();
        d.khlsh = rs.field(5).toLong();
        d.kind = rs.field(6).toLong() == 0 ? QStringLiteral("销售") : QStringLiteral("退货");
        d.price = money(rs.field(8));
        d.amount = money(rs.field(9));
        d.cost = money(rs.field(10));
        d.qty = money(rs.field(11));
        out.add(rs.field(0).toString(), std::move(d));
    }
}

// 小票里有这个商品在期间（与仓库）里的行时，这张小票这个商品的全部行。期间里有行的小票按号读一遍：
// 小票的第一行（内容、时间）由窗函数带出，这个商品有没有行在期间里由分组的 sum 判断
void retail_docs(dao::Database& db, const Period& p, const QString& warehouse, DocMap& out)
{
    dao::Params inParams;
    QString inside = QStringLiteral("1=1") + days(QStringLiteral("[时间]"), p, inParams);
    if (!warehouse.isEmpty()) {
        inside += QStringLiteral(" AND [仓库]=?");
        inParams.push_back(warehouse);
    }
    dao::Params params = inParams;
    params.insert(params.end(), inParams.begin(), inParams.end());
    // 单价是 min(rid) 那一行的：min(rid) 得是唯一的 min/max，所以 HAVING 用 sum。
    // 没有商品编号的行不成一行，但可以是小票的第一行
    const QString sql =
        QStringLiteral("SELECT bh,dj,min(rid),[单价],sum([金额]),sum([成本价]),sum([数量小计]),nr,sj FROM ("
                       "SELECT rowid AS rid,[商品编号] AS bh,[单据编号] AS dj,[单价],[金额],[成本价],[数量小计],(") +
        inside +
        QStringLiteral(") AS inside,first_value([内容]) OVER w AS nr,first_value([时间]) OVER w AS sj FROM [零售记录] "
                       "WHERE [单据编号] IN (SELECT [单据编号] FROM [零售记录] WHERE ") +
        inside +
        QStringLiteral(") WINDOW w AS (PARTITION BY [单据编号] ORDER BY rowid)) "
                       "GROUP BY bh,dj HAVING bh IS NOT NULL AND sum(inside)>0 ORDER BY bh,dj");
    for (dao::Recordset rs = db.openRecordset(sql, dao::dbOpenSnapshot, params); !rs.eof(); rs.moveNext()) {
        MarginDoc d;
        d.retail = true;
        d.number = rs.field(1).toLong();
        d.price = money(rs.field(3));
        d.amount = money(rs.field(4));
        d.cost = money(rs.field(5));
        d.qty = money(rs.field(6));
        d.kind = rs.field(7).toString();
        d.date = rs.field(8);
        out.add(rs.field(0).toString(), std::move(d));
    }
}

} // namespace

GoodsDocList goods_docs(dao::Database& db, const Period& p, const GoodsFilter& f)
{
    DocMap docs;
    wholesale_docs(db, p, f.warehouse, docs);
    retail_docs(db, p, f.warehouse, docs);
    dao::Params params;
    const QString sql = QStringLiteral("SELECT g.[商品编号],g.[商品名称],"
                                       "(SELECT u.[单位1] FROM [商品数量] u WHERE u.[商品编号]=g.[商品编号] LIMIT 1) "
                                       "FROM [商品信息] g WHERE ifnull(g.[删除],0)<>1") +
                        contains(QStringLiteral("g.[商品编号]"), f.code, params) +
                        contains(QStringLiteral("g.[商品名称]"), f.name, params) +
                        QStringLiteral(" ORDER BY +g.[类别],g.[商品编号]");   // "+"：读一遍再排，不按类别索引逐行回表
    GoodsDocList out;
    out.order.reserve(docs.count);
    std::vector<size_t> starts;
    for (dao::Recordset rs = db.openRecordset(sql, dao::dbOpenSnapshot, params); !rs.eof(); rs.moveNext()) {
        auto it = docs.runs.find(rs.field(0).toString().toUpper());
        if (it == docs.runs.end()) continue;
        starts.push_back(out.order.size());
        for (const auto& [from, to] : *it)
            for (size_t i = from; i < to; ++i) out.order.push_back(docs.at(i));
        out.goods.push_back({rs.field(0).toString(), rs.field(1).toString(), rs.field(2).toString(), {}});
        docs.runs.erase(it);
    }
    out.docs = std::move(docs.chunks);   // 各块搬过去，单据的地址不变
    // 次序排好了（列表不再变）才指向各商品的一段
    for (size_t g = 0; g < out.goods.size(); ++g) {
        const size_t end = g + 1 < starts.size() ? starts[g + 1] : out.order.size();
        out.goods[g].docs = std::span<const MarginDoc* const>(out.order).subspan(starts[g], end - starts[g]);
    }
    return out;
}

} // namespace margin

using namespace report;
using dao::Money;

frmxsmlmxb::frmxsmlmxb(QWidget* parent) : ReportWindow(QStringLiteral("frmxsmlmxb"), QStringLiteral("销售毛利明细表"), parent)
{
    print_from = margin::kPrintFrom;
    print_joint = margin::kPrintJoint;
    header_sort = false;
    place_print(1035, 1815);
    goods = margin::add_goods_boxes(this, 1170, 1035, 5235, QStringLiteral("销售毛利明细表"));
    cmbck = margin::add_warehouse_box(this, 9405, 1170);
    add_dates(1485, QStringLiteral("起始日期："), 1035, QStringLiteral("终止日期："), 5235);
    set_grid_top(1890);
    set_header(msf, grid_columns());
}

Columns frmxsmlmxb::grid_columns() const
{
    return {Column::text(QStringLiteral("类型"), 1300),        Column::text(QStringLiteral("日期"), 1200),
            Column::text(QStringLiteral("客户"), 2800),        Column::text(QStringLiteral("当日流水号"), 1000),
            Column::text(QStringLiteral("客户流水号"), 1000),  Column::number(QStringLiteral("数量"), 1000),
            Column::money(QStringLiteral("销售价"), 900, false), Column::money(QStringLiteral("成本价"), 900, false),
            Column::money(QStringLiteral("销售金额"), 1200),   Column::money(QStringLiteral("销售成本"), 1200),
            Column::money(QStringLiteral("销售毛利"), 1200),   Column::number(QStringLiteral("毛利率"), 1000)};
}

namespace {

struct Sums {
    Money qty, amount, cost, margin;
    void add(const Sums& o) { qty += o.qty, amount += o.amount, cost += o.cost, margin += o.margin; }
    double ratio() const { return margin::ratio_or(margin, cost, 1); }
};

// 小计与合计：数量、两个空格、金额、成本、毛利与毛利率
Row& figures(Row& row, Money qty, const QString& qtyText, Money amount, Money cost, Money margin, double ratio)
{
    row.number(qty, qtyText).blank().blank();
    return margin::rate_cell(row.money(amount).money(cost).money(margin), ratio);
}

Row doc_row(const margin::MarginDoc& d, const QString& unit)
{
    Row row;
    row.text(d.kind).text(margin::date_shown(d.date));
    if (d.retail)
        row.text(QStringLiteral("零售")).text(djbh_text(d.number)).blank();
    else
        row.text(get_khmc(d.customer)).text(djbh_text(d.drlsh)).text(djbh_text(d.khlsh));
    const Money unitCost = d.qty.isZero() ? d.cost : d.cost / d.qty.toDouble();
    const double ratio = margin::ratio_or(d.margin(), d.cost, d.margin().isZero() ? 0 : 1);
    row.number(d.qty, dwsl_text(d.qty) + unit);
    margin::rate_cell(row.money(d.price).money(unitCost).money(d.amount).money(d.cost).money(d.margin()), ratio);
    return row;
}

} // namespace

void frmxsmlmxb::fill(FillRun& run)
{
    const auto p = period_or_refuse();
    if (!p) return;
    dao::Database db = openMain();
    const auto found = margin::goods_docs(db, {p->first, p->second},
                                          {goods.txtspbh->text(), goods.txtsp->text(), cmbck->currentText()});
    const std::vector<margin::GoodsDocs>& list = found.goods;
    if (list.empty()) return;
    run.start(int(list.size()));
    Sums grand;
    for (int i = 0; i < int(list.size()); ++i) {
        if (!run.step(i + 1)) break;
        const margin::GoodsDocs& g = list[i];
        add(Row().text(QStringLiteral("编号/商品：")).text(g.code).text(g.name));
        colour_row(msf, msf->rows() - 1, margin::kLightYellow);
        Sums s;
        for (const margin::MarginDoc* doc : g.docs) {
            const margin::MarginDoc& d = *doc;
            add(doc_row(d, g.unit));
            const int sign = d.isReturn() ? -1 : 1;
            s.add({sign < 0 ? -d.qty : d.qty, sign < 0 ? -d.amount : d.amount, sign < 0 ? -d.cost : d.cost, d.margin()});
        }
        Row sub;
        sub.text(margin::kSubtotal).blank().blank().blank().blank();
        figures(sub, s.qty, dwsl_text(s.qty) + g.unit, s.amount, s.cost, s.margin, s.ratio());
        add_fixed(sub, margin::kLightBlue);
        grand.add(s);
    }
    Row total;
    total.text(margin::kTotal).blank().blank().blank().blank();
    add_fixed(figures(total, grand.qty, dwsl_text(grand.qty), grand.amount, grand.cost, grand.margin, grand.ratio()),
              kTotalColour);
}
