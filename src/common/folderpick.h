/*
 * Forwards to ui::browseFolder, returning the folder path as text.
 */
#pragma once
// 选文件夹：返回选中的文件夹，取消时为空文字。标题为空时显示“选择目录”。
#include "platform/ui/prompt.h"

inline QString get_mlpath(const QString& title) { return ui::browseFolder(title); }
