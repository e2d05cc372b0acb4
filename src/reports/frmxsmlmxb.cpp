/*
 * Lists the margin of each document under its product. goods_docs loads the products, indexes
 * their upper-cased codes, reads wholesale and then retail documents into one ReadDocs, and
 * rearranges them in place so that a product's documents lie side by side. A product's number is
 * its position in the goods_rows result, and it links the index, the counts and the output. fill
 * walks the result once, with DocRows making the rows and Sums collecting signed figures for the
 * subtotals and the total.
 */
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
#include <bit>

namespace margin {

namespace {

// 商品编号（大写）→ 商品在列表里的序号。开放定址；不长的编号就放在槽里，查一次只读一处内存
class GoodsIndex {
public:
    // slot() needs a power of two for its mask, and doubling the count keeps at least half the
    // slots free: 5 products give 16 slots, 100 give 200 rounded up to 256. The table does not
    // grow, so the count passed here must cover the later add() calls.
    explicit GoodsIndex(size_t goods) : slots_(std::bit_ceil(std::max<size_t>(16, goods * 2))) {}
    // 同一个大写编号的第一个商品拿到全部单据：已有时不变
    void add(QString upper)
    {
        const int goods = int(codes_.size());
        const size_t h = hash(upper);
        // The hash is taken before this move empties upper. A repeated code is stored too, so that
        // positions in codes_ keep matching the product numbers, although no slot points to the
        // repeat.
        codes_.push_back(std::move(upper));
        const QString& code = codes_.back();
        if (Slot& s = slots_[slot(code, h)]; s.goods < 0) {
            s.goods = goods;
            // The length is capped at 65535, and same() caps the searched length alike. Only the
            // first 16 characters go into the slot; longer codes are compared in full through
            // codes_.
            s.size = uint16_t(std::min<qsizetype>(code.size(), UINT16_MAX));
            s.check = uint16_t(h >> 48);
            std::copy_n(code.utf16(), std::min<qsizetype>(code.size(), Slot::kInline), s.code);
        }
    }
    // A search for an unknown code ends on an empty slot, whose goods is still −1, so a miss needs
    // no test of its own.
    int find(QStringView upper) const { return slots_[slot(upper, hash(upper))].goods; }   // 没有时 −1
    const QString& code(int goods) const { return codes_[goods]; }

private:
    struct Slot {
        static constexpr qsizetype kInline = 16;   // 条码（13 位）也放得下
        int goods = -1;
        uint16_t size = 0, check = 0;              // 编号的长度与散列值的高 16 位
        // Has no terminator: only the first size characters of a taken slot count, and same()
        // reads no further.
        char16_t code[kInline];
    };
    static size_t hash(QStringView s) { return qHash(s, 0); }
    bool same(const Slot& s, QStringView upper, size_t h) const
    {
        // Length and high hash bits rule out most mismatches before any text is compared. The high
        // bits are used because the low ones already chose the slot; the shift by 48 relies on a
        // 64-bit size_t.
        if (s.size != std::min<qsizetype>(upper.size(), UINT16_MAX) || s.check != uint16_t(h >> 48)) return false;
        if (upper.size() > Slot::kInline) return codes_[s.goods] == upper;
        return std::equal(upper.utf16(), upper.utf16() + upper.size(), s.code);
    }
    // 这个编号的槽，或者它该放的空槽（槽比编号多一倍以上，总有空的）
    size_t slot(QStringView upper, size_t h) const
    {
        // The mask wraps the probe round to the start: with 16 slots, (15 + 1) & 15 = 0. The loop
        // ends only on a match or an empty slot, so the table must never fill up.
        const size_t mask = slots_.size() - 1;
        for (size_t i = h & mask;; i = (i + 1) & mask)
            if (const Slot& s = slots_[i]; s.goods < 0 || same(s, upper, h)) return i;
    }
    std::vector<Slot> slots_;
    std::vector<QString> codes_;   // 按商品的序号
};

// SQLite 的 NOCASE 形式（只不分 ASCII 字母的大小写）写进 key；编号只有 ASCII 字符时给 true，这时它也就是大写编号
bool nocase_key(QStringView s, QVarLengthArray<QChar, 32>& key)
{
    // Characters map one to one, so the length stays the same. "ab-1é" becomes "AB-1é" and returns
    // false, because é lies above 0x7F.
    key.resize(s.size());
    bool ascii = true;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        key[i] = c >= u'a' && c <= u'z' ? QChar(c - u'a' + u'A') : QChar(c);
        ascii = ascii && c <= 0x7F;
    }
    return ascii;
}

// 读来的单据，按读到的次序，记着各自的商品；零售单据还记着编号的写法（0：编号的 NOCASE 形式就是大写编号；
// 否则是 spellings 里的序号加一：只差 ASCII 以外的字母大小写的编号，SQLite 当作不同的编号）
struct ReadDocs {
    std::vector<MarginDoc> docs;
    std::vector<int> goods;
    std::vector<int> spelling;
    QHash<QString, int> spellingIds;
    std::vector<QByteArray> spellings;   // UTF-8，按它排

