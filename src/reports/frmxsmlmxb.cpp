#include "reports/frmxsmlmxb.h"
#include "common/numbers.h"
#include "data/db.h"
#include "data/lookups.h"
#include "data/units.h"
#include "platform/dao/compensated_sum.h"
#include "platform/grid/flexgrid.h"
#include "reports/margin_rows.h"
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QVarLengthArray>
#include <algorithm>

namespace margin {

namespace {

// SQLite 的 NOCASE：只不分 ASCII 字母的大小写。ascii 给出 s 是不是只有 ASCII 字符
QString nocase_key(const QString& s, bool& ascii)
{
    QString key = s;
    ascii = true;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c >= u'a' && c <= u'z') key[i] = QChar(c - u'a' + u'A');
        else if (c > 0x7F) ascii = false;
    }
    return key;
}

// 读来的单据都在一个列表里（几百万张分块放，一块不到 128K，从堆里分配：不像一个 vector 那样变大时整个搬一遍）。
// 批发按商品编号读来，各商品记着它的几段（大写编号 → [起, 止)，通常一段）；零售按小票号读来，同一个编号
// （同 SQLite 分组，只不分 ASCII 大小写）的单据按读到的次序串起来
struct DocMap {
    static constexpr size_t kChunk = 512;
    static constexpr size_t kEnd = size_t(-1);
    std::vector<std::vector<MarginDoc>> chunks;
    size_t count = 0;
    QHash<QString, QVarLengthArray<std::pair<size_t, size_t>, 2>> runs;
    struct Chain {
        size_t first = kEnd, last = kEnd;
    };
    QHash<QString, Chain> chains;           // nocase_key → 这个编号的零售单据
    QHash<QString, QStringList> spellings;  // 大写编号 → 大写后与自己不同的 nocase_key（有 ASCII 以外的字母时）
    std::vector<size_t> next;               // 零售单据串里的下一张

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
        store(std::move(d));
        run_->second = count;
    }

    // key 是 nocase_key，ascii：编号只有 ASCII 字符
    void add_retail(QString key, bool ascii, MarginDoc&& d)
    {
        const size_t at = count;
        store(std::move(d));
        auto it = chains.find(key);
        if (it != chains.end()) {
            next[it->last] = at;
            it->last = at;
            return;
        }
        if (!ascii)
            if (QString upper = key.toUpper(); upper != key) spellings[upper].push_back(key);
        chains.insert(std::move(key), {at, at});
    }

    const MarginDoc* at(size_t i) const { return &chunks[i / kChunk][i % kChunk]; }

    // 大写编号是 upper 的零售单据：各个编号按 SQLite 的次序（NOCASE），每个编号的按读到的次序；用过的拿掉
    void take_retail(const QString& upper, std::vector<const MarginDoc*>& order)
    {
        if (spellings.isEmpty()) return take_chain(upper, order);
        QStringList keys = spellings.take(upper);
        if (chains.contains(upper)) keys.push_back(upper);
        std::sort(keys.begin(), keys.end(), [](const QString& a, const QString& b) { return a.toUtf8() < b.toUtf8(); });
        for (const QString& key : keys) take_chain(key, order);
    }

private:
    void take_chain(const QString& key, std::vector<const MarginDoc*>& order)
    {
        const auto it = chains.constFind(key);
        if (it == chains.cend()) return;
        for (size_t i = it->first; i != kEnd; i = next[i]) order.push_back(at(i));
        chains.erase(it);
    }
    void store(MarginDoc&& d)
    {
        if (count % kChunk == 0) chunks.emplace_back().reserve(kChunk);
        chunks.back().push_back(std::move(d));
        next.push_back(kEnd);
        ++count;
    }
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

// 小票里有这个商品在期间（与仓库）里的行时，这张小票这个商品的全部行。期间里有行的小票的全部行按小票号、写入
// 次序读一遍（按小票号的索引，不必排）：小票的类型与时间是它的第一行的；同一个商品（编号只不分 ASCII 大小写，
// 同 SQLite 的 NOCASE）的行并作一张单据，单价是第一行的，金额、成本与数量同 SQL 的 sum() 一样相加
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
    const QString sql = QStringLiteral("SELECT [商品编号],[单据编号],[单价],[金额],[成本价],[数量小计],[内容],[时间],(") + inside +
                        QStringLiteral(") FROM [零售记录] WHERE [单据编号] IN (SELECT [单据编号] FROM [零售记录] WHERE ") + inside +
                        QStringLiteral(") ORDER BY [单据编号],rowid");
    struct Group {
        QString key;
        bool ascii, listed;
        dao::CompensatedSum amount, cost, qty;
        MarginDoc doc;
    };
    std::vector<Group> ticket;   // 一张小票的各个商品
    dao::Value number;
    const auto flush = [&] {
        for (Group& g : ticket) {
            if (!g.listed) continue;
            g.doc.amount = dao::Money::fromDouble(g.amount.value());
            g.doc.cost = dao::Money::fromDouble(g.cost.value());
            g.doc.qty = dao::Money::fromDouble(g.qty.value());
            out.add_retail(std::move(g.key), g.ascii, std::move(g.doc));
        }
        ticket.clear();
    };
    QString kind;
    dao::Value date;
    for (dao::Recordset rs = db.openRecordset(sql, dao::dbOpenSnapshot, params); !rs.eof(); rs.moveNext()) {
        if (!(rs.field(1) == number)) {
            flush();
            number = rs.field(1);
            kind = rs.field(6).toString();
            date = rs.field(7);
        }
        const dao::Value code = rs.field(0);
        if (code.isNull()) continue;   // 没有商品编号的行不成单据，但可以是小票的第一行
        bool ascii;
        QString key = nocase_key(code.toString(), ascii);
        auto g = std::find_if(ticket.begin(), ticket.end(), [&](const Group& t) { return t.key == key; });
        if (g == ticket.end()) {
            g = ticket.insert(ticket.end(), Group{std::move(key), ascii, false, {}, {}, {}, {}});
            g->doc.retail = true;
            g->doc.number = number.toLong();
            g->doc.kind = kind;
            g->doc.date = date;
            g->doc.price = money(rs.field(2));
        }
        g->amount.add(rs.field(3).toDouble());
        g->cost.add(rs.field(4).toDouble());
        g->qty.add(rs.field(5).toDouble());
        g->listed = g->listed || rs.field(8).toLong() > 0;
    }
    flush();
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
        const QString upper = rs.field(0).toString().toUpper();
        const size_t start = out.order.size();
        if (auto it = docs.runs.find(upper); it != docs.runs.end()) {
            for (const auto& [from, to] : *it)
                for (size_t i = from; i < to; ++i) out.order.push_back(docs.at(i));
            docs.runs.erase(it);
        }
        docs.take_retail(upper, out.order);
        if (out.order.size() == start) continue;
        starts.push_back(start);
        out.goods.push_back({rs.field(0).toString(), rs.field(1).toString(), rs.field(2).toString(), {}});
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
