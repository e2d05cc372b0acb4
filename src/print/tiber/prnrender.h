#pragma once
// 按模板把任务画到打印机（真的打印机、预览或 PDF）上，分页。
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

// 表格打印的列宽：宽度值（约为 96 dpi 的像素）换成毫米
double grid_width_mm(double widthValue);
// 字体大小：模板的；为 job 时取任务参数（不是正数时 10）
double font_size(const JobData& job, const Template& t);

} // namespace tiber
