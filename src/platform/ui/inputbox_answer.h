/*
 * Declares an input prompt that takes the same ask path as ui::inputbox, which wraps it.
 */
#pragma once
// 输入框，分清取消与清空：取消给 nullopt，确定给框里的文字（可以是空的）。其余同 ui::inputbox
#include <QString>
#include <optional>

namespace ui {

std::optional<QString> inputbox_answer(const QString& prompt, const QString& title = QString(),
                                       const QString& defaultText = QString());

} // namespace ui
