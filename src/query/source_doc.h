#pragma once
// 收款单、付款单的一行是哪张单据记的：备注开头到第一个“：”的那个词是来源的种类，单据号是来源的编号。
#include <QString>

namespace query {

enum class SourceKind { None, Pfd, Jhd, Jzpz, Fyzc, Qtsr };

// 备注开头的种类词：批发单、进货单、记帐凭证、费用支出、其它收入；别的（收款单、付款单、零售、
// 没有“：”）为 None
SourceKind source_kind(const QString& remark);

// 打开来源单据（只看）：批发单、进货单用它们的那一个窗口，凭证、费用支出、其它收入每次新开一个；
// None 时什么也不做
void open_source(SourceKind kind, long number, const QString& gh);

} // namespace query
