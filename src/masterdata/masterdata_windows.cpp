/*
 * Registers the customer, supplier, bank account, warehouse and related windows under their class
 * names, each as a single instance. Run it before a window is requested by name.
 */
#include "masterdata/masterdata_windows.h"
#include "masterdata/frmckxx.h"
#include "masterdata/frmgysxx.h"
#include "masterdata/frmkhxx.h"
#include "masterdata/frmwldwlb.h"
#include "masterdata/frmwldwxx.h"
#include "masterdata/frmyhzh.h"
#include "platform/window/registry.h"

void register_masterdata_windows()
{
    using platform::Instancing;
    platform::registerWindow<frmkhxx>(QStringLiteral("frmkhxx"), Instancing::Single);
    platform::registerWindow<frmgysxx>(QStringLiteral("frmgysxx"), Instancing::Single);
    platform::registerWindow<frmwldwxx>(QStringLiteral("frmwldwxx"), Instancing::Single);
    platform::registerWindow<frmwldwlb>(QStringLiteral("frmwldwlb"), Instancing::Single);
    platform::registerWindow<frmyhzh>(QStringLiteral("frmyhzh"), Instancing::Single);
    platform::registerWindow<frmckxx>(QStringLiteral("frmckxx"), Instancing::Single);
    // No header of this name is included above; the class is declared through one of the others.
    platform::registerWindow<frmhjhxx>(QStringLiteral("frmhjhxx"), Instancing::Single);
}
