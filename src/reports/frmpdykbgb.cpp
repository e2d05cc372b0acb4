/*
 * Turns stock-count records into a gain and loss report. stock_counts sums the records per goods
 * in one query, and fill converts both sums to unit 1 and compares them to decide whether a goods
 * is a gain or a loss. The goods filter, the warehouse box and the period travel together in a
 * CountFilter. The grid columns and the cells written by fill are matched by position, so they
 * have to change together.
 */
#include "reports/frmpdykbgb.h"
#include "data/db.h"
#include "data/units.h"
#include "platform/grid/flexgrid.h"
#include "platform/ui/prompt.h"
#include "reports/margin_sql.h"
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace stock {

using dao::Money;

namespace {

// Converts through the chain of units: with f1 = 10 and f2 = 5, counts of 3, 2 and 1 give 3 + 20 +
// 50 = 73. When both factors are zero, just the first count remains.
Money in_unit1(const Money c[3], const query::GoodsUnits& u) { return c[0] + c[1] * u.f1 + c[2] * u.f1 * u.f2; }

} // namespace

Money GoodsCount::beforeTotal() const { return in_unit1(before, goods.units); }
Money GoodsCount::countedTotal() const { return in_unit1(counted, goods.units); }

std::vector<GoodsCount> stock_counts(dao::Database& db, const CountFilter& f)
{
    // Parameters are bound by position, so p must be filled in the order the placeholders appear
    // in the final text: days, then warehouse, then goods conditions.
    dao::Params p;
    // The three units are summed separately because the conversion factors are known only after
    // the outer query has joined the goods units.
    QString sums = QStringLiteral("SELECT [商品编号] AS bh,sum([盘点前数量1]) AS b1,sum([盘点前数量2]) AS b2,"
                                  "sum([盘点前数量3]) AS b3,sum([盘点数量1]) AS c1,sum([盘点数量2]) AS c2,"
                                  "sum([盘点数量3]) AS c3,sum([成本价]) AS je FROM [盘点记录表] WHERE 1=1") +
                   margin::days(QStringLiteral("[盘点时间]"), {f.from, f.to}, p);
    if (!f.warehouse.isEmpty()) {
        sums += QStringLiteral(" AND [仓库]=?");
        p.push_back(f.warehouse);
    }
    sums += QStringLiteral(" GROUP BY [商品编号]");
    // The inner join drops counted codes that have no goods record. The seven sums go after the
    // goods columns, where the reading loop looks for them.
    const QString sql = goods_select() + QStringLiteral(",s.b1,s.b2,s.b3,s.c1,s.c2,s.c3,s.je FROM (") + sums +
                        QStringLiteral(") s JOIN [商品信息] g ON g.[商品编号]=s.bh") +
                        query::goods_units_join(QStringLiteral("g.[商品编号]")) + QStringLiteral(" WHERE 1=1") +
                        goods_where(f.goods, p) + QStringLiteral(" ORDER BY g.[商品编号]");
    std::vector<GoodsCount> out;
    for (dao::Recordset rs = db.openRecordset(sql, dao::dbOpenSnapshot, p); !rs.eof(); rs.moveNext()) {
        GoodsCount c;
        c.goods = goods_of(rs);
        // Counting back from the end keeps this independent of how many columns goods_select
        // yields. With 19 fields k is 12: before is 12 to 14, counted 15 to 17, amount 18.
        const int k = rs.fieldCount() - 7;
        for (int i = 0; i < 3; ++i) {
            c.before[i] = margin::money(rs.field(k + i));
            c.counted[i] = margin::money(rs.field(k + 3 + i));
        }
        c.amount = margin::money(rs.field(k + 6));
        out.push_back(std::move(c));
    }
    return out;
}

} // namespace stock

using namespace report;
using dao::Money;

namespace {
const QString kPdykTitle = QStringLiteral("盘点盈亏报告表");
}

