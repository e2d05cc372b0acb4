/*
 * Builds the margin listing in memory and reduces it to a digest that can be compared. detail()
 * reads the goods first, because their index decides which sales lines are kept, then the
 * wholesale documents, then the retail lines, which it folds into one Doc per ticket and goods. It
 * sorts the documents into the order of the goods and walks them to produce rows and sums.
 * digest() then feeds those rows out cell by cell in the layout of kShown. Rows point into
 * Output::docs and documents point at customer names, so both must outlive the rows.
 */
#pragma once
// 销售毛利明细表的 plain 一边：窗口的三条语句直接经 SQLite 读，同样的分组（零售的行按小票与商品并成单据）与
// 同样的商品次序，出同样的行：每个商品一个标题行、它的单据各一行（批发在前）、一个小计行，最后一行合计。
// 编号按 ASCII 不分大小写（基准的编号都是 ASCII）。
#include "bench_compare.h"
#include "plain_sql.h"
#include "platform/dao/compensated_sum.h"
#include <string>
#include <unordered_map>
#include <vector>

namespace margin_plain {

using dao::Money;

// One document's share of one goods item. Quantities and amounts keep the sign they were read
// with; isReturn tells later steps to subtract them.
struct Doc {
    int goods = -1;
    bool retail = false, isReturn = false;
    std::string kind;                    // 销售 / 退货（零售为小票第一行的内容）
    qint64 number = 0, drlsh = 0, khlsh = 0;
    PlainDate date{};
    // Not owned, and null for retail, so test retail before following it.
    const std::string* customer = nullptr;
    Money price, qty, amount, cost;
};
struct Goods {
    std::string code, name, unit;
};
struct Row {
    enum Kind { Title, Document, Subtotal, Total } kind = Title;
    int goods = -1;
    // Set only for Document rows. It points into Output::docs, so that vector must not grow or be
    // reordered once rows exist, and a copied Output would still point into the original.
    const Doc* doc = nullptr;
    Money qty{}, amount{}, cost{};            // 小计与合计：退货减去
};
struct Output {
    std::vector<Goods> goods;
    std::vector<Doc> docs;               // 按商品排好
    std::vector<Row> rows;
};

// 窗口的三条语句（期间 [from, to)，不选仓库、商品）
inline const char* const kGoodsSql =
    "SELECT g.[商品编号],g.[商品名称],(SELECT u.[单位1] FROM [商品数量] u WHERE u.[商品编号]=g.[商品编号] LIMIT 1) "
    "FROM [商品信息] g WHERE ifnull(g.[删除],0)<>1 ORDER BY +g.[类别],g.[商品编号]";
// The price has no aggregate of its own: with a single min() in the query, SQLite takes such
// columns from the row holding the minimum, here the line with the lowest id. detail() reads the
// columns by position and skips number 7, the min itself.
inline const char* const kWholesaleSql =
    "SELECT m.[商品编号],m.[批发单编号],h.[日期],h.[客户编号],h.[当日流水号],h.[客户流水号],h.[退货],min(m.[id]),m.[单价],"
    "sum(m.[金额]),sum(m.[成本价]),sum(m.[数量小计]) FROM [批发明细表] m JOIN [批发总表] h ON h.[批发单编号]=m.[批发单编号] "
    "WHERE h.[状态]<>'作废' AND h.[日期]>=? AND h.[日期]<? GROUP BY m.[商品编号],m.[批发单编号] "
    "ORDER BY m.[商品编号],m.[批发单编号]";
// The subquery picks tickets with at least one line in the period, and the outer query returns all
// lines of those tickets. Column 8 tells whether the line itself is in the period. The period
// therefore has to be bound twice.
inline const char* const kRetailSql =
    "SELECT [商品编号],[单据编号],[单价],[金额],[成本价],[数量小计],[内容],[时间],(1=1 AND [时间]>=? AND [时间]<?) "
    "FROM [零售记录] WHERE [单据编号] IN (SELECT [单据编号] FROM [零售记录] WHERE 1=1 AND [时间]>=? AND [时间]<?) "
    "ORDER BY [单据编号],rowid";

inline Output detail(sqlite3* db, const QStringList& period, const PlainNames& customers)
{
    Output out;
    std::unordered_map<std::string, int> index;   // 大写编号 → 商品；同一编号的第一个
    plain_read(db, QString::fromUtf8(kGoodsSql), {}, [&](sqlite3_stmt* row) {
        Goods g{plain_text(row, 0), plain_text(row, 1), plain_text(row, 2)};
        // emplace keeps the first entry when two codes differ only in case. The later goods is
        // still added to the list but never receives documents.
        index.emplace(plain_upper(g.code.c_str()), int(out.goods.size()));
        out.goods.push_back(std::move(g));
    });
    // Gives the position in out.goods, or -1 for a code that the goods query left out, such as
    // goods marked deleted. Callers drop those lines.
    const auto goods_of = [&](sqlite3_stmt* row) {
        const auto it = index.find(plain_upper(reinterpret_cast<const char*>(sqlite3_column_text(row, 0))));
        return it == index.end() ? -1 : it->second;
    };
    std::vector<Doc> read;
    std::string lastCode;
    int goods = -1;
    // Needed because lastCode starts empty: a first row with an empty code would otherwise look
    // unchanged and skip its lookup.
    bool firstLine = true;
    plain_read(db, QString::fromUtf8(kWholesaleSql), period, [&](sqlite3_stmt* row) {
        // 行按编号排着：一段同样的编号只查一次
        if (std::string code = plain_text(row, 0); firstLine || code != lastCode)
            goods = goods_of(row), lastCode = std::move(code), firstLine = false;
        if (goods < 0) return;
        Doc& d = read.emplace_back();
        d.goods = goods;
        d.number = sqlite3_column_int64(row, 1);
        d.date = plain_date(row, 2);
        d.customer = &customers.find(row, 3);
        d.drlsh = sqlite3_column_int64(row, 4);
        d.khlsh = sqlite3_column_int64(row, 5);
        d.isReturn = sqlite3_column_int64(row, 6) != 0;
        d.kind = d.isReturn ? "退货" : "销售";
        d.price = plain_money(row, 8);
        d.amount = plain_money(row, 9);
        d.cost = plain_money(row, 10);
        d.qty = plain_money(row, 11);
    });
    // 一张小票的各个商品：金额、成本与数量同 SQL 的 sum() 一样相加；小票的类型与日期是它的第一行的
    struct Group {
        Doc doc;
        // True once one line of this goods lies in the period; groups that stay false are dropped
        // by flush.
        bool listed = false;
        dao::CompensatedSum amount, cost, qty;
    };
    std::vector<Group> ticket;
    // Closes the current ticket by turning its sums into Money and adding its listed groups to
    // read. With no ticket open it does nothing, so the first call is harmless.
    const auto flush = [&] {
        for (Group& g : ticket)
            if (g.listed) {
                g.doc.amount = Money::fromDouble(g.amount.value());
                g.doc.cost = Money::fromDouble(g.cost.value());
                g.doc.qty = Money::fromDouble(g.qty.value());
                read.push_back(g.doc);
            }
        ticket.clear();
    };
    qint64 number = 0;
    bool first = true;
    std::string kind;
    PlainDate date{};
    plain_read(db, QString::fromUtf8(kRetailSql), period + period, [&](sqlite3_stmt* row) {
        // The lines are sorted by ticket number, so a new number means the previous ticket is
        // complete. The flag first covers a ticket whose number equals the starting 0.
        if (const qint64 n = sqlite3_column_int64(row, 1); first || n != number) {
            flush();
            number = n, first = false;
            kind = plain_text(row, 6);
            date = plain_date(row, 7);
        }
        // Tested only after the ticket change above, because a line without a goods code can still
        // be the first line that supplies type and date.
        if (sqlite3_column_type(row, 0) == SQLITE_NULL) return;
        const int g = goods_of(row);
        if (g < 0) return;
        auto it = std::find_if(ticket.begin(), ticket.end(), [&](const Group& t) { return t.doc.goods == g; });
        if (it == ticket.end()) {
            it = ticket.emplace(ticket.end());
            it->doc.goods = g;
            it->doc.retail = true;
            it->doc.kind = kind;
            it->doc.isReturn = kind == "退货";
            it->doc.number = number;
            it->doc.date = date;
            // The price comes from the first line of this goods on the ticket.
            it->doc.price = plain_money(row, 2);
        }
        // Lines outside the period are added too: with lines of 10 and 20 of which only the second
        // is in the period, the document shows 30.
        it->amount.add(sqlite3_column_double(row, 3));
        it->cost.add(sqlite3_column_double(row, 4));
        it->qty.add(sqlite3_column_double(row, 5));
        it->listed = it->listed || sqlite3_column_int64(row, 8) > 0;
    });
    // No change of number follows the last ticket, so it has to be closed here.
    flush();

    // 按商品分桶（桶里保持读到的次序：批发在前）
    std::vector<size_t> starts(out.goods.size() + 1, 0);
    // A counting sort. For documents of goods 0, 2, 2 among three goods, the counts 0,1,0,2 add up
    // to starts 0,1,1,3: goods 0 owns slot 0, goods 1 none, goods 2 slots 1 and 2.
    for (const Doc& d : read) ++starts[size_t(d.goods) + 1];
    for (size_t g = 1; g < starts.size(); ++g) starts[g] += starts[g - 1];
    // Sized once before any row takes an address, so the pointers stored in the rows stay valid.
    out.docs.resize(read.size());
    {
        std::vector<size_t> next(starts.begin(), starts.end() - 1);
        for (Doc& d : read) out.docs[next[size_t(d.goods)]++] = std::move(d);
    }
    Row total{Row::Total};
    for (size_t g = 0; g + 1 < starts.size(); ++g) {
        // Goods without documents get no title and no subtotal.
        if (starts[g] == starts[g + 1]) continue;
        out.rows.push_back({Row::Title, int(g)});
        Row sub{Row::Subtotal, int(g)};
        for (size_t i = starts[g]; i < starts[g + 1]; ++i) {
            const Doc& d = out.docs[i];
            out.rows.push_back({Row::Document, int(g), &d});
            // Returns count negative: a sale of 10 and a return of 3 give a subtotal of 7.
            sub.qty += d.isReturn ? -d.qty : d.qty;
            sub.amount += d.isReturn ? -d.amount : d.amount;
            sub.cost += d.isReturn ? -d.cost : d.cost;
        }
        out.rows.push_back(sub);
        total.qty += sub.qty, total.amount += sub.amount, total.cost += sub.cost;
    }
    out.rows.push_back(total);
    return out;
}

// 窗口的列：类型、日期、客户、当日流水号、客户流水号、数量、销售价、成本价、销售金额、销售成本、销售毛利、毛利率
const inline ShownColumns kShown{Shown::Text,  Shown::Text,  Shown::Text,  Shown::Text,  Shown::Text,  Shown::ValueText,
                                 Shown::Value, Shown::Value, Shown::Value, Shown::Value, Shown::Value, Shown::Value};

// 毛利率的值：百分数，一位小数（同 Money 的舍入）；base 为零时 zeroRatio
inline Money rate(Money margin, Money base, double zeroRatio)
{
    // Both raw values share one scale, so it cancels out: margin 25 on cost 100 gives 25.0. The
    // test for zero avoids a division by zero.
    const double ratio = base.isZero() ? zeroRatio : double(margin.raw()) / double(base.raw());
    return Money::fromDouble(ratio * 100).rounded(1);
}

// Each row must supply all twelve columns in the order of kShown. The quantity column takes two
// calls, a value and its text; an empty cell still needs its blank or none call.
inline RowDigest digest(const Output& o)
{
    RowDigest d;
    const auto blanks = [&](int texts) {
        for (int i = 0; i < texts; ++i) d.text(std::string_view());
    };
    // 小计与合计：数量、两个空格、金额、成本、毛利、毛利率
    const auto figures = [&](const Row& r, const std::string& unit) {
        const Money margin = r.amount - r.cost;
        d.value(r.qty), d.text(plain_number(r.qty) + unit), d.none(), d.none();
        // A zero cost shows as 100 percent here even when the margin is zero too, unlike in the
        // document rows.
        d.value(r.amount), d.value(r.cost), d.value(margin), d.value(rate(margin, r.cost, 1));
    };
    for (const Row& r : o.rows) {
        switch (r.kind) {
        case Row::Title: {
            const Goods& g = o.goods[size_t(r.goods)];
            d.text(std::string_view("编号/商品：")), d.text(g.code), d.text(g.name), blanks(2);
            d.none(), d.text(std::string_view());
            for (int i = 0; i < 6; ++i) d.none();
            break;
        }
        case Row::Document: {
            const Doc& doc = *r.doc;
            d.text(doc.kind), d.text(plain_date_shown(doc.date));
            if (doc.retail) d.text(std::string_view("零售")), d.text(plain_djbh(doc.number)), blanks(1);
            else d.text(*doc.customer), d.text(plain_djbh(doc.drlsh)), d.text(plain_djbh(doc.khlsh));
            // A return turns the margin round while its amounts are shown as read: amount 100 and
            // cost 70 give -30.
            const Money margin = doc.isReturn ? doc.cost - doc.amount : doc.amount - doc.cost;
            d.value(doc.qty), d.text(plain_number(doc.qty) + o.goods[size_t(r.goods)].unit);
            // Cost per unit, so 70 for 2 pieces shows 35; with quantity zero the whole cost is
            // shown instead of dividing.
            d.value(doc.price), d.value(doc.qty.isZero() ? doc.cost : doc.cost / doc.qty.toDouble());
            // The rate divides by the cost as read, so that return shows -42.9. With zero cost it
            // is 0 when the margin is zero and 100 otherwise.
            d.value(doc.amount), d.value(doc.cost), d.value(margin), d.value(rate(margin, doc.cost, margin.isZero() ? 0 : 1));
            break;
        }
        case Row::Subtotal:
            d.text(std::string_view(" 小 计 :")), blanks(4);
            figures(r, o.goods[size_t(r.goods)].unit);
            break;
        case Row::Total:
            d.text(std::string_view(" 合 计 :")), blanks(4);
            figures(r, {});
            break;
        }
        d.endRow();
    }
    return d;
}

} // namespace margin_plain
