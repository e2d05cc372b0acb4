#include "reports/frmspkchzb.h"
#include "closing/jzb.h"
#include "data/db.h"
#include "data/lookups.h"
#include "data/units.h"
#include "platform/grid/flexgrid.h"
#include "platform/window/controls.h"
#include "reports/frmspkcmxb.h"
#include "reports/margin_sql.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace stock {

using dao::Money;

namespace {

// 起点到终止日的库存动态之和（数量、金额），其中开始日之前的（期初）与开始日起数量 > 0 的（收入）；
// 发出是其余的。起点就是开始日时不分日期
QString journal_sums(bool beforeStart, const dao::Value& start, dao::Params& p)
{
    QString in = QStringLiteral("j.[数量]>0");
    QString sql = QStringLiteral("sum(j.[数量]),sum(j.[金额]),");
    if (beforeStart) {
        sql += QStringLiteral("sum(CASE WHEN j.[日期]<? THEN j.[数量] END),sum(CASE WHEN j.[日期]<? THEN j.[金额] END),");
        in.prepend(QStringLiteral("j.[日期]>=? AND "));
        p.insert(p.end(), 4, start);
    } else {
        sql += QStringLiteral("NULL,NULL,");
    }
    return sql + QStringLiteral("sum(CASE WHEN %1 THEN j.[数量] END),sum(CASE WHEN %1 THEN j.[金额] END)").arg(in);
}

} // namespace

// 一条语句按商品编号的次序读各商品：期初的起点是开始月之前最后一张月结存表（与它以后的第一天），没有时从头；
// 每个商品的库存动态按商品编号与日期的索引只读这段日子，不排序
std::vector<GoodsStock> stock_summary(dao::Database& db, const SummaryFilter& f)
{
    const auto ym = closing::last_jc_month_before(db, f.from.year(), f.from.month());
    const QDate movesFrom = ym ? QDate(*ym / 100, *ym % 100, 1).addMonths(1) : QDate();
    dao::Params p;
    QString sql = goods_select() + (ym ? QStringLiteral(",s.sl,s.je,") : QStringLiteral(",NULL,NULL,")) +
                  journal_sums(!movesFrom.isValid() || movesFrom < f.from, QDateTime(f.from, QTime(0, 0)), p) +
                  goods_from();
    if (ym)
        sql += QStringLiteral(" LEFT JOIN (") + closing::jc_sp_sums(*ym / 100, *ym % 100, f.warehouse, p) +
               QStringLiteral(") s ON s.bh=g.[商品编号]");
    sql += QStringLiteral(" LEFT JOIN [库存动态表] j ON j.[商品编号]=g.[商品编号] AND j.[日期]<?");
    p.push_back(QDateTime(f.to.addDays(1), QTime(0, 0)));
    if (movesFrom.isValid()) {
        sql += QStringLiteral(" AND j.[日期]>=?");
        p.push_back(QDateTime(movesFrom, QTime(0, 0)));
    }
    if (!all_warehouses(f.warehouse)) {
        sql += QStringLiteral(" AND j.[仓库]=?");
        p.push_back(f.warehouse);
    }
    sql += QStringLiteral(" WHERE 1=1") + goods_where(f.goods, p) +
           QStringLiteral(" GROUP BY g.[商品编号] ORDER BY g.[商品编号]");
    std::vector<GoodsStock> out;
    for (dao::Recordset rs = db.openRecordset(sql, dao::dbOpenSnapshot, p); !rs.eof(); rs.moveNext()) {
        GoodsStock s;
        s.goods = goods_of(rs);
        const int k = rs.fieldCount() - 8;     // 月结存、全部动态、期初的动态、收入：各是数量与金额
        Money sums[8];
        for (int i = 0; i < 8; ++i) sums[i] = margin::money(rs.field(k + i));
        s.openQty = sums[0] + sums[4];
        s.openAmt = sums[1] + sums[5];
        s.inQty = sums[6];
        s.inAmt = sums[7];
        s.outQty = sums[4] + sums[6] - sums[2];
        s.outAmt = sums[5] + sums[7] - sums[3];
        out.push_back(std::move(s));
    }
    return out;
}

} // namespace stock

