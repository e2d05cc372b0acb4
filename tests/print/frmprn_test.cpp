/*
 * Tests the grid printing window from its arithmetic up to its layout on a real screen. A grid is
 * handed over through get_data, the test works the window's controls as a user would, and the
 * outcome is read back from the tables and parameters that the window writes for the print
 * program, or from the messages it showed. The print program is a fake in these window tests, so
 * the sheet counts the window announces are compared with tiber::pdf_plan run on the written data.
 * Answers to questions are queued in a UiScript before the click that raises them. Company name,
 * telephone and staff number are globals shared by the whole process, so tests that set them also
 * reset them.
 */
#include "print/frmprn.h"
#include "print/frmprn_data.h"
#include "print/md_fr.h"
#include "print/prn_job.h"
#include "print/tiber/prnjobdata.h"
#include "print/tiber/prnrender.h"
#include "data/settings_xtxx.h"
#include "fixtures/databases.h"
#include "fixtures/realscreen.h"
#include "platform/grid/flexgrid.h"
#include "platform/grid/gridtable.h"
#include "platform/window/staff.h"
#include "support/printers.h"
#include "printprogram.h"
#include "support/fakeprinters.h"
#include "support/uiscript.h"
#include "support/widgets.h"
#include <gtest/gtest.h>
#include <map>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <QLineEdit>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>

using platform::FlexGrid;
using testsupport::UiScript;

// Checks the helper calculations without a window. The width depends on the grid's font size and
// the print font size: a 1200 column in a 9 point grid becomes 91 when printed at 10 and 84 at 9,
// while a width of 0 stays 0.
TEST(GridPrintCalc, WidthValueAlignmentAndBlanks)
{
    EXPECT_EQ(prn_col_width(1200, 9, 10), 91);
    EXPECT_EQ(prn_col_width(1200, 9, 9), 84);
    EXPECT_EQ(prn_col_width(0, 9, 10), 0);
    // Halves go to the even neighbour: 2.5 gives 2 but 3.5 gives 4. Typed row numbers show the
    // same rounding below.
    EXPECT_EQ(whole_number(2.5), 2);
    EXPECT_EQ(whole_number(3.5), 4);
    EXPECT_EQ(whole_number(-0.5), 0);

    struct Case { int code; int align; QString text; };
    // Codes 0 to 2 print left with a blank in front, 3 to 5 centred without one, and 6 to 8 right
    // with a blank behind. Code 9 is treated as centred and 10 as left.
    const Case cases[] = {{0, -1, " a"}, {1, -1, " a"}, {2, -1, " a"}, {3, 0, "a"}, {4, 0, "a"}, {5, 0, "a"},
                          {6, 1, "a "}, {7, 1, "a "}, {8, 1, "a "}, {9, 0, "a"}, {10, -1, " a"}};
    for (const Case& c : cases) {
        EXPECT_EQ(prn_align(c.code), c.align) << c.code;
        EXPECT_EQ(prn_cell_text("a", c.code), c.text) << c.code;
    }
}

TEST(GridPrintCalc, TypedRowLists)
{
    struct Case { QString text; std::vector<int> rows; QString message; };
    const QString over = "不能超过表格的总行数(10)";
    // Typed order and repeats are kept, so "3-5,1" gives 3, 4, 5, 1. A trailing comma is ignored,
    // but an empty entry elsewhere counts as below 1. "1.5,2.5" gives 2 twice because halves round
    // to even, and 0.5 rounds to 0 and is refused. A backward range such as "5-3" gives no rows
    // and no message.
    const Case cases[] = {
        {"3-5,1", {3, 4, 5, 1}, ""},
        {"2,2", {2, 2}, ""},
        {"1,2,", {1, 2}, ""},
        {" 7", {7}, ""},
        {"1.5,2.5", {2, 2}, ""},
        {"5-3", {}, ""},
        {"", {}, ""},
        {",1", {}, "打印行范围录入有误：\r不能小于1"},
        {"1,,2", {}, "打印行范围录入有误：\r不能小于1"},
        {"0.5", {}, "打印行范围录入有误：0.5\r不能小于1"},
        {"11", {}, "打印行范围录入有误：11\r" + over},
        {"8-12", {}, "打印范围录入有误：8-12\r" + over},
        {"0-2", {}, "打印范围录入有误：0-2\r不能小于等于0"},
        {"abc", {}, "打印行范围录入有误：abc\r不能小于1"},
    };
    for (const Case& c : cases) {
        // Ten is the number of rows that may be chosen. One bad entry empties the whole result, so
        // "1,,2" doesn't keep the 1 it had already read.
        PrnRowList got = prn_parse_rows(c.text, 10);
        EXPECT_EQ(got.rows, c.rows) << c.text.toStdString();
        EXPECT_EQ(got.message, c.message) << c.text.toStdString();
    }
}

