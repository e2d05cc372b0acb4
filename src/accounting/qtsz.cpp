/*
 * Checks, saves and reloads multi-line expense and other-income documents through one path, with a
 * QtszKind supplying the table, category field, number counter, messages and posting function.
 * check_qtsz goes first, because it fills in the partner code that save_qtsz confirms again inside
 * its transaction. Each counted line becomes one table row that repeats the header, and load_qtsz
 * turns such rows back into one document.
 */
#include "accounting/qtsz.h"
#include "accounting/doc_checks.h"
#include "common/dateformats.h"
#include "common/numbers.h"
#include "common/months.h"
#include "common/posting.h"
#include "data/db.h"
#include "data/lists_wldw.h"
#include "data/lookups.h"
#include "platform/dao/convention.h"
#include "platform/dao/dao.h"
#include <algorithm>

using dao::Money;

// The values follow the field order of QtszKind; the first five are all strings, so a swapped pair
// would still compile.
const QtszKind kFyzc{QStringLiteral("费用支出"), QStringLiteral("费用支出"), QStringLiteral("费用类别"),
                     QStringLiteral("新费用支出单编号"), QStringLiteral("支出帐户未输入，请查对！"), &add_fkd};
const QtszKind kQtsr{QStringLiteral("其它收入"), QStringLiteral("其它收入"), QStringLiteral("收入类别"),
                     QStringLiteral("新其它收入单编号"), QStringLiteral("银行帐户未输入，请查对！"), &add_skd};

Money Qtsz::total() const
{
    Money t;
    // Lines of 100 with a category, 50 without one and 0 with one give 100.
    for (const QtszLine& l : lines)
        if (l.counts()) t += l.je;
    return t;
}

bool check_qtsz(const QtszKind& k, Qtsz& d)
{
    const auto rq = doc_date(d.rq);
    if (!rq) return false;
    if (std::none_of(d.lines.begin(), d.lines.end(), [](const QtszLine& l) { return l.counts(); })) {
        doc_tell(QStringLiteral("增加失败") + '\r' + QStringLiteral("无%1记录，请查对！").arg(k.name));
        return false;
    }
    if (d.yhzh.isEmpty()) {
        doc_tell(k.noAccount);
        return false;
    }
    // Only the box the user typed in counts here; the other one merely displays.
    if (d.withPartner && d.typed.text.isEmpty()) {
        doc_tell(QStringLiteral("收款单位未输入，请查对！"));
        return false;
    }
    if (d.withPartner && !doc_partner(d.dwlx, d.typed, d.dwbh, d.dwmc)) return false;
    return doc_after_closed_month(*rq);
}

