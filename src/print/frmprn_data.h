#pragma once
// 表格打印窗口 frmprn 的计算：取整、列宽值、对齐、打印行表的解析、打印数据的写入。
#include <QList>
#include <QString>
#include <vector>

namespace platform {
class GridTable;
}
namespace tiber {
struct ColumnNeed;
struct Template;
}

// 最近的整数，一半取偶数
long whole_number(double v);
// 列宽值：w 列宽（缇），g 表格的字体大小，s 打印的字体大小。m = 取整(w ÷ g × s ÷ 56.7 + 0.5)，
// 值 = 取整(0.5 + 3.77668 × m)。如 1200、9、10 得 91。
long prn_col_width(int twips, double gridFont, double printFont);
// 表格的对齐码（0-9）→ 打印数据的对齐：-1 左、0 中、1 右
int prn_align(int code);
// 打印（不是导出）的格子文字：靠左的前面加一个空格，靠右的后面加一个空格
QString prn_cell_text(const QString& text, int code);
// 表格里宽度大于 15 缇的列（更窄的算隐藏）
QList<int> prn_visible_cols(const platform::GridTable& grid);

// 自定义打印行：如 "1,2,3,5-12"。rows 是数据行号（1 到 n），按录入的次序，重复的照留；
// 有错时 message 是要显示的消息，rows 为空。
struct PrnRowList {
    std::vector<int> rows;
    QString message;
};
PrnRowList prn_parse_rows(const QString& text, int n);

// 表格打印的表头值：公司块、操作工号、机器编号（空）、主标题、副标题
QStringList msf_prn_hz_values(const QString& maintitle, const QString& sectitle, const QString& staffNo);

// 把工作表格写进打印数据库（表已由 make_frb 按 set_frzd_msf(work.cols()) 建好）：
// fr表_mx 每个 rows 里的表格行一行（行号 1、2、3 …），fr表_mx_fixrows 每个表头行一行，
// fr表_mx_对齐 与 fr表_mx_宽 各一行。forExport 时格子文字不加空格。
// 引擎错误抛出 dao::DaoError。
void write_msf_prn_rows(const platform::GridTable& work, const std::vector<int>& rows, bool forExport,
                        double gridFont, double printFont);

// 打印宽度（与打印程序同一个规则，见 tiber/prncolumns.h）：
// 表格 col 列印出来要的宽度：列宽按打印的字号缩放（同写进打印数据的宽度值），量表头与每个数据行印出的文字
tiber::ColumnNeed prn_col_need(const platform::GridTable& grid, int col, double gridFont, double printFont,
                               const tiber::Template& t);
// 这些列（按打印次序）印在模板的纸上要几页宽
int prn_pages_across(const std::vector<tiber::ColumnNeed>& cols, const tiber::Template& t, bool landscape);
// 表格打印（“查询报表”）的模板：打印设置里选的；读不到时缺省的，方向与字号取自打印窗口
tiber::Template prn_report_template();
