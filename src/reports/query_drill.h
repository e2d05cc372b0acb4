#pragma once
// 报表钻进综合查询窗口的页（都经 find_drill）：这里只写哪一页、哪些框、选项与复选框的 "0"/"1"。
// 客户与供应商按编号交来：页上单位框写名称（给人看），看不见的编号框写编号，页按编号查（没有名称的编号、
// 同名的单位都查得准）。staff 是报表窗口的工号。
#include <QString>

namespace drill {

// 零售页（页 1）：ticket 为一张小票的编号（空时列期间里的全部小票）与期间
void retail(const QString& ticket, const QString& from, const QString& to, const QString& staff);
// 批发单页（页 5）：这个客户期间里的单据，不含作废单据
void wholesale(const QString& khbh, const QString& from, const QString& to, const QString& staff);
// 进货单页（页 7）：这个供应商期间里的单据，不含作废单据
void purchases(const QString& gysbh, const QString& from, const QString& to, const QString& staff);
// 收款单页（页 10）：先选“客户”（选它会清空单位框），再写这个客户
void receipts(const QString& khbh, const QString& from, const QString& to, const QString& staff);
// 付款单页（页 11）：先选“供应商”，再写这个供应商
void payments(const QString& gysbh, const QString& from, const QString& to, const QString& staff);

} // namespace drill
