/*
 * Builds the filter rows shared by the sales report windows and turns what the user entered into a
 * Filter for the queries. filter_or_refuse yields std::nullopt when the period or the category
 * cannot be used, so a caller must test it before reading data. add_customer_groups then lays
 * wholesale documents out by customer, and open_target carries the staff number into another
 * report.
 */
#include "reports/sales_report.h"
#include "common/subtree.h"
#include "data/lookups.h"
#include "platform/ui/prompt.h"
#include "platform/grid/flexgrid.h"
#include "platform/window/registry.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace sales {

void SalesReport::add_customer_filters(const QString& context, bool category, bool machine)
{
    add_partner(report::Partner::Customer, 1170, 1035, 5220, context);
    if (category)
        add_category(report::Partner::Customer, "cmbkhlb", QStringLiteral("类别："), 9495, 1170, true,
                     QStringLiteral("客户销售汇总表"));
    add_dates(1530, QStringLiteral("起始日期："), 1035, QStringLiteral("终止日期："), 5235);
    if (machine) add_machine_box(9495, 1530);
}

// An absent or empty category box leaves categories unset, which the queries read as no category
// condition. Otherwise the list holds the chosen code first and its subcategories after it; a
// failed read of those refuses the filter rather than querying part of the tree.
std::optional<Filter> SalesReport::filter_or_refuse() const
{
    const auto period = period_or_refuse();
    if (!period) return std::nullopt;
    Filter f{period->first, period->second, txtjqbh_report ? txtjqbh_report->text() : QString(), partner_code(), {}};
    const QString lb = cmblb ? cmblb->currentText() : QString();
    if (!lb.isEmpty()) {
        const QString code = get_khlbbh(lb);
        if (code.isEmpty()) {
            ui::msgbox(QStringLiteral("输入的客户类别有误，请查对！"), ui::vbOKOnly, QStringLiteral("提示"));
            return std::nullopt;
        }
        QStringList son;
        if (!get_lbbh_son(code, son, QStringLiteral("客户"))) return std::nullopt;
        f.categories = QStringList{code} + son;
    }
    return f;
}

Filter SalesReport::machine_filter(const QDate& from, const QDate& to) const
{
    return {from, to, txtjqbh_report ? txtjqbh_report->text() : QString(), {}, {}};
}

// A customer's documents must arrive side by side, as wholesale_docs orders them; otherwise one
// customer gets several subtotals. An empty list adds no rows and returns true.
bool SalesReport::add_customer_groups(report::FillRun& run, const std::vector<WholesaleDoc>& docs,
                                      const std::function<report::Row(const WholesaleDoc&)>& row)
{
    std::vector<size_t> starts;
    // Marks where a customer begins: codes A, A, B give starts 0 and 2, so the first group covers
    // documents 0 and 1 and the last runs to the end of the list.
    for (size_t i = 0; i < docs.size(); ++i)
        if (i == 0 || code_key(docs[i].khbh) != code_key(docs[i - 1].khbh)) starts.push_back(i);
    run.start(int(starts.size()));
    for (size_t g = 0; g < starts.size(); ++g) {
        if (!run.step(int(g) + 1)) return false;
        const size_t end = g + 1 < starts.size() ? starts[g + 1] : docs.size();
        for (size_t i = starts[g]; i < end; ++i) add(row(docs[i]));
        subtotal(kSubtotalLabel);
    }
    return true;
}

void SalesReport::double_click_presses(QPushButton* button)
{
    connect(msf, &platform::FlexGrid::doubleClicked, button, &QPushButton::click);
}

QString SalesReport::print_subtitle() const
{
    return QStringLiteral("起始时间：") + (txtsj1 ? txtsj1->text() : QString()) + subtitle_gap_ +
           QStringLiteral("终止时间：") + (txtsj2 ? txtsj2->text() : QString());
}

// Both branches append two cells, which keeps the columns after them in place.
report::Row& sale_or_return(report::Row& r, bool isReturn, Money amount)
{
    return isReturn ? r.blank().money(amount) : r.money(amount).blank();
}

// Leaves the target as it is when either window or either label is missing, instead of blanking
// its staff number.
void copy_staff(const QWidget* caller, QWidget* target)
{
    const auto* from = caller ? caller->findChild<QLabel*>(QStringLiteral("txtdqgh")) : nullptr;
    auto* to = target ? target->findChild<QLabel*>(QStringLiteral("txtdqgh")) : nullptr;
    if (from && to) to->setText(from->text());
}

// caller must not be null, as open_drill is called on it. The drill may yield no window, which
// copy_staff tolerates.
report::ReportWindow* open_target(report::ReportWindow* caller, const QString& name)
{
    if (!platform::isWindowRegistered(name)) return nullptr;
    report::ReportWindow* w = caller->open_drill(name);
    copy_staff(caller, w);
    return w;
}

} // namespace sales
