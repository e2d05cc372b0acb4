/*
 * Finds goods neither bought nor sold since a cutoff day and shows their stock and idle days. The
 * purchase bound and goods filters are applied in SQL, and the last retail and wholesale dates are
 * joined on and checked row by row. fill first counts the candidates for the progress bar, then
 * receives each match through a callback, whose false return ends the reading. The count and the
 * query must keep the same conditions, or the progress would not fit its total.
 */
#include "reports/frmwxssp.h"
#include "data/db.h"
#include "data/lookups.h"
#include "platform/grid/flexgrid.h"
#include "platform/window/controls.h"
#include "platform/grid/gridtable.h"
#include "reports/margin_sql.h"
#include "reports/stock_boxes.h"
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <cmath>
#include <limits>

namespace stock {

using dao::Money;

// Spaces are removed anywhere in the text, so "3 0" reads as 30. Rounding goes down, before the
// range check.
int day_threshold(const QString& text)
{
    QString s = text;
    s.remove(QLatin1Char(' '));
    const double n = std::floor(platform::leadingNumber(s));
    // Written as a negation so that a NaN, for which both comparisons are false, is refused as
    // well instead of reaching the cast.
    if (!(n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()))
        throw dao::DaoError(dao::err::Overflow, QStringLiteral("溢出"));
    return int(n);
}

namespace {

// 最后进货在这天以后（不含）的商品不是候选
dao::Value purchase_bound(const QDate& cutoff) { return QDateTime(cutoff.addDays(1), QTime(0, 0)); }

} // namespace

// Counts goods by last purchase and filter only, without looking at sales, so the result can
// exceed the number of rows shown.
qsizetype slow_goods_candidates(dao::Database& db, const GoodsFilter& f, const QDate& today, int n)
{
    // n is widened before the minus because the smallest int has no positive counterpart in int.
    // With today 30 June and n 30 the cutoff is 31 May and the bound 1 June 0:00, so a purchase
    // late on 31 May still qualifies.
    dao::Params p{purchase_bound(today.addDays(-qint64(n)))};
    const QString sql =
        QStringLiteral("SELECT count(*) FROM [商品信息] g WHERE g.[最后进货时间]<?") + goods_where(f, p);
    return qsizetype(db.scalar(sql, p).toLong());
}

void slow_goods(dao::Database& db, const GoodsFilter& f, const QDate& today, int n,
                const std::function<bool(const SlowGoods&, int read)>& each)
{
    const QDate cutoff = today.addDays(-qint64(n));   // 这天以后（不含）的进货或销售都不行
    // The bound goes in first since its question mark comes before those that goods_where adds.
    dao::Params p{purchase_bound(cutoff)};
    // 分组前的 "+"：零售与批发明细整表读一遍再排，不按商品编号的索引逐行回表
    const QString sql =
        goods_select() + QStringLiteral(",r.t,w.d") + goods_from() +
        QStringLiteral(" LEFT JOIN (SELECT [商品编号] AS bh,max([时间]) AS t FROM [零售记录] GROUP BY +[商品编号]) r "
                       "ON r.bh=g.[商品编号] "
                       "LEFT JOIN (SELECT m.[商品编号] AS bh,max(h.[日期]) AS d FROM [批发明细表] m JOIN [批发总表] h "
                       "ON h.[批发单编号]=m.[批发单编号] WHERE h.[状态]<>'作废' GROUP BY +m.[商品编号]) w "
                       "ON w.bh=g.[商品编号] WHERE g.[最后进货时间]<?") +
        goods_where(f, p) + QStringLiteral(" ORDER BY g.[id]");
    // One object is reused for all rows; a callback that wants to keep an item has to copy it.
    SlowGoods s;
    int read = 0;
    for (dao::Recordset rs = db.openRecordset(sql, dao::dbOpenSnapshot, p); !rs.eof(); rs.moveNext()) {
        // Counted before the sales check, so progress also advances over goods that are then
        // skipped.
        ++read;
        const int k = rs.fieldCount();
        // The two sale dates are appended after the columns of goods_select, so they are addressed
        // from the end and do not depend on how many come before.
        const dao::Value retail = rs.field(k - 2), wholesale = rs.field(k - 1);
        const QDate r = retail.isNull() ? QDate() : retail.toDate(), w = wholesale.isNull() ? QDate() : wholesale.toDate();
        // A missing date means no sale of that kind and never excludes the goods; a sale on the
        // cutoff day itself is still allowed.
        if ((r.isValid() && r > cutoff) || (w.isValid() && w > cutoff)) continue;
        s.goods = goods_of(rs);
        const QDate bought = s.goods.lastPurchase.toDate();
        // Takes the later of the two sale dates, or whichever exists; it stays invalid when there
        // is neither.
        QDate sold = r.isValid() && (!w.isValid() || r > w) ? r : w;
        // Counts from the sale only if it is later than the purchase: bought 1 May, sold 20 May,
        // today 30 June gives 41 days.
        s.days = int((sold.isValid() && sold > bought ? sold : bought).daysTo(today));
        if (!each(s, read)) return;
    }
}

} // namespace stock

