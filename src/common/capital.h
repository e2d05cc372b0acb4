#pragma once
// 金额的中文大写，打在批发单、进货单上（单据合计_大写金额）。
#include "platform/dao/money.h"
#include <QString>

// 舍入到分（半分进位，离零而去）；负数前加“负”，结尾总是“整”；
// 绝对值大于 9,999,999,999,999.99 时为空文字。1005.5 → 壹仟零伍元伍角整，0 → 整
QString conv_dxje(dao::Money je);
