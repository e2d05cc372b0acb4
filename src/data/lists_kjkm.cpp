#include "data/lists_kjkm.h"
#include "data/lists_tree.h"

static const lists::TableSpec<Lb>& kjkm_spec()
{
    static const auto s = lists::categorySpec(QStringLiteral("会计科目"));
    return s;
}

lists::CachedList<Lb> g_kjkm(QStringLiteral("会计科目"), 50000, &load_kjkm, &kjkm_spec);

bool load_kjkm() { return lists::loadTable(g_kjkm); }
bool save_kjkm() { return lists::saveTable(g_kjkm); }
void fill_kjkm_tv(QTreeWidget* tv) { fill_lb_tree(tv, g_kjkm); }

int set_kjkm_sy(const QString& code) { return lists::markUsed(g_kjkm, code, &save_kjkm); }
