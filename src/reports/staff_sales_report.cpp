/*
 * Builds the filter area of the goods sales reports and reads it on refresh. take_filters turns
 * the controls into a SalesFilters and consumes the one-shot mark for a goods list handed over by
 * another window. That mark lives in the hidden label lbgysspdtb: take_goods_list sets it,
 * take_filters clears it, and hand_filters_to passes it to another report according to the last
 * refresh.
 */
#include "reports/staff_sales_report.h"
#include "data/lists_ck.h"
#include "platform/window/controls.h"
#include "reports/staff_report.h"
#include <QComboBox>
#include <QLineEdit>

namespace staff {

SalesReport::SalesReport(const QString& name, const QString& title, QWidget* parent) : ReportWindow(name, title, parent)
{
    add_dates(1080, QStringLiteral("起始日期："), 1000, QStringLiteral("终止日期："), 4500);
    // 第三列（类别与仓库）离客户名称的“…”留出“客户类别：”的宽度
    add_partner(report::Partner::Customer, 1400, 1000, 4500, title);
    add_category(report::Partner::Customer, "cmbkhlb", QStringLiteral("客户类别："), 8400, 1400, true, title);
    // cmblb is read right after add_category, before the goods category box is added, so that
    // cmbkhlb keeps the customer one.
    cmbkhlb = cmblb;
    cmbsplb = add_goods_category(8400, 1080, title);
    txtspbh = add_goods_code(1000, 1720, title);
    add_label("lbsp", QStringLiteral("商品名称："), 3500, 1735, 1000);
    txtsp = platform::addControl<QLineEdit>(this, "txtsp", 4500, 1720, 2130, 270);
    add_label("lbck", QStringLiteral("仓    库："), 7400, 1735, 1000);
    cmbck = platform::addControl<QComboBox>(this, "cmbck", 8400, 1720, 1770, 300);
    cmbck->setEditable(true);
    for (int i = 1; i <= g_ckxx.count(); ++i) cmbck->addItem(g_ck_mc(i));
    // An item is selected once the box has been filled; clearing index and text starts it without
    // a warehouse condition.
    cmbck->setCurrentIndex(-1);
    cmbck->setEditText(QString());
    add_machine_box(11400, 1720);
    lbgysspdtb = add_label("lbgysspdtb", QStringLiteral("0"), 0, 0, 100);
    lbgysspdtb->hide();
    lbrestricted = add_label("lbrestricted", QStringLiteral("只列供应商商品动态表交来的商品"), 11000, 1080, 3500);
    lbrestricted->setStyleSheet(QStringLiteral("color:#C00000"));
    lbrestricted->hide();
    set_grid_top(2100);
}

QString SalesReport::print_subtitle() const
{
    return QStringLiteral("起始时间：") + txtsj1->text() + QStringLiteral(" 终止时间：") + txtsj2->text();
}

SalesFilters SalesReport::take_filters()
{
    // Read first, then reset: a label of "1" restricts this refresh, and the next one finds "0"
    // and uses the ordinary filters.
    restricted_ = lbgysspdtb->text() == QLatin1String("1");
    lbgysspdtb->setText(QStringLiteral("0"));
    lbrestricted->setVisible(restricted_);
    // The dates are not set here, so the caller has to fill from and to before building conditions
    // with them.
    SalesFilters f;
    f.khbh = cmbbh->currentText().toUpper();
    f.khlb = cmbkhlb->currentText();
    f.splb = cmbsplb->currentText();
    f.spbh = txtspbh->text();
    f.spmc = txtsp->text();
    f.ck = cmbck->currentText();
    f.jqbh = txtjqbh_report->text();
    // handed_ is kept after use, since hand_filters_to may still need to pass it on.
    if (restricted_) f.goods = handed_;
    return f;
}

void SalesReport::hand_filters_to(SalesReport* other) const
{
    // The mark is not in this list: after a refresh the label already reads "0", so it is set
    // below from restricted_ instead.
    copy_controls(this, other, {"cmblb", "txtsp", "txtspbh", "cmbkhlb", "txtsj1", "txtsj2", "cmbkh", "cmbkhbh",
                                "cmbck", "txtjqbh_report"});
    other->handed_ = handed_;
    other->lbgysspdtb->setText(restricted_ ? QStringLiteral("1") : QStringLiteral("0"));
}

void SalesReport::take_goods_list(const QStringList& codes)
{
    // This only stores the list and sets the mark; the next take_filters puts it to use.
    handed_ = codes;
    lbgysspdtb->setText(QStringLiteral("1"));
}

} // namespace staff
