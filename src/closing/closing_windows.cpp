/*
 * Registers the two windows of this layer by name, each as a single instance, and attaches to the
 * deletion window the right it needs.
 */
#include "closing/closing_windows.h"
#include "closing/back_deldj.h"
#include "closing/frmback_deldj.h"
#include "closing/frmggdjrq.h"
#include "platform/window/registry.h"

void register_closing_windows()
{
    platform::registerWindow<frmggdjrq>(QStringLiteral("frmggdjrq"), platform::Instancing::Single);
    platform::registerWindow<frmback_deldj>(QStringLiteral("frmback_deldj"), platform::Instancing::Single);
    platform::requireRight(QStringLiteral("frmback_deldj"), closing::kDeldjRight);
}
