#pragma once
#include "platform/ui/prompt.h"

namespace ui {
// 程序里的回答者：真的 Qt 对话框
Answer showQtDialog(const Prompt& p);
// 程序里的过滤串 "说明|*.a;*.b|说明2|*.c" 换成 Qt 的 "说明 (*.a *.b);;说明2 (*.c)"
QString qtFileFilter(const QString& filter);
}
