// 收款单与付款单：行、号、帐户余额与往来合计；检查；记帐半途失败与别的进程的锁都整体回滚
#include "accounting/skfkd.h"
#include "accounting_fixture.h"
#include "data/lookups.h"
#include "fixtures/lockholder.h"
#include "platform/dao/dao.h"
#include <QProcess>

namespace {

using dao::Money;

// The two number counters start far apart, at 7 and 30, so a document that drew its number from
// the wrong one shows up at once.
struct SkfkdSave : accounting_test::Chart {
    void SetUp() override
    {
        Chart::SetUp();
        exec("UPDATE [后台编号表] SET [新收款单编号]=7, [新付款单编号]=30");
    }
    // Builds a document as the window would hand it over after a code was typed. Lines are left
    // out and have to be added by the caller.
    static Skfkd doc(const char* dwlx, const char* dwbh)
    {
        Skfkd d;
        d.rq = "2006年01月05日";
        d.dwlx = QString::fromUtf8(dwlx);
        d.dwbh = QString::fromUtf8(dwbh);
        // 名称框：窗口按编号从列表认出的名称（列表里没有的编号留一个名称，检查看编号）
        const QString known = d.dwlx == "客户" ? get_khmc(d.dwbh) : d.dwlx == "供应商" ? get_gysmc(d.dwbh) : get_wldwmc(d.dwbh);
        d.dwmc = known.isEmpty() ? QStringLiteral("名称") : known;
        d.typed = {lists::TypedBox::Code, d.dwbh};      // 键入的是编号
        d.djh = "D-1";
        d.jbr = "张三";
        return d;
    }
    // The number and amount columns have different names in the two tables and are passed in.
    // Ordering by rowid shows the rows as they were inserted, so the result also proves the
    // posting order.
    static QStringList rowsOf(const char* table, const char* number, const char* amount)
    {
        QStringList out;
        dao::Recordset r = openMain().openRecordset(
            QStringLiteral("SELECT * FROM [%1] ORDER BY rowid").arg(QString::fromUtf8(table)), dao::dbOpenSnapshot);
        for (; !r.eof(); r.moveNext())
            out << QStringList{r[QString::fromUtf8(number)].toString(), r["日期"].toString(), r["单位编号"].toString(),
                               r["单位类型"].toString(), r[QString::fromUtf8(amount)].toMoney().toString(),
                               r["备注"].toString(), r["银行帐户"].toString(), r["单据类型"].toString(),
                               r["单据号"].toString(), r["经手人"].toString()}
                       .join('|');
        return out;
    }
    static QStringList snapshot()
    {
        QStringList out;
        // The counters are included so that a number used up by a document that was rolled back is
        // noticed.
        for (const char* sql : {"SELECT count(*) FROM [收款单]", "SELECT count(*) FROM [付款单]",
                                "SELECT [新收款单编号] || '/' || [新付款单编号] FROM [后台编号表]",
                                "SELECT group_concat([金额]) FROM [银行帐户]",
                                "SELECT group_concat([未分配款] || '/' || [总收款]) FROM [客户信息]"})
            out << scalar(QString::fromUtf8(sql)).toString();
        return out;
    }
};

TEST_F(SkfkdSave, ReceiptPostsFilledLinesInGridOrder)
{
    Skfkd d = doc("客户", "k1");        // 编号不分大小写，存下表里的写法
    // A line is posted when it has both an account and an amount other than zero, so three of the
    // six remain. A negative amount is valid. Skipped lines use no number: the rows get 7, 8 and
    // 9, and the counter ends at 10.
    d.lines = {
        {"现金", "甲付现", m("50")},
        {"", "只有摘要", m("0")},
        {"工行", "退回", m("-20")},
        {"工行", "金额为零", m("0")},
        {"", "没有帐户", m("30")},
        {"现金", "前台收款补记", m("10")},
    };
    ASSERT_TRUE(check_skfkd(kSkd, d));
    ASSERT_TRUE(save_skfkd(kSkd, d));
    EXPECT_TRUE(ui.shown().isEmpty());
    EXPECT_EQ(rowsOf("收款单", "收款单编号", "收款金额"),
              (QStringList{"7|2006-01-05 00:00:00|K1|客户|50.00|收款单：甲付现|现金|应收款|D-1|张三",
                           "8|2006-01-05 00:00:00|K1|客户|-20.00|收款单：退回|工行|应收款|D-1|张三",
                           "9|2006-01-05 00:00:00|K1|客户|10.00|收款单：前台收款补记|现金|应收款|D-1|张三"}));
    EXPECT_EQ(scalar("SELECT [新收款单编号] FROM [后台编号表]").toLong(), 10);
    EXPECT_EQ(rows("付款单"), 0);
    // 帐户：现金 100+50+10，工行 200−20；客户甲只算前两行：未分配款 10+30，总收款 100+30
    EXPECT_EQ(money("银行帐户", "金额", "名称", "现金"), m("160"));
    EXPECT_EQ(money("银行帐户", "金额", "名称", "工行"), m("180"));
    EXPECT_EQ(g_yhzh_je(1), m("160"));
    EXPECT_EQ(g_yhzh_je(2), m("180"));
    // 10+50−20=40, and 100+50−20=130 for the total received. The line marked 前台收款补记 has its row
    // and its 10 in cash, but must not be added to the customer again.
    EXPECT_EQ(money("客户信息", "未分配款", "客户编号", "K1"), m("40"));
    EXPECT_EQ(money("客户信息", "总收款", "客户编号", "K1"), m("130"));
    // The cached arrays count from 1, and have to agree with the table after the save.
    EXPECT_EQ(g_kh_wfpk(1), m("40"));
    EXPECT_EQ(g_kh_zsk(1), m("130"));
}

TEST_F(SkfkdSave, PartnerTotalsMoveByKindAndDocument)
{
    struct Case {
        const SkfkdKind* k;
        const char* dwlx;
        const char* dwbh;
        const char* totals;     // 该单位的合计：客户 未分配款/总收款，供应商 未分配款/总付款，往来单位 收入/支出
    };
    // The amount is 25 and the starting sums are 10/100, 20/200 and 5/6. A receipt adds to both
    // customer sums and subtracts from both supplier sums, a payment does the reverse. For a 往来单位
    // a receipt raises the second sum, 支出, from 6 to 31, and a payment raises the first, 收入, from
    // 5 to 30.
    const Case cases[] = {
        {&kSkd, "客户", "K1", "35/125"},
        {&kSkd, "供应商", "G1", "-5/175"},
        {&kSkd, "往来单位", "W1", "5/31"},
        {&kFkd, "客户", "K1", "-15/75"},
        {&kFkd, "供应商", "G1", "45/225"},
        {&kFkd, "往来单位", "W1", "30/6"},
    };
    const QString totals[] = {"SELECT printf('%g/%g',[未分配款],[总收款]) FROM [客户信息]",
                              "SELECT printf('%g/%g',[未分配款],[总付款]) FROM [供应商信息]",
                              "SELECT printf('%g/%g',[收入],[支出]) FROM [往来单位信息]"};
    for (const Case& c : cases) {
        const QStringList before{scalar(totals[0]).toString(), scalar(totals[1]).toString(), scalar(totals[2]).toString()};
        // Cash is not put back between rounds, so each round compares with the balance just before
        // it.
        const Money cashBefore = money("银行帐户", "金额", "名称", "现金");
        Skfkd d = doc(c.dwlx, c.dwbh);
        d.lines = {{"现金", "x", m("25")}};
        ASSERT_TRUE(save_skfkd(*c.k, d)) << c.dwlx;
        const int which = QString::fromUtf8(c.dwlx) == "客户" ? 0 : QString::fromUtf8(c.dwlx) == "供应商" ? 1 : 2;
        // All three tables are checked each time, so a save that also moves another kind of
        // partner is caught.
        for (int t = 0; t < 3; ++t)
            EXPECT_EQ(scalar(totals[t]).toString(), t == which ? QString::fromUtf8(c.totals) : before[t])
                << c.k->name.toStdString() << c.dwlx;
        EXPECT_EQ(money("银行帐户", "金额", "名称", "现金"), cashBefore + (c.k == &kSkd ? m("25") : m("-25")));
        // 付款单的行写进 [付款单]，类型 应付款
        if (c.k == &kFkd) {
            EXPECT_EQ(scalar("SELECT [单据类型] || [备注] FROM [付款单] ORDER BY rowid DESC LIMIT 1").toString(),
                      "应付款付款单：x");
        }
        // 一个一个来：每次回到起点
        exec("UPDATE [客户信息] SET [未分配款]=10,[总收款]=100");
        exec("UPDATE [供应商信息] SET [未分配款]=20,[总付款]=200");
        exec("UPDATE [往来单位信息] SET [收入]=5,[支出]=6");
    }
    // Three payments used three numbers in a row; the receipts in between drew from their own
    // counter.
    EXPECT_EQ(scalar("SELECT group_concat([付款单编号]) FROM [付款单]").toString(), "30,31,32");
    EXPECT_TRUE(ui.shown().isEmpty());
}

TEST_F(SkfkdSave, ChecksRefuseBadDocuments)
{
    struct Case {
        const char* name;
        const SkfkdKind* k;
        std::function<void(Skfkd&)> change;
        const char* message;    // 空为通过
    };
    // A document that is empty throughout gets the date message, so the date is checked before the
    // lines and the partner. In the zero-amount case one line has no amount and the other no
    // account, so neither counts as a record.
    const Case cases[] = {
        {"收款单", &kSkd, [](Skfkd&) {}, ""},
        {"日期不存在", &kSkd, [](Skfkd& d) { d.rq = "2005年2月30日"; }, "增加失败\r日期有误，请查对！"},
        {"日期空，别的也空", &kSkd, [](Skfkd& d) { d = Skfkd(); }, "增加失败\r日期有误，请查对！"},
        {"只有零金额", &kSkd, [](Skfkd& d) { d.lines = {{"现金", "a", m("0")}, {"", "b", m("5")}}; },
         "增加失败\r无收款记录，请查对！"},
        {"付款单没有行", &kFkd, [](Skfkd& d) { d.lines.clear(); }, "增加失败\r无付款记录，请查对！"},
        {"键入的编号框空", &kSkd, [](Skfkd& d) { d.dwbh = d.typed.text = ""; }, "收款单位未输入，请查对！"},
        {"键入的名称框空", &kFkd, [](Skfkd& d) { d.dwmc.clear(); d.typed = {lists::TypedBox::Name, ""}; }, "付款单位未输入，请查对！"},
        {"编号是别的类型的", &kSkd, [](Skfkd& d) { d.dwbh = d.typed.text = "G1"; }, "客户资料里没有“G1”，请查对！"},
        {"往来单位编号不在列表里", &kFkd, [](Skfkd& d) { d.dwlx = "往来单位"; d.dwbh = d.typed.text = "W9"; },
         "往来单位资料里没有“W9”，请查对！"},
        // 认不出的名称：编号框已被查对清空，说的是资料里没有它，不是没输入
        {"往来单位名称不在列表里", &kSkd, [](Skfkd& d) { d.dwlx = "往来单位"; d.dwbh.clear(); d.dwmc = "王房东"; d.typed = {lists::TypedBox::Name, "王房东"}; },
         "往来单位资料里没有“王房东”，请查对！"},
    };
    for (const Case& c : cases) {
        // Each case starts from a valid receipt and spoils one thing, so the message can be traced
        // to that change.
        Skfkd d = doc("客户", "K1");
        d.lines = {{"现金", "a", m("1")}};
        c.change(d);
        if (*c.message) ui.answer(ui::vbOK);
        // An empty expected message stands for a passing check. The text of the last box is then
        // compared with an empty one, which is why the boxes are cleared after each round.
        EXPECT_EQ(check_skfkd(*c.k, d), !*c.message) << c.name;
        EXPECT_EQ(ui.lastText(), QString::fromUtf8(c.message)) << c.name;
        ui.clear();
    }

    // 结帐到 2005年03月：3 月 31 日不行，4 月 1 日可以
    exec("INSERT INTO [结帐月份]([结帐月份]) VALUES ('2005年03月')");
    Skfkd d = doc("供应商", "G1");
    d.lines = {{"现金", "a", m("1")}};
    d.rq = "2005年03月31日";
    ui.answer(ui::vbOK);
    EXPECT_FALSE(check_skfkd(kFkd, d));
    EXPECT_EQ(ui.lastText(), "单据日期必须在结帐月份之后，请查对！");
    d.rq = "2005年04月01日";
    EXPECT_TRUE(check_skfkd(kFkd, d));
    EXPECT_EQ(rows("收款单") + rows("付款单"), 0);
}

TEST_F(SkfkdSave, BalanceBoxByKind)
{
    exec("UPDATE [客户信息] SET [总金额]=1000,[总收款]=300,[总去零金额]=5");
    exec("UPDATE [供应商信息] SET [总金额]=1000,[总付款]=300,[总去零金额]=5");
    ASSERT_TRUE(load_khxx() && load_gysxx());
    // 1000−300−5=695. The sign turns with the direction: positive for a receipt from a customer or
    // a payment to a supplier, negative the other way round. For W1 it is 收入 less 支出, 5−6=−1, on a
    // receipt and 1 on a payment.
    EXPECT_EQ(skfkd_balance(kSkd, "客户", "k1"), m("695"));
    EXPECT_EQ(skfkd_balance(kSkd, "供应商", "G1"), m("-695"));
    EXPECT_EQ(skfkd_balance(kSkd, "往来单位", "W1"), m("-1"));
    EXPECT_EQ(skfkd_balance(kFkd, "客户", "K1"), m("-695"));
    EXPECT_EQ(skfkd_balance(kFkd, "供应商", "G1"), m("695"));
    EXPECT_EQ(skfkd_balance(kFkd, "往来单位", "W1"), m("1"));
    // G1 is a supplier code and unknown among customers. An unknown or empty code gives zero
    // instead of an error.
    EXPECT_EQ(skfkd_balance(kFkd, "客户", "G1"), Money());
    EXPECT_EQ(skfkd_balance(kSkd, "客户", ""), Money());
}

// 第二行的帐户改不了：第一行的行、号、余额、客户合计都撤回，表与缓存一样，只提示一次
TEST_F(SkfkdSave, FailedPostingHalfWayRollsBackTheWholeDocument)
{
    // The trigger fails on 工行 alone, so the first line has been posted to 现金 by the time the
    // second one breaks. That leaves real work to undo.
    exec("CREATE TRIGGER fail_gh BEFORE UPDATE ON [银行帐户] WHEN old.[名称]='工行' "
         "BEGIN SELECT RAISE(ABORT, '不能写'); END");
    const QStringList before = snapshot();
    Skfkd d = doc("客户", "K1");
    d.lines = {{"现金", "a", m("50")}, {"工行", "b", m("20")}, {"现金", "c", m("5")}};
    ui.answer(ui::vbOK);
    EXPECT_FALSE(save_skfkd(kSkd, d));
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_TRUE(ui.lastText().startsWith("ERR:")) << ui.lastText().toStdString();
    EXPECT_EQ(snapshot(), before);
    // The cached sums are checked apart from the snapshot, since a database rollback does not
    // reach them: cash must be back at 100, the customer at 10 and 100.
    EXPECT_EQ(g_yhzh_je(1), m("100"));
    EXPECT_EQ(g_kh_wfpk(1), m("10"));
    EXPECT_EQ(g_kh_zsk(1), m("100"));
}

// 别的进程读着数据库：提交不了，重试后整体回滚，缓存的余额与合计回到表里的数
TEST_F(SkfkdSave, LockHeldByAnotherProcessRollsBackTheWholeDocument)
{
    const QStringList before = snapshot();
    Skfkd d = doc("供应商", "G1");
    d.lines = {{"现金", "a", m("50")}, {"工行", "b", m("20")}};
    // Starts as true, so the expectation below cannot pass unless the save itself returned false.
    bool ok = true;
    {
        // The inner block ends the other process's lock before the tables are compared.
        fixtures::LockHolder holder(mainDbPath(), fixtures::Hold::Reading);
        // A short wait keeps the retries from lasting through the usual 3000, which is put back
        // right after the save.
        dao::DBEngine().setBusyTimeout(20);
        ui.answer(ui::vbOK);
        ok = save_skfkd(kFkd, d);
        dao::DBEngine().setBusyTimeout(3000);
    }
    EXPECT_FALSE(ok);
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_TRUE(ui.lastText().startsWith("网络忙，请稍后重试!")) << ui.lastText().toStdString();
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(rows("付款单"), 0);
    // Both accounts and both supplier sums had lines to post, so each cached value has to be back
    // at its starting amount.
    EXPECT_EQ(g_yhzh_je(1), m("100"));
    EXPECT_EQ(g_yhzh_je(2), m("200"));
    EXPECT_EQ(g_gys_wfpk(1), m("20"));
    EXPECT_EQ(g_gys_zfk(1), m("200"));
}

} // namespace
