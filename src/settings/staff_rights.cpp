/*
 * Turns rights into strings and back, and adds, changes and deletes staff through the shared list
 * g_ygxx. Each edit alters the list, saves it and loads it again, so list positions taken before
 * an edit must not be reused after it. Changes and deletions also run in a transaction that is
 * undone if no one could open the settings any more.
 */
#include "settings/staff_rights.h"
#include "data/db.h"
#include "data/dbfile/repair_finish.h"
#include "data/lists_yg.h"
#include "data/staffpassword.h"
#include "platform/ui/prompt.h"

using masterdata::RowSave;

QString rights_string(const QList<bool>& held)
{
    QString s = QStringLiteral(":");
    // With the first and third rights held, the result is ":first:third:". The shorter list sets
    // the end.
    for (int k = 0; k < staff_rights().size() && k < held.size(); ++k)
        if (held[k]) s += staff_rights()[k] + ':';
    return s;
}

QList<bool> rights_held(const QString& rights)
{
    QList<bool> held;
    for (const QString& name : staff_rights()) held << holds_right(rights, name);
    return held;
}

QStringList staff_row(int number, const Yg& e)
{
    QStringList cells{QString::number(number), e.gh, e.xm};
    for (const QString& name : staff_rights()) cells << (holds_right(e.qx, name) ? name : QString());
    return cells;
}

bool staff_number_taken(const QString& gh, int except)
{
    // Numbers are stored in upper case, so raising the typed one is enough for a plain comparison.
    // Positions start at 1, so except = 0 leaves nobody out.
    const QString key = gh.toUpper();
    for (int i = 1; i <= g_ygxx.count(); ++i)
        if (i != except && g_yg_gh(i) == key) return true;
    return false;
}

NewPassword new_staff_password(const QString& typed, const QString& again, const QString& fallback)
{
    // Tested first, so filling only one of the two boxes is refused and does not fall back to the
    // initial password.
    if (typed != again) return {{}, QStringLiteral("两次输入的密码不一致！")};
    // The password is returned even when it is too long, so the caller has to look at why first.
    if (!typed.isEmpty()) return {typed, staff_password_too_long(typed)};
    if (const QString why = staff_password_too_long(fallback); !why.isEmpty())
        return {{}, QStringLiteral("设定的初始密码（KORVI_INITIAL_PASSWORD 或 korviback.ini 的 [staff] initial_password）太长：") + why};
    if (!fallback.isEmpty()) return {fallback, {}};
    return {{}, QStringLiteral("请输入新员工的密码（密码框与确认框各一次）；也可以设定初始密码（KORVI_INITIAL_PASSWORD 或 "
                               "korviback.ini 的 [staff] initial_password）。")};
}

namespace {
// 保存后总是重新载入：成功时取表里的新样子，失败时丢掉没保存的改动
bool saveAndReload()
{
    const bool saved = save_ygxx();
    load_ygxx();
    return saved;
}

// Thrown inside the transaction to leave it without committing; the type tells the handler outside
// which result to give.
struct NotSaved {};
struct NoSetterLeft {};
struct StaffGone {};

// 改或删工号 gh（载入时的）的员工，同上；它已不在表里时什么也不写；保存之后表里没有员工有“系统设置”权限时
// 在同一个事务里整个撤销并提示
RowSave saveKeepingASetter(const QString& gh)
{
    RowSave result = RowSave::Failed;
    try {
        if (dao::guarded(dao::Writes, [&] {
                dao::Database db = openMain();
                // gh must be the number as loaded, because the list entry may already hold the new
                // one.
                if (!staff_row_in(db, gh)) throw StaffGone{};
                if (!save_ygxx()) throw NotSaved{};
                if (!staff_can_set_up(db)) throw NoSetterLeft{};
            }))
            result = RowSave::Saved;
    } catch (const StaffGone&) {
        result = RowSave::Missing;
    } catch (const NotSaved&) {
    } catch (const NoSetterLeft&) {
        // Shown after the transaction has ended, so no lock is held while the user reads it.
        ui::msgbox(kSetterNeeded, ui::vbInformation, ui::kPromptTitle);
    }
    load_ygxx();
    return result;
}

// 要存的密码散列；太长或散列不了时提示，给空文本。先散列：存进列表的不是打进来的文字（哪怕它看起来像散列）
QString hashed_or_say(const QString& password)
{
    if (const QString why = staff_password_too_long(password); !why.isEmpty()) {
        ui::msgbox(why + QStringLiteral("没有保存。"), ui::vbOKOnly, ui::kPromptTitle);
        return {};
    }
    const QString hashed = hash_staff_password(password);
    if (hashed.isEmpty()) ui::msgbox(QStringLiteral("员工密码无法散列，没有保存。"), ui::vbCritical, ui::kPromptTitle);
    return hashed;
}
} // namespace

bool add_staff(const QString& gh, const QString& xm, const QString& rights, const QString& password)
{
    const QString hashed = hashed_or_say(password);
    if (hashed.isEmpty()) return false;
    if (!g_ygxx.append(Yg{gh.toUpper(), xm.toUpper(), hashed, rights})) return false;
    return saveAndReload();
}

RowSave change_staff(int i, const QString& gh, const QString& xm, const QString& rights, const QString& password)
{
    const QString hashed = password.isEmpty() ? QString() : hashed_or_say(password);
    // An empty hash means two things here: no new password was given, or hashing failed. Only the
    // second stops the change.
    if (!password.isEmpty() && hashed.isEmpty()) return RowSave::Failed;
    // Taken before the edit overwrites it, since the table row is still found by this number.
    const QString loaded = g_yg_gh(i);
    Yg& e = g_ygxx.edit(i);
    e.gh = gh.toUpper();
    e.xm = xm.toUpper();
    e.qx = rights;
    if (!hashed.isEmpty()) e.mm = hashed;
    return saveKeepingASetter(loaded);
}

RowSave delete_staff(int i)
{
    const QString loaded = g_yg_gh(i);
    // An entry with its number, name and rights blanked is how the save step is told to remove the
    // row.
    Yg& e = g_ygxx.edit(i);
    e.gh.clear();
    e.xm.clear();
    e.qx.clear();
    return saveKeepingASetter(loaded);
}

bool leaves_a_setter(int i, const QString& rights)
{
    const QString setter = QStringLiteral("系统设置");
    // The entry's new rights come first; the loop then skips i, whose listed rights are about to
    // be replaced.
    if (holds_right(rights, setter)) return true;
    for (int k = 1; k <= g_ygxx.count(); ++k)
        if (k != i && holds_right(g_yg_qx(k), setter)) return true;
    return false;
}

// Position 0 matches no entry, so the whole list is searched.
bool someone_may_set() { return leaves_a_setter(0, {}); }
