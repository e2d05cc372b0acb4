#pragma once
// 权限检查：当前工号（主窗口 txtdqgh 的文字）的员工有没有某项权限。
#include <QString>

// 有时 1，没有时 0；工号不在员工列表里时提示“找不到工号:”加工号，给 0。
// 工号与列表按原样比较（登录时已转大写），权限串里找 ":" 权限 ":"（区分大小写）
int check_qx(const QString& qx);
