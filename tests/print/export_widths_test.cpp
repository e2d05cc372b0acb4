// 导出的电子表格：每列至少和它最宽的格子（表头行在内）一样宽，一年合计的大金额不显示成 "####"。
// 读回真的打印程序写的 .xlsx：工作表 XML 里的 <col> 宽度对照报表里每列最宽的文字。
#include "print/frmprn.h"
#include "print/tiber/prnxlsx.h"
#include "fixtures/databases.h"
#include "platform/grid/flexgrid.h"
#include "printprogram.h"
#include "support/uiscript.h"
#include "support/widgets.h"
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// 一年的合计：名称长的客户、十位数的金额与负的利润；表头比数还宽的一列
struct YearTotals {
    platform::FlexGrid grid;
    // The columns are chosen so that different cells decide the width: the long customer name in
    // the first, the heading in the amount column, and the negative total in the last.
    YearTotals()
    {
        const QStringList head{"客户", "销售数量", "本年销售金额合计（元）", "毛利"};
        const int align[] = {platform::flexAlignLeftCenter, platform::flexAlignRightCenter, platform::flexAlignRightCenter,
                             platform::flexAlignRightCenter};
        grid.setCols(4);
        grid.setRows(1);
        grid.setFixedRows(1);
        grid.setFixedCols(0);
        for (int c = 0; c < 4; ++c) {
            grid.setTextMatrix(0, c, head[c]);
            grid.setColWidth(c, 1300);         // 表格上约 87 像素：金额在表格软件里原来只有 11.6 个字符宽
            grid.setColAlignment(c, align[c]);
        }
        // Tabs separate the cells of an added row.
        grid.addItem("杭州市西湖区文三路柘岚商贸有限公司第一分店\t1208\t597014464.80\t-271481468.62");
        grid.addItem("宁波\t35\t12.50\t-3");
        grid.addItem("合计\t1243\t597014477.30\t-271481471.62");
    }
};

// 文字约占几个列宽单位：全角（汉字与全角符号）两个，其余一个
double charsOf(const QString& s)
{
    double n = 0;
    for (QChar ch : s) n += ch.unicode() >= 0x2E80 ? 2 : 1;
    return n;
}

// 工作表的列宽：列号（从 1 起）→ 宽度
QMap<int, double> columnWidths(const QString& xlsx)
{
    QXmlStreamReader x(printtest::sheetText(xlsx, QStringLiteral("xl/worksheets/sheet1.xml")));
    QMap<int, double> out;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement() || x.name() != u"col") continue;
        const int first = x.attributes().value("min").toInt(), last = x.attributes().value("max").toInt();
        for (int c = first; c <= last; ++c) out[c] = x.attributes().value("width").toDouble();
    }
    return out;
}

} // namespace

TEST(SheetExport, EveryColumnIsAtLeastAsWideAsItsWidestCell)
{
    fixtures::Databases dbs;
    printtest::installPrintProgram(dbs.dirs().program());
    YearTotals report;
    for (const QString size : {"10", "14"}) {
        SCOPED_TRACE(size.toStdString());
        frmprn f;
        f.get_data(&report.grid, PrnColumns::EveryVisible, "客户销售年度汇总", "2024年", "");
        testsupport::choose(&f, "cmbfontsize", size);
        testsupport::UiScript ui;
        const QString out = dbs.dirs().data() + "/年度" + size + ".xlsx";
        // The file name is queued before the click, because the export asks for it while the click
        // is being handled.
        ui.answerText(out);
        testsupport::click(&f, "cmdouttoexcel");
        ASSERT_TRUE(ui.lastText().startsWith("导出电子表格文件操作成功！")) << ui.texts().join('\n').toStdString();

        const QMap<QString, QString> cells = printtest::sheetCells(out);
        // The first customer's amount, 597014464.80 in the grid, loses its trailing zero because
        // the cell holds a number and not the grid's text.
        EXPECT_EQ(cells.value("C4"), "#597014464.8") << "written as a number";
        const QMap<int, double> widths = columnWidths(out);
        // The amount heading has 11 full-width characters, so it needs 22 units at size 10 and 22
        // * 1.4 = 30.8 at size 14. Its longest figure takes only 12.
        const double scale = size.toDouble() / 10;     // 字号比 10 磅大时字按比例更宽
        for (int c = 0; c < 4; ++c) {
            double widest = 0;
            for (int r = 0; r < report.grid.rows(); ++r) widest = qMax(widest, charsOf(report.grid.textMatrix(r, c)));
            // Grid columns count from 0 and sheet columns from 1. A column missing from the map
            // reads as 0 and fails the check.
            EXPECT_GE(widths.value(c + 1), widest * scale) << "column " << c << " widest " << widest;
        }
    }
}

TEST(SheetExport, FullWidthCharactersCountTwice)
{
    // Digits, the point and the minus sign count one each, so the sign alone takes the next figure
    // from 12 to 13.
    EXPECT_EQ(tiber::sheet_chars(u"597014464.80"), 12);
    EXPECT_EQ(tiber::sheet_chars(u"-271481468.62"), 13);
    EXPECT_EQ(tiber::sheet_chars(u"合计（元）"), 10);
    // Full-width Latin letters count two like Chinese characters: 2 * 2 + 2 = 6.
    EXPECT_EQ(tiber::sheet_chars(u"ＡＢ12"), 6);
    EXPECT_EQ(tiber::sheet_chars(u"𠀀a"), 3);        // 补充平面的汉字（两个代码单元）也算两个
}