std::optional<int> save_qtsz(const QtszKind& k, const Qtsz& d, lists::PartnerRow* meant)
{
    const QDateTime rq(parse_date_text(d.rq), QTime(0, 0));
    const Money total = d.total();
    // Empty or non-numeric text converts to 0, which means that no document is being reversed.
    const qint64 hcOf = d.hcOf.trimmed().toLongLong();
    const QString dwlx = d.withPartner ? d.dwlx : QString();
    int n = 0;
    try {
        // Refusals leave the transaction as exceptions, and their messages are shown in the
        // handlers below, after it has ended.
        if (!dao::guarded(dao::Writes, [&] {
                dao::Database db = openMain();
                // 类别的代码，按表里现在的名称认（别的电脑在本机载入列表之后改了名、删了的也跟上）；
                // 认不出的行不丢下，整张不存
                std::vector<QString> codes(d.lines.size());
                for (size_t r = 0; r < d.lines.size(); ++r) {
                    // Uncounted lines keep an empty code, so codes and d.lines share the same
                    // index.
                    if (!d.lines[r].counts()) continue;
                    codes[r] = confirm_kjkmbh(d.lines[r].lb, get_kjkmbh(d.lines[r].lb));
                    if (codes[r].isEmpty()) throw SaveRefused{doc_missing_text(r, d.lines[r].lb)};
                }
                // Tested again here, since the month may have been closed after check_qtsz ran.
                require_open_month(rq.date());
                const QString dwbh = d.withPartner ? doc_partner_still(dwlx, d.typed, d.dwbh, meant) : QString();
                // One number is taken for the whole document, and its rows are found again by it.
                n = take_djbh(db, k.counter);
                if (hcOf != 0) mark_reversed(db, k.table, hcOf);
                // Table and column names can't be bound as parameters, so they are put into the
                // text while the values stay bound.
                const QString insert = QStringLiteral(
                    "INSERT INTO [%1] ([日期],[工号],[经办人],[合计金额],[单据号],[系统单据号],[备注],[%2],[摘要],[金额],"
                    "[单位编号],[单位类型],[银行帐户]) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)")
                                           .arg(k.table, k.categoryField);
                for (size_t r = 0; r < d.lines.size(); ++r) {
                    const QtszLine& l = d.lines[r];
                    if (!l.counts()) continue;
                    // Each row carries the document total: lines of 60 and 40 both store 100 as
                    // the total. The reversal mark is appended to the note, from where load_qtsz
                    // reads it.
                    db.execute(insert, {rq, d.gh, d.jbr, total, d.djh, n, d.bz + d.hc, codes[r], l.zy, l.je, dwbh, dwlx,
                                        d.yhzh});
                }
                // Posts the total once for the document, not once per line.
                posted(k.post({}, {}, k.name, total, k.name + QStringLiteral("：") + d.bz, rq, d.yhzh, true, djbh_text(n),
                              d.jbr));
            }))
            return std::nullopt;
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

std::optional<Qtsz> load_qtsz(const QtszKind& k, int stdjh, QtszLoad how)
{
    std::optional<Qtsz> out;
    dao::guarded(dao::Reads, [&] {
        dao::Recordset rs = openMain().openRecordset(
            QStringLiteral("SELECT * FROM [%1] WHERE [系统单据号]=? ORDER BY [id]").arg(k.table), dao::dbOpenSnapshot, {stdjh});
        // An unknown number leaves out without a value, just as a failed read does.
        if (rs.eof()) return;
        Qtsz d;
        const QString bz = rs["备注"].toString();
        d.rq = long_date_text(rs["日期"].toDate());
        d.gh = rs["工号"].toString();
        d.jbr = rs["经办人"].toString();
        d.djh = rs["单据号"].toString();
        // remove changes the string it is called on, so it works on a copy; bz is still searched
        // for the mark below.
        d.bz = QString(bz).remove(kHcMark);
        if (how == QtszLoad::View) {
            d.stdjbh = djbh_text(stdjh);
            if (bz.contains(kHcMark)) d.hc = kHcMark;
        } else if (how == QtszLoad::Reverse) {
            d.hc = kHcMark;     // 原单号与备注里的“红冲:”由打开红冲窗口的一方写
        }
        d.yhzh = rs["银行帐户"].toString();
        d.dwlx = rs["单位类型"].toString();
        d.dwbh = rs["单位编号"].toString();
        d.typed = {lists::TypedBox::Code, d.dwbh};
        // An empty kind is how a document saved without a partner is recognised.
        d.withPartner = !d.dwlx.isEmpty();
        if (d.dwlx == QStringLiteral("客户")) d.dwmc = get_khmc(d.dwbh);
        else if (d.dwlx == QStringLiteral("供应商")) d.dwmc = get_gysmc(d.dwbh);
        else if (d.dwlx == QStringLiteral("往来单位")) d.dwmc = get_wldwmc(d.dwbh);
        // The header was read without moving on, so this loop still begins with the first row.
        for (; !rs.eof(); rs.moveNext()) {
            const Money je = rs["金额"].toMoney();
            // The table holds category codes, turned back into names here. For a reversal, 100
            // becomes -100, and total() turns negative with it.
            d.lines.push_back({get_kjkmmc(rs[k.categoryField].toString()), rs["摘要"].toString(),
                               how == QtszLoad::Reverse ? -je : je});
        }
        // Assigned only after the last row, so a read that fails midway gives no half-filled
        // document.
        out = std::move(d);
    });
    return out;
}
