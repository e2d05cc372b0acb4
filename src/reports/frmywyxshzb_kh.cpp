#include "reports/frmywyxshzb_kh.h"
#include "data/db.h"
#include "data/lookups.h"
#include "platform/grid/flexgrid.h"
#include "reports/query_drill.h"
#include <QLineEdit>
#include <QPushButton>

using dao::Money;
using namespace report;

std::vector<YwyKhSum> ywy_kh_sums(dao::Database& db, const QString& ywy, const QDate& from, const QDate& to,
                                  bool allCustomers)
{
    const dao::Params period = staff::days_params(from, to);
    // 各客户的收款减付款（这段期间，不论业务员）
    QHash<QString, Money> received;
    auto money = [&](const QString& sql, int sign) {
        dao::Recordset rs = db.openRecordset(sql, dao::dbOpenSnapshot, period);
        for (; !rs.eof(); rs.moveNext()) received[rs.field(0).toString().toUpper()] += rs.field(1).toMoney() * double(sign);
    };
    money(QStringLiteral("SELECT [单位编号],sum([收款金额]) FROM [收款单] WHERE ") + staff::days("日期") +
              QStringLiteral(" AND [单位类型]='客户' AND [单据类型]='应收款' GROUP BY [单位编号]"),
          1);
    money(QStringLiteral("SELECT [单位编号],sum([付款金额]) FROM [付款单] WHERE ") + staff::days("日期") +
              QStringLiteral(" AND [单位类型]='客户' AND [单据类型]='应付款' GROUP BY [单位编号]"),
          -1);

    dao::Params p{ywy};
    p.insert(p.end(), period.begin(), period.end());
    dao::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT [客户编号],sum(CASE WHEN [退货]=0 THEN [合计金额] END),"
                       "sum(CASE WHEN [退货]=1 THEN [合计金额] END) FROM [批发总表] "
                       "WHERE [状态]<>'作废' AND [业务员]=? AND ") +
            staff::days("日期") + QStringLiteral(" GROUP BY [客户编号] ORDER BY [客户编号]"),
        dao::dbOpenSnapshot, p);
    std::vector<YwyKhSum> out;
    for (; !rs.eof(); rs.moveNext()) {
        const QString kh = rs.field(0).toString();
        if (!allCustomers && get_kh_ywy(kh).toUpper() != ywy.toUpper()) continue;
        out.push_back({kh, rs.field(1).toMoney(), -rs.field(2).toMoney(), received.value(kh.toUpper())});
    }
    return out;
}

frmywyxshzb_kh::frmywyxshzb_kh(QWidget* parent)
    : StaffReport(QStringLiteral("frmywyxshzb_kh"), QStringLiteral("业务员（客户）销售汇总表"),
                  QStringLiteral("业务员销售汇总表（客户）"), parent)
{
    add_options("kh", QStringLiteral("现负责客户"), QStringLiteral("所有负责过的客户"));
    cmdtb = add_button("cmdtb", QStringLiteral("&T图 表"), 1005);
    cmdmxb = add_button("cmdmxb", QStringLiteral("&L明细表"), 1965);
    cmdskxq = add_button("cmdskxq", QStringLiteral("&S收款详情"), 2925, 1000);
    cmddjxq = add_button("cmddjxq", QStringLiteral("&X单据详情"), 3925, 1000);
    place_print(4995);
    connect(cmdtb, &QPushButton::clicked, this, [this] {
        chart(false, QStringLiteral("业务员销售（客户）排行榜"), {2, 3, 4},
              {QStringLiteral("销售货款"), QStringLiteral("销售退货"), QStringLiteral("回收货款")});
    });
    connect(cmdmxb, &QPushButton::clicked, this, [this] { cmdmxb_Click(); });
    connect(cmdskxq, &QPushButton::clicked, this, [this] { cmdskxq_Click(); });
    connect(cmddjxq, &QPushButton::clicked, this, [this] { cmddjxq_Click(); });
}

Columns frmywyxshzb_kh::grid_columns() const
{
    return {Column::text(QStringLiteral("客户编号"), 1500), Column::text(QStringLiteral("客户名称"), 3000),
            Column::money(QStringLiteral("销售货款"), 2000), Column::money(QStringLiteral("销售退货"), 2000),
            Column::money(QStringLiteral("回收货款"), 2000)};
}

void frmywyxshzb_kh::fill(FillRun& run)
{
    const auto period = period_or_refuse();
    if (!period) return;
    const auto ywy = ywy_or_refuse();
    if (!ywy) return;
    dao::Database db = openMain();
    const auto sums = ywy_kh_sums(db, *ywy, period->first, period->second, optall->isChecked());
    run.start(int(sums.size()));
    for (int i = 1; i <= int(sums.size()); ++i) {
        if (!run.step(i)) break;
        const YwyKhSum& s = sums[i - 1];
        add(Row().text(s.khbh).text(get_khmc(s.khbh)).money(s.xs).money(s.th).money(s.hs));
    }
    total(QStringLiteral(" 合 计 :"), kSubtotalColour);
}

void frmywyxshzb_kh::cmdmxb_Click()
{
    auto* w = open_report(QStringLiteral("frmywyxsmxb_kh"));
    if (!w) return;
    w->txtdqgh->setText(txtdqgh->text());
    staff::copy_controls(this, w, {"cmbywy", "optallfzkh", "optnowfzkh", "txtsj1", "txtsj2"});
    w->cmdref_Click();
}

void frmywyxshzb_kh::cmdskxq_Click()
{
    if (const auto kh = selected_key(0)) drill::receipts(*kh, txtsj1->text(), txtsj2->text(), txtdqgh->text());
}

void frmywyxshzb_kh::cmddjxq_Click()
{
    if (const auto kh = selected_key(0)) drill::wholesale(*kh, txtsj1->text(), txtsj2->text(), txtdqgh->text());
}
