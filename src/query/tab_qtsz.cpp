// 费用支出页与其它收入页（孪生页）：单位名称按单位类型取；没有单位类型时费用单为“<现金费用>”，
// 收入单为单位编号本身
#include "query/doc_tab.h"
#include "query/partner_kind.h"
#include "query/tabs.h"

namespace query {

namespace {

using report::Column;

// Builds two tabs from one class: whatever differs between expense and other-income documents sits
// in a constant QtszTab entry. Each factory at the end passes its entry to TabQtsz, which gives
// DocTab the names and titles and supplies the middle columns itself. middle_columns and
// middle_cells must keep the same three items in the same order.
struct QtszTab {
    MoneyDoc doc;
    const char* table;
    DocTab::Names names;
    const char* accountTitle;
    const char* noKindName;     // 空时为单位编号
};

const QtszTab kFyzcTab{MoneyDoc::Fyzc, "费用支出", {"fyzc", "cmdcopyqtzc", "cmdhcqtzc"}, "支出帐户", "<现金费用>"};
const QtszTab kQtsrTab{MoneyDoc::Qtsr, "其它收入", {"qtsr", "cmdcopyqtsr", "cmdhcqtsr"}, "收款帐户", ""};

class TabQtsz : public DocTab {
public:
    TabQtsz(frmfind* w, const QtszTab& k)
        : DocTab(w, k.doc, QString::fromUtf8(k.table), k.names, QString::fromUtf8(k.table),
                 QString::fromUtf8(k.table) + QStringLiteral("查询清单")),
          k_(k)
    {
    }

protected:
    report::Columns middle_columns() const override
    {
        return {Column::text(QStringLiteral("单位名称"), 1500), Column::money(QStringLiteral("合计金额"), 1500),
                Column::text(QString::fromUtf8(k_.accountTitle), 1500)};
    }
    void middle_cells(const dao::Recordset& rs, report::Row& r) const override
    {
        const QString dwbh = rs.field(QStringLiteral("单位编号")).toString();
        // An empty noKindName selects the unit number, so an income document with 单位编号 12 passes
        // "12" as the fallback, while an expense passes "<现金费用>".
        const QString noKind = *k_.noKindName ? QString::fromUtf8(k_.noKindName) : dwbh;
        r.text(partner_name(rs.field(QStringLiteral("单位类型")).toString(), dwbh, noKind))
            .money(rs.field(QStringLiteral("合计金额")).toMoney())
            .text(rs.field(QStringLiteral("银行帐户")).toString());
    }
    QString none_message() const override
    {
        return QStringLiteral("找不到%1记录！").arg(QString::fromUtf8(k_.table));
    }

private:
    // Kept by reference, so the entry must outlive the tab; both factories pass namespace-level
    // constants.
    const QtszTab& k_;
};

} // namespace

std::unique_ptr<Tab> make_tab_fyzc(frmfind* w) { return std::make_unique<TabQtsz>(w, kFyzcTab); }
std::unique_ptr<Tab> make_tab_qtsr(frmfind* w) { return std::make_unique<TabQtsz>(w, kQtsrTab); }

} // namespace query
