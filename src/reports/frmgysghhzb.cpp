/*
 * Builds one row per supplier from four grouped queries and leads from there to the details.
 * supplier_sums takes purchases and returns from the database by supplier and joins payments,
 * refunds and rounding to them in memory, so the purchase query decides which suppliers appear.
 * fill writes the result and colours the total. Two of the drills start from the current row
 * through selected_code, while cmdmxb_Click copies the boxes into the detail window and refreshes
 * it there.
 */
#include "reports/frmgysghhzb.h"
#include "data/db.h"
#include "data/lookups.h"
#include "platform/grid/flexgrid.h"
#include "platform/ui/prompt.h"
#include "reports/frmgysghmxb.h"
#include "reports/query_drill.h"
#include "reports/margin_rows.h"
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>

namespace margin {

namespace {

// 一类往来记录按单位编号（大写）合计
QHash<QString, dao::Money> sums_by_partner(dao::Database& db, const QString& sqlHead, const Period& p)
{
    // sqlHead must already contain a WHERE condition, because days continues it, and no parameter
    // mark of its own, because params starts empty.
    dao::Params params;
    const QString sql = sqlHead + days(QStringLiteral("[日期]"), p, params) + QStringLiteral(" GROUP BY [单位编号]");
    QHash<QString, dao::Money> out;
    // Adds instead of assigning, since codes that differ only in case can arrive as separate
    // groups. With a01 at 100 and A01 at 50 the entry A01 becomes 150; an assignment would keep
    // only the later one.
    for (dao::Recordset rs = db.openRecordset(sql, dao::dbOpenSnapshot, params); !rs.eof(); rs.moveNext())
        out[rs.field(0).toString().toUpper()] += money(rs.field(1));
    return out;
}

} // namespace

std::vector<SupplierSums> supplier_sums(dao::Database& db, const Period& p, const QString& supplier,
                                        const QString& category)
{
    dao::Params params;
    // One pass yields both sums: each CASE gives NULL for the other kind of document, and sum
    // skips NULL. A supplier without returns therefore has NULL, not 0, in the third field.
    QString sql = QStringLiteral("SELECT [供应商编号],sum(CASE WHEN [退货]=0 THEN [合计金额] END),"
                                 "sum(CASE WHEN [退货]=1 THEN [合计金额] END) FROM [进货总表] "
                                 "WHERE [状态]<>'作废' AND [当日流水号]<>0 AND [供应商流水号]<>0") +
                  days(QStringLiteral("[日期]"), p, params);
    if (!supplier.isEmpty()) {
        sql += QStringLiteral(" AND [供应商编号]=?");
        params.push_back(supplier);
    }
    // The inner query starts with 1=1 so that supplier_category has a condition to continue. Its
    // values enter params after those of the period and the supplier, matching the order of the
    // marks in the text.
    if (!category.isEmpty())
        sql += QStringLiteral(" AND [供应商编号] IN (SELECT [供应商编号] FROM [供应商信息] WHERE 1=1") +
               supplier_category(QStringLiteral("[类别]"), category, params) + QLatin1Char(')');
    sql += QStringLiteral(" GROUP BY [供应商编号] ORDER BY [供应商编号]");
    // This query and the next two ignore the supplier and category filters. The extra entries do
    // no harm: the loop below looks up only codes that the filtered purchase query returned.
    const auto paid = sums_by_partner(db, QStringLiteral("SELECT [单位编号],sum([付款金额]) FROM [付款单] WHERE "
                                                         "[单位类型]='供应商' AND [单据类型]='应付款'"), p);
    const auto back = sums_by_partner(db, QStringLiteral("SELECT [单位编号],sum([收款金额]) FROM [收款单] WHERE "
                                                         "[单位类型]='供应商' AND [单据类型]='应收款'"), p);
    const auto rounding = sums_by_partner(db, QStringLiteral("SELECT [单位编号],sum([去零金额]) FROM [去零记录] WHERE "
                                                             "ifnull([单位类型],'')='供应商'"), p);
    std::vector<SupplierSums> out;
    for (dao::Recordset rs = db.openRecordset(sql, dao::dbOpenSnapshot, params); !rs.eof(); rs.moveNext()) {
        // code keeps the stored spelling for display; key is upper case because the hashes are
        // keyed that way.
        const QString code = rs.field(0).toString(), key = code.toUpper();
        // A supplier missing from a hash gets a default Money from value. Example: purchases 1000,
        // returns 200, payments 700 and refunds 50 give 1000, -200 and 650.
        out.push_back({code, money(rs.field(1)), -money(rs.field(2)), paid.value(key) - back.value(key),
                       rounding.value(key)});
    }
    return out;
}

} // namespace margin

using namespace report;
using dao::Money;

