/*
 * Lets window tests work a form by control name and a grid by row and column, without holding
 * pointers to the widgets. Two routes exist for input: some helpers send events directly to a
 * widget, while the system variants go through the window system or QTest. Problems are reported
 * as non-fatal gtest failures, so a test continues after them. Grid row numbers include the fixed
 * rows.
 */
#pragma once
// 窗口测试的手：按控件名（objectName）找控件、填框、按按钮、选下拉项、
// 读表格，以及在表格上点鼠标、按键。找不到控件或按了不能按的按钮时测试失败。
#include "platform/grid/flexgrid.h"
#include "support/printers.h"
#include <QList>
#include <functional>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

namespace testsupport {

// Returns null after recording a failure when the window is null or has no such control.
QWidget* findControl(const QWidget* window, const QString& name);

// Null means either not found or of another type; only one failure is recorded, as the type check
// is skipped when nothing was found. W must be a QObject class for qobject_cast.
template <class W>
W* control(const QWidget* window, const QString& name)
{
    QWidget* w = findControl(window, name);
    W* typed = qobject_cast<W*>(w);
    if (w && !typed) ADD_FAILURE() << "control " << name.toStdString() << " has another type";
    return typed;
}

// 文字框、下拉框、标签、多行文字框：写入（像用户输入一样发出改变信号）与读出
void setText(const QWidget* window, const QString& name, const QString& text);
// Returns an empty string when the control is not found, after the failure is recorded.
QString textOf(const QWidget* window, const QString& name);
// 按钮、复选框、单选钮：按一下（不可用或不可见时测试失败）
void click(const QWidget* window, const QString& name);
// 登录窗口（frmenter）的回答：填工号与密码，按“进 入”（UiScript::answerModal 用）
std::function<int(QWidget*)> logIn(const QString& gh, const QString& mm);
void setChecked(const QWidget* window, const QString& name, bool on);
// 下拉框：选中文字相同的项（没有时测试失败）
void choose(const QWidget* window, const QString& name, const QString& item);
// 在控件上按一个键（Qt 键值，可带修饰键）
void pressKey(QWidget* target, int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {});

// 真的焦点：显示窗口并让它成为活动窗口，焦点放在 name 控件上
void activate(QWidget* window, const QString& name);
// 像用户那样打字与按键：发给当前有焦点的控件（QApplication::focusWidget）
void typeText(const QString& text);
// Fails the test and sends nothing when no control has the focus.
void pressFocusedKey(int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier);
// 在窗口里按键：窗口先成为活动窗口（像用户点了它一下；别的窗口，如进度窗口，可能拿走过活动），
// 键给它有焦点的控件，没有时给窗口自己
void pressWindowKey(QWidget* window, int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier);
// 像用户在键盘上按键：经窗口系统送给 window 所在的顶层窗口（快捷键，如 Ctrl+F4 关子窗口，也起作用）
void pressSystemKey(QWidget* window, int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier);
// 按访问键 Alt+qtKey（经窗口系统），等它按下的按钮弹起（按钮稍后才单击），单击做完才回来
void pressAccessKey(QWidget* window, int qtKey);
// 像用户打字：经 QTest 把 text 逐字打进有焦点的控件（中文也行）
void systemType(const QString& text);
// 当前有焦点的控件的控件名（文字框属于下拉框时是下拉框的）
QString focusedName();

// 表格：一行的全部文字；从 from 行（缺省为第一个非固定行）起的全部行
QStringList gridRow(const platform::FlexGrid& grid, int row);
QList<QStringList> gridRows(const platform::FlexGrid& grid, int from = -1);
// 在表格上点鼠标：表头第 line 个固定行的某列；数据格；双击数据格
void clickHeader(platform::FlexGrid& grid, int col, int line = 0);
void clickCell(platform::FlexGrid& grid, int row, int col, Qt::KeyboardModifiers mods = Qt::NoModifier);
void doubleClickCell(platform::FlexGrid& grid, int row, int col);
// 像用户那样点鼠标：经 QTest 在控件的 pos 处按下、放开（事件当作来自窗口系统），按着 mods（Shift、Ctrl）；
// 点表格的数据格
void systemClick(QWidget* target, const QPoint& pos, Qt::KeyboardModifiers mods = Qt::NoModifier);
void systemClickCell(platform::FlexGrid& grid, int row, int col, Qt::KeyboardModifiers mods = Qt::NoModifier);
// 点表格里没有格子的空处：最后一行的下面，或第 row 行最后一列的右边（表格须留有这块空处，否则测试失败）
enum class Beside { BelowTheRows, RightOfTheColumns };
// row matters only for RightOfTheColumns, where it sets the height of the click.
void systemClickBeside(platform::FlexGrid& grid, Beside where, int row = 1, Qt::KeyboardModifiers mods = Qt::NoModifier);
// 点在空处的各种：最后一行下面、最后一列右边，各不按、按着 Ctrl、按着 Shift
struct BesideClick {
    Beside where;
    Qt::KeyboardModifiers keys;
    const char* name;
};
// The extern declaration gives the const array external linkage; without it the definition would
// be private to its own source file.
extern const BesideClick kBesideClicks[6];

} // namespace testsupport
