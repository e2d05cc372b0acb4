/*
 * Lists goods with their stock, the minimum and maximum, and how much is lacking to reach the
 * minimum. low_stock() builds the query from the filter, then works out the shortage for each
 * record in three unit counts; fill() turns the result into grid rows in the chosen unit style.
 * low_stock_exists() shares the SQL condition but skips the per-goods arithmetic.
 */
#include "reports/frmkcbjmxb.h"
#include "common/dateformats.h"
#include "data/db.h"
#include "data/units.h"
#include "platform/grid/flexgrid.h"
#include "platform/window/controls.h"
#include "reports/margin_sql.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

namespace stock {

using dao::Money;

namespace {

// 库存（折成单位1）低于不为零的最低库存；空的数与换算按 0
const QString kBelowMinimum = QStringLiteral(
    " AND ifnull(q.[最低库存1],0)<>0 AND ifnull(q.[数量1],0)+ifnull(q.[数量2],0)*ifnull(q.[单位1换算],0)"
    "+ifnull(q.[数量3],0)*ifnull(q.[单位1换算],0)*ifnull(q.[单位2换算],0)<q.[最低库存1]");

// Both list clauses end inside an open WHERE, which is why later conditions start with " AND". The
// other one uses CROSS JOIN because SQLite then keeps the written table order, stock rows first.
const QString kListed = QStringLiteral(" FROM [商品信息] g JOIN [商品数量] q ON q.[商品编号]=g.[商品编号]"
                                       " WHERE g.[商品名称] IS NOT NULL");
// 只列低于最低库存的：[商品数量] 整表读一遍按库存筛，筛出的少数商品才找商品信息，再排序（编号不重复）
const QString kBelowListed = QStringLiteral(" FROM [商品数量] q CROSS JOIN [商品信息] g ON g.[商品编号]=q.[商品编号]"
                                            " WHERE g.[商品名称] IS NOT NULL");

} // namespace

Money GoodsAlarm::shortageTotal() const
{
    const query::GoodsUnits& u = goods.units;
    // Folds the borrowed counts back into unit 1: counts 4, 1 and 0 with a first factor of 12 make
    // 16.
    return shortage[0] + shortage[1] * u.f1 + shortage[2] * u.f1 * u.f2;
}

std::vector<GoodsAlarm> low_stock(dao::Database& db, const LowStockFilter& f)
{
    dao::Params p;
    // The maximum is appended after the columns of goods_select(), so it can be read as the last
    // field however many come before it. goods_where() pushes its values first, ahead of the
    // dates, matching the text.
    QString sql = goods_select() + QStringLiteral(",q.[最高库存1]") + (f.belowOnly ? kBelowListed : kListed) +
                  goods_where(f.goods, p);
    if (f.boughtFrom.isValid()) {
        sql += QStringLiteral(" AND g.[最后进货时间]>=?");
        p.push_back(QDateTime(f.boughtFrom, QTime(0, 0)));
    }
    // Compares with midnight of the following day: an end date of 31 March becomes "before 1 April
    // 00:00", so purchases late on the 31st count. Once either limit is set, goods with no last
    // purchase time drop out, because a comparison with NULL is not true.
    if (f.boughtTo.isValid()) {
        sql += QStringLiteral(" AND g.[最后进货时间]<?");
        p.push_back(QDateTime(f.boughtTo.addDays(1), QTime(0, 0)));
    }
    if (f.belowOnly) sql += kBelowMinimum;
    // The unary plus keeps SQLite from using an index on the code for the ordering, so it sorts
    // the few rows that passed the filter and the stock table stays the outer one.
    sql += f.belowOnly ? QStringLiteral(" ORDER BY +g.[商品编号]") : QStringLiteral(" ORDER BY g.[商品编号]");
    std::vector<GoodsAlarm> out;
    for (dao::Recordset rs = db.openRecordset(sql, dao::dbOpenSnapshot, p); !rs.eof(); rs.moveNext()) {
        GoodsAlarm a;
        a.goods = goods_of(rs);
        a.maximum = margin::money(rs.field(rs.fieldCount() - 1));
        const query::GoodsUnits& u = a.goods.units;
        // The minimum is split into three counts and the stock counts are taken off, borrowing
        // from the larger unit. With a factor of 12, a minimum of 30 is 2 large and 6 small; a
        // stock of 1 large and 8 small leaves 0 large and 10 small. The stock counts are passed as
        // copies, so the goods record keeps its own.
        Money minimum = u.minimum, r1, c2, c3, q1 = u.c1, q2 = u.c2, q3 = u.c3;
        conv_dwsl(minimum, u.f1, u.f2, u.f3, r1, c2, c3);
        calc_dwsl_ce(r1, c2, c3, u.f1, u.f2, u.f3, q1, q2, q3);
        a.shortage[0] = r1, a.shortage[1] = c2, a.shortage[2] = c3;
        // Tests the computed shortage as well as the SQL condition. Without belowOnly the goods
        // stay in the list, even with a shortage of zero or less.
        if (f.belowOnly && a.shortageTotal() <= Money()) continue;
        out.push_back(std::move(a));
    }
    return out;
}

bool low_stock_exists()
{
    dao::Database db = openMain();
    // EXISTS can stop at the first matching row, so this answers without building the list.
    return db.scalar(QStringLiteral("SELECT EXISTS(SELECT 1") + kListed + kBelowMinimum + QStringLiteral(")")).toLong() != 0;
}

} // namespace stock

