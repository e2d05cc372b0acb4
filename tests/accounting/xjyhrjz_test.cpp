// 现金银行日记帐汇总与明细：前台零售（期间前与期间内的几天）、收款、付款、费用、帐户间转帐与期初建帐，
// 期间前后与末日的时刻；各帐户与银行合计、合计；明细的排序、逐行余额、期末等于汇总的结余；取消；期初改后跟着变
#include "accounting/qcxjyh.h"
#include "accounting/xjyhrjz.h"
#include "accounting_fixture.h"

namespace {


// Shared bookings for all tests below: one cash account, 工行, and 建行 added here. The account row is
// written before load_yhzh(), so the loaded list has all three. The amounts are chosen so that
// each expected figure can be added up by hand from the rows in SetUp.
struct Journal : accounting_test::Chart {
    void SetUp() override
    {
        Chart::SetUp();
        exec("INSERT INTO [银行帐户]([编号],[名称],[金额]) VALUES ('3','建行',0)");
        ASSERT_TRUE(load_yhzh());
        exec("INSERT INTO [收款单]([收款单编号],[日期],[收款金额],[银行帐户],[单据类型],[单位类型]) VALUES "
             "(1,'2005-12-01 00:00:00',100,'现金','现金银行期初建帐',''),"
             "(2,'2005-12-01 00:00:00',1000,'工行','现金银行期初建帐',''),"
             "(3,'2005-12-31 18:00:00',40,'现金','应收款','零售'),"        // 期间前的零售
             "(4,'2006-01-02 09:30:00',60,'现金','应收款','零售'),"
             "(5,'2006-01-31 20:00:00',25,'现金','应收款','零售'),"        // 末日有时刻：也在期间内
             "(6,'2006-02-01 00:00:00',7,'现金','应收款','零售'),"         // 期间后
             "(7,'2006-01-05 00:00:00',300,'工行','应收款','客户'),"
             "(8,'2006-01-10 00:00:00',200,'建行','记帐凭证',''),"         // 工行转建行
             "(9,'2006-01-10 00:00:00',9,'','应收款','客户'),"              // 没有帐户
             "(10,'2006-01-12 00:00:00',35,'现金','应收款','零售'),"       // 同一天的两笔零售
             "(11,'2006-01-12 00:00:00',5,'现金','应收款','零售'),"
             "(12,'2006-01-12 00:00:00',50,'现金','应收款','客户'),"
             "(14,'2006-01-03 00:00:00',10,'现金','应收款','客户')");
        exec("INSERT INTO [付款单]([付款单编号],[日期],[付款金额],[银行帐户],[单据类型],[单位类型]) VALUES "
             "(1,'2005-12-15 00:00:00',30,'工行','应付款','供应商'),"
             "(2,'2006-01-10 00:00:00',200,'工行','记帐凭证',''),"
             "(3,'2006-01-12 00:00:00',15.5,'现金','费用支出',''),"
             "(4,'2006-01-20 00:00:00',80,'工行','应付款','供应商'),"
             "(13,'2006-01-12 00:00:00',20,'现金','应付款','供应商')");
    }
    // Name, opening, received, paid and balance joined by bars. The balance comes from jy(), so
    // the comparison covers the computed figure as well as the stored ones.
    static QStringList text(const std::vector<JournalLine>& lines)
    {
        QStringList out;
        for (const JournalLine& l : lines)
            out << QStringList{l.mc, l.qc.toString(), l.sr.toString(), l.zc.toString(), l.jy().toString()}.join('|');
        return out;
    }
    // Uses the cells as the detail line itself formats them, so dates, blanks and two decimal
    // places are part of what is compared.
    static QStringList text(const std::vector<JournalDetailLine>& lines)
    {
        QStringList out;
        for (const JournalDetailLine& l : lines) out << l.cells().join('|');
        return out;
    }
};

const QDate jan1(2006, 1, 1), jan31(2006, 1, 31);

TEST_F(Journal, SummaryPerAccountWithBankAndGrandTotals)
{
    // Cash opens with 100 + 40 = 140, takes in 60 + 25 + 35 + 5 + 50 + 10 = 185 and pays 15.50 +
    // 20 = 35.50, leaving 289.50. 工行 opens with 1000 - 30 = 970. The receipt of 9 without an
    // account appears in no line, and so not in the grand total either.
    const auto lines = journal_summary(jan1, jan31);
    ASSERT_TRUE(lines);
    EXPECT_EQ(text(*lines), (QStringList{"现金|140.00|185.00|35.50|289.50", "工行|970.00|300.00|280.00|990.00",
                                         "建行|0.00|200.00|0.00|200.00", "银行合计|970.00|500.00|280.00|1190.00",
                                         " 合 计 |1110.00|685.00|315.50|1479.50"}));
    // 下一个期间的期初是这个期间的结余
    const auto next = journal_summary(QDate(2006, 2, 1), QDate(2006, 2, 1));
    // The period is a single day: the 289.50 left from January plus the retail receipt of 7 gives
    // 296.50.
    EXPECT_EQ(text(*next)[0], "现金|289.50|7.00|0.00|296.50");
    // 起始在终止之后：期间里什么也没有
    EXPECT_EQ(text(*journal_summary(QDate(2006, 2, 1), jan1))[1], "工行|990.00|0.00|0.00|990.00");
}

TEST_F(Journal, ChangedOpeningBalancesAreUsed)
{
    // Index 1 is the second account, 工行. The rows are loaded, changed and saved as a whole, which
    // is the same path an edit of the opening balances takes.
    auto rows = load_qcxjyh();
    (*rows)[1].je = m("1500");                  // 工行期初 1000 → 1500
    ASSERT_TRUE(save_qcxjyh(*rows, QDate(2005, 12, 1), "E1"));
    const auto lines = journal_summary(jan1, jan31);
    // 1500 - 30 paid in December gives 1470, and 1470 + 300 - 280 gives 1490. Only the opening has
    // moved; the figures of the period stay as they were.
    EXPECT_EQ(text(*lines)[1], "工行|1470.00|300.00|280.00|1490.00");
}

TEST_F(Journal, DetailListsTheAccountsMovementsInDateAndNumberOrder)
{
    // The opening line carries the running sums of receipts and payments, not just their
    // difference: 工行 shows 1000 and 30 beside 970. The closing line adds the period to both, 1000
    // + 300 = 1300 and 30 + 280 = 310. Retail receipts of one day are merged into one line, so 35
    // + 5 on 12 January appear as 40.
    const struct {
        const char* account;
        QStringList lines;
    } cases[] = {
        // 同一天：单据号的文字次序（收款、付款交错），“当日合计”在编号之后；期间前的零售在期初里
        {"现金",
         {"||期初结存|140.00|0.00|140.00",
          "2006-01-02 09:30:00|当日合计|零售|60.00||200.00",
          "2006-01-03|0000014|应收款|10.00||210.00",
          "2006-01-12|0000003|费用支出||15.50|194.50",
          "2006-01-12|0000012|应收款|50.00||244.50",
          "2006-01-12|0000013|应付款||20.00|224.50",
          "2006-01-12|当日合计|零售|40.00||264.50",
          "2006-01-31 20:00:00|当日合计|零售|25.00||289.50",
          "||期末结存|325.00|35.50|289.50"}},
        // 转帐：转出的帐户一笔付款，转入的一笔收款
        {"工行",
         {"||期初结存|1000.00|30.00|970.00", "2006-01-05|0000007|应收款|300.00||1270.00",
          "2006-01-10|0000002|记帐凭证||200.00|1070.00", "2006-01-20|0000004|应付款||80.00|990.00",
          "||期末结存|1300.00|310.00|990.00"}},
        {"建行", {"||期初结存|0.00|0.00|0.00", "2006-01-10|0000008|记帐凭证|200.00||200.00", "||期末结存|200.00|0.00|200.00"}},
        // 不是帐户的文字：只有期初与期末
        {"银行合计", {"||期初结存|0.00|0.00|0.00", "||期末结存|0.00|0.00|0.00"}},
    };
    // The account name is attached to each check, since all cases share the same lines of code.
    for (const auto& c : cases) {
        const auto lines = journal_detail(QString::fromUtf8(c.account), jan1, jan31);
        ASSERT_TRUE(lines) << c.account;
        EXPECT_EQ(text(*lines), c.lines) << c.account;
    }
    // 起始在终止之后：期末重复期初
    EXPECT_EQ(text(*journal_detail("现金", QDate(2006, 2, 1), jan1)),
              (QStringList{"||期初结存|325.00|35.50|289.50", "||期末结存|325.00|35.50|289.50"}));
}

TEST_F(Journal, DetailOpeningAndClosingEqualTheSummaryExactly)
{
    // 显示格式（两位小数）放不下的金额：余额按准确的金额算，不按显示的文字；没有单位类型的收款也列出
    exec("INSERT INTO [收款单]([收款单编号],[日期],[收款金额],[银行帐户],[单据类型],[单位类型]) VALUES "
         "(20,'2005-12-20 00:00:00',0.333,'建行','应收款','客户'),(21,'2006-01-15 00:00:00',0.333,'建行','应收款','客户'),"
         "(22,'2006-01-16 00:00:00',0.333,'建行','应收款','零售'),(23,'2006-01-20 00:00:00',2,'建行','应收款',NULL)");
    // A whole month, a single day, a span around all bookings, and a start after its end. The two
    // reports must agree in each of them.
    const std::pair<QDate, QDate> periods[] = {{jan1, jan31}, {QDate(2006, 1, 12), QDate(2006, 1, 12)},
                                               {QDate(2005, 12, 1), QDate(2006, 2, 28)}, {QDate(2006, 2, 1), jan1}};
    for (const auto& [s, e] : periods) {
        const auto summary = journal_summary(s, e);
        ASSERT_TRUE(summary);
        // The account list counts from 1 and the summary from 0. Stopping at the count leaves out
        // the bank total and the grand total, which follow the accounts and have no detail of
        // their own.
        for (int i = 1; i <= g_yhzh.count(); ++i) {
            const JournalLine& account = (*summary)[i - 1];
            const auto detail = journal_detail(account.mc, s, e);
            ASSERT_TRUE(detail);
            // These compare Money values, not text, so a difference below one cent would still
            // fail.
            EXPECT_EQ(detail->front().ye, account.qc) << account.mc.toStdString() << ' ' << s.toString().toStdString();
            EXPECT_EQ(detail->back().ye, account.jy()) << account.mc.toStdString() << ' ' << s.toString().toStdString();
            // Because the closing line holds running sums, taking off those of the opening line
            // leaves just the movements of the period, which is what the summary reports.
            EXPECT_EQ(*detail->back().sr - *detail->front().sr, account.sr) << account.mc.toStdString();
            EXPECT_EQ(*detail->back().zc - *detail->front().zc, account.zc) << account.mc.toStdString();
        }
    }
    // 200 + 3 × 0.333 + 2 = 202.999. Adding the displayed amounts would give 200 + 3 × 0.33 + 2 =
    // 202.99 instead.
    EXPECT_EQ(journal_detail("建行", jan1, jan31)->back().ye, m("202.999"));
}

// 进度：记下各遍的行数；第 cancelAt 遍的第 row 行时取消
struct Recorder {
    // Both count from 1. The pass number is the number of totals received so far, because each
    // pass reports its row count before its rows.
    int cancelPass, cancelRow;
    QList<int> totals;
    // The callbacks hold a pointer to this recorder, so it must outlive the call that uses them.
    // Returning false asks for the cancel, and that happens for one row of one pass only.
    JournalProgress progress()
    {
        return {[this](int n) { totals << n; },
                [this](int i) { return !(totals.size() == cancelPass && i == cancelRow); }};
    }
};

TEST_F(Journal, CancelDuringTheReceiptPassClosesTheLinesReadSoFar)
{
    // A third January receipt for cash that is not retail, beside numbers 12 and 14, so the cancel
    // can fall after two lines have been read.
    exec("INSERT INTO [收款单]([收款单编号],[日期],[收款金额],[银行帐户],[单据类型],[单位类型]) VALUES "
         "(30,'2006-01-03 00:00:00',1,'现金','应收款','客户')");
    // Cancels at row 3 of the first pass: rows 1 and 2 are kept, row 3 is not.
    Recorder r{1, 3, {}};
    const auto lines = journal_detail("现金", jan1, jan31, r.progress());
    ASSERT_TRUE(lines);
    EXPECT_EQ(r.totals, QList<int>{3});                    // 零售与付款两遍不再读
    ASSERT_EQ(lines->size(), 4u);                          // 期初、两笔收款、期末
    QStringList kinds;
    for (const auto& l : *lines) kinds << l.ywlx;
    EXPECT_EQ(kinds, (QStringList{"期初结存", "应收款", "应收款", "期末结存"}));
    // Date and number are compared as joined text, so even a list cut short must come out sorted.
    EXPECT_LE((*lines)[1].cells().mid(0, 2).join('|'), (*lines)[2].cells().mid(0, 2).join('|'));
    // The sum is taken from the lines themselves, because the test does not fix which two of the
    // three receipts are read first.
    const dao::Money read = *(*lines)[1].sr + *(*lines)[2].sr;
    EXPECT_EQ((*lines)[2].ye, m("140") + read);
    // The closing line is formed from what was read: received is 140 plus the two receipts, and
    // paid stays 0.00 because the payments were never reached.
    EXPECT_EQ(lines->back().cells().mid(2).join('|'), "期末结存|" + (m("140") + read).toString() + "|0.00|" +
                                                          (m("140") + read).toString());
}

TEST_F(Journal, SummaryCancelKeepsTheAccountsDoneAndTotalsThem)
{
    // The summary makes one pass with a row per account. Cancelling at row 2 leaves only cash
    // finished, so the bank total is zero and the grand total equals the cash line.
    Recorder r{1, 2, {}};
    const auto lines = journal_summary(jan1, jan31, r.progress());
    ASSERT_TRUE(lines);
    EXPECT_EQ(r.totals, QList<int>{3});
    EXPECT_EQ(text(*lines), (QStringList{"现金|140.00|185.00|35.50|289.50", "银行合计|0.00|0.00|0.00|0.00",
                                         " 合 计 |140.00|185.00|35.50|289.50"}));
}

} // namespace

