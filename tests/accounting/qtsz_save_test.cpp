// 费用支出与其它收入：行、号、记帐与帐户余额；检查；类别找不到时不存；红冲（金额取负、原单标记）；
// 记帐失败与别的进程的锁都整体回滚
#include "accounting/qtsz.h"
#include "accounting_fixture.h"
#include "fixtures/lockholder.h"
#include "platform/dao/dao.h"

namespace {

using dao::Money;

struct QtszSave : accounting_test::Chart {
    void SetUp() override
    {
        Chart::SetUp();
        // Each counter starts at a different value, so a number found in a row shows which counter
        // it came from.
        exec("UPDATE [后台编号表] SET [新费用支出单编号]=12, [新其它收入单编号]=40, [新付款单编号]=5, [新收款单编号]=8");
    }
    static Qtsz doc()
    {
        Qtsz d;
        d.rq = "2006年01月05日";
        d.gh = "ADMIN";
        d.jbr = "张三";
        d.djh = "D-1";
        d.bz = "一月";
        d.yhzh = "工行";
        d.dwlx = "供应商";
        d.dwmc = "丙";
        d.dwbh = "G1";
        // Says that the code box was the one typed in. Cases that change the code must change this
        // text as well.
        d.typed = {lists::TypedBox::Code, d.dwbh};
        // Only the first and third lines are to be stored: the second has no category and the
        // fourth has no amount. The total is 300 − 50.5 = 249.50, without the 9.
        d.lines = {{"房租", "一月房租", m("300")}, {"", "没有类别", m("9")}, {"固定资产", "", m("-50.5")},
                   {"房屋", "零", m("0")}};
        return d;
    }
    // Gives one text for each stored row, in the order of writing. The category column has a
    // different name for expenses and income, so it is taken from the kind.
    static QStringList docRows(const QtszKind& k)
    {
        QStringList out;
        dao::Recordset r = openMain().openRecordset(QStringLiteral("SELECT * FROM [%1] ORDER BY [id]").arg(k.table),
                                                    dao::dbOpenSnapshot);
        for (; !r.eof(); r.moveNext())
            out << QStringList{r["日期"].toString(), r["工号"].toString(), r["经办人"].toString(),
                               r["合计金额"].toMoney().toString(), r["单据号"].toString(), r["系统单据号"].toString(),
                               r["备注"].toString(), r[k.categoryField].toString(), r["摘要"].toString(),
                               r["金额"].toMoney().toString(), r["单位编号"].toString(), r["单位类型"].toString(),
                               r["银行帐户"].toString()}
                       .join('|');
        return out;
    }
    static QString ledger(const char* table, const char* number, const char* amount)
    {
        // There is no WHERE, so a second posting would show up after a semicolon. A null in one of
        // the joined columns would make the row vanish from the result, so the expected texts also
        // prove that empty columns hold empty texts.
        return scalar(QStringLiteral("SELECT group_concat([%2] || '|' || [单位编号] || '|' || [单位类型] || '|' || "
                                     "printf('%.2f',[%3]) || '|' || [备注] || '|' || [银行帐户] || '|' || [单据类型] || "
                                     "'|' || [单据号] || '|' || [经手人], ';') FROM [%1]")
                          .arg(QString::fromUtf8(table), QString::fromUtf8(number), QString::fromUtf8(amount)))
            .toString();
    }
};

TEST_F(QtszSave, ExpenseWritesRowsAndOnePayment)
{
    Qtsz d = doc();
    ASSERT_TRUE(check_qtsz(kFyzc, d));
    ASSERT_EQ(save_qtsz(kFyzc, d), 12);
    EXPECT_TRUE(ui.shown().isEmpty());
    const QString head = "2006-01-05 00:00:00|ADMIN|张三|249.50|D-1|12|一月|";
    // Categories are stored as codes, not as the names typed, and each row carries the total of
    // the whole document.
    EXPECT_EQ(docRows(kFyzc), (QStringList{head + "K-FZ|一月房租|300.00|G1|供应商|工行",
                                           head + "K-GDZC||-50.50|G1|供应商|工行"}));
    // One payment for the whole document, with the partner fields left empty although the document
    // names G1. The document number is padded to seven digits.
    EXPECT_EQ(ledger("付款单", "付款单编号", "付款金额"), "5|||249.50|费用支出：一月|工行|费用支出|0000012|张三");
    EXPECT_EQ(scalar("SELECT [新费用支出单编号] || '/' || [新付款单编号] FROM [后台编号表]").toString(), "13/6");
    // 200 − 249.50 = −49.50, so an account may go below zero.
    EXPECT_EQ(money("银行帐户", "金额", "名称", "工行"), m("-49.5"));
    EXPECT_EQ(g_yhzh_je(2), m("-49.5"));
    // 往来合计不动
    EXPECT_EQ(money("供应商信息", "总付款", "供应商编号", "G1"), m("200"));
}

TEST_F(QtszSave, IncomeWithoutPartnerAndZeroTotal)
{
    Qtsz d = doc();
    d.withPartner = false;      // 现金费用那样没有单位框
    d.yhzh = "现金";
    ASSERT_EQ(save_qtsz(kQtsr, d), 40);
    EXPECT_EQ(ledger("收款单", "收款单编号", "收款金额"), "8|||249.50|其它收入：一月|现金|其它收入|0000040|张三");
    // With no partner the two columns hold empty texts; a null would make the joined value null
    // and drop it from the list.
    EXPECT_EQ(scalar("SELECT group_concat([收入类别] || [单位编号] || [单位类型]) FROM [其它收入]").toString(),
              "K-FZ,K-GDZC");
    EXPECT_EQ(g_yhzh_je(1), m("349.5"));

    // 合计为零：写行、取号，不记帐
    d.lines = {{"房租", "a", m("10")}, {"房屋", "b", m("-10")}};
    // The two lines of 10 and −10 are stored under the next number, 41, but they add up to 0. The
    // account and 收款单 therefore stay as the first save left them.
    ASSERT_EQ(save_qtsz(kQtsr, d), 41);
    EXPECT_EQ(rows("其它收入"), 4);
    EXPECT_EQ(rows("收款单"), 1);
    EXPECT_EQ(g_yhzh_je(1), m("349.5"));
}

TEST_F(QtszSave, ChecksAndMissingCategory)
{
    struct Case {
        const char* name;
        const QtszKind* k;
        std::function<void(Qtsz&)> change;
        const char* message;
    };
    // Each case changes one thing in a fresh document, and an empty message means the check must
    // pass. A document whose only line has the amount 0 counts as having no lines.
    const Case cases[] = {
        {"通过", &kFyzc, [](Qtsz&) {}, ""},
        {"日期", &kFyzc, [](Qtsz& d) { d.rq.clear(); }, "增加失败\r日期有误，请查对！"},
        {"没有行", &kFyzc, [](Qtsz& d) { d.lines = {{"房租", "", m("0")}}; }, "增加失败\r无费用支出记录，请查对！"},
        {"收入没有行", &kQtsr, [](Qtsz& d) { d.lines.clear(); }, "增加失败\r无其它收入记录，请查对！"},
        {"支出帐户", &kFyzc, [](Qtsz& d) { d.yhzh.clear(); }, "支出帐户未输入，请查对！"},
        {"收款帐户", &kQtsr, [](Qtsz& d) { d.yhzh.clear(); }, "银行帐户未输入，请查对！"},
        {"单位", &kQtsr, [](Qtsz& d) { d.dwbh = d.typed.text = ""; }, "收款单位未输入，请查对！"},
        {"资料里没有的单位", &kQtsr, [](Qtsz& d) { d.dwbh = d.typed.text = "G9"; }, "供应商资料里没有“G9”，请查对！"},
        {"现金费用不查单位", &kFyzc, [](Qtsz& d) { d.dwbh = d.typed.text = ""; d.withPartner = false; }, ""},
    };
    for (const Case& c : cases) {
        Qtsz d = doc();
        c.change(d);
        // An answer is prepared only where a prompt is expected.
        if (*c.message) ui.answer(ui::vbOK);
        EXPECT_EQ(check_qtsz(*c.k, d), !*c.message) << c.name;
        EXPECT_EQ(ui.lastText(), QString::fromUtf8(c.message)) << c.name;
        // Without this the next case could read the prompt of the one before it.
        ui.clear();
    }

    // 检查之后类别从科目表里没了：不丢下这一行，整张不存
    Qtsz d = doc();
    // Index 2 is the third line as typed, and the message says 第3行. The line without a category
    // before it is counted too, so the user finds the right one.
    d.lines[2].lb = "已删的科目";
    ui.answer(ui::vbOK);
    EXPECT_FALSE(save_qtsz(kFyzc, d));
    EXPECT_EQ(ui.lastText(), "增加失败\r第3行的“已删的科目”已不存在，请重新选择！");
    // The line for 房租 was still valid, yet nothing of the document is stored. The number 12 also
    // stays free.
    EXPECT_EQ(rows("费用支出") + rows("付款单"), 0);
    EXPECT_EQ(scalar("SELECT [新费用支出单编号] FROM [后台编号表]").toLong(), 12);
}

TEST_F(QtszSave, RedReversalNegatesAndMarksTheOriginal)
{
    ASSERT_EQ(save_qtsz(kFyzc, doc()), 12);
    const auto view = load_qtsz(kFyzc, 12, QtszLoad::View);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->stdjbh, "0000012");
    EXPECT_EQ(view->dwmc, "丙");                // 存的单位原样，不经补全
    EXPECT_EQ(view->jbr, "张三");
    // The two lines skipped by the save do not come back.
    ASSERT_EQ(view->lines.size(), 2u);
    // The stored code K-GDZC has been turned back into the name.
    EXPECT_EQ(view->lines[1].lb, "固定资产");

