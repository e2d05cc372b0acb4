#pragma once
// 商品的成本单价：按 [系统设置].成本核算（g_cb_hs）取 [商品信息] 的加权平均价（1）或最后进货价（其他值），
// 为 0 时取 [商品数量] 的进货价1。
#include "platform/dao/money.h"
#include <QString>

// 商品不在 [商品信息] 里时为 0。没有自己的错误处理：引擎错误抛给调用方
dao::Money get_sp_cbj(const QString& spbh);
