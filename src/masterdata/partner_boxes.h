/*
 * Declares the bank list, the filling of bank boxes and the Enter handling; a combo box must be
 * editable before enter_moves_on, or its text field gets no filter.
 */
#pragma once
// 往来单位记录窗口（客户、供应商、其它往来单位）共用的控件：
// 四个开户行下拉框的五个银行名称；文字框与下拉框里回车当 Tab。
#include <QObject>
#include <QStringList>
#include <initializer_list>

class QComboBox;
class QWidget;

namespace masterdata {

const QStringList& bank_names();                 // 中国人民银行、建设银行、工商银行、农业银行、招商银行
void fill_bank_box(QComboBox* box);              // 清空后放进五个名称，可输入别的

// 这些控件里按回车把焦点移到下一个控件（可输入的下拉框连同它的文字框）
void enter_moves_on(std::initializer_list<QWidget*> boxes);
// 找下一个控件的起点：可输入的下拉框的文字框在焦点链里跟在框后面，从它往后找
QWidget* focus_chain_end(QWidget* box);

} // namespace masterdata
