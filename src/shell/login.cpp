/*
 * Decides whether a staff number and password may log in for a purpose, and changes passwords. A
 * normal login reads the staff row afresh from the table, a login before a restore may fall back
 * to the staff table of the backup, and both end in judge_login. Changing a password works on the
 * cached list g_ygxx instead, which is saved and then loaded again.
 */
#include "shell/login.h"
#include "data/db.h"
#include "data/lists_yg.h"
#include "data/dbfile/repair_finish.h"
#include "data/staffpassword.h"
#include "platform/dao/convention.h"
#include "platform/ui/prompt.h"
#include <functional>

int find_staff(const QString& gh) { return g_ygxx.find(&Yg::gh, gh.toUpper()); }

bool purpose_needs_right(const QString& purpose)
{
    return purpose != QStringLiteral("清空数据") && purpose != QStringLiteral("整理数据");
}

bool staff_password_is(int i, const QString& password)
{
    // The range test comes first because find_staff returns 0 for an unknown number, and g_yg_mm
    // must not be asked for that entry.
    return i >= 1 && i <= g_ygxx.count() && verify_staff_password(password, g_yg_mm(i));
}

namespace {

LoginCheck judge_login(const std::optional<Yg>& yg, const QString& mm, const QString& purpose)
{
    // The order decides the answer: a wrong password is reported before a missing right, so
    // NoRight means that number and password were correct.
    if (!yg) return LoginCheck::NoStaff;
    if (!verify_staff_password(mm, yg->mm)) return LoginCheck::BadPassword;
    if (purpose_needs_right(purpose) && !holds_right(yg->qx, purpose)) return LoginCheck::NoRight;
    return LoginCheck::Ok;
}

// 恢复时的员工表：主库的读得出、有人有“系统设置”权限时是它，否则（主库坏了、打不开，修复丢了员工）是备份的；
// 备份的也读不出时抛出
template <class T>
T read_restore_staff(const QString& backup, const std::function<T(dao::Database&)>& read)
{
    // A DaoError from opening, from the rights test or from read itself leads on to the backup, as
    // does a main database where nobody holds the setup right. An error from the backup below is
    // not caught here and reaches the caller.
    try {
        dao::Database db = openMain();
        if (staff_can_set_up(db)) return read(db);
    } catch (const dao::DaoError&) {
    }
    // Opened shared and read-only, so logging in does not change the backup that is about to be
    // restored.
    dao::Database db = dao::DBEngine().openDatabase(backup, false, true, dao::Engine::defaultConnect());
    return read(db);
}

} // namespace

LoginCheck check_login(const QString& gh, const QString& mm, const QString& purpose)
{
    // 表里现在的员工：别的电脑删了他、改了密码或收回了权限，这里就按新的
    bool unreadable = false;
    const std::optional<Yg> yg = read_staff(gh, &unreadable);
    return unreadable ? LoginCheck::Unreadable : judge_login(yg, mm, purpose);
}

LoginCheck check_restore_login(const QString& gh, const QString& mm, const QString& backup)
{
    // Stays empty when the guarded read fails, and judge_login then answers NoStaff.
    std::optional<Yg> yg;
    dao::guarded(dao::Reads, [&] {
        yg = read_restore_staff<std::optional<Yg>>(backup, [&](dao::Database& db) { return staff_row_in(db, gh.toUpper()); });
    });
    return judge_login(yg, mm, kRestoreRight);
}

QStringList restore_staff_numbers(const QString& backup)
{
    // Assigned only after the whole list has been read; a failure halfway leaves it empty, not
    // partly filled.
    QStringList numbers;
    dao::guarded(dao::Reads, [&] {
        numbers = read_restore_staff<QStringList>(backup, [](dao::Database& db) {
            QStringList found;
            dao::Recordset rs = db.openRecordset(QStringLiteral("SELECT [工号] FROM [员工信息] WHERE [工号]<>'' "
                                                                "ORDER BY [姓名]"),
                                                 dao::dbOpenSnapshot);
            for (; !rs.eof(); rs.moveNext()) found << rs.field(0).toString().toUpper();
            return found;
        });
    });
    return numbers;
}

PasswordChange change_password(const QString& gh, const QString& oldPassword, const QString& new1,
                               const QString& new2)
{
    const int i = find_staff(gh);
    if (!i) return PasswordChange::NoStaff;
    if (!staff_password_is(i, oldPassword)) return PasswordChange::BadPassword;
    // Compared without regard to case, as the hash is made from the upper-cased password: "abc"
    // and "ABC" are the same password.
    if (new1.toUpper() != new2.toUpper()) return PasswordChange::Mismatch;
    if (new1.isEmpty()) return PasswordChange::Empty;
    if (!staff_password_too_long(new1).isEmpty()) return PasswordChange::TooLong;
    const QString hashed = hash_staff_password(new1);
    // Tested before the list is touched, so a failed hash leaves nothing to undo.
    if (hashed.isEmpty()) {
        ui::msgbox(QStringLiteral("员工密码无法散列，没有保存。"), ui::vbCritical, QStringLiteral("提示"));
        return PasswordChange::SaveFailed;
    }
    g_ygxx.edit(i).mm = hashed;
    if (!save_ygxx()) {
        // Drops the new hash from the cached list; otherwise this program would go on accepting a
        // password that the table does not hold.
        load_ygxx();
        return PasswordChange::SaveFailed;
    }
    load_ygxx();
    return PasswordChange::Ok;
}
