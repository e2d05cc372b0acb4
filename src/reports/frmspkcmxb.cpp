/*
 * Builds a ledger of stock movements per goods for a period and shows it in a grid. stock_ledger
 * lets several readers add their entries to one shared hash keyed by upper-case goods code, then
 * walks the filtered goods in code order and takes out the entries of each. The window's fill
 * turns entries into text cells, sorts them within their goods and adds subtotals and a grand
 * total. The document number in the last column is what cmddj_Click later uses to open the source
 * document.
 */
#include "reports/frmspkcmxb.h"
#include "common/finddrill.h"
#include "common/numbers.h"
#include "data/db.h"
#include "data/lookups.h"
#include "data/units.h"
#include "documents/documents_windows.h"
#include "platform/grid/flexgrid.h"
#include "reports/margin_rows.h"
#include "reports/margin_sql.h"
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

namespace stock {

using dao::Money;

namespace {

using Entries = QHash<QString, std::vector<LedgerEntry>>;   // 商品编号（大写）→ 单据行

// Upper case makes codes that differ only in case share one list. A lookup in Entries has to
// convert its code the same way, as stock_ledger does.
QString key(const dao::Value& v) { return v.toString().toUpper(); }

// 仓库不限时 sum(field)，否则只加 whField 为这个仓库的行
QString sum_in(const QString& field, const QString& whField, const QString& warehouse, dao::Params& p)
{
    if (all_warehouses(warehouse)) return QStringLiteral("sum(%1)").arg(field);
    // The parameter is added as the question mark is written, so calls must follow the order in
    // which their results stand in the SQL, before the parameters of later conditions. Rows of
    // other warehouses give Null and do not count: 5 in A and 3 in B give 5 for A. If no row
    // matches, the sum is Null.
    p.push_back(warehouse);
    return QStringLiteral("sum(CASE WHEN %1=? THEN %2 END)").arg(whField, field);
}

// 进货单与批发单：有效、不是调价的单，这个商品在单里（选的仓库里）的数量
struct TradeSide {
    const char* head;           // 进货总表
    const char* lines;          // 进货明细表
    const char* number;         // 进货单编号
    const char* partner;        // 供应商编号
    const char* partnerSerial;  // 供应商流水号
    const char* warehouse;      // 分发仓库
    const char* kind;           // 进货
    // Decides both the direction of an ordinary document (true brings goods in) and whether the
    // partner is looked up as a supplier or a customer.
    bool purchase;
};

void trade_entries(dao::Database& db, const TradeSide& t, const SummaryFilter& f, Entries& out)
{
    const auto u = [](const char* s) { return QString::fromUtf8(s); };
    dao::Params p;
    // One row comes back per goods and document, with the goods' lines added up. The five names
    // are replaced in a single pass, and %1, the document number, serves the join and the output
    // alike.
    QString sql = QStringLiteral("SELECT m.[商品编号],h.[%1],h.[日期],h.[退货],h.[%2],h.[%3],h.[当日流水号],sum(m.[数量小计]) "
                                 "FROM [%4] h JOIN [%5] m ON m.[%1]=h.[%1] "
                                 "WHERE h.[状态]<>'作废' AND h.[单据类型]<>'调价'")
                      .arg(u(t.number), u(t.partner), u(t.partnerSerial), u(t.head), u(t.lines)) +
                  margin::days(QStringLiteral("h.[日期]"), {f.from, f.to}, p);
    if (!all_warehouses(f.warehouse)) {
        sql += QStringLiteral(" AND m.[%1]=?").arg(u(t.warehouse));
        p.push_back(f.warehouse);
    }
    sql += QStringLiteral(" GROUP BY m.[商品编号],h.[%1] ORDER BY h.[%1]").arg(u(t.number));
    for (dao::Recordset rs = db.openRecordset(sql, dao::dbOpenSnapshot, p); !rs.eof(); rs.moveNext()) {
        const Money q = margin::money(rs.field(7));
        // Lines that cancel out within a document, such as +2 and -2, leave no ledger row.
        if (q.isZero()) continue;
        const bool back = rs.field(3).toLong() != 0;
        LedgerEntry e;
        e.kind = u(t.kind) + (back ? QStringLiteral("(退货)") : QString());
        e.date = rs.field(2);
        e.name = t.purchase ? get_gysmc(rs.field(4).toString()) : get_khmc(rs.field(4).toString());
        e.nameSerial = djbh_text(rs.field(5).toLong());
        e.serial = djbh_text(rs.field(6).toLong());
        e.qty = q;
        // A return flag of 1 reverses the direction: a purchase return goes out (true != true is
        // false), and a wholesale return comes in (false != true is true).
        e.in = t.purchase != (rs.field(3).toLong() == 1);
        (e.in ? e.addIn : e.addOut) = q;
        e.number = rs.field(1).toLong();
        out[key(rs.field(0))].push_back(std::move(e));
    }
}

// 零售小票：期间里有这个商品的小票，这个商品（选的仓库里）的数量；小票第一行的内容与时间
void retail_entries(dao::Database& db, const SummaryFilter& f, Entries& out)
{
    dao::Params p;
    // This call comes before margin::days below because its question mark stands first in the
    // statement.
    const QString qty = sum_in(QStringLiteral("r.[数量小计]"), QStringLiteral("r.[仓库]"), f.warehouse, p);
    // The period selects pairs of receipt and goods, and the outer query then sums the lines of
    // each selected pair. A receipt with one matching line in the period therefore counts with its
    // full quantity of that goods, even if another line carries a time outside it.
    const QString sql =
        QStringLiteral("SELECT r.[商品编号],r.[单据编号],") + qty +
        QStringLiteral(",(SELECT x.[内容] FROM [零售记录] x WHERE x.[单据编号]=r.[单据编号] ORDER BY x.rowid LIMIT 1),"
                       "(SELECT x.[时间] FROM [零售记录] x WHERE x.[单据编号]=r.[单据编号] ORDER BY x.rowid LIMIT 1) "
                       "FROM [零售记录] r WHERE (r.[单据编号],r.[商品编号]) IN "
                       "(SELECT [单据编号],[商品编号] FROM [零售记录] WHERE 1=1") +
        margin::days(QStringLiteral("[时间]"), {f.from, f.to}, p) +
        QStringLiteral(") GROUP BY r.[商品编号],r.[单据编号] ORDER BY r.[单据编号]");
    for (dao::Recordset rs = db.openRecordset(sql, dao::dbOpenSnapshot, p); !rs.eof(); rs.moveNext()) {
        const Money q = margin::money(rs.field(2));
        if (q.isZero()) continue;
        const QString content = rs.field(3).toString();
        LedgerEntry e;
        // The content of the receipt's first line labels the whole receipt, whichever line this
        // goods is on.
        e.kind = content == QStringLiteral("销售") ? QStringLiteral("零售") : QStringLiteral("零售(退货)");
        e.date = rs.field(4);
        e.name = QStringLiteral("零售");
        e.serial = djbh_text(rs.field(1).toLong());
        e.qty = q;
        e.in = content != QStringLiteral("销售");
        (content == QStringLiteral("退货") ? e.addIn : e.addOut) = q;
        e.number = rs.field(1).toLong();
        out[key(rs.field(0))].push_back(std::move(e));
    }
}

// 盘点：期间里有行的批次，这个商品在批次里（选的仓库里）的盘点前与盘点数量，一个批次一行
void stocktaking_entries(dao::Database& db, const SummaryFilter& f, Entries& out)
{
    dao::Params p;
    const QString before = sum_in(QStringLiteral("p.[盘点前数量小计]"), QStringLiteral("p.[仓库]"), f.warehouse, p);
    const QString counted = sum_in(QStringLiteral("p.[盘点数量小计]"), QStringLiteral("p.[仓库]"), f.warehouse, p);
    // A batch is taken whole once a line of it falls in the period, whatever goods that line is
    // for. min(p.[id]) is not read below, but it matters: with a single min() SQLite takes the
    // ungrouped time column from the row holding that minimum, so the time shown is that of the
    // lowest id.
    const QString sql = QStringLiteral("SELECT p.[商品编号],p.[盘点编号],min(p.[id]),p.[盘点时间],") + before +
                        QStringLiteral(",") + counted +
                        QStringLiteral(" FROM [盘点记录表] p WHERE p.[盘点编号] IN "
                                       "(SELECT [盘点编号] FROM [盘点记录表] WHERE 1=1") +
                        margin::days(QStringLiteral("[盘点时间]"), {f.from, f.to}, p) +
                        QStringLiteral(") GROUP BY p.[商品编号],p.[盘点编号] ORDER BY p.[盘点编号]");
    for (dao::Recordset rs = db.openRecordset(sql, dao::dbOpenSnapshot, p); !rs.eof(); rs.moveNext()) {
        // Field 5 is the counted quantity and field 4 the one before. From 10 to a count of 7 the
        // difference is -3, shown as a loss of 3 in the out column; equal quantities give no row.
        const Money diff = margin::money(rs.field(5)) - margin::money(rs.field(4));
        if (diff.isZero()) continue;
        const bool gain = diff > Money();
        LedgerEntry e;
        e.kind = gain ? QStringLiteral("盘点(盘盈)") : QStringLiteral("盘点(盘亏)");
        e.date = rs.field(3);
        e.name = QStringLiteral("盘点");
        e.serial = djbh_text(rs.field(1).toLong());
        e.qty = gain ? diff : -diff;
        e.in = gain;
        (gain ? e.addIn : e.addOut) = e.qty;
        e.number = rs.field(1).toLong();
        out[key(rs.field(0))].push_back(std::move(e));
    }
}

// 转仓单：期间里有行的单，这个商品转出（从选的仓库）与转入（到选的仓库）的数量，各一行
void transfer_entries(dao::Database& db, const SummaryFilter& f, Entries& out)
{
    dao::Params p;
    // Both sums read the same quantity and differ in the warehouse column tested. Moving 6 from A
    // to B gives an out row for A, an in row for B, and both rows when warehouses are not limited.
    const QString outQty = sum_in(QStringLiteral("t.[已转数量小计]"), QStringLiteral("t.[仓库]"), f.warehouse, p);
    const QString inQty = sum_in(QStringLiteral("t.[已转数量小计]"), QStringLiteral("t.[转仓仓库]"), f.warehouse, p);
    // As with stocktaking, min(t.[id]) fixes which line of the document supplies the time.
    const QString sql = QStringLiteral("SELECT t.[商品编号],t.[转仓单编号],min(t.[id]),t.[时间],") + outQty +
                        QStringLiteral(",") + inQty +
                        QStringLiteral(" FROM [转仓单] t WHERE t.[转仓单编号] IN (SELECT [转仓单编号] FROM [转仓单] WHERE 1=1") +
                        margin::days(QStringLiteral("[时间]"), {f.from, f.to}, p) +
                        QStringLiteral(") GROUP BY t.[商品编号],t.[转仓单编号] ORDER BY t.[转仓单编号]");
    std::vector<std::pair<QString, LedgerEntry>> ins;
    for (dao::Recordset rs = db.openRecordset(sql, dao::dbOpenSnapshot, p); !rs.eof(); rs.moveNext()) {
        for (const bool in : {false, true}) {
            const Money q = margin::money(rs.field(in ? 5 : 4));
            // The side that does not touch the chosen warehouse has a Null sum, which reads as
            // zero and is left out here.
            if (q.isZero()) continue;
            LedgerEntry e;
            e.kind = in ? QStringLiteral("转入") : QStringLiteral("转出");
            e.date = rs.field(3);
            e.name = QStringLiteral("转仓");
            e.serial = djbh_text(rs.field(1).toLong());
            e.qty = q;
            e.in = in;
            (in ? e.addIn : e.addOut) = q < Money() ? -q : q;
            e.number = rs.field(1).toLong();
            if (in) ins.emplace_back(key(rs.field(0)), std::move(e));
            else out[key(rs.field(0))].push_back(std::move(e));
        }
    }
    for (auto& [k, e] : ins) out[k].push_back(std::move(e));   // 转出的各行在前
}

// 只记在库存动态表里的六种：标签、[业务] 的值
struct JournalKind {
    const char* label;
    QStringList business;
};

// The order matters: journal_entries recognises the price adjustment by its being the last
// element, and entries are added to the ledger in this order of kinds.
const JournalKind kJournalKinds[] = {
    {"期初建帐", {QStringLiteral("期初建帐")}},
    {"借进", {QStringLiteral("借进单"), QStringLiteral("借进还出单")}},
    {"借出", {QStringLiteral("借出单"), QStringLiteral("借出还回单")}},
    {"获赠", {QStringLiteral("商品获赠单")}},
    {"赠送", {QStringLiteral("商品赠送单")}},
    {"存货调价单", {QStringLiteral("存货调价单")}},
};

void journal_entries(dao::Database& db, const SummaryFilter& f, Entries& out)
{
    QHash<QString, int> kindOf;   // [业务]（大写）→ 种类
    QStringList marks;
    dao::Params p;
    // Marks and parameters grow together, so the IN list has as many question marks as values.
    // These come first in p because the list precedes the date and warehouse conditions.
    for (int k = 0; k < int(std::size(kJournalKinds)); ++k)
        for (const QString& b : kJournalKinds[k].business) {
            kindOf.insert(b.toUpper(), k);
            marks << QStringLiteral("?");
            p.push_back(b);
        }
    QString sql = QStringLiteral("SELECT [商品编号],[业务],[日期],[数量] FROM [库存动态表] WHERE [业务] IN (%1)")
                      .arg(marks.join(QLatin1Char(','))) +
                  margin::days(QStringLiteral("[日期]"), {f.from, f.to}, p);
    if (!all_warehouses(f.warehouse)) {
        sql += QStringLiteral(" AND [仓库]=?");
        p.push_back(f.warehouse);
    }
    sql += QStringLiteral(" ORDER BY [id]");
    // Entries are first sorted into one hash per kind, because the query returns the kinds mixed
    // in id order. Within a kind and goods that id order is kept.
    QHash<QString, std::vector<LedgerEntry>> byKind[std::size(kJournalKinds)];
    for (dao::Recordset rs = db.openRecordset(sql, dao::dbOpenSnapshot, p); !rs.eof(); rs.moveNext()) {
        // QHash::value gives 0 for a missing key, which would mean the first kind; the IN list
        // keeps unlisted values from getting here.
        const int k = kindOf.value(rs.field(1).toString().toUpper());
        const bool adjust = k == int(std::size(kJournalKinds)) - 1;
        const Money q = margin::money(rs.field(3));   // 空的数量为 0
        // A price adjustment keeps its row even with a zero quantity; the other kinds are dropped.
        if (q.isZero() && !adjust) continue;
        LedgerEntry e;
        e.kind = e.name = QString::fromUtf8(kJournalKinds[k].label);
        e.date = rs.field(2);
        e.qty = q;
        // The signed quantity goes into the in total as it stands, so rows of 5 and -2 add up to
        // 3.
        e.addIn = q;
        // Makes entry_cells ignore the multi-unit display for adjustments.
        e.smallest = adjust;
        byKind[k][key(rs.field(0))].push_back(std::move(e));
    }
    // Hash order varies, but this does no harm: each list goes to its own goods, and the kinds are
    // still taken in table order.
    for (auto& kind : byKind)
        for (auto it = kind.begin(); it != kind.end(); ++it)
            for (LedgerEntry& e : it.value()) out[it.key()].push_back(std::move(e));
}

} // namespace

std::vector<GoodsLedger> stock_ledger(dao::Database& db, const SummaryFilter& f)
{
    // The order of the calls below is the order of entries within a goods. It remains visible in
    // the grid where sort_cells finds two rows equal.
    Entries entries;
    trade_entries(db, {"进货总表", "进货明细表", "进货单编号", "供应商编号", "供应商流水号", "分发仓库", "进货", true}, f,
                  entries);
    trade_entries(db, {"批发总表", "批发明细表", "批发单编号", "客户编号", "客户流水号", "仓库", "批发", false}, f, entries);
    retail_entries(db, f, entries);
    stocktaking_entries(db, f, entries);
    transfer_entries(db, f, entries);
    journal_entries(db, f, entries);

    dao::Params p;
    // The readers above do not apply the goods filter; it takes effect here. Goods are listed if
    // the journal has a row for them in the period, in whichever warehouse, and entries of other
    // goods are dropped.
    QString sql = goods_select() + goods_from() +
                  QStringLiteral(" WHERE EXISTS (SELECT 1 FROM [库存动态表] j WHERE j.[商品编号]=g.[商品编号]") +
                  margin::days(QStringLiteral("j.[日期]"), {f.from, f.to}, p) + QStringLiteral(")");
    sql += goods_where(f.goods, p) + QStringLiteral(" ORDER BY g.[商品编号]");
    std::vector<GoodsLedger> out;
    for (dao::Recordset rs = db.openRecordset(sql, dao::dbOpenSnapshot, p); !rs.eof(); rs.moveNext()) {
        GoodsLedger g;
        g.goods = goods_of(rs);
        auto it = entries.find(g.goods.code.toUpper());
        // A goods can have journal rows but no entries, for instance when its movements belong to
        // another warehouse. It then gets no block in the report.
        if (it == entries.end()) continue;
        g.entries = std::move(*it);
        // Once moved out, the list is removed, so a second goods whose code differs only in case
        // is skipped instead of getting an emptied list.
        entries.erase(it);
        out.push_back(std::move(g));
    }
    return out;
}

} // namespace stock

