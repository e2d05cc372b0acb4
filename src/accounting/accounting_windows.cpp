/*
 * Ties each accounting window class to a text name in the window registry and to a rule for
 * repeated opening, Single or New. It is one plain list of registry calls with no state of its
 * own. The names are separate literals, so renaming a class leaves its name in the registry as it
 * was. Classes without a header of their own name here, such as frmcgfk, come in through the other
 * includes.
 */
#include "accounting/accounting_windows.h"
#include "accounting/frmjzpz.h"
#include "accounting/frmkjkmlb.h"
#include "accounting/frmqc_zcfz.h"
#include "accounting/frmqcxjyh.h"
#include "accounting/frmxjyhrjzhzb.h"
#include "accounting/frmxjyhrjzmxb.h"
#include "accounting/frmxssk.h"
#include "accounting/frmqtsz.h"
#include "accounting/frmskfkd.h"
#include "platform/window/registry.h"

void register_accounting_windows()
{
    platform::registerWindow<frmkjkmlb>(QStringLiteral("frmkjkmlb"), platform::Instancing::Single);
    platform::registerWindow<frmjzpz>(QStringLiteral("frmjzpz"), platform::Instancing::New);
    platform::registerWindow<frmqc_zcfz>(QStringLiteral("frmqc_zcfz"), platform::Instancing::Single);
    platform::registerWindow<frmqcxjyh>(QStringLiteral("frmqcxjyh"), platform::Instancing::Single);
    platform::registerWindow<frmxjyhrjzhzb>(QStringLiteral("frmxjyhrjzhzb"), platform::Instancing::Single);
    platform::registerWindow<frmxjyhrjzmxb>(QStringLiteral("frmxjyhrjzmxb"), platform::Instancing::Single);
    platform::registerWindow<frmxssk>(QStringLiteral("frmxssk"), platform::Instancing::Single);
    platform::registerWindow<frmcgfk>(QStringLiteral("frmcgfk"), platform::Instancing::Single);
    // New, as for vouchers, so several of these can be open side by side.
    platform::registerWindow<frmskd>(QStringLiteral("frmskd"), platform::Instancing::New);
    platform::registerWindow<frmfyzc>(QStringLiteral("frmfyzc"), platform::Instancing::New);
    platform::registerWindow<frmqtsr>(QStringLiteral("frmqtsr"), platform::Instancing::Single);
    platform::registerWindow<frmfkd>(QStringLiteral("frmfkd"), platform::Instancing::New);
}
