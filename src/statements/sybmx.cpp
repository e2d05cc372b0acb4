/*
 * Builds the ledger behind one income statement row for a calendar month. The account code selects
 * at most one kind of source document, then vouchers, expenses and other income booked on the same
 * code are added. The helpers append rows to one shared vector in whatever order they read them
 * and leave the balance unset. Sorting, the opening row and the running balance therefore follow
 * once all sources are read.
 */
#include "statements/sybmx.h"
#include "common/dateformats.h"
#include "common/numbers.h"
#include "common/year_end.h"
#include "data/db.h"
#include "data/lookups.h"
#include "data/settings_htxtsz.h"
#include "platform/dao/convention.h"
#include "platform/numformat.h"
#include "platform/ui/prompt.h"
#include "statements/statement_period.h"
#include <algorithm>

using dao::Money;

namespace {

struct Period {
    QDate s, e;                         // 本月第一天、最后一天
    // Although e is the last day, the parameters reach to the start of the day after it, which
    // fits the conditions written with >= and <.
    dao::Params days() const { return closed_days(s, e); }
};

dao::Params with(const QString& first, dao::Params rest)
{
    // The code goes in front because its placeholder comes before the two dates in the SQL.
    rest.insert(rest.begin(), first);
    return rest;
}

SybmxRow row_at(const dao::Value& date, const QString& ywlx, const QString& dwmc, const QString& lsh, qint64 djbh)
{
    const QDateTime dt = date.toDateTime();
    // The three empty fields are increase, decrease and balance; the caller sets the amounts and
    // sybmx_rows the balance.
    return {dt, general_date_text(dt.date(), dt.time()), ywlx, dwmc, lsh, {}, {}, {}, djbh};
}

QString partner_name(const QString& kind, const QString& code)
{
    if (kind == QStringLiteral("客户")) return get_khmc(code);
    if (kind == QStringLiteral("供应商")) return get_gysmc(code);
    // Any other kind, including an empty one, gives an empty name without a lookup.
    return {};
}

// 文字的单据号按七位补零（不是数的照原样）
QString number_text(const QString& djh)
{
    bool ok = false;
    const qint64 n = djh.trimmed().toLongLong(&ok);
    // The text " 12 " is read as 12 and padded, while "A12" is returned unchanged.
    return ok ? djbh_text(n) : djh;
}

// Without a step callback nothing can be cancelled; with one, false means stop.
bool step(const JournalProgress& progress, int i) { return !progress.step || progress.step(i); }

// 一次读完的记录集：数出行数，progress 开始；第 i 行前 step，取消时停下
template <class F>
void each_counted(dao::Recordset& rs, const JournalProgress& progress, F row)
{
    // An empty result returns before progress starts, so no progress display is opened for
    // nothing.
    if (rs.eof()) return;
    // Moving to the last record first makes recordCount give the full number, which progress.start
    // needs; then reading begins again from the top.
    rs.moveLast();
    rs.moveFirst();
    const int n = rs.recordCount();
    if (progress.start) progress.start(n);
    for (int i = 1; i <= n && !rs.eof(); ++i, rs.moveNext()) {
        if (!step(progress, i)) return;
        row();
    }
}

// 批发单（一个客户一步，可取消）与零售单：sales 为真时是金额，否则是成本
void sales_rows(dao::Database& db, const Period& p, bool sales, const JournalProgress& progress, std::vector<SybmxRow>& out)
{
    const QString where = QStringLiteral(" WHERE [日期]>=? AND [日期]<? AND [状态]<>'作废' AND [当日流水号]<>0 AND [客户流水号]<>0");
    // The count uses the same condition as the listing below, so the number of steps announced
    // matches the customers met.
    const int customers =
        db.scalar(QStringLiteral("SELECT count(*) FROM (SELECT DISTINCT [客户编号] FROM [批发总表]") + where + ')', p.days())
            .toInt();
    if (customers > 0) {
        if (progress.start) progress.start(customers);
        dao::Recordset rs = db.openRecordset(
            QStringLiteral("SELECT [批发单编号],[客户编号],[客户流水号],[当日流水号],[日期],[合计金额],[合计成本价],[退货] "
                           "FROM [批发总表]") + where + QStringLiteral(" ORDER BY [客户编号],[日期],[当日流水号],[客户流水号]"),
            dao::dbOpenSnapshot, p.days());
        // Rows arrive sorted by customer, so a changed code means a new customer, and i counts
        // customers and not documents.
        int i = 0;
        QString last;
        for (; !rs.eof(); rs.moveNext()) {
            const QString kh = rs.field(1).toString();
            // The test for i == 0 makes the first row count as a step even if its customer code is
            // empty and so equals the initial value of last.
            if (i == 0 || kh != last) {
                if (!step(progress, ++i)) return;           // 取消：后面的客户与零售单都不列
                last = kh;
            }
            // Column 5 is the sales total and column 6 the cost total. A return is entered with
            // its sign turned: a stored -30 becomes a decrease of 30.
            const Money je = rs.field(sales ? 5 : 6).toMoney();
            // Only a stored 0 means a sale; Null or any other value makes the document a return.
            const bool sale = !rs.field(7).isNull() && rs.field(7).toLong() == 0;
            SybmxRow r = row_at(rs.field(4), sale ? QStringLiteral("销售") : QStringLiteral("销售退货"), get_khmc(kh),
                                djbh_text(rs.field(2).toLong()) + ',' + djbh_text(rs.field(3).toLong()),
                                rs.field(0).toLong());
            (sale ? r.zj : r.js) = sale ? je : -je;
            out.push_back(std::move(r));
        }
    }
    // 零售单：期间里有行的单据，整张单据的合计；第一行定时间与销售、退货
    dao::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT r.[单据编号],r.[时间],r.[内容],t.je FROM (SELECT min(rowid) AS first,sum([%1]) AS je "
                       "FROM [零售记录] WHERE [单据编号] IN (SELECT [单据编号] FROM [零售记录] WHERE [时间]>=? AND [时间]<?) "
                       "GROUP BY [单据编号]) t JOIN [零售记录] r ON r.rowid=t.first ORDER BY r.[单据编号]")
            .arg(sales ? QStringLiteral("金额") : QStringLiteral("成本价")),
        dao::dbOpenSnapshot, p.days());
    // Retail documents are listed without progress steps, and also when there were no wholesale
    // customers.
    for (; !rs.eof(); rs.moveNext()) {
        const bool sale = rs.field(2).toString() == QStringLiteral("销售");
        // For a return the size of the amount counts, so -30 and 30 both become a decrease of 30.
        const Money je = rs.field(3).toMoney();
        SybmxRow r = row_at(rs.field(1), sale ? QStringLiteral("零售") : QStringLiteral("零售退货"), QStringLiteral("零售"),
                            djbh_text(rs.field(0).toLong()), rs.field(0).toLong());
        (sale ? r.zj : r.js) = sale ? je : (je < Money() ? -je : je);
        out.push_back(std::move(r));
    }
}