using namespace report;
using dao::Money;

namespace {
const QString kKcmxTitle = QStringLiteral("商品库存明细表");
}

frmspkcmxb::frmspkcmxb(QWidget* parent) : PeriodWindow(QStringLiteral("frmspkcmxb"), kKcmxTitle, parent)
{
    // Sorting by a header click would separate the rows from the goods heading and subtotal they
    // belong to.
    header_sort = false;
    cmddj = add_button("cmddj", QStringLiteral("&L单 据"), 1035);
    connect(cmddj, &QPushButton::clicked, this, [this] { cmddj_Click(); });
    connect(msf, &platform::FlexGrid::doubleClicked, this, [this] { cmddj_Click(); });
    set_header(msf, grid_columns());
}

Columns frmspkcmxb::grid_columns() const
{
    // Other code relies on these positions: fill puts quantities in columns 5 and 6, sort_cells
    // compares columns 1 to 8, and cmddj_Click reads the type from 0 and the document number from
    // 8.
    return {Column::text(QStringLiteral("业务类型"), 1300),   Column::text(QStringLiteral("日期"), 2500),
            Column::text(QStringLiteral("名称"), 2000),       Column::text(QStringLiteral("名称流水号"), 1000),
            Column::text(QStringLiteral("当日流水号"), 800),  Column::number(QStringLiteral("数量(入)"), 1100),
            Column::number(QStringLiteral("数量(出)"), 1100), Column::text(QStringLiteral("箱装比率"), 1400),
            Column::text(QStringLiteral("单据编号"), 1000)};
}

