/*
 * Lists each goods with its quantity and value by warehouse. The choice in the warehouse box
 * becomes a list of places, where an empty name stands for the total, and the same choice decides
 * the grid columns, so both must be derived in the same order. goods_places loads the warehouse
 * counts into memory, then walks the goods sorted by category and hands them one at a time to a
 * callback. fill uses that callback to write rows, close category subtotals and build the grand
 * total. The selected goods can be opened in its own window.
 */
#include "reports/frmsphwb.h"
#include "data/db.h"
#include "data/lookups.h"
#include "data/settings_htxtsz.h"
#include "data/units.h"
#include "masterdata/frmadd.h"
#include "platform/grid/flexgrid.h"
#include "platform/window/controls.h"
#include "platform/ui/prompt.h"
#include "platform/window/registry.h"
#include "reports/margin_sql.h"
#include "data/lists_ck.h"
#include <QCheckBox>
#include <array>
#include <optional>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace stock {

using dao::Money;

// With warehouses A and B, the all-warehouses choice gives A, B and an empty name, and the total
// choice gives just the empty name. Other text is taken as one warehouse name, so an empty box
// also means the total.
QStringList warehouse_pairs(const QString& choice)
{
    if (choice == kWarehouseTotal) return {QString()};
    if (choice != kAllWarehouses) return {choice};
    QStringList pairs;
    // The warehouse list is numbered from 1.
    for (int i = 1; i <= g_ckxx.count(); ++i) pairs << g_ck_mc(i);
    return pairs << QString();
}

qsizetype goods_places_count(dao::Database& db, const GoodsFilter& f)
{
    dao::Params p;
    // 商品信息的行数：[商品数量] 的左联接不少行
    const QString sql = QStringLiteral("SELECT count(*) FROM [商品信息] g WHERE g.[商品名称] IS NOT NULL") + goods_where(f, p);
    // The conditions must match those in goods_places, because this count announces the number of
    // steps and decides whether the list is empty.
    return qsizetype(db.scalar(sql, p).toLong());
}

// The same GoodsPlaces object is refilled for each goods, so the callback must copy what it wants
// to keep. Returning false from it ends the walk.
void goods_places(dao::Database& db, const GoodsFilter& f, const QStringList& pairs,
                  const std::function<bool(const GoodsPlaces&)>& each)
{
    // 各仓库的三个计数：商品编号（大写）→ 它在 counts 里的一段（各仓库按 named 的次序）；整表读一遍，不按仓库索引逐行回表
    QStringList named;
    for (const QString& w : pairs)
        if (!w.isEmpty()) named << w;
    using Counts = std::array<Money, 3>;
    QHash<QString, size_t> at;
    std::vector<Counts> counts;
    // When just the total is wanted, the warehouse table is not read at all.
    if (!named.isEmpty()) {
        dao::Params p;
        QStringList marks;
        for (const QString& w : named) {
            marks << QStringLiteral("?");
            p.push_back(w);
        }
        const QString sql =
            QStringLiteral("SELECT [商品编号],[仓库],[数量1],[数量2],[数量3] FROM [kv仓库] WHERE +[仓库] IN (%1)").arg(marks.join(','));
        QStringList upper;   // 仓库名按大写比（同一个仓库可以选两次）
        for (const QString& w : named) upper << w.toUpper();
        for (dao::Recordset rs = db.openRecordset(sql, dao::dbOpenSnapshot, p); !rs.eof(); rs.moveNext()) {
            const QString w = rs.field(1).toString().toUpper();
            std::optional<size_t> goods;
            // The loop goes on after a match, so a warehouse that appears twice in the list gets
            // its counts in both slots.
            for (qsizetype k = 0; k < upper.size(); ++k) {
                if (upper[k] != w) continue;
                // The goods block is looked up at the first match and reused for a repeated
                // warehouse.
                if (!goods) {
                    const QString code = rs.field(0).toString().toUpper();
                    auto it = at.find(code);
                    if (it == at.end()) {
                        it = at.insert(code, counts.size());
                        // Each goods gets one slot per named warehouse, starting at zero, so a
                        // warehouse without a record shows zero. With two warehouses, the third
                        // goods starts at index 4 and owns slots 4 and 5.
                        counts.resize(counts.size() + size_t(upper.size()));
                    }
                    goods = *it;
                }
                counts[*goods + size_t(k)] = {margin::money(rs.field(2)), margin::money(rs.field(3)), margin::money(rs.field(4))};
            }
        }
    }
    // 类别前的 "+"：整表读一遍再排序，不按类别索引逐行回表
    dao::Params p;
    // The costing setting picks the price field: the weighted average for 1, the last purchase
    // price otherwise.
    const QString costField = g_cb_hs == 1 ? QStringLiteral("加权平均价") : QStringLiteral("最后进货价");
    // The two prices are placed last so they can be read from the end of the row. Sorting by
    // category first is what lets fill close a subtotal when the category changes.
    const QString sql = goods_select() + QStringLiteral(",g.[%1],q.[进货价1]").arg(costField) + goods_from() +
                        QStringLiteral(" WHERE g.[商品名称] IS NOT NULL") + goods_where(f, p) +
                        QStringLiteral(" ORDER BY +g.[类别],g.[商品编号]");
    GoodsPlaces g;
    for (dao::Recordset rs = db.openRecordset(sql, dao::dbOpenSnapshot, p); !rs.eof(); rs.moveNext()) {
        g.goods = goods_of(rs);
        const int n = rs.fieldCount();
        g.cost = margin::money(rs.field(n - 2));
        // A zero cost falls back to the purchase price of unit 1.
        if (g.cost.isZero()) g.cost = margin::money(rs.field(n - 1));
        const query::GoodsUnits& u = g.goods.units;
        // The search is skipped when no warehouse is named or the goods has no unit record. cend
        // then means no counts, the same as a code that was not found.
        const auto places = named.isEmpty() || !u.present ? at.cend() : at.constFind(g.goods.code.toUpper());
        // Position among the named warehouses, which is not the position in pairs, because empty
        // names have no slot in counts.
        size_t place = 0;
        g.qty.clear();
        for (const QString& w : pairs) {
            // Even without units one zero is added per place, so qty keeps the same length as
            // pairs.
            if (!u.present) {
                g.qty.push_back({});
            } else if (w.isEmpty()) {
                // The total comes from the goods' own unit record rather than from adding the
                // warehouse columns.
                g.qty.push_back(u.total());
            } else {
                // With the block at index 4 and place 1, this reads counts[5]. A goods with no
                // warehouse records gets zeros.
                const Counts c = places == at.cend() ? Counts{} : counts[*places + place];
                g.qty.push_back(c[0] + c[1] * u.f1 + c[2] * u.f1 * u.f2);
            }
            if (!w.isEmpty()) ++place;
        }
        if (!each(g)) return;
    }
}

} // namespace stock

