#include "reports/frmywyspmxb.h"
#include "common/dateformats.h"
#include "common/finddrill.h"
#include "data/db.h"
#include "documents/documents_windows.h"
#include "platform/grid/flexgrid.h"
#include "reports/stock_filters.h"
#include "reports/frmywysphzb.h"
#include <QLineEdit>
#include <QPushButton>

using dao::Money;
using namespace report;

std::deque<YwySpRecord> ywy_sp_records(dao::Database& db, const QString& ywy, const QDate& from, const QDate& to)
{
    dao::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT [商品编号],[销售数量],[销售退货数量],[进货数量],[进货退货数量],"
                       "[销售金额],[销售退货金额],[进货金额],[进货退货金额],[业务类型],[时间],[单据编号] "
                       "FROM [业务员商品记录] WHERE [业务员]=? AND ") +
            staff::days("时间") + QStringLiteral(" ORDER BY [商品编号],[时间]"),
        dao::dbOpenSnapshot, ywy_sp_params(ywy, from, to));
    std::deque<YwySpRecord> out;
    for (; !rs.eof(); rs.moveNext()) {
        YwySpRecord& r = out.emplace_back();
        r.spbh = rs.field(0).toString();
        for (int k = 0; k < 4; ++k) {
            r.qty[k] = rs.field(1 + k).toMoney();
            r.amount[k] = rs.field(5 + k).toMoney();
        }
        r.kind = rs.field(9).toString();
        const dao::Value time = rs.field(10);
        r.day = time.toDate();
        r.clock = time.toClock();
        r.djbh = rs.field(11).toLong();
    }
    return out;
}

frmywyspmxb::frmywyspmxb(QWidget* parent)
    : StaffReport(QStringLiteral("frmywyspmxb"), QStringLiteral("业务员（商品）销售明细表"),
                  QStringLiteral("业务员商品明细表"), parent)
{
    add_options("sp", QStringLiteral("现负责商品"), QStringLiteral("所有负责过的商品"));
    add_unit_options();
    cmddj = add_button("cmddj", QStringLiteral("&L单 据"), 1005);
    place_print(1965);
    connect(cmddj, &QPushButton::clicked, this, [this] { cmddj_Click(); });
}

Columns frmywyspmxb::grid_columns() const
{
    return {Column::text(QStringLiteral("商品编号"), 1200),       Column::text(QStringLiteral("商品名称"), 2500),
            Column::text(QStringLiteral("规格型号"), 1000),       Column::text(QStringLiteral("类别"), 1000),
            Column::number(QStringLiteral("销售数量"), 1000),     Column::money(QStringLiteral("销售金额"), 1000),
            Column::number(QStringLiteral("销售退货数量"), 1400), Column::money(QStringLiteral("销售退货金额"), 1400),
            Column::number(QStringLiteral("进货数量"), 1000),     Column::money(QStringLiteral("进货金额"), 1000),
            Column::number(QStringLiteral("进货退货数量"), 1400), Column::money(QStringLiteral("进货退货金额"), 1400),
            Column::text(QStringLiteral("箱装比率"), 1400),       Column::text(QStringLiteral("业务类型"), 1200),
            Column::date(QStringLiteral("时间"), 1700),           Column::text(QStringLiteral("单据编号"), 0)};
}

void frmywyspmxb::fill(FillRun& run)
{
    const auto period = period_or_refuse();
    if (!period) return;
    const auto ywy = ywy_or_refuse();
    if (!ywy) return;
    dao::Database db = openMain();
    const auto records = ywy_sp_records(db, *ywy, period->first, period->second);
    // 商品编号按排序的规则分组（不分大小写），一组的编号取第一条记录的
    QStringList codes;
    for (size_t i = 0; i < records.size(); ++i)
        if (i == 0 || !stock::same_code(records[i].spbh, records[i - 1].spbh)) codes << records[i].spbh;
    const auto goods = staff::goods_info(db, codes);
    const bool multi = multi_units();
    // 时间与上一条的相同时用上一条的文字
    QString when;
    QDate shownDay;
    QTime shownClock;
    run.start(int(codes.size()));
    for (size_t i = 0, n = 0; i < records.size();) {
        if (!run.step(int(++n))) break;
        const QString sp = records[i].spbh;
        const staff::GoodsInfo& g = goods[n - 1];
        // 一条记录只有一种业务，另三个数量是零：零的文字每个商品写一次；一列的数量与上一条的相同时
        // 用上一条的文字
        const QString zero = staff::qty_text(g, Money(), multi);
        std::array<Money, 4> qty, amount, shownQty;
        std::array<QString, 4> shown;
        for (; i < records.size() && stock::same_code(records[i].spbh, sp); ++i) {
            const YwySpRecord& r = records[i];
            Row row;
            row.text(sp).text(g.name).text(g.spec).text(g.category);
            for (int k = 0; k < 4; ++k) {
                if (!r.qty[k].isZero() && (shown[k].isNull() || r.qty[k] != shownQty[k])) {
                    shown[k] = staff::qty_text(g, r.qty[k], multi);
                    shownQty[k] = r.qty[k];
                }
                row.number(r.qty[k], r.qty[k].isZero() ? zero : shown[k]).money(r.amount[k]);
                qty[k] += r.qty[k];
                amount[k] += r.amount[k];
            }
            if (r.day != shownDay || r.clock != shownClock || when.isNull()) {
                when = general_date_text(r.day, r.clock);
                shownDay = r.day;
                shownClock = r.clock;
            }
            row.text(g.packing).text(r.kind).date(r.day, when);
            add(row.text(QString::number(r.djbh)));
        }
        Row sub;
        sub.text(QStringLiteral("小计")).blank().blank().blank();
        for (int k = 0; k < 4; ++k) sub.number(qty[k], staff::qty_text(g, qty[k], multi)).money(amount[k]);
        fixed_row(sub.text(g.packing), false);
    }
    total(QStringLiteral("总计"));
}

void frmywyspmxb::cmddj_Click()
{
    const auto key = selected_key(15);
    const qint64 djbh = key ? key->toLongLong() : 0;
    if (djbh == 0) return;
    const int r = msf->row();
    const QString kind = msf->textMatrix(r, 13);
    const QString gh = txtdqgh->text();
    if (kind == QStringLiteral("批发") || kind == QStringLiteral("批发退货")) {
        show_pfd(long(djbh), gh);
    } else if (kind == QStringLiteral("进货") || kind == QStringLiteral("进货退货")) {
        show_jhd(long(djbh), gh);
    } else if (kind == QStringLiteral("零售") || kind == QStringLiteral("零售退货")) {
        find_drill(1, {{QStringLiteral("txtlsjrdjbh"), QString::number(djbh)}, {QStringLiteral("txtlsjrspbh"), msf->textMatrix(r, 0)}},
                   gh);
    }
}