namespace {

// 一张单据的行：数量按显示方式写进 数量(入) 或 数量(出)
QStringList entry_cells(const stock::LedgerEntry& e, const query::GoodsUnits& u, bool multi, const QString& packing)
{
    const QString qty = stock::qty_text(u, e.qty, multi && !e.smallest);
    QStringList cells{e.kind,       margin::date_shown(e.date), e.name, e.nameSerial, e.serial,
                      e.in ? qty : QString(), e.in ? QString() : qty, packing};
    // An entry without a document number ends one cell early, so double-clicking its row opens
    // nothing.
    if (e.number != 0) cells << QString::number(e.number);
    return cells;
}

// 一个商品的各行按 日期 起到最后一列的文字排（不分大小写）
void sort_cells(std::vector<std::pair<QStringList, const stock::LedgerEntry*>>& rows)
{
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        // Column 0, the type, is left out of the comparison. Cells compare as text, so a quantity
        // of 10 comes before 9; a missing last cell counts as empty. Full ties keep their earlier
        // order through stable_sort.
        for (int c = 1; c < 9; ++c) {
            const int d = a.first.value(c).compare(b.first.value(c), Qt::CaseInsensitive);
            if (d != 0) return d < 0;
        }
        return false;
    });
}

} // namespace

void frmspkcmxb::fill(FillRun& run)
{
    const auto f = filter_or_refuse();
    if (!f) return;
    dao::Database db = openMain();
    // The whole ledger is built before the progress run starts, so stopping the run cuts short
    // only the display.
    const auto list = stock::stock_ledger(db, *f);
    if (list.empty()) return;
    const bool multi = optdw.multi();
    run.start(int(list.size()));
    Money grandIn, grandOut;
    for (int i = 0; i < int(list.size()); ++i) {
        // After a stop the grand total is still written and covers the goods shown so far.
        if (!run.step(i + 1)) break;
        const stock::GoodsLedger& g = list[i];
        const query::GoodsUnits& u = g.goods.units;
        const QString packing = u.packing();
        add(Row().text(QStringLiteral("商品编号/名称:")).text(g.goods.code).text(g.goods.name));
        colour_row(msf, msf->rows() - 1, margin::kLightYellow);
        std::vector<std::pair<QStringList, const stock::LedgerEntry*>> rows;
        Money in, out;
        for (const stock::LedgerEntry& e : g.entries) {
            // The pointer stays valid because list is not changed while rows is in use. It lets
            // the numeric value be found again after sorting the texts.
            rows.emplace_back(entry_cells(e, u, multi, packing), &e);
            in += e.addIn;
            out += e.addOut;
        }
        sort_cells(rows);
        for (const auto& [cells, e] : rows) {
            Row row;
            // Just the filled quantity cell is added as a number together with its text; the empty
            // one on the other side is plain text.
            for (int c = 0; c < cells.size(); ++c)
                (c == 5 && e->in) || (c == 6 && !e->in) ? row.number(e->qty, cells[c]) : row.text(cells[c]);
            add(row);
        }
        grandIn += in;
        grandOut += out;
        Row sub;
        // Five cells come first so that the two sums land under columns 5 and 6.
        sub.text(QStringLiteral("小计:")).blank().blank().blank().blank();
        add_fixed(sub.number(in, stock::qty_text(u, in, multi)).number(out, stock::qty_text(u, out, multi)).text(packing),
                  kSubtotalColour);
    }
    Row total;
    total.text(QStringLiteral("合计:")).blank().blank().blank().blank();
    fixed_row(total.number(grandIn, dwsl_text(grandIn)).number(grandOut, dwsl_text(grandOut)), true);
}