    // A copy is the start of a new document: it loses the number and the mark but keeps the
    // amounts with their sign.
    const auto copy = load_qtsz(kFyzc, 12, QtszLoad::Copy);
    EXPECT_TRUE(copy->stdjbh.isEmpty());
    EXPECT_TRUE(copy->hc.isEmpty());
    EXPECT_EQ(copy->lines[0].je, m("300"));

    // Loading for reversal only flips the signs and sets the mark. Nothing is written until the
    // document is saved with hcOf naming the original.
    auto hc = load_qtsz(kFyzc, 12, QtszLoad::Reverse);
    ASSERT_TRUE(hc);
    EXPECT_EQ(hc->lines[0].je, m("-300"));
    EXPECT_EQ(hc->lines[1].je, m("50.5"));
    EXPECT_EQ(hc->hc, ":红冲:");
    EXPECT_EQ(hc->bz, "一月");
    hc->hcOf = "12";                            // 打开红冲窗口的一方写的
    hc->bz += "红冲:0000012";
    ASSERT_EQ(save_qtsz(kFyzc, *hc), 13);
    // The same save also marks the original, on each of its rows. The new rows get the mark
    // appended after their own remark.
    EXPECT_EQ(scalar("SELECT group_concat([备注]) FROM [费用支出] WHERE [系统单据号]=12").toString(), "一月:红冲:,一月:红冲:");
    EXPECT_EQ(scalar("SELECT group_concat([备注] || '/' || [金额] || '/' || [合计金额]) FROM [费用支出] WHERE [系统单据号]=13")
                  .toString(),
              "一月红冲:0000012:红冲:/-300.0/-249.5,一月红冲:0000012:红冲:/50.5/-249.5");
    // −49.50 + 249.50 brings the account back to where it was before the expense.
    EXPECT_EQ(money("银行帐户", "金额", "名称", "工行"), m("200"));
    EXPECT_EQ(load_qtsz(kFyzc, 13, QtszLoad::View)->hc, ":红冲:");
    const auto reversed = load_qtsz(kFyzc, 12, QtszLoad::View);     // 原单看时：备注照旧，标记在标签上
    EXPECT_EQ(reversed->bz, "一月");
    EXPECT_EQ(reversed->hc, ":红冲:");
    // An unknown number gives an empty result.
    EXPECT_FALSE(load_qtsz(kFyzc, 99, QtszLoad::View));
}

