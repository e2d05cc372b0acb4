#pragma once
// 客户、供应商、其它往来单位与银行帐户的单行保存用的字段表（partner_save.h），
// 以及往来单位类别的在用标记（只改这一个类别的行）。
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "data/lists_wldw.h"
#include "data/lists_yhzh.h"
#include "masterdata/partner_save.h"

namespace masterdata {

// 客户、供应商的“更改”：编号、流水号、使用、运行合计与期初不写
const RowSpec<Kh>& kh_rows();
const RowSpec<Gys>& gys_rows();
// 往来单位：编号也可改；加时使用、收入、支出、期初收入、期初支出写 0；在用的（标记、合计与期初不为零，
// 或收付款、费用、其它收入、凭证里有它）不删、不改编号
const RowSpec<Wldw>& wldw_rows();
// 银行帐户：编号、名称、备注与两个默认标记；加时金额写 0；余额不为零的不删、不改编号；
// 收付款、费用、其它收入里有它的名称的不删、不改名称
const RowSpec<Yhzh>& yhzh_rows();

// 在 db 的事务里把往来单位类别 code 记为在用（只这一行）；空编号什么也不做
void mark_wldwlb_used(dao::Database& db, const QString& code);
// 写成功之后：类别在列表里时，列表从表里重新载入
void note_wldwlb_used(const QString& code);

} // namespace masterdata
