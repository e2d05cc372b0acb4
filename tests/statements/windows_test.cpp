// 报表窗口：资产负债表与损益表的表格（月结读的列与格里的准确金额）、隐藏利润、打印交给打印窗口；
// “明细”新开的明细帐从这一行的累计减本月起，最后的余额等于这一行的累计；明细帐的打印与查看凭证
#include "accounting/accounting_windows.h"
#include "accounting/frmjzpz.h"
#include "platform/window/registry.h"
#include "platform/window/tag.h"
#include "print/frmprn.h"
#include "print/printprogram.h"
#include "statements/frmsyb.h"
#include "statements/frmsybmx.h"
#include "statements/frmzcfzb.h"
#include "statements/statements_windows.h"
#include "statements_fixture.h"
#include "support/widgets.h"
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

using statements_test::Statements;
using testsupport::click;
using testsupport::gridRow;

// 打印：宽度大于 15 缇的各列与标题交给打印窗口
void expectPrint(testsupport::UiScript& ui, QWidget& w, const QStringList& columns, const QString& title,
                 const QString& subtitle)
{
    // The answer is registered before the click because the print window is modal and the click
    // does not return until it closes. The values are captured by copy.
    ui.answerModal([=](QWidget* win) {
        auto* f = qobject_cast<frmprn*>(win);
        QStringList listed;
        // Row 0 is the header, so the column names are read from row 1 on.
        for (int r = 1; r < f->msfprncol->rows(); ++r) listed << f->msfprncol->textMatrix(r, 2);
        EXPECT_EQ(listed, columns);
        EXPECT_EQ(f->txtmaintitle->text(), title);
        EXPECT_EQ(f->txtsectitle->text(), subtitle);
        return 0;
    });
    click(&w, "cmdprn");
    // Nothing pending means the print window did open; without this, the checks in the answer
    // might never have run.
    EXPECT_EQ(ui.pending(), 0);
}

// The button hands back no pointer, so open ledgers are found among the application's top-level
// windows.
QList<frmsybmx*> ledgers()
{
    QList<frmsybmx*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<frmsybmx*>(w)) out << f;
    return out;
}

TEST_F(Statements, BalanceSheetWindowShowsTheSheetAndHidesTheProfitFromStaffWithTheRight)
{
    frmzcfzb w;
    w.txtsj1->setText("2024年3月");
    ASSERT_TRUE(w.cmdref_Click());
    // One header row, 12 lines for the longer side and the total row.
    ASSERT_EQ(w.msf->rows(), 14);
    EXPECT_EQ(gridRow(*w.msf, 0), (QStringList{"行号", "资产", "=科目编号", "期末数", "负债及权益", "科目编号", "期末数"}));
    EXPECT_EQ(gridRow(*w.msf, 1), (QStringList{"1", "资产类", "__资产类", "9886.00", "负债类", "__负债类", "1049.70"}));
    EXPECT_EQ(gridRow(*w.msf, 8), (QStringList{"8", "      待摊费用", "__待摊费用", "80.00", "      本年利润", "__本年利润", "336.30"}));
    EXPECT_EQ(gridRow(*w.msf, 12), (QStringList{"12", "      长期投资", "K-CQ", "200.00", "", "", ""}));
    EXPECT_EQ(gridRow(*w.msf, 13), (QStringList{"13", "资产总计：", "", "9886.00", "负债及权益总计：", "", "9886.00"}));
    // The cell holds an exact amount besides its text, and a closing reads that amount.
    EXPECT_EQ(w.msf->cellMoney(5, 3), m("2399.5"));
    // The two code columns are missing from the expected list because they are too narrow to be
    // printed.
    expectPrint(ui, w, {"行号", "资产", "期末数", "负债及权益", "期末数"}, "资产负债表", "月份：2024年3月");

    // 有“隐藏利润”权限的与不在员工列表里的：利润一格说明已隐藏，权益类与负债及权益总计是空的，别的格照样
    for (const char* staff : {"E2", "没有的人"}) {
        platform::setMainStaffNumber(staff);
        ASSERT_TRUE(w.cmdref_Click());
        // Blanking row 8 alone would not hide the profit, as it follows from the equity total:
        // 8836.30 - 2000 - 6500 = 336.30. The right-hand total would give it away in the same
        // manner.
        for (int r : {5, 8, 13}) {
            EXPECT_EQ(w.msf->textMatrix(r, 6), r == 8 ? "利润已隐藏" : "") << staff << r;
            // The amount behind the cell has to go too, or the profit could still be read from
            // there.
            EXPECT_FALSE(w.msf->hasCellMoney(r, 6)) << staff << r;
        }
        EXPECT_EQ(w.msf->textMatrix(7, 6), "6500.00");
        EXPECT_EQ(w.msf->textMatrix(13, 3), "9886.00");
    }
}