    // Fills the three arrays together, because docs, goods and spelling share one subscript while
    // reading.
    void add(int g, int sp, MarginDoc&& d)
    {
        docs.push_back(std::move(d));
        goods.push_back(g);
        spelling.push_back(sp);
    }
    int spelling_of(const QString& key)
    {
        const auto it = spellingIds.constFind(key);
        if (it != spellingIds.cend()) return *it;
        // The size is read after this push, so ids start at 1 and 0 stays free for the ordinary
        // spelling. The first new key gets id 1 and sits at spellings[0].
        spellings.push_back(key.toUtf8());
        return *spellingIds.insert(key, int(spellings.size()));
    }
};

// 期间里有单据的商品（删除的不算），按类别、商品编号：编号、名称与单位
struct GoodsRow {
    QString code, name, unit;
};
std::vector<GoodsRow> goods_rows(dao::Database& db, const GoodsFilter& f)
{
    dao::Params params;
    // The unit comes from a scalar subquery with LIMIT 1, so a product gives exactly one row. A
    // plain join would lose products without a unit row and repeat those with several.
    const QString sql = QStringLiteral("SELECT g.[商品编号],g.[商品名称],"
                                       "(SELECT u.[单位1] FROM [商品数量] u WHERE u.[商品编号]=g.[商品编号] LIMIT 1) "
                                       "FROM [商品信息] g WHERE ifnull(g.[删除],0)<>1") +
                        contains(QStringLiteral("g.[商品编号]"), f.code, params) +
                        contains(QStringLiteral("g.[商品名称]"), f.name, params) +
                        QStringLiteral(" ORDER BY +g.[类别],g.[商品编号]");   // "+"：读一遍再排，不按类别索引逐行回表
    std::vector<GoodsRow> rows;
    for (dao::Recordset rs = db.openRecordset(sql, dao::dbOpenSnapshot, params); !rs.eof(); rs.moveNext())
        rows.push_back({rs.field(0).toString(), rs.field(1).toString(), rs.field(2).toString()});
    return rows;
}

void wholesale_docs(dao::Database& db, const Period& p, const QString& warehouse, const GoodsIndex& index, ReadDocs& out)
{
    dao::Params params;
    // Lines of one product on one document become one row. With a single min() in the query,
    // SQLite takes bare columns such as the unit price from the row holding that minimum, here the
    // line with the lowest id. Adding another min() or max() would make the choice of price
    // uncertain.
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
    QString lastCode;
    int goods = -1;
    // lastCode starts out empty, so without this flag an empty code in the first row would look
    // already searched.
    bool first = true;
    for (dao::Recordset rs = db.openRecordset(sql, dao::dbOpenSnapshot, params); !rs.eof(); rs.moveNext()) {
        // 行按编号排着：一段同样的编号只查一次
        if (const QString code = rs.field(0).toString(); first || code != lastCode) {
            goods = index.find(code.toUpper());
            lastCode = code;
            first = false;
        }
        if (goods < 0) continue;
        MarginDoc d;
        d.number = rs.field(1).toLong();
        d.date = date_shown(rs.field(2));
        d.customer = rs.field(3).toString();
        d.drlsh = rs.field(4).toLong();
        d.khlsh = rs.field(5).toLong();
        d.kind = rs.field(6).toLong() == 0 ? QStringLiteral("销售") : QStringLiteral("退货");
        // Field 7 is the min() that picks the price row and is not needed itself, so reading goes
        // from 6 to 8.
        d.price = money(rs.field(8));
        d.amount = money(rs.field(9));
        d.cost = money(rs.field(10));
        d.qty = money(rs.field(11));
        // The 0 is only a filler for wholesale: sort_spellings looks at spellings from the first
        // retail document on.
        out.add(goods, 0, std::move(d));
    }
}

// 小票里有这个商品在期间（与仓库）里的行时，这张小票这个商品的全部行。期间里有行的小票的全部行按小票号、写入
// 次序读一遍（按小票号的索引，不必排）：小票的类型与时间是它的第一行的；同一个商品（编号只不分 ASCII 大小写，
// 同 SQLite 的 NOCASE）的行并作一张单据，单价是第一行的，金额、成本与数量同 SQL 的 sum() 一样相加
void retail_docs(dao::Database& db, const Period& p, const QString& warehouse, const GoodsIndex& index, ReadDocs& out)
{
    dao::Params inParams;
    QString inside = QStringLiteral("1=1") + days(QStringLiteral("[时间]"), p, inParams);
    if (!warehouse.isEmpty()) {
        inside += QStringLiteral(" AND [仓库]=?");
        inParams.push_back(warehouse);
    }
    dao::Params params = inParams;
    // The condition stands twice in the SQL, as result column 8 and inside the subquery, so its
    // values are bound twice: A, B becomes A, B, A, B. They are copied from inParams because a
    // vector may not insert its own range into itself.
    params.insert(params.end(), inParams.begin(), inParams.end());
    const QString sql = QStringLiteral("SELECT [商品编号],[单据编号],[单价],[金额],[成本价],[数量小计],[内容],[时间],(") + inside +
                        QStringLiteral(") FROM [零售记录] WHERE [单据编号] IN (SELECT [单据编号] FROM [零售记录] WHERE ") + inside +
                        QStringLiteral(") ORDER BY [单据编号],rowid");
    // Gathers one product on one ticket. listed becomes true once any of its lines meets the
    // period and warehouse condition, but all lines are summed. With a filter on one warehouse, a
    // line of 30 there and a line of 20 elsewhere still give 50.
    struct Group {
        int goods, spelling;
        bool listed;
        dao::CompensatedSum amount, cost, qty;
        MarginDoc doc;
    };
    std::vector<Group> ticket;   // 一张小票的各个商品
    dao::Value number;
    const auto flush = [&] {
        for (Group& g : ticket) {
            if (!g.listed) continue;
            // The sums stay in double until the ticket is complete and are converted to Money
            // once, instead of line by line.
            g.doc.amount = dao::Money::fromDouble(g.amount.value());
            g.doc.cost = dao::Money::fromDouble(g.cost.value());
            g.doc.qty = dao::Money::fromDouble(g.qty.value());
            out.add(g.goods, g.spelling, std::move(g.doc));
        }
        ticket.clear();
    };
    QString kind;
    dao::Value time;
    QString date;
    QVarLengthArray<QChar, 32> key;
    for (dao::Recordset rs = db.openRecordset(sql, dao::dbOpenSnapshot, params); !rs.eof(); rs.moveNext()) {
        if (!(rs.field(1) == number)) {
            // Closes the previous ticket. Before the first one the list is empty, so nothing is
            // added.
            flush();
            number = rs.field(1);
            // 与上一张小票同样的类型与时间共用一份文字（日期只在时间变了时才格式化）：单据行按内存的次序走时不再去别处读它
            if (QString k = rs.field(6).toString(); k != kind) kind = std::move(k);
            if (dao::Value t = rs.field(7); !(t == time)) {
                time = std::move(t);
                date = date_shown(time);
            }
        }
        const dao::Value code = rs.field(0);
        if (code.isNull()) continue;   // 没有商品编号的行不成单据，但可以是小票的第一行
        int goods, spelling = 0;
        // A pure ASCII code can be looked up straight from the reused buffer, without building
        // another string.
        if (nocase_key(code.toString(), key)) {
            goods = index.find(QStringView(key.data(), key.size()));
        } else {
            // The index holds fully upper-cased codes, so these need toUpper as well. "é1" keeps
            // its é in NOCASE form but becomes "É1" in upper case, so it gets a spelling id; "É1"
            // is the same in both forms and keeps 0.
            const QString nocase(key.data(), key.size());
            const QString upper = nocase.toUpper();
            goods = index.find(upper);
            if (goods >= 0 && nocase != upper) spelling = out.spelling_of(nocase);
        }
        if (goods < 0) continue;   // 不列的商品
        auto g = std::find_if(ticket.begin(), ticket.end(),
                              [&](const Group& t) { return t.goods == goods && t.spelling == spelling; });
        if (g == ticket.end()) {
            // Inserting may move the vector's storage, so g is taken anew from the result.
            g = ticket.insert(ticket.end(), Group{goods, spelling, false, {}, {}, {}, {}});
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
    // No change of number follows the last ticket, so without this call it would be lost.
    flush();
}

// 各商品的零售单据按编号的写法（UTF-8，同 SQLite 的次序）排，同一写法的按读到的次序；只有 ASCII 以外的字母
// 大小写不同的编号才有几种写法
void sort_spellings(const ReadDocs& read, const GoodsIndex& index, int goods, std::span<MarginDoc> docs,
                    std::span<const int> spelling)
{
    // Wholesale comes first within a product, so everything from here on is retail. With no retail
    // documents the range is empty, all_of gives true and nothing is sorted.
    const auto firstRetail = std::find_if(docs.begin(), docs.end(), [](const MarginDoc& d) { return d.retail; });
    const size_t from = size_t(firstRetail - docs.begin());
    if (std::all_of(spelling.begin() + from, spelling.end(), [](int s) { return s == 0; })) return;
    // Spelling 0 means the upper-cased code itself; other ids count from 1, hence the − 1 in the
    // lookup below.
    const QByteArray own = index.code(goods).toUtf8();
    std::vector<std::pair<QByteArray, MarginDoc>> sorted;
    for (size_t i = from; i < docs.size(); ++i)
        sorted.push_back({spelling[i] == 0 ? own : read.spellings[spelling[i] - 1], std::move(docs[i])});
    // The sort must be stable to keep tickets with the same spelling in ticket number order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = from; i < docs.size(); ++i) docs[i] = std::move(sorted[i - from].second);
}

} // namespace

GoodsDocList goods_docs(dao::Database& db, const Period& p, const GoodsFilter& f)
{
    std::vector<GoodsRow> rows = goods_rows(db, f);
    GoodsIndex index(rows.size());
    for (const GoodsRow& r : rows) index.add(r.code.toUpper());
    ReadDocs read;
    // Wholesale has to be read first: the rearrangement below keeps the reading order, and
    // sort_spellings relies on retail coming last.
    wholesale_docs(db, p, f.warehouse, index, read);
    retail_docs(db, p, f.warehouse, index, read);

    // 按商品的序号数一数，再把单据就地换到各自的位置（稳定：一个商品的单据保持读到的次序，批发在前）
    std::vector<size_t> starts(rows.size() + 1, 0);
    // Counts are stored one place to the right so that the running sum yields start positions.
    // Products with 2, 0 and 3 documents give 0, 2, 0, 3 and then 0, 2, 2, 5; product g owns
    // starts[g] up to, but not including, starts[g + 1].
    for (int g : read.goods) ++starts[g + 1];
    for (size_t g = 0; g < rows.size(); ++g) starts[g + 1] += starts[g];
    std::vector<size_t> to(read.docs.size());
    {
        std::vector<size_t> next(starts.begin(), starts.end() - 1);
        // Hands out target places in reading order. Documents of products 1, 0, 1 with starts 0,
        // 1, 3 get the places 1, 0, 2.
        for (size_t i = 0; i < to.size(); ++i) to[i] = next[read.goods[i]]++;
    }
    // Each swap puts the document held at i into its final place j and goes on with the one that
    // came back, until i holds its own. read.goods is not moved along, so from here on it no
    // longer matches docs.
    for (size_t i = 0; i < to.size(); ++i)
        while (to[i] != i) {
            const size_t j = to[i];
            std::swap(read.docs[i], read.docs[j]);
            std::swap(read.spelling[i], read.spelling[j]);
            std::swap(to[i], to[j]);
        }

    GoodsDocList out;
    // The documents move into the result before any span is made, so the spans point into the
    // final buffer. The vector must not grow afterwards; returning the list keeps the buffer.
    out.docs = std::move(read.docs);
    for (size_t g = 0; g < rows.size(); ++g) {
        const size_t from = starts[g], count = starts[g + 1] - from;
        if (count == 0) continue;
        const std::span<MarginDoc> docs(out.docs.data() + from, count);
        // Without recorded spellings the reading order already stands, so the sorting step is
        // skipped.
        if (!read.spellings.empty())
            sort_spellings(read, index, int(g), docs, std::span<const int>(read.spelling).subspan(from, count));
        out.goods.push_back({std::move(rows[g].code), std::move(rows[g].name), std::move(rows[g].unit), docs});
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
    // Title, document and subtotal rows have meaning only in their order, so sorting by header is
    // off.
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
    // DocRows and figures fill cells by position, so a change to the column order must be made in
    // both of them too.
    return {Column::text(QStringLiteral("类型"), 1300),        Column::text(QStringLiteral("日期"), 1200),
            Column::text(QStringLiteral("客户"), 2800),        Column::text(QStringLiteral("当日流水号"), 1000),
            Column::text(QStringLiteral("客户流水号"), 1000),  Column::number(QStringLiteral("数量"), 1000),
            Column::money(QStringLiteral("销售价"), 900, false), Column::money(QStringLiteral("成本价"), 900, false),
            Column::money(QStringLiteral("销售金额"), 1200),   Column::money(QStringLiteral("销售成本"), 1200),
            Column::money(QStringLiteral("销售毛利"), 1200),   Column::number(QStringLiteral("毛利率"), 1000)};
}

namespace {

struct Sums {
    // Holds signed values, with returns already negated. A sale of 100 costing 60 and a return of
    // 50 costing 30 give amount 50, cost 30 and margin 20.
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

// 一列里上一个数的显示文字：一个商品的单据多半同价、同数量，接连同样的数不再格式化
template <class V>
class LastShown {
public:
    // The returned view points into text_, so it holds only until a later call formats a different
    // value.
    template <class Format>
    QStringView operator()(V v, Format&& format)
    {
        if (!set_ || !same(v)) {
            value_ = v;
            text_ = format(v);
            set_ = true;
        }
        return text_;
    }
    void reset() { set_ = false; }

private:
    bool same(V v) const
    {
        if constexpr (std::is_same_v<V, double>) return std::bit_cast<uint64_t>(v) == std::bit_cast<uint64_t>(value_);   // −0 与 0 显示不同
        else return v == value_;
    }
    bool set_ = false;
    V value_{};
    QString text_;
};

// 单据行：类型、日期、客户、两个流水号、数量（连单位）、售价、单位成本、金额、成本、毛利与毛利率
class DocRows {
public:
    // 换了商品：数量的单位跟着换
    void goods(const QString& unit)
    {
        unit_ = unit;
        // The cached text includes the unit. Without the reset, a quantity of 5 right after
        // another product's 5 would show the old unit.
        qty_.reset();
    }
    Row operator()(const margin::MarginDoc& d)
    {
        Row row;
        row.text(d.kind).text(d.date);
        // A ticket has a single number, which goes under the daily serial, and the customer serial
        // stays blank.
        if (d.retail)
            row.text(kRetail).text(djbh_text(d.number)).blank();
        else
            row.text(get_khmc(d.customer)).text(djbh_text(d.drlsh)).text(djbh_text(d.khlsh));
        // A cost of 60 for 12 pieces gives 5. A zero quantity cannot divide, so the whole cost
        // stands in as the unit cost.
        const Money unitCost = d.qty.isZero() ? d.cost : d.cost / d.qty.toDouble();
        const Money margin = d.margin();
        // The last argument applies when the cost is zero: 0 if the margin is zero too, otherwise
        // 1, for returns as well.
        const double ratio = margin::ratio_or(margin, d.cost, margin.isZero() ? 0 : 1);
        row.number(d.qty, qty_(d.qty, [&](Money q) { return dwsl_text(q) + unit_; }));
        row.number(d.price, price_(d.price, money_text)).number(unitCost, unitCost_(unitCost, money_text));
        row.number(d.amount, amount_(d.amount, money_text)).number(d.cost, cost_(d.cost, money_text));
        row.number(margin, margin_(margin, money_text));
        return row.number(margin::rate_value(ratio), rate_(ratio, margin::rate_text));
    }

private:
    inline static const QString kRetail = QStringLiteral("零售");
    QString unit_;
    LastShown<Money> qty_, price_, unitCost_, amount_, cost_, margin_;
    LastShown<double> rate_;
};

} // namespace

void frmxsmlmxb::fill(FillRun& run)
{
    const auto p = period_or_refuse();
    if (!p) return;
    dao::Database db = openMain();
    const auto found = margin::goods_docs(db, {p->first, p->second},
                                          {goods.txtspbh->text(), goods.txtsp->text(), cmbck->currentText()});
    // list and the spans inside it refer to found, which must therefore live until the loop ends.
    const std::vector<margin::GoodsDocs>& list = found.goods;
    if (list.empty()) return;
    run.start(int(list.size()));
    Sums grand;
    DocRows docRow;
    for (int i = 0; i < int(list.size()); ++i) {
        // After an early stop, the total below covers only the products handled so far.
        if (!run.step(i + 1)) break;
        const margin::GoodsDocs& g = list[i];
        add(Row().text(QStringLiteral("编号/商品：")).text(g.code).text(g.name));
        // Must directly follow add, because the title is taken to be the last row of the grid.
        colour_row(msf, msf->rows() - 1, margin::kLightYellow);
        Sums s;
        docRow.goods(g.unit);
        for (const margin::MarginDoc& d : g.docs) {
            add(docRow(d));
            const int sign = d.isReturn() ? -1 : 1;
            // The row shows a return's figures as stored, and only the sums take the sign.
            // d.margin() already allows for the return and is not negated again: amount 100 and
            // cost 60 add −100, −60 and −40.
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
    // The total quantity is shown without a unit, because it adds up products whose units may
    // differ.
    add_fixed(figures(total, grand.qty, dwsl_text(grand.qty), grand.amount, grand.cost, grand.margin, grand.ratio()),
              kTotalColour);
}
