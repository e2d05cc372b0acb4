// 业务员与商品销售报表的基准：一家店一年的上限（45,000 个客户、500,000 个商品、120,000 张批发单各 4 行与
// 666,667 张小票各 3 行（shop_year::sales）、480,000 行业务员商品记录），每个窗口经窗口刷新三月份（连同表格），与同样的数直接经 SQLite 算比
// （统一量法，bench_compare.h；窗口从内存里的列表查的客户与类别名称，plain 也从内存里查）。商品销售明细表的
// plain 一边出与窗口同样的行（行数与表格每一列的摘要须相同）。
#include "bench_compare.h"
#include "common/json_list.h"
#include "plain_sql.h"
#include "shop_year.h"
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
#include <QSet>
#include <cstdio>
#include <string>
#include <tuple>
#include <unordered_map>
#include <sqlite3.h>

namespace {

// 第二个参数 part 把客户、商品、批发单与小票的数都除以它（缺省 1）
int kCustomers = 45000, kGoods = 500000, kDocs = 120000, kTickets = 666667;
// These stay fixed when part reduces the other sizes. At full size 120,000 x 4 gives 480,000
// wholesale lines.
constexpr int kLines = 4, kTicketLines = 3, kYwy = 10;

// 这一行第 column 格的文字
QString cell(sqlite3_stmt* row, int column)
{
    // A NULL column comes back as an empty string, since fromUtf8 accepts a null pointer.
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(row, column)));
}

// 在生成的事务里：先去掉各表的索引，插完再按原来的语句建（建索引时一次排好，不是随机次序的编号、日期
// 逐行插进大索引）。数据都来自共用的一年（shop_year.h）
void generate(dao::Database& base)
{
    sqlite3* db = base.raw();
    // Holds pairs: even positions carry the CREATE statement, odd positions the matching DROP. The
    // two loops below step by 2 and depend on that layout.
    QStringList indexes;
    // Indexes that SQLite makes itself for UNIQUE or PRIMARY KEY have no SQL text and cannot be
    // dropped, so they are filtered out. Both texts are collected first and executed later, so the
    // schema is not changed while it is being read.
    plain_read(db, QStringLiteral("SELECT [name],[sql] FROM sqlite_master WHERE type='index' AND [sql] IS NOT NULL"), {},
               [&](sqlite3_stmt* row) { indexes << cell(row, 1), indexes << QStringLiteral("DROP INDEX [%1]").arg(cell(row, 0)); });
    for (int i = 1; i < indexes.size(); i += 2) sqlite3_exec(db, indexes[i].toUtf8().constData(), nullptr, nullptr, nullptr);
    using namespace shop_year;
    const Shop shop{.year = k2024, .goodsCode = "P%06d", .goods = kGoods, .customers = kCustomers, .staff = kYwy};
    categories(base);
    partners(base, shop);
    goods(base, shop);
    sales(base, shop, {.docs = kDocs, .docLines = kLines, .tickets = kTickets, .ticketLines = kTicketLines});
    staff_goods(base);
    money(base, shop, kCustomers, 0, 0);
    // Runs the CREATE statements once all tables are filled. The measured queries count on these
    // indexes, so nothing that inserts in bulk should come after it.
    for (int i = 0; i < indexes.size(); i += 2) sqlite3_exec(db, indexes[i].toUtf8().constData(), nullptr, nullptr, nullptr);
}

// 三月份（窗口的期间：整天，不含结束日的下一天）与业务员 Y1 的参数
const QStringList kMarch{QStringLiteral("2024-03-01 00:00:00"), QStringLiteral("2024-04-01 00:00:00")};
// Staff code first, then the two dates: the order of the placeholders in the statements that
// filter by staff.
const QStringList kY1March = QStringList{QStringLiteral("Y1")} + kMarch;

// 窗口查列出的商品的资料的语句（staff::goods_info）：一个参数带全部编号，类别名称在内存里查
const QString kGoodsInfo = QStringLiteral(
    "SELECT c.n,i.[商品名称],i.[规格型号],i.[类别],q.[单位1],q.[单位2],q.[单位3],"
    "q.[单位1换算],q.[单位2换算],q.[单位3换算] FROM (SELECT key AS n,value AS [商品编号] FROM json_each(?)) c "
    "LEFT JOIN [商品信息] i ON i.[商品编号]=c.[商品编号] LEFT JOIN [商品数量] q ON q.[商品编号]=c.[商品编号]");

