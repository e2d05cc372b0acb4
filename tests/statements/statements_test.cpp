// 资产负债表与损益表的数：三月的每一格按手算（逐笔方式与快照方式），期初资本按科目的类，利润是平衡数，
// 上级科目的合计；月结拿到的数；失败时没有数
#include "accounting/qc_zcfz.h"
#include "data/settings_htxtsz.h"
#include "fixtures/lockholder.h"
#include "statements/jz_lines.h"
#include "statements/syb.h"
#include "statements/zcfzb.h"
#include "statements_fixture.h"

namespace {

using statements_test::Statements;

// A missing amount becomes "-", which keeps "no figure" apart from a real 0.00.
QString money(const std::optional<dao::Money>& v) { return v ? v->toString() : QStringLiteral("-"); }

QStringList text(const std::vector<ZcfzLine>& side)
{
    QStringList out;
    for (const ZcfzLine& l : side) out << l.mc + '|' + l.bh + '|' + money(l.je);
    return out;
}

// The ratio is a fraction of the month's sales income, shown as a percentage with three decimals:
// 850 / 2310 gives 36.797. Lines without a ratio end in an empty field.
QStringList text(const Syb& t)
{
    QStringList out;
    for (const SybLine& l : t.lines)
        out << l.mc + '|' + l.bh + '|' + money(l.by) + '|' + money(l.lj) + '|' +
                   (l.fybl ? QString::number(*l.fybl * 100, 'f', 3) : QString());
    return out;
}

QStringList text(const std::vector<JzAmount>& lines)
{
    QStringList out;
    for (const JzAmount& a : lines) out << a.code + '=' + a.je.toString();
    return out;
}

// 三月的资产负债表（逐笔方式）
const QStringList kAssets{
    "资产类|__资产类|9886.00",
    "      现金|__现金|1015.00",                          // 1000 + 200 + 150 - 40 + 15 - 300 - 10
    "      全部银行存款合计|__全部银行存款合计|4125.00",   // 下面各行之和
    "            工行|__工行|4125.00",                    // 5000 + 1200 + 25 - 1000 - 800 - 300
    "      应收款合计|__应收款合计|2399.50",              // 400 + 1000 + 2000 - 300 + 500 - 0.5 - 1200
    "      库存商品总值合计|__库存商品总值合计|206.50",   // 库存动态到月末（四月一日的不算）
    "      借出商品|__借出商品|60.00",
    "      待摊费用|__待摊费用|80.00",                    // 期初 120，凭证摊销 40
    "      固定资产|K-GDZC|1800.00",
    "            房屋|K-FW|1000.00",
    "            设备|K-SB|800.00",                       // 期初 500，凭证 300
    "      长期投资|K-CQ|200.00",
};
// Liabilities and equity share one side, so its total is the sum of the two class lines: 1049.70 +
// 8836.30 = 9886.00.
const QStringList kLiabilitiesAndEquity{
    "负债类|__负债类|1049.70",
    "      应付款合计|__应付款合计|749.70",               // 250 + 1500 - 0.3 - 1000
    "      借入商品|__借入商品|0.00",
    "      短期借款|K-DQJK|300.00",
    "权益类|__权益类|8836.30",                            // 2000 + 336.3 + 6500
    "      实收资本|K-SSZB|2000.00",
    // 800 + 400 - 250 + (50 - 20) + 6000 + (1000 + 500 - 300 - 2000 + 120 + 200)
    "      期初资本|__期初资本|6500.00",
    "      本年利润|__本年利润|336.30",                   // 9886 - 1049.7 - 2000 - 6500
};

// 三月的损益表（逐笔方式：累计为 1978 年起）
const QStringList kProfitAndLoss{
    "收入类|__收入类|2467.80|3667.80|",
    "      销售收入|__销售收入|2310.00|3510.00|",         // 批发 2200（作废、期初的不算）+ 零售 150 - 40
    "      商品报溢收入|__商品报溢收入|12.50|12.50|",
    "      商品获赠收入|__商品获赠收入|90.00|90.00|",
    "      去零金额_采购|__去零金额_采购|0.30|0.30|",
    "      成本调价收入|__成本调价收入|15.00|15.00|",     // -25 + 40
    "      其它收入|__其它收入|40.00|40.00|",
    "            调帐收入|__调帐收入|15.00|15.00|",       // 凭证的贷方
    "            利息收入|K-LXSR|25.00|25.00|",
    "支出类|__支出类|2281.50|3301.50|",
    "      销售成本|__销售成本|1386.00|2106.00|",         // 批发成本 1320（二月 600）+ 零售 90 - 24（二月 120）
    "      商品报损|__商品报损|10.00|10.00|",
    "      商品赠出|__商品赠出|35.00|35.00|",
    "      去零金额_销售|__去零金额_销售|0.50|0.50|",
    "      费用合计|__费用合计|850.00|1150.00|36.797",
    "            调帐亏损|__调帐亏损|10.00|10.00|0.433",
    "            房租|K-FZ|840.00|840.00|36.364",          // 费用支出 800 + 凭证 40（四月的 99 不算）
    "            工资|K-GZ|0.00|300.00|",
    "利润||186.30|366.30|",
};

TEST_F(Statements, BalanceSheetOfTheMonthWorkedOutByHand)
{
    Zcfzb t;
    // The last argument is the first-closing choice. No month is closed in this data, so false
    // also sums the documents from the start.
    ASSERT_TRUE(zcfzb_refresh(t, "2024年3月", false));
    EXPECT_EQ(text(t.zc), kAssets);
    EXPECT_EQ(text(t.fzqy), kLiabilitiesAndEquity);
    // The longer side has 12 lines, and one more row holds the totals.
    EXPECT_EQ(t.rows(), 13);
    // 利润使两边相等；它比损益表的累计利润少往来单位的期初净额 30（资产负债表没有这一行）
    EXPECT_EQ(*t.zcTotal, m("9886"));
    EXPECT_EQ(*t.fzqyTotal, *t.zcTotal);
    EXPECT_EQ(t.lr, m("366.3") - m("30"));
}

TEST_F(Statements, ProfitAndLossOfTheMonthWorkedOutByHand)
{
    Syb t;
    ASSERT_TRUE(syb_refresh(t, "2024年3月", false));
    EXPECT_EQ(text(t), kProfitAndLoss);
    // Profit is income less expenditure: 2467.80 - 2281.50 for the month and 3667.80 - 3301.50 in
    // total.
    EXPECT_EQ(t.lrBy, m("186.3"));
    EXPECT_EQ(t.lrLj, m("366.3"));
}

// A day in the text is dropped, so 15 March still gives the whole month, with the bill of 31 March
// in it.
TEST_F(Statements, MonthTextsOfOneMonthGiveTheSameStatement)
{
    for (const char* month : {"2024年03月", "2024年03月15日", "2024-03-15"}) {
        // A new object for each text keeps figures of an earlier refresh from satisfying the
        // check.
        Zcfzb t;
        ASSERT_TRUE(zcfzb_refresh(t, month, false)) << month;
        EXPECT_EQ(text(t.fzqy), kLiabilitiesAndEquity) << month;
    }
    for (const char* bad : {"", "三月"}) {
        Syb t;
        // The box has to be announced before the call that raises it.
        ui.expectBox("请输入正确的月份，例如 2024年05月");
        EXPECT_FALSE(syb_refresh(t, bad, false)) << bad;
        EXPECT_EQ(ui.shown().back().style, ui::vbOKOnly | ui::vbExclamation) << bad;   // 不是错误框
        EXPECT_FALSE(t.lines.front().by) << bad;             // 各行都在，没有数
        EXPECT_EQ(t.lines.size(), kProfitAndLoss.size());
    }
}

// Imitates the closing of February by hand. The later wage makes the two ways of summing differ by
// exactly 50, so a test can tell which one was used.
struct ClosedFebruary : Statements {
    // 二月结帐（首次结帐：逐笔方式）存下两张表的数；之后又有一笔二月的工资
    void SetUp() override
    {
        Statements::SetUp();
        // Both sets of amounts are taken before the late wage is entered; taken after it, they
        // would contain the 50 and the two modes would agree.
        const auto zc = zcfzb_jz_lines("2024年02月", true), sy = syb_jz_lines("2024年02月", true);
        ASSERT_TRUE(zc && sy);
        dao::DBEngine().beginTrans();
        exec("CREATE TABLE [记帐凭证(2024年02月)] ([科目编号] TEXT, [金额] REAL)");
        // Both statements go into the same table and are told apart by account code alone.
        for (const auto* lines : {&*zc, &*sy})
            for (const JzAmount& a : *lines) exec("INSERT INTO [记帐凭证(2024年02月)] VALUES (?,?)", {a.code, a.je});
        exec("INSERT INTO [结帐月份] VALUES ('2024年02月',0,0)");
        expense("费用支出", "费用类别", 9, "9", "2024-02-20 00:00:00", "K-GZ", "50");
        // Expense and payment are added as a pair, so cash and profit move by the same 50 and the
        // sheet still balances.
        payment("2024-02-20 00:00:00", "现金", "50", "费用支出");
        dao::DBEngine().commitTrans();
    }
};

TEST_F(ClosedFebruary, SnapshotModeBuildsOnTheClosedMonthAndIgnoresItsLaterDocuments)
{
    Zcfzb t;
    // With false and a closed February, March starts from the stored amounts. Cash stays at
    // 1015.00, since the 50 paid later is not in them.
    ASSERT_TRUE(zcfzb_refresh(t, "2024年3月", false));
    EXPECT_EQ(text(t.zc), kAssets);
    EXPECT_EQ(text(t.fzqy), kLiabilitiesAndEquity);
    Syb p;
    ASSERT_TRUE(syb_refresh(p, "2024年3月", false));
    EXPECT_EQ(text(p), kProfitAndLoss);

    // 首次结帐框勾上：逐笔方式，二月后来的工资也算进去
    ASSERT_TRUE(zcfzb_refresh(t, "2024年3月", true));
    // Summing from the documents takes in the late payment: 1015 - 50 = 965 in cash and 336.30 -
    // 50 = 286.30 in profit.
    EXPECT_EQ(text(t.zc)[1], "      现金|__现金|965.00");
    EXPECT_EQ(text(t.fzqy).last(), "      本年利润|__本年利润|286.30");
    ASSERT_TRUE(syb_refresh(p, "2024年3月", true));
    // The wage belongs to February, so the month column stays 0.00 while the cumulative one grows
    // from 300 to 350.
    EXPECT_EQ(text(p)[17], "            工资|K-GZ|0.00|350.00|");
    EXPECT_EQ(p.lrLj, m("316.3"));
}

TEST_F(ClosedFebruary, AMonthTwoPastTheLastClosedOneBuildsOnItWithTheMonthsBetween)
{
    // 四月：三月没有结帐，从二月的月结存数加三月、四月的发生算（二月后来的工资照样不算）
    Zcfzb t;
    ASSERT_TRUE(zcfzb_refresh(t, "2024年4月", false));
    // April moves no cash, so the figure equals that of March, again without the late 50.
    EXPECT_EQ(text(t.zc)[1], "      现金|__现金|1015.00");
    EXPECT_EQ(text(t.zc)[4], "      应收款合计|__应收款合计|3099.50");     // 2399.5 + 四月 700
    EXPECT_EQ(text(t.zc)[9], "            房屋|K-FW|1000.00");
    Syb p;
    ASSERT_TRUE(syb_refresh(p, "2024年4月", false));
    EXPECT_EQ(text(p)[1], "      销售收入|__销售收入|700.00|4210.00|");
    // The cumulative rent is 840 + 99 = 939, and the ratio uses April's own sales: 99 / 700 =
    // 14.143%.
    EXPECT_EQ(text(p)[16], "            房租|K-FZ|99.00|939.00|14.143");
    // 一月在第一个结帐的月份之前：从头算，与逐笔方式相同
    ASSERT_TRUE(syb_refresh(p, "2024年1月", false));
    // The first result is copied to text because the next refresh overwrites p.
    const QStringList january = text(p);
    ASSERT_TRUE(syb_refresh(p, "2024年1月", true));
    EXPECT_EQ(text(p), january);
}

TEST_F(Statements, OpeningCapitalClassifiesEachOpeningValueByItsClassInTheChart)
{
    Zcfzb t;
    // 长期投资是后来加的资产科目，它的期初值排在负债与权益之后，照样算作资产（按位置会减去，期初资本为 6100）
    ASSERT_TRUE(zcfzb_refresh(t, "2024年3月", false));
    // Taking K-CQ by its position would subtract its 200 instead of adding it, a difference of
    // 400.
    EXPECT_EQ(t.qczb, m("6500"));

    // 期初值的窗口：待摊费用只在最后列一次；再给借出商品一个期初值，它的行加在表的最后
    const auto rows = qc_zcfz_rows();
    ASSERT_TRUE(rows);
    QStringList codes;
    std::vector<std::pair<QString, dao::Money>> values;
    for (const QcZcfzRow& r : *rows) {
        codes << r.bh;
        // Rows are passed back in window order, and a row without a value is saved as zero.
        values.emplace_back(r.bh, r.bh == "__借出商品" ? m("70") : r.je.value_or(dao::Money()));
    }
    EXPECT_EQ(codes, (QStringList{"__资产类", "__借出商品", "K-GDZC", "K-FW", "K-SB", "K-CQ", "__负债类", "__借入商品",
                                  "K-DQJK", "__权益类", "__本年利润", "K-SSZB", "__待摊费用"}));
    ASSERT_TRUE(save_qc_zcfz(values));
    EXPECT_EQ(scalar("SELECT [科目编号] FROM [资产负债权益期初] WHERE [金额]=70").toString(), "__借出商品");
    // The window lists 借出商品 second, but its new row gets a higher id than the older K-SSZB row:
    // saving appends it and does not follow the window's order.
    EXPECT_GT(scalar("SELECT [id] FROM [资产负债权益期初] WHERE [科目编号]='__借出商品'").toLong(),
              scalar("SELECT [id] FROM [资产负债权益期初] WHERE [科目编号]='K-SSZB'").toLong());

    ASSERT_TRUE(zcfzb_refresh(t, "2024年3月", false));
    EXPECT_EQ(t.qczb, m("6570"));
    // The opening value adds to the month's movement: 70 + 60 lent out in March.
    EXPECT_EQ(text(t.zc)[6], "      借出商品|__借出商品|130.00");
    EXPECT_EQ(t.lr, m("336.3"));                            // 资产与期初资本一起变，利润不变

    // 科目表里没有的编号按位置：负债类那一行之后的减去
    exec("INSERT INTO [资产负债权益期初]([科目编号],[金额]) VALUES ('没有的科目',5)");
    ASSERT_TRUE(zcfzb_refresh(t, "2024年3月", false));
    // The unknown code stands last, behind the liabilities line, so its 5 is subtracted: 6570 - 5.
    EXPECT_EQ(t.qczb, m("6565"));
}

TEST_F(Statements, ClosingGetsExactAmountsOfEveryCodedLineWhoeverRunsIt)
{
    // Hiding profit is a matter of display. The amounts stored by a closing must be the same
    // whoever runs it.
    platform::setMainStaffNumber("E2");                     // 看不到利润的员工
    const auto zc = zcfzb_jz_lines("2024年3月", false);
    ASSERT_TRUE(zc);
    // The list goes row by row, left side before right side. The right side runs out after eight
    // lines, so the tail holds assets alone. The total row has no code and is left out.
    EXPECT_EQ(text(*zc), (QStringList{"__资产类=9886.00", "__负债类=1049.70", "__现金=1015.00", "__应付款合计=749.70",
                                      "__全部银行存款合计=4125.00", "__借入商品=0.00", "__工行=4125.00", "K-DQJK=300.00",
                                      "__应收款合计=2399.50", "__权益类=8836.30", "__库存商品总值合计=206.50",
                                      "K-SSZB=2000.00", "__借出商品=60.00", "__期初资本=6500.00", "__待摊费用=80.00",
                                      "__本年利润=336.30", "K-GDZC=1800.00", "K-FW=1000.00", "K-SB=800.00",
                                      "K-CQ=200.00"}));
    const auto sy = syb_jz_lines("2024年3月", false);
    ASSERT_TRUE(sy);
    ASSERT_EQ(sy->size(), kProfitAndLoss.size() - 1);       // 利润一行没有编号
    for (size_t i = 0; i < sy->size(); ++i) {
        const QStringList cells = kProfitAndLoss[qsizetype(i)].split('|');
        // Field 3 is the cumulative amount. A closing keeps that one and not the month's, because
        // a later month builds on it.
        EXPECT_EQ((*sy)[i].code + '=' + (*sy)[i].je.toString(), cells[1] + '=' + cells[3]);
    }
    // 显示格式只有一位小数也一样：数不经文字
    g_dj_xsd = "0.0";
    EXPECT_EQ(text(*zcfzb_jz_lines("2024年3月", false))[3], "__应付款合计=749.70");
    // The format is a global, so it is put back for the tests that follow.
    g_dj_xsd = "0.00";
}

TEST_F(Statements, AHeldLockFailsTheClosingInsteadOfStoringZeros)
{
    // A short wait makes the locked reads fail quickly; the longer value is set again below.
    dao::DBEngine().setBusyTimeout(50);
    // Two boxes are announced, one for each closing call. Either call must return no value,
    // because zeros stored as a closing would carry into later months.
    ui.expectBox("网络忙").expectBox("网络忙");
    {
        fixtures::LockHolder other(mainDbPath());           // 另一台电脑锁着主数据库
        EXPECT_FALSE(zcfzb_jz_lines("2024年3月", false));
        EXPECT_FALSE(syb_jz_lines("2024年3月", false));
    }
    dao::DBEngine().setBusyTimeout(3000);
    EXPECT_EQ(ui.pending(), 0);
    EXPECT_TRUE(ui.lastText().startsWith("网络忙，请稍后重试!\r"));
}

TEST_F(Statements, AFailedSumLeavesNoFiguresAtAll)
{
    exec("DROP TABLE [借进出单]");                          // 借出商品一行的合计失败
    Zcfzb t;
    ui.expectBox("ERR:");
    EXPECT_FALSE(zcfzb_refresh(t, "2024年3月", false));
    EXPECT_TRUE(ui.lastText().contains("借进出单"));
    // The lines stay, with names and codes, but none has an amount: one failed sum clears the
    // sheet instead of leaving a partial one that looks complete.
    EXPECT_EQ(t.zc.size(), kAssets.size());
    for (const auto* side : {&t.zc, &t.fzqy})
        for (const ZcfzLine& l : *side) EXPECT_FALSE(l.je) << l.bh.toStdString();
    EXPECT_FALSE(t.zcTotal);
    ui.expectBox("ERR:");
    EXPECT_FALSE(zcfzb_jz_lines("2024年3月", false));
}

TEST_F(Statements, ABuiltInAccountGivenSubAccountsDropsItsOwnSum)
{
    // 销售成本下加了子科目：它成了合计行，批发与零售的成本在表里哪里都不再出现
    const int id = scalar("SELECT [id] FROM [类别] WHERE [类别编号]='__销售成本'").toInt();
    // Shifting the later rows leaves id + 1 free for the sub-account directly below its parent. A
    // jump of 1000 also avoids the id of the next row, which a step of 1 would run into.
    exec("UPDATE [类别] SET [id]=[id]+1000 WHERE [项目]='会计科目' AND [id]>?", {id});
    exec("INSERT INTO [类别]([id],[类别],[类别编号],[类别使用],[类别层次],[项目]) VALUES (?,'运费','K-YF',0,3,'会计科目')",
         {id + 1});
    Syb t;
    // The refresh sees the changed chart without another load_kjkm call.
    ASSERT_TRUE(syb_refresh(t, "2024年3月", false));
    EXPECT_EQ(text(t)[10], "      销售成本|__销售成本|0.00|0.00|");
    EXPECT_EQ(text(t)[11], "            运费|K-YF|0.00|0.00|");
    // With the cost of 1386 gone from the statement, profit rises by that amount.
    EXPECT_EQ(t.lrBy, m("186.3") + m("1386"));
}

TEST_F(Statements, AParentSumsOnlyItsOwnSubAccounts)
{
    // 本年利润下加了子科目，它前面另有一个权益科目：那个科目显示（月结存）它自己的数，不是本年利润下级的和
    auto insertAt = [](int id, const char* mc, const char* bh, int cc) {
        // The new account takes the id of the one named, which moves down together with everything
        // after it.
        exec("UPDATE [类别] SET [id]=[id]+1000 WHERE [项目]='会计科目' AND [id]>=?", {id});
        exec("INSERT INTO [类别]([id],[类别],[类别编号],[类别使用],[类别层次],[项目]) VALUES (?,?,?,0,?,'会计科目')",
             {id, QString::fromUtf8(mc), QString::fromUtf8(bh), cc});
    };
    const auto idOf = [](const char* bh) { return scalar("SELECT [id] FROM [类别] WHERE [类别编号]=?", {QString::fromUtf8(bh)}).toInt(); };
    insertAt(idOf("__本年利润"), "盈余公积", "K-YYGJ", 2);
    // The id is looked up again because the first insert has shifted it. Placed before K-SSZB, the
    // level 3 account follows 本年利润 and so becomes its child.
    insertAt(idOf("K-SSZB"), "利润分配", "K-LRFP", 3);
    voucher(7, "2024-03-10 00:00:00", "K-YYGJ", "0", "30");
    voucher(7, "2024-03-10 00:00:00", "K-LRFP", "0", "70");
    Zcfzb t;
    ASSERT_TRUE(zcfzb_refresh(t, "2024年3月", false));
    const QStringList right = text(t.fzqy);
    EXPECT_TRUE(right.contains("      盈余公积|K-YYGJ|30.00")) << right.join('\n').toStdString();
    EXPECT_TRUE(right.contains("            利润分配|K-LRFP|70.00")) << right.join('\n').toStdString();
    // Both credits have no matching debit, yet the sides still agree, because profit is worked out
    // as the balancing figure.
    EXPECT_EQ(*t.fzqyTotal, *t.zcTotal);
    const auto jz = zcfzb_jz_lines("2024年3月", false);
    ASSERT_TRUE(jz);
    EXPECT_TRUE(text(*jz).contains("K-YYGJ=30.00"));
}

} // namespace
