/*
 * Turns a flat preorder category list into nested QTreeWidget items in one pass, remembering just
 * the last node and its real depth.
 */
#include "data/lists_tree.h"
#include "platform/window/tree.h"
#include <QTreeWidget>

void fill_lb_tree(QTreeWidget* tv, const lists::CachedList<Lb>& list)
{
    tv->clear();
    tv->setRootIsDecorated(true);
    QTreeWidgetItem* prev = nullptr;
    int cur = 0;                    // prev 在树里的实际层次
    for (const Lb& e : list) {
        auto* node = new QTreeWidgetItem(QStringList{e.mc});
        platform::setNodeKey(node, QString(e.sy == 0 ? '_' : '=') + e.bh);
        if (!prev || e.cc <= 1) {
            tv->addTopLevelItem(node);
            cur = 1;
        } else if (e.cc > cur) {
            prev->addChild(node);   // 层次跳了不止一级的，也只作下一级
            ++cur;
        } else {
            // Climbs to a node at the new level, whose parent then takes the entry: with levels 1,
            // 2, 3, 2 the fourth entry climbs once and becomes a sibling of the second.
            while (cur > e.cc && prev->parent()) { prev = prev->parent(); --cur; }
            if (QTreeWidgetItem* up = prev->parent()) up->addChild(node);
            else { tv->addTopLevelItem(node); cur = 1; }
        }
        prev = node;
        // Must run after the node is attached, because the walk starts from its parent.
        if (e.sy != 0)
            for (QTreeWidgetItem* p = node->parent(); p; p = p->parent())
                platform::setNodeKey(p, '=' + platform::nodeCode(p));
    }
}
