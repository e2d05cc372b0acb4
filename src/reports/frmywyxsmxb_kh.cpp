#include "reports/frmywyxsmxb_kh.h"
#include "common/dateformats.h"
#include "common/numbers.h"
#include "data/db.h"
#include "data/lookups.h"
#include "documents/documents_windows.h"
#include "platform/grid/flexgrid.h"
#include "reports/stock_filters.h"
#include <QPushButton>

using dao::Money;
using namespace report;

std::vector<YwyKhDoc> ywy_kh_docs(dao::Database& db, const QString& ywy, const QDate& from, const QDate& to,
                                  bool allCustomers)
{
    dao::Params p{ywy};
    const dao::Params period = staff::days_params(from, to);
    p.insert(p.end(), period.begin(), period.end());
    dao::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT [客户编号],[客户流水号],[当日流水号],[批发单编号],[合计金额],[退货],[日期] "
                       "FROM [批发总表] WHERE [状态]<>'作废' AND [业务员]=? AND ") +
            staff::days("日期") + QStringLiteral(" ORDER BY [客户编号],[日期],[当日流水号],[客户流水号]"),
        dao::dbOpenSnapshot, p);
    std::vector<YwyKhDoc> out;
    for (; !rs.eof(); rs.moveNext()) {
        const QString kh = rs.field(0).toString();
        if (!allCustomers && get_kh_ywy(kh).toUpper() != ywy.toUpper()) continue;
        const dao::Value rq = rs.field(6);
        out.push_back({kh, rs.field(1).toLong(), rs.field(2).toLong(), rs.field(3).toLong(), rs.field(4).toMoney(),
                       rs.field(5).toLong() != 0, rq.toDate(), rq.toClock()});
    }
    return out;
}

frmywyxsmxb_kh::frmywyxsmxb_kh(QWidget* parent)
    : StaffReport(QStringLiteral("frmywyxsmxb_kh"), QStringLiteral("业务员（客户）销售明细表"),
                  QStringLiteral("业务员销售明细表(客户)"), parent)
{
    add_options("kh", QStringLiteral("现负责客户"), QStringLiteral("所有负责过的客户"));
    cmddj = add_button("cmddj", QStringLiteral("&L单 据"), 1005);
    place_print(1965);
    connect(cmddj, &QPushButton::clicked, this, [this] { cmddj_Click(); });
    connect(msf, &platform::FlexGrid::doubleClicked, this, [this] { cmddj_Click(); });
}

Columns frmywyxsmxb_kh::grid_columns() const
{
    return {Column::text(QStringLiteral("客户编号"), 1500), Column::text(QStringLiteral("客户名称"), 2500),
            Column::text(QStringLiteral("客户流水号"), 1000), Column::text(QStringLiteral("当日流水号"), 1000),
            Column::money(QStringLiteral("销售货款"), 1000), Column::money(QStringLiteral("销售退货"), 1000),
            Column::date(QStringLiteral("日 期"), 1800), Column::text(QStringLiteral("批发单编号"), 0)};
}

void frmywyxsmxb_kh::fill(FillRun& run)
{
    const auto period = period_or_refuse();
    if (!period) return;
    const auto ywy = ywy_or_refuse();
    if (!ywy) return;
    dao::Database db = openMain();
    const auto docs = ywy_kh_docs(db, *ywy, period->first, period->second, optall->isChecked());
    int customers = 0;
    // 客户编号按排序的规则分组（不分大小写），一组的编号与名称取第一张单据的
    for (size_t i = 0; i < docs.size(); ++i) customers += (i == 0 || !stock::same_code(docs[i].khbh, docs[i - 1].khbh));
    run.start(customers);
    for (size_t i = 0, n = 0; i < docs.size();) {
        if (!run.step(int(++n))) break;
        const QString kh = docs[i].khbh;
        const QString name = get_khmc(kh);
        for (; i < docs.size() && stock::same_code(docs[i].khbh, kh); ++i) {
            const YwyKhDoc& d = docs[i];
            Row row;
            row.text(kh).text(name).text(djbh_text(d.khlsh)).text(djbh_text(d.drlsh));
            d.th ? row.blank().money(-d.je) : row.money(d.je).blank();
            row.date(d.day, general_date_text(d.day, d.clock)).text(QString::number(d.pfdbh));
            add(row);
        }
        subtotal(QStringLiteral(" 小 计 : "));
    }
    total(QStringLiteral(" 合 计 : "));
}

void frmywyxsmxb_kh::cmddj_Click()
{
    const auto key = selected_key(7);
    if (!key || key->toLongLong() == 0) return;
    show_pfd(long(key->toLongLong()), txtdqgh->text());
}