// 说张数时从全部行的打印数据里取选的行：与给这些行直接做的打印数据一样（行号从 1 重排，重复的行照留）
TEST(GridPrintCalc, ChosenRowsTakenFromTheDataOfEveryRowMatchTheirOwnData)
{
    platform::GridTable work;
    work.setCols(3);
    work.setRows(7);
    // Two of the seven rows are headings, so the data rows are grid rows 2 to 6.
    work.setFixedRows(2);
    const int aligns[] = {platform::flexAlignLeftCenter, platform::flexAlignCenterCenter, platform::flexAlignRightCenter};
    for (int c = 0; c < 3; ++c) {
        work.setColAlignment(c, aligns[c]);
        work.setColWidth(c, 900 + 300 * c);
        for (int r = 0; r < 7; ++r) work.setText(r, c, QString("r%1c%2").arg(r).arg(c));
    }
    const tiber::JobData all = msf_prn_job(work, {2, 3, 4, 5, 6}, false, 9, 10, {"公司"});
    // The choices cover all rows, a single one, a repeated one, and none, where headings, widths
    // and titles must still match.
    const std::vector<int> cases[] = {{2, 3, 4, 5, 6}, {4}, {3, 3, 6}, {}};
    for (const std::vector<int>& rows : cases) {
        std::vector<int> picks = rows;
        // msf_prn_job takes grid rows, while msf_prn_job_rows takes positions within the data of
        // all rows, counted from 0. Grid row 4 is therefore position 4 - 2 = 2.
        for (int& r : picks) r -= work.fixedRows();
        const tiber::JobData got = msf_prn_job_rows(all, picks);
        const tiber::JobData want = msf_prn_job(work, rows, false, 9, 10, {"公司"});
        EXPECT_EQ(got.rows, want.rows) << rows.size();
        EXPECT_EQ(got.fixRows, want.fixRows);
        EXPECT_EQ(got.fields, want.fields);
        EXPECT_EQ(got.align, want.align);
        EXPECT_EQ(got.widths, want.widths);
        EXPECT_EQ(got.hz, want.hz);
    }
}

namespace {

// Gives each test a window already filled from a grid with two heading rows and ten data rows. The
// databases are declared first, so they exist before the window is built and outlive it.
struct GridPrintTest : ::testing::Test {
    fixtures::Databases dbs;
    FlexGrid grid;
    frmprn f;

    GridPrintTest()
    {
        g_gs_mc = "柘岚商贸";
        g_gs_dh = "0571-1234";
        // The grid's font size feeds the printed widths, so it is fixed at 9 here; the expected 91
        // and 84 depend on it.
        QFont font = grid.font();
        font.setPointSize(9);
        grid.setFont(font);
        // 两个表头行，五列：第 2 列隐藏（15 缇）
        grid.setCols(5);
        grid.setRows(2);
        grid.setFixedRows(2);
        grid.setFixedCols(0);
        const QStringList head{"编号", "名称", "隐藏", "数量", "金额"};
        for (int c = 0; c < 5; ++c) {
            grid.setTextMatrix(0, c, head[c]);
            grid.setTextMatrix(1, c, "第二行" + QString::number(c));
            grid.setColWidth(c, c == 2 ? 15 : 1200);
        }
        // One column each of left, centred, right and general alignment, so that every kind of
        // padding and every alignment value written for printing shows up in the tables.
        grid.setColAlignment(0, platform::flexAlignLeftCenter);
        grid.setColAlignment(1, platform::flexAlignCenterCenter);
        grid.setColAlignment(3, platform::flexAlignRightCenter);
        grid.setColAlignment(4, platform::flexAlignGeneral);
        for (int i = 1; i <= 10; ++i)
            grid.addItem(QString("K%1\t商品'%1\tx\t%2\t%3.50").arg(i).arg(i * 10).arg(i));
        // The window takes its columns and row range from the grid at this call, so the grid has
        // to be complete first.
        f.get_data(&grid, PrnColumns::EveryVisible, "客户销售汇总表", "起始时间：2024-01-01", "");
        printtest::fakePrintProgram();
        touch(kExportTemplate);
        touch("打印格式_查询报表_01.fr3");
    }
    // The company name and telephone are globals; clearing them keeps them out of the tests that
    // run later in this process.
    ~GridPrintTest() override
    {
        g_gs_mc.clear();
        g_gs_dh.clear();
    }

    void touch(const QString& name) const
    {
        QFile t(dbs.dirs().file(name));
        t.open(QIODevice::WriteOnly);
    }
    // Opens the file anew on each call, so it sees what the window wrote last. Sorting by rowid
    // gives the rows in the order they were inserted, and every value comes back as text.
    QList<QStringList> table(const QString& name)
    {
        QList<QStringList> out;
        dao::Database db = open_prn_tempfile();
        for (dao::Recordset rs = db.openRecordset("SELECT * FROM \"" + name + "\" ORDER BY rowid", dao::dbOpenSnapshot);
             !rs.eof(); rs.moveNext()) {
            QStringList r;
            for (int i = 0; i < rs.fieldCount(); ++i) r << rs.field(i).toString();
            out << r;
        }
        return out;
    }
    QString param(const QString& name)
    {
        return open_prn_tempfile().scalar("SELECT [值] FROM [参数] WHERE [参数名]=?", {name}).toString();
    }
    // The path is queued before the click, since the window asks for it while handling that click.
    void exportTo(UiScript& ui, const QString& path)
    {
        ui.answerText(path);
        testsupport::click(&f, "cmdouttoexcel");
    }
};

} // namespace

