/*
 * Picks the settlement by exact match on the partner type text; any other text opens nothing.
 */
#include "accounting/settle_handover.h"
#include "accounting/frmxssk.h"

void hand_over_to_settlement(const SettleHandover& h)
{
    if (h.dwlx == QStringLiteral("客户")) open_settlement(SettleKind::Xssk, h.dwbh, h.gh, h.rq);
    else if (h.dwlx == QStringLiteral("供应商")) open_settlement(SettleKind::Cgfk, h.dwbh, h.gh, h.rq);
}