using namespace report;
using dao::Money;

namespace {
const QString kWxsTitle = QStringLiteral("滞销商品");
}

frmwxssp::frmwxssp(QWidget* parent) : ReportWindow(QStringLiteral("frmwxssp"), kWxsTitle, parent)
{
    place_print(1035, 1770);
    txtspbh = add_goods_code(1035, 1035, kWxsTitle);
    txtsp = stock::add_text_box(this, "txtsp", QStringLiteral("商品名称："), 5235, 1035);
    cmblb = add_goods_category(1035, 1380, kWxsTitle);
    txtwxsts = stock::add_text_box(this, "txtwxsts", QStringLiteral("未销售天数>=："), 5235, 1380, 900, 1400);
    auto* days = platform::addControl<QLabel>(this, "lbts", 6165, 1395, 300, 270);
    days->setText(QStringLiteral("天"));
    set_grid_top(1845);
    set_header(msf, grid_columns());
}

Columns frmwxssp::grid_columns() const
{
    return {Column::text(QStringLiteral("商品编号"), 1200),     Column::text(QStringLiteral("商品名称"), 2800),
            Column::text(QStringLiteral("类别"), 1500),         Column::number(QStringLiteral("库存量"), 1500),
            Column::date(QStringLiteral("最后进货时间"), 1500), Column::number(QStringLiteral("未销售天数"), 1200)};
}

void frmwxssp::fill(FillRun& run)
{
    // Read before the database is opened, so an overflowing number throws before any query runs.
    const int n = stock::day_threshold(txtwxsts->text());
    dao::Database db = openMain();
    const stock::GoodsFilter filter{txtspbh->text(), txtsp->text(), cmblb->currentText(), {}, {}};
    const QDate today = QDate::currentDate();
    const qsizetype count = stock::slow_goods_candidates(db, filter, today, n);
    if (count == 0) return;
    stock::UnitTexts texts(true);                   // 库存拆成多单位：单位相同的商品的同一个数只拼一次
    QHash<QString, QString> categories;             // 类别编号 → 名称
    bool started = false;
    stock::slow_goods(db, filter, today, n, [&](const stock::SlowGoods& s, int read) {
        // Started on the first match, not before the query, so a run in which every candidate is
        // dropped for its sales never starts.
        if (!started) run.start(int(count)), started = true;
        if (!run.step(read)) return false;
        const query::GoodsUnits& u = s.goods.units;
        auto category = categories.constFind(s.goods.category);
        // Looks each category name up once and reuses it for later goods with the same code.
        if (category == categories.cend()) category = categories.insert(s.goods.category, get_splbmc(s.goods.category));
        const Money have = u.total();
        add(Row().text(s.goods.code).text(s.goods.name).text(*category)
                .number(have, texts.qty(u, have))
                .date(s.goods.lastPurchase.toDate(), margin::date_shown(s.goods.lastPurchase))
                .number(Money::fromInt(s.days), QString::number(s.days)));
        return true;
    });
}
