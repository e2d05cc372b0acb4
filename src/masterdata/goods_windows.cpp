/*
 * Registers three goods windows by name, each as a single instance; the string must match the name
 * by which other code asks for the window.
 */
#include "masterdata/goods_windows.h"
#include "masterdata/frmadd.h"
#include "masterdata/frmjgb.h"
#include "masterdata/frmywyxx.h"
#include "platform/window/registry.h"

void register_goods_windows()
{
    platform::registerWindow<frmadd>(QStringLiteral("frmadd"), platform::Instancing::Single);
    platform::registerWindow<frmywyxx>(QStringLiteral("frmywyxx"), platform::Instancing::Single);
    platform::registerWindow<frmjgb>(QStringLiteral("frmjgb"), platform::Instancing::Single);
}