// 获赠（gift 为“商品获赠单”）、赠送单或存货调价单：期间里的每张单据一行，取单据的第一行
void stock_doc_rows(dao::Database& db, const Period& p, const QString& gift, const JournalProgress& progress,
                    std::vector<SybmxRow>& out)
{
    // An empty gift selects the price adjustment table; otherwise it is the document type to
    // filter by.
    const bool tj = gift.isEmpty();
    const QString table = tj ? QStringLiteral("存货调价单") : QStringLiteral("获赠赠送单");
    // The two NULL columns keep the amount in column 4 for both tables, so one row function can
    // serve both, and the name is then empty.
    const QString cols = tj ? QStringLiteral("[单据编号],[日期],NULL,NULL,[合计调价金额]")
                            : QStringLiteral("[单据编号],[日期],[单位类型],[单位编号],[合计金额]");
    const QString kind = tj ? QString() : QStringLiteral(" AND [单据类型]=?");
    dao::Params params = p.days();
    // The type is appended after the two dates, in the order of the placeholders. For price
    // adjustments the condition and the parameter are both left out.
    if (!tj) params.push_back(gift);
    // The innermost query finds document numbers with a row in the month, the middle one takes the
    // lowest rowid of each, so a document of five rows gives one ledger row.
    dao::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT %1 FROM [%2] WHERE rowid IN (SELECT min(rowid) FROM [%2] WHERE [单据编号] IN "
                       "(SELECT [单据编号] FROM [%2] WHERE [日期]>=? AND [日期]<?%3) GROUP BY [单据编号]) ORDER BY [单据编号]")
            .arg(cols, table, kind),
        dao::dbOpenSnapshot, params);
    const QString ywlx = tj ? QStringLiteral("成本调价")
                            : gift == QStringLiteral("商品获赠单") ? QStringLiteral("商品获赠") : QStringLiteral("商品赠送");
    each_counted(rs, progress, [&] {
        const qint64 djbh = rs.field(0).toLong();
        SybmxRow r = row_at(rs.field(1), ywlx, partner_name(rs.field(2).toString(), rs.field(3).toString()),
                            djbh_text(djbh), djbh);
        const Money je = rs.field(4).toMoney();
        // The sign chooses the column: -40 becomes a decrease of 40, while zero or more is an
        // increase.
        if (je < Money()) r.js = -je;
        else r.zj = je;
        out.push_back(std::move(r));
    });
}

