// 本机载入列表之后，别的电脑把名称改给了另一行（甲 K1 改名为戊，新加 甲 K2）或删掉了那一行：
// 确认（单据的检查）与保存时再认一次键入的名称。科目名称记到表里现在叫这个名称的那一行；谁也不叫它时说认不出，
// 不存。键入的单位名称说的是键入时编号框显示的那一行：它已不叫这个名称时不存、说已在别处改动。
// 凭证的单位是科目窗口选来的那一行，按编号认。
#include "accounting/qtsz.h"
#include "accounting/skfkd.h"
#include "accounting/voucher.h"
#include "accounting_fixture.h"
#include "data/lookups.h"
#include "fixtures/lockholder.h"
#include <functional>

namespace {

// The builders are static so that the parameter lambdas further down can call them without a
// fixture object.
struct TypedNames : accounting_test::Chart {
    static Skfkd receipt()
    {
        Skfkd d;
        d.rq = "2006年01月05日";
        d.dwlx = "客户";
        d.dwmc = "甲";
        d.dwbh = get_khbh("甲");      // 键入名称时窗口从列表认出的编号
        // Which box was typed in, the text typed, and the code shown at that moment. The last one
        // says which row the user meant, even if the name moves later.
        d.typed = {lists::TypedBox::Name, "甲", d.dwbh};
        d.jbr = "张三";
        d.lines = {{"现金", "a", m("50")}};
        return d;
    }
    // 确认：检查（认出键入的名称现在的那一行）然后保存
    static bool checkAndSave()
    {
        // Both calls work on the same document, so whatever the check settles in it is what gets
        // saved; a failed check skips the save.
        Skfkd d = receipt();
        return check_skfkd(kSkd, d) && save_skfkd(kSkd, d);
    }
    // 第 2 行：科目 zz 下的 mx；单位行是科目窗口选来的 dwbh
    static Jzpz voucher(const char* zz, const char* mx, const char* dwlx, const char* dwbh = "")
    {
        Jzpz v;
        v.rq = "2006年01月05日";
        v.gh = "ADMIN";
        v.lines = {{"a", "资产类", "现金", m("5"), m("0"), ""}, {"b", zz, mx, m("0"), m("5"), dwlx, dwbh}};
        return v;
    }
};

// Afterwards K1 is called 戊 and 甲 belongs to the new row K2.
const QStringList kRenameCustomer = {"UPDATE [客户信息] SET [客户]='戊' WHERE [客户编号]='K1'",
                                     "INSERT INTO [客户信息]([客户],[客户编号],[未分配款],[总收款]) VALUES ('甲','K2',0,0)"};
// The name 房租 passes from K-FZ to K-FZ2, so a save that trusted the loaded list would store K-FZ.
const QStringList kRenameAccount = {
    "UPDATE [类别] SET [类别]='旧房租' WHERE [项目]='会计科目' AND [类别编号]='K-FZ'",
    "INSERT INTO [类别]([类别],[类别编号],[类别使用],[类别层次],[项目]) VALUES ('房租','K-FZ2',0,3,'会计科目')"};

struct Renamed {
    const char* name;
    QStringList elsewhere;
    std::function<bool()> save;
    // Owns its text because one of the queries is put together from a field name at run time.
    std::string stored;     // 读存下的代码
    const char* expected;
};
struct RenamedElsewhere : TypedNames, ::testing::WithParamInterface<Renamed> {};

TEST_P(RenamedElsewhere, TheNameIsSavedWithTheCodeOfTheRowNowNamedSo)
{
    const Renamed& c = GetParam();
    // Changes the table from another process; the lists loaded here still show the old names when
    // the save begins.
    fixtures::otherProcess(mainDbPath(), c.elsewhere);
    EXPECT_TRUE(c.save());
    EXPECT_EQ(ui.pending(), 0);
    EXPECT_EQ(scalar(QString::fromStdString(c.stored)).toString(), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Saves, RenamedElsewhere,
    ::testing::Values(
        Renamed{"voucher_account", kRenameAccount, [] { return save_jzpz(TypedNames::voucher("费用合计", "房租", "")).has_value(); },
                "SELECT [明细科目] FROM [记帐凭证] WHERE [摘要]='b'", "K-FZ2"},
        Renamed{"expense", kRenameAccount, [] { return save_qtsz(kFyzc, TypedNames::cashExpense()).has_value(); },
                "SELECT [" + kFyzc.categoryField.toStdString() + "] FROM [费用支出]", "K-FZ2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TypedNames, AReceiptForACustomerNameGivenToAnotherRowIsRefused)
{
    fixtures::otherProcess(mainDbPath(), kRenameCustomer);
    ui.expectBox("输入的客户已在别处改动，没有保存，请重新核对。");
    EXPECT_FALSE(checkAndSave());
    EXPECT_EQ(ui.pending(), 0);
    EXPECT_EQ(rows("收款单"), 0);
    // The amount K1 started with is untouched, and K2 has received nothing either.
    EXPECT_EQ(money("客户信息", "总收款", "客户编号", "K1"), m("100"));
    EXPECT_EQ(money("客户信息", "总收款", "客户编号", "K2"), m("0"));
    EXPECT_EQ(g_kh_mc(g_khxx.find(&Kh::bh, "K1")), "戊");      // 列表跟上了表：再键入甲时编号框显示 K2
}

// 凭证的单位是科目窗口选来的那一行：名称给了别人之后也记在它名下
TEST_F(TypedNames, AVoucherPostsToThePickedPartnerWhateverItIsNowCalled)
{
    fixtures::otherProcess(mainDbPath(), kRenameCustomer);
    ASSERT_TRUE(save_jzpz(voucher("应收款合计", "甲", "客户", "K1")));
    EXPECT_EQ(scalar("SELECT [明细科目] FROM [记帐凭证] WHERE [单位类型]='客户'").toString(), "K1");
    // Saving the voucher also writes a receipt. The joined codes being just "K1" shows there is
    // one such row and that it carries the picked code.
    EXPECT_EQ(scalar("SELECT group_concat([单位编号]) FROM [收款单] WHERE [单位类型]='客户'").toString(), "K1");
}

// The change made elsewhere leaves no row with the typed name; says is the part of the failure
// message naming the line and the name.
struct Gone {
    const char* name;
    const char* elsewhere;
    std::function<bool()> save;
    const char* says;
};
struct GoneElsewhere : TypedNames, ::testing::WithParamInterface<Gone> {};

TEST_P(GoneElsewhere, ANameNoRowHoldsAnyMoreIsRefusedAndNothingIsStored)
{
    const Gone& c = GetParam();
    fixtures::otherProcess(mainDbPath(), {QString::fromUtf8(c.elsewhere)});
    ui.expectBox("增加失败");
    EXPECT_FALSE(c.save());
    EXPECT_TRUE(ui.lastText().contains(QString::fromUtf8(c.says))) << ui.lastText().toStdString();
    // Adds up three tables, so a save that got only partway would be seen too.
    EXPECT_EQ(scalar("SELECT (SELECT count(*) FROM [记帐凭证])+(SELECT count(*) FROM [费用支出])+(SELECT count(*) FROM [收款单])")
                  .toInt(),
              0);
}

INSTANTIATE_TEST_SUITE_P(
    Saves, GoneElsewhere,
    ::testing::Values(Gone{"voucher_customer", "DELETE FROM [客户信息] WHERE [客户编号]='K1'",
                           [] { return save_jzpz(TypedNames::voucher("应收款合计", "甲", "客户", "K1")).has_value(); },
                           "第2行的“甲”已不存在"},
                      Gone{"expense", "UPDATE [类别] SET [类别]='旧房租' WHERE [项目]='会计科目' AND [类别编号]='K-FZ'",
                           [] { return save_qtsz(kFyzc, TypedNames::cashExpense()).has_value(); }, "第1行的“房租”已不存在"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
