// 红冲（凭证、费用支出、其它收入）：读出红冲单之后别的电脑已红冲了原单或删了它，或要红冲的本身就是
// 红冲单：保存在事务里重读原单，不存，什么也不写
#include "accounting/qtsz.h"
#include "accounting/voucher.h"
#include "accounting_fixture.h"
#include <functional>

namespace {


struct Reversal : accounting_test::Chart {
    // 单据表、收付款、帐户余额与号：比较不存前后
    static QStringList snapshot(const QString& table)
    {
        QStringList out;
        // The remarks are included because the mark of a reversal is kept there: a row marked
        // without a new document would leave the count unchanged.
        for (const QString& sql : {QStringLiteral("SELECT count(*) || '/' || group_concat([备注]) FROM [%1]").arg(table),
                                   QStringLiteral("SELECT count(*) FROM [收款单]"), QStringLiteral("SELECT count(*) FROM [付款单]"),
                                   QStringLiteral("SELECT group_concat([金额]) FROM [银行帐户]"),
                                   QStringLiteral("SELECT [新记帐凭证单编号] || '/' || [新费用支出单编号] || '/' || "
                                                  "[新其它收入单编号] FROM [后台编号表]")})
            out << scalar(sql).toString();
        return out;
    }
};

// Hides the differences between vouchers, expenses and income behind two functions, so both tests
// below run the same steps on each.
struct Kind {
    const char* table;
    std::function<std::optional<int>()> saveOriginal;
    // 读出 stdjh 的红冲单、写上原单号，meanwhile 之后保存
    std::function<std::optional<int>(int stdjh, const std::function<void()>& meanwhile)> reverse;
};

std::vector<Kind> kinds()
{
    auto qtsz = [](const QtszKind& k, const char* table) {
        return Kind{
            table,
            [&k] {
                Qtsz d;
                d.rq = "2006年01月05日";
                d.gh = "ADMIN";
                d.yhzh = "工行";
                d.withPartner = false;
                d.bz = "房租";
                d.lines = {{"房租", "a", m("300")}};
                return save_qtsz(k, d);
            },
            [&k](int stdjh, const std::function<void()>& meanwhile) -> std::optional<int> {
                // Loading comes before meanwhile() and saving after it, so a change made there
                // falls exactly between the two. A refused load and a refused save both come back
                // as an empty result.
                auto hc = load_qtsz(k, stdjh, QtszLoad::Reverse);
                if (!hc) return std::nullopt;
                hc->hcOf = QString::number(stdjh);
                meanwhile();
                return save_qtsz(k, *hc);
            }};
    };
    return {
        {"记帐凭证",
         [] {
             // The two lines balance, with 80 for 房租 on one side and 80 for 现金 on the other.
             Jzpz v;
             v.rq = "2006年01月05日";
             v.gh = "ADMIN";
             v.lines = {{"付房租", "费用合计", "房租", m("80"), m("0"), ""}, {"现金", "资产类", "现金", m("0"), m("80"), ""}};
             return save_jzpz(v);
         },
         [](int stdjh, const std::function<void()>& meanwhile) -> std::optional<int> {
             auto hc = load_jzpz(stdjh, JzpzLoad::Reverse);
             if (!hc) return std::nullopt;
             hc->hcOf = QString::number(stdjh);
             meanwhile();
             return save_jzpz(*hc);
         }},
        qtsz(kFyzc, "费用支出"),
        qtsz(kQtsr, "其它收入"),
    };
}

TEST_F(Reversal, OriginalReversedOrRemovedElsewhereMeanwhileIsRefused)
{
    struct Case {
        const char* name;
        const char* elsewhere;      // %1 单据表，%2 原单的系统单据号
        const char* message;
    };
    const Case cases[] = {
        {"别处已红冲", "UPDATE [%1] SET [备注]=':红冲:' WHERE [系统单据号]=%2",
         "这张单据已经红冲过，或本身就是红冲单据，不能再红冲！"},
        {"别处已删除", "DELETE FROM [%1] WHERE [系统单据号]=%2", "被红冲的单据已不存在，不能红冲！"},
    };
    for (const Kind& k : kinds())
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(k.table) + " " + c.name);
            const QString table = QString::fromUtf8(k.table);
            // Each case saves an original of its own, so a mark or deletion from the case before
            // does not affect it.
            const auto n = k.saveOriginal();
            ASSERT_TRUE(n);
            QStringList before;
            ui.answer(ui::vbOK);
            const auto hc = k.reverse(*n, [&] {
                // arg() fills the lowest placeholder still left, so the table name has to come
                // first and the number second.
                otherPc(QString::fromUtf8(c.elsewhere).arg(table).arg(*n));
                // Taken after the change made elsewhere, so the comparison covers only what the
                // refused save itself might have written.
                before = snapshot(table);
            });
            EXPECT_FALSE(hc);
            EXPECT_EQ(ui.texts(), QStringList{QString::fromUtf8(c.message)});
            EXPECT_EQ(snapshot(table), before);
            ui.clear();
        }
}

TEST_F(Reversal, ReversalIsReversedOnlyOnce)
{
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.table);
        const QString table = QString::fromUtf8(k.table);
        const auto n = k.saveOriginal();
        ASSERT_TRUE(n);
        const auto hc = k.reverse(*n, [] {});
        ASSERT_TRUE(hc);
        // Taken after the one permitted reversal, so that both further attempts must leave this
        // state unchanged.
        const QStringList before = snapshot(table);
        // Both carry the mark by now: the reversal received it when it was saved, and the original
        // received it in that same save.
        for (int again : {*hc, *n}) {       // 红冲单本身；已红冲过的原单
            ui.answer(ui::vbOK);
            EXPECT_FALSE(k.reverse(again, [] {})) << again;
            EXPECT_EQ(ui.lastText(), "这张单据已经红冲过，或本身就是红冲单据，不能再红冲！");
            EXPECT_EQ(snapshot(table), before);
            ui.clear();
        }
    }
}

} // namespace
