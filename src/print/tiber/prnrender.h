#pragma once
// 按模板把任务画到打印机（真的打印机、预览或 PDF）上，分页。
// 表格比纸宽时：字体连同列宽一起缩小（不小于 7 磅）；还放不下时文字列折行变窄；
// 再放不下时后面的列放到后面的页上，每页重复说明这一行的列（编号与名称）。格子里的字从不省略成 "…"，数从不折行。
#include "print/tiber/prnjobdata.h"
#include "print/tiber/prntemplate.h"

class QPrinter;

namespace tiber {

// 纸张、方向与页边距：模板给的，方向为 job 时取任务参数
void setup_page(const JobData& job, const Template& t, QPrinter& printer);
// 画全部页（预览窗口的重画也用它）；返回页数
int render(const JobData& job, const Template& t, QPrinter& printer);
// 设好纸张后画全部页
int print_job(const JobData& job, const Template& t, QPrinter& printer);

// 表格排好的样子：表格的字号（磅）与分成几段（列太多时后面的列放到后面的页上）
struct TableFit {
    double fontSize = 0;
    int bands = 1;
};
TableFit table_fit(const JobData& job, const Template& t, QPrinter& printer);

// 表格打印的列宽：宽度值（约为 96 dpi 的像素）换成毫米
double grid_width_mm(double widthValue);
// 字体大小：模板的；为 job 时取任务参数（不是正数时 10）
double font_size(const JobData& job, const Template& t);

} // namespace tiber
