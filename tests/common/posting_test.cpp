// 收款、付款与去零的记帐：取号、写行、按规则改合计与余额、失败告诉调用方、回滚后列表重新载入
#include "common/numbers.h"
#include "common/posting.h"
#include "data/lists_fixture.h"
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "data/lists_wldw.h"
#include "data/lists_yhzh.h"
#include "support/money.h"

namespace {

using dao::Money;

const QDateTime kWhen(QDate(2006, 1, 5), QTime(10, 0));

struct Posting : liststest::ListsTest {
    void SetUp() override
    {
        exec("INSERT INTO [客户信息]([客户],[客户编号],[未分配款],[总收款]) VALUES ('甲','K1',10,100),('乙','K2',0,0)");
        exec("INSERT INTO [供应商信息]([供应商],[供应商编号],[未分配款],[总付款]) VALUES ('丙','G1',20,200)");
        exec("INSERT INTO [往来单位信息]([往来单位],[往来单位编号],[收入],[支出]) VALUES ('丁','W1',5,6)");
        exec("INSERT INTO [银行帐户]([编号],[名称],[金额]) VALUES ('1','现金',100),('2','工行',200)");
        ASSERT_TRUE(load_khxx() && load_gysxx() && load_wldwxx() && load_yhzh());
    }
    static long long counter(const char* field)
    {
        return scalar(QStringLiteral("SELECT [%1] FROM [后台编号表]").arg(QString::fromUtf8(field))).toLong();
    }
    static Money money(const char* table, const char* field, const char* keyField, const char* key)
    {
        return scalar(QStringLiteral("SELECT [%1] FROM [%2] WHERE [%3]=?")
                          .arg(QString::fromUtf8(field), QString::fromUtf8(table), QString::fromUtf8(keyField)),
                      {key})
            .toMoney();
    }
    // 表里的各运行合计：客户 K1 未分配款、总收款，供应商 G1 未分配款、总付款，往来单位 W1 收入、支出
    static std::vector<Money> totals()
    {
        return {money("客户信息", "未分配款", "客户编号", "K1"), money("客户信息", "总收款", "客户编号", "K1"),
                money("供应商信息", "未分配款", "供应商编号", "G1"), money("供应商信息", "总付款", "供应商编号", "G1"),
                money("往来单位信息", "收入", "往来单位编号", "W1"), money("往来单位信息", "支出", "往来单位编号", "W1")};
    }
    // 同样的合计，取自缓存列表
    static std::vector<Money> cachedTotals()
    {
        return {g_kh_wfpk(1), g_kh_zsk(1), g_gys_wfpk(1), g_gys_zfk(1), g_wldw_sr(1), g_wldw_zc(1)};
    }
};

TEST_F(Posting, DrawsTheNextNumberAndWritesTheRow)
{
    exec("UPDATE [后台编号表] SET [新收款单编号]=41, [新付款单编号]=7");
    ASSERT_TRUE(add_skd("K1", "客户", "其它收入", m("12.5"), "其它收入：房租", kWhen, "现金", false, "D9", "ADMIN"));
    EXPECT_EQ(counter("新收款单编号"), 42);
    EXPECT_EQ(counter("新付款单编号"), 7);
    dao::Recordset rs = openMain().openRecordset("SELECT * FROM [收款单]", dao::dbOpenSnapshot);
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs["收款单编号"].toLong(), 41);
    EXPECT_EQ(rs["日期"].toString(), "2006-01-05 10:00:00");
    EXPECT_EQ(rs["单位编号"].toString(), "K1");
    EXPECT_EQ(rs["单位类型"].toString(), "客户");
    EXPECT_EQ(rs["收款金额"].toMoney(), m("12.5"));
    EXPECT_EQ(rs["备注"].toString(), "其它收入：房租");
    EXPECT_EQ(rs["银行帐户"].toString(), "现金");
    EXPECT_EQ(rs["单据类型"].toString(), "其它收入");
    EXPECT_EQ(rs["单据号"].toString(), "D9");
    EXPECT_EQ(rs["经手人"].toString(), "ADMIN");
    EXPECT_EQ(djbh_text(rs["收款单编号"].toLong()), "0000041");