#include "accounting/accounting_windows.h"
#include "accounting/frmxjyhrjzhzb.h"
#include "accounting/frmxjyhrjzmxb.h"
#include "dialogs/frmproc.h"
#include "platform/window/registry.h"
#include "print/frmprn.h"
#include "support/widgets.h"
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

using testsupport::click;
using testsupport::gridRow;

const QColor kTotal(0x80, 0x80, 0xFF);

// Writes the dates in the form the windows show them. expectPrint looks for these same texts in
// the subtitle, so the two must be changed together.
void setPeriod(QLineEdit* s, QLineEdit* e)
{
    s->setText("2006年01月01日");
    e->setText("2006年01月31日");
}

// 打印：表格的每一列与标题交给打印窗口，副标题为日期框的文字
void expectPrint(testsupport::UiScript& ui, JournalWindow& w, const QString& title)
{
    ui.answerModal([&](QWidget* win) {
        auto* f = qobject_cast<frmprn*>(win);
        // The column list of the print window has a heading row, so grid column c is found in row
        // c + 1, with its title in column 2.
        EXPECT_EQ(f->msfprncol->rows(), w.msf->cols() + 1);
        // The second condition keeps the loop inside the list when the row count above was already
        // wrong, as EXPECT_EQ does not stop the test.
        for (int c = 0; c < w.msf->cols() && c + 1 < f->msfprncol->rows(); ++c)
            EXPECT_EQ(f->msfprncol->textMatrix(c + 1, 2), w.msf->textMatrix(0, c));
        EXPECT_EQ(f->txtmaintitle->text(), title);
        EXPECT_EQ(f->txtsectitle->text(), "起始时间：2006年01月01日 终止时间：2006年01月31日");
        return 0;
    });
    click(&w, "cmdprn");
    // Nothing left pending proves that the print window really opened; otherwise the checks inside
    // the lambda would never have run.
    EXPECT_EQ(ui.pending(), 0);
    ui.clear();
}

