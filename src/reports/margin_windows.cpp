#include "platform/window/registry.h"
#include "reports/frmcgwfdj.h"
#include "reports/frmgysghhzb.h"
#include "reports/frmgysghmxb.h"
#include "reports/frmgysspdtb.h"
#include "reports/frmspcghzb.h"
#include "reports/frmspcgmxb.h"
#include "reports/frmxsadmljs.h"
#include "reports/frmxsmlhzb.h"
#include "reports/frmxsmlmxb.h"
#include "reports/reports_windows.h"

void register_margin_report_windows()
{
    using platform::Instancing;
    platform::registerWindow<frmxsmlhzb>(QStringLiteral("frmxsmlhzb"), Instancing::Single);
    platform::registerWindow<frmxsmlmxb>(QStringLiteral("frmxsmlmxb"), Instancing::Single);
    platform::registerWindow<frmxsadmljs>(QStringLiteral("frmxsadmljs"), Instancing::Single);
    platform::registerWindow<frmgysghhzb>(QStringLiteral("frmgysghhzb"), Instancing::Single);
    platform::registerWindow<frmgysghmxb>(QStringLiteral("frmgysghmxb"), Instancing::Single);
    platform::registerWindow<frmspcghzb>(QStringLiteral("frmspcghzb"), Instancing::Single);
    platform::registerWindow<frmspcgmxb>(QStringLiteral("frmspcgmxb"), Instancing::Single);
    platform::registerWindow<frmcgwfdj>(QStringLiteral("frmcgwfdj"), Instancing::Single);
    platform::registerWindow<frmgysspdtb>(QStringLiteral("frmgysspdtb"), Instancing::Single);
}