    ASSERT_TRUE(add_fkd("", "", "费用支出", m("3"), "费用支出：水费", kWhen, "现金", false, "E1", "ADMIN"));
    EXPECT_EQ(scalar("SELECT [付款单编号] FROM [付款单]").toLong(), 7);
    EXPECT_EQ(scalar("SELECT [付款金额] FROM [付款单]").toMoney(), m("3"));
    EXPECT_EQ(counter("新付款单编号"), 8);

    // 空的计数器读作 0
    for (const char* empty : {"NULL", "''"}) {
        exec(QStringLiteral("UPDATE [后台编号表] SET [新收款单编号]=%1").arg(QString::fromLatin1(empty)));
        ASSERT_TRUE(add_skd("", "", "其它收入", m("1"), "", kWhen, "现金", false, "", ""));
        EXPECT_EQ(scalar("SELECT [收款单编号] FROM [收款单] ORDER BY rowid DESC LIMIT 1").toLong(), 0);
        EXPECT_EQ(counter("新收款单编号"), 1);
    }
    EXPECT_EQ(djbh_text(0), "0000000");
    EXPECT_EQ(djbh_text(1234567), "1234567");
    EXPECT_TRUE(ui.shown().isEmpty());
}

TEST(ZeroPadded, PadsToTheWidthAndNeverCuts)
{
    const struct {
        qint64 n;
        int width;
        const char* shown;
    } cases[] = {{5, 7, "0000005"},          {0, 7, "0000000"},   {12345678, 7, "12345678"},
                 {5, 8, "00000005"},         {42, 0, "42"},       {-5, 7, "-000005"},
                 {9223372036854775807LL, 7, "9223372036854775807"}};
    for (const auto& c : cases) EXPECT_EQ(zero_padded(c.n, c.width), c.shown) << c.n << " " << c.width;
}

TEST_F(Posting, ZeroAmountWritesNothing)
{
    EXPECT_TRUE(add_skd("K1", "客户", "应收款", m("0"), "收款单：", kWhen, "现金", true, "", ""));
    EXPECT_TRUE(add_fkd("G1", "供应商", "应付款", m("0"), "付款单：", kWhen, "现金", true, "", ""));
    EXPECT_TRUE(add_qljl("K1", "客户", m("0"), kWhen, 5, ""));
    EXPECT_EQ(rows("收款单") + rows("付款单") + rows("去零记录"), 0);
    EXPECT_EQ(counter("新收款单编号"), 1);
    EXPECT_EQ(counter("新付款单编号"), 1);
    EXPECT_EQ(totals(), cachedTotals());
    EXPECT_EQ(money("银行帐户", "金额", "名称", "现金"), m("100"));
}

