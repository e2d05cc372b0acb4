/*
 * Holds the checks a document passes on its way to being saved, and the marking of reversed ones.
 * The checks made before saving show a message and return false or no value; doc_partner_still and
 * mark_reversed, meant for inside the transaction, throw SaveRefused instead, so that the save
 * rolls back before its text is shown. Both stages find the partner through confirm_dw, which
 * picks the list by partner kind.
 */
#include "accounting/doc_checks.h"
#include "accounting/party_kinds.h"
#include "data/lists_wldw.h"
#include "data/lookups.h"
#include "common/dateformats.h"
#include "common/months.h"
#include "platform/dao/convention.h"
#include "platform/ui/prompt.h"

void doc_tell(const QString& text) { ui::msgbox(text, ui::vbOKOnly, QStringLiteral("提示")); }

std::optional<QDate> doc_date(const QString& text)
{
    const QDate rq = parse_date_text(text);
    if (rq.isValid()) return rq;
    doc_tell(QStringLiteral("增加失败") + '\r' + QStringLiteral("日期有误，请查对！"));
    return std::nullopt;
}

bool doc_after_closed_month(const QDate& rq)
{
    bool closed = false;
    // A failed read refuses the document as well, but without the closed-month message.
    if (!dao::guarded(dao::Reads, [&] { closed = in_closed_month(rq); })) return false;
    if (closed) doc_tell(kClosedMonthMessage);
    return !closed;
}

QString doc_missing_text(size_t row, const QString& name)
{
    const QString line = name.isEmpty() ? QStringLiteral("第%1行的明细科目在本机找不到，请重新选择！").arg(row + 1)
                                         : QStringLiteral("第%1行的“%2”已不存在，请重新选择！").arg(row + 1).arg(name);
    return QStringLiteral("增加失败") + '\r' + line;
}

QString confirm_dwbh(const QString& dwlx, const QString& dwmc, const QString& dwbh)
{
    if (dwlx == kDwlxCustomer) return confirm_khbh(dwmc, dwbh);
    if (dwlx == kDwlxSupplier) return confirm_gysbh(dwmc, dwbh);
    if (dwlx == kDwlxOther) return confirm_wldwbh(dwmc, dwbh);
    return dwbh;
}

std::optional<lists::PartnerRow> confirm_dw(const QString& dwlx, const lists::TypedPartner& typed)
{
    if (dwlx == kDwlxCustomer) return confirm_kh(typed);
    if (dwlx == kDwlxSupplier) return confirm_gys(typed);
    if (dwlx == kDwlxOther) return confirm_wldw(typed);
    return std::nullopt;
}

namespace {

QString changed_partner_text(const QString& dwlx)
{
    return QStringLiteral("输入的%1已在别处改动，没有保存，请重新核对。").arg(dwlx);
}

} // namespace

bool doc_partner(const QString& dwlx, const lists::TypedPartner& typed, QString& dwbh, QString& dwmc)
{
    std::optional<lists::PartnerRow> row;
    if (!dao::guarded(dao::Reads, [&] { row = confirm_dw(dwlx, typed); })) return false;
    if (!row) {
        doc_tell(lists::notOnFileText(dwlx, typed.text));
        return false;
    }
    dwbh = row->code;
    dwmc = row->name;
    if (!typed.movedFrom(*row)) return true;
    doc_tell(changed_partner_text(dwlx));
    return false;
}

QString doc_partner_still(const QString& dwlx, const lists::TypedPartner& typed, const QString& meant, lists::PartnerRow* now)
{
    const std::optional<lists::PartnerRow> row = confirm_dw(dwlx, typed);
    if (!row) throw SaveRefused{lists::notOnFileText(dwlx, typed.text)};
    if (now) *now = *row;
    // Two different changes are caught: the typed text now leads to another code, or the row found
    // is no longer the one shown when it was typed.
    if (row->code.compare(meant, Qt::CaseInsensitive) != 0 || typed.movedFrom(*row)) throw SaveRefused{changed_partner_text(dwlx)};
    return row->code;
}

std::optional<QString> reversal_refusal(dao::Database& db, const QString& table, qint64 stdjh)
{
    // max folds all lines of a document into one answer: marks 0, 1, 0 give 1, so one marked line
    // is enough. With no lines max gives NULL, which means the document is gone; ifnull keeps a
    // NULL note from looking like that.
    const dao::Value marked = db.scalar(
        QStringLiteral("SELECT max(instr(ifnull([备注],''),?)>0) FROM [%1] WHERE [系统单据号]=?").arg(table), {kHcMark, stdjh});
    if (marked.isNull()) return QStringLiteral("被红冲的单据已不存在，不能红冲！");
    if (marked.toLong() != 0) return QStringLiteral("这张单据已经红冲过，或本身就是红冲单据，不能再红冲！");
    return std::nullopt;
}

void mark_reversed(dao::Database& db, const QString& table, qint64 stdjh)
{
    // Checked again right before the UPDATE, so a document reversed since an earlier check is not
    // marked twice.
    if (auto refused = reversal_refusal(db, table, stdjh)) throw SaveRefused{*refused};
    // NULL || text is NULL in SQLite, so without ifnull a NULL note would lose the mark.
    db.execute(QStringLiteral("UPDATE [%1] SET [备注]=ifnull([备注],'')||? WHERE [系统单据号]=?").arg(table), {kHcMark, stdjh});
}
