// 运行合计的增量：表里那一行按增量改（别的电脑同时记的也算），列表取新数；没有这一行时不改；
// 调用方回滚时表与列表都回到原样
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "data/lists_totals.h"
#include "data/lists_wldw.h"
#include "data/lists_yhzh.h"
#include "lists_fixture.h"
#include "support/money.h"

namespace {

using dao::Money;

// Seeds the four tables and loads them into the cached lists before each test, so list position 1
// is K1 and position 2 is K2. Loading here matters: whatever a test later changes through otherPc
// is unknown to the lists.
struct Totals : liststest::ListsTest {
    void SetUp() override
    {
        exec("INSERT INTO [客户信息]([客户],[客户编号],[总金额],[总去零金额]) VALUES ('甲','K1',500,1),('乙','K2',0,0)");
        exec("INSERT INTO [供应商信息]([供应商],[供应商编号],[总金额]) VALUES ('丙','G1',20)");
        exec("INSERT INTO [往来单位信息]([往来单位],[往来单位编号],[收入]) VALUES ('丁','W1',5)");
        exec("INSERT INTO [银行帐户]([编号],[名称],[金额]) VALUES ('1','现金',100),('2','工行',200)");
        ASSERT_TRUE(load_khxx() && load_gysxx() && load_wldwxx() && load_yhzh());
    }
    // Reads one field straight from the table, past the cached list, so table and list can be
    // checked apart. Table and column names cannot be bound as parameters and are put in with arg;
    // the key is bound to the question mark.
    static Money stored(const char* table, const char* field, const char* keyField, const char* key)
    {
        return scalar(QStringLiteral("SELECT [%1] FROM [%2] WHERE [%3]=?")
                          .arg(QString::fromUtf8(field), QString::fromUtf8(table), QString::fromUtf8(keyField)),
                      {key})
            .toMoney();
    }
};

TEST_F(Totals, AddToTheRowAndRefreshTheEntry)
{
    // Runs after the lists were loaded: they still hold 500 and 200 while the table holds 550 and
    // 201. A result worked out from the cached values would give 512.5 and -100 below.
    otherPc("UPDATE [客户信息] SET [总金额]=[总金额]+50 WHERE [客户编号]='K1';"
            "UPDATE [银行帐户] SET [金额]=[金额]+1 WHERE [名称]='工行'");
    bool found[5] = {};
    ASSERT_TRUE(dao::guarded(dao::Writes, [&] {
        // The key is typed in lower case and still finds K1. Both fields change in one call: 550 +
        // 12.5 = 562.5 and 1 - 0.25 = 0.75.
        found[0] = add_to_totals(g_khxx, &Kh::bh, "k1", {{&Kh::zje, m("12.5")}, {&Kh::zqlje, m("-0.25")}});
        found[1] = add_to_totals(g_gysxx, &Gys::bh, "G1", {{&Gys::zje, m("-20")}});
        found[2] = add_to_totals(g_wldwxx, &Wldw::bh, "W1", {{&Wldw::sr, m("0.0001")}});
        found[3] = add_to_totals(g_yhzh, &Yhzh::mc, "工行", {{&Yhzh::je, m("-300")}});
        // No row has this code, so the call returns false; the row count below shows that none is
        // inserted.
        found[4] = add_to_totals(g_khxx, &Kh::bh, "NOBODY", {{&Kh::zje, m("1")}});
    }));
    EXPECT_TRUE(found[0] && found[1] && found[2] && found[3]);
    EXPECT_FALSE(found[4]);
    EXPECT_EQ(stored("客户信息", "总金额", "客户编号", "K1"), m("562.5"));
    EXPECT_EQ(stored("客户信息", "总去零金额", "客户编号", "K1"), m("0.75"));
    EXPECT_EQ(stored("供应商信息", "总金额", "供应商编号", "G1"), m("0"));
    EXPECT_EQ(stored("往来单位信息", "收入", "往来单位编号", "W1"), m("5.0001"));
    // 201 - 300 = -99: a balance may go below zero.
    EXPECT_EQ(stored("银行帐户", "金额", "名称", "工行"), m("-99"));
    EXPECT_EQ(g_kh_zje(1), m("562.5"));
    EXPECT_EQ(g_kh_zqlje(1), m("0.75"));
    EXPECT_EQ(g_gys_zje(1), m("0"));
    EXPECT_EQ(g_wldw_sr(1), m("5.0001"));
    EXPECT_EQ(g_yhzh_je(2), m("-99"));
    EXPECT_EQ(g_kh_zje(2), m("0"));
    EXPECT_EQ(rows("客户信息"), 2);
    EXPECT_TRUE(ui.shown().isEmpty());
}

TEST_F(Totals, CallerRollbackRestoresTableAndList)
{
    auto& eng = dao::DBEngine();
    eng.beginTrans();
    // The guarded write runs inside the transaction opened above, so its success does not commit.
    // The list shows 7 at once, and the outer rollback has to bring back 0 in both places.
    ASSERT_TRUE(dao::guarded(dao::Writes, [&] { add_to_totals(g_khxx, &Kh::bh, "K2", {{&Kh::zje, m("7")}}); }));
    EXPECT_EQ(g_kh_zje(2), m("7"));
    eng.rollback();
    EXPECT_EQ(stored("客户信息", "总金额", "客户编号", "K2"), m("0"));
    EXPECT_EQ(g_kh_zje(2), m("0"));
}

} // namespace