TEST_F(Posting, OnlyBackOfficeReceivablesAndPayablesMovePartnerTotals)
{
    struct Case {
        bool receipt;
        const char* dwbh;
        const char* dwlx;
        const char* djlx;
        const char* bz;
        const char* amount;
        std::vector<const char*> moved;     // 客户 未分配款、总收款，供应商 未分配款、总付款，往来 收入、支出
    };
    const Case cases[] = {
        {true, "K1", "客户", "应收款", "收款单：定金", "30", {"30", "30", "0", "0", "0", "0"}},
        {true, "k1", "客户", "应收款", "收款单：", "1", {"1", "1", "0", "0", "0", "0"}},          // 代码不分大小写
        {true, "K1", "客户", "应收款", "批发单：前台收款", "30", {"0", "0", "0", "0", "0", "0"}},
        {true, "K1", "客户", "其它收入", "其它收入：", "30", {"0", "0", "0", "0", "0", "0"}},
        {true, "K1", "客户", "记帐凭证", "记帐凭证：", "30", {"0", "0", "0", "0", "0", "0"}},
        {true, "K1", "客户", "应收款", "收款单：", "-12.5", {"-12.5", "-12.5", "0", "0", "0", "0"}},
        {true, "G1", "供应商", "应收款", "收款单：退款", "8", {"0", "0", "-8", "-8", "0", "0"}},
        {true, "W1", "往来单位", "应收款", "收款单：", "100", {"0", "0", "0", "0", "0", "100"}},
        {true, "前台零售", "零售", "应收款", "零售：前台收款", "50", {"0", "0", "0", "0", "0", "0"}},
        {false, "G1", "供应商", "应付款", "付款单：", "40", {"0", "0", "40", "40", "0", "0"}},
        {false, "G1", "供应商", "应付款", "进货单：前台付款", "40", {"0", "0", "0", "0", "0", "0"}},
        {false, "G1", "供应商", "应收款", "付款单：", "40", {"0", "0", "0", "0", "0", "0"}},
        {false, "K1", "客户", "应付款", "付款单：退货款", "7", {"-7", "-7", "0", "0", "0", "0"}},
        {false, "W1", "往来单位", "应付款", "付款单：", "100", {"0", "0", "0", "0", "100", "0"}},
        {false, "W1", "往来单位", "费用支出", "费用支出：", "100", {"0", "0", "0", "0", "0", "0"}},
    };
    for (const Case& c : cases) {
        const std::vector<Money> before = totals();
        const auto post = c.receipt ? &add_skd : &add_fkd;
        ASSERT_TRUE(post(QString::fromUtf8(c.dwbh), QString::fromUtf8(c.dwlx), QString::fromUtf8(c.djlx), m(c.amount),
                         QString::fromUtf8(c.bz), kWhen, QString(), false, QString(), QString()))
            << c.bz;
        const std::vector<Money> after = totals();
        for (size_t f = 0; f < after.size(); ++f)
            EXPECT_EQ(after[f] - before[f], m(c.moved[f])) << c.dwlx << ' ' << c.djlx << ' ' << c.bz << " field " << f;
        EXPECT_EQ(cachedTotals(), after) << c.bz;
    }
    EXPECT_EQ(money("银行帐户", "金额", "名称", "现金"), m("100"));   // 标志为假：余额不动
    EXPECT_EQ(money("客户信息", "未分配款", "客户编号", "K2"), m("0"));
    EXPECT_TRUE(ui.shown().isEmpty());
    // 没有这个客户（别的电脑删了）：合计改不了，整笔不记
    const long long receipts = rows("收款单");
    ui.expectBox("ERR:客户 NOBODY 已不存在");
    EXPECT_FALSE(add_skd("NOBODY", "客户", "应收款", m("5"), "收款单：", kWhen, QString(), false, QString(), QString()));
    EXPECT_EQ(rows("收款单"), receipts);
}

TEST_F(Posting, AccountBalanceMovesOnlyWhenAsked)
{
    ASSERT_TRUE(add_skd("", "", "其它收入", m("25.25"), "其它收入：", kWhen, "现金", true, "", ""));
    ASSERT_TRUE(add_fkd("", "", "费用支出", m("50"), "费用支出：", kWhen, "工行", true, "", ""));
    ASSERT_TRUE(add_fkd("", "", "费用支出", m("50"), "费用支出：", kWhen, "工行", false, "", ""));
    ui.expectBox("ERR:银行帐户 没有的帐户 已不存在");       // 没有的帐户：余额改不了，整笔不记
    EXPECT_FALSE(add_skd("", "", "其它收入", m("9"), "其它收入：", kWhen, "没有的帐户", true, "", ""));
    EXPECT_EQ(money("银行帐户", "金额", "名称", "现金"), m("125.25"));
    EXPECT_EQ(money("银行帐户", "金额", "名称", "工行"), m("150"));
    EXPECT_EQ(g_yhzh_je(1), m("125.25"));
    EXPECT_EQ(g_yhzh_je(2), m("150"));
    EXPECT_EQ(rows("付款单"), 2);
    EXPECT_EQ(rows("收款单"), 1);
}

