#include "reports/frmxsybb.h"
#include "common/dateformats.h"
#include "statements/statement_period.h"
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

frmxsybb::frmxsybb() : PeriodReport(QStringLiteral("frmxsybb"), QStringLiteral("销售月报表"), QStringLiteral("月 份："))
{
    cmdtb = add_button("cmdtb", QStringLiteral("&T图 表"), 1035);
    cmdxsrbb = add_button("cmdxsrbb", QStringLiteral("&D日报表"), 2025);
    place_print(3015);
    txtsj1->setText(month_text(QDate::currentDate()));
    // 日历选好的日期改写成月份
    connect(imgsj1, &QToolButton::clicked, this, [this] {
        const QDate d = month_of(txtsj1->text());
        if (d.isValid()) txtsj1->setText(month_text(d));
    });
    connect(cmdtb, &QPushButton::clicked, this, [this] { cmdtb_Click(); });
    connect(cmdxsrbb, &QPushButton::clicked, this, [this] { cmdxsrbb_Click(); });
    double_click_presses(cmdxsrbb);
}

void frmxsybb::fill(report::FillRun& run)
{
    const QDate first = month_of(txtsj1->text());
    if (!first.isValid()) {
        date_or_refuse(nullptr, QStringLiteral("请先输入时间。"));
        return;
    }
    if (!year_end_or_refuse(first)) return;
    std::vector<std::pair<QDate, QString>> days;
    for (QDate d = first; d < first.addMonths(1); d = d.addDays(1)) days.emplace_back(d, long_date_text(d));
    add_periods(run, days, first.addMonths(1));
}

QString frmxsybb::print_subtitle() const { return QStringLiteral("月份 ：") + txtsj1->text(); }

void frmxsybb::cmdtb_Click()
{
    chart(false, QStringLiteral("销售月报表"), {1, 2, 3},
          {QStringLiteral("销售货款"), QStringLiteral("销售退货"), QStringLiteral("实际销售")}, 0);
}

void frmxsybb::cmdxsrbb_Click()
{
    const auto day = selected_label();
    if (!day || !parse_date_text(*day).isValid()) return;
    auto* t = sales::open_target(this, QStringLiteral("frmxsrbb"));
    if (!t) return;
    t->txtsj1->setText(*day);
    t->txtjqbh_report->setText(txtjqbh_report->text());
    t->cmdref_Click();
}