using namespace report;
using dao::Money;

namespace {
const QString kHwbTitle = QStringLiteral("商品货位表");
}

frmsphwb::frmsphwb(QWidget* parent) : ReportWindow(QStringLiteral("frmsphwb"), kHwbTitle, parent)
{
    // This report has no period, so the texts that would surround the dates are emptied.
    print_from = print_joint = QString();
    cmdref->setObjectName(QStringLiteral("cmdfind"));
    cmdref->setText(QStringLiteral("&F查 询"));
    cmdspxq = add_button("cmdspxq", QStringLiteral("&X商品详情"), 1035);
    place_print(2025, 1770);
    txtspmc = stock::add_text_box(this, "txtspmc", QStringLiteral("商品名称："), 1035, 1035);
    cmbck = stock::add_warehouse_box(this, 5235, 1035, stock::WarehouseList::Editable, {},
                                     {stock::kAllWarehouses, stock::kWarehouseTotal});
    // The window starts on the total, which gives a single quantity and amount pair.
    cmbck->setEditText(stock::kWarehouseTotal);
    txttxm = stock::add_text_box(this, "txttxm", QStringLiteral("条 形 码："), 1035, 1380);
    txtspbh = add_goods_code(5235, 1380, kHwbTitle);
    txtggxh = stock::add_text_box(this, "txtggxh", QStringLiteral("规格型号："), 1035, 1725);
    cmblb = add_goods_category(5235, 1725, kHwbTitle);
    chklbtotal = platform::addControl<QCheckBox>(this, "chklbtotal", 7600, 1035, 1200, 255);
    chklbtotal->setText(QStringLiteral("类别小计"));
    chklbtotal->setChecked(true);
    optdw = stock::add_unit_choice(this, 7600, 1350);
    set_grid_top(2160);
    connect(cmdspxq, &QPushButton::clicked, this, [this] { cmdspxq_Click(); });
    connect(msf, &platform::FlexGrid::doubleClicked, this, [this] { cmdspxq_Click(); });
    // 13 is the Enter key, which does the same as a double click.
    connect(msf, &platform::FlexGrid::keyPress, this, [this](int key) {
        if (key == 13) cmdspxq_Click();
    });
    // Comes after the warehouse box is created and set, because grid_columns reads its text.
    set_header(msf, grid_columns());
}

Columns frmsphwb::grid_columns() const
{
    Columns cols{Column::number(QStringLiteral("序号"), 600),    Column::text(QStringLiteral("商品编号"), 1200),
                 Column::text(QStringLiteral("商品名称"), 2800), Column::text(QStringLiteral("规格型号"), 900),
                 Column::text(QStringLiteral("类别"), 1200),     Column::money(QStringLiteral("单价"), 900, false)};
    const QString choice = cmbck->currentText();
    // One pair of columns per warehouse and then the total, in the order of warehouse_pairs. Two
    // warehouses give 6 + 4 + 2 + 1 = 13 columns.
    if (choice == stock::kAllWarehouses) {
        for (int i = 1; i <= g_ckxx.count(); ++i)
            cols << Column::number(g_ck_mc(i), 1300) << Column::money(QStringLiteral("金额"), 1000);
        cols << Column::number(QStringLiteral("合计数量"), 1300) << Column::money(QStringLiteral("合计金额"), 1000);
    } else {
        // The chosen text itself becomes the heading of the quantity column.
        cols << Column::number(choice, 1300) << Column::money(QStringLiteral("金额"), 1000);
    }
    cols << Column::text(QStringLiteral("箱装比率"), 1400);
    return cols;
}

