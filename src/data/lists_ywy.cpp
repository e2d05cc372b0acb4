/*
 * Maps the salesperson table to Ywy and loads it into a shared cached list.
 */
#include "data/lists_ywy.h"
#include "data/lists_table.h"

static const lists::TableSpec<Ywy>& ywy_spec()
{
    static const lists::TableSpec<Ywy> s = [] {
        lists::TableSpec<Ywy> s;
        s.table = QStringLiteral("业务员信息");
        s.fields = {{QStringLiteral("业务员"), &Ywy::mc},
                    {QStringLiteral("业务员编号"), &Ywy::bh},
                    {QStringLiteral("业务员电话"), &Ywy::dh},
                    {QStringLiteral("业务员地址"), &Ywy::dz},
                    {QStringLiteral("业务员备注"), &Ywy::bz},
                    {QStringLiteral("业务员使用"), &Ywy::sy}};
        // Neither key nor keep is set, unlike the lists that have a save function; adding a save
        // here would first need both decided.
        s.orderBy = QStringLiteral("[业务员]");
        return s;
    }();
    return s;
}

lists::CachedList<Ywy> g_ywyxx(QStringLiteral("业务员信息"), 2000, &load_ywyxx, &ywy_spec);

bool load_ywyxx() { return lists::loadTable(g_ywyxx); }
