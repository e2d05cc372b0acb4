/*
 * Supplies the parts of the shared query window that are particular to stock price adjustments:
 * the column layout, the query, the text of a row and the window that shows a document. The base
 * class runs the search and calls these overrides. The layout passed to the constructor and the
 * cells from rowText must keep the same order.
 */
#include "documents/frmfind_chtjd.h"
#include "common/numbers.h"
#include "data/settings_htxtsz.h"
#include "documents/frmchtjd.h"
#include "platform/grid/gridtable.h"
#include "platform/numformat.h"
#include "platform/window/registry.h"
#include <QLabel>
#include <QLineEdit>

using platform::flexAlignLeftTop;
using platform::flexAlignRightTop;

DocQuery chtjd_query(const QString& djbh, const QString& date1, const QString& date2)
{
    // The condition 1=1 lets stockdocs_where append each filter with AND, whether or not another
    // one precedes it.
    return stockdocs_where({QStringLiteral("SELECT * FROM [存货调价单] WHERE 1=1"), {}}, djbh, date1, date2);
}

frmfind_chtjd::frmfind_chtjd(QWidget* parent)
    : frmfind_stockdocs(QStringLiteral("frmfind_chtjd"), QStringLiteral("查询存货调价单"),
                        {1170, 1890,
                        {{"序号", 550, flexAlignLeftTop},
                         {"单据编号", 1000, flexAlignLeftTop},
                         {"合计数量", 1000, flexAlignRightTop},
                         {"合计调价金额", 1000, flexAlignRightTop},
                         {"制单人", 800, flexAlignLeftTop},
                         {"制单日期", 1300, flexAlignLeftTop},
                         {"备注", 1500, flexAlignLeftTop}},
                        1, {0, 1, 2, 3}, CptjVariant::Chtjd, QStringLiteral("存货调价单查询清单")})
{
    if (parent) setParent(parent);
    // The base constructor only stores the layout and makes the buttons; build creates the filter
    // boxes and the grid from that layout.
    build();
}

DocQuery frmfind_chtjd::query() const { return chtjd_query(txtdjbh->text(), txtzdrq->text(), txtzdrq2->text()); }

QStringList frmfind_chtjd::rowText(const dao::Recordset& rs) const
{
    // Gives six cells for seven columns, because cmdfind_Click puts the sequence number in front.
    return {djbh_text(rs.field(QStringLiteral("单据编号")).toLong()), rs.field(QStringLiteral("合计数量")).toString(),
            platform::formatNumber(rs.field(QStringLiteral("合计调价金额")).toMoney(), g_dj_xsd),
            rs.field(QStringLiteral("工号")).toString(), rs.field(QStringLiteral("日期")).toString(),
            rs.field(QStringLiteral("备注")).toString()};
}

void frmfind_chtjd::openDocument(qint64 djbh)
{
    auto* w = platform::loadWindow<frmchtjd>(QStringLiteral("frmchtjd"));
    if (!w) return;
    w->txtdqgh->setText(txtdqgh->text());
    platform::showWindow(w, platform::Raise::Yes);
    // Locking before loading works because msf_load writes to the boxes by code, which disabled
    // boxes still allow.
    w->lock_all();
    w->msf_load(djbh);
}
