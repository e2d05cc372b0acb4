/*
 * Binds the shared category machinery to the partner categories: the spec, the list, load and
 * save, both lookups and the tree view differ from other category lists merely in the names passed
 * in.
 */
#include "data/lists_wldwlb.h"
#include "data/lists_tree.h"

static const lists::TableSpec<Lb>& wldwlb_spec()
{
    static const auto s = lists::categorySpec(QStringLiteral("往来单位"));
    return s;
}

lists::CachedList<Lb> g_wldwlb(QStringLiteral("往来单位类别"), 2000, &load_wldwlb, &wldwlb_spec);

bool load_wldwlb() { return lists::loadTable(g_wldwlb); }
bool save_wldwlb() { return lists::saveTable(g_wldwlb); }
QString get_wldwlbbh(const QString& name) { return g_wldwlb.lookup(&Lb::mc, &Lb::bh, name); }
QString get_wldwlbmc(const QString& code) { return g_wldwlb.lookup(&Lb::bh, &Lb::mc, code); }
void fill_wldwlb_tv(QTreeWidget* tv) { fill_lb_tree(tv, g_wldwlb); }

// Passes the save function along, so the helper can store the mark once it has set it.
int set_wldwlb_sy(const QString& code) { return lists::markUsed(g_wldwlb, code, &save_wldwlb); }
