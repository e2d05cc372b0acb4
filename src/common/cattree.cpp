/*
 * Rebuilds a category tree by handing fill_lb_tree the widget and one cached list.
 */
#include "common/cattree.h"
#include "data/lists_tree.h"

void fill_tv_splb(QTreeWidget* tv) { fill_lb_tree(tv, g_splb); }
void fill_tv_khlb(QTreeWidget* tv) { fill_lb_tree(tv, g_khlb); }
void fill_tv_gyslb(QTreeWidget* tv) { fill_lb_tree(tv, g_gyslb); }
