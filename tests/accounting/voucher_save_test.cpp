// 记帐凭证的检查与保存：行、号、收付款与合计；借贷不等、结帐月份；记帐半途失败与别的进程的锁都整体回滚
#include "accounting/voucher.h"
#include "accounting_fixture.h"
#include "fixtures/lockholder.h"
#include "platform/dao/dao.h"
#include <QProcess>

namespace {

using dao::Money;

// The expected numbers below start from the fixture's data: cash 100, 工行 200, K1 10/100, G1
// 20/200, and 57 as the next voucher number.
struct VoucherSave : accounting_test::Chart {
    // 现金借 500、工行贷 200、客户甲贷 100、（空行）、供应商丙借 50、短期借款贷 250
    static Jzpz balanced()
    {
        Jzpz v;
        v.rq = "2006年01月05日";
        v.gh = "ADMIN";
        v.jbr = "张三";
        v.djh = "D-1";
        v.stdjbh = "0000055";       // 窗口显示的旧号：保存用实际取到的号
        v.bz = "一月";
        // Both sides come to 550: debit 500 + 50, credit 200 + 100 + 250. The blank row checks
        // that empty grid rows are skipped. Some tests change a line by its index, so the order
        // matters.
        v.lines = {
            {"收现金", "资产类", "现金", m("500"), m("0"), ""},
            {"付工行", "全部银行存款合计", "工行", m("0"), m("200"), ""},
            {"甲还款", "应收款合计", "甲", m("0"), m("100"), "客户", "K1"},
            {"", "", "", m("0"), m("0"), ""},
            {"付丙", "应付款合计", "丙", m("50"), m("0"), "供应商", "G1"},
            {"借款", "负债类", "短期借款", m("0"), m("250"), ""},
        };
        return v;
    }
    // 表的样子：用来比较失败前后
    static QStringList snapshot()
    {
        // Reads the tables, not the cached lists, which is why the failure tests check the caches
        // separately. Anything else that a save comes to write has to be added here, or an
        // incomplete rollback of it would go unnoticed.
        QStringList out;
        for (const char* sql : {"SELECT count(*) FROM [记帐凭证]", "SELECT count(*) FROM [收款单]",
                                "SELECT count(*) FROM [付款单]", "SELECT [新记帐凭证单编号] FROM [后台编号表]",
                                "SELECT [新收款单编号] FROM [后台编号表]", "SELECT [新付款单编号] FROM [后台编号表]",
                                "SELECT group_concat([金额]) FROM [银行帐户]",
                                "SELECT group_concat([未分配款] || '/' || [总收款]) FROM [客户信息]",
                                "SELECT group_concat([未分配款] || '/' || [总付款]) FROM [供应商信息]",
                                "SELECT group_concat([备注]) FROM [记帐凭证]",
                                "SELECT sum([类别使用]) FROM [类别] WHERE [项目]='会计科目'"})
            out << scalar(QString::fromUtf8(sql)).toString();
        return out;
    }
};

TEST_F(VoucherSave, BalancedVoucherWritesRowsPostingsAndTotals)
{
    const auto n = save_jzpz(balanced());
    ASSERT_EQ(n, 57);
    EXPECT_EQ(counter(), 58);
    EXPECT_TRUE(ui.shown().isEmpty());

    // 五行，按表格的次序；明细科目是代码
    dao::Recordset rs = openMain().openRecordset("SELECT * FROM [记帐凭证] ORDER BY [id]", dao::dbOpenSnapshot);
    // Columns are summary, general account, detail, debit, credit and partner type. A partner line
    // stores the partner's own code, such as K1, where the others store an account code such as
    // K-DQJK.
    const char* expected[][6] = {
        {"收现金", "__资产类", "__现金", "500", "0", ""},
        {"付工行", "__全部银行存款合计", "__工行", "0", "200", ""},
        {"甲还款", "__应收款合计", "K1", "0", "100", "客户"},
        {"付丙", "__应付款合计", "G1", "50", "0", "供应商"},
        {"借款", "__负债类", "K-DQJK", "0", "250", ""},
    };
    for (auto& e : expected) {
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(rs["日期"].toString(), "2006-01-05 00:00:00");
        EXPECT_EQ(rs["工号"].toString(), "ADMIN");
        EXPECT_EQ(rs["经办人"].toString(), "张三");
        EXPECT_EQ(rs["单据号"].toString(), "D-1");
        EXPECT_EQ(rs["系统单据号"].toLong(), 57);
        EXPECT_EQ(rs["备注"].toString(), "一月");
        EXPECT_EQ(rs["借方合计金额"].toMoney(), m("550"));
        EXPECT_EQ(rs["贷方合计金额"].toMoney(), m("550"));
        EXPECT_EQ(rs["摘要"].toString(), QString::fromUtf8(e[0]));
        EXPECT_EQ(rs["总帐科目"].toString(), QString::fromUtf8(e[1]));
        EXPECT_EQ(rs["明细科目"].toString(), QString::fromUtf8(e[2]));
        EXPECT_EQ(rs["借方"].toMoney(), m(e[3])) << e[0];
        EXPECT_EQ(rs["贷方"].toMoney(), m(e[4])) << e[0];
        EXPECT_EQ(rs["单位类型"].toString(), QString::fromUtf8(e[5]));
        rs.moveNext();
    }
    EXPECT_TRUE(rs.eof());

    // 收款：现金 500、客户甲 100；付款：工行 200、供应商丙 50。都带实际的凭证号
    auto postings = [](const char* table, const char* amount) {
        QStringList out;
        dao::Recordset r = openMain().openRecordset(
            QStringLiteral("SELECT * FROM [%1] ORDER BY rowid").arg(QString::fromUtf8(table)), dao::dbOpenSnapshot);
        for (; !r.eof(); r.moveNext())
            out << QStringList{r["单位编号"].toString(), r["单位类型"].toString(), r["单据类型"].toString(),
                               r[QString::fromUtf8(amount)].toMoney().toString(), r["备注"].toString(),
                               r["银行帐户"].toString(), r["单据号"].toString(), r["经手人"].toString(),
                               r["日期"].toString()}
                       .join('|');
        return out;
    };
    // Cash and bank lines post with the account but without a partner; partner lines the other way
    // round. The loan line is neither, so it posts nothing and appears in neither list.
    EXPECT_EQ(postings("收款单", "收款金额"),
              (QStringList{"||记帐凭证|500.00|记帐凭证：收现金|现金|0000057|张三|2006-01-05 00:00:00",
                           "K1|客户|应收款|100.00|记帐凭证：甲还款||0000057|张三|2006-01-05 00:00:00"}));
    EXPECT_EQ(postings("付款单", "付款金额"),
              (QStringList{"||记帐凭证|200.00|记帐凭证：付工行|工行|0000057|张三|2006-01-05 00:00:00",
                           "G1|供应商|应付款|50.00|记帐凭证：付丙||0000057|张三|2006-01-05 00:00:00"}));

    // 余额与往来合计，表里与缓存里一样
    EXPECT_EQ(money("银行帐户", "金额", "名称", "现金"), m("600"));
    EXPECT_EQ(money("银行帐户", "金额", "名称", "工行"), m("0"));
    EXPECT_EQ(g_yhzh_je(1), m("600"));
    EXPECT_EQ(g_yhzh_je(2), m("0"));
    // A partner's posting is added to both of its totals, so K1 goes from 10/100 to 110/200 with
    // the 100 received, and G1 from 20/200 to 70/250 with the 50 paid.
    EXPECT_EQ(money("客户信息", "未分配款", "客户编号", "K1"), m("110"));
    EXPECT_EQ(money("客户信息", "总收款", "客户编号", "K1"), m("200"));
    EXPECT_EQ(money("供应商信息", "未分配款", "供应商编号", "G1"), m("70"));
    EXPECT_EQ(money("供应商信息", "总付款", "供应商编号", "G1"), m("250"));
    EXPECT_EQ(g_kh_wfpk(1), m("110"));
    EXPECT_EQ(g_gys_zfk(1), m("250"));

    // 用到的科目记为在用；没用到的不动
    for (const char* used : {"__资产类", "__现金", "__全部银行存款合计", "__工行", "__应收款合计", "__应付款合计",
                             "__负债类", "K-DQJK"}) {
        EXPECT_EQ(usedFlag(used), 1) << used;
        EXPECT_EQ(cachedUsed(used), 1) << used;
    }
    EXPECT_EQ(usedFlag("K-SSZB"), 0);
}

TEST_F(VoucherSave, PartnerLinesPostSignedDifferences)
{
    struct Case {
        const char* name;
        const char* zz;
        const char* mx;
        const char* dwlx;
        const char* dwbh;       // 选来的单位
        const char* jf;
        const char* df;
        const char* receipt;    // 收款金额，空为没有收款
        const char* payment;
    };
    // A receivable line posts credit minus debit as a receipt, 0 - 100 = -100, and a payable line
    // posts debit minus credit as a payment. A difference of zero posts nothing. Cash is not
    // netted: 80 on both sides gives a receipt and a payment of 80.
    const Case cases[] = {
        {"客户借方：应收增加", "应收款合计", "甲", "客户", "K1", "100", "0", "-100.00", ""},
        {"往来单位贷方", "应收款合计", "丁", "往来单位", "W1", "0", "30", "30.00", ""},
        {"借贷相同：金额为零", "应收款合计", "甲", "客户", "K1", "100", "100", "", ""},
        {"供应商贷方：应付增加", "应付款合计", "丙", "供应商", "G1", "0", "100", "", "-100.00"},
        {"往来单位借方", "应付款合计", "丁", "往来单位", "W1", "40", "0", "", "40.00"},
        {"现金两边都有", "资产类", "现金", "", "", "80", "80", "80.00", "80.00"},
    };
    for (const Case& c : cases) {
        exec("DELETE FROM [收款单]");
        exec("DELETE FROM [付款单]");
        Jzpz v = balanced();
        // A single line can be out of balance, in the first case 100 against 0, and is still
        // saved: save_jzpz does not refuse unequal sides, so a caller that needs them equal must
        // run check_jzpz first.
        v.lines = {{"x", c.zz, c.mx, m(c.jf), m(c.df), c.dwlx, c.dwbh}};
        ASSERT_TRUE(save_jzpz(v)) << c.name;
        EXPECT_EQ(scalar("SELECT group_concat(printf('%.2f',[收款金额])) FROM [收款单]").toString(),
                  QString::fromUtf8(c.receipt))
            << c.name;
        EXPECT_EQ(scalar("SELECT group_concat(printf('%.2f',[付款金额])) FROM [付款单]").toString(),
                  QString::fromUtf8(c.payment))
            << c.name;
    }
    EXPECT_TRUE(ui.shown().isEmpty());
}

TEST_F(VoucherSave, ChecksRefuseBadVouchers)
{
    struct Case {
        const char* name;
        std::function<void(Jzpz&)> change;
        const char* message;    // 空为通过
    };
    // Each change is applied to a fresh balanced voucher. Clearing the general account alone makes
    // a line count as absent, even with its amounts left in. In 借贷不等 the credit side is 549.99
    // against 550.
    const Case cases[] = {
        {"平衡", [](Jzpz&) {}, ""},
        {"日期不存在", [](Jzpz& v) { v.rq = "2005年2月30日"; }, "增加失败\r日期有误，请查对！"},
        {"没有行", [](Jzpz& v) { for (auto& l : v.lines) l.zzkm.clear(); }, "增加失败\r无记录，请查对！"},
        {"借贷不等", [](Jzpz& v) { v.lines[5].df = m("249.99"); }, "借方与贷方合计金额未能等同，请查对！"},
        // 显示成两位小数时两边都是 0.01，值却不等
        {"差半分",
         [](Jzpz& v) {
             // 0.01 - 0.005 leaves 0.005 against 0.01, so the comparison has to use the Money
             // values and not their two-decimal text.
             v.lines = {{"a", "资产类", "现金", m("0.01"), {}, ""},
                        {"b", "资产类", "现金", m("-0.005"), {}, ""},
                        {"c", "负债类", "短期借款", {}, m("0.01"), ""}};
         },
         "借方与贷方合计金额未能等同，请查对！"},
        {"四位小数相等",
         [](Jzpz& v) {
             // 0.0051 + 0.0049 is exactly 0.01. Cutting each line to two decimals before adding
             // would give 0 against 0.01 and refuse a balanced voucher.
             v.lines = {{"a", "资产类", "现金", m("0.0051"), {}, ""},
                        {"b", "资产类", "现金", m("0.0049"), {}, ""},
                        {"c", "负债类", "短期借款", {}, m("0.01"), ""}};
         },
         ""},
    };
    for (const Case& c : cases) {
        Jzpz v = balanced();
        c.change(v);
        // An answer is queued just for the cases that expect a box; clearing afterwards keeps
        // lastText empty for a case that passes.
        if (*c.message) ui.answer(ui::vbOK);
        EXPECT_EQ(check_jzpz(v), !*c.message) << c.name;
        EXPECT_EQ(ui.lastText(), QString::fromUtf8(c.message)) << c.name;
        ui.clear();
    }

    // 结帐到 2005年03月：3 月 31 日不行，4 月 1 日可以
    exec("INSERT INTO [结帐月份]([结帐月份]) VALUES ('2005年03月')");
    Jzpz v = balanced();
    v.rq = "2005年03月31日";
    ui.answer(ui::vbOK);
    EXPECT_FALSE(check_jzpz(v));
    EXPECT_EQ(ui.lastText(), "单据日期必须在结帐月份之后，请查对！");
    v.rq = "2005年04月01日";
    EXPECT_TRUE(check_jzpz(v));
    EXPECT_EQ(rows("记帐凭证"), 0);
}

// 名称找不到代码，或明细科目是空的（别的电脑新建的单位、帐户，本机列表里没有，选了之后名称为空）：
// 不存，不记到没有的单位或帐户上
TEST_F(VoucherSave, LineWhoseDetailDoesNotResolveRefusesTheSave)
{
    struct Case {
        const char* name;
        JzpzLine line;
        const char* message;
    };
    // The bad line goes in at index 2 and the message counts from 1, hence 第3行. It keeps the
    // credit of 100, so the voucher still balances and the detail alone is wrong. A name that was
    // given is repeated in the message; an empty one gets the other text.
    const Case cases[] = {
        {"已删除的客户", {"x", "应收款合计", "已删除的客户", m("0"), m("100"), "客户", "K8"},
         "增加失败\r第3行的“已删除的客户”已不存在，请重新选择！"},
        {"空的客户", {"x", "应收款合计", "", m("0"), m("100"), "客户"}, "增加失败\r第3行的明细科目在本机找不到，请重新选择！"},
        {"空的供应商", {"x", "应付款合计", "", m("0"), m("100"), "供应商"},
         "增加失败\r第3行的明细科目在本机找不到，请重新选择！"},
        {"空的银行帐户", {"x", "全部银行存款合计", "", m("0"), m("100"), ""},
         "增加失败\r第3行的明细科目在本机找不到，请重新选择！"},
    };
    const QStringList before = snapshot();
    for (const Case& c : cases) {
        Jzpz v = balanced();
        v.lines[2] = c.line;
        ui.answer(ui::vbOK);
        EXPECT_FALSE(save_jzpz(v)) << c.name;
        EXPECT_EQ(ui.lastText(), QString::fromUtf8(c.message)) << c.name;
        // Two good lines stand before the bad one, so this also shows that neither their postings
        // nor a used-up number remain.
        EXPECT_EQ(snapshot(), before) << c.name;
        ui.clear();
    }
}

TEST_F(VoucherSave, RedReversalMarksTheOriginal)
{
    ASSERT_EQ(save_jzpz(balanced()), 57);
    auto hc = load_jzpz(57, JzpzLoad::Reverse);
    ASSERT_TRUE(hc);
    // hcOf names the voucher to be marked, while the text added to bz is just the new voucher's
    // own remark.
    hc->hcOf = "57";
    hc->bz += "红冲:0000057";
    ASSERT_EQ(save_jzpz(*hc), 58);
    // 原单的备注留着，后面加上标记
    EXPECT_EQ(scalar("SELECT group_concat(DISTINCT [备注]) FROM [记帐凭证] WHERE [系统单据号]=57").toString(), "一月:红冲:");
    EXPECT_EQ(scalar("SELECT group_concat(DISTINCT [备注]) FROM [记帐凭证] WHERE [系统单据号]=58").toString(),
              "一月红冲:0000057:红冲:");
    // 借贷对调：现金付出 500，工行收回 200，余额回到原样
    EXPECT_EQ(scalar("SELECT sum([借方]) FROM [记帐凭证] WHERE [系统单据号]=58 AND [明细科目]='__工行'").toMoney(), m("200"));
    // Cash is 100 + 500 - 500 = 100 and 工行 200 - 200 + 200 = 200; the partner totals come back the
    // same way, K1 110 - 100 and G1 250 - 50.
    EXPECT_EQ(money("银行帐户", "金额", "名称", "现金"), m("100"));
    EXPECT_EQ(money("银行帐户", "金额", "名称", "工行"), m("200"));
    EXPECT_EQ(money("客户信息", "未分配款", "客户编号", "K1"), m("10"));
    EXPECT_EQ(money("供应商信息", "总付款", "供应商编号", "G1"), m("200"));
}

// 记帐（第二行的付款）或科目标记（保存科目表）半途失败：子过程自己报错、撤销；已记的现金收款、号、
// 红冲标记、科目标记与缓存都回到原样
TEST_F(VoucherSave, CalleeFailureHalfWayRollsBackEverything)
{
    ASSERT_EQ(save_jzpz(balanced()), 57);
    const QStringList before = snapshot();
    for (const char* table : {"付款单", "类别"}) {
        SCOPED_TRACE(table);
        failWrites(table);
        Jzpz v = balanced();
        v.hcOf = "57";
        v.hc = kHcMark;
        // The first save already marked the other accounts as used. This line brings in one that
        // is still unused, with zero amounts so the voucher stays balanced; without it a flag that
        // was not rolled back would not show.
        v.lines.push_back({"资本", "权益类", "实收资本", m("0"), m("0"), ""});
        ui.answer(ui::vbOK);
        EXPECT_FALSE(save_jzpz(v));
        ASSERT_EQ(ui.shown().size(), 1);
        EXPECT_TRUE(ui.lastText().startsWith("ERR:")) << ui.lastText().toStdString();
        EXPECT_EQ(snapshot(), before);
        // The 600 is from the first save; a cache left ahead of the table would read 1100.
        EXPECT_EQ(g_yhzh_je(1), m("600"));
        EXPECT_EQ(cachedUsed("K-SSZB"), 0);
        allowWrites();
        ui.clear();
    }
}

// 别的电脑的程序锁着主数据库：排它锁时第一步就写不成，读锁时写到最后提交不成；都按锁的约定提示，
// 什么也没留下，缓存列表回到表里的数
TEST_F(VoucherSave, LockHeldByAnotherProcessLeavesEverythingAsBefore)
{
    const QStringList before = snapshot();
    for (bool exclusive : {true, false}) {
        SCOPED_TRACE(exclusive ? "exclusive" : "reading");
        std::optional<int> n;
        {
            std::optional<fixtures::LockHolder> holder;
            QProcess reader;
            if (exclusive) {
                holder.emplace(mainDbPath());
            } else {
                // The open transaction keeps SQLite's read lock after the SELECT, and
                // isolation_level=None leaves BEGIN to the script. It prints once the lock is
                // held, so the save cannot start too early.
                reader.start(fixtures::python3(), {"-c", "import sqlite3,sys,time\n"
                                               "c=sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                                               "c.execute('BEGIN'); c.execute('SELECT count(*) FROM [类别]').fetchall()\n"
                                               "print('reading', flush=True)\ntime.sleep(60)\n",
                                         mainDbPath()});
                ASSERT_TRUE(reader.waitForReadyRead(10000));
            }
            // A wait of 20 ms makes the save give up quickly; the longer timeout is set back
            // before the snapshot is read.
            dao::DBEngine().setBusyTimeout(20);
            ui.answer(ui::vbOK);
            n = save_jzpz(balanced());
            dao::DBEngine().setBusyTimeout(3000);
            // The lock holder and the reader must both be gone before the snapshot is taken,
            // because an exclusive lock would block those reads too. In the exclusive pass no
            // reader was started, and killing it does nothing.
            reader.kill();
            reader.waitForFinished();
        }
        EXPECT_FALSE(n);
        ASSERT_EQ(ui.shown().size(), 1);
        EXPECT_TRUE(ui.lastText().startsWith("网络忙，请稍后重试!")) << ui.lastText().toStdString();
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(g_yhzh_je(1), m("100"));
        EXPECT_EQ(g_kh_wfpk(1), m("10"));
        EXPECT_EQ(cachedUsed("__现金"), 0);
        ui.clear();
    }
}

} // namespace
