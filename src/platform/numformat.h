#pragma once
// 数的显示格式（原来的 Format 函数的数字部分），如金额格式 g_dj_xsd 的 "0.00"、"#,##0.00"：
//   0 占一位数字（不足补零），# 占一位数字（不补），. 小数点，整数部分里的 , 千位分隔，
//   % 乘 100；"文字" 与 \x 原样输出，其他字符也原样输出；
//   最多四节 "正;负;零;Null"，负数没有自己的一节时在前面加 "-"。
// 舍入到格式的小数位数，半数远离零。格式为空时给数的最短文字。
#include "platform/dao/money.h"
#include <QString>

namespace platform {

QString formatNumber(dao::Money value, const QString& pattern);
QString formatNumber(double value, const QString& pattern);

} // namespace platform
