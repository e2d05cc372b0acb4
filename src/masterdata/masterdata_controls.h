#pragma once
// 往来单位、银行帐户与仓库窗口共用的小事（标题与表头见 goods_controls.h）：屏幕中间、“提示”消息、
// Esc 按关闭按钮；
// 往来单位记录窗口的四个开户行下拉框的五个银行名称；文字框与下拉框里回车当 Tab。
#include <QObject>
#include <QStringList>
#include <functional>
#include <initializer_list>

class QComboBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QWidget;

namespace masterdata {

void centre_on_screen(QWidget* window);
// 信息图标、标题“提示”的消息；返回按的按钮
int info(const QString& text, int buttons = 0);
// 拒绝的信息消息，之后焦点回到 box；消息开着时窗口被关掉了就不碰它
void refuse(QWidget* box, const QString& text);
// 保存之前这样的是否框：没答“否”、问的时候 window 也没被关掉时为真（关掉了的窗口什么也不存）
bool confirmed(QWidget* window, const QString& text);
// 更改、删除一行之前这样问：答应了（同 confirmed）之后按问之前记下的编号 key 用 find 找回那一行，给它现在的位置
// （1 起；问的时候列表可能重新载入过）；已没有时说 gone，给 0。没答应时也给 0
int confirmedRow(QWidget* window, const QString& text, const QString& key, const std::function<int(const QString&)>& find,
                 const QString& gone);
// Esc 按下 button（窗口的取消按钮）；处理了时为真
bool escape_clicks(QKeyEvent* e, QPushButton* button);

const QStringList& bank_names();                 // 中国人民银行、建设银行、工商银行、农业银行、招商银行
void fill_bank_box(QComboBox* box);              // 清空后放进五个名称，可输入别的

// 这些控件里按回车把焦点移到下一个控件（可输入的下拉框连同它的文字框）
void enter_moves_on(std::initializer_list<QWidget*> boxes);
// 找下一个控件的起点：可输入的下拉框的文字框在焦点链里跟在框后面，从它往后找
QWidget* focus_chain_end(QWidget* box);

} // namespace masterdata