// 两台电脑记同一个客户、同一个帐户：另一台（自己的连接）记的帐不被这边的旧缓存盖掉，缓存跟上表里的数
TEST_F(Posting, TwoWorkstationsPostingToTheSameCustomerBothCount)
{
    otherPc("UPDATE [客户信息] SET [未分配款]=[未分配款]+50, [总收款]=[总收款]+50 WHERE [客户编号]='K1';"
            "UPDATE [银行帐户] SET [金额]=[金额]+50 WHERE [名称]='现金'");
    ASSERT_TRUE(add_skd("K1", "客户", "应收款", m("100"), "收款单：", kWhen, "现金", true, "", ""));
    EXPECT_EQ(money("客户信息", "未分配款", "客户编号", "K1"), m("160"));
    EXPECT_EQ(money("客户信息", "总收款", "客户编号", "K1"), m("250"));
    EXPECT_EQ(money("银行帐户", "金额", "名称", "现金"), m("250"));
    EXPECT_EQ(g_kh_wfpk(1), m("160"));
    EXPECT_EQ(g_kh_zsk(1), m("250"));
    EXPECT_EQ(g_yhzh_je(1), m("250"));

    // 这边再保存整张客户表（改了别的客户）也不碰运行合计
    otherPc("UPDATE [客户信息] SET [未分配款]=[未分配款]+1 WHERE [客户编号]='K1'");
    g_khxx.edit(2).dh = "88";
    ASSERT_TRUE(save_khxx());
    EXPECT_EQ(money("客户信息", "未分配款", "客户编号", "K1"), m("161"));
}

TEST_F(Posting, CallerRollbackUndoesThePostingAndReloadsTheLists)
{
    auto& eng = dao::DBEngine();
    eng.beginTrans();
    ASSERT_TRUE(add_skd("K1", "客户", "应收款", m("100"), "收款单：", kWhen, "现金", true, "", ""));
    ASSERT_TRUE(add_fkd("W1", "往来单位", "应付款", m("3"), "付款单：", kWhen, "工行", true, "", ""));
    EXPECT_EQ(g_kh_wfpk(1), m("110"));
    EXPECT_EQ(g_yhzh_je(1), m("200"));
    EXPECT_EQ(g_wldw_sr(1), m("8"));
    eng.rollback();
    EXPECT_EQ(rows("收款单") + rows("付款单"), 0);
    EXPECT_EQ(counter("新收款单编号"), 1);
    EXPECT_EQ(counter("新付款单编号"), 1);
    EXPECT_EQ(money("客户信息", "未分配款", "客户编号", "K1"), m("10"));
    EXPECT_EQ(g_kh_wfpk(1), m("10"));
    EXPECT_EQ(g_kh_zsk(1), m("100"));
    EXPECT_EQ(g_yhzh_je(1), m("100"));
    EXPECT_EQ(g_yhzh_je(2), m("200"));
    EXPECT_EQ(g_wldw_sr(1), m("5"));
}

