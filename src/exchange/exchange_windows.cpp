#include "exchange/exchange_windows.h"
#include "exchange/wzsj.h"
#include "shell/procedures.h"

void register_exchange_windows()
{
    shell::registerProcedure(QStringLiteral("send_wzsj"), [] { send_wzsj(); });
}