void frmspkcmxb::cmddj_Click()
{
    const auto key = selected_key(8);
    if (!key) return;
    // Text that is not a number converts to 0, so rows without a document number stop at the next
    // check.
    const qint64 n = key->toLongLong();
    if (n == 0) return;
    const QString kind = msf->textMatrix(msf->row(), 0);
    const QString gh = txtdqgh->text();
    msf->setCol(0);
    // Searching for part of the type also catches the return variants, such as 批发(退货). The words
    // tested do not overlap between types, so one row leads to one kind of document.
    if (kind.contains(QStringLiteral("批发"))) show_pfd(long(n), gh);
    if (kind.contains(QStringLiteral("进货"))) show_jhd(long(n), gh);
    if (kind.contains(QStringLiteral("零售"))) find_drill(1, {{QStringLiteral("txtlsjrdjbh"), QString::number(n)}}, gh);
    if (kind.contains(QStringLiteral("盘点"))) find_drill(4, {{QStringLiteral("txtpdjrpdpc"), QString::number(n)}}, gh);
    if (kind.contains(QStringLiteral("转入")) || kind.contains(QStringLiteral("转仓")) || kind.contains(QStringLiteral("转出")))
        find_drill(3, {{QStringLiteral("txtzcjrdjbh"), QString::number(n)}}, gh);
}