TEST_F(Journal, SummaryWindowRefreshesAndRefusesAMissingDate)
{
    frmxjyhrjzhzb w;
    setPeriod(w.txtsj1, w.txtsj2);
    click(&w, "cmdref");
    // Heading, three accounts, bank total and grand total. Row 4 is therefore the bank total,
    // which is coloured, and row 3 the last account, which is not.
    ASSERT_EQ(w.msf->rows(), 6);
    EXPECT_EQ(gridRow(*w.msf, 5), (QStringList{" 合 计 ", "1110.00", "685.00", "315.50", "1479.50"}));
    EXPECT_EQ(w.msf->cellBackColor(4, 0), kTotal);
    EXPECT_FALSE(w.msf->cellBackColor(3, 0).isValid());
    expectPrint(ui, w, "现金日记帐汇总表");
    w.txtsj2->clear();
    ui.answer(ui::vbOK);
    click(&w, "cmdref");
    EXPECT_EQ(ui.texts(), QStringList{"请先输入需汇总的时间段。"});
    // A refused refresh also empties the grid down to its heading, so old figures do not stay
    // beside a period that is no longer valid.
    EXPECT_EQ(w.msf->rows(), 1);
}

TEST_F(Journal, SummaryOpensTheDetailOfTheCurrentLineButNotOfTheTotal)
{
    // The detail window is looked up by name below, so the windows are registered before the
    // summary asks for it.
    register_accounting_windows();
    frmxjyhrjzhzb w;
    w.txtdqgh->setText("E3");
    setPeriod(w.txtsj1, w.txtsj2);
    click(&w, "cmdref");
    click(&w, "cmdmxb");                                   // 刷新后停在“ 合 计 ”行：什么也不做
    EXPECT_EQ(platform::loadedWindow("frmxjyhrjzmxb"), nullptr);

    // Row 2 is 工行. The current column is set to 3 on purpose, as the check after the click expects
    // the window to have moved it back to 0.
    w.msf->setRow(2);
    w.msf->setCol(3);
    click(&w, "cmdmxb");
    auto* d = dynamic_cast<frmxjyhrjzmxb*>(platform::loadedWindow("frmxjyhrjzmxb"));
    ASSERT_TRUE(d);
    EXPECT_EQ(w.msf->col(), 0);
    EXPECT_EQ(d->txtdqgh->text(), "E3");
    EXPECT_EQ(d->cmbyhzh->currentText(), "工行");
    EXPECT_EQ(d->txtsj2->text(), "2006年01月31日");
    // Heading, opening line, three movements and closing line.
    ASSERT_EQ(d->msf->rows(), 6);
    EXPECT_EQ(gridRow(*d->msf, 5), (QStringList{"", "", "期末结存", "1300.00", "310.00", "990.00"}));
    // The detail window was created by the click, not by this test's own variable, so it is
    // deleted by hand before the test ends.
    delete d;
}

