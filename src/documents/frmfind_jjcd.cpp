/*
 * Serves two query windows with one class, told apart by the gift flag: borrowing and lending
 * documents, or gifts received and given. The flag selects the table, the window name, the columns
 * and the window that opens a document. Within a table, the text of lbmain decides which direction
 * is listed. jjcd_query takes plain values in a PartnerFilter, so the statement is built without
 * touching the controls.
 */
#include "documents/frmfind_jjcd.h"
#include "common/numbers.h"
#include "data/lookups.h"
#include "data/settings_htxtsz.h"
#include "documents/frmjjcd.h"
#include "masterdata/goods_controls.h"
#include "platform/grid/flexgrid.h"
#include "platform/grid/gridtable.h"
#include "platform/numformat.h"
#include "platform/window/controls.h"
#include "platform/window/registry.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using platform::flexAlignLeftTop;
using platform::flexAlignRightTop;

namespace {

// The gift table shows one more column, the total amount at index 7, which moves the columns after
// it one place to the right.
frmfind_stockdocs::Layout jjcdLayout(bool gift)
{
    QList<frmfind_stockdocs::Column> cols{{"序号", 550, flexAlignLeftTop},     {"业务类型", 1000, flexAlignLeftTop},
                                          {"单据编号", 1000, flexAlignLeftTop}, {"单位类型", 1000, flexAlignLeftTop},
                                          {"单位名称", 1500, flexAlignLeftTop}, {"仓库", 1000, flexAlignLeftTop},
                                          {"合计数量", 1000, flexAlignRightTop}};
    if (gift) cols << frmfind_stockdocs::Column{"合计金额", 1000, flexAlignRightTop};
    cols << frmfind_stockdocs::Column{"制单人", 800, flexAlignLeftTop} << frmfind_stockdocs::Column{"制单日期", 1300, flexAlignLeftTop}
         << frmfind_stockdocs::Column{"备注", 1500, flexAlignLeftTop};
    // Names the columns that sort by value: sequence, document number and total quantity, plus the
    // amount for gifts. The 2 before them is the column with the document number, from which the
    // base class reads it.
    return {1170, 2280, cols, 2, gift ? QList<int>{0, 2, 6, 7} : QList<int>{0, 2, 6},
            gift ? CptjVariant::Hzzs : CptjVariant::Jjcd, QString()};
}

} // namespace

DocQuery jjcd_query(bool gift, const PartnerFilter& f, const QString& djbh, const QString& date1, const QString& date2)
{
    DocQuery q{QStringLiteral("SELECT * FROM [%1] WHERE 1=1").arg(gift ? "获赠赠送单" : "借进出单"), {}};
    // An empty warehouse adds no condition, so documents of all warehouses are listed.
    if (!f.warehouse.isEmpty()) {
        q.sql += QStringLiteral(" AND [仓库]=?");
        q.params.push_back(f.warehouse);
    }
    if (gift) {
        q.sql += QStringLiteral(" AND [单据类型]=?");
        // Anything that does not contain 获赠 counts as gifts given.
        q.params.push_back(f.family.contains(QStringLiteral("获赠")) ? QStringLiteral("商品获赠单") : QStringLiteral("商品赠送单"));
    } else {
        q.sql += QStringLiteral(" AND [单据类型] LIKE ?");
        // The pattern takes in returns as well: 借进% matches both 借进单 and 借进还出单.
        q.params.push_back(f.family.contains(QStringLiteral("借进")) ? QStringLiteral("借进%") : QStringLiteral("借出%"));
    }
    // Needs both parts: a kind chosen without a code does not narrow the list.
    if (!f.kind.isEmpty() && !f.code.isEmpty()) {
        q.sql += QStringLiteral(" AND [单位类型]=? AND [单位编号]=?");
        q.params.push_back(f.kind);
        q.params.push_back(f.code);
    }
    // Adds number, dates and sorting last; its parameters follow those above, in the order of the
    // question marks.
    return stockdocs_where(std::move(q), djbh, date1, date2);
}

frmfind_jjcd::frmfind_jjcd(bool gift, QWidget* parent)
    : frmfind_stockdocs(gift ? QStringLiteral("frmfind_hzzsd") : QStringLiteral("frmfind_jjcd"),
                        gift ? QStringLiteral("获赠单查询") : QStringLiteral("借进单查询"), jjcdLayout(gift)),
      gift_(gift)
{
    if (parent) setParent(parent);
    // Creates the shared filter boxes and the grid first; the warehouse and partner controls are
    // then added around them.
    build();
    masterdata::caption(this, QStringLiteral("仓库："), 7500, 1215, 600);
    cmbck = platform::addControl<QComboBox>(this, "cmbck", 8100, 1170, 1600, 300);
    cmbck->setEditable(true);
    partner.build(this, 180, 1890, gift ? QStringLiteral("获赠赠送单") : QStringLiteral("借进出单"), true);
    // Selects customers before fill is called, so a partner type is already set at that point.
    partner.optkh->setChecked(true);
    partner.fill();
    fill_warehouses(cmbck);
}

DocQuery frmfind_jjcd::query() const
{
    // The values follow the member order of PartnerFilter: family, warehouse, kind, code. With
    // neither option checked the kind is empty and the partner condition drops out.
    PartnerFilter f{lbmain->text(), cmbck->currentText(),
                    partner.optkh->isChecked()    ? QStringLiteral("客户")
                    : partner.optgys->isChecked() ? QStringLiteral("供应商")
                                                  : QString(),
                    partner.cmbdwbh->currentText()};
    return jjcd_query(gift_, f, txtdjbh->text(), txtzdrq->text(), txtzdrq2->text());
}

QStringList frmfind_jjcd::rowText(const dao::Recordset& rs) const
{
    const QString kind = rs.field(QStringLiteral("单位类型")).toString();
    const QString code = rs.field(QStringLiteral("单位编号")).toString();
    // The document holds only type and code, so the name is looked up for each row; any other type
    // gives an empty name.
    const QString name = kind == QStringLiteral("客户")     ? get_khmc(code)
                         : kind == QStringLiteral("供应商") ? get_gysmc(code)
                                                            : QString();
    QStringList row{rs.field(QStringLiteral("单据类型")).toString(), djbh_text(rs.field(QStringLiteral("单据编号")).toLong()),
                    kind, name, rs.field(QStringLiteral("仓库")).toString(), rs.field(QStringLiteral("合计数量")).toString()};
    // Inserted at the same place as the extra column in jjcdLayout; the two must change together,
    // or the cells after it land under the wrong headers.
    if (gift_) row << platform::formatNumber(rs.field(QStringLiteral("合计金额")).toMoney(), g_dj_xsd);
    return row << rs.field(QStringLiteral("工号")).toString() << rs.field(QStringLiteral("日期")).toString()
               << rs.field(QStringLiteral("备注")).toString();
}

void frmfind_jjcd::openDocument(qint64 djbh)
{
    // One window class is registered under two names, and the flag picks the name that matches
    // this query.
    auto* w = platform::loadWindow<frmjjcd>(gift_ ? QStringLiteral("frmhzzsd") : QStringLiteral("frmjjcd"));
    if (!w) return;
    w->txtdqgh->setText(txtdqgh->text());
    platform::showWindow(w, platform::Raise::Yes);
    w->lock_all();
    w->msf_load(djbh);
    // Set after loading, so these widths hold whatever msf_load does to the columns.
    w->msf->setColWidth(6, 1500);
    w->msf->setColWidth(7, 1800);
}
