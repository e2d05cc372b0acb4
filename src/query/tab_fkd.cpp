// 付款单页：[付款单] 的行，载入时选中供应商；没有单位类型的行是现金费用（凭证记的行空着）
#include "query/ledger_tab.h"
#include "query/query_tab.h"
#include "query/tabs.h"

namespace query {

// Settings handed to the shared make_ledger_tab; this page adds no class of its own, so its
// wording, names and supplier side are changed here.
const LedgerKind kFkd{"付款单", "fkd", "cmdgetgys_fkd", QStringLiteral("付款单"), QStringLiteral("付款单编号"),
                      QStringLiteral("付款金额"), QStringLiteral("付款帐户"), QStringLiteral("付款日期"), 1200, 1665,
                      PartnerKind::Supplier, false, QStringLiteral("付款单查询清单"), QStringLiteral("付款单查询"),
                      [](const QString&, const QString& djlx) {
                          // The first argument is ignored. 记帐凭证 gives an empty text; any other
                          // djlx, even an empty one, gives <现金费用>.
                          return djlx == QStringLiteral("记帐凭证") ? QString() : QStringLiteral("<现金费用>");
                      }};

std::unique_ptr<Tab> make_tab_fkd(frmfind* w) { return make_ledger_tab(kFkd, w); }

} // namespace query
