/*
 * Builds the filter area that two stock reports share and turns its current contents into one
 * filter value for the query.
 */
#include "reports/stock_period_window.h"
#include <QComboBox>
#include <QLineEdit>

namespace stock {

PeriodWindow::PeriodWindow(const QString& name, const QString& title, QWidget* parent) : ReportWindow(name, title, parent)
{
    print_from = QStringLiteral("起始时间：");
    print_joint = QStringLiteral(" 终止时间：");
    place_print(2025, 1770);
    txtspbh = add_goods_code(1035, 1035, title);
    txtsp = add_text_box(this, "txtsp", QStringLiteral("商品名称："), 5235, 1035);
    add_dates(1380, QStringLiteral("起始日期："), 1035, QStringLiteral("终止日期："), 1035, 1725);
    cmblb = add_goods_category(5235, 1380, title);
    cmbck = add_warehouse_box(this, 5235, 1725, WarehouseList::Choose, {QStringLiteral("所有")});
    optdw = add_unit_choice(this, 7600, 1350);
    set_grid_top(2205);
}

std::optional<SummaryFilter> PeriodWindow::filter_or_refuse() const
{
    // Without a valid period nothing else is read and the caller gets no value, so it must test
    // the result before querying. The unit choice in optdw is not part of the filter.
    const auto p = period_or_refuse();
    if (!p) return std::nullopt;
    return SummaryFilter{{txtspbh->text(), txtsp->text(), cmblb->currentText(), {}, {}}, cmbck->currentText(), p->first,
                         p->second};
}

} // namespace stock