TEST_F(GridPrintTest, GetDataListsVisibleColumnsAndFillsTheChooser)
{
    EXPECT_EQ(f.columns(), QList<int>({0, 1, 3, 4}));
    // The second cell is the column's number in the grid and the last is its printing position.
    // They part at the hidden column: grid column 3 prints third and 4 prints fourth.
    EXPECT_EQ(testsupport::gridRows(*f.msfprncol),
              QList<QStringList>({{"是", "0", "编号", "1"}, {"是", "1", "名称", "2"}, {"是", "3", "数量", "3"},
                                  {"是", "4", "金额", "4"}}));
    EXPECT_EQ(testsupport::gridRow(*f.msfprncol, 0), QStringList({"打印", "表格列序号", "列名称", "实际打印顺序"}));
    EXPECT_EQ(f.lbrow->text(), "打印行范围：1 到 10");
    EXPECT_EQ(f.txtrow1->text(), "1");
    EXPECT_EQ(f.txtrow2->text(), "10");
    EXPECT_EQ(f.txtmaintitle->text(), "客户销售汇总表");
    EXPECT_TRUE(f.cmdprn->isEnabled());
    EXPECT_EQ(f.cmbfontsize->currentText(), "10");
    EXPECT_EQ(f.cmbFR_print_Copies->currentText(), "1");
    EXPECT_TRUE(f.optfx_z->isChecked());
    EXPECT_EQ(f.lbmsf_prn_pre->text(), "0");
    EXPECT_EQ(grid.textMatrix(2, 1), "商品'1");        // 表格内容不变
}

TEST_F(GridPrintTest, ExportWritesChosenRowsColumnsHeaderRowsAndTitles)
{
    UiScript ui;
    // The staff number is expected among the titles below. It is process-wide, so it is cleared
    // again at the end of the test.
    platform::setMainStaffNumber("ADMIN");
    // The apostrophe here, like the ones in the goods names, has to survive being stored in the
    // database.
    f.txtmaintitle->setText("O'Neil 的报表");
    f.Optsel->setChecked(true);
    f.txtsel->setText("3-4,1");
    const QString out = dbs.dirs().file("导出.xls");
    exportTo(ui, out);
    EXPECT_EQ(ui.lastText(), "导出电子表格文件操作成功！\r\r文件保存位置：" + out);

    // 行按表格次序排好；导出不加空格
    EXPECT_EQ(table(fr::mx), QList<QStringList>({{"1", "K1", "商品'1", "10", "1.50"},
                                                 {"2", "K3", "商品'3", "30", "3.50"},
                                                 {"3", "K4", "商品'4", "40", "4.50"}}));
    EXPECT_EQ(table(fr::mx_fixrows), QList<QStringList>({{"0", "编号", "名称", "数量", "金额"},
                                                         {"1", "第二行0", "第二行1", "第二行3", "第二行4"}}));
    // After the leading 0 come the four printed columns: left is -1, centred 0, right 1, and
    // general alignment is written as 0.
    EXPECT_EQ(table(fr::mx_dq), QList<QStringList>({{"0", "-1", "0", "1", "0"}}));
    // The chosen print size is still the default 10 and the grid's font is 9, so each 1200 column
    // becomes 91.
    EXPECT_EQ(table(fr::mx_k), QList<QStringList>({{"100", "91", "91", "91", "91"}}));
    const QList<QStringList> hz = table(fr::hz);
    ASSERT_EQ(hz.size(), 1);
    // The first field is left out of the comparison. The other fifteen hold company data, the
    // staff number and the two titles, in the order that frhz_names gives.
    EXPECT_EQ(hz[0].mid(1), QStringList({"柘岚商贸", "", "", "0571-1234", "", "", "", "", "", "", "", "ADMIN", "",
                                         "O'Neil 的报表", "起始时间：2024-01-01"}));
    EXPECT_EQ(open_prn_tempfile().fieldNames(fr::hz).mid(1), frhz_names("查询报表"));
    EXPECT_EQ(param("处理方式"), "保存文件_excel");
    EXPECT_EQ(param("表格行数"), "12");             // 整个表格的行数
    EXPECT_EQ(param("报表文件名"), kExportTemplate);
    platform::setMainStaffNumber("");
}