// 盘点报溢（gains）或报损：库存动态表里业务为盘点的每一行，名称为商品名称
void stocktaking_rows(dao::Database& db, const Period& p, bool gains, std::vector<SybmxRow>& out)
{
    // No order is asked for, since sybmx_rows sorts everything later. A product that isn't found
    // gives a Null name and the row is still listed.
    dao::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT d.[日期],d.[金额],d.[单据编号],"
                       "(SELECT [商品名称] FROM [商品信息] WHERE [商品编号]=d.[商品编号] LIMIT 1) "
                       "FROM [库存动态表] d WHERE d.[日期]>=? AND d.[日期]<? AND d.[业务]='盘点' AND d.[金额]%1")
            .arg(gains ? QStringLiteral(">0") : QStringLiteral("<0")),
        dao::dbOpenSnapshot, p.days());
    for (; !rs.eof(); rs.moveNext()) {
        const qint64 djbh = rs.field(2).toLong();
        SybmxRow r = row_at(rs.field(0), gains ? QStringLiteral("盘点报溢") : QStringLiteral("盘点报损"),
                            rs.field(3).toString(), QString::number(djbh), djbh);
        const Money je = rs.field(1).toMoney();
        // Losses are stored below zero, but here they increase an expense: -12 is shown as an
        // increase of 12.
        r.zj = gains ? je : -je;
        out.push_back(std::move(r));
    }
}

// 去零记录：kind 为“客户”（销售去零）或“供应商”（采购去零）
void rounding_rows(dao::Database& db, const Period& p, const QString& kind, std::vector<SybmxRow>& out)
{
    // The small lambda copies the date pair and adds kind for the third placeholder.
    dao::Recordset rs = db.openRecordset(QStringLiteral("SELECT [日期],[单位编号],[单据编号],[去零金额] FROM [去零记录] "
                                                        "WHERE [日期]>=? AND [日期]<? AND [单位类型]=?"),
                                         dao::dbOpenSnapshot, [&] { auto d = p.days(); d.push_back(kind); return d; }());
    const bool kh = kind == QStringLiteral("客户");
    for (; !rs.eof(); rs.moveNext()) {
        const qint64 djbh = rs.field(2).toLong();
        SybmxRow r = row_at(rs.field(0), kh ? QStringLiteral("销售去零") : QStringLiteral("采购去零"),
                            partner_name(kind, rs.field(1).toString()), QString::number(djbh), djbh);
        // The amount goes into the increase column with its own sign, so a negative one lowers the
        // balance.
        r.zj = rs.field(3).toMoney();
        out.push_back(std::move(r));
    }
}

// 记在编号上的凭证行（两边都列）、费用支出与其它收入
void account_rows(dao::Database& db, const Period& p, const QString& code, bool zc, std::vector<SybmxRow>& out)
{
    dao::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT [日期],[系统单据号],[借方],[贷方] FROM [记帐凭证] WHERE [明细科目]=? AND [日期]>=? AND [日期]<? "
                       "ORDER BY [日期],[系统单据号]"),
        dao::dbOpenSnapshot, with(code, p.days()));
    for (; !rs.eof(); rs.moveNext()) {
        const qint64 stdjh = rs.field(1).toLong();
        SybmxRow r = row_at(rs.field(0), QStringLiteral("记帐凭证"), {}, djbh_text(stdjh), stdjh);
        const Money jf = rs.field(2).toMoney(), df = rs.field(3).toMoney();
        // The sides swap with the kind of account: a debit of 80 is an increase for an expense and
        // a decrease for income. Both columns are set on each voucher row.
        r.zj = zc ? jf : df;
        r.js = zc ? df : jf;
        out.push_back(std::move(r));
    }
    const std::pair<const char*, const char*> docs[] = {{"费用支出", "费用类别"}, {"其它收入", "收入类别"}};
    // The table name also serves as the business type shown in the row. Both tables share the
    // column layout and differ only in the category field.
    for (const auto& [table, field] : docs) {
        dao::Recordset d = db.openRecordset(
            QStringLiteral("SELECT [日期],[单据号],[系统单据号],[金额],[单位类型],[单位编号] FROM [%1] "
                           "WHERE [%2]=? AND [日期]>=? AND [日期]<? ORDER BY [日期],[系统单据号]")
                .arg(QString::fromUtf8(table), QString::fromUtf8(field)),
            dao::dbOpenSnapshot, with(code, p.days()));
        for (; !d.eof(); d.moveNext()) {
            SybmxRow r = row_at(d.field(0), QString::fromUtf8(table), partner_name(d.field(4).toString(), d.field(5).toString()),
                                number_text(d.field(1).toString()), d.field(2).toLong());
            r.zj = d.field(3).toMoney();
            out.push_back(std::move(r));
        }
    }
}

} // namespace

