#pragma once
// 商品采购汇总表与明细表的筛选：商品编号、名称（含有）与商品类别，供应商编号与供应商类别，期间。
// 单据是期间里没作废的进货、退货与调价单；调价单（与没有单据类型的单）的行只算金额不算数量。
#include "reports/margin_sql.h"

class QComboBox;
class QLineEdit;

namespace margin {

struct PurchaseFilter {
    QString code, name, category;       // 商品
    QString supplier, supplierCategory;
};

// " AND ..."：进货明细 l 与进货总表 h 的条件（期间、作废、供应商、两个类别与商品）
QString purchase_where(const Period& p, const PurchaseFilter& f, dao::Params& params);
// 行算不算数量（SQL 表达式，h 是进货总表）
inline const QString kCountsQuantity = QStringLiteral("h.[单据类型]<>'调价'");

} // namespace margin