using namespace report;
using dao::Money;

namespace {
const QString kKchzTitle = QStringLiteral("商品库存汇总表");
}

frmspkchzb::frmspkchzb(QWidget* parent) : PeriodWindow(QStringLiteral("frmspkchzb"), kKchzTitle, parent)
{
    cmdmx = add_button("cmdmx", QStringLiteral("&L明 细"), 1035);
    chkbjd = platform::addControl<QCheckBox>(this, "chkbjd", 7600, 1035, 2600, 255);
    chkbjd->setText(QStringLiteral("查询结果显示在表格末尾"));
    connect(cmdmx, &QPushButton::clicked, this, [this] { cmdmx_Click(); });
    set_header(msf, grid_columns());
}

Columns frmspkchzb::grid_columns() const
{
    Columns cols{Column::text(QStringLiteral("商品编号"), 1200), Column::text(QStringLiteral("商品名称"), 2500),
                 Column::text(QStringLiteral("规格型号"), 1000), Column::text(QStringLiteral("类别"), 1000)};
    for (const char* group : {"上期结存", "本期收入", "本期发出", "本期结存"}) {
        cols << Column::number(QString::fromUtf8(group), 1200).under(QStringLiteral("数量"))
             << Column::money(QString::fromUtf8(group), 1000).under(QStringLiteral("金额"));
    }
    cols << Column::text(QStringLiteral("箱装比率"), 1400);
    return cols;
}

bool frmspkchzb::keeps_rows() const { return chkbjd->isChecked(); }

void frmspkchzb::fill(FillRun& run)
{
    const auto f = filter_or_refuse();
    if (!f) return;
    dao::Database db = openMain();
    const auto list = stock::stock_summary(db, *f);
    if (list.empty()) return;
    const bool multi = optdw.multi();
    run.start(int(list.size()));
    Money sums[8];
    for (int i = 0; i < int(list.size()); ++i) {
        if (!run.step(i + 1)) break;
        const stock::GoodsStock& s = list[i];
        const query::GoodsUnits& u = s.goods.units;
        const Money figures[8] = {s.openQty, s.openAmt, s.inQty, s.inAmt, s.outQty, s.outAmt, s.closeQty(), s.closeAmt()};
        Row row;
        row.text(s.goods.code).text(s.goods.name).text(s.goods.spec).text(get_splbmc(s.goods.category));
        for (int k = 0; k < 8; k += 2) {
            row.number(figures[k], stock::qty_text(u, figures[k], multi)).money(figures[k + 1]);
            sums[k] += figures[k];
            sums[k + 1] += figures[k + 1];
        }
        add(row.text(u.packing()));
    }
    Row total;
    total.text(QStringLiteral(" 合 计 :")).blank().blank().blank();
    for (int k = 0; k < 8; k += 2) total.number(sums[k], dwsl_text(sums[k])).money(sums[k + 1]);
    add_fixed(total.blank(), kSubtotalColour);
    msf->setRow(msf->rows() - 1);
}

void frmspkchzb::cmdmx_Click()
{
    auto* w = dynamic_cast<frmspkcmxb*>(open_report(QStringLiteral("frmspkcmxb")));
    if (!w) return;
    w->cmblb->setEditText(cmblb->currentText());
    w->txtsp->setText(txtsp->text());
    w->txtspbh->setText(txtspbh->text());
    w->txtsj1->setText(txtsj1->text());
    w->txtsj2->setText(txtsj2->text());
    w->optdw.optdw0->setChecked(optdw.optdw0->isChecked());
    w->optdw.optdw1->setChecked(optdw.optdw1->isChecked());
    w->cmdref_Click();
    w->txtdqgh->setText(txtdqgh->text());
    w->raise();
}
