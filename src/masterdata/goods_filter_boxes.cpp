/*
 * Lays out the goods filter boxes, refills them and reads them back. build_goods_filter_boxes
 * creates the widgets, reset() must then fill the category list from the cache, and filter() takes
 * a snapshot of the texts for goods_where.
 */
#include "masterdata/goods_filter_boxes.h"
#include "common/combo.h"
#include "data/lists_lb.h"
#include "dialogs/frmgetsp.h"
#include "dialogs/frmsplb.h"
#include "masterdata/goods_controls.h"
#include "platform/window/controls.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace masterdata {

GoodsFilter GoodsFilterBoxes::filter() const
{
    // The order follows the fields of GoodsFilter: name, barcode, number, category.
    return {txtspmc->text(), txttxm->text(), txtspbh->text(), cmblb->currentText()};
}

void GoodsFilterBoxes::reset()
{
    for (QLineEdit* e : {txtspmc, txttxm, txtspbh}) e->clear();
    QStringList names;
    for (const Lb& lb : g_splb) names << lb.mc;
    // Sorts a copy of the names, so the cached category list keeps its own order.
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    cmblb->clear();
    cmblb->addItems(names);
    // Adding items to an empty combo box selects the first one; without this, a category would be
    // filtered on from the start.
    cmblb->setEditText(QString());
}

GoodsFilterBoxes build_goods_filter_boxes(QWidget* parent, int left, int top, QWidget* caller, const QString& context)
{
    using platform::addControl;
    GoodsFilterBoxes b;
    const int row2 = top + 390;
    caption(parent, QStringLiteral("商品名称："), left, top + 30, 900);
    b.txtspmc = addControl<QLineEdit>(parent, "txtspmc", left + 900, top, 1700, 285);
    caption(parent, QStringLiteral("条 形 码："), left + 2750, top + 30, 900);
    b.txttxm = addControl<QLineEdit>(parent, "txttxm", left + 3650, top, 1500, 285);
    caption(parent, QStringLiteral("商品编号："), left + 5300, top + 30, 900);
    b.txtspbh = addControl<QLineEdit>(parent, "txtspbh", left + 6200, top, 1300, 285);
    b.cmdgetspbh = addControl<QPushButton>(parent, "cmdgetspbh", left + 7520, top, 330, 285);
    b.cmdgetspbh->setText(QStringLiteral("…"));
    caption(parent, QStringLiteral("类    别："), left, row2 + 30, 900);
    b.cmblb = addControl<QComboBox>(parent, "cmblb", left + 900, row2, 1700, 300);
    bind_cmb_auto(b.cmblb);
    // Return in an editable combo box would otherwise add the typed text to the list.
    b.cmblb->setInsertPolicy(QComboBox::NoInsert);
    b.cmdgetsplb = addControl<QPushButton>(parent, "cmdgetsplb", left + 2620, row2, 330, 300);
    b.cmdgetsplb->setText(QStringLiteral("…"));
    for (QPushButton* button : {b.cmdgetspbh, b.cmdgetsplb}) button->setAutoDefault(false);
    // caller is also the connection's context, so the link ends when that window is destroyed.
    // context is captured by copy because the reference is gone by the time of a click.
    QObject::connect(b.cmdgetspbh, &QPushButton::clicked, caller, [caller, context] { frmgetsp::pick(caller, context); });
    QObject::connect(b.cmdgetsplb, &QPushButton::clicked, caller, [caller, context] { frmsplb::pick(caller, context); });
    return b;
}

} // namespace masterdata
