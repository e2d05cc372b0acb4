#include "settings/settings_windows.h"
#include "platform/window/registry.h"
#include "settings/frmset.h"

void register_settings_windows()
{
    platform::registerWindow<frmset>(QStringLiteral("frmset"), platform::Instancing::Single);
}
