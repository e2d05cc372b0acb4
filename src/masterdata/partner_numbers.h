#pragma once
// 记录窗口从文字框读数：开头的十进制数（可带正负号，小数点为句点，中间的空白与千分位逗号跳过），
// 读到别的字符为止；开头不是数时为 0。超出字段范围时无值（窗口拒绝保存）。
#include "platform/dao/money.h"
#include <QString>
#include <optional>

namespace masterdata {

QString leading_number_text(const QString& text);          // "1 2,345.5元" → "12345.5"；没有数时 "0"

// 天数（32 位整数）：四舍五入到整数，半数取偶（12.5 → 12，13.5 → 14）
std::optional<int> box_days(const QString& text);
// 金额：四位小数（半数取偶）；超出货币的范围时无值
std::optional<dao::Money> box_money(const QString& text);

} // namespace masterdata
