#pragma once
// 可编辑表格：在格上按下的键（KeyDown 的键码）变成浮动编辑框里的第一个字符。
#include <QString>

// 小键盘数字与 * + - . / 给对应的字符，Delete 给空文字，其余键码给同码的字符
// （字母键为大写字母，主键盘数字键为数字）
QString conv_key_char(int keyCode);
