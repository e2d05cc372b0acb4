/*
 * Loads and rewrites the opening balance of the cash and bank accounts, kept as receipt rows of
 * one document type. Loading and saving both match rows by account name, not by code.
 */
#include "accounting/qcxjyh.h"
#include "common/months.h"
#include "common/posting.h"
#include "data/db.h"
#include "data/lists_totals.h"
#include "data/lists_yhzh.h"
#include "platform/ui/prompt.h"

using dao::Money;

namespace {

const QString kQc = QStringLiteral("现金银行期初建帐");

Money opening_of(dao::Database& db, const QString& account)
{
    return db.scalar(QStringLiteral("SELECT sum([收款金额]) FROM [收款单] WHERE [银行帐户]=? AND [单据类型]=?"), {account, kQc})
        .toMoney();
}

} // namespace

std::optional<std::vector<QcxjyhRow>> load_qcxjyh()
{
    std::vector<QcxjyhRow> rows;
    const bool ok = dao::guarded(dao::Reads, [&] {
        dao::Database db = openMain();
        for (int i = 1; i <= g_yhzh.count(); ++i) {
            const Yhzh& e = g_yhzh.at(i);
            rows.push_back({e.bh, e.mc, opening_of(db, e.mc)});
        }
    });
    if (!ok) return std::nullopt;
    return rows;
}

QcSaved save_qcxjyh(const std::vector<QcxjyhRow>& rows, const QDate& rq, const QString& jsr)
{
    if (!rq.isValid()) {
        ui::msgbox(QStringLiteral("日期有误，操作失败！"), ui::vbOKOnly);
        return {};
    }
    // The save callback returns nothing, so a false result from add_skd has to leave it as an
    // exception to stop the save.
    struct PostingFailed {};
    try {
        return save_opening([&] {
            dao::Database db = openMain();
            const QDateTime day(rq, QTime(0, 0));
            for (const QcxjyhRow& r : rows) {
                // Read before the delete, because the balance moves by the difference: 100 stored
                // and 130 entered adds 30.
                const Money stored = opening_of(db, r.mc);
                db.execute(QStringLiteral("DELETE FROM [收款单] WHERE [银行帐户]=? AND [单据类型]=?"), {r.mc, kQc});
                if (r.je != stored) add_to_totals(g_yhzh, &Yhzh::mc, r.mc, {{&Yhzh::je, r.je - stored}});
                // gxye is false here, since the line above has already adjusted the balance.
                if (!add_skd({}, {}, kQc, r.je, kQc, day, r.mc, false, {}, jsr)) throw PostingFailed{};
            }
        });
    } catch (const PostingFailed&) {
        return {};
    }
}
