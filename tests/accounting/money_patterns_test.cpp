// 会计里录入金额的窗口在两种金额格式（千位分隔 "#,##0.00"、一位小数 "0.0"）下：打的金额照值存，
// 不从显示的文字读回；超出范围的金额在格上就不收；没改就存时存的数不变；凭证的借贷按各行的值比
#include "accounting/frmjzpz.h"
#include "accounting/frmqc_zcfz.h"
#include "accounting/frmqcxjyh.h"
#include "accounting/frmqtsz.h"
#include "accounting/frmskfkd.h"
#include "accounting/frmxssk.h"
#include "accounting_fixture.h"
#include "data/settings_htxtsz.h"
#include "platform/grid/flexgrid.h"
#include "platform/numformat.h"
#include "platform/window/keys.h"
#include "support/widgets.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <memory>

namespace {

using dao::Money;
using namespace platform;

const char* const kPatterns[] = {"#,##0.00", "0.0"};

// Owns one window at a time for the tests in this file. The helpers open it, fill it and read back
// what was stored, while the display pattern is switched through the global g_dj_xsd.
struct MoneyPatterns : accounting_test::Chart {
    std::unique_ptr<QWidget> win;

    void SetUp() override
    {
        Chart::SetUp();
        exec("INSERT INTO [批发总表]([批发单编号],[客户编号],[日期],[收款期限],[当日流水号],[客户流水号],"
             "[合计金额],[已收款],[去零],[应收款],[状态]) VALUES (101,'K1','2006年01月03日','',1,1,1000,500,0,500,'有效')");
    }
    void TearDown() override
    {
        // The window goes before the base fixture is taken down. The pattern is global, so it is
        // put back or later tests would run with the last one used here.
        win.reset();
        g_dj_xsd = QStringLiteral("0.00");
        Chart::TearDown();
    }
    // 每个例子从同样的表开始
    static void clean()
    {
        // These are the tables the windows save into. Document 101 is set back to 500 owed with no
        // round-off, because the settlement window changes it in place.
        for (const char* t : {"收款单", "付款单", "费用支出", "其它收入", "记帐凭证", "资产负债权益期初", "去零记录"})
            exec(QStringLiteral("DELETE FROM [%1]").arg(QString::fromUtf8(t)));
        exec("UPDATE [批发总表] SET [已收款]=500,[去零]=0,[应收款]=500");
    }
    // The fixture owns the window through win, so deletion on close is switched off to avoid
    // deleting it twice. Opening another window destroys the one before it, and pointers to that
    // one become invalid.
    template <class W>
    W* open()
    {
        auto* w = new W;
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->txtdqgh->setText("ADMIN");
        win.reset(w);
        return w;
    }
    // The cast is unchecked, so W must be the type last passed to open.
    template <class W>
    W* as() const
    {
        return static_cast<W*>(win.get());
    }
    static Money stored(const char* sql) { return scalar(QString::fromUtf8(sql)).toMoney(); }
};

// 在格上按回车打开编辑框，写入文字，回车提交
template <class W, class Base>
void typeCell(W* w, FlexGrid* grid, QLineEdit* editor, void (Base::*open)(int), void (Base::*commit)(int), int row, int col,
              const QString& text)
{
    // The row and column come first because the key handler opens the editor on the current cell.
    // W and Base are separate template parameters because a pointer to an inherited handler has
    // the base class's type, not that of the window.
    grid->setRow(row);
    grid->setCol(col);
    (w->*open)(vbKeyReturn);
    editor->setText(text);
    (w->*commit)(vbKeyReturn);
}

// 一个录入金额的窗口：打开、在它的金额格里打字、格与合计显示的文字、保存、表里存的金额
struct PatternWindow {
    // Lets one test body drive quite different windows. The functions get the fixture and fetch
    // the window from it, so open has to run before type, shown or save. The last field is the
    // query that reads the saved amount back.
    const char* name;
    std::function<void(MoneyPatterns&)> open;
    std::function<void(MoneyPatterns&, const QString&)> type;
    std::function<QStringList(MoneyPatterns&)> shown;
    std::function<void(MoneyPatterns&)> save;
    const char* stored;
};

// asks：收款单、付款单保存时先问确认、后问是否转去分配；费用、收入只报成功
template <class W>
PatternWindow linesWindow(const char* name, const char* account, bool asks, const char* stored)
{
    // The lambdas outlive this call, so they capture their arguments by value; the account pointer
    // stays valid because the callers pass string literals.
    return {name,
            [account](MoneyPatterns& f) {
                W* w = f.open<W>();
                w->msf->setTextMatrix(1, 0, QString::fromUtf8(account));     // 帐户、类别本来从选择窗口来
                w->dw.cmbdwbh->setEditText("K1");
                w->dw.cmbdwmc->setEditText("甲");
                // Not every window has this box, so it is looked up by name and skipped where it
                // is missing.
                if (auto* yhzh = w->template findChild<QComboBox*>("cmbyhzh")) yhzh->setCurrentIndex(0);
            },
            [](MoneyPatterns& f, const QString& text) {
                W* w = f.as<W>();
                typeCell(w, w->msf, w->tt, &W::msf_KeyDown, &W::tt_KeyDown, 1, 2, text);
            },
            [](MoneyPatterns& f) { return QStringList{f.as<W>()->msf->textMatrix(1, 2), f.as<W>()->txthjje->text()}; },
            [asks](MoneyPatterns& f) {
                if (asks) f.ui.answer(ui::vbYes).answer(ui::vbNo);
                f.as<W>()->cmdok->click();
            },
            stored};
}

std::vector<PatternWindow> moneyWindows()
{
    return {
        linesWindow<frmskd>("收款单", "现金", true, "SELECT sum([收款金额]) FROM [收款单]"),
        linesWindow<frmfkd>("付款单", "现金", true, "SELECT sum([付款金额]) FROM [付款单]"),
        linesWindow<frmfyzc>("费用支出", "房租", false, "SELECT sum([金额]) FROM [费用支出]"),
        linesWindow<frmqtsr>("其它收入", "房租", false, "SELECT sum([金额]) FROM [其它收入]"),
        {"记帐凭证",
         [](MoneyPatterns& f) {
             auto* w = f.open<frmjzpz>();
             for (int c = 0; c < 3; ++c) {
                 w->msf->setTextMatrix(1, c, QStringList{"收现金", "资产类", "现金"}[c]);
                 w->msf->setTextMatrix(2, c, QStringList{"借款", "负债类", "短期借款"}[c]);
             }
         },
         [](MoneyPatterns& f, const QString& text) {
             auto* w = f.as<frmjzpz>();
             typeCell(w, w->msf, w->tt, &frmjzpz::msf_KeyDown, &frmjzpz::tt_KeyDown, 1, 3, text);
             typeCell(w, w->msf, w->tt, &frmjzpz::msf_KeyDown, &frmjzpz::tt_KeyDown, 2, 4, text);
         },
         [](MoneyPatterns& f) {
             auto* w = f.as<frmjzpz>();
             return QStringList{w->msf->textMatrix(1, 3), w->txtjfhjje->text(), w->msf->textMatrix(2, 4),
                                w->txtdfhjje->text()};
         },
         [](MoneyPatterns& f) {
             // The query below also requires the stored debit total to equal the line's debit.
             // That works because only one line carries a debit, and it checks the total along
             // with the amount.
             f.ui.answer(ui::vbYes);
             f.as<frmjzpz>()->cmdok_Click();
         },
         "SELECT sum([借方]) FROM [记帐凭证] WHERE [明细科目]='__现金' AND [借方合计金额]=[借方]"},
        {"期初现金、银行", [](MoneyPatterns& f) { f.open<frmqcxjyh>(); },
         [](MoneyPatterns& f, const QString& text) {
             auto* w = f.as<frmqcxjyh>();
             typeCell(w, w->msfyhzh, w->t1, &frmqcxjyh::msfyhzh_KeyDown, &frmqcxjyh::t1_KeyDown, 1, 3, text);
         },
         [](MoneyPatterns& f) { return QStringList{f.as<frmqcxjyh>()->msfyhzh->textMatrix(1, 3)}; },
         [](MoneyPatterns& f) { f.as<frmqcxjyh>()->cmdyhzhchg_Click(); },
         "SELECT sum([收款金额]) FROM [收款单] WHERE [银行帐户]='现金' AND [单据类型]='现金银行期初建帐'"},
        {"期初-资产负债权益", [](MoneyPatterns& f) { f.open<frmqc_zcfz>(); },
         [](MoneyPatterns& f, const QString& text) {
             auto* w = f.as<frmqc_zcfz>();
             typeCell(w, w->msf, w->t1, &frmqc_zcfz::msf_KeyDown, &frmqc_zcfz::t1_KeyDown, 3, 3, text);     // 房屋
         },
         [](MoneyPatterns& f) { return QStringList{f.as<frmqc_zcfz>()->msf->textMatrix(3, 3)}; },
         [](MoneyPatterns& f) { f.as<frmqc_zcfz>()->cmdchg_Click(); },
         "SELECT [金额] FROM [资产负债权益期初] WHERE [科目编号]='K-FW'"},
        {"单据收款（本次去零）",
         [](MoneyPatterns& f) {
             // The documents must be loaded before a round-off can be typed; row 1 is then
             // document 101.
             auto* w = f.open<frmxssk>();
             testsupport::setText(w, "cmbkhbh", "K1");
             testsupport::click(w, "cmdload");
         },
         [](MoneyPatterns& f, const QString& text) {
             auto* w = f.as<frmxssk>();
             testsupport::clickCell(*w->msf, 1, 10);
             w->tt->setText(text);
             testsupport::pressKey(w->tt, Qt::Key_Return);
         },
         [](MoneyPatterns& f) {
             auto* w = f.as<frmxssk>();
             // With a single document loaded, row 2 is the totals row, so the cell and its total
             // are compared together.
             return QStringList{w->msf->textMatrix(1, 10), w->msf->textMatrix(2, 10)};
         },
         [](MoneyPatterns& f) {
             f.as<frmxssk>()->txtsj1->setText("2006年02月01日");
             f.as<frmxssk>()->cmdok_Click();
         },
         "SELECT [去零] FROM [批发总表] WHERE [批发单编号]=101"},
    };
}

TEST_F(MoneyPatterns, TypedAmountsAreStoredAsTypedWhateverThePattern)
{
    // The one-decimal cases are the telling ones: 12.34 is displayed with a single decimal, so a
    // save that read the cell text back would lose the 4. The grouped inputs check that thousands
    // separators are accepted when typed.
    struct Case {
        const char* pattern;
        const char* typed;
        const char* stored;
    } cases[] = {
        {"#,##0.00", "1000", "1000"},
        {"#,##0.00", "999,999,999.99", "999999999.99"},
        {"#,##0.00", "1,234.5", "1234.5"},
        {"0.0", "12.34", "12.34"},
        {"0.0", "1000", "1000"},
        {"0.0", "0.05", "0.05"},
    };
    for (const PatternWindow& mw : moneyWindows())
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(mw.name) + " " + c.pattern + " " + c.typed);
            clean();
            // The pattern is set before the window opens, so everything the window displays uses
            // it from the start.
            g_dj_xsd = QString::fromUtf8(c.pattern);
            mw.open(*this);
            mw.type(*this, QString::fromUtf8(c.typed));
            mw.save(*this);
            // Both sides are Money values, so the comparison does not depend on how the amount is
            // displayed.
            EXPECT_EQ(stored(mw.stored), m(c.stored));
            EXPECT_FALSE(ui.lastText().startsWith("ERR:"));
            ui.clear();
        }
}