frmgysghhzb::frmgysghhzb(QWidget* parent)
    : ReportWindow(QStringLiteral("frmgysghhzb"), QStringLiteral("供应商供货汇总表"), parent)
{
    print_from = margin::kPrintFrom;
    print_joint = QStringLiteral("   终止时间：");
    cmdmxb = add_button("cmdmxb", QStringLiteral("&M明细表"), 1035);
    cmdtb = add_button("cmdtb", QStringLiteral("&T图 表"), 2025);
    cmdfkxq = add_button("cmdfkxq", QStringLiteral("&K付款详情"), 3030);
    cmddjxq = add_button("cmddjxq", QStringLiteral("&X单据详情"), 4005);
    place_print(4995, 1725);
    add_partner(Partner::Supplier, 1125, 1170, 5355, QStringLiteral("供应商供货汇总表"));
    add_category(Partner::Supplier, "cmbgyslb", QStringLiteral("类别："), 9135, 1125, true,
                 QStringLiteral("供应商供货汇总表"));
    add_dates(1485, QStringLiteral("起始日期："), 1170, QStringLiteral("终止日期："), 5370);
    set_grid_top(1890);
    set_header(msf, grid_columns());
    connect(cmdmxb, &QPushButton::clicked, this, [this] { cmdmxb_Click(); });
    connect(cmdfkxq, &QPushButton::clicked, this, [this] { cmdfkxq_Click(); });
    connect(cmddjxq, &QPushButton::clicked, this, [this] { cmddjxq_Click(); });
    // The three column numbers pair up with the three names by position. Row labels come from
    // column 1, the default of chart, which is the supplier name here; rounding in column 5 is not
    // charted.
    connect(cmdtb, &QPushButton::clicked, this, [this] {
        chart(false, QStringLiteral("供应商供货排行榜"), {2, 3, 4},
              {QStringLiteral("采购货款"), QStringLiteral("采购退货"), QStringLiteral("付出货款")});
    });
}

Columns frmgysghhzb::grid_columns() const
{
    // The order is relied on elsewhere: selected_code reads column 0, and the chart button names
    // columns 1 to 4 by number.
    return {Column::text(QStringLiteral("供应商编号"), 1500), Column::text(QStringLiteral("供应商名称"), 3000),
            Column::money(QStringLiteral("采购货款"), 1700),  Column::money(QStringLiteral("采购退货"), 1700),
            Column::money(QStringLiteral("付出货款"), 1700),  Column::money(QStringLiteral("去零金额"), 1700)};
}

void frmgysghhzb::fill(FillRun& run)
{
    const auto p = period_or_refuse();
    if (!p) return;
    dao::Database db = openMain();
    const auto list = margin::supplier_sums(db, {p->first, p->second}, partner_code(), cmblb->currentText());
    if (list.empty()) {
        ui::msgbox(QStringLiteral("此期间无采购，付款记录！"), ui::vbOKOnly, QStringLiteral("提示"));
        return;
    }
    run.start(int(list.size()));
    for (int i = 0; i < int(list.size()); ++i) {
        // A cancel ends only the loop. total still runs, so the rows written so far get their
        // total row.
        if (!run.step(i + 1)) break;
        const margin::SupplierSums& s = list[i];
        add(Row().text(s.code).text(get_gysmc(s.code)).money(s.purchases).money(s.returns).money(s.paid).money(s.rounding));
    }
    total(margin::kTotal);
    // Must follow total, because only then is the last row the one to colour.
    colour_row(msf, msf->rows() - 1, margin::kLightBlue);
}

std::optional<QString> frmgysghhzb::selected_code() const
{
    const auto r = data_row(msf, marks(), 0);
    if (!r) return std::nullopt;
    return msf->textMatrix(*r, 0);
}

void frmgysghhzb::cmdmxb_Click()
{
    // open_drill gives null when the supplier box does not pass its check, and a cast of null
    // stays null, so the one test below covers that case and a window of another type. The current
    // row plays no part here, and the category is not carried over because the detail window has
    // no box for it.
    auto* w = dynamic_cast<frmgysghmxb*>(open_drill(QStringLiteral("frmgysghmxb")));
    if (!w) return;
    w->txtdqgh->setText(txtdqgh->text());
    w->cmbmc->setEditText(cmbmc->currentText());
    w->cmbbh->setEditText(cmbbh->currentText());
    w->txtsj1->setText(txtsj1->text());
    w->txtsj2->setText(txtsj2->text());
    // Comes after all boxes are set, as fill reads them during this call. It returns only when the
    // refresh is done, so raise brings up a finished report.
    w->cmdref_Click();
    w->raise();
}

void frmgysghhzb::cmdfkxq_Click()
{
    const auto code = selected_code();
    if (!code) return;
    drill::payments(*code, txtsj1->text(), txtsj2->text(), txtdqgh->text());
}

void frmgysghhzb::cmddjxq_Click()
{
    const auto code = selected_code();
    if (!code) return;
    drill::purchases(*code, txtsj1->text(), txtsj2->text(), txtdqgh->text());
}
