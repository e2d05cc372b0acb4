#pragma once
// 选择窗口的列表：各列的表头、宽度（缇）、排序方式与内容，以及一行的文字（Tab 分隔）。
// 第 0 列总是行号“序”。金额按金额格式 g_dj_xsd 显示，其他字段按存的样子，Null 为空文字。
#include "platform/dao/dao.h"
#include <QList>
#include <QString>
#include <functional>

namespace dialogs {

struct PickColumn {
    QString header;
    int width = 1200;
    bool numeric = false;        // 单击表头时按数排序，否则按文字（不分大小写）
    std::function<QString(const dao::Recordset&)> value;   // 第 0 列与另算的列为空
};
using PickColumns = QList<PickColumn>;

// 客户、供应商、往来单位：选择时的 7 列与浏览时加的列
PickColumns getkh_columns();
PickColumns getkh_browse_columns();       // 23 列：手机 … 未分配款
PickColumns getgys_columns();
PickColumns getgys_browse_columns();      // 21 列：手机 … 未分配款
PickColumns getwldw_columns();
PickColumns getwldw_browse_columns();     // 19 列：手机 … 期初收入

// 一行：n、各列的值（浏览时接着浏览列的值）
QString picker_row(int n, const dao::Recordset& rs, const PickColumns& columns, const PickColumns& browse = {});

// 商品：7 列（最后一列靠右）；库存另算，一行与合计行
PickColumns getsp_columns();
// 前五列是列表的列；后面是算库存文字的 [商品数量] 字段（数量编号为空：没有这一行）
inline constexpr const char* kGetspSelect =
    "select * from (select g.[商品编号],g.[条形码],g.[商品名称],g.[规格型号],g.[最后进货价],g.[类别],g.[业务员],"
    "q.[商品编号] as [数量编号],q.[单位1],q.[单位2],q.[单位3],q.[单位1换算],q.[单位2换算],q.[单位3换算],"
    "q.[数量1],q.[数量2],q.[数量3] from [商品信息] g left join [商品数量] q on q.[商品编号]=g.[商品编号])";
QString getsp_row(int n, const dao::Recordset& rs, const QString& stock);
// 合计行：只有库存列，为各行库存文字开头的数之和（不用格式）
QString getsp_total_row(dao::Money stockSum);

} // namespace dialogs