namespace {

// 小计与合计行：前六格，再各对的数量（最短文字）与金额
Row sums_row(const QString& label, const QString& category, const std::vector<Money>& qty, const std::vector<Money>& amount)
{
    Row row;
    // Six cells, matching the fixed columns: the label falls under the goods name and the category
    // under its own column.
    row.blank().blank().text(label).blank().text(category).blank();
    // Quantities appear without a unit, since the sum may mix goods with different units. Both
    // vectors must have the same length.
    for (size_t k = 0; k < qty.size(); ++k) row.number(qty[k], dwsl_text(qty[k])).money(amount[k]);
    return row;
}

} // namespace

void frmsphwb::fill(FillRun& run)
{
    // Taken from the same box text as the columns, so the number of pairs in a row fits the
    // header.
    const QStringList pairs = stock::warehouse_pairs(cmbck->currentText());
    dao::Database db = openMain();
    const stock::GoodsFilter filter{txtspbh->text(), txtspmc->text(), cmblb->currentText(), txttxm->text(), txtggxh->text()};
    const qsizetype count = stock::goods_places_count(db, filter);
    if (count == 0) {
        ui::msgbox(QStringLiteral("找不到记录！"), ui::vbOKOnly, QStringLiteral("提示"));
        return;
    }
    const bool multi = optdw.multi(), subtotals = chklbtotal->isChecked();
    const size_t n = pairs.size();
    std::vector<Money> totalQty(n), totalAmt(n), catQty(n), catAmt(n);
    stock::UnitTexts texts(multi, stock::place_qty_text);
    // category is the name of the group being summed, and name is that of the goods at hand. They
    // differ only until a pending subtotal has been written.
    QString category, name, code;   // code：上一个商品的类别编号
    int listed = 0;
    run.start(int(count));
    stock::goods_places(db, filter, pairs, [&](const stock::GoodsPlaces& g) {
        // On a stop the walk ends, and the closing rows below cover the goods listed so far.
        if (!run.step(listed + 1)) return false;
        if (listed == 0 || g.goods.category != code) name = get_splbmc(g.goods.category);   // 按类别排着
        code = g.goods.category;
        // Names are compared, not codes, so neighbouring categories with the same name share one
        // subtotal. Before the first goods there is no group to close.
        if (subtotals && name != category && listed > 0) {
            add_fixed(sums_row(QStringLiteral("类别小计"), category, catQty, catAmt), kSubtotalColour, 1);
            // The sums restart at zero after the subtotal is written and before the current goods
            // is added.
            std::fill(catQty.begin(), catQty.end(), Money());
            std::fill(catAmt.begin(), catAmt.end(), Money());
        }
        category = name;
        ++listed;
        Row row;
        row.number(Money::fromInt(listed), QString::number(listed))
            .text(g.goods.code).text(g.goods.name).text(g.goods.spec).text(name).money(g.cost);
        for (size_t k = 0; k < n; ++k) {
            // The quantity is in unit 1, so the cost is applied per unit 1: 73 at 2.5 gives 182.5.
            const Money q = g.qty[k], amount = q * g.cost;
            // A goods without a unit record has no quantity text, though its value is still zero.
            row.number(q, g.goods.units.present ? texts.qty(g.goods.units, q) : QString()).money(amount);
            totalQty[k] += q, catQty[k] += q;
            totalAmt[k] += amount, catAmt[k] += amount;
        }
        add(row.text(texts.packing(g.goods.units)));
        return true;
    });
    // The last category is not followed by a change of name, so its subtotal has to be written
    // here.
    if (subtotals && listed > 0)
        add_fixed(sums_row(QStringLiteral("类别小计"), category, catQty, catAmt), kSubtotalColour, 1);
    fixed_row(sums_row(QStringLiteral("合 计"), QString(), totalQty, totalAmt), true, 1);
}

void frmsphwb::cmdspxq_Click()
{
    // Column 1 holds the goods code; without a selected code nothing is opened.
    const auto code = selected_key(1);
    if (!code) return;
    msf->setCol(1);
    auto* f = platform::loadWindow<frmadd>(QStringLiteral("frmadd"));
    if (!f) return;
    f->txtdqgh->setText(txtdqgh->text().toUpper());
    f->txtbh->setText(*code);
    // The goods data is loaded before the window is shown, so it comes up already filled in.
    f->get_spxx(*code);
    platform::showWindow(f, platform::Raise::Yes);
}
