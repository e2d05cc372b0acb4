/*
 * Checks, saves and reads back accounting vouchers whose lines carry names on screen and codes in
 * the table. Saving first turns the names of all filled lines into codes, then takes a number,
 * marks a reversed voucher, and for each line flags its accounts as used, posts any receipt or
 * payment and inserts the row. All of this shares one transaction, so a failure at a late line
 * also undoes the number and the earlier postings. Reading turns codes back into names and
 * prepares the voucher for viewing, copying or reversing.
 */
#include "accounting/voucher.h"
#include "accounting/party_kinds.h"
#include "common/dateformats.h"
#include "common/months.h"
#include "common/numbers.h"
#include "common/posting.h"
#include "data/db.h"
#include "data/lists_kjkm.h"
#include "data/lists_wldw.h"
#include "data/lookups.h"
#include <algorithm>

using dao::Money;

namespace {

// These are account codes, not names: post_line compares them with the coded line, and a match is
// what causes a posting.
const QString kBank = QStringLiteral("__全部银行存款合计");
const QString kCash = QStringLiteral("__现金");
const QString kReceivable = QStringLiteral("__应收款合计");
const QString kPayable = QStringLiteral("__应付款合计");

// 明细科目的代码，在保存的事务里认：科目按表里现在的名称，单位是选来的那一行（按编号，不管它现在叫什么；
// 名称格空着，本机列表里还没有它时不认）；认不出时空文字，不认得的单位类型无值（字段不写）
std::optional<QString> detail_code(const JzpzLine& l)
{
    if (l.dwlx.isEmpty()) return confirm_kjkmbh(l.mxkm, get_kjkmbh(l.mxkm));
    if (l.dwlx != kDwlxCustomer && l.dwlx != kDwlxSupplier && l.dwlx != kDwlxOther) return std::nullopt;
    if (l.mxkm.isEmpty()) return QString();
    const std::optional<lists::PartnerRow> row = confirm_dw(l.dwlx, {lists::TypedBox::Code, l.dwbh});
    return row ? row->code : QString();
}

QString detail_name(const QString& dwlx, const QString& code)
{
    if (dwlx.isEmpty()) return get_kjkmmc(code);
    if (dwlx == kDwlxCustomer) return get_khmc(code);
    if (dwlx == kDwlxSupplier) return get_gysmc(code);
    if (dwlx == kDwlxOther) return get_wldwmc(code);
    return {};
}

// mx has three states: a code, an empty text for a name that could not be resolved, which
// code_lines refuses, and no value for an unknown partner type, which is stored as Null.
struct Coded {
    QString zz;                     // 总帐科目代码
    std::optional<QString> mx;      // 明细科目代码（或单位编号）
};

// 各行的代码，在保存的事务里认（别的电脑在本机载入列表之后改了名、删了的也跟上）；
// 有认不出代码的行时抛出 SaveRefused，说是哪一行的哪个名称
std::vector<Coded> code_lines(const Jzpz& v)
{
    // Kept the same length as v.lines, with blank rows left empty, so save_jzpz can use one index
    // for both.
    std::vector<Coded> out(v.lines.size());
    for (size_t r = 0; r < v.lines.size(); ++r) {
        const JzpzLine& l = v.lines[r];
        if (!l.isLine()) continue;
        Coded& c = out[r];
        c = {confirm_kjkmbh(l.zzkm, get_kjkmbh(l.zzkm)), detail_code(l)};
        // 空名称也不行：记帐会记到没有的单位上
        if (c.zz.isEmpty() || (c.mx && c.mx->isEmpty()))
            throw SaveRefused{doc_missing_text(r, c.zz.isEmpty() ? l.zzkm : l.mxkm)};
    }
    return out;
}

// 监视嵌套在本层里的回滚：set_kjkm_sy 不告诉调用方结果，它的保存失败时会回滚更深的一层
class NestedRollbacks {
public:
    // Remembers the transaction level at construction, so it has to be created inside the
    // transaction it guards. Created at level 1, it notes a rollback at level 2 but ignores one at
    // level 1, which is the outer save itself being undone. The listener holds this object's
    // address, hence the removal in the destructor.
    NestedRollbacks()
        : level_(dao::DBEngine().transactionLevel()),
          id_(dao::DBEngine().addRollbackListener([this](int level) { seen_ |= level > level_; }))
    {
    }
    ~NestedRollbacks() { dao::DBEngine().removeRollbackListener(id_); }
    void check() const
    {
        if (seen_) throw CalleeFailed{};
    }

private:
    int level_;
    int id_;
    bool seen_ = false;
};

void mark_used(const QString& code, const NestedRollbacks& watch)
{
    const int i = g_kjkm.find(&Lb::bh, code);
    if (!i || g_kjkm_sy(i) != 0) return;       // 没有这个科目，或已在用
    set_kjkm_sy(code);
    // Checked straight after the call: an inner rollback would otherwise pass unnoticed and the
    // voucher would be saved with the account not flagged.
    watch.check();
}

// 一行的收付款（银行、现金、应收、应付）
void post_line(const JzpzLine& l, const Coded& c, const QDateTime& rq, const QString& djh, const QString& jsr)
{
    const QString bz = QStringLiteral("记帐凭证：") + l.zy;
    const QString jzpz = QStringLiteral("记帐凭证");
    // A debit is money coming into the account and is posted as a receipt; a credit is posted as a
    // payment.
    auto account = [&](const QString& yhzh) {
        if (!l.jf.isZero()) posted(add_skd({}, {}, jzpz, l.jf, bz, rq, yhzh, true, djh, jsr));
        if (!l.df.isZero()) posted(add_fkd({}, {}, jzpz, l.df, bz, rq, yhzh, true, djh, jsr));
    };
    // For bank lines the detail name is itself the bank account to post to, while cash is
    // recognised by its detail code and goes to a fixed account.
    if (c.zz.compare(kBank, Qt::CaseInsensitive) == 0) account(l.mxkm);
    if (c.mx && c.mx->compare(kCash, Qt::CaseInsensitive) == 0) account(QStringLiteral("现金"));
    const QString dwbh = c.mx.value_or(QString());
    // A debit lowers what we owe, so debit 300 posts a payment of 300 and credit 300 posts -300.
    // No bank account is passed, because the money side is on another line of the voucher.
    if (c.zz.compare(kPayable, Qt::CaseInsensitive) == 0 && (l.dwlx == kDwlxSupplier || l.dwlx == kDwlxOther))
        posted(add_fkd(dwbh, l.dwlx, QStringLiteral("应付款"), l.jf - l.df, bz, rq, {}, false, djh, jsr));
    // The signs are the other way round here: credit 200 posts a receipt of 200, and debit 200
    // posts -200.
    if (c.zz.compare(kReceivable, Qt::CaseInsensitive) == 0 && (l.dwlx == kDwlxCustomer || l.dwlx == kDwlxOther))
        posted(add_skd(dwbh, l.dwlx, QStringLiteral("应收款"), l.df - l.jf, bz, rq, {}, false, djh, jsr));
}

} // namespace