QStringList SybmxRow::cells() const
{
    // A missing amount gives empty text, unlike a zero, which is formatted as a number.
    const auto money = [](const std::optional<Money>& m) { return m ? platform::formatNumber(*m, g_dj_xsd) : QString(); };
    return {rqText, ywlx, dwmc, lsh, money(zj), money(js), platform::formatNumber(ye, g_dj_xsd),
            djbh ? QString::number(*djbh) : QString()};
}

std::optional<std::vector<SybmxRow>> sybmx_rows(const QString& code, bool zc, const QString& monthText, Money qc,
                                                const JournalProgress& progress)
{
    std::vector<SybmxRow> rows;
    QString refused;
    // Everything that reads the database happens in this block, so an error in any source gives no
    // value at all rather than a partial ledger.
    const bool ok = dao::guarded(dao::Reads, [&] {
        const QDate s = month_of(monthText);
        // Thrown inside the guarded block so that an unreadable month is reported in the same way
        // as a database error.
        if (!s.isValid()) throw dao::DaoError(13, QStringLiteral("类型不匹配。"));
        const Period p{s, s.addMonths(1).addDays(-1)};
        dao::Database db = openMain();
        refused = year_end_refusal(db, s);
        // Leaves only the block; the reason is shown after it has ended and the database handle is
        // gone.
        if (!refused.isEmpty()) return;
        // At most one branch applies. An ordinary account matches none and gets its rows from
        // account_rows alone.
        if (code == QStringLiteral("__销售成本")) sales_rows(db, p, false, progress, rows);
        else if (code == QStringLiteral("__销售收入")) sales_rows(db, p, true, progress, rows);
        else if (code == QStringLiteral("__商品报溢收入")) stocktaking_rows(db, p, true, rows);
        else if (code == QStringLiteral("__商品报损")) stocktaking_rows(db, p, false, rows);
        else if (code == QStringLiteral("__去零金额_销售")) rounding_rows(db, p, QStringLiteral("客户"), rows);
        else if (code == QStringLiteral("__去零金额_采购")) rounding_rows(db, p, QStringLiteral("供应商"), rows);
        else if (code == QStringLiteral("__商品获赠收入")) stock_doc_rows(db, p, QStringLiteral("商品获赠单"), progress, rows);
        else if (code == QStringLiteral("__商品赠出")) stock_doc_rows(db, p, QStringLiteral("商品赠送单"), progress, rows);
        else if (code == QStringLiteral("__成本调价收入")) stock_doc_rows(db, p, {}, progress, rows);
        // Runs for every code, and also after the user has cancelled one of the listings above.
        account_rows(db, p, code, zc, rows);
    });
    if (!ok) return std::nullopt;
    if (!refused.isEmpty()) {
        ui::msgbox(refused, ui::vbOKOnly | ui::vbExclamation, ui::kPromptTitle);
        return std::nullopt;
    }

    // The sort is stable, so rows equal in date, type and number keep the order in which they were
    // read.
    std::stable_sort(rows.begin(), rows.end(), [](const SybmxRow& a, const SybmxRow& b) {
        if (a.rq != b.rq) return a.rq < b.rq;
        if (const int c = a.ywlx.compare(b.ywlx)) return c < 0;
        return a.djbh < b.djbh;
    });
    // The opening row has no date, so it is put in front after sorting and doesn't take part in
    // the comparison.
    SybmxRow opening{{}, monthText, QStringLiteral("期初"), {}, {}, {}, {}, qc, {}};
    rows.insert(rows.begin(), opening);
    // The balance must be run in sorted order: an opening of 100, an increase of 30 and a decrease
    // of 50 give 100, 130 and 80. The loop starts at 1 because the opening row already holds qc.
    Money ye = qc;
    for (size_t i = 1; i < rows.size(); ++i) {
        ye += rows[i].zj.value_or(Money()) - rows[i].js.value_or(Money());
        rows[i].ye = ye;
    }
    return rows;
}
