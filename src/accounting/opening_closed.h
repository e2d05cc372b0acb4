#pragma once
// 期初值的三个窗口（现金银行、期初-资产负债权益、期初应收应付）在启动结帐之后只能看：保存（确认）按钮停用了就是
// 只能看了。启动了结帐，窗口在它知道的那一刻变成只能看、kQcClosed 只说一次：
//   成为活动窗口时（on_activation）：还能改而已启动结帐时 readOnly() 并说；只能看了就不再查、不再说；
//   保存因为已启动结帐被拒时（QcSaved::closed，保存已说过）：当场 readOnly()，之后的激活也不再说。
#include "common/months.h"
#include <functional>

class QWidget;

// 成为活动窗口时：save 对 window 仍可用而已启动结帐时 readOnly() 并说 kQcClosed。读不成时已提示，什么也不做
void lock_when_closing_started(QWidget* window, QWidget* save, const std::function<void()>& readOnly);
// 保存之后：因为已启动结帐被拒时 readOnly()；给出保存了没有
bool opening_saved(const QcSaved& result, const std::function<void()>& readOnly);
