#include "shell/login.h"
#include "data/lists_yg.h"
#include "data/staffpassword.h"
#include "platform/ui/prompt.h"

int find_staff(const QString& gh) { return g_ygxx.find(&Yg::gh, gh.toUpper()); }

bool purpose_needs_right(const QString& purpose)
{
    return purpose != QStringLiteral("清空数据") && purpose != QStringLiteral("整理数据");
}

bool staff_password_is(int i, const QString& password)
{
    return i >= 1 && i <= g_ygxx.count() && verify_staff_password(password, g_yg_mm(i));
}

LoginCheck check_login(const QString& gh, const QString& mm, const QString& purpose)
{
    // 表里现在的员工：别的电脑删了他、改了密码或收回了权限，这里就按新的
    const std::optional<Yg> yg = read_staff(gh);
    if (!yg) return LoginCheck::NoStaff;
    if (!verify_staff_password(mm, yg->mm)) return LoginCheck::BadPassword;
    if (purpose_needs_right(purpose) && !holds_right(yg->qx, purpose)) return LoginCheck::NoRight;
    return LoginCheck::Ok;
}

PasswordChange change_password(const QString& gh, const QString& oldPassword, const QString& new1,
                               const QString& new2)
{
    const int i = find_staff(gh);
    if (!i) return PasswordChange::NoStaff;
    if (!staff_password_is(i, oldPassword)) return PasswordChange::BadPassword;
    if (new1.toUpper() != new2.toUpper()) return PasswordChange::Mismatch;
    if (new1.isEmpty()) return PasswordChange::Empty;
    const QString hashed = hash_staff_password(new1);
    if (hashed.isEmpty()) {
        ui::msgbox(QStringLiteral("员工密码无法散列，没有保存。"), ui::vbCritical, QStringLiteral("提示"));
        return PasswordChange::SaveFailed;
    }
    g_ygxx.edit(i).mm = hashed;
    if (!save_ygxx()) {
        load_ygxx();
        return PasswordChange::SaveFailed;
    }
    load_ygxx();
    return PasswordChange::Ok;
}
