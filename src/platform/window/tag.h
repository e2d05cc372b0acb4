/*
 * Reads and writes a text held in a control's dynamic property; a null control reads as an empty
 * string and ignores writes.
 */
#pragma once
// 控件的 Tag（原来每个控件都有的一段文字）：Qt 的动态属性 "Tag"。
// 窗口之间靠它传话，例如进度窗口的取消标志、银行帐户选择窗口写回调用窗口表格的帐户名。
#include <QObject>
#include <QString>
#include <QVariant>

namespace platform {

inline QString tagOf(const QObject* control) { return control ? control->property("Tag").toString() : QString(); }
inline void setTag(QObject* control, const QString& text)
{
    if (control) control->setProperty("Tag", text);
}

} // namespace platform
