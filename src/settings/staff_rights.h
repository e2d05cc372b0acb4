#pragma once
// 员工与权限（设置窗口的员工权限页）：不用控件的部分。
// 增加、更改、删除都只改缓存列表里的这一个员工，save_ygxx 按工号只写这一行（别的电脑在载入之后
// 加的员工留着）；无论保存成败都从表里重新载入列表（失败时列表回到表里的样子）。
// 更改与删除之后总得有员工有“系统设置”权限（不然谁也进不了设置）：问之前按列表查，保存的事务里按表再查一次。
#include "data/lists_yg.h"
#include "masterdata/partner_save.h"
#include <QList>
#include <QString>
#include <QStringList>

// 设了的权限（与 staff_rights 同序）组成的权限串：":" 加每项 "名:"；都没设时为 ":"
QString rights_string(const QList<bool>& held);
QList<bool> rights_held(const QString& rights);
// 员工表格的一行：序号、工号、姓名、八项权限（有时写权限名）
QStringList staff_row(int number, const Yg& e);

// 工号已被第 except 条以外的员工用了（不分大小写）
bool staff_number_taken(const QString& gh, int except = 0);

// 新员工的密码：密码框与确认框都空时用设定的初始密码（fallback，可以为空）；why 不空时不能增加（说明原因：
// 两次不一致、没有密码、密码超过 kStaffPasswordMaxLength 个字符）
struct NewPassword {
    QString password;
    QString why;
};
NewPassword new_staff_password(const QString& typed, const QString& again, const QString& fallback);

// 新员工（工号、姓名大写），存的是 password 的口令散列；保存成功时为真。密码太长时提示，什么也不写
bool add_staff(const QString& gh, const QString& xm, const QString& rights, const QString& password);
// 没有员工有“系统设置”权限时的消息（更改、删除拒绝；设置窗口不让关）
inline const QString kSetterNeeded = QStringLiteral("操作失败！\r至少要求有一个员工有‘系统设置’权限。");
// 第 i 条员工的权限换成 rights（删除时为空）之后，列表里还有员工有“系统设置”权限
bool leaves_a_setter(int i, const QString& rights);

// 第 i 条员工改工号、姓名与权限；password 不空时密码也换成它（检查同增加），空时密码不变。
// 保存后表里没有员工有“系统设置”权限时（别的电脑刚改了别的员工）整个撤销，提示 kSetterNeeded。
// 这个员工（载入时的工号）在保存的事务里已不在表里（别的电脑删了）时什么也不写、不提示，给 Missing（窗口用自己的话说）；
// 别的失败已提示，给 Failed
masterdata::RowSave change_staff(int i, const QString& gh, const QString& xm, const QString& rights,
                                 const QString& password = {});
// 删掉第 i 条员工；表里因此没有员工有“系统设置”权限时、员工已不在表里时同更改
masterdata::RowSave delete_staff(int i);
// 列表里有员工有“系统设置”权限
bool someone_may_set();