TEST_F(GridPrintTest, PreviewAddsBlanksAndTakesFontAndOrientation)
{
    UiScript ui;
    testsupport::FakePrinters printers({"办公室打印机", "仓库打印机"}, "仓库打印机");
    // This window hides the fixture's own f, which was built before the fake printers were set up
    // and so can't list them.
    frmprn f;                                        // 载入时列出打印机
    f.get_data(&grid, PrnColumns::EveryVisible, "t", "", "");
    EXPECT_EQ(f.cmbprinter->currentText(), "仓库打印机");
    // The PDF entry follows the two installed printers, hence index 2.
    EXPECT_EQ(f.cmbprinter->itemText(2), kPdfPrinter);
    testsupport::choose(&f, "cmbprinter", "办公室打印机");
    f.txtrow1->setText("2");
    f.txtrow2->setText("2");
    f.cmbfontsize->setCurrentText("9");
    f.optfx_h->setChecked(true);
    testsupport::click(&f, "cmdpre");
    // Unlike an export, a preview pads the text: the left column gets a blank in front, the right
    // column one behind, and the centred and general ones none.
    EXPECT_EQ(table(fr::mx), QList<QStringList>({{"1", " K2", "商品'2", "20 ", "2.50"}}));
    // Printing at 9 from a 9 point grid narrows the same columns from 91 to 84.
    EXPECT_EQ(table(fr::mx_k), QList<QStringList>({{"100", "84", "84", "84", "84"}}));
    EXPECT_EQ(param("处理方式"), "预览");
    EXPECT_EQ(param("打印表格_字体大小"), "9");
    EXPECT_EQ(param("打印表格_纸张排列"), "横向");
    EXPECT_EQ(param("打印机名称"), "办公室打印机");
    // Only one row is previewed, yet the count is the whole grid's: 10 data rows and 2 heading
    // rows.
    EXPECT_EQ(param("表格行数"), "12");
    EXPECT_EQ(ui.texts().size(), 0);

    f.cmbFR_print_Copies->setCurrentText("3");
    testsupport::click(&f, "cmdprn");
    EXPECT_EQ(param("处理方式"), "打印");
    EXPECT_EQ(param("打印份数"), "3");
    EXPECT_EQ(g_dy_fs, 1);
}

