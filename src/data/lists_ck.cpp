/*
 * Defines the warehouse and shelf lists and ties each to its table through a spec of column names
 * and record members. The specs are built on first request, and both loaders hand their list to
 * lists::loadTable.
 */
#include "data/lists_ck.h"
#include "data/lists_table.h"

static const lists::TableSpec<Ck>& ckSpec()
{
    static const lists::TableSpec<Ck> s = [] {
        lists::TableSpec<Ck> s;
        s.table = QStringLiteral("仓库信息");
        // Each pair binds a column to the member that holds it, so the member's type must suit the
        // column.
        s.fields = {{QStringLiteral("仓库"), &Ck::mc},
                    {QStringLiteral("仓库编号"), &Ck::bh},
                    {QStringLiteral("备注"), &Ck::bz},
                    {QStringLiteral("零售默认仓库"), &Ck::lsmr},
                    {QStringLiteral("批发默认仓库"), &Ck::pfmr},
                    {QStringLiteral("进货默认仓库"), &Ck::jhmr},
                    {QStringLiteral("提货默认仓库"), &Ck::thmr}};
        return s;
    }();
    return s;
}

static const lists::TableSpec<Hjh>& hjhSpec()
{
    static const lists::TableSpec<Hjh> s = [] {
        lists::TableSpec<Hjh> s;
        s.table = QStringLiteral("货架号信息");
        s.fields = {{QStringLiteral("货架号"), &Hjh::hjh}};
        return s;
    }();
    return s;
}

// The list receives its loader and spec as function addresses; nothing is read from the database
// during start-up.
lists::CachedList<Ck> g_ckxx(QStringLiteral("仓库信息"), 2000, &load_ckxx, &ckSpec);
lists::CachedList<Hjh> g_hjhxx(QStringLiteral("货架号信息"), 2000, &load_hjhxx, &hjhSpec);

bool load_ckxx() { return lists::loadTable(g_ckxx); }
bool load_hjhxx() { return lists::loadTable(g_hjhxx); }
