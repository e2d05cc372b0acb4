/*
 * Lists the opening balances of the asset, liability and equity accounts and writes them back.
 * Rows come from walking the cached account table, and amounts are then joined to them by
 * upper-cased code. Saving treats the given pairs as the complete list, so a caller that passes
 * only part of it removes the other rows.
 */
#include "accounting/qc_zcfz.h"
#include "common/months.h"
#include "data/db.h"
#include "platform/ui/prompt.h"
#include "data/lists_kjkm.h"
#include <QHash>
#include <QSet>

namespace {

const QString kDtfy = QStringLiteral("__待摊费用");     // 不论在科目表的哪里，都只作最后一行

// 从编号为 head 的类起，到下一个顶层科目为止；skip 里的科目与待摊费用不列，dropDeep 的连同它下面层次大于 2 的
void walk(const QString& head, const QSet<QString>& skip, const QString& dropDeep, std::vector<int>& out)
{
    const int s = g_kjkm.find(&Lb::bh, head);
    // The cached table counts from 1 and 0 means not found; a missing class simply adds no rows.
    if (!s) return;
    for (int k = s; k <= g_kjkm.count(); ++k) {
        // The class itself is at level 1, so the stop applies only after it.
        if (k > s && g_kjkm_cc(k) == 1) break;
        const QString code = g_kjkm_bh(k).toUpper();
        // With levels 2, 3, 3, 2 and a match on the first, k steps over both 3s and the loop
        // resumes at the last 2.
        if (!dropDeep.isEmpty() && code == dropDeep.toUpper()) {
            while (k + 1 <= g_kjkm.count() && g_kjkm_cc(k + 1) > 2) ++k;
            continue;
        }
        if (!skip.contains(code) && code != kDtfy.toUpper()) out.push_back(k);
    }
}

} // namespace

std::optional<std::vector<QcZcfzRow>> qc_zcfz_rows()
{
    std::vector<int> entries;
    walk(QStringLiteral("__资产类"),
         {QStringLiteral("__库存商品总值合计"), QStringLiteral("__现金"), QStringLiteral("__应收款合计")},
         QStringLiteral("__全部银行存款合计"), entries);
    walk(QStringLiteral("__负债类"), {QStringLiteral("__应付款合计")}, {}, entries);
    walk(QStringLiteral("__权益类"), {}, {}, entries);
    if (const int k = g_kjkm.find(&Lb::bh, kDtfy)) entries.push_back(k);

    QHash<QString, dao::Money> amounts;     // 每个编号取表里的第一行
    if (!dao::guarded(dao::Reads, [&] {
            dao::Recordset rs = openMain().openRecordset(
                QStringLiteral("SELECT [科目编号],[金额] FROM [资产负债权益期初] ORDER BY [id] DESC"), dao::dbOpenSnapshot);
            // insert overwrites, and ids arrive in descending order, so the lowest id wins: of ids
            // 7 and 3, the amount of 3 remains.
            for (; !rs.eof(); rs.moveNext()) amounts.insert(rs.field(0).toString().toUpper(), rs.field(1).toMoney());
        }))
        return std::nullopt;

    std::vector<QcZcfzRow> rows;
    for (int k : entries) {
        QcZcfzRow r{g_kjkm_mc(k), g_kjkm_bh(k), g_kjkm_cc(k), {}};
        if (auto it = amounts.constFind(r.bh.toUpper()); it != amounts.cend()) r.je = *it;
        rows.push_back(std::move(r));
    }
    return rows;
}

QcSaved save_qc_zcfz(const std::vector<std::pair<QString, dao::Money>>& values)
{
    return save_opening([&] {
        dao::Database db = openMain();
        QSet<QString> shown;
        for (const auto& [code, je] : values) {
            shown.insert(code.toUpper());
            // No row changed means the code isn't in the table yet.
            if (db.execute(QStringLiteral("UPDATE [资产负债权益期初] SET [金额]=? WHERE [科目编号]=?"), {je, code}) == 0)
                db.execute(QStringLiteral("INSERT INTO [资产负债权益期初] ([科目编号],[金额]) VALUES (?,?)"), {code, je});
        }
        // Codes are collected first and deleted after the recordset is closed.
        QStringList gone;
        dao::Recordset rs = db.openRecordset(QStringLiteral("SELECT DISTINCT [科目编号] FROM [资产负债权益期初]"),
                                             dao::dbOpenSnapshot);
        for (; !rs.eof(); rs.moveNext())
            if (!shown.contains(rs.field(0).toString().toUpper())) gone << rs.field(0).toString();
        rs.close();
        // A null code is read as empty text, and coalesce lets the delete match such rows too.
        for (const QString& code : gone)
            db.execute(QStringLiteral("DELETE FROM [资产负债权益期初] WHERE coalesce([科目编号],'')=?"), {code});
    });
}
