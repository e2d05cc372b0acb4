#pragma once
// 商品档案 frmadd、业务员信息 frmywyxx、商品进/销价格表 frmjgb 在窗口登记里的名字（各一个窗口）。
// 登记之后主窗口的菜单项与工具栏按钮可用，商品选择窗口的情境“档案”找得到 frmadd。
void register_goods_windows();
