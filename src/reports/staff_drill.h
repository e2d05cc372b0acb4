/*
 * Declares three jumps from a report row to its source records; periods travel as text in the form
 * the search boxes take, and the ticket as a number.
 */
#pragma once
// 报表行钻到综合查询窗口 frmfind 的一页：载入窗口、填这一页的框、按它的查询按钮、显示这一页。
// 客户按编号交来，这里换成查询页的客户框要的名称。
#include <QDate>
#include <QString>

namespace staff {

// 收款页（客户的收款单）与批发单页（客户的批发单，不含作废单据）
void find_receipts(const QString& khbh, const QString& from, const QString& to, const QString& gh);
void find_wholesale(const QString& khbh, const QString& from, const QString& to, const QString& gh);
// 零售记录页：一张小票（商品编号可空，期间可空）
void find_retail(qint64 ticket, const QString& spbh, const QString& from, const QString& to, const QString& gh);

} // namespace staff
