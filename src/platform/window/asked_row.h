#pragma once
// 问过人之后动问的那一行（列表、表格的行，树的节点）：问之前记下它的键（编号、单号），答应了（问的时候窗口没关掉）
// 才按键找回它，只动找回的那一行。问的时候列表可能重新载入过（位置变了）、改过或已没有这一行：问之前的位置、
// 控件项与行的值都不能再用。
#include "platform/ui/prompt.h"
#include "platform/window/alive.h"
#include <QString>
#include <functional>

namespace platform {

// 问人（ask 给真：答应了）；答应了且 window 所在的窗口没被关掉时给 find(key) 找回的那一行。已没有（find 给 0 或空）时
// 说 gone，给 0 或空
template <class Row>
Row agreedOnKey(QWidget* window, const QString& key, const std::function<Row(const QString&)>& find,
                const std::function<bool()>& ask, const QString& gone)
{
    if (!agreedWhileOpen(window, ask)) return Row{};
    const Row again = find(key);
    if (!again) ui::msgbox(gone);
    return again;
}

// 列表的一行：find 给它现在的位置（1 起），没有时 0
inline int agreedOnRow(QWidget* window, const QString& key, const std::function<int(const QString&)>& find,
                       const std::function<bool()>& ask, const QString& gone)
{
    return agreedOnKey<int>(window, key, find, ask, gone);
}

} // namespace platform
