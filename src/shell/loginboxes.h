/*
 * Declares the controls and the Enter handling; the positions and sizes are passed on to
 * platform::addControl.
 */
#pragma once
// 登录与改密码窗口共用的控件：工号下拉框（可输入，列表是缓存员工列表的工号）、密码框（显示 "*"，
// 最多 kStaffPasswordMaxLength 个字符），以及框里回车当 Tab。
class QComboBox;
class QEvent;
class QLineEdit;
class QObject;
class QWidget;

QComboBox* addStaffNumberBox(QWidget* parent, const char* name, int left, int top, int width, int height);
QLineEdit* addPasswordBox(QWidget* parent, const char* name, int left, int top, int width, int height);

// 事件过滤器里调用：回车时把焦点移到下一个控件并为真（事件已处理）
bool enterMovesOn(QObject* watched, QEvent* e);
