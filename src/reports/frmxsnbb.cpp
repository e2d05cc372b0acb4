/*
 * Shows a year's sales as twelve month rows and leads from a row to its monthly report. The text
 * of the year box carries the state: year_text writes it, year_of reads it back, and fill builds
 * the months from it. The month labels fill passes on are what cmdxsybb_Click later reads from the
 * selected row.
 */
#include "reports/frmxsnbb.h"
#include "common/dateformats.h"
#include "statements/statement_period.h"
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

QDate year_of(const QString& text)
{
    // The 年 is required: "2024 年" gives 1 January 2024, while "2024" alone gives an invalid date.
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,4})\\s*年\\s*$"));
    const auto m = re.match(text);
    return m.hasMatch() ? QDate(m.captured(1).toInt(), 1, 1) : QDate();
}

namespace {
QString year_text(const QDate& d) { return QString::number(d.year()) + QStringLiteral("年"); }
}

frmxsnbb::frmxsnbb() : PeriodReport(QStringLiteral("frmxsnbb"), QStringLiteral("销售年报表"), QStringLiteral("年 度："))
{
    cmdtb = add_button("cmdtb", QStringLiteral("&T图 表"), 1035);
    cmdxsybb = add_button("cmdxsybb", QStringLiteral("&M月报表"), 2025);
    place_print(3015);
    txtsj1->setText(year_text(QDate::currentDate()));
    // 日历选好的日期改写成年度
    connect(imgsj1, &QToolButton::clicked, this, [this] {
        const QDate d = parse_date_text(txtsj1->text());
        // Text that cannot be read as a date stays as it is.
        if (d.isValid()) txtsj1->setText(year_text(d));
    });
    connect(cmdtb, &QPushButton::clicked, this, [this] { cmdtb_Click(); });
    connect(cmdxsybb, &QPushButton::clicked, this, [this] { cmdxsybb_Click(); });
    double_click_presses(cmdxsybb);
}

void frmxsnbb::fill(report::FillRun& run)
{
    const QDate first = year_of(txtsj1->text());
    if (!first.isValid()) {
        date_or_refuse(nullptr, QStringLiteral("请先输入时间。"));
        return;
    }
    if (!year_end_or_refuse(first)) return;
    std::vector<std::pair<QDate, QString>> months;
    for (int m = 0; m < 12; ++m) months.emplace_back(first.addMonths(m), month_text(first.addMonths(m)));
    // The last argument is 1 January of the following year, the day after the period, not 31
    // December.
    add_periods(run, months, first.addYears(1));
}

QString frmxsnbb::print_subtitle() const { return QStringLiteral("年度 ：") + txtsj1->text(); }

void frmxsnbb::cmdtb_Click()
{
    chart(false, QStringLiteral("销售年报表"), {1, 2, 3},
          {QStringLiteral("销售货款"), QStringLiteral("销售退货"), QStringLiteral("实际销售")}, 0);
}

void frmxsnbb::cmdxsybb_Click()
{
    const auto month = selected_label();
    // A row whose label is not a month opens nothing.
    if (!month || !month_of(*month).isValid()) return;
    auto* t = sales::open_target(this, QStringLiteral("frmxsybb"));
    if (!t) return;
    t->txtsj1->setText(*month);
    t->txtjqbh_report->setText(txtjqbh_report->text());
    // The month and machine must be set before this refresh.
    t->cmdref_Click();
}