// Set in main before the first measurement and pointing at locals there, as is g_categories; the
// functions below use both without a null test.
const PlainNames* g_customers = nullptr;    // 客户编号 → 客户（窗口从内存里的客户列表查）
const PlainNames* g_categories = nullptr;   // 类别编号 → 类别（同上）

void goods_info(sqlite3* db, const QStringList& codes)
{
    // Category is column 3, after the position in the list, the name and the specification. All
    // codes go in as one JSON parameter.
    plain_read(db, kGoodsInfo, {json_list(codes)}, [](sqlite3_stmt* info) { g_categories->find(info, 3); });
}

// 一个语句读完，每一组商品（按编号不分大小写，与上一行的不同时）记下编号，再一次查这些商品的资料
void goods_rows(sqlite3* db, const QString& sql, const QStringList& binds)
{
    QStringList codes;
    QString last;
    plain_read(db, sql, binds, [&](sqlite3_stmt* row) {
        const QString code = cell(row, 0);
        // The statement must sort by goods code, since just the previous row is compared. p1, P1,
        // P2 gives p1, P2: the first spelling is kept. The test for an empty list makes the first
        // row count even if its code is empty.
        if (codes.isEmpty() || code.compare(last, Qt::CaseInsensitive) != 0) codes << code, last = code;
    });
    goods_info(db, codes);
}

// 期间里有记录的商品（大写编号）当中，全部商品按 order 排的次序列出的，再一次查这些商品的资料
void listed_goods(sqlite3* db, const QSet<QString>& listed, const QString& order)
{
    QStringList codes;
    plain_read(db, QStringLiteral("SELECT i.[商品编号] FROM [商品信息] i WHERE 1 ORDER BY ") + order, {},
               [&](sqlite3_stmt* row) {
                   const QString code = cell(row, 0);
                   // The order comes from the query over all goods, not from the set, which has
                   // none. A code that occurs in the period but not in the goods table is
                   // therefore left out.
                   if (listed.contains(code.toUpper())) codes << code;
               });
    goods_info(db, codes);
}

