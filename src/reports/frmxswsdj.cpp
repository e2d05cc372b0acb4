#include "reports/frmxswsdj.h"
#include "common/dateformats.h"
#include "common/numbers.h"
#include "data/db.h"
#include "data/lookups.h"
#include "documents/documents_windows.h"
#include "platform/grid/flexgrid.h"
#include "platform/numformat.h"
#include <QLineEdit>
#include <QPushButton>

using report::Column;
using report::Row;

namespace {

Row& number(Row& r, qint64 n, const QString& shown) { return r.number(dao::Money::fromInt(n), shown); }

// 单据按日期排着：日期时刻与上一格的相同时用上一格的文字
struct DateText {
    sales::Stamp stamp;
    QString shown;
};

Row& dated(Row& r, const sales::Stamp& t, DateText& last)
{
    if (!t.isValid()) return r.date(t.date(), QString());
    if (last.shown.isNull() || t.day != last.stamp.day || t.clock != last.stamp.clock)
        last = {t, general_date_text(t.date(), t.time())};
    return r.date(t.date(), last.shown);
}

} // namespace

frmxswsdj::frmxswsdj() : SalesReport(QStringLiteral("frmxswsdj"), QStringLiteral("销售未结清单据"))
{
    cmddj = add_button("cmddj", QStringLiteral("&L单 据"), 1035);
    place_print(2025);
    add_customer_filters(QStringLiteral("销售未结清单据"), false, false);
    set_grid_top(1890);
    subtitle_gap_ = QStringLiteral("     ");
    connect(cmddj, &QPushButton::clicked, this, [this] { cmddj_Click(); });
    double_click_presses(cmddj);
}

report::Columns frmxswsdj::grid_columns() const
{
    return {Column::number(QStringLiteral("序号"), 650),      Column::date(QStringLiteral("日期"), 1200),
            Column::text(QStringLiteral("客户"), 3000),       Column::number(QStringLiteral("客户流水号"), 1000),
            Column::number(QStringLiteral("当日流水号"), 1000), Column::money(QStringLiteral("合计金额"), 1000),
            Column::money(QStringLiteral("已收款"), 1000),    Column::money(QStringLiteral("去零金额"), 1000),
            Column::money(QStringLiteral("应收款"), 1000),    Column::date(QStringLiteral("收款期限"), 1200),
            Column::text(QStringLiteral("制单人"), 800),      Column::text(QStringLiteral("机号"), 800),
            Column::text(QStringLiteral("开单"), 800),        Column::text(QStringLiteral("状态"), 800),
            Column::number(QStringLiteral("批发单编号"), 0)};
}

void frmxswsdj::fill(report::FillRun& run)
{
    const auto period = period_or_refuse();
    if (!period) return;
    dao::Database db = openMain();
    const auto docs = sales::unsettled_docs(db, period->first, period->second, partner_code());
    if (docs.empty()) return;
    run.start(int(docs.size()));
    DateText day, due;
    for (size_t i = 0; i < docs.size(); ++i) {
        if (!run.step(int(i) + 1)) break;
        const sales::WholesaleDoc& d = docs[i];
        Row r;
        number(r, qint64(i) + 1, QString::number(i + 1));
        dated(r, d.rq, day).text(get_khmc(d.khbh));
        number(r, d.khlsh, zero_padded(d.khlsh, 7));
        number(r, d.drlsh, zero_padded(d.drlsh, 7));
        r.money(d.amount).money(d.received).money(d.rounding).money(d.receivable);
        dated(r, d.due, due).text(d.gh).text(d.machine);
        r.text(d.isReturn ? QStringLiteral("退货") : QStringLiteral("正常")).text(d.state);
        add(number(r, d.bh, QString::number(d.bh)));
    }
    total(QStringLiteral("合计"), QColor(), 1);
    if (msf->rows() > 1) msf->setRow(1);
}

void frmxswsdj::cmddj_Click()
{
    const auto number = selected_key(14);
    if (!number || number->toLongLong() == 0) return;
    show_pfd(long(number->toLongLong()), txtdqgh->text());
}
