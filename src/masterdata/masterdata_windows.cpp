#include "masterdata/masterdata_windows.h"
#include "masterdata/frmgysxx.h"
#include "masterdata/frmkhxx.h"
#include "platform/window/registry.h"

void register_masterdata_windows()
{
    using platform::Instancing;
    platform::registerWindow<frmkhxx>(QStringLiteral("frmkhxx"), Instancing::Single);
    platform::registerWindow<frmgysxx>(QStringLiteral("frmgysxx"), Instancing::Single);
}