using namespace report;
using dao::Money;

frmkcbjmxb::frmkcbjmxb(QWidget* parent)
    : ReportWindow(QStringLiteral("frmkcbjmxb"), QStringLiteral("商品报警明细表"), parent)
{
    set_print_title(QStringLiteral("库存报警明细表"));
    place_print(1035, 1770);
    txtspmc = stock::add_text_box(this, "txtspmc", QStringLiteral("商品名称："), 1035, 1035);
    txttxm = stock::add_text_box(this, "txttxm", QStringLiteral("条 形 码："), 1035, 1380);
    txtspbh = add_goods_code(1035, 1725, QStringLiteral("库存报警明细表"));
    chkqssp = platform::addControl<QCheckBox>(this, "chkqssp", 3300, 1725, 3400, 255);
    chkqssp->setText(QStringLiteral("显示库存低于最低库存量的商品"));
    chkqssp->setChecked(true);
    txtggxh = stock::add_text_box(this, "txtggxh", QStringLiteral("规格型号："), 1035, 2070);
    add_dates(2415, QStringLiteral("最后进货时间：从"), 2035, QStringLiteral("到"), 5235);
    // These are second names for the date boxes made by add_dates(), not further controls, so the
    // object names set next apply to the same widgets.
    txtjhsj1 = txtsj1, txtjhsj2 = txtsj2;
    txtjhsj1->setObjectName(QStringLiteral("txtjhsj1"));
    txtjhsj2->setObjectName(QStringLiteral("txtjhsj2"));
    imgsj1->setObjectName(QStringLiteral("imgjhsj1"));
    imgsj2->setObjectName(QStringLiteral("imgjhsj2"));
    // The report starts without date limits: low_stock() adds a condition only for a valid date.
    txtjhsj1->clear();
    txtjhsj2->clear();
    optdw = stock::add_unit_choice(this, 7600, 1035);
    set_grid_top(2835);
    set_header(msf, grid_columns());
}

Columns frmkcbjmxb::grid_columns() const
{
    return {Column::number(QStringLiteral("序号"), 600),         Column::text(QStringLiteral("商品编号"), 1200),
            Column::text(QStringLiteral("条形码"), 1400),        Column::text(QStringLiteral("商品名称"), 4000),
            Column::text(QStringLiteral("规格型号"), 900),       Column::number(QStringLiteral("库存数量"), 1200),
            Column::number(QStringLiteral("缺少数量"), 1200),    Column::number(QStringLiteral("最低库存量"), 1200),
            Column::number(QStringLiteral("最高库存量"), 1200),  Column::text(QStringLiteral("箱装比率"), 1400),
            Column::date(QStringLiteral("最后进货时间"), 1800)};
}

void frmkcbjmxb::fill(FillRun& run)
{
    // The braces fill the members by position, so reordering the fields of the filter types would
    // silently swap conditions. The third member of GoodsFilter has no box here and stays at its
    // default.
    stock::LowStockFilter f{{txtspbh->text(), txtspmc->text(), {}, txttxm->text(), txtggxh->text()},
                            parse_date_text(txtjhsj1->text()), parse_date_text(txtjhsj2->text()), chkqssp->isChecked()};
    dao::Database db = openMain();
    const auto list = stock::low_stock(db, f);
    if (list.empty()) return;
    const bool multi = optdw.multi();
    stock::UnitTexts texts(multi), places(multi, stock::place_qty_text);   // 单位相同的商品的同一个数只拼一次文字
    run.start(int(list.size()));
    for (int i = 0; i < int(list.size()); ++i) {
        if (!run.step(i + 1)) break;
        const stock::GoodsAlarm& a = list[i];
        const query::GoodsUnits& u = a.goods.units;
        const Money have = u.total(), shortage = a.shortageTotal();
        // Stays empty when nothing is lacking. In the multi-unit style the text uses the three
        // borrowed counts; otherwise it uses the total in unit 1.
        QString shortText;
        if (shortage > Money())
            shortText = multi ? make_dwsl(u.units, a.shortage[0], a.shortage[1], a.shortage[2]) : texts.qty(u, shortage);
        Row row;
        // The cells must follow grid_columns(). A surplus is stored as zero: a minimum of 10 with
        // 25 in stock gives -15, which becomes 0 with an empty text.
        row.number(Money::fromInt(i + 1), QString::number(i + 1))
            .text(a.goods.code).text(a.goods.barcode).text(a.goods.name).text(a.goods.spec)
            .number(have, places.qty(u, have))
            .number(shortage > Money() ? shortage : Money(), shortText)
            .number(u.minimum, texts.qty(u, u.minimum))
            .number(a.maximum, texts.qty(u, a.maximum))
            .text(texts.packing(u))
            .date(a.goods.lastPurchase.toDate(), margin::date_shown(a.goods.lastPurchase));
        add(row);
    }
}
