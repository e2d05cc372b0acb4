#include "platform/window/registry.h"
#include "reports/frmkhxshzb.h"
#include "reports/frmkhxsmlhz.h"
#include "reports/frmkhxsmxb.h"
#include "reports/frmxsnbb.h"
#include "reports/frmxsrbb.h"
#include "reports/frmxswsdj.h"
#include "reports/frmxsybb.h"
#include "reports/reports_windows.h"

void register_sales_report_windows()
{
    using platform::Instancing;
    platform::registerWindow<frmkhxshzb>(QStringLiteral("frmkhxshzb"), Instancing::Single);
    platform::registerWindow<frmkhxsmxb>(QStringLiteral("frmkhxsmxb"), Instancing::Single);
    platform::registerWindow<frmxsrbb>(QStringLiteral("frmxsrbb"), Instancing::Single);
    platform::registerWindow<frmxsybb>(QStringLiteral("frmxsybb"), Instancing::Single);
    platform::registerWindow<frmxsnbb>(QStringLiteral("frmxsnbb"), Instancing::Single);
    platform::registerWindow<frmxswsdj>(QStringLiteral("frmxswsdj"), Instancing::Single);
    platform::registerWindow<frmkhxsmlhz>(QStringLiteral("frmkhxsmlhz"), Instancing::Single);
}