// 记帐失败：显示约定的消息、返回 false、什么也没写；调用方据此回滚它自己的单据
TEST_F(Posting, FailureIsReportedAndLeavesNothingBehind)
{
    exec("CREATE TRIGGER [拒绝] BEFORE UPDATE OF [未分配款] ON [客户信息] BEGIN SELECT RAISE(ABORT,'不许'); END");
    auto& eng = dao::DBEngine();
    eng.beginTrans();
    exec("INSERT INTO [其它收入]([系统单据号],[金额]) VALUES (1,100)");
    ui.expectBox("ERR:");
    const bool ok = add_skd("K1", "客户", "应收款", m("100"), "收款单：", kWhen, "现金", true, "", "");
    EXPECT_FALSE(ok);
    if (!ok) eng.rollback();
    else eng.commitTrans();
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_TRUE(ui.lastText().startsWith("ERR:"));
    EXPECT_EQ(ui.shown().first().title, "提示");
    EXPECT_EQ(rows("其它收入") + rows("收款单"), 0);
    EXPECT_EQ(counter("新收款单编号"), 1);
    EXPECT_EQ(money("银行帐户", "金额", "名称", "现金"), m("100"));
    EXPECT_EQ(g_yhzh_je(1), m("100"));
    EXPECT_EQ(g_kh_wfpk(1), m("10"));

    // 计数器到了 32 位的上限：溢出，不记
    ui.clear();
    exec("UPDATE [后台编号表] SET [新付款单编号]=2147483647");
    ui.expectBox("ERR:溢出。");
    EXPECT_FALSE(add_fkd("", "", "费用支出", m("1"), "", kWhen, "现金", false, "", ""));
    EXPECT_EQ(ui.lastText(), "ERR:溢出。\rerr.numer:6");
    EXPECT_EQ(rows("付款单"), 0);
    EXPECT_EQ(counter("新付款单编号"), 2147483647);

    ui.clear();
    exec("CREATE TRIGGER [拒绝去零] BEFORE INSERT ON [去零记录] BEGIN SELECT RAISE(ABORT,'不许'); END");
    ui.expectBox("ERR:");
    EXPECT_FALSE(add_qljl("K1", "客户", m("0.5"), kWhen, 3, ""));
    EXPECT_EQ(ui.shown().size(), 1);
}

TEST_F(Posting, RoundingOffWritesOneRowAndDrawsNoNumber)
{
    ASSERT_TRUE(add_qljl("K1", "客户", m("-0.3"), kWhen, 9000001, "ADMIN"));
    dao::Recordset rs = openMain().openRecordset("SELECT * FROM [去零记录]", dao::dbOpenSnapshot);
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs["日期"].toString(), "2006-01-05 10:00:00");
    EXPECT_EQ(rs["单位编号"].toString(), "K1");
    EXPECT_EQ(rs["单位类型"].toString(), "客户");
    EXPECT_EQ(rs["去零金额"].toMoney(), m("-0.3"));
    EXPECT_EQ(rs["单据编号"].toLong(), 9000001);
    EXPECT_EQ(rs["经手人"].toString(), "ADMIN");
    EXPECT_EQ(rows("去零记录"), 1);
    EXPECT_EQ(counter("新收款单编号"), 1);
    EXPECT_EQ(totals(), cachedTotals());
    EXPECT_EQ(g_kh_wfpk(1), m("10"));
}

