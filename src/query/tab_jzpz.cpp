// 记帐凭证页：一张凭证一行，借方与贷方合计金额两列，合计行是两列的和
#include "query/doc_tab.h"
#include "query/tabs.h"

namespace query {

namespace {

using report::Column;

// Supplies what sets this page apart from the shared DocTab: two money columns, the cells for them
// and the text for an empty result. The query and the other columns are left to the base class.
class TabJzpz : public DocTab {
public:
    explicit TabJzpz(frmfind* w)
        : DocTab(w, MoneyDoc::Jzpz, QStringLiteral("记帐凭证"), {"jzpz", "cmdcopyjzpz", "cmdhcjzpz"},
                 QStringLiteral("记帐凭证"), QStringLiteral("记帐凭证查询清单"))
    {
    }

protected:
    report::Columns middle_columns() const override
    {
        return {Column::money(QStringLiteral("借方合计金额"), 1500), Column::money(QStringLiteral("贷方合计金额"), 1500)};
    }
    // Appends the cells in the order of middle_columns(), debit first and credit second; swapping
    // one list without the other would put amounts under the wrong heading.
    void middle_cells(const dao::Recordset& rs, report::Row& r) const override
    {
        r.money(rs.field(QStringLiteral("借方合计金额")).toMoney()).money(rs.field(QStringLiteral("贷方合计金额")).toMoney());
    }
    QString none_message() const override { return QStringLiteral("找不到记帐凭证记录！"); }
};

} // namespace

std::unique_ptr<Tab> make_tab_jzpz(frmfind* w) { return std::make_unique<TabJzpz>(w); }

} // namespace query
