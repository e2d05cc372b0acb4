/*
 * Ties window names to factories and startup checks, so the rest of the program can reach these
 * windows by name. The ledger, statement, ageing and overdue windows are registered twice from one
 * class each, once per side.
 */
#include "receivables/receivables_windows.h"
#include "platform/window/registry.h"
#include "receivables/frmqcysyf.h"
#include "receivables/frmcqysk.h"
#include "receivables/frmqkcsx.h"
#include "receivables/frmyskzb.h"
#include "receivables/frmyskzbmx.h"
#include "receivables/frmyskzlfx.h"
#include "receivables/qkcsx.h"
#include "shell/startup.h"

using receivables::Side;

void register_receivables_windows()
{
    using platform::Instancing;
    // The lambdas capture s by value because they can run after the loop has ended; a reference
    // would then dangle.
    for (Side s : {Side::Receivable, Side::Payable}) {
        const bool ys = s == Side::Receivable;
        platform::registerWindow(ys ? "frmyskzb" : "frmyfkzb", Instancing::Single, [s] { return new frmyskzb(s); });
        platform::registerWindow(ys ? "frmyskzbmx" : "frmyfkzbmx", Instancing::Single, [s] { return new frmyskzbmx(s); });
        platform::registerWindow(ys ? "frmyskzlfx" : "frmyfkzlfx", Instancing::Single, [s] { return new frmyskzlfx(s); });
        platform::registerWindow(ys ? "frmcqysk" : "frmcqyfk", Instancing::Single, [s] { return new frmcqysk(s); });
        // The check is registered under the same name as its window, so the two strings must stay
        // equal.
        register_alert_check(ys ? "frmcqysk" : "frmcqyfk", [s] { return frmcqysk::alert_needed(s); });
    }
    platform::registerWindow<frmqkcsx>(QStringLiteral("frmqkcsx"), Instancing::Single);
    register_alert_check(QStringLiteral("frmqkcsx"), [] { return receivables::any_over_limit(); });
    platform::registerWindow<frmqcysyf>(QStringLiteral("frmqcysyf"), Instancing::Single);
}
