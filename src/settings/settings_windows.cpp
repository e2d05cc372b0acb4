/*
 * Registers this layer's windows and hands its restore functions to the shell as callbacks, so the
 * shell can use them without including this layer's headers.
 */
#include "settings/settings_windows.h"
#include "platform/window/registry.h"
#include "settings/frmprnset.h"
#include "settings/frmset.h"
#include "settings/restore.h"
#include "shell/restoreoffer.h"

void register_settings_windows()
{
    platform::registerWindow<frmset>(QStringLiteral("frmset"), platform::Instancing::Single);
    platform::registerWindow<frmprnset>(QStringLiteral("frmprnset"), platform::Instancing::Single);
    set_damaged_main_restore(restore_damaged_main);
    set_backup_check(check_backup);
    set_backup_staff_take(take_backup_staff);
}
