/*
 * Enters the windows of this layer in the window registry under their class names, so that other
 * code can open them by name without including their headers. It has to run before the first such
 * lookup.
 */
#include "dialogs/dialogs_windows.h"
#include "dialogs/frmgetgys.h"
#include "dialogs/frmgetkh.h"
#include "dialogs/frmgetwldw.h"
#include "dialogs/frmgyslb.h"
#include "dialogs/frmkhlb.h"
#include "dialogs/frmproc.h"
#include "dialogs/frmsplb.h"
#include "platform/window/registry.h"

void register_dialogs_windows()
{
    // New gives a fresh window per opening. The static pick functions bypass the registry and
    // create their window themselves.
    platform::registerWindow<frmgetkh>(QStringLiteral("frmgetkh"), platform::Instancing::New);
    platform::registerWindow<frmgetgys>(QStringLiteral("frmgetgys"), platform::Instancing::New);
    platform::registerWindow<frmgetwldw>(QStringLiteral("frmgetwldw"), platform::Instancing::New);
    platform::registerWindow<frmsplb>(QStringLiteral("frmsplb"), platform::Instancing::Single);
    platform::registerWindow<frmkhlb>(QStringLiteral("frmkhlb"), platform::Instancing::Single);
    platform::registerWindow<frmgyslb>(QStringLiteral("frmgyslb"), platform::Instancing::Single);
    platform::registerWindow<frmproc>(QStringLiteral("frmproc"), platform::Instancing::New);   // 低层经 platform::ProcWindow 用它
}
