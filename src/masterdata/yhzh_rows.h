/*
 * Declares the columns and row text of the bank account grid, which must match in order.
 */
#pragma once
// 银行帐户窗口的表格：表头与宽度（缇），一个帐户一行（序、编号、名称、备注、两个默认标记的文字、余额）。
#include "data/lists_yhzh.h"
#include "masterdata/goods_controls.h"
#include <QStringList>

namespace masterdata {

const QList<GridColumn>& yhzh_columns();
QStringList yhzh_row(int number, const Yhzh& e);        // 余额按金额格式 g_dj_xsd

} // namespace masterdata
