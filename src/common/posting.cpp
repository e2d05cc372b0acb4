/*
 * Records receipts and payments through one shared path: a constant Kind holds the table, fields
 * and sign by which the two differ, and an Entry holds the values of one posting. The single-shot
 * functions take a number, insert the row and move the totals inside one guarded write.
 * PostingBatch uses the same helpers but counts numbers in memory and queues rows per table, so
 * the order of flushing, total updates and counting is what keeps its result equal to the
 * single-shot one. finish() comes last: it writes the rows still queued and then moves the stored
 * counters.
 */
#include "common/posting.h"
#include "common/numbers.h"
#include "data/db.h"
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "data/lists_totals.h"
#include "data/lists_wldw.h"
#include "data/lists_yhzh.h"
#include <limits>

namespace {

using dao::Money;

// 收款与付款的不同之处
struct Kind {
    const char* table;          // [收款单]
    const char* numberField;    // 收款单编号
    const char* amountField;    // 收款金额
    const char* counter;        // [后台编号表] 的 新收款单编号
    const char* totalsKind;     // 改合计的单据类型：应收款
    const char* frontMark;      // 前台导入的备注标记：前台收款
    // A member pointer, so moveTotals can pick the column at run time. This total grows by the
    // plain amount for both kinds; sign is not applied to it.
    lists::RunningTotal Wldw::*partnerTotal;    // 往来单位加在哪个合计：支出
    int sign;                   // 帐户余额与客户合计的方向：收款 +1
};

const Kind kReceipt{"收款单", "收款单编号", "收款金额", "新收款单编号", "应收款", "前台收款", &Wldw::zc, +1};
const Kind kPayment{"付款单", "付款单编号", "付款金额", "新付款单编号", "应付款", "前台付款", &Wldw::sr, -1};

QString q(const char* s) { return QString::fromUtf8(s); }

// 一笔收付款的各项（编号除外）
struct Entry {
    // The strings and the date are held by reference, so an Entry must not outlive the call whose
    // arguments it wraps.
    const QString &dwbh, &dwlx, &djlx;
    Money je;
    const QString& bz;
    const QDateTime& rq;
    const QString& yhzh;
    bool gxye;
    const QString &djh, &jsr;
};

// 一张表加行的写法，字段与 postingValues、roundingValues 的次序一致；单笔的过程一批一行，add 即写进
dao::BatchWrite postingRows(dao::Database& db, const Kind& k,
                            int rowsPerStatement = dao::BatchWrite::kRowsPerStatement)
{
    return dao::BatchWrite(db, dao::BatchWrite::Insert, q(k.table),
                           {q(k.numberField), QStringLiteral("日期"), QStringLiteral("单位编号"), QStringLiteral("单位类型"),
                            q(k.amountField), QStringLiteral("备注"), QStringLiteral("银行帐户"), QStringLiteral("单据类型"),
                            QStringLiteral("单据号"), QStringLiteral("经手人")},
                           rowsPerStatement);
}

dao::Params postingValues(int n, const Entry& e)
{
    return {n, e.rq, e.dwbh, e.dwlx, e.je, e.bz, e.yhzh, e.djlx, e.djh, e.jsr};
}

dao::BatchWrite roundingRows(dao::Database& db, int rowsPerStatement = dao::BatchWrite::kRowsPerStatement)
{
    return dao::BatchWrite(db, dao::BatchWrite::Insert, QStringLiteral("去零记录"),
                           {QStringLiteral("日期"), QStringLiteral("单位编号"), QStringLiteral("单位类型"),
                            QStringLiteral("去零金额"), QStringLiteral("单据编号"), QStringLiteral("经手人")},
                           rowsPerStatement);
}

dao::Params roundingValues(const QString& dwbh, const QString& dwlx, Money qlje, const QDateTime& rq, int djbh,
                           const QString& jsr)
{
    return {rq, dwbh, dwlx, qlje, djbh, jsr};
}

// 单据类型为应收（应付）款、不是前台导入的笔改往来单位的合计
bool movesPartner(const Kind& k, const Entry& e)
{
    // The mark is matched as a substring: a receipt noted 零售：前台收款 contains 前台收款 and leaves the
    // partner's totals alone. Only the mark of the entry's own kind counts.
    return e.djlx == q(k.totalsKind) && !e.bz.contains(q(k.frontMark));
}

void moveTotals(const Kind& k, const Entry& e)
{
    // A receipt of 100 gives +100 and a payment of 100 gives -100. Suppliers take the opposite
    // sign below, so the same payment raises both of their totals by 100.
    const Money a = k.sign > 0 ? e.je : -e.je;     // 帐户余额与客户合计的增量
    // Depends on gxye alone, so an entry that leaves the partner's totals untouched can still move
    // the account balance.
    if (e.gxye) require_totals_row(add_to_totals(g_yhzh, &Yhzh::mc, e.yhzh, {{&Yhzh::je, a}}), QStringLiteral("银行帐户 ") + e.yhzh);
    if (!movesPartner(k, e)) return;
    const QString partner = e.dwlx + ' ' + e.dwbh;
    // A unit type outside these three, such as 零售, falls through and changes no partner total.
    if (e.dwlx == QStringLiteral("客户"))
        require_totals_row(add_to_totals(g_khxx, &Kh::bh, e.dwbh, {{&Kh::wfpk, a}, {&Kh::zsk, a}}), partner);
    else if (e.dwlx == QStringLiteral("供应商"))
        require_totals_row(add_to_totals(g_gysxx, &Gys::bh, e.dwbh, {{&Gys::wfpk, -a}, {&Gys::zfk, -a}}), partner);
    else if (e.dwlx == QStringLiteral("往来单位"))
        require_totals_row(add_to_totals(g_wldwxx, &Wldw::bh, e.dwbh, {{k.partnerTotal, e.je}}), partner);
}

bool post(const Kind& k, const Entry& e)
{
    // Returning before the database is opened means a zero amount uses up no number.
    if (e.je.isZero()) return true;
    return dao::guarded(dao::Writes, [&] {
        dao::Database db = openMain();
        // Number, row and totals share this one guarded write, so an error in moveTotals also
        // gives back the number and removes the row.
        postingRows(db, k, 1).add(postingValues(take_djbh(db, q(k.counter)), e));
        moveTotals(k, e);
    });
}

// Pins reading and updating to the same single row, even if the counter table holds several.
const QString kFirstCounterRow = QStringLiteral(" WHERE rowid=(SELECT min(rowid) FROM [后台编号表])");

// 批量里下一个编号：第一次读计数器（与 take_djbh 一样：空或 Null 读作 0，没有行时 3021），
// 之后往下数；到了 32 位整数的上限时 6（溢出）
int nextNumber(dao::Database& db, PostingBatch::Numbers& n)
{
    if (!n.read) {
        const dao::Value next = db.scalar(QStringLiteral("SELECT coalesce([%1],0)+1 FROM [后台编号表]").arg(q(n.counter))
                                          + kFirstCounterRow);
        // coalesce turns a Null field into 0, so a Null result here can only mean that the table
        // has no row.
        if (next.isNull()) throw dao::DaoError(dao::err::NoCurrentRow, QStringLiteral("无当前记录。"));
        // The stored counter is itself the next number to hand out, hence the -1. With 41 stored,
        // next is 42 and first is 41; three postings get 41, 42 and 43, and finish() adds 3 to
        // leave 44.
        n.first = next.toLong() - 1;
        n.read = true;
    }
    const qint64 number = n.first + n.used;
    // The number after this one must fit as well, because finish() stores it in the counter:
    // 2147483646 is the last number given out, and 2147483647 raises the error.
    if (number + 1 > std::numeric_limits<int>::max()) throw dao::DaoError(6, QStringLiteral("溢出。"));
    return int(number);
}

} // namespace

