/*
 * Registers the statement windows under their names, so that the balance sheet and the income
 * statement have one instance each while the account ledger opens anew each time.
 */
#include "statements/statements_windows.h"
#include "platform/window/registry.h"
#include "statements/frmsyb.h"
#include "statements/frmsybmx.h"
#include "statements/frmzcfzb.h"

void register_statements_windows()
{
    platform::registerWindow<frmzcfzb>(QStringLiteral("frmzcfzb"), platform::Instancing::Single);
    platform::registerWindow<frmsyb>(QStringLiteral("frmsyb"), platform::Instancing::Single);
    platform::registerWindow<frmsybmx>(QStringLiteral("frmsybmx"), platform::Instancing::New);
}
