#pragma once
// 库存单据与组装预览的窗口按名字登记（菜单项因此可用）
void register_stockdocs_windows();
