/*
 * Describes how a customer record maps to its table and defines the global list with its load and
 * save entry points. The spec gives the shared table routines the columns, the key and the test
 * for a usable row; it sets no sort order, unlike the supplier spec.
 */
#include "data/lists_kh.h"
#include "data/lists_table.h"

static const lists::TableSpec<Kh>& kh_spec()
{
    static const lists::TableSpec<Kh> s = [] {
        lists::TableSpec<Kh> s;
        s.table = QStringLiteral("客户信息");
        s.fields = {{QStringLiteral("客户"), &Kh::mc},
                    {QStringLiteral("客户编号"), &Kh::bh},
                    {QStringLiteral("客户联系人"), &Kh::lxr},
                    {QStringLiteral("客户电话"), &Kh::dh},
                    {QStringLiteral("客户手机"), &Kh::sj},
                    {QStringLiteral("客户传真"), &Kh::cz},
                    {QStringLiteral("客户email"), &Kh::email},
                    {QStringLiteral("客户http"), &Kh::wz},
                    {QStringLiteral("客户邮编"), &Kh::yb},
                    {QStringLiteral("客户地址"), &Kh::dz},
                    {QStringLiteral("客户业务员"), &Kh::ywy},
                    {QStringLiteral("客户税号"), &Kh::sh},
                    {QStringLiteral("客户开户行1"), &Kh::khh1},
                    {QStringLiteral("客户帐号1"), &Kh::zh1},
                    {QStringLiteral("客户开户行2"), &Kh::khh2},
                    {QStringLiteral("客户帐号2"), &Kh::zh2},
                    {QStringLiteral("客户开户行3"), &Kh::khh3},
                    {QStringLiteral("客户帐号3"), &Kh::zh3},
                    {QStringLiteral("客户开户行4"), &Kh::khh4},
                    {QStringLiteral("客户帐号4"), &Kh::zh4},
                    {QStringLiteral("客户流水号"), &Kh::lsh},
                    {QStringLiteral("使用"), &Kh::sy},
                    {QStringLiteral("未分配款"), &Kh::wfpk},
                    {QStringLiteral("总收款"), &Kh::zsk},
                    {QStringLiteral("总金额"), &Kh::zje},
                    {QStringLiteral("总去零金额"), &Kh::zqlje},
                    {QStringLiteral("欠款期限"), &Kh::qkqx},
                    {QStringLiteral("欠款上限"), &Kh::qksx},
                    {QStringLiteral("类别"), &Kh::lb},
                    {QStringLiteral("期初应收款"), &Kh::qcysk}};
        // The customer code ties an entry to its row on saving; the value from loading is used, so
        // a changed code still finds its row.
        s.key = &Kh::bh;
        // Both name and code must be filled. A customer whose name is blanked fails this test even
        // if the code remains.
        s.keep = [](const Kh& e) { return !e.mc.isEmpty() && !e.bh.isEmpty(); };
        return s;
    }();
    return s;
}

// The limit of 50000 applies to append as well: with 50000 entries present, the next one is
// refused with a message.
lists::CachedList<Kh> g_khxx(QStringLiteral("客户信息"), 50000, &load_khxx, &kh_spec);

bool load_khxx() { return lists::loadTable(g_khxx); }
bool save_khxx() { return lists::saveTable(g_khxx); }