// 商品销售明细表的 plain 一边：窗口的语句读批发明细与零售的行，列出的商品（编号的次序）的行按商品分好、
// 每个商品里批发在前、销售在前、单号排好，再查这些商品的资料；出同样的行：各行、每个商品一个小计，最后合计
namespace goods_sales {

using dao::Money;

// One wholesale or retail row in the form digest() needs. For retail rows customer stays null and
// khlsh and drlsh stay 0, so code using them has to test retail first.
struct Line {
    int goods = -1;                      // 先见的次序，分桶之后是列出的次序
    // th marks a return and tj a document of type 调价, whose quantities are neither shown nor
    // summed.
    bool retail = false, th = false, tj = false;
    qint64 djbh = 0, khlsh = 0, drlsh = 0;
    std::string code, jqbh;
    const std::string* customer = nullptr;
    PlainDate date{};
    Money dj, je, q[3];
};
// 商品的资料：名称、规格、类别名称、三个单位与换算
struct Goods {
    std::string name, spec;
    const std::string* category = nullptr;
    std::string units[3];
    Money f[3];
};
// order points into lines, so lines must not grow or be rearranged once order is filled. Moving an
// Output keeps those pointers valid because the vector's storage moves along; a copy would still
// point into the original.
struct Output {
    std::vector<Line> lines;
    std::vector<const Line*> order;      // 列出的行，按商品接着
    std::vector<size_t> starts;          // 各商品的行在 order 里的起点，末尾一个是 order 的长度
    std::vector<Goods> goods;            // 列出的商品，按列出的次序
};

// 列出的这些商品的资料（窗口的语句，每个位置取第一行；类别名称在内存里查）
std::vector<Goods> goods_of(sqlite3* db, const QStringList& codes)
{
    // One slot for each code, addressed by the position json_each reports, so the result lines up
    // with codes whatever order the rows arrive in.
    std::vector<Goods> out(size_t(codes.size()));
    std::vector<bool> seen(out.size());
    plain_read(db, kGoodsInfo, {json_list(codes)}, [&](sqlite3_stmt* info) {
        const auto n = size_t(sqlite3_column_int64(info, 0));
        // The joins can return several rows for one code if its master data is repeated; the first
        // wins and the rest are skipped.
        if (n >= out.size() || seen[n]) return;
        seen[n] = true;
        Goods& g = out[n];
        g.name = plain_text(info, 1);
        g.spec = plain_text(info, 2);
        // Keeps the address of the name inside the lookup table, so that table must outlive the
        // result. As the joins are LEFT joins from the code list, each code yields a row and this
        // pointer is set for all slots, which digest() relies on.
        g.category = &g_categories->find(info, 3);
        // Columns 4 to 6 hold the three unit names and 7 to 9 their factors.
        for (int u = 0; u < 3; ++u) g.units[u] = plain_text(info, 4 + u), g.f[u] = plain_money(info, 7 + u);
    });
    return out;
}

// Works in stages: both statements are read into lines while goods are numbered as they appear;
// those numbers are replaced by positions in code order; the rows are distributed into one bucket
// per goods by counting; each bucket is sorted; last, the master data is fetched in the same
// order.
Output detail(sqlite3* db, const QString& wholesaleSql, const QString& retailSql)
{
    Output out;
    std::unordered_map<std::string, int> seen;   // 大写编号 → 先见的次序
    // emplace leaves an existing entry alone, so a known code returns its old number and a new one
    // gets the current size. P1, P2, p1 gives 0, 1, 0, because the key is in upper case.
    const auto seen_of = [&](const std::string& code) { return seen.emplace(plain_upper(code.c_str()), int(seen.size())).first->second; };
    plain_read(db, wholesaleSql, kMarch, [&](sqlite3_stmt* row) {
        Line l;
        l.code = plain_text(row, 0);
        // Numbered before the return below: a goods item with nothing but such documents still has
        // to appear with its subtotal.
        l.goods = seen_of(l.code);
        if (sqlite3_column_type(row, 1) == SQLITE_NULL) return;   // 退货不是 0、1 的单据只让商品列出
        l.th = sqlite3_column_int64(row, 1) == 1;
        l.tj = plain_text(row, 2) == "调价";
        l.date = plain_date(row, 3);
        l.customer = &g_customers->find(row, 4);
        l.jqbh = plain_text(row, 5);
        l.khlsh = sqlite3_column_int64(row, 6);
        l.drlsh = sqlite3_column_int64(row, 7);
        l.djbh = sqlite3_column_int64(row, 8);
        l.dj = plain_money(row, 9);
        l.je = plain_money(row, 10);
        for (int k = 0; k < 3; ++k) l.q[k] = plain_money(row, 11 + k);
        out.lines.push_back(std::move(l));
    });
    plain_read(db, retailSql, kMarch, [&](sqlite3_stmt* row) {
        Line l;
        l.retail = true;
        l.code = plain_text(row, 0);
        l.goods = seen_of(l.code);
        const std::string kind = plain_text(row, 1);
        // Other kinds of retail row add no line, but as with wholesale the goods item has already
        // been registered.
        if (kind != "销售" && kind != "退货") return;
        l.th = kind == "退货";
        l.date = plain_date(row, 2);
        l.jqbh = plain_text(row, 3);
        l.djbh = sqlite3_column_int64(row, 4);
        l.dj = plain_money(row, 5);
        l.je = plain_money(row, 6);
        for (int k = 0; k < 3; ++k) l.q[k] = plain_money(row, 7 + k);
        out.lines.push_back(std::move(l));
    });
    // 列出的商品：编号的次序
    std::vector<int> shown(seen.size(), -1);
    QStringList codes;
    plain_read(db, QStringLiteral("SELECT i.[商品编号] FROM [商品信息] i WHERE 1 ORDER BY i.[商品编号]"), {}, [&](sqlite3_stmt* row) {
        // Looks up by the upper-case code, the same key the reading stage used.
        const auto it = seen.find(plain_upper(reinterpret_cast<const char*>(sqlite3_column_text(row, 0))));
        if (it == seen.end()) return;
        // Translates first-seen number to listed position. If P2 was seen first and P1 second, the
        // sorted list gives shown[1]=0 and shown[0]=1.
        shown[size_t(it->second)] = int(codes.size());
        codes << cell(row, 0);
    });
    std::vector<size_t>& start = out.starts;
    // One element more than there are goods: the extra one at the end becomes the total number of
    // listed rows.
    start.assign(size_t(codes.size()) + 1, 0);
    for (Line& l : out.lines) {
        // From here goods means the listed position, or -1 for a code absent from the goods table;
        // such rows go into no bucket.
        l.goods = shown[size_t(l.goods)];
        // Counted one place further on, so that the running sum below turns counts directly into
        // start positions.
        if (l.goods >= 0) ++start[size_t(l.goods) + 1];
    }
    // With 2, 0 and 3 rows the array goes from 0, 2, 0, 3 to 0, 2, 2, 5: the second goods item has
    // an empty range, and the last value is the length of order.
    for (size_t g = 1; g < start.size(); ++g) start[g] += start[g - 1];
    out.order.resize(start.back());
    {
        // A working copy of the starts, moved forward as rows are placed; start itself must stay
        // unchanged for the sort and for digest().
        std::vector<size_t> next(start.begin(), start.end() - 1);
        // Iterates by reference because the addresses are stored. Rows of one goods item keep the
        // order in which they were read.
        for (const Line& l : out.lines)
            if (l.goods >= 0) out.order[next[size_t(l.goods)]++] = &l;
    }
    // false sorts before true, so wholesale precedes retail and sales precede returns. Wholesale
    // rows then go by document number. Retail rows all get 0 here, so their order rests on the
    // stable sort keeping them as read; an ordinary sort could mix them.
    const auto key = [](const Line* l) { return std::tuple(l->retail, l->th, l->retail ? 0 : l->djbh); };
    for (size_t g = 0; g + 1 < start.size(); ++g)
        std::stable_sort(out.order.begin() + std::ptrdiff_t(start[g]), out.order.begin() + std::ptrdiff_t(start[g + 1]),
                         [&](const Line* a, const Line* b) { return key(a) < key(b); });
    // Uses the same codes list that fixed the buckets, so goods[g] belongs to the rows from
    // starts[g] to starts[g + 1].
    out.goods = goods_of(db, codes);
    return out;
}

// 窗口的列：日期、商品编号、商品名称、规格型号、类别、客户、客户流水号、当日流水号、单价、销售数量、销售金额、
// 退货数量、退货金额、箱装比率、机器编号、批发单编号
const ShownColumns kShown{Shown::Text,  Shown::Text,      Shown::Text,  Shown::Text,      Shown::Text,  Shown::Text,
                          Shown::Text,  Shown::Text,      Shown::Value, Shown::ValueText, Shown::Value, Shown::ValueText,
                          Shown::Value, Shown::Text,      Shown::Text,  Shown::Text};

// 三个计数折成单位1 的总数
Money unit1(const Goods& g, const Money q[3]) { return q[0] + q[1] * g.f[0] + q[2] * g.f[0] * g.f[1]; }
// 箱装比率：单位3、2、1 的换算各连名称，以 x 隔开
std::string packing(const Goods& g)
{
    std::string s;
    // Goes from the largest unit down and leaves out units without a name. Units A, B, C with
    // factors 10, 5, 1 give 1Cx5Bx10A; if B has no name the result is 1Cx10A.
    for (int u = 2; u >= 0; --u) {
        if (g.units[u].empty()) continue;
        if (!s.empty()) s += 'x';
        s += plain_number(g.f[u]) + g.units[u];
    }
    return s;
}

// Must feed the 16 columns of kShown strictly in order, with the same kind of call for each, since
// the result is compared with the digest of the window's grid. A ValueText column takes two calls,
// the number and then its text.
RowDigest digest(const Output& o)
{
    RowDigest d;
    const auto blanks = [&](int texts) {
        for (int i = 0; i < texts; ++i) d.text(std::string_view());
    };
    const auto qty = [&](const Goods& g, Money t) { d.value(t), d.text(plain_number(t) + g.units[0]); };
    // An empty quantity still needs both calls, or the columns after it would shift.
    const auto noQty = [&] { d.none(), d.text(std::string_view()); };
    Money total[2];
    // Goods with an empty range skip the inner loop but still get a subtotal row, with zero
    // quantities and amounts.
    for (size_t gi = 0; gi + 1 < o.starts.size(); ++gi) {
        const Goods& g = o.goods[gi];
        const std::string pack = packing(g);
        Money counts[2][3], amounts[2];
        for (size_t i = o.starts[gi]; i < o.starts[gi + 1]; ++i) {
            const Line& l = *o.order[i];
            d.text(plain_date_shown(l.date)), d.text(l.code), d.text(g.name), d.text(g.spec), d.text(*g.category);
            // Retail rows have no customer: fixed texts fill the customer name and its serial
            // number, and the ticket number takes the place of the daily serial number.
            if (l.retail) d.text(std::string_view("前台零售")), d.text(std::string_view("<零售>")), d.text(plain_djbh(l.djbh));
            else d.text(*l.customer), d.text(plain_djbh(l.khlsh)), d.text(plain_djbh(l.drlsh));
            d.value(l.dj);
            // Converts the three counts to the first unit: counts 3, 2, 1 with factors 10 and 5
            // give 3 + 2 x 10 + 1 x 10 x 5 = 73.
            const Money t = unit1(g, l.q);
            // Side 0 is sales and side 1 returns. A row fills one of them and leaves the other
            // blank, so it gives the same number of columns either way.
            for (int side = 0; side < 2; ++side) {
                if (l.th != bool(side)) noQty(), d.none();
                else {
                    l.tj ? noQty() : qty(g, t);
                    d.value(l.je);
                }
            }
            d.text(pack), d.text(l.jqbh), d.text(l.retail ? plain_djbh(l.djbh) : std::to_string(l.djbh));
            d.endRow();
            amounts[l.th] += l.je;
            // Price adjustments are kept out of the quantities, though their amount was added just
            // above; this matches the blank quantity shown in their own rows.
            if (!l.tj)
                for (int k = 0; k < 3; ++k) counts[l.th][k] += l.q[k];
        }
        // Label, seven blanks and an empty price make nine columns; two quantities with amounts
        // bring it to 13, and the three blanks at the end to 16.
        d.text(std::string_view(" 小 计 :")), blanks(7), d.none();
        // The counts were summed separately in the three units and are converted once here, with
        // the factors of this goods item.
        for (int side = 0; side < 2; ++side) qty(g, unit1(g, counts[side])), d.value(amounts[side]);
        blanks(3);
        d.endRow();
        total[0] += amounts[0], total[1] += amounts[1];
    }
    d.text(std::string_view(" 合 计 :")), blanks(7), d.none();
    // The grand total shows amounts alone; quantities stay blank because goods are counted in
    // different units.
    for (const Money& t : total) noQty(), d.value(t);
    blanks(3);
    d.endRow();
    return d;
}

} // namespace goods_sales

