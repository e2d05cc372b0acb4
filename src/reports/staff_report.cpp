/*
 * Builds the controls shared by the salesman reports and supplies helpers for their refresh. The
 * constructor lays out the salesman box and the dates; a derived window adds the option groups it
 * needs, and on refresh asks ywy_or_refuse for a code before querying. days and days_params belong
 * together: one writes the condition, the other its two values. copy_controls carries the choices
 * over to another window.
 */
#include "reports/staff_report.h"
#include "common/combo.h"
#include "data/lists_ywy.h"
#include "data/lookups.h"
#include "dialogs/pickcontext.h"
#include "platform/ui/prompt.h"
#include "platform/window/controls.h"
#include "statements/statement_period.h"
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

namespace staff {

// The alias must bring its own dot: field 日期 with alias "h." gives h.[日期]>=? AND h.[日期]<?. The
// upper bound is exclusive, so that times during the last day can still match; its two parameters
// must be added at the place where this text stands in the SQL.
QString days(const char* field, const char* alias)
{
    return QStringLiteral("%2[%1]>=? AND %2[%1]<?").arg(QString::fromUtf8(field), QString::fromUtf8(alias));
}

dao::Params days_params(const QDate& from, const QDate& to) { return closed_days(from, to); }

StaffReport::StaffReport(const QString& name, const QString& title, const QString& printTitle, QWidget* parent)
    : ReportWindow(name, title, parent)
{
    set_print_title(printTitle);
    add_label("lbywy", QStringLiteral("业务员："), 45, 1140, 900);
    cmbywy = platform::addControl<QComboBox>(this, "cmbywy", 945, 1110, 1800, 300);
    cmbywy->setEditable(true);
    cmbywy->setInsertPolicy(QComboBox::NoInsert);
    QStringList names;
    // The cached list is counted from 1. Sorting afterwards means that a position in the box no
    // longer matches a position in that list.
    for (int i = 1; i <= g_ywyxx.count(); ++i) names << g_ywy_mc(i);
    names.sort(Qt::CaseInsensitive);
    cmbywy->addItems(names);
    // Qt selects the first item when an empty box is filled. Clearing the index and the text makes
    // the window open with no salesman chosen.
    cmbywy->setCurrentIndex(-1);
    cmbywy->setEditText(QString());
    bind_cmb_auto(cmbywy);
    add_dates(1110, QStringLiteral("起始日期："), 3900, QStringLiteral("终止日期："), 7500);
    set_grid_top(1890);
}

void StaffReport::add_options(const char* suffix, const QString& now, const QString& all)
{
    auto* box = platform::addControl<QGroupBox>(this, "fraopt", 45, 1440, 5000, 360);
    // Suffix "kh" yields the name optnowfzkh, and "sp" yields optnowfzsp.
    optnow = platform::addControl<QRadioButton>(box, QByteArray("optnowfz").append(suffix).constData(), 120, 60, 2000, 270);
    optnow->setText(now);
    optall = platform::addControl<QRadioButton>(box, QByteArray("optallfz").append(suffix).constData(), 2300, 60, 2500, 270);
    optall->setText(all);
    optnow->setChecked(true);
}

// The member hides the free function of the same name, so the namespace is needed to reach it;
// without it the call would not compile.
void StaffReport::add_unit_options() { staff::add_unit_options(this, 5300, 1440, optdw); }

void add_unit_options(QWidget* w, int left, int top, QRadioButton* optdw[2])
{
    auto* box = platform::addControl<QGroupBox>(w, "fradw", left, top, 5200, 360);
    const QString captions[2] = {QStringLiteral("数量显示（多单位）"), QStringLiteral("数量显示（最小单位）")};
    // Both buttons are created under the same name, so reach them through the array and not by a
    // name search.
    for (int i = 0; i < 2; ++i) {
        optdw[i] = platform::addControl<QRadioButton>(box, "optdw", 120 + i * 2500, 60, 2400, 270);
        optdw[i]->setText(captions[i]);
    }
    optdw[1]->setChecked(true);
}

QString StaffReport::print_subtitle() const
{
    return QStringLiteral("起始时间：") + txtsj1->text() + QStringLiteral(" 终止时间：") + txtsj2->text();
}

std::optional<QString> StaffReport::ywy_or_refuse()
{
    // The upper-case text is written back to the box, so what the user sees is what gets looked
    // up.
    cmbywy->setEditText(cmbywy->currentText().toUpper());
    const QString name = cmbywy->currentText();
    // An empty box and an unknown name both end with an empty code; they differ only in the
    // message shown.
    const QString code = name.isEmpty() ? QString() : get_ywybh(name);
    if (!code.isEmpty()) return code;
    ui::msgbox(name.isEmpty() ? QStringLiteral("请先选择业务员。") : QStringLiteral("输入的业务员有误，请查对！"),
               ui::vbOKOnly, QStringLiteral("提示"));
    return std::nullopt;
}

void copy_controls(const QWidget* from, QWidget* to, const QList<const char*>& names)
{
    for (const char* n : names) {
        const QString name = QString::fromUtf8(n);
        auto* src = from->findChild<QWidget*>(name);
        auto* dst = to->findChild<QWidget*>(name);
        // A control present in only one of the two windows is skipped.
        if (!src || !dst) continue;
        if (auto* r = qobject_cast<QRadioButton*>(src)) {
            // Qt ignores unchecking the checked button of an exclusive group, so the old choice
            // gives way only when the newly checked button is copied. List every button of a group
            // in names.
            if (auto* d = qobject_cast<QRadioButton*>(dst)) d->setChecked(r->isChecked());
        } else {
            dialogs::set_control_text(dst, dialogs::control_text(src));
        }
    }
}

} // namespace staff