TEST_F(Journal, DetailWindowRefusesMissingDatesOrAccountAndColoursTheClosingLine)
{
    frmxjyhrjzmxb w;
    ASSERT_EQ(w.cmbyhzh->count(), 3);
    EXPECT_EQ(w.cmbyhzh->itemText(2), "建行");
    EXPECT_EQ(w.cmbyhzh->currentText(), "");
    // Two answers for two refusals: first an account is missing, then month 13 makes the start
    // date invalid although the account is now given.
    ui.answer(ui::vbOK).answer(ui::vbOK);
    click(&w, "cmdref");                                   // 日期有了，帐户没有
    w.cmbyhzh->setEditText("现金");
    w.txtsj1->setText("2006年13月01日");
    click(&w, "cmdref");
    EXPECT_EQ(ui.texts(), (QStringList{"请先选择需汇总的帐户。", "请先输入需汇总的时间段。"}));
    EXPECT_EQ(w.msf->rows(), 1);

    setPeriod(w.txtsj1, w.txtsj2);
    click(&w, "cmdref");
    // Heading, opening line, seven movements and closing line, which puts the closing line in row
    // 9. Every one of its six cells is coloured, and the last movement in row 8 is not.
    ASSERT_EQ(w.msf->rows(), 10);
    EXPECT_EQ(gridRow(*w.msf, 7), (QStringList{"2006-01-12", "当日合计", "零售", "40.00", "", "264.50"}));
    for (int c = 0; c < 6; ++c) EXPECT_EQ(w.msf->cellBackColor(9, c), kTotal);
    EXPECT_FALSE(w.msf->cellBackColor(8, 5).isValid());
    expectPrint(ui, w, "现金银行日记帐明细表");
}

