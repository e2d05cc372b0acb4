#include "data/lists_kjkm.h"
#include "data/lists_tree.h"

lists::CachedList<Lb> g_kjkm(QStringLiteral("会计科目"), 50000, &load_kjkm);

static const QString kXm = QStringLiteral("会计科目");

bool load_kjkm() { return lists::loadTable(g_kjkm, lists::categorySpec(kXm)); }
bool save_kjkm() { return lists::saveTable(g_kjkm, lists::categorySpec(kXm)); }
void fill_kjkm_tv(QTreeWidget* tv) { fill_lb_tree(tv, g_kjkm); }

int set_kjkm_sy(const QString& code) { return lists::markUsed(g_kjkm, code, &save_kjkm); }
