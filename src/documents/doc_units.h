#pragma once
// 单据表格的数量：按单位显示格式 g_dw_xsgs 折算显示的三个数量。
#include "platform/dao/money.h"

struct ShownQty {
    dao::Money c1, c2, c3;
};

// mode 1：全部折成单位1；2：单位3 折进单位2；其他：按存的样子
ShownQty fold_sl(int mode, dao::Money f1, dao::Money f2, dao::Money c1, dao::Money c2, dao::Money c3);
// 折成单位1 的总数：c1 + c2×f1 + c3×f1×f2
dao::Money total_sl(dao::Money f1, dao::Money f2, dao::Money c1, dao::Money c2, dao::Money c3);