bool add_skd(const QString& dwbh, const QString& dwlx, const QString& djlx, Money je, const QString& bz,
             const QDateTime& rq, const QString& yhzh, bool gxye, const QString& djh, const QString& jsr)
{
    return post(kReceipt, {dwbh, dwlx, djlx, je, bz, rq, yhzh, gxye, djh, jsr});
}

bool add_fkd(const QString& dwbh, const QString& dwlx, const QString& djlx, Money je, const QString& bz,
             const QDateTime& rq, const QString& yhzh, bool gxye, const QString& djh, const QString& jsr)
{
    return post(kPayment, {dwbh, dwlx, djlx, je, bz, rq, yhzh, gxye, djh, jsr});
}

bool add_qljl(const QString& dwbh, const QString& dwlx, Money qlje, const QDateTime& rq, int djbh, const QString& jsr)
{
    if (qlje.isZero()) return true;
    return dao::guarded(dao::Writes, [&] {
        dao::Database db = openMain();
        roundingRows(db, 1).add(roundingValues(dwbh, dwlx, qlje, rq, djbh, jsr));
    });
}

// The database is kept by reference and must outlive the batch. Both counters start unread;
// nextNumber reads each at its first posting.
PostingBatch::PostingBatch(dao::Database& main)
    : db_(main), receipts_{kReceipt.counter}, payments_{kPayment.counter},
      receiptRows_{postingRows(main, kReceipt), {}}, paymentRows_{postingRows(main, kPayment), {}},
      roundingRows_{roundingRows(main), {}}
{
}

