#include "data/lists_tree.h"
#include <QTreeWidget>

QString tree_key(const QTreeWidgetItem* node) { return node->data(0, Qt::UserRole).toString(); }

void fill_lb_tree(QTreeWidget* tv, const lists::CachedList<Lb>& list)
{
    tv->clear();
    tv->setRootIsDecorated(true);
    QTreeWidgetItem* prev = nullptr;
    int cur = 0;                    // prev 在树里的实际层次
    for (const Lb& e : list) {
        auto* node = new QTreeWidgetItem(QStringList{e.mc});
        node->setData(0, Qt::UserRole, QString(e.sy == 0 ? '_' : '=') + e.bh);
        if (!prev || e.cc <= 1) {
            tv->addTopLevelItem(node);
            cur = 1;
        } else if (e.cc > cur) {
            prev->addChild(node);   // 层次跳了不止一级的，也只作下一级
            ++cur;
        } else {
            while (cur > e.cc && prev->parent()) { prev = prev->parent(); --cur; }
            if (QTreeWidgetItem* up = prev->parent()) up->addChild(node);
            else { tv->addTopLevelItem(node); cur = 1; }
        }
        prev = node;
        if (e.sy != 0)
            for (QTreeWidgetItem* p = node->parent(); p; p = p->parent())
                p->setData(0, Qt::UserRole, '=' + tree_key(p).mid(1));
    }
}
