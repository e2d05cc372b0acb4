#pragma once
#include "platform/ui/prompt.h"

namespace ui {
// 程序里的回答者：真的 Qt 对话框
Answer showQtDialog(const Prompt& p);
}