TEST_F(MoneyPatterns, AmountOutOfRangeIsRefusedAtTheCell)
{
    for (const PatternWindow& mw : moneyWindows())
        for (const char* pattern : kPatterns)
            for (const char* typed : {"1e15", "922337203685477.5807"}) {
                SCOPED_TRACE(std::string(mw.name) + " " + pattern + " " + typed);
                clean();
                g_dj_xsd = QString::fromUtf8(pattern);
                mw.open(*this);
                // A valid 5 goes in first, so a refusal has something to preserve: the cell and
                // totals must look the same afterwards, and saving must store 5.
                mw.type(*this, "5");
                const QStringList before = mw.shown(*this);
                ui.clear();
                // Earlier messages are cleared and the expected box is announced before typing,
                // since it appears while the cell is being committed.
                ui.expectBox(platform::kTypedOutOfRange);
                mw.type(*this, QString::fromUtf8(typed));
                EXPECT_EQ(mw.shown(*this), before);
                mw.save(*this);
                EXPECT_EQ(stored(mw.stored), m("5"));
                ui.clear();
            }
}

// 没改就存（编辑框打开了又原样提交也算）：期初值不因显示的位数而变，帐户余额不动
TEST_F(MoneyPatterns, SavingOpeningValuesWithoutEditsKeepsThem)
{
    for (const char* pattern : kPatterns)
        for (const char* value : {"12345.67", "12.34", "0.05"}) {
            SCOPED_TRACE(std::string(pattern) + " " + value);
            clean();
            g_dj_xsd = QString::fromUtf8(pattern);
            // The opening values are written straight to the tables, so they are exact whatever
            // the pattern displays.
            exec("INSERT INTO [收款单]([收款单编号],[日期],[收款金额],[银行帐户],[单据类型],[备注]) "
                 "VALUES (1,'2005-01-01 00:00:00',?,'工行','现金银行期初建帐','现金银行期初建帐')",
                 {m(value)});
            exec("INSERT INTO [资产负债权益期初]([科目编号],[金额]) VALUES ('K-FW',?)", {m(value)});
            // Read before the window opens, because saving the opening value again must not change
            // the account's balance.
            const Money balance = money("银行帐户", "金额", "名称", "工行");

            auto* cash = open<frmqcxjyh>();
            // The displayed text is submitted unchanged. Under 0.0 the cell shows 12.34 with one
            // decimal, and committing that text must not replace the stored 12.34.
            typeCell(cash, cash->msfyhzh, cash->t1, &frmqcxjyh::msfyhzh_KeyDown, &frmqcxjyh::t1_KeyDown, 2, 3,
                     cash->msfyhzh->textMatrix(2, 3));
            cash->cmdyhzhchg_Click();
            EXPECT_EQ(stored("SELECT sum([收款金额]) FROM [收款单] WHERE [银行帐户]='工行'"), m(value));
            EXPECT_EQ(money("银行帐户", "金额", "名称", "工行"), balance);

            // This also destroys the cash window, so cash must not be used from here on.
            auto* values = open<frmqc_zcfz>();
            typeCell(values, values->msf, values->t1, &frmqc_zcfz::msf_KeyDown, &frmqc_zcfz::t1_KeyDown, 3, 3,
                     values->msf->textMatrix(3, 3));
            values->cmdchg_Click();
            EXPECT_EQ(stored("SELECT [金额] FROM [资产负债权益期初] WHERE [科目编号]='K-FW'"), m(value));
            ui.clear();
        }
}

