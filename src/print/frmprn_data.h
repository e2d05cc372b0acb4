#pragma once
// 表格打印窗口 frmprn 的计算：取整、列宽值、对齐、打印行表的解析、打印数据的写入。
#include <QList>
#include <QString>
#include <vector>

namespace platform {
class GridTable;
}
namespace tiber {
struct JobData;
struct Template;
class TableMeasures;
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

// 打印窗口的工作表格：src 的 cols 列（按打印次序），行为整个表格（连表头行）
platform::GridTable prn_work_table(const platform::GridTable& src, const QList<int>& cols);

// 打印数据（写进打印数据库的与打印窗口算张数的是这同一份）：fr表_mx 每个 rows 里的表格行一行
// （行号 1、2、3 …），表头行、对齐与列宽值；hzValues 是 msf_prn_hz_values 的表头值。
// forExport 时格子文字不加空格。
tiber::JobData msf_prn_job(const platform::GridTable& work, const std::vector<int>& rows, bool forExport,
                           double gridFont, double printFont, const QStringList& hzValues = {});

// all（msf_prn_job 给表头行后的每一行做的打印数据）中 picks 这些行（all.rows 的下标，按次序）的打印数据：
// 与 msf_prn_job 给这些表格行做的一样
tiber::JobData msf_prn_job_rows(const tiber::JobData& all, const std::vector<int>& picks);

// 把工作表格写进打印数据库（表已由 make_frb 按 set_frzd_msf(work.cols()) 建好）：
// fr表_mx、fr表_mx_fixrows、fr表_mx_对齐 与 fr表_mx_宽，按 msf_prn_job。
// 引擎错误抛出 dao::DaoError。
void write_msf_prn_rows(const platform::GridTable& work, const std::vector<int>& rows, bool forExport,
                        double gridFont, double printFont);

// 打印宽度与纸的张数，与打印程序同一个排版（tiber::pdf_plan）：job 按 landscape 方向、fontSize 字号
struct PrnSheets {
    int across = 1;       // 横向几页
    QStringList repeated; // 横向分页时每页重复的列的表头
    int sheets = 0;       // 纸的张数
    int wrapped = 0;      // 印成两行以上的行数
};
// measures：这一份 job 与 t 量过的（几个方向与字号用同一个）
PrnSheets prn_sheets(tiber::JobData job, const tiber::Template& t, bool landscape, long fontSize,
                     tiber::TableMeasures& measures);
// 打印窗口说的打印宽度：要分几页宽或有行折行时也排另一个方向与小两号的字体，说各要几张纸，只建议张数少的。
// measures 留着量过的文字，窗口每次说时交同一个，不再量（它量过的表格换成这一份 job 的）
QString prn_width_advice(const tiber::JobData& job, const tiber::Template& t, bool landscape, long fontSize,
                         tiber::TableMeasures& measures);
// 表格打印（“查询报表”）的模板：打印设置里选的；读不到时缺省的，方向与字号取自打印窗口
tiber::Template prn_report_template();
