// 别的电脑在检查与保存之间改了检查过的东西：结了单据日期所在的月份、删掉了收款的帐户或客户。
// 各种单据的保存在自己的事务里再查，整张不存。
#include "accounting/qtsz.h"
#include "accounting/settlement.h"
#include "accounting/skfkd.h"
#include "accounting/voucher.h"
#include "accounting_fixture.h"
#include "common/months.h"
#include "fixtures/lockholder.h"
#include <functional>

namespace {

// 别的电脑结了一月
void closeJanuary() { fixtures::otherProcess(mainDbPath(), {"INSERT INTO [结帐月份]([结帐月份],[删除],[年结存]) VALUES ('2006年01月',0,0)"}); }

// Adds one unpaid sale, 201 for K1 over 100, to the base chart, because the settlement case needs
// a document to mark. Each test takes snapshot() before the save and again after it; equal lists
// mean that the refused save left nothing behind.
struct Meanwhile : accounting_test::Chart {
    void SetUp() override
    {
        Chart::SetUp();
        exec("INSERT INTO [批发总表]([批发单编号],[客户编号],[日期],[收款期限],[当日流水号],[客户流水号],[合计金额],[已收款],"
             "[去零],[应收款],[状态]) VALUES (201,'K1','2006年01月03日','',1,1,100,0,0,100,'有效')");
    }
    static QStringList snapshot()
    {
        // Row counts catch a voucher or a rounding record left behind, the joined sums catch money
        // moved in accounts, customers or sales. The ifnull is needed because one NULL makes the
        // whole || expression NULL and group_concat skips it, so that customer would drop out of
        // the comparison unnoticed.
        QStringList out;
        for (const char* sql : {"SELECT count(*) FROM [收款单]", "SELECT count(*) FROM [付款单]", "SELECT count(*) FROM [费用支出]",
                                "SELECT count(*) FROM [记帐凭证]", "SELECT count(*) FROM [去零记录]",
                                "SELECT group_concat([名称] || ':' || [金额]) FROM [银行帐户]",
                                "SELECT group_concat([未分配款] || '/' || [总收款] || '/' || ifnull([总去零金额],0)) FROM [客户信息]",
                                "SELECT [已收款] || '/' || [应收款] FROM [批发总表]"})
            out << scalar(QString::fromUtf8(sql)).toString();
        return out;
    }
    static Skfkd receipt(const char* account)
    {
        Skfkd d;
        d.rq = "2006年01月05日";
        d.dwlx = "客户";
        d.dwmc = "甲";
        d.dwbh = "K1";
        // The name box counts as typed last, so the save has to recognise 甲 again. The
        // removed-customer case depends on this: its message quotes the name, not K1.
        d.typed = {lists::TypedBox::Name, "甲"};
        d.jbr = "张三";
        d.lines = {{QString::fromUtf8(account), "a", m("50")}};
        return d;
    }
};

TEST_F(Meanwhile, ADateClosedByAnotherWorkstationAfterTheCheckIsRefusedInsideEverySave)
{
    struct Case {
        const char* name;
        // The && and the comma fix the order: January is closed after a passed check and before
        // the save. If the check fails, the month stays open and the result is false as well, so
        // the expected closed-month box is what ties the refusal to the save.
        std::function<bool()> checkAndSave;     // 窗口的检查通过之后保存；存了为真
    };
    const Case cases[] = {
        {"收款单",
         [] {
             Skfkd d = receipt("工行");
             return check_skfkd(kSkd, d) && (closeJanuary(), save_skfkd(kSkd, d));
         }},
        {"付款单",
         [] {
             Skfkd d = receipt("现金");
             return check_skfkd(kFkd, d) && (closeJanuary(), save_skfkd(kFkd, d));
         }},
        {"费用支出",
         [] {
             Qtsz d = cashExpense();
             return check_qtsz(kFyzc, d) && (closeJanuary(), save_qtsz(kFyzc, d).has_value());
         }},
        {"记帐凭证",
         [] {
             Jzpz v;
             v.rq = "2006年01月05日";
             v.gh = "ADMIN";
             v.lines = {{"a", "资产类", "现金", m("5"), m("0"), ""}, {"b", "费用合计", "房租", m("0"), m("5"), ""}};
             return check_jzpz(v) && (closeJanuary(), save_jzpz(v).has_value());
         }},
        {"单据收款",
         [] {
             auto s = load_settlement(SettleKind::Xssk, {lists::TypedBox::Code, "K1"}, false);
             if (!s) return false;
             s->toggle(0);
             // This comes after toggle(), because marking a document clears its rounding-off.
             s->setBcql(0, m("1"));
             closeJanuary();
             // Reload counts as true here, so the case passes on an outright Refused and on
             // nothing else.
             return save_settlement(*s, s->typed, QDate(2006, 1, 20), "E1") != SettleSave::Refused;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList before = snapshot();
        ui.expectBox(kClosedMonthMessage);
        EXPECT_FALSE(c.checkAndSave());
        EXPECT_EQ(ui.pending(), 0);
        EXPECT_EQ(snapshot(), before);
        // Opens January again. Otherwise the next case's check would already refuse the date and
        // its save would not be reached.
        exec("DELETE FROM [结帐月份]");
    }
}

// 帐户或客户在检查之后被别的电脑删掉：记帐改不了帐户的合计，客户的名称认不出了；保存整体回滚、说哪一个不在了
TEST_F(Meanwhile, AReceiptIntoAnAccountOrForACustomerRemovedMeanwhileIsRefused)
{
    struct Case {
        const char* name;
        const char* remove;
        const char* restore;
        const char* box;        // 提示的开头
        const char* says;       // 提示里的话
    };
    const Case cases[] = {
        {"bank account", "DELETE FROM [银行帐户] WHERE [名称]='工行'", "INSERT INTO [银行帐户]([编号],[名称],[金额]) VALUES ('2','工行',200)",
         "ERR:", "银行帐户 工行 已不存在"},
        {"customer", "DELETE FROM [客户信息] WHERE [客户编号]='K1'",
         "INSERT INTO [客户信息]([客户],[客户编号],[未分配款],[总收款]) VALUES ('甲','K1',10,100)", "客户资料里没有",
         "客户资料里没有“甲”，请查对！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Skfkd d = receipt("工行");
        ASSERT_TRUE(check_skfkd(kSkd, d));
        fixtures::otherProcess(mainDbPath(), {QString::fromUtf8(c.remove)});
        // Taken after the other process removed the row, since the snapshot covers accounts and
        // customers and would otherwise differ by the removal itself.
        const QStringList before = snapshot();
        ui.expectBox(c.box);
        EXPECT_FALSE(save_skfkd(kSkd, d));
        EXPECT_TRUE(ui.lastText().contains(QString::fromUtf8(c.says))) << ui.lastText().toStdString();
        EXPECT_EQ(snapshot(), before);
        // The customer case also pays into 工行, so the account must be back or that case would meet
        // the wrong refusal.
        exec(c.restore);
    }
}

} // namespace