// 写不进的行按它自己的单据记下；写进了的（和写不进、已丢掉的）行不再记着
template <class F>
void PostingBatch::writing(Pending& p, F&& write)
{
    try {
        write();
    } catch (const dao::DaoError&) {
        // documents runs parallel to the queued rows, so the failed row's index finds its
        // document. A negative index leaves failed_ as the caller set it.
        const int row = p.rows.failedRow();
        if (row >= 0 && size_t(row) < p.documents.size()) failed_ = p.documents[size_t(row)];
        p.documents.clear();
        throw;
    }
    // Once nothing is pending the list must restart too, or index 0 would no longer mean the first
    // queued row. While rows are only queued, it is kept.
    if (p.rows.pendingRows() == 0) p.documents.clear();
}

void PostingBatch::add(Pending& p, const dao::Params& row, const QString& document)
{
    // The document goes in first because adding the row may write the full batch at once, and a
    // failure on this very row must already find its document.
    p.documents.push_back(document);
    writing(p, [&] { p.rows.add(row); });
}

void PostingBatch::flush(Pending& p)
{
    writing(p, [&] { p.rows.flush(); });
}

bool PostingBatch::post(bool receipt, const QString& dwbh, const QString& dwlx, const QString& djlx, Money je,
                        const QString& bz, const QDateTime& rq, const QString& yhzh, bool gxye, const QString& djh,
                        const QString& jsr)
{
    if (je.isZero()) return true;
    const Kind& k = receipt ? kReceipt : kPayment;
    Numbers& numbers = receipt ? receipts_ : payments_;
    const Entry e{dwbh, dwlx, djlx, je, bz, rq, yhzh, gxye, djh, jsr};
    Pending& rows = receipt ? receiptRows_ : paymentRows_;
    // Assume that this posting is the one to fail; writing() replaces the name when an earlier
    // queued row turns out to be the cause.
    failed_ = djh;
    // 只写一行的笔攒着，不开自己的一层；改合计的笔在自己的一层里立即写，本表攒着的行先写进（行的次序不变）
    const bool ownLevel = gxye || movesPartner(k, e);
    // Done before the posting's own level opens, so undoing that level later takes back only this
    // posting's row and not the earlier ones.
    if (ownLevel && !dao::guarded(dao::Reads, [&] { flush(rows); })) return false;
    const bool ok = dao::guarded(ownLevel ? dao::Writes : dao::Reads, [&] {
        add(rows, postingValues(nextNumber(db_, numbers), e), djh);     // 攒满一批时写进
        if (!ownLevel) return;
        // The row must be written inside the same level as its totals, so that both are undone
        // together.
        flush(rows);
        moveTotals(k, e);
    });
    // Counted only on success, so nextNumber never moves past a number that no row received.
    if (ok) ++numbers.used;
    return ok;
}

bool PostingBatch::add_skd(const QString& dwbh, const QString& dwlx, const QString& djlx, Money je, const QString& bz,
                           const QDateTime& rq, const QString& yhzh, bool gxye, const QString& djh, const QString& jsr)
{
    return post(true, dwbh, dwlx, djlx, je, bz, rq, yhzh, gxye, djh, jsr);
}

bool PostingBatch::add_fkd(const QString& dwbh, const QString& dwlx, const QString& djlx, Money je, const QString& bz,
                           const QDateTime& rq, const QString& yhzh, bool gxye, const QString& djh, const QString& jsr)
{
    return post(false, dwbh, dwlx, djlx, je, bz, rq, yhzh, gxye, djh, jsr);
}

bool PostingBatch::add_qljl(const QString& dwbh, const QString& dwlx, Money qlje, const QDateTime& rq, int djbh,
                            const QString& jsr)
{
    if (qlje.isZero()) return true;
    // Rounding rows take no number from a counter; the document number passed in serves as the
    // name for failures. They move no totals either, so they are simply queued.
    failed_ = QString::number(djbh);
    return dao::guarded(dao::Reads, [&] { add(roundingRows_, roundingValues(dwbh, dwlx, qlje, rq, djbh, jsr), failed_); });
}

bool PostingBatch::finish()
{
    // 攒着的行写不进时与记不了的一笔一样：按约定显示消息，调用方回滚
    failed_.clear();
    if (!dao::guarded(dao::Reads, [&] {
            for (Pending* p : {&receiptRows_, &paymentRows_, &roundingRows_}) flush(*p);
        }))
        return false;
    // Reached only when all three queues have been written. A kind that used no number leaves its
    // counter field untouched.
    for (Numbers* n : {&receipts_, &payments_}) {
        if (n->used > 0)
            db_.execute(QStringLiteral("UPDATE [后台编号表] SET [%1]=coalesce([%1],0)+?").arg(q(n->counter))
                            + kFirstCounterRow,
                        {n->used});
        *n = Numbers{n->counter};
    }
    return true;
}
