#include "accounting/xjyhrjz.h"
#include "data/db.h"
#include "data/lists_yhzh.h"
#include "platform/dao/convention.h"

using dao::Money;

std::optional<std::vector<JournalLine>> journal_summary(const QDate& s, const QDate& e)
{
    const QDateTime from(s, QTime(0, 0)), to(e.addDays(1), QTime(0, 0));
    std::vector<JournalLine> lines;
    const bool ok = dao::guarded(dao::Reads, [&] {
        dao::Database db = openMain();
        // 一张表上一个帐户：期间前、期间内的合计
        auto sums = [&](const char* table, const char* field, const QString& mc) {
            const QString sql = QStringLiteral("SELECT sum(CASE WHEN [日期]<? THEN [%2] END),"
                                               "sum(CASE WHEN [日期]>=? AND [日期]<? THEN [%2] END) "
                                               "FROM [%1] WHERE [银行帐户]=?")
                                    .arg(QString::fromUtf8(table), QString::fromUtf8(field));
            dao::Recordset rs = db.openRecordset(sql, dao::dbOpenSnapshot, {from, from, to, mc});
            return std::pair{rs.field(0).toMoney(), rs.field(1).toMoney()};
        };
        for (int i = 1; i <= g_yhzh.count(); ++i) {
            const QString mc = g_yhzh.at(i).mc;
            const auto [skBefore, sk] = sums("收款单", "收款金额", mc);
            const auto [fkBefore, fk] = sums("付款单", "付款金额", mc);
            lines.push_back({mc, skBefore - fkBefore, sk, fk});
        }
    });
    if (!ok) return std::nullopt;
    JournalLine all{QStringLiteral(" 合 计 "), {}, {}, {}}, bank{QStringLiteral("银行合计"), {}, {}, {}};
    for (const JournalLine& l : lines) {
        for (JournalLine* t : {&all, &bank}) {
            if (t == &bank && l.mc == QStringLiteral("现金")) continue;
            t->qc += l.qc;
            t->sr += l.sr;
            t->zc += l.zc;
        }
    }
    lines.push_back(bank);
    lines.push_back(all);
    return lines;
}
