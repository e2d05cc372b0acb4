/*
 * Describes how a supplier record maps to its table and defines the global list with its load and
 * save entry points. Both pass the list to the shared table routines, which get columns, order,
 * key and row filter from the spec.
 */
#include "data/lists_gys.h"
#include "data/lists_table.h"

static const lists::TableSpec<Gys>& gys_spec()
{
    static const lists::TableSpec<Gys> s = [] {
        lists::TableSpec<Gys> s;
        s.table = QStringLiteral("供应商信息");
        s.fields = {{QStringLiteral("供应商"), &Gys::mc},
                    {QStringLiteral("供应商编号"), &Gys::bh},
                    {QStringLiteral("供应商联系人"), &Gys::lxr},
                    {QStringLiteral("供应商电话"), &Gys::dh},
                    {QStringLiteral("供应商手机"), &Gys::sj},
                    {QStringLiteral("供应商传真"), &Gys::cz},
                    {QStringLiteral("供应商email"), &Gys::email},
                    {QStringLiteral("供应商http"), &Gys::wz},
                    {QStringLiteral("供应商邮编"), &Gys::yb},
                    {QStringLiteral("供应商地址"), &Gys::dz},
                    {QStringLiteral("供应商税号"), &Gys::sh},
                    {QStringLiteral("供应商开户行1"), &Gys::khh1},
                    {QStringLiteral("供应商帐号1"), &Gys::zh1},
                    {QStringLiteral("供应商开户行2"), &Gys::khh2},
                    {QStringLiteral("供应商帐号2"), &Gys::zh2},
                    {QStringLiteral("供应商开户行3"), &Gys::khh3},
                    {QStringLiteral("供应商帐号3"), &Gys::zh3},
                    {QStringLiteral("供应商开户行4"), &Gys::khh4},
                    {QStringLiteral("供应商帐号4"), &Gys::zh4},
                    {QStringLiteral("供应商流水号"), &Gys::lsh},
                    {QStringLiteral("使用"), &Gys::sy},
                    {QStringLiteral("未分配款"), &Gys::wfpk},
                    {QStringLiteral("总付款"), &Gys::zfk},
                    {QStringLiteral("总金额"), &Gys::zje},
                    {QStringLiteral("总去零金额"), &Gys::zqlje},
                    {QStringLiteral("付款期限"), &Gys::fkqx},
                    {QStringLiteral("类别"), &Gys::lb},
                    {QStringLiteral("期初应付款"), &Gys::qcyfk}};
        // Groups suppliers by category code and sorts by name within each; entry numbers follow
        // this order, so they can shift after a reload.
        s.orderBy = QStringLiteral("[类别],[供应商]");
        // Saving identifies a row by this code as it was when loaded, so the code itself may be
        // edited.
        s.key = &Gys::bh;
        // A record counts only with both a name and a code; emptying either one marks it as not to
        // be kept.
        s.keep = [](const Gys& e) { return !e.mc.isEmpty() && !e.bh.isEmpty(); };
        return s;
    }();
    return s;
}

// Only addresses are passed here, so the spec is not built until it is first asked for.
lists::CachedList<Gys> g_gysxx(QStringLiteral("供应商信息"), 50000, &load_gysxx, &gys_spec);

bool load_gysxx() { return lists::loadTable(g_gysxx); }
bool save_gysxx() { return lists::saveTable(g_gysxx); }
