/*
 * Translates between codes and names for customers, suppliers, salespeople, categories and
 * accounts, with one thin function per list and direction. Code to name uses lookup; name to code
 * uses lookupTyped, because a typed name may belong to an entry added since the list was loaded.
 * The confirm functions serve saving, where a name recognised earlier has to be matched once more.
 */
#include "data/lookups.h"
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "data/lists_kjkm.h"
#include "data/lists_lb.h"
#include "data/lists_table.h"
#include "data/lists_ywy.h"

// Returns the list's own text instead of a copy, so the reference must not be held across a
// reload.
const QString& get_gysmc(const QString& code) { return g_gysxx.lookup(&Gys::bh, &Gys::mc, code); }
QString get_gysbh(const QString& name) { return g_gysxx.lookupTyped(&Gys::mc, &Gys::bh, name); }
const QString& get_khmc(const QString& code) { return g_khxx.lookup(&Kh::bh, &Kh::mc, code); }
// Resolves the whole batch in one call, which spares building the full customer index for a few
// codes.
lists::BatchLookup get_khmcs(const QStringList& codes) { return g_khxx.lookups(&Kh::bh, &Kh::mc, codes); }
QString get_khbh(const QString& name) { return g_khxx.lookupTyped(&Kh::mc, &Kh::bh, name); }
// Gives a salesperson code, not a name; pass it to get_ywymc for the text to show.
QString get_kh_ywy(const QString& code) { return g_khxx.lookup(&Kh::bh, &Kh::ywy, code); }
QString get_ywymc(const QString& code) { return g_ywyxx.lookup(&Ywy::bh, &Ywy::mc, code); }
QString get_ywybh(const QString& name) { return g_ywyxx.lookupTyped(&Ywy::mc, &Ywy::bh, name); }
QString get_splbbh(const QString& name) { return g_splb.lookupTyped(&Lb::mc, &Lb::bh, name); }
QString get_splbmc(const QString& code) { return g_splb.lookup(&Lb::bh, &Lb::mc, code); }
QString get_khlbbh(const QString& name) { return g_khlb.lookupTyped(&Lb::mc, &Lb::bh, name); }
QString get_khlbmc(const QString& code) { return g_khlb.lookup(&Lb::bh, &Lb::mc, code); }
QString get_gyslbbh(const QString& name) { return g_gyslb.lookupTyped(&Lb::mc, &Lb::bh, name); }
QString get_gyslbmc(const QString& code) { return g_gyslb.lookup(&Lb::bh, &Lb::mc, code); }
QString get_kjkmbh(const QString& name) { return g_kjkm.lookupTyped(&Lb::mc, &Lb::bh, name); }
QString get_kjkmmc(const QString& code) { return g_kjkm.lookup(&Lb::bh, &Lb::mc, code); }

// Takes the name as typed plus the code found at typing time; the result may be a different code,
// and that is the one to save.
QString confirm_khbh(const QString& name, const QString& code)
{
    return lists::confirmTyped(g_khxx, &Kh::mc, &Kh::bh, name, code);
}
QString confirm_gysbh(const QString& name, const QString& code)
{
    return lists::confirmTyped(g_gysxx, &Gys::mc, &Gys::bh, name, code);
}
QString confirm_ywybh(const QString& name, const QString& code)
{
    return lists::confirmTyped(g_ywyxx, &Ywy::mc, &Ywy::bh, name, code);
}
QString confirm_kjkmbh(const QString& name, const QString& code)
{
    return lists::confirmTyped(g_kjkm, &Lb::mc, &Lb::bh, name, code);
}
// Returns a row instead of a bare code, for callers that need to know which table row the typed
// partner is.
std::optional<lists::PartnerRow> confirm_kh(const lists::TypedPartner& typed)
{
    return lists::confirmTypedRow(g_khxx, &Kh::mc, &Kh::bh, typed);
}
std::optional<lists::PartnerRow> confirm_gys(const lists::TypedPartner& typed)
{
    return lists::confirmTypedRow(g_gysxx, &Gys::mc, &Gys::bh, typed);
}
