#pragma once
// 导出到电子表格文件（.xlsx，libxlsxwriter）：标题与表头行、表格的表头行与明细、对齐与列宽、表尾行。
// 数的列（报表里靠右对齐的列）里看起来是数的文字（如 "12.50"、"-3"，没有多余的前导 0，有效数字不超过
// 15 位）写成数，显示的样子不变；百分数（如 "53.7%"）写成它的值（0.537）与百分数格式（"0.0%"）；
// 别的列（编号、电话、单号……）都写成文字。
// 每列不比报表里的列窄，也不比它里面最宽的格子（表头行在内）窄，数不显示成 "####"。
// 超过工作表行数上限的不写；先写到同一文件夹的临时文件，完整了才换掉目标文件，出错时不留下半个文件。
// 出错原因是中文的。
#include "print/tiber/prnjobdata.h"
#include "print/tiber/prntemplate.h"

namespace tiber {

bool export_xlsx(const JobData& job, const Template& t, const QString& path, QString* error);

// 导出要占工作表的行数（标题、表头、表格表头行、明细、表尾）
qint64 xlsx_sheet_rows(const JobData& job, const Template& t);
// libxlsxwriter 的错误的中文说明
QString xlsx_error_text(int lxwError);

// 文字在电子表格里约占几个字符宽（列宽的单位）：全角字符（汉字等）算两个
double sheet_chars(QStringView text);
// 是不是占两格的全角字符
bool wide_char(char32_t u);

// 文字是否写成数：是时给出数值与显示格式（"0"、"0.00"；百分数 "0%"、"0.0%" …）
bool numeric_cell(const QString& text, double* value, QByteArray* format);

} // namespace tiber