TEST_F(GridPrintTest, ChooserTogglesColumnsAndMovesThemToATypedPosition)
{
    UiScript ui;
    FlexGrid& c = *f.msfprncol;
    testsupport::clickCell(c, 2, 0);                 // 名称：不打印
    EXPECT_EQ(c.textMatrix(2, 0), "否");
    EXPECT_EQ(c.cellBackColor(2, 3), QColor(Qt::yellow));
    // 金额（第 4 位）移到第 1 位
    testsupport::clickCell(c, 4, 3);
    ASSERT_TRUE(f.tt_yd_prn_pfd->isVisible());
    EXPECT_EQ(f.tt_yd_prn_pfd->currentText(), "4");
    // Moving position 4 to 1 pushes the other columns down by one. The column that was switched
    // off keeps its place in the order, so 名称 goes from 2 to 3 and stays at 否.
    f.tt_yd_prn_pfd->setEditText("1");
    testsupport::pressKey(f.tt_yd_prn_pfd->lineEdit(), Qt::Key_Return);
    EXPECT_FALSE(f.tt_yd_prn_pfd->isVisible());
    EXPECT_EQ(testsupport::gridRows(c),
              QList<QStringList>({{"是", "4", "金额", "1"}, {"是", "0", "编号", "2"}, {"否", "1", "名称", "3"},
                                  {"是", "3", "数量", "4"}}));
    // 同一个数：不动
    testsupport::clickCell(c, 1, 3);
    testsupport::pressKey(f.tt_yd_prn_pfd->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(c.textMatrix(1, 1), "4");

    // With only the first row chosen, the written data shows the new order, amount first, and
    // leaves out the column that was switched off.
    f.txtrow2->setText("1");
    exportTo(ui, dbs.dirs().file("a.xls"));
    EXPECT_EQ(table(fr::mx), QList<QStringList>({{"1", "1.50", "K1", "10"}}));

    // Chooser row 3 is off already, so these three clicks leave no column to print.
    testsupport::clickCell(c, 1, 0);
    testsupport::clickCell(c, 2, 0);
    testsupport::clickCell(c, 4, 0);
    EXPECT_EQ(c.textMatrix(1, 0), "否");
    // The window has to be showing first, or finding it hidden at the end would prove nothing.
    f.show();
    ui.answerText(dbs.dirs().file("a.xls")).answer(ui::vbYes);     // 文件已在：覆盖
    testsupport::click(&f, "cmdouttoexcel");
    EXPECT_EQ(ui.lastText(), "未选择打印列，打印操作取消！");
    EXPECT_FALSE(f.isVisible());
}

TEST_F(GridPrintTest, WrongRowsAndMissingPrinterAreRefused)
{
    UiScript ui;
    f.txtrow1->setText("5");
    f.txtrow2->setText("3");
    // Preview and export share the check that the first row isn't after the last, but each names
    // its own action in the message.
    testsupport::click(&f, "cmdpre");
    EXPECT_EQ(ui.lastText(), "行范围值输入错误,打印失败");
    exportTo(ui, dbs.dirs().file("x.xlsx"));
    EXPECT_EQ(ui.lastText(), "行范围值输入错误,导出失败");
    ui.clear();

    // 离开行框时拉回 1 到 N
    auto leave = [](QWidget* w) {
        QFocusEvent out(QEvent::FocusOut);
        QCoreApplication::sendEvent(w, &out);
    };
    // Values outside the range move to the nearest end: 0 becomes 1, and 99 becomes 10, the number
    // of data rows.
    f.txtrow1->setText("0");
    leave(f.txtrow1);
    f.txtrow2->setText("99");
    leave(f.txtrow2);
    EXPECT_EQ(f.txtrow1->text(), "1");
    EXPECT_EQ(f.txtrow2->text(), "10");
    f.Optsel->setChecked(true);
    EXPECT_FALSE(f.txtrow1->isEnabled());
    EXPECT_TRUE(f.txtsel->isEnabled());
    f.txtsel->setText("8-12");
    testsupport::click(&f, "cmdpre");
    // A refused list brings two messages: the reason from the parser, then the notice that no row
    // is left to print.
    EXPECT_EQ(ui.texts(), QStringList({"打印范围录入有误：8-12\r不能超过表格的总行数(10)", "没有可打印行！"}));

    f.txtsel->setText("1");
    // An empty printer list stands for a machine without printers. The count of 3 below takes in
    // the two messages already shown since the clear, so this attempt adds exactly one.
    f.cmbprinter->clear();
    testsupport::click(&f, "cmdprn");
    EXPECT_EQ(ui.lastText(), "您还没有安装打印机驱动，不能打印！");
    EXPECT_EQ(ui.texts().size(), 3);

    // 关闭要确认
    f.show();
    // The same window is closed twice, first answering no and then yes, to show that it is the
    // answer that decides.
    ui.answer(ui::vbNo);
    testsupport::click(&f, "cmdclose");
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(ui.lastText(), "你确认要退出当前窗口吗？");
    ui.answer(ui::vbYes);
    testsupport::click(&f, "cmdclose");
    EXPECT_FALSE(f.isVisible());
}

TEST_F(GridPrintTest, PrintDataFailureIsReportedAndTheWindowUnloads)
{
    UiScript ui;
    QFile::remove(prn_tempfile_path());
    // A folder sitting under the data file's name can't be opened as a database, so writing the
    // print data fails without any need to change permissions.
    QDir(dbs.dirs().program()).mkdir("prn_tempfile.mdb");
    f.show();
    // Two exchanges are queued in the order they come up: the file name, then the failure message.
    // The message is matched by its beginning because the database's own error text follows.
    ui.answerText(dbs.dirs().file("b.xls")).expectBox("打印操作失败: \r");
    testsupport::click(&f, "cmdouttoexcel");
    ASSERT_EQ(ui.texts().size(), 2);
    EXPECT_TRUE(ui.lastText().startsWith("打印操作失败: \r")) << ui.lastText().toStdString();
    EXPECT_TRUE(ui.lastText().endsWith("\r请稍后再试，或与系统管理员联系"));
    EXPECT_FALSE(f.isVisible());
}

// 行范围的说明与两个框一样数行：第一个数据行是 1，合计行也算（只有合计行的列表不是空的）
TEST(GridPrintWindow, TheRangeLabelNumbersTheRowsAsItsBoxesDo)
{
    fixtures::Databases dbs;
    // Heading rows don't count: with two of them K1 is grid row 2 but printing row 1, and three
    // added rows give the range 1 to 3. Without data rows both boxes show 0, not 1 to 0.
    const struct {
        const char* name;
        int fixedRows;
        QStringList rows;
        QString label, from, to;
    } cases[] = {
        {"retail and total", 1, {"零售", "合 计"}, "打印行范围：1 到 2", "1", "2"},
        {"only the total", 1, {"合 计"}, "打印行范围：1 到 1", "1", "1"},
        {"two header rows", 2, {"K1", "K2", "合 计"}, "打印行范围：1 到 3", "1", "3"},
        {"no rows", 1, {}, "打印行范围：列表里没有行", "0", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FlexGrid g;
        g.setCols(2);
        // The grid starts with its heading rows alone, and addItem appends the data rows below
        // them.
        g.setRows(c.fixedRows);
        g.setFixedRows(c.fixedRows);
        for (const QString& r : c.rows) g.addItem(r + "\t1.00");
        frmprn f;
        f.get_data(&g, PrnColumns::EveryVisible, "客户销售汇总表", "", "");
        EXPECT_EQ(f.lbrow->text(), c.label);
        EXPECT_EQ((QStringList{f.txtrow1->text(), f.txtrow2->text()}), (QStringList{c.from, c.to}));
    }
}

TEST(GridPrintWindow, GridsWithoutHeaderOrDataRows)
{
    fixtures::Databases dbs;
    UiScript ui;
    {
        FlexGrid g;
        g.setCols(2);
        g.setRows(1);
        g.setFixedRows(1);
        frmprn f;
        f.get_data(&g, PrnColumns::EveryVisible, "t", "", "");
        // 没有行：范围与用纸都说没有，打印、预览与导出都说没有可做的（导出不先问文件名）
        f.show_yk();
        EXPECT_EQ(f.lbrow->text(), "打印行范围：列表里没有行");
        EXPECT_EQ((QStringList{f.txtrow1->text(), f.txtrow2->text()}), (QStringList{"0", "0"}));
        EXPECT_FALSE(f.Frame2->isEnabled());
        EXPECT_EQ(f.lbyk->text(), "打印宽度：列表里没有行，共 0 张纸。");
        // Each button adds one message to the list compared below, in the order they are clicked.
        for (const char* button : {"cmdprn", "cmdpre", "cmdouttoexcel"}) testsupport::click(&f, button);
        EXPECT_EQ(ui.texts(), QStringList({"列表里没有行，没有可打印的内容。", "列表里没有行，没有可打印的内容。",
                                           "列表里没有行，没有可导出的内容。"}));
    }
    {
        FlexGrid g;
        g.setCols(2);
        // Without heading rows there are no column names to offer, so the chooser stays empty and
        // printing is disabled. The visible columns are still found.
        g.setFixedRows(0);
        g.setFixedCols(0);
        g.setRows(3);
        frmprn f;
        f.get_data(&g, PrnColumns::EveryVisible, "t", "", "");
        EXPECT_FALSE(f.cmdprn->isEnabled());
        EXPECT_EQ(f.msfprncol->rows(), 0);
        EXPECT_EQ(f.columns(), QList<int>({0, 1}));
    }
    {
        // 打印格式设置窗口修改报表模板：新窗口，不给表格，不写明细
        printtest::fakePrintProgram();
        frmprn f;
        EXPECT_EQ(f.cmbprinter->currentText(), kPdfPrinter);   // 没有装打印机：只有 PDF 文件
        // This global tells fr_prn_msf that a template is being edited. The detail table then has
        // only its number field and no rows, and the parameters name the task as a format change.
        g_cl_fs = "修改";
        EXPECT_TRUE(f.fr_prn_msf(true, true));
        dao::Database db = open_prn_tempfile();
        EXPECT_EQ(db.fieldNames(fr::mx), QStringList({"单据_序号"}));
        EXPECT_EQ(db.scalar("SELECT count(*) FROM [fr表_mx]").toLong(), 0);
        EXPECT_EQ(db.scalar("SELECT [值] FROM [参数] WHERE [参数名]='业务类型'").toString(), "修改格式");
        EXPECT_EQ(db.scalar("SELECT [值] FROM [参数] WHERE [参数名]='表格行数'").toString(), "1");
        // One leading field and the fifteen titles.
        EXPECT_EQ(db.fieldNames(fr::hz).size(), 16);
    }
    {
        frmprn f;
        f.msf_prn_pre_init();
        // One heading row and ten sample rows; the sample values carry the row number with two,
        // three and four digits.
        EXPECT_EQ(f.msf_prn_pre->rows(), 11);
        EXPECT_EQ(testsupport::gridRow(*f.msf_prn_pre, 0), QStringList({"序号", "标题01", "标题02", "标题03"}));
        EXPECT_EQ(testsupport::gridRow(*f.msf_prn_pre, 1), QStringList({"1", "值01", "值001", "值0001"}));
        EXPECT_EQ(testsupport::gridRow(*f.msf_prn_pre, 10), QStringList({"10", "值10", "值010", "值0010"}));
        EXPECT_EQ(f.msf_prn_pre->colWidth(0), 500);
        EXPECT_EQ(f.msf_prn_pre->colAlignment(3), platform::flexAlignRightCenter);
    }
}

namespace {

// 窗口的打印宽度说要几页宽（“一页宽放得下”为 1）
int pagesAcrossSaid(frmprn& f)
{
    f.show_yk();
    const QString said = f.lbyk->text();
    const auto m = QRegularExpression("要分 (\\d+) 页宽").match(said);
    return m.hasMatch() ? m.captured(1).toInt() : said.contains("一页宽放得下") ? 1 : -1;
}

// 窗口说的各字号与方向的张数：(字号, 横向) → 张数
std::map<std::pair<int, bool>, int> sheetsSaid(const QString& said)
{
    std::map<std::pair<int, bool>, int> out;
    auto it = QRegularExpression("字体 (\\d+)：纵向 (\\d+) 张，横向 (\\d+) 张").globalMatch(said);
    while (it.hasNext()) {
        const auto m = it.next();
        out[{m.captured(1).toInt(), false}] = m.captured(2).toInt();
        out[{m.captured(1).toInt(), true}] = m.captured(3).toInt();
    }
    return out;
}

// 打印窗口打 150 行的商品表格：商品编号、商品名称（name 的 %1 是五位的行号）与 amounts 个金额列；
// 打印程序是假的，模板是真的
struct GoodsGridPrint {
    fixtures::Databases dbs;
    UiScript ui;
    FlexGrid grid;
    frmprn f;

    // Builds the grid and passes it to the window. Goods code and name come before the amounts, so
    // 12 amounts make 14 columns.
    GoodsGridPrint(int amounts, const QString& name)
    {
        printtest::fakePrintProgram();
        // The real template is copied in because the announced sheet counts have to match a layout
        // worked out from the real report form.
        QFile::copy(printtest::builtBin() + "/打印格式_查询报表_01.fr3", dbs.dirs().file("打印格式_查询报表_01.fr3"));
        QFont font = grid.font();
        font.setPointSize(9);
        grid.setFont(font);
        const int cols = amounts + 2;
        grid.setCols(cols);
        grid.setRows(1);
        grid.setFixedRows(1);
        grid.setFixedCols(0);
        for (int c = 0; c < cols; ++c) {
            grid.setTextMatrix(0, c, c == 0 ? "商品编号" : c == 1 ? "商品名称" : QString("金额%1").arg(c));
            grid.setColWidth(c, c == 1 ? 2500 : 1200);
            grid.setColAlignment(c, c < 2 ? platform::flexAlignLeftCenter : platform::flexAlignRightCenter);
        }
        for (int r = 1; r <= 150; ++r) {
            QString line = QString("SP%1\t").arg(r, 5, 10, QChar('0')) + name.arg(r, 5, 10, QChar('0'));
            // The figures grow with row and column, so cell lengths vary: row 1 of column 2 holds
            // 2000.02, and row 150 of column 13 holds 1950000.13.
            for (int c = 2; c < cols; ++c) line += QString("\t%1.%2").arg(r * c * 1000).arg(c, 2, 10, QChar('0'));
            grid.addItem(line);
        }
        f.get_data(&grid, PrnColumns::EveryVisible, "商品报表", "", "");
    }
};

} // namespace

// 打印宽度：窗口说的页宽数与各方向、字号的张数就是打印程序排出来的（同一个排版）；只建议张数少的
TEST(GridPrintWindow, SaysHowManySheetsEachOrientationAndFontTakeAsThePrintProgramLaysThemOut)
{
    GoodsGridPrint print(12, "康师傅红烧牛肉面%1号");
    frmprn& f = print.f;
    const tiber::Template t = prn_report_template();

    // 打印程序排窗口写下的打印数据：横向几页、几张纸
    auto printed = [&] {
        testsupport::click(&f, "cmdpre");
        const tiber::TablePlan plan = tiber::pdf_plan(tiber::read_job(prn_tempfile_path()), t);
        return std::pair{plan.columns.across(), plan.pages};
    };
    const int portrait = pagesAcrossSaid(f);
    EXPECT_GT(portrait, 1);
    // Kept from the starting state, 10 point portrait. The loop below changes the controls, but
    // the advice checked afterwards is this text.
    const QString said = f.lbyk->text();
    EXPECT_TRUE(said.contains("每张重复“商品编号”，")) << "the code; its name would wrap on every row\n" << said.toStdString();
    const auto sheets = sheetsSaid(said);
    // Two font sizes in two orientations. The size also guards the loop, which would pass without
    // checking anything on an empty map.
    ASSERT_EQ(sheets.size(), 4u) << said.toStdString();
    for (const auto& [setting, n] : sheets) {
        SCOPED_TRACE(QString("字体 %1 %2").arg(setting.first).arg(setting.second ? "横向" : "纵向").toStdString());
        // Selects the setting in the window itself, then compares pages across and total sheets
        // with the layout of the job it writes.
        testsupport::setChecked(&f, setting.second ? "optfx_h" : "optfx_z", true);
        testsupport::choose(&f, "cmbfontsize", QString::number(setting.first));
        EXPECT_EQ(printed(), std::pair(pagesAcrossSaid(f), n));
    }
    // 建议的是张数最少的，比现在的少
    const auto fewest = std::min_element(sheets.begin(), sheets.end(),
                                         [](const auto& a, const auto& b) { return a.second < b.second; });
    // Advice is given only for a real saving, so the sample must have a setting that takes fewer
    // sheets than the starting one.
    ASSERT_LT(fewest->second, sheets.at({10, false}));
    const QString advice = fewest->first.second ? QString("可改横向、字体 %1，省纸").arg(fewest->first.first)
                                                : QString("可改字体 %1，省纸").arg(fewest->first.first);
    EXPECT_TRUE(said.endsWith(advice + "。")) << said.toStdString();

    // 少印几行：张数跟着少，仍与打印程序的一样
    testsupport::setChecked(&f, "optfx_z", true);
    // The loop left the window at its last setting, so portrait and size 10 are restored to
    // compare like with like.
    testsupport::choose(&f, "cmbfontsize", "10");
    testsupport::setText(&f, "txtrow2", "20");
    // Called only to refresh the label after the row range changed.
    pagesAcrossSaid(f);
    const int few = sheetsSaid(f.lbyk->text()).at({10, false});
    EXPECT_LT(few, sheets.at({10, false}));
    EXPECT_EQ(printed().second, few);

    // Chooser row 0 is the heading and rows 1 to 14 are the columns, so switching off 6 to 14
    // leaves the first five.
    for (int r = 6; r <= 14; ++r) testsupport::clickCell(*f.msfprncol, r, 0);   // 只印前五列
    EXPECT_EQ(pagesAcrossSaid(f), 1);
    EXPECT_EQ(printed().first, 1);
    EXPECT_EQ(print.ui.texts().size(), 0);
}

// 一页宽放得下、可名称要折行时，窗口也说几行印成两行，各方向与字号的张数，建议张数少的
TEST(GridPrintWindow, AdvisesWhenTheColumnsFitOneSheetAcrossButRowsWrap)
{
    // Six amounts keep the columns within one page, while the longer name is there to make rows
    // wrap.
    GoodsGridPrint print(6, "康师傅红烧牛肉面经典五连包香辣味超值装%1号");
    frmprn& f = print.f;
    ASSERT_EQ(pagesAcrossSaid(f), 1);
    const QString said = f.lbyk->text();
    testsupport::click(&f, "cmdpre");
    const tiber::TablePlan plan = tiber::pdf_plan(tiber::read_job(prn_tempfile_path()), prn_report_template());
    // The plan gives the number of text lines for each row; rows with more than one are those the
    // window has to announce as printed on two lines.
    const auto wrapped = std::count_if(plan.lines.begin(), plan.lines.end(), [](int n) { return n > 1; });
    // Guards the sample itself: if no row wrapped, the sentence checked next wouldn't be the one
    // under test.
    ASSERT_GT(wrapped, 0);
    EXPECT_TRUE(said.startsWith(QString("打印宽度：所选的列一页宽放得下，%1 行印成两行，共 %2 张纸。").arg(wrapped).arg(plan.pages)))
        << said.toStdString();
    const auto sheets = sheetsSaid(said);
    ASSERT_EQ(sheets.size(), 4u) << said.toStdString();
    EXPECT_EQ(sheets.at({10, false}), plan.pages);
    const auto fewest = std::min_element(sheets.begin(), sheets.end(),
                                         [](const auto& a, const auto& b) { return a.second < b.second; });
    ASSERT_LT(fewest->second, plan.pages) << said.toStdString();
    EXPECT_TRUE(said.endsWith("，省纸。")) << said.toStdString();
    EXPECT_EQ(print.ui.texts().size(), 0);
}

namespace {

// 说明整段看得见：标签有它要的高度，在窗口里，按钮在它下面
void expectAdviceWhole(const frmprn& f)
{
    const QRect label = f.lbyk->geometry();
    EXPECT_GE(label.height(), f.lbyk->heightForWidth(label.width())) << f.lbyk->text().toStdString();
    for (const QPushButton* b : {f.cmdprn, f.cmdpre, f.cmdouttoexcel, f.cmdclose}) {
        EXPECT_GT(b->y(), label.bottom()) << b->objectName().toStdString();
        EXPECT_LE(b->geometry().bottom(), f.height()) << b->objectName().toStdString();
    }
}

// 最长的说明：要分几页宽、重复的列、印成两行的行、两个方向两个字号的张数与建议
const char* const kLongName = "康师傅红烧牛肉面经典五连包香辣味超值装%1号";

} // namespace

// 说明多长都整段显示：长了标签加高、按钮下移、窗口加高；短了又回到原来的大小
TEST(GridPrintWindow, TheAdviceShowsWholeWhateverItsLength)
{
    GoodsGridPrint print(12, kLongName);
    frmprn& f = print.f;
    // The size before any advice is computed is the reference for both halves of the test: growing
    // with long text and coming back with short.
    const QSize plain = f.size();
    const int labelHeight = f.lbyk->height();
    ASSERT_GT(pagesAcrossSaid(f), 1);
    ASSERT_TRUE(f.lbyk->text().endsWith("，省纸。")) << f.lbyk->text().toStdString();
    // Makes sure the text really is too long for the plain label; otherwise the later checks could
    // pass without any growth.
    EXPECT_GT(f.lbyk->heightForWidth(f.lbyk->width()), labelHeight) << "the advice needs more than the plain label";
    expectAdviceWhole(f);
    EXPECT_GT(f.height(), plain.height());

    // Only the first two columns stay on, which shortens the advice. The window must then return
    // to exactly its earlier size, so heights can't add up over repeated changes.
    for (int r = 3; r <= 14; ++r) testsupport::clickCell(*f.msfprncol, r, 0);   // 只印商品编号与名称
    ASSERT_EQ(pagesAcrossSaid(f), 1);
    expectAdviceWhole(f);
    EXPECT_EQ(f.size(), plain);
    EXPECT_EQ(f.lbyk->height(), labelHeight);
}

// 子进程：由下面的测试在真的屏幕上启动。给了 KORVI_TEST_SHOT 时把屏幕存成这个图
TEST(GridPrintScreen, DISABLED_TheLongestAdviceShowsWhole)
{
    // Layout on a real screen is the point here, so a run under an offscreen platform has to fail.
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    GoodsGridPrint print(12, kLongName);
    frmprn& f = print.f;
    f.show();
    // Geometry and visible regions mean little until the window system has exposed the window, so
    // the checks wait for that and for the advice text.
    ASSERT_TRUE(fixtures::waitFor([&] { return f.windowHandle() && f.windowHandle()->isExposed(); }));
    ASSERT_TRUE(fixtures::waitFor([&] { return f.lbyk->text().endsWith("，省纸。"); })) << f.lbyk->text().toStdString();
    fixtures::settle(300);
    expectAdviceWhole(f);
    // The visible region leaves out whatever a parent clips, so a size equal to the label's means
    // that no edge is cut off.
    const QRect shown = f.lbyk->visibleRegion().boundingRect();
    EXPECT_EQ(shown.size(), f.lbyk->size()) << "the label is not cut by the window";
    const QRect screen = f.screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(f.frameGeometry())) << "the window stays on the screen";
    if (!qEnvironmentVariableIsEmpty("KORVI_TEST_SHOT")) f.screen()->grabWindow(0).save(qEnvironmentVariable("KORVI_TEST_SHOT"));
    // Closes without the confirmation that the close button raises, which nobody would answer
    // here.
    f.closeUnasked();
}

TEST(GridPrintScreen, TheLongestAdviceShowsWholeOnARealScreen)
{
    fixtures::RealScreen screen;
    // Skips, naming what the machine lacks, when a real screen can't be started.
    if (!screen.missing().isEmpty()) GTEST_SKIP() << "no " << screen.missing().toStdString();
    // The child test is found by its full name including DISABLED_, so renaming it means changing
    // this string as well.
    screen.expectPasses(QStringLiteral("GridPrintScreen.DISABLED_TheLongestAdviceShowsWhole"));
}
