#pragma once
// 数的显示格式，如金额格式 g_dj_xsd 的 "0.00"、"#,##0.00"：
//   0 占一位数字（不足补零），# 占一位数字（不补），. 小数点，整数部分里的 , 千位分隔，
//   % 乘 100；"文字" 与 \x 原样输出，其他字符也原样输出；
//   最多四节 "正;负;零;Null"，负数没有自己的一节时在前面加 "-"。
// 舍入到格式的小数位数，半数远离零。格式为空时给数的最短文字。
#include "platform/dao/money.h"
#include <QString>
#include <QVarLengthArray>
#include <optional>

namespace platform {

QString formatNumber(dao::Money value, const QString& pattern);
// 同上，文字写进 out（多数数的文字放得下，不分配）；返回的文字在 out 里，下次写 out 前有效
using NumberText = QVarLengthArray<QChar, 40>;
QStringView formatNumber(dao::Money value, const QString& pattern, NumberText& out);
QString formatNumber(double value, const QString& pattern);

// 键入的金额或数量（格里、框里打的字，只解析这一次）：开头的数，千位分隔 "," 可有可无，
// 可带正负号、小数和指数；开头不是数（含空）为 0，与 leadingNumber 一样。
// 绝对值不小于 kTypedLimit（或算不出来）时为 nullopt：调用方拒收，格和合计不动。
constexpr qint64 kTypedLimit = 100000000000LL;   // 一千亿
inline const QString kTypedOutOfRange = QStringLiteral("输入的数超出范围，请重新输入！");   // 拒收时的提示
std::optional<dao::Money> parseTyped(const QString& text);

} // namespace platform
