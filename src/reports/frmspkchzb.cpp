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

// 起点到开始日之前为期初，开始日到终止日为收入（数量 > 0）与发出（其余，数量为空算 0）：各是数量与金额之和
const QString kJournalSums = QStringLiteral(
    "sum(CASE WHEN j.[日期]<? THEN j.[数量] END),sum(CASE WHEN j.[日期]<? THEN j.[金额] END),"
    "sum(CASE WHEN j.[日期]>=? AND ifnull(j.[数量],0)>0 THEN j.[数量] END),"
    "sum(CASE WHEN j.[日期]>=? AND ifnull(j.[数量],0)>0 THEN j.[金额] END),"
    "sum(CASE WHEN j.[日期]>=? AND NOT ifnull(j.[数量],0)>0 THEN j.[数量] END),"
    "sum(CASE WHEN j.[日期]>=? AND NOT ifnull(j.[数量],0)>0 THEN j.[金额] END)");

} // namespace

// 一条语句按商品编号的次序读各商品：期初的起点是开始月之前最后一张月结存表（与它以后的第一天），没有时从头；
// 每个商品的库存动态按商品编号与日期的索引只读这段日子，不排序
std::vector<GoodsStock> stock_summary(dao::Database& db, const SummaryFilter& f)
{
    const dao::Value start = QDateTime(f.from, QTime(0, 0));
    dao::Params p{start, start, start, start, start, start};
    const auto ym = closing::last_jc_month_before(db, f.from.year(), f.from.month());
    QString sql = goods_select() + (ym ? QStringLiteral(",s.sl,s.je,") : QStringLiteral(",NULL,NULL,")) + kJournalSums +
                  goods_from();
    QDate movesFrom;
    if (ym) {
        const int year = *ym / 100, month = *ym % 100;
        sql += QStringLiteral(" LEFT JOIN (") + closing::jc_sp_sums(year, month, f.warehouse, p) +
               QStringLiteral(") s ON s.bh=g.[商品编号]");
        movesFrom = QDate(year, month, 1).addMonths(1);
    }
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
        const int k = rs.fieldCount() - 8;
        const auto sum = [&](int i) { return margin::money(rs.field(k + i)); };
        s.openQty = sum(0) + sum(2);
        s.openAmt = sum(1) + sum(3);
        s.inQty = sum(4);
        s.inAmt = sum(5);
        s.outQty = -sum(6);
        s.outAmt = -sum(7);
        out.push_back(std::move(s));
    }
    return out;
}

} // namespace stock

using namespace report;
using dao::Money;

namespace {
const QString kTitle = QStringLiteral("商品库存汇总表");
}

frmspkchzb::frmspkchzb(QWidget* parent) : PeriodWindow(QStringLiteral("frmspkchzb"), kTitle, parent)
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
