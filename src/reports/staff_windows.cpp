#include "reports/frmjybb.h"
#include "reports/frmspxshzb.h"
#include "reports/frmspxsmxb.h"
#include "reports/frmywyspmxb.h"
#include "reports/frmywysphzb.h"
#include "reports/frmywyxshzb_kh.h"
#include "reports/frmywyxsmxb_kh.h"
#include "reports/reports_windows.h"
#include "platform/window/registry.h"

void register_staff_report_windows()
{
    using platform::Instancing;
    platform::registerWindow<frmywyxshzb_kh>(QStringLiteral("frmywyxshzb_kh"), Instancing::Single);
    platform::registerWindow<frmywyxsmxb_kh>(QStringLiteral("frmywyxsmxb_kh"), Instancing::Single);
    platform::registerWindow<frmywysphzb>(QStringLiteral("frmywysphzb"), Instancing::Single);
    platform::registerWindow<frmywyspmxb>(QStringLiteral("frmywyspmxb"), Instancing::Single);
    platform::registerWindow<frmjybb>(QStringLiteral("frmjybb"), Instancing::Single);
    platform::registerWindow<frmspxshzb>(QStringLiteral("frmspxshzb"), Instancing::Single);
    platform::registerWindow<frmspxsmxb>(QStringLiteral("frmspxsmxb"), Instancing::Single);
}