// 导入用的批量形式：同样的一串记帐，逐笔调用过程与经批量（一个事务里、最后 finish）留下的行、编号、
// 计数器、合计与余额一样
TEST_F(Posting, ABatchLeavesWhatTheSingleProceduresLeave)
{
    exec("UPDATE [后台编号表] SET [新收款单编号]=41, [新付款单编号]=NULL");
    struct Step {
        char kind;              // s 收款，f 付款，q 去零
        const char *dwbh, *dwlx, *djlx, *amount, *bz;
        bool gxye;
    };
    const Step steps[] = {
        {'s', "前台零售", "零售", "应收款", "10.5", "零售：前台收款", false},
        {'s', "K1", "客户", "应收款", "30", "批发单：前台收款", false},
        {'q', "K1", "客户", "", "0.3", "", false},
        {'f', "G1", "供应商", "应付款", "40", "进货单：前台付款", false},
        {'s', "K1", "客户", "应收款", "0", "批发单：前台收款", false},         // 金额 0：不取号
        {'s', "K1", "客户", "应收款", "12", "收款单：", true},                 // 改合计与余额：自己的一层
        {'f', "W1", "往来单位", "应付款", "7", "付款单：", false},
        {'s', "前台零售", "零售", "应收款", "-2", "零售：前台收款", false},
    };
    auto content = [&] {
        QStringList out;
        for (const char* sql : {"SELECT [收款单编号],[单位编号],[收款金额],[备注],[银行帐户],[单据号] FROM [收款单] ORDER BY rowid",
                                "SELECT [付款单编号],[单位编号],[付款金额],[备注] FROM [付款单] ORDER BY rowid",
                                "SELECT [单位编号],[去零金额],[单据编号] FROM [去零记录] ORDER BY rowid",
                                "SELECT [新收款单编号],[新付款单编号] FROM [后台编号表]"}) {
            dao::Recordset rs = openMain().openRecordset(QString::fromUtf8(sql), dao::dbOpenSnapshot);
            for (; !rs.eof(); rs.moveNext()) {
                QStringList row;
                for (int i = 0; i < rs.fieldCount(); ++i) row << rs.field(i).toString();
                out << row.join('|');
            }
        }
        for (const Money& t : totals()) out << t.toString();
        out << money("银行帐户", "金额", "名称", "现金").toString();
        return out;
    };
    auto& eng = dao::DBEngine();
    eng.beginTrans();
    int i = 0;
    for (const Step& st : steps) {
        const QString djh = QString::number(++i);
        const bool ok = st.kind == 'q'
            ? add_qljl(st.dwbh, st.dwlx, m(st.amount), kWhen, i, "")
            : (st.kind == 's' ? &add_skd : &add_fkd)(st.dwbh, st.dwlx, st.djlx, m(st.amount), st.bz, kWhen, "现金",
                                                     st.gxye, djh, "");
        ASSERT_TRUE(ok) << i;
    }
    const QStringList single = content();
    eng.rollback();

    eng.beginTrans();
    {
        dao::Database db = openMain();
        PostingBatch batch(db);
        i = 0;
        for (const Step& st : steps) {
            const QString djh = QString::number(++i);
            const bool ok = st.kind == 'q'
                ? batch.add_qljl(st.dwbh, st.dwlx, m(st.amount), kWhen, i, "")
                : (batch.*(st.kind == 's' ? &PostingBatch::add_skd : &PostingBatch::add_fkd))(
                      st.dwbh, st.dwlx, st.djlx, m(st.amount), st.bz, kWhen, "现金", st.gxye, djh, "");
            ASSERT_TRUE(ok) << i;
        }
        EXPECT_TRUE(batch.finish());
    }
    eng.commitTrans();
    EXPECT_EQ(content(), single);
    EXPECT_EQ(counter("新收款单编号"), 45);
    EXPECT_EQ(counter("新付款单编号"), 2);
    EXPECT_EQ(cachedTotals(), totals());
    EXPECT_TRUE(ui.shown().isEmpty());
}

// 批量里一笔失败（取不到号，改合计的一笔改不了）：同样的消息与 false，这一笔什么也没写、不用掉编号，
// 之前攒着的行还在；后面的笔接着用那个编号
TEST_F(Posting, ABatchPostingThatFailsIsReportedAndUsesNoNumber)
{
    exec("UPDATE [后台编号表] SET [新付款单编号]=2147483646");
    auto& eng = dao::DBEngine();
    eng.beginTrans();
    {
        dao::Database db = openMain();
        PostingBatch batch(db);
        EXPECT_TRUE(batch.add_skd("K1", "客户", "应收款", m("5"), "批发单：前台收款", kWhen, "", false, "", ""));
        ui.expectBox("ERR:");
        EXPECT_FALSE(batch.add_skd("K9", "客户", "应收款", m("5"), "收款单：", kWhen, "", false, "7", ""));
        EXPECT_EQ(batch.failedDocument(), "7");
        // 计数器到了 32 位的上限：最后一个号还能用，再往下溢出
        EXPECT_TRUE(batch.add_fkd("G1", "供应商", "应付款", m("1"), "进货单：前台付款", kWhen, "", false, "", ""));
        ui.expectBox("ERR:溢出。");
        EXPECT_FALSE(batch.add_fkd("G1", "供应商", "应付款", m("1"), "进货单：前台付款", kWhen, "", false, "", ""));
        EXPECT_TRUE(batch.finish());
    }
    eng.commitTrans();
    EXPECT_EQ(ui.shown().size(), 2);
    EXPECT_EQ(ui.shown()[1].text, "ERR:溢出。\rerr.numer:6");
    EXPECT_EQ(scalar("SELECT group_concat([收款单编号]||[单位编号]) FROM [收款单]").toString(), "1K1");
    EXPECT_EQ(scalar("SELECT [付款单编号] FROM [付款单]").toLong(), 2147483646);
    EXPECT_EQ(rows("付款单"), 1);
    EXPECT_EQ(counter("新收款单编号"), 2);
    EXPECT_EQ(counter("新付款单编号"), 2147483647);

    // 没有计数器的行：3021，不写
    exec("DELETE FROM [后台编号表]");
    dao::Database db = openMain();
    PostingBatch batch(db);
    ui.expectBox("ERR:无当前记录。");
    EXPECT_FALSE(batch.add_skd("K1", "客户", "应收款", m("5"), "批发单：前台收款", kWhen, "", false, "", ""));
    EXPECT_TRUE(batch.finish());
    EXPECT_EQ(rows("收款单"), 1);
}

