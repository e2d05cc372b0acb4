/*
 * Ties six stock report windows to the names they are opened by, each limited to a single
 * instance, and adds an alert check for low stock.
 */
#include "platform/window/registry.h"
#include "reports/frmkcbjmxb.h"
#include "reports/frmpdykbgb.h"
#include "reports/frmsphwb.h"
#include "reports/frmspkchzb.h"
#include "reports/frmspkcmxb.h"
#include "reports/frmwxssp.h"
#include "reports/reports_windows.h"
#include "shell/startup.h"

void register_stock_report_windows()
{
    using platform::Instancing;
    platform::registerWindow<frmspkchzb>(QStringLiteral("frmspkchzb"), Instancing::Single);
    platform::registerWindow<frmspkcmxb>(QStringLiteral("frmspkcmxb"), Instancing::Single);
    platform::registerWindow<frmsphwb>(QStringLiteral("frmsphwb"), Instancing::Single);
    platform::registerWindow<frmkcbjmxb>(QStringLiteral("frmkcbjmxb"), Instancing::Single);
    platform::registerWindow<frmwxssp>(QStringLiteral("frmwxssp"), Instancing::Single);
    platform::registerWindow<frmpdykbgb>(QStringLiteral("frmpdykbgb"), Instancing::Single);
    // The check uses the same name as the window registered above, so both strings have to change
    // together.
    register_alert_check(QStringLiteral("frmkcbjmxb"), [] { return stock::low_stock_exists(); });
}
