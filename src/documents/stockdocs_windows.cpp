/*
 * Ties window names to the code that creates each window, so a window can be opened by its name.
 * The registration has to run before the first such request.
 */
#include "documents/stockdocs_windows.h"
#include "documents/frmchtjd.h"
#include "documents/frmcptjb.h"
#include "documents/frmfind_chtjd.h"
#include "documents/frmfind_jjcd.h"
#include "documents/frmjjcd.h"
#include "documents/frmzzyl.h"
#include "platform/window/registry.h"

void register_stockdocs_windows()
{
    platform::registerWindow<frmcptjb>(QStringLiteral("frmcptjb"), platform::Instancing::Single);
    platform::registerWindow<frmchtjd>(QStringLiteral("frmchtjd"), platform::Instancing::New);
    platform::registerWindow<frmfind_chtjd>(QStringLiteral("frmfind_chtjd"), platform::Instancing::New);
    // One class serves two names, and the constructor flag selects the variant, so a factory is
    // passed: false here, true for frmfind_hzzsd.
    platform::registerWindow(QStringLiteral("frmfind_jjcd"), platform::Instancing::New, [] { return new frmfind_jjcd(false); });
    platform::registerWindow(QStringLiteral("frmfind_hzzsd"), platform::Instancing::New, [] { return new frmfind_jjcd(true); });
    // Likewise a single class for frmjjcd and frmhzzsd, told apart by Kind.
    platform::registerWindow(QStringLiteral("frmjjcd"), platform::Instancing::New,
                             [] { return new frmjjcd(frmjjcd::Kind::Jjcd); });
    platform::registerWindow(QStringLiteral("frmhzzsd"), platform::Instancing::New,
                             [] { return new frmjjcd(frmjjcd::Kind::Hzzs); });
    platform::registerWindow<frmzzyl>(QStringLiteral("frmzzyl"), platform::Instancing::Single);
}