// 窗口刷新三月份与同样的语句比
QString g_only;   // 只量名称以它开头的窗口（参数），空时全部

// check 不空时量完再比两边出的行
template <class W>
void measure(const char* name, W& w, const std::function<void()>& plain, const std::function<void()>& check = {})
{
    // Compares the beginning of the name, so frmywysp selects both staff goods reports. The caller
    // has built the window by then; what is skipped is the measurement.
    if (!g_only.isEmpty() && !QString::fromUtf8(name).startsWith(g_only)) return;
    w.txtsj1->setText(QStringLiteral("2024年03月01日"));
    w.txtsj2->setText(QStringLiteral("2024年03月31日"));
    // The window's other filters are set by the caller beforehand, so the timed part is just the
    // refresh.
    const Compared c = compare_cpu(plain, [&] { w.cmdref_Click(); });
    if (check) check();
    const auto [lo, hi] = c.ratioRange();
    print_compared(QStringLiteral("report ") + QString::fromUtf8(name), c,
                   QStringLiteral("%1 rows; rounds %2-%3").arg(w.msf->rows()).arg(lo, 0, 'f', 2).arg(hi, 0, 'f', 2));
}

// 经营报表的七个和：表、日期字段、一类记录的条件
std::vector<QString> business_sums()
{
    // Each entry is the SELECT, the date column and an extra condition, which is either empty or
    // starts with " AND " because it is appended straight after the date range.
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
    std::vector<QString> out;
    // %2 stands in both comparisons, so the date column is given once and filled in twice. Each
    // statement ends up with two placeholders, bound to kMarch.
    for (const auto& s : sums)
        out.push_back(QStringLiteral("%1 WHERE [%2]>=? AND [%2]<?%3").arg(QString::fromUtf8(s[0]), QString::fromUtf8(s[1]),
                                                                         QString::fromUtf8(s[2])));
    return out;
}

