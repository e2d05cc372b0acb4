// 收款单页：[收款单] 的行（期初建帐的行不列），载入时选中客户
#include "query/ledger_tab.h"
#include "query/query_tab.h"
#include "query/tabs.h"

namespace query {

// Describes the receipt page as one constant LedgerKind, which make_tab_skd hands to
// make_ledger_tab to build the tab. The closing lambda returns its first argument unchanged and
// ignores the second.
const LedgerKind kSkd{"收款单", "skd", "cmdgetkh_skd", QStringLiteral("收款单"), QStringLiteral("收款单编号"),
                      QStringLiteral("收款金额"), QStringLiteral("收款帐户"), QStringLiteral("收款日期"), 1500, 1620,
                      PartnerKind::Customer, true, QStringLiteral("收款单查询清单"), QStringLiteral("收款单查询"),
                      [](const QString& dwbh, const QString&) { return dwbh; }};

std::unique_ptr<Tab> make_tab_skd(frmfind* w) { return make_ledger_tab(kSkd, w); }

} // namespace query
