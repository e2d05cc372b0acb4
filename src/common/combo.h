#pragma once
// 下拉框的输入提示与下拉高度。
//
// 输入提示：框里打字时，用列表里第一个以所打文字开头的项（不分大小写）补全，补上的部分选中，
// 接着打字就换掉它。g_zdbq_tg 为真时跳过下一次补全：补全自己改文字引起的那次改变，
// 以及 Delete、退格删掉字之后的那次改变。
class QComboBox;
class QWidget;

extern bool g_zdbq_tg;

// 框的文字改变时调用（skip 传 g_zdbq_tg）
void fill_cmb_auto(QComboBox* cmb, bool& skip);

// 窗口里的输入提示框这样接上：文字改变调 fill_cmb_auto；Delete、退格先置 g_zdbq_tg；
// 回车把焦点移到下一个控件。框自己的 Qt 补全关掉
void bind_cmb_auto(QComboBox* cmb);

// 窗口里不在框架（QGroupBox）里的下拉框：连同下拉列表一共 270 像素高
void set_cmb_height(QWidget* window);
