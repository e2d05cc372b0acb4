#include "common/rights.h"
#include "data/lists_yg.h"
#include "platform/ui/prompt.h"
#include "platform/window/staff.h"

int check_qx(const QString& qx)
{
    const QString gh = platform::mainStaffNumber();
    for (const Yg& yg : g_ygxx)
        if (yg.gh == gh) return holds_right(yg.qx, qx) ? 1 : 0;
    ui::msgbox(QStringLiteral("找不到工号:") + gh, ui::vbOKOnly, QStringLiteral("提示"));
    return 0;
}