// 借方 0.01 与 −0.005、贷方 0.01：两个合计框显示得一样，按值却差 0.005，不存
TEST_F(MoneyPatterns, VoucherBalanceComparesTheLineValues)
{
    for (const char* pattern : kPatterns) {
        SCOPED_TRACE(pattern);
        g_dj_xsd = QString::fromUtf8(pattern);
        auto* w = open<frmjzpz>();
        const char* lines[][3] = {{"a", "资产类", "现金"}, {"b", "资产类", "现金"}, {"c", "负债类", "短期借款"}};
        // Grid row 0 is the heading, so entry r of the table goes to row r + 1.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) w->msf->setTextMatrix(r + 1, c, QString::fromUtf8(lines[r][c]));
        typeCell(w, w->msf, w->tt, &frmjzpz::msf_KeyDown, &frmjzpz::tt_KeyDown, 1, 3, "0.01");
        // The debit lines now add up to 0.01 - 0.005 = 0.005 against a credit of 0.01.
        typeCell(w, w->msf, w->tt, &frmjzpz::msf_KeyDown, &frmjzpz::tt_KeyDown, 2, 3, "-0.005");
        typeCell(w, w->msf, w->tt, &frmjzpz::msf_KeyDown, &frmjzpz::tt_KeyDown, 3, 4, "0.01");
        // Confirms the premise: the totals read the same, so only a comparison of the values can
        // tell them apart.
        EXPECT_EQ(w->txtjfhjje->text(), w->txtdfhjje->text());
        // Yes answers the question whether to save, OK closes the refusal that follows.
        ui.answer(ui::vbYes).answer(ui::vbOK);
        w->cmdok_Click();
        EXPECT_EQ(ui.lastText(), "借方与贷方合计金额未能等同，请查对！");
        EXPECT_EQ(rows("记帐凭证"), 0);
        ui.clear();
    }
}

} // namespace
