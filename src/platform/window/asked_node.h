#pragma once
// 问过人之后动问的那个树节点：问之前记下它的编号，答应了（问的时候窗口没关掉）才按编号在树里找回它（asked_row.h）。
// 问的时候树可能重建过（节点换了新的）、改过或已没有这个节点，问之前拿的节点指针不能再用。
#include <QString>
#include <functional>

class QTreeWidgetItem;
class QWidget;

namespace platform {

// 问人（ask 给真：答应了）；答应了且 window 所在的窗口没被关掉时给找回的节点。树里已没有它时说 gone，给空
QTreeWidgetItem* agreedOnNode(QWidget* window, const QTreeWidgetItem* node, const std::function<bool()>& ask,
                              const QString& gone);

} // namespace platform
