#pragma once
// 收款单页与付款单页（一对孪生页）：现金银行帐 [收款单] / [付款单] 的行，一行一格行，按单位与日期过滤；
// 查看单据打开这一行的来源单据（source_doc.h）。两页的不同之处都在 LedgerKind 里。
//
// 单位种类选项每页一组：选了另一种时清空单位框并换上这一种的名称列表（钻取先选种类再写名称）。
// 单位框空时列出单位编号不为 Null 的全部行（零售收款也在内）；有名称时按所选种类查出编号，
// 查不到时为空编号。钻取交来编号时（看不见的框 txt<页>dwbh）按编号。
#include "query/partner_kind.h"
#include "query/query_sql.h"
#include <memory>

namespace query {

class frmfind;
class Tab;

struct LedgerKind {
    const char* caption;        // 页的标题：收款单
    const char* tag;            // 控件名里的页名：skd
    const char* pickerName;     // 单位选择按钮：cmdgetkh_skd
    QString table;              // [收款单]
    QString numberField;        // 收款单编号
    QString amountField;        // 收款金额
    QString accountTitle;       // 收款帐户
    QString dateTitle;          // 收款日期
    int djhWidth;               // 单据号列宽
    int gridTop;
    PartnerKind initialKind;    // 载入时选中的种类
    bool skipOpening;           // 不列现金银行期初建帐的行
    QString printTitle;
    QString pickContext;        // 选择窗口写回单位框的场合
    // 单位类型为空的行的单位名称（dwbh 为单位编号，djlx 为单据类型）
    QString (*noKindName)(const QString& dwbh, const QString& djlx);
};

extern const LedgerKind kSkd;
extern const LedgerKind kFkd;

struct LedgerFilter {
    PartnerKind kind = PartnerKind::Customer;
    QString dw{}, sj1{}, sj2{};     // 单位名称、日期从、到
    QString dwbh{};                 // 钻取交来的单位编号：不空时按它，不看名称
};
Statement ledger_statement(const LedgerKind& k, const LedgerFilter& f);

std::unique_ptr<Tab> make_ledger_tab(const LedgerKind& k, frmfind* w);

} // namespace query