// 商品销售表：一种记录（cond）的金额与数量1..3 的和
QString goods_sums(const QString& cond)
{
    // Starts with a comma so that it can follow a first column or another such group. Rows failing
    // the condition give NULL, which sum() ignores, so several kinds can be summed in one pass
    // over the table.
    return QStringLiteral(",sum(CASE WHEN %1 THEN [金额] END),sum(CASE WHEN %1 THEN [数量1] END),"
                          "sum(CASE WHEN %1 THEN [数量2] END),sum(CASE WHEN %1 THEN [数量3] END)").arg(cond);
}

} // namespace

int main(int argc, char** argv)
{
    BenchMainDb env(argc, argv);
    if (argc > 1) g_only = QString::fromLocal8Bit(argv[1]);
    // Has to precede generate(), which reads the counts. Part 10 leaves 4,500 customers, 50,000
    // goods, 12,000 documents and 66,666 tickets; values below 1 or text that is no number count
    // as 1.
    if (const int part = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1; part > 1)
        kCustomers /= part, kGoods /= part, kDocs /= part, kTickets /= part;
    std::printf("generated in %.1f s\n", cpu_seconds([] { BenchMainDb::generate(generate); }));
    // Pushes the line out now, so progress is visible during the long measurements even when the
    // output goes to a pipe or file.
    std::fflush(stdout);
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

    // Fragments with two placeholders each, inserted through %1; whatever is bound must end with
    // the two dates.
    const QString byDate = QStringLiteral("[日期]>=? AND [日期]<?"), byTime = QStringLiteral("[时间]>=? AND [时间]<?");
    {
        frmywyxshzb_kh w;
        // Must name the same person as the code Y1 bound in kY1March, or the window and the plain
        // side would read different rows.
        w.cmbywy->setEditText(QStringLiteral("业务员1"));
        w.optall->setChecked(true);
        measure("frmywyxshzb_kh", w, [&] {
            plain_read(s, QStringLiteral("SELECT [单位编号],sum([收款金额]) FROM [收款单] WHERE %1 AND [单位类型]='客户' "
                                         "AND [单据类型]='应收款' GROUP BY [单位编号]").arg(byDate), kMarch);
            plain_read(s, QStringLiteral("SELECT [单位编号],sum([付款金额]) FROM [付款单] WHERE %1 AND [单位类型]='客户' "
                                         "AND [单据类型]='应付款' GROUP BY [单位编号]").arg(byDate), kMarch);
            plain_read(s, QStringLiteral("SELECT [客户编号],sum(CASE WHEN [退货]=0 THEN [合计金额] END),"
                                         "sum(CASE WHEN [退货]=1 THEN [合计金额] END) FROM [批发总表] "
                                         "WHERE [状态]<>'作废' AND [业务员]=? AND %1 GROUP BY [客户编号] ORDER BY [客户编号]").arg(byDate),
                       kY1March, [](sqlite3_stmt* row) { g_customers->find(row, 0); });
        });
    }
    {
        frmywyxsmxb_kh w;
        w.cmbywy->setEditText(QStringLiteral("业务员1"));
        w.optall->setChecked(true);
        measure("frmywyxsmxb_kh", w, [&] {
            // Declared inside the lambda so that each run starts afresh and makes the same
            // lookups. The statement sorts by customer, so comparing with the previous row finds
            // each change.
            QString last;   // 客户名称每个客户查一次
            plain_read(s, QStringLiteral("SELECT [客户编号],[客户流水号],[当日流水号],[批发单编号],[合计金额],[退货],[日期] "
                                         "FROM [批发总表] WHERE [状态]<>'作废' AND [业务员]=? AND %1 "
                                         "ORDER BY [客户编号],[日期],[当日流水号],[客户流水号]").arg(byDate),
                       kY1March, [&](sqlite3_stmt* row) {
                           const QString code = cell(row, 0);
                           if (code.compare(last, Qt::CaseInsensitive) != 0) g_customers->find(row, 0), last = code;
                       });
        });
    }
    {
        frmywysphzb w;
        w.cmbywy->setEditText(QStringLiteral("业务员1"));
        measure("frmywysphzb", w, [&] {
            // Sorted by goods code, as goods_rows() requires in order to recognise a new goods
            // item from the previous row alone.
            goods_rows(s, QStringLiteral("SELECT [商品编号],sum([销售数量]),sum([销售退货数量]),sum([进货数量]),sum([进货退货数量]),"
                                         "sum([销售金额]),sum([销售退货金额]),sum([进货金额]),sum([进货退货金额]) FROM [业务员商品记录] "
                                         "WHERE [业务员]=? AND %1 GROUP BY [商品编号] ORDER BY [商品编号]").arg(byTime),
                       kY1March);
        });
    }
    {
        frmywyspmxb w;
        w.cmbywy->setEditText(QStringLiteral("业务员1"));
        measure("frmywyspmxb", w, [&] {
            goods_rows(s, QStringLiteral("SELECT [商品编号],[销售数量],[销售退货数量],[进货数量],[进货退货数量],"
                                         "[销售金额],[销售退货金额],[进货金额],[进货退货金额],[业务类型],[时间],[单据编号] "
                                         "FROM [业务员商品记录] WHERE [业务员]=? AND %1 ORDER BY [商品编号],[时间]").arg(byTime),
                       kY1March);
        });
    }
    {
        frmjybb w;
        // Built outside the timed lambda, so assembling the SQL text is not charged to the plain
        // side.
        const std::vector<QString> sums = business_sums();
        measure("frmjybb", w, [&] {
            // No row callback: the sums are read and dropped, with no names to look up.
            for (const QString& sql : sums) plain_read(s, sql, kMarch);
        });
    }
    // 商品销售表：批发单据的条件（不看客户类别时类别条件是 1）
    const QString headDate = QStringLiteral("h.[状态]<>'作废' AND h.[日期]>=? AND h.[日期]<?");
    // The returned callback holds the set by reference, so the set must live until the reading is
    // over. Codes are stored in upper case because listed_goods() searches for them that way.
    auto listed = [](QSet<QString>& set) { return [&set](sqlite3_stmt* row) { set.insert(cell(row, 0).toUpper()); }; };
    {
        frmspxshzb w;
        measure("frmspxshzb", w, [&] {
            // A new set for each run; wholesale and retail both add to it, so goods sold either
            // way are listed once.
            QSet<QString> sold;
            plain_read(s, QStringLiteral("SELECT sp") + goods_sums(QStringLiteral("th=0 AND inlb")) +
                              goods_sums(QStringLiteral("th=1 AND inlb")) +
                              QStringLiteral(" FROM (SELECT d.[商品编号] AS sp,h.[退货] AS th,(1) AS inlb,d.[金额] AS [金额],"
                                             "d.[数量1] AS [数量1],d.[数量2] AS [数量2],d.[数量3] AS [数量3] FROM [批发明细表] d "
                                             "JOIN [批发总表] h ON h.[批发单编号]=d.[批发单编号] WHERE %1) GROUP BY sp").arg(headDate),
                       kMarch, listed(sold));
            plain_read(s, QStringLiteral("SELECT [商品编号]") + goods_sums(QStringLiteral("[内容]='销售'")) +
                              goods_sums(QStringLiteral("[内容]='退货'")) +
                              QStringLiteral(" FROM [零售记录] WHERE %1 GROUP BY [商品编号]").arg(byTime),
                       kMarch, listed(sold));
            // The unary plus keeps SQLite from using an index to order by category; the value
            // itself is unchanged, so the result is in category and then code order.
            listed_goods(s, sold, QStringLiteral("+i.[类别],i.[商品编号]"));
        });
    }
    {
        frmspxsmxb w;
        goods_sales::Output detail;
        measure("frmspxsmxb", w, [&] {
            // The CASE turns any return flag other than 0 or 1 into NULL, which detail() reads as
            // "list the goods, but make no row". The column order here is fixed by the numeric
            // indexes used there.
            detail = goods_sales::detail(
                s, QStringLiteral("SELECT d.[商品编号],CASE WHEN h.[退货] IN (0,1) THEN h.[退货] END,h.[单据类型],h.[日期],"
                                  "h.[客户编号],h.[机器编号],h.[客户流水号],h.[当日流水号],h.[批发单编号],d.[单价],d.[金额],"
                                  "d.[数量1],d.[数量2],d.[数量3] "
                                  "FROM [批发明细表] d JOIN [批发总表] h ON h.[批发单编号]=d.[批发单编号] WHERE %1").arg(headDate),
                QStringLiteral("SELECT [商品编号],[内容],[时间],[机器编号],[单据编号],[单价],[金额],[数量1],[数量2],[数量3] "
                               "FROM [零售记录] WHERE %1").arg(byTime));
        }, [&] {
            // Runs after timing on the result of the last plain run and compares it with the grid
            // by digest, so a ratio is reported for two sides that produced the same rows.
            require_same_rows(QStringLiteral("report frmspxsmxb rows"), goods_sales::digest(detail),
                              grid_digest(*w.msf, goods_sales::kShown));
        });
    }
    return 0;
}