frmpdykbgb::frmpdykbgb(QWidget* parent) : ReportWindow(QStringLiteral("frmpdykbgb"), kPdykTitle, parent)
{
    lbmain->setText(QStringLiteral("盘点盈亏报告表细表"));
    print_from = QStringLiteral("盘点时间：从 ");
    print_joint = QStringLiteral(" 到 ");
    place_print(1035, 1770);
    txtspbh = add_goods_code(1035, 1035, kPdykTitle);
    cmbck = stock::add_warehouse_box(this, 5235, 1035, stock::WarehouseList::EditableSorted);
    // No selection and an empty text make the window start with all warehouses, since an empty
    // warehouse adds no condition.
    cmbck->setCurrentIndex(-1);
    cmbck->setEditText(QString());
    txtspmc = stock::add_text_box(this, "txtspmc", QStringLiteral("商品名称："), 1035, 1380);
    add_dates(1380, QStringLiteral("起始日期："), 5235, QStringLiteral("终止日期："), 5235, 1725);
    // The date boxes are emptied after add_dates has set them up, so the window opens without a
    // preset period.
    txtsj1->clear();
    txtsj2->clear();
    cmblb = add_goods_category(1035, 1725, kPdykTitle);
    optdw = stock::add_unit_choice(this, 8600, 1035);
    set_grid_top(2205);
    // Inside the constructor this virtual call resolves to this class's own grid_columns.
    set_header(msf, grid_columns());
}

Columns frmpdykbgb::grid_columns() const
{
    return {Column::text(QStringLiteral("商品编号"), 1200),   Column::text(QStringLiteral("商品名称"), 2500),
            Column::text(QStringLiteral("规格型号"), 1200),   Column::number(QStringLiteral("原库存量"), 1300),
            Column::number(QStringLiteral("盘点数量"), 1300), Column::number(QStringLiteral("盘盈数量"), 1300),
            Column::money(QStringLiteral("盘盈金额"), 1300),  Column::number(QStringLiteral("盘亏数量"), 1300),
            Column::money(QStringLiteral("盘亏金额"), 1300),  Column::text(QStringLiteral("箱装比率"), 1400)};
}

void frmpdykbgb::fill(FillRun& run)
{
    const auto p = period_or_refuse();
    if (!p) return;
    dao::Database db = openMain();
    // The two empty entries are goods conditions this window has no boxes for; the fields are
    // filled by position.
    const auto list = stock::stock_counts(db, {{txtspbh->text(), txtspmc->text(), cmblb->currentText(), {}, {}},
                                               cmbck->currentText(), p->first, p->second});
    if (list.empty()) {
        ui::msgbox(QStringLiteral("无盘点记录。"), ui::vbOKOnly, QStringLiteral("提示"));
        return;
    }
    const bool multi = optdw.multi();
    stock::UnitTexts texts(multi), single(false);   // 单位相同的商品的同一个数只拼一次文字
    Money gains, losses;
    run.start(int(list.size()));
    for (int i = 0; i < int(list.size()); ++i) {
        // Stopping early still leads to the total row below, which then covers the goods listed so
        // far.
        if (!run.step(i + 1)) break;
        const stock::GoodsCount& c = list[i];
        const query::GoodsUnits& u = c.goods.units;
        // The difference is before minus counted, so a negative value is a gain. Before 73 and
        // counted 80 gives -7, shown as a gain of 7.
        const Money qb = c.beforeTotal(), qc = c.countedTotal(), diff = qb - qc;
        // Both figures are shown without sign. The sign of the quantity difference alone picks the
        // column pair, so an amount of -35 with a difference of -7 is a gain of 35.
        const Money d = diff < Money() ? -diff : diff, amount = c.amount < Money() ? -c.amount : c.amount;
        Row row;
        row.text(c.goods.code).text(c.goods.name).text(c.goods.spec);
        // In multi-unit mode the text shows the three summed counts as they stand rather than
        // splitting the converted total again, while the numeric value is in unit 1 either way.
        row.number(qb, multi ? make_dwsl(u.units, c.before[0], c.before[1], c.before[2]) : single.qty(u, qb));
        row.number(qc, multi ? make_dwsl(u.units, c.counted[0], c.counted[1], c.counted[2]) : single.qty(u, qc));
        const QString dText = texts.qty(u, d);
        // Each branch writes exactly four cells, which keeps the packing text in the last column.
        if (diff < Money()) {
            row.number(d, dText).money(amount).blank().blank();
            gains += amount;
        } else if (diff > Money()) {
            row.blank().blank().number(d, dText).money(amount);
            losses += amount;
        } else {
            // With no difference the amount goes into neither total.
            row.blank().blank().blank().blank();
        }
        add(row.text(texts.packing(u)));
    }
    Row total;
    // The label and five blanks fill columns 0 to 5, which puts gains in column 6 and losses in
    // column 8 under their amounts.
    total.text(QStringLiteral("合 计")).blank().blank().blank().blank().blank().money(gains).blank().money(losses);
    fixed_row(total.blank(), true);
}
