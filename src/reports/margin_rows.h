/*
 * Gives the margin and purchase reports one set of labels, colours and amount cells. A window
 * builds the leading cells of a row, then lets amounts_row append four more, so its columns must
 * end in that order.
 */
#pragma once
// 毛利与采购报表的行：小计与合计的标签和颜色、打印副标题的字、金额四格（金额、成本、毛利、毛利率）。
#include "reportframe/report_grid.h"
#include <QColor>

namespace margin {

inline const QString kSubtotal = QStringLiteral(" 小 计 :");
inline const QString kTotal = QStringLiteral(" 合 计 :");
inline const QString kPrintFrom = QStringLiteral("起始时间：");
inline const QString kPrintJoint = QStringLiteral(" 终止时间：");
inline const QColor kLightBlue(0xC0, 0xC0, 0xFF);     // 小计（有的窗口的合计）
inline const QColor kLightYellow(0xFF, 0xFF, 0x80);   // 商品的标题行

// row 后面加 金额、成本、毛利（金额 − 成本）与毛利率（ratio）
report::Row amounts_row(report::Row row, dao::Money amount, dao::Money cost, double ratio);
// 毛利率格
report::Row& rate_cell(report::Row& row, double ratio);

} // namespace margin
