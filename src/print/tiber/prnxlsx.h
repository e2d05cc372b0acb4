#pragma once
// 导出到电子表格文件（.xlsx，libxlsxwriter）：标题与表头行、表格的表头行与明细、对齐与列宽、表尾行。
// 看起来是数的文字（如 "12.50"、"-3"，没有多余的前导 0，有效数字不超过 15 位）写成数，显示的样子不变。
#include "print/tiber/prnjobdata.h"
#include "print/tiber/prntemplate.h"

namespace tiber {

bool export_xlsx(const JobData& job, const Template& t, const QString& path, QString* error);

// 文字是否写成数：是时给出数值与显示格式（"0"、"0.00" …）
bool numeric_cell(const QString& text, double* value, QByteArray* format);

} // namespace tiber
