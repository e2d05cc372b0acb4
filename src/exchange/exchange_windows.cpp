/*
 * Registers the intake window as a single instance and the send_wzsj procedure, both under names
 * for later lookup.
 */
#include "exchange/exchange_windows.h"
#include "exchange/frmindata.h"
#include "exchange/wzsj.h"
#include "platform/window/registry.h"
#include "shell/procedures.h"

void register_exchange_windows()
{
    platform::registerWindow<frmindata>(QStringLiteral("frmindata"), platform::Instancing::Single);
    shell::registerProcedure(QStringLiteral("send_wzsj"), [] { send_wzsj(); });
}
