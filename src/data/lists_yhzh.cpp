/*
 * Maps the bank account table to Yhzh and ties it to the shared cached list, with load and save
 * running through the common table helpers.
 */
#include "data/lists_yhzh.h"
#include "data/lists_table.h"

static const lists::TableSpec<Yhzh>& yhzh_spec()
{
    static const lists::TableSpec<Yhzh> s = [] {
        lists::TableSpec<Yhzh> s;
        s.table = QStringLiteral("银行帐户");
        s.fields = {{QStringLiteral("编号"), &Yhzh::bh},
                    {QStringLiteral("名称"), &Yhzh::mc},
                    {QStringLiteral("备注"), &Yhzh::bz},
                    {QStringLiteral("默认收款帐户"), &Yhzh::mrsk},
                    {QStringLiteral("默认付款帐户"), &Yhzh::mrfk},
                    {QStringLiteral("金额"), &Yhzh::je}};
        s.key = &Yhzh::bh;
        // Just the code is required, so an account without a name stays in the list. With no
        // orderBy set, the table's own order is kept.
        s.keep = [](const Yhzh& e) { return !e.bh.isEmpty(); };
        return s;
    }();
    return s;
}

lists::CachedList<Yhzh> g_yhzh(QStringLiteral("银行帐户"), 2000, &load_yhzh, &yhzh_spec);

bool load_yhzh() { return lists::loadTable(g_yhzh); }
bool save_yhzh() { return lists::saveTable(g_yhzh); }