TEST_F(Journal, SummaryWindowCancelledThroughTheProgressWindowStillTotals)
{
    frmxjyhrjzhzb w;
    setPeriod(w.txtsj1, w.txtsj2);
    ui.answer(ui::vbYes);
    // Queued before the click because the refresh does not return until it is done; the timer can
    // only fire while the refresh lets events through. The answer to the confirmation is also
    // prepared beforehand.
    QTimer::singleShot(0, [] {                             // 第一个帐户之前按进度窗口的取消
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* proc = qobject_cast<frmproc*>(top); proc && proc->isVisible()) proc->cmdcancel->click();
    });
    click(&w, "cmdref");
    EXPECT_EQ(ui.texts(), QStringList{"你确认要终止当前的操作吗？"});
    // Heading, bank total and grand total: no account was finished, yet both total lines are still
    // written, with zeros.
    ASSERT_EQ(w.msf->rows(), 3);
    EXPECT_EQ(gridRow(*w.msf, 2), (QStringList{" 合 计 ", "0.00", "0.00", "0.00", "0.00"}));
    // The list of top-level widgets includes hidden ones, so this also catches a progress window
    // that was hidden but not destroyed.
    for (QWidget* top : QApplication::topLevelWidgets()) EXPECT_FALSE(qobject_cast<frmproc*>(top)) << "progress left";
}

} // namespace
