/*
 * Gives the partner kind texts one shared definition as inline constants.
 */
#pragma once
// 单据与凭证上往来单位的类型（[单位类型] 的三种写法）
#include <QString>

inline const QString kDwlxCustomer = QStringLiteral("客户");
inline const QString kDwlxSupplier = QStringLiteral("供应商");
inline const QString kDwlxOther = QStringLiteral("往来单位");