// 攒着的一行写不进：错误在写进它那一批时才报（攒满一批的那笔、本表其后改合计的一笔、finish() 报消息与 false），
// 说出的单据是那一行的，不是报错的那一笔的；调用方回滚后什么也没留下
TEST_F(Posting, ABatchedRowThatCannotBeWrittenFailsWhenItsBatchIsWritten)
{
    for (const char* table : {"收款单", "去零记录"})
        exec(QStringLiteral("CREATE TRIGGER [拒绝%1] BEFORE INSERT ON [%1] WHEN NEW.[单位编号]='坏' "
                            "BEGIN SELECT RAISE(ABORT,'不许'); END").arg(QString::fromUtf8(table)));
    enum Where { AtFinish, WhenTheBatchFills, AtAPostingThatMovesTotals };
    struct Case {
        bool rounding;      // 去零，否则收款
        int before, after;  // 坏行之前与之后先加的好行
        Where where;
    };
    const Case cases[] = {
        {false, 2, 3, AtFinish},
        {true, 2, 3, AtFinish},
        {false, 10, 52, WhenTheBatchFills},     // 第 64 行满一批，坏行是第 11 行
        {true, 10, 52, WhenTheBatchFills},
        {false, 0, 62, WhenTheBatchFills},
        {false, 2, 3, AtAPostingThatMovesTotals},
    };
    auto& eng = dao::DBEngine();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rounding << ' ' << c.before << ' ' << c.where);
        const long long before = counter("新收款单编号");
        eng.beginTrans();
        {
            dao::Database db = openMain();
            PostingBatch batch(db);
            int document = 0;       // 每笔一张单据：1、2、3…
            auto add = [&](const char* dwbh) {
                ++document;
                return c.rounding ? batch.add_qljl(dwbh, "客户", m("0.5"), kWhen, document, "")
                                  : batch.add_skd(dwbh, "客户", "应收款", m("5"), "批发单：前台收款", kWhen, "", false,
                                                  QString::number(document), "");
            };
            for (int i = 0; i < c.before; ++i) EXPECT_TRUE(add("K1"));
            EXPECT_TRUE(add("坏"));
            for (int i = 0; i < c.after; ++i) EXPECT_TRUE(add("K1"));
            ui.expectBox("ERR:");
            if (c.where == AtFinish) {
                EXPECT_FALSE(batch.finish());
            } else {
                EXPECT_FALSE(c.where == WhenTheBatchFills
                                 ? add("K1")
                                 : batch.add_skd("K1", "客户", "应收款", m("12"), "收款单：", kWhen, "现金", true, "99", ""));
            }
            EXPECT_EQ(batch.failedDocument(), QString::number(c.before + 1));
        }
        eng.rollback();
        EXPECT_EQ(rows("收款单") + rows("去零记录"), 0);
        EXPECT_EQ(counter("新收款单编号"), before);
        EXPECT_EQ(cachedTotals(), totals());
        EXPECT_EQ(money("银行帐户", "金额", "名称", "现金"), m("100"));
    }
    EXPECT_EQ(ui.shown().size(), std::size(cases));
}

} // namespace
