#pragma once
// 收款单、付款单页的单位种类（客户、供应商、其它往来单位）与单据行里按单位类型显示的名称。
// 名称与编号都取本机的缓存列表。
#include <QString>
#include <QStringList>

namespace query {

enum class PartnerKind { Customer, Supplier, Other };

// 这一种的全部名称，列表的次序
QStringList partner_names(PartnerKind k);
// 名称 → 编号（不分大小写，第一个相等的；没有时空）
QString partner_code(PartnerKind k, const QString& name);
// 行的单位名称：单位类型为客户、供应商、往来单位时取列表里的名称（没有时空），单位类型为空时
// 为 noKind，别的单位类型为单位编号本身
QString partner_name(const QString& dwlx, const QString& dwbh, const QString& noKind);

} // namespace query
