#pragma once
// 客户、供应商、往来单位选择窗口的情境表里重复出现的几种行。
#include "dialogs/pickcontext.h"

namespace dialogs {

// 综合查询窗口 frmfind 的一个名称框：只写名称，按名称预查，焦点回到它
PickTarget frmfind_name_context(const QString& context, const QString& box);
// 调用窗口的名称框与编号框：写名称与编号，按名称框预查；focus 为真时焦点回到名称框
PickTarget pair_context(const QString& context, const QString& nameBox, const QString& codeBox, bool focus);
// 单据的往来单位框 cmbdwmc、cmbdwbh："借进出单"、"获赠赠送单"（只有客户与供应商）、"其它收入"、
// "费用支出"、"收款单"、"付款单"、"删除单据"
PickTable document_contexts(bool withLoanAndGift);
// 客户、供应商、往来单位的记录窗口：名称框与编号框，焦点回到名称框，再调用窗口的 call(编号, "编号")
PickTarget record_window_context(const QString& context, const QString& nameBox, const QString& codeBox,
                                 const QString& call);
// "记帐凭证"：调用窗口（会计科目窗口）的 lbfrom 标题得到编号，Tag 得到单位类型
PickTarget voucher_context(const QString& kind);

} // namespace dialogs