TEST_F(Statements, AFailedRefreshLeavesTheLinesWithoutFigures)
{
    frmzcfzb w;
    w.txtsj1->setText("2024年3月");
    exec("DROP TABLE [借进出单]");
    ui.expectBox("ERR:");
    EXPECT_FALSE(w.cmdref_Click());
    // A failure keeps the full layout, so the lines can be seen but carry no numbers.
    ASSERT_EQ(w.msf->rows(), 14);
    EXPECT_EQ(gridRow(*w.msf, 1), (QStringList{"1", "资产类", "__资产类", "", "负债类", "__负债类", ""}));
    for (int r = 1; r < w.msf->rows(); ++r)
        for (int c : {3, 6}) EXPECT_EQ(w.msf->textMatrix(r, c), "") << r << ',' << c;
}

TEST_F(Statements, EnterInTheMonthBoxRefreshesAndAMistypedMonthSaysWhatAMonthLooksLike)
{
    frmzcfzb w;
    w.txtsj1->setText("三月");
    ui.expectBox("请输入正确的月份，例如 2024年05月");
    // The key press goes to the focused control, so the month box is activated first.
    testsupport::activate(&w, "txtsj1");
    testsupport::pressFocusedKey(Qt::Key_Return);
    EXPECT_EQ(ui.pending(), 0);
    EXPECT_EQ(w.msf->textMatrix(13, 3), "");
    w.txtsj1->setText("2024年3月");
    // The keypad's Enter is a different key code from Return and must refresh as well.
    testsupport::pressFocusedKey(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(w.msf->textMatrix(13, 3), "9886.00");
}

TEST_F(Statements, ProfitAndLossWindowShowsTheStatementAndHidesOnlyTheProfitRow)
{
    frmsyb w;
    w.txtsj1->setText("2024年3月");
    ASSERT_TRUE(w.cmdref_Click());
    // One header row and 19 lines; the profit is itself a line, so there is no separate total row.
    ASSERT_EQ(w.msf->rows(), 20);
    EXPECT_EQ(gridRow(*w.msf, 15), (QStringList{"15", "      费用合计", "__费用合计", "850.00", "1150.00", "36.797%"}));
    EXPECT_EQ(gridRow(*w.msf, 19), (QStringList{"19", "利润", "", "186.30", "366.30", ""}));
    expectPrint(ui, w, {"行号", "科目名称", "本月发生额", "累计金额", "本月费用比率"}, "经营情况表（损益表）", "月份：2024年3月");

    platform::setMainStaffNumber("E2");
    ASSERT_TRUE(w.cmdref_Click());
    EXPECT_EQ(gridRow(*w.msf, 19), (QStringList{"19", "利润", "", "利润已隐藏", "", ""}));
    EXPECT_FALSE(w.msf->hasCellMoney(19, 3));
    // The class totals remain visible here, and just the profit row is replaced.
    EXPECT_EQ(gridRow(*w.msf, 10).mid(3), (QStringList{"2281.50", "3301.50", ""}));
}

TEST_F(Statements, DetailButtonOpensALedgerThatEndsOnTheLinesCumulativeAmount)
{
    // The windows are registered before the buttons that open them are clicked: the ledger for
    // cmdmx, the voucher for cmddj.
    register_statements_windows();
    register_accounting_windows();
    frmsyb w;
    w.txtdqgh->setText("E1");
    w.txtsj1->setText("2024年3月");
    ASSERT_TRUE(w.cmdref_Click());
    for (const char* code : {"__销售收入", "__商品获赠收入", "K-FZ", "__成本调价收入"}) {
        int r = 1;
        while (r < w.msf->rows() && w.msf->textMatrix(r, 2) != code) ++r;
        w.msf->setRow(r);
        // The list before the click is kept so that the new window can be told from ledgers opened
        // in earlier rounds.
        const QList<frmsybmx*> before = ledgers();
        click(&w, "cmdmx");
        const QList<frmsybmx*> after = ledgers();
        ASSERT_EQ(after.size(), before.size() + 1) << code;     // 每按一次新开一个
        frmsybmx* d = nullptr;
        for (frmsybmx* f : after)
            if (!before.contains(f)) d = f;
        EXPECT_EQ(d->txtkmmc->text(), w.msf->textMatrix(r, 1)) << code;
        EXPECT_EQ(platform::tagOf(d->txtkmmc), code);
        EXPECT_EQ(d->txtsj1->text(), "2024年3月");
        EXPECT_EQ(d->txtdqgh->text(), "E1");
        // The ledger opens with the cumulative amount less the month's. For sales that is 3510 -
        // 2310 = 1200, and the March rows lead back to 3510 in the last row.
        EXPECT_EQ(d->msf->cellMoney(1, 6), w.msf->cellMoney(r, 4) - w.msf->cellMoney(r, 3)) << code;
        EXPECT_EQ(d->msf->cellMoney(d->msf->rows() - 1, 6), w.msf->cellMoney(r, 4)) << code;
        // The cursor stands on the closing balance when the ledger appears.
        EXPECT_EQ(d->msf->row(), d->msf->rows() - 1);
        EXPECT_EQ(d->msf->col(), 6);
    }

    // 房租的明细帐：打印，查看凭证（只读）
    frmsybmx* fz = nullptr;
    for (frmsybmx* f : ledgers())
        if (platform::tagOf(f->txtkmmc) == "K-FZ") fz = f;
    ASSERT_TRUE(fz);
    expectPrint(ui, *fz, {"日期", "业务类型", "单位名称", "单据流水号", "增加金额", "减少金额", "余额"}, "记帐科目明细帐",
                "科目名称：房租  月份：2024年3月");
    // Row 1 is the opening balance and row 2 the expense, which makes row 3 the voucher.
    ASSERT_EQ(gridRow(*fz->msf, 3)[1], "记帐凭证");
    fz->msf->setRow(3);
    click(fz, "cmddj");
    frmjzpz* voucher = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<frmjzpz*>(top)) voucher = v;
    ASSERT_TRUE(voucher);
    // The number is compared as an integer, so leading zeros in the box do not matter.
    EXPECT_EQ(voucher->txtstdjbh->text().toInt(), 2);
    EXPECT_FALSE(voucher->cmdok->isEnabled());
    EXPECT_EQ(voucher->txtdqgh->text(), "E1");
    voucher->close();
    // Ledgers are windows of their own and would stay open after the test, where a later search
    // would find them.
    for (frmsybmx* f : ledgers()) f->close();
}

