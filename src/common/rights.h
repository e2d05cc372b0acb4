#pragma once
// 权限检查：当前工号（主窗口 txtdqgh 的文字）的员工有没有某项权限。
#include <QString>

// 没有权限时的提示
inline const QString kNoRightMessage = QStringLiteral("对不起，你无权限进行此项操作！");

// 有时 1，没有时 0；权限每次从表里重读（别的电脑收回的权限当即生效）。工号已不在表里时提示
// “找不到工号:”加工号，给 0；读不出时（已提示）也给 0。权限串里找 ":" 权限 ":"（区分大小写）
int check_qx(const QString& qx);

// 工号 gh 的员工现在（从表里重读）有没有这项权限：不在表里时提示“找不到此工号！”，没有权限时提示
// kNoRightMessage，读不出时按错误约定提示；这三样都为假
bool staff_may(const QString& gh, const QString& right);