Money Jzpz::total(Money JzpzLine::*side) const
{
    Money t;
    for (const JzpzLine& l : lines) t += l.*side;
    return t;
}

bool check_jzpz(const Jzpz& v)
{
    const auto rq = doc_date(v.rq);
    if (!rq) return false;
    if (std::none_of(v.lines.begin(), v.lines.end(), [](const JzpzLine& l) { return l.isLine(); })) {
        doc_tell(QStringLiteral("增加失败") + '\r' + QStringLiteral("无记录，请查对！"));
        return false;
    }
    if (v.total(&JzpzLine::jf) != v.total(&JzpzLine::df)) {
        doc_tell(QStringLiteral("借方与贷方合计金额未能等同，请查对！"));
        return false;
    }
    return doc_after_closed_month(*rq);
}

std::optional<int> save_jzpz(const Jzpz& v)
{
    const QDateTime rq(parse_date_text(v.rq), QTime(0, 0));
    const QString bz = v.bz + v.hc;
    // Empty or non-numeric text converts to 0, which below means that nothing is being reversed.
    const qint64 hcOf = v.hcOf.trimmed().toLongLong();
    const Money jfhj = v.total(&JzpzLine::jf), dfhj = v.total(&JzpzLine::df);
    int n = 0;
    try {
        const bool ok = dao::guarded(dao::Writes, [&] {
            NestedRollbacks watch;
            dao::Database db = openMain();
            const std::vector<Coded> lines = code_lines(v);
            require_open_month(rq.date());
            // The number is taken inside the transaction, so a rollback gives it back and a retry
            // takes it afresh; n is returned only after success.
            n = take_djbh(db, QStringLiteral("新记帐凭证单编号"));
            const QString djh = djbh_text(n);
            if (hcOf != 0) mark_reversed(db, QStringLiteral("记帐凭证"), hcOf);
            const QString insert = QStringLiteral(
                "INSERT INTO [记帐凭证] ([日期],[工号],[经办人],[单据号],[系统单据号],[备注],[借方合计金额],[贷方合计金额],"
                "[摘要],[总帐科目],[明细科目],[借方],[贷方],[单位类型]) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
            for (size_t r = 0; r < v.lines.size(); ++r) {
                const JzpzLine& l = v.lines[r];
                if (!l.isLine()) continue;
                const Coded& c = lines[r];
                mark_used(c.zz, watch);
                // With a partner type set, mx is a partner code and has no entry to flag among the
                // accounts.
                if (l.dwlx.isEmpty() && c.mx) mark_used(*c.mx, watch);
                post_line(l, c, rq, djh, v.jbr);
                // The header and both totals are repeated on each row, which is why load_jzpz can
                // read them from the first one.
                db.execute(insert, {rq, v.gh, v.jbr, v.djh, n, bz, jfhj, dfhj, l.zy, c.zz,
                                    c.mx ? dao::Value(*c.mx) : dao::Value(), l.jf, l.df, l.dwlx});
            }
        });
        if (!ok) return std::nullopt;
    } catch (const CalleeFailed&) {
        return std::nullopt;
    } catch (const ClosedMonthRefused&) {
        doc_tell(kClosedMonthMessage);
        return std::nullopt;
    } catch (const SaveRefused& e) {
        doc_tell(e.text);
        return std::nullopt;
    }
    return n;
}

std::optional<int> next_jzpz_number()
{
    int n = 0;
    if (!dao::guarded(dao::Reads, [&] {
            const dao::Value v = openMain().scalar(QStringLiteral("SELECT [新记帐凭证单编号] FROM [后台编号表] LIMIT 1"));
            n = int(v.toLong());
        }))
        return std::nullopt;
    return n;
}

std::optional<Jzpz> load_jzpz(int stdjh, JzpzLoad how)
{
    std::optional<Jzpz> out;
    dao::guarded(dao::Reads, [&] {
        dao::Recordset rs = openMain().openRecordset(
            QStringLiteral("SELECT * FROM [记帐凭证] WHERE [系统单据号]=? ORDER BY [id]"), dao::dbOpenSnapshot, {stdjh});
        if (rs.eof()) return;
        Jzpz v;
        const QString bz = rs["备注"].toString();
        v.jbr = rs["经办人"].toString();
        v.rq = long_date_text(rs["日期"].toDate());
        // Saving joins bz and hc again, so leaving the mark in bz would store it twice.
        v.bz = QString(bz).remove(kHcMark);
        v.hc = how == JzpzLoad::Reverse || (how == JzpzLoad::View && bz.contains(kHcMark)) ? kHcMark : QString();
        v.djh = rs["单据号"].toString();
        if (how == JzpzLoad::View) v.stdjbh = djbh_text(rs["系统单据号"].toLong());
        v.gh = rs["工号"].toString();
        for (; !rs.eof(); rs.moveNext()) {
            JzpzLine l;
            l.zy = rs["摘要"].toString();
            l.zzkm = get_kjkmmc(rs["总帐科目"].toString());
            l.dwlx = rs["单位类型"].toString();
            l.mxkm = detail_name(l.dwlx, rs["明细科目"].toString());
            // The code is kept beside the name so that saving a copy or reversal still finds a
            // partner who has been renamed since.
            if (!l.dwlx.isEmpty()) l.dwbh = rs["明细科目"].toString();
            l.jf = rs["借方"].toMoney();
            l.df = rs["贷方"].toMoney();
            // A bank line with debit 500 comes back with credit 500, so saving it posts a payment
            // that offsets the earlier receipt. hcOf is not filled here, and save_jzpz marks the
            // old voucher only when it is set.
            if (how == JzpzLoad::Reverse) std::swap(l.jf, l.df);
            v.lines.push_back(l);
        }
        out = std::move(v);
    });
    return out;
}