TEST_F(QtszSave, FailedPostingOrLockRollsBackEverything)
{
    ASSERT_EQ(save_qtsz(kFyzc, doc()), 12);
    // Joins counts, remarks, numbers and balances into one text. It has to be taken after a
    // document was saved: over an empty table group_concat gives null, which would blank the whole
    // text and make the comparison worthless.
    const auto snapshot = [] {
        return scalar("SELECT (SELECT count(*) FROM [费用支出]) || '/' || (SELECT count(*) FROM [付款单]) || '/' || "
                      "(SELECT group_concat([备注]) FROM [费用支出]) || '/' || "
                      "(SELECT [新费用支出单编号] || [新付款单编号] FROM [后台编号表]) || '/' || "
                      "(SELECT group_concat([金额]) FROM [银行帐户])")
            .toString();
    };
    const QString before = snapshot();
    auto hc = load_qtsz(kFyzc, 12, QtszLoad::Reverse);
    hc->hcOf = "12";

    // 记帐改不了帐户余额：行与原单的标记都撤回
    exec("CREATE TRIGGER fail_yh BEFORE UPDATE ON [银行帐户] BEGIN SELECT RAISE(ABORT, '不能写'); END");
    ui.answer(ui::vbOK);
    EXPECT_FALSE(save_qtsz(kFyzc, *hc));
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_TRUE(ui.lastText().startsWith("ERR:"));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(g_yhzh_je(2), m("-49.5"));
    // Removed so that the next attempt can fail only because of the lock.
    exec("DROP TRIGGER fail_yh");
    ui.clear();

    // 别的进程读着：提交不了
    bool ok = true;
    {
        // The lock lasts until the end of this block, so the checks after it read the database
        // freely; that is why ok is declared outside. The short timeout spares the test the normal
        // wait and is set back to 3000 right after the save.
        fixtures::LockHolder holder(mainDbPath(), fixtures::Hold::Reading);
        dao::DBEngine().setBusyTimeout(20);
        ui.answer(ui::vbOK);
        ok = save_qtsz(kFyzc, *hc).has_value();
        dao::DBEngine().setBusyTimeout(3000);
    }
    EXPECT_FALSE(ok);
    EXPECT_TRUE(ui.lastText().startsWith("网络忙，请稍后重试!"));
    EXPECT_EQ(snapshot(), before);
    // The list in memory must not keep a balance whose posting was undone.
    EXPECT_EQ(g_yhzh_je(2), m("-49.5"));
}

} // namespace
