#pragma once
// 使用标记文件（设置窗口的“标记文件存放路径”一行）：先按单据重设其它往来单位、往来单位类别与
// 会计科目的使用标记，再把模板 korvi_use.use 复制成 folder 里的 korvi_use.mdb，写进商品、客户、
// 供应商与业务员的使用标记，带给前台。做成时为真；每一步失败都已显示原因。
#include <QString>

bool make_use_file(const QString& folder);
