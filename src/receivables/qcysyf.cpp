/*
 * Supplies the opening balances from the cached lists and saves edited ones. Each save runs inside
 * save_opening, swaps the opening values row by row and moves the running totals by the
 * difference. save_side does this for customers and suppliers and also rebuilds their opening
 * documents, with a DocSide naming the table and the insert statement. The other partners go
 * through save_qcwldw, which handles two amounts and writes no documents.
 */
#include "receivables/qcysyf.h"
#include "common/months.h"
#include "common/opening_doc.h"
#include "data/db.h"
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "data/lists_totals.h"
#include "data/lists_wldw.h"
#include "platform/ui/prompt.h"

using dao::Money;

namespace {

// Pointers to members let one body serve the three entry types. Without je2 the second amount is a
// default Money.
template <class E>
std::vector<QcysyfRow> rows_of(const lists::CachedList<E>& list, Money E::*je, Money E::*je2 = nullptr)
{
    std::vector<QcysyfRow> rows;
    rows.reserve(size_t(list.count()));
    for (const E& e : list) rows.push_back({e.mc, e.bh, e.*je, je2 ? e.*je2 : Money()});
    return rows;
}

// 一边（客户或供应商）的期初单据
struct DocSide {
    const char* table;          // 批发总表 / 进货总表
    const char* insert;         // 写一张期初单据，参数：编号、日期、单号、工号、金额
};

// save_side binds by position, so both statements must keep the same eight placeholders: code,
// term, date, number, 工号, remark, then the amount twice, as the total and as the part still due.
const DocSide kSales{"批发总表",
                     "INSERT INTO [批发总表]([客户编号],[客户流水号],[当日流水号],[收款期限],[日期],[批发单编号],[工号],"
                     "[备注],[机器编号],[业务员],[合计金额],[已收款],[去零],[应收款],[退货],[状态],[单据类型],[银行帐户])"
                     " VALUES (?,0,0,?,?,?,?,?,'','',?,0,0,?,0,'有效','销售','现金')"};
const DocSide kPurchases{"进货总表",
                         "INSERT INTO [进货总表]([供应商编号],[供应商流水号],[当日流水号],[付款期限],[日期],[进货单编号],[工号],"
                         "[备注],[机器编号],[合计金额],[已付款],[去零],[应付款],[退货],[状态],[单据类型],[银行帐户])"
                         " VALUES (?,0,0,?,?,?,?,?,'',?,0,0,?,0,'有效','采购','现金')"};

template <class E>
QcSaved save_side(lists::CachedList<E>& list, Money E::*opening, lists::RunningTotal E::*total, const DocSide& side,
                  const char* serialField, const std::vector<QcysyfRow>& rows, const QDate& rq, const QString& gh)
{
    // Checked before save_opening is entered, so a bad date returns before the first write.
    if (!rq.isValid()) {
        ui::msgbox(QStringLiteral("日期有误，操作失败！"), ui::vbOKOnly);
        return {};
    }
    return save_opening([&] {
        list.noteTableAccess();
        dao::Database db = openMain();
        // Must come before the inserts: numbering restarts at the same base on each save, so old
        // opening documents would otherwise stand beside the new ones.
        db.execute(QStringLiteral("DELETE FROM [%1] WHERE [%2]=0 AND [当日流水号]=0")
                       .arg(QString::fromUtf8(side.table), QString::fromUtf8(serialField)));
        const QDateTime day(rq, QTime(0, 0));
        const QDateTime due(QDate(2020, 1, 1), QTime(0, 0));
        int number = kQcdjBase;
        for (const QcysyfRow& r : rows) {
            if (list.find(&E::bh, r.bh)) {
                // replace_on_row hands back the value it replaced, and the total moves by the
                // difference: 100 stored and 130 entered adds 30, and an unchanged amount leaves
                // the total alone.
                const auto stored = replace_on_row(list, &E::bh, r.bh, {{opening, r.je}});
                if (stored && (*stored)[0] != r.je) add_to_totals(list, &E::bh, r.bh, {{total, r.je - (*stored)[0]}});
            }
            // Skips just the document. The opening value was already replaced above, so clearing
            // an amount to 0 still reaches the record and its total.
            if (r.je.isZero()) continue;
            // The number advances for non-zero rows only: amounts 50, 0 and 20 get 9000001 and
            // 9000002.
            db.execute(QString::fromUtf8(side.insert), {r.bh, due, day, ++number, gh, kOpeningRemark, r.je, r.je});
        }
    });
}

} // namespace

std::vector<QcysyfRow> qc_kh_rows() { return rows_of(g_khxx, &Kh::qcysk); }
std::vector<QcysyfRow> qc_gys_rows() { return rows_of(g_gysxx, &Gys::qcyfk); }
std::vector<QcysyfRow> qc_wldw_rows() { return rows_of(g_wldwxx, &Wldw::qcsr, &Wldw::qczc); }

QcSaved save_qcysk(const std::vector<QcysyfRow>& rows, const QDate& rq, const QString& gh)
{
    return save_side(g_khxx, &Kh::qcysk, &Kh::zje, kSales, "客户流水号", rows, rq, gh);
}

QcSaved save_qcyfk(const std::vector<QcysyfRow>& rows, const QDate& rq, const QString& gh)
{
    return save_side(g_gysxx, &Gys::qcyfk, &Gys::zje, kPurchases, "供应商流水号", rows, rq, gh);
}

QcSaved save_qcwldw(const std::vector<QcysyfRow>& rows)
{
    return save_opening([&] {
        g_wldwxx.noteTableAccess();
        for (const QcysyfRow& r : rows) {
            if (!g_wldwxx.find(&Wldw::bh, r.bh)) continue;
            const auto stored = replace_on_row(g_wldwxx, &Wldw::bh, r.bh, {{&Wldw::qcsr, r.je}, {&Wldw::qczc, r.je2}});
            // One changed amount is enough to update both totals: going from 100 and 40 to 120 and
            // 40 adds 20 to sr and 0 to zc.
            if (stored && ((*stored)[0] != r.je || (*stored)[1] != r.je2))
                add_to_totals(g_wldwxx, &Wldw::bh, r.bh, {{&Wldw::sr, r.je - (*stored)[0]}, {&Wldw::zc, r.je2 - (*stored)[1]}});
        }
    });
}
