#pragma once
// 单据窗口在窗口登记里的名字：批发单 frmpf、进货单 frmjh、转仓单 frmzcd（各只有一个，再打开时换成新的单据）。
void register_documents_windows();