// 资产负债表、损益表与明细帐的打印与导出：每个可见列的表头与金额都印到 PDF 里、导出到 .xlsx（金额是数），
// 经真的打印程序；科目树的缩进印出来、导出来
TEST_F(Statements, PrintsAndExportsKeepEveryVisibleColumnAndTheAccountTree)
{
    register_statements_windows();
    printtest::installPrintProgram(dbs.dirs().program());
    frmzcfzb sheet;
    frmsyb profit;
    sheet.txtsj1->setText("2024年3月");
    profit.txtsj1->setText("2024年3月");
    ASSERT_TRUE(sheet.cmdref_Click());
    ASSERT_TRUE(profit.cmdref_Click());
    profit.msf->setRow(1);
    while (profit.msf->textMatrix(profit.msf->row(), 2) != "__销售收入") profit.msf->setRow(profit.msf->row() + 1);
    // The sales row is selected first because the button opens the ledger of the current row.
    click(&profit, "cmdmx");
    ASSERT_FALSE(ledgers().isEmpty());
    frmsybmx* ledger = ledgers().last();
    // The three windows share the names msf and cmdprn, so one loop can print and check them
    // through plain QWidget pointers.
    for (QWidget* w : {static_cast<QWidget*>(&sheet), static_cast<QWidget*>(&profit), static_cast<QWidget*>(ledger)}) {
        SCOPED_TRACE(w->metaObject()->className());
        platform::FlexGrid* grid = w->findChild<platform::FlexGrid*>("msf");
        const printtest::Printout out = printtest::printAndExport(ui, dbs.dirs().data(), [&] { click(w, "cmdprn"); });
        printtest::expectEveryVisibleColumn(*grid, out);
        // The indent check needs account names at two levels, which are looked up on the balance
        // sheet alone.
        if (w != &sheet) continue;
        // 第 1 行“资产类”与第 8 行“      待摊费用”：下一层印得靠右，导出的文字带着缩进
        const QStringList lines = out.pdf.split('\n');
        // Returns the position of the name within the first printed line that contains it, or -1
        // if no line does. A larger position means the text was printed further to the right.
        auto column = [&](const QString& name) -> qsizetype {
            for (const QString& l : lines)
                if (l.contains(name)) return l.indexOf(name);
            return -1;
        };
        EXPECT_GT(column("待摊费用"), column("资产类")) << out.pdf.toStdString();
        EXPECT_TRUE(out.sheet.values().contains("      待摊费用"));
    }
}

} // namespace
