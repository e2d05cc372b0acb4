#include "shell/setupright.h"
#include "data/db.h"
#include "data/dbfile/compact.h"
#include "data/dbfile/dbbackup.h"
#include "data/dbfile/repair_finish.h"
#include "data/lists_yg.h"
#include "platform/dao/convention.h"
#include "platform/ui/prompt.h"
#include "shell/frmenter.h"
#include "shell/restoreoffer.h"
#include <QDir>

namespace {

const QString kSetter = QStringLiteral("系统设置");

// 加上“系统设置”之后的权限串，按设置窗口写的次序
QString withSetter(const QString& rights)
{
    QString s = QStringLiteral(":");
    for (const QString& r : staff_rights())
        if (r == kSetter || holds_right(rights, r)) s += r + ':';
    return s;
}

dao::Database openBackup(const QString& backup)
{
    return dao::DBEngine().openDatabase(backup, false, true, dao::Engine::defaultConnect());
}

// 备份里的员工 from 的工号在主库里是 now：是别的员工（姓名不一样）时说是谁，是他本人或没有这个工号时为空
QString numberNowOf(const Yg& from, const std::optional<Yg>& now)
{
    if (!now || now->xm == from.xm) return {};
    return QStringLiteral("工号 %1 现在是员工 %2").arg(from.gh, now->xm);
}

// 备份里有这项权限的员工，一个一行，说放不放回给他（lines）；given 得到放回给得了的人数。读不出时按错误约定提示，为假
bool holderLines(const QString& backup, QString* lines, int* given)
{
    return dao::guarded(dao::Reads, [&] {
        QList<Yg> holders;
        {
            dao::Database bak = openBackup(backup);
            holders = staff_holding(bak, kSetter);
        }
        dao::Database db = openMain();
        QStringList found;
        for (const Yg& from : holders) {
            const std::optional<Yg> now = staff_in(db, from.gh);
            QString line = QStringLiteral("    %1（%2）").arg(from.gh, from.xm);
            if (const QString taken = numberNowOf(from, now); !taken.isEmpty()) {
                line += QStringLiteral("：不放回，") + taken;
            } else {
                ++*given;
                if (!now) line += QStringLiteral("：员工信息表里已没有他，连同他在备份里的一行放回");
            }
            found << line;
        }
        *lines = found.join('\r');
    });
}

// 没有能放回的备份：说查过了哪些备份（choice）、怎样放回；holders：挑出的备份里有这项权限、却放回不了的员工
void tellNoBackup(const QString& head, const BackupChoice& choice, const QString& holders)
{
    const QString folder = backup_folder().isEmpty() ? g_sjk_lj : backup_folder();
    const QString where = (backup_folder().isEmpty() ? QStringLiteral("数据文件夹 ") : QStringLiteral("备份文件夹 "))
                          + QDir::toNativeSeparators(folder);
    QString text = head;
    if (choice.file)
        text += QStringLiteral("\r\r备份里有“系统设置”权限的员工，工号现在都是别的员工的，不能从它放回：\r") + backup_line(*choice.file) + '\r'
                + holders + passed_over_lines(choice, QStringLiteral("\r比它新的备份不能用：\r"));
    else if (choice.passedOver.isEmpty())
        text += QStringLiteral("\r\r") + where + QStringLiteral(" 里没有备份文件 korvi_back.bak。");
    else
        text += passed_over_lines(choice, QStringLiteral("\r\r查过了") + where + QStringLiteral(" 里的备份，都不能放回这项权限：\r"));
    text += QStringLiteral("\r\r要放回这项权限：把一份备份文件 korvi_back.bak（员工表里有有“系统设置”权限的员工，旧的也行）放进") + where
            + QStringLiteral("，再启动本系统：启动时会提供从它放回。");
    ui::msgbox(text, ui::vbOKOnly | ui::vbExclamation, ui::kPromptTitle);
}

} // namespace

RightBack put_setup_right_back(const QString& backup, const QString& gh, QString* said)
{
    bool noWrite = false;
    dao::Handling how;
    how.toCaller = [&](const dao::DaoError& e) { return noWrite = sjzl_fault_of(e) == SjzlFault::NoAccess; };
    RightBack back = RightBack::NotGiven;
    const bool done = dao::guarded(dao::Writes, [&] {
        dao::Database db = openMain();
        if (staff_can_set_up(db)) {
            *said = QStringLiteral("员工信息表里已有员工有“系统设置”权限（其他电脑刚放回了），没有再改。");
            back = RightBack::Given;
            return;
        }
        std::optional<Yg> from;
        {
            dao::Database bak = openBackup(backup);
            from = staff_in(bak, gh);
        }
        if (!from || !holds_right(from->qx, kSetter))
            throw dao::DaoError(dao::err::NoCurrentRow, QStringLiteral("备份的员工表里没有有“系统设置”权限的工号 %1。").arg(gh));
        const std::optional<Yg> here = staff_in(db, gh);
        if (const QString taken = numberNowOf(*from, here); !taken.isEmpty()) {
            *said = QStringLiteral("没有放回“系统设置”权限：备份里工号 %1 是员工 %2，%3，不是同一个员工。"
                                   "这项权限只放回给备份里有它的员工本人（工号与姓名都一样）。员工信息表没有改动。")
                        .arg(gh, from->xm, taken);
            return;
        }
        if (here) {
            db.execute(QStringLiteral("UPDATE [员工信息] SET [权限]=? WHERE [工号]=? AND [姓名]<>''"), {withSetter(here->qx), gh});
            *said = QStringLiteral("已给员工 %1（%2）放回“系统设置”权限。").arg(gh, here->xm);
        } else {
            db.execute(QStringLiteral("INSERT INTO [员工信息]([工号],[姓名],[密码],[权限]) VALUES (?,?,?,?)"),
                       {from->gh, from->xm, from->mm, from->qx});
            *said = QStringLiteral("已从备份放回员工 %1（%2），他有“系统设置”权限，用备份里的密码登录。").arg(gh, from->xm);
        }
        back = RightBack::Given;
    }, how);
    if (done) return back;
    if (!noWrite) return RightBack::Failed;
    *said = QStringLiteral("没有放回“系统设置”权限：") + passing_fault_advice(SjzlFault::NoAccess, g_sjk_lj)
            + QStringLiteral("\r\r员工信息表没有改动。下次启动本系统时会再问要不要放回。");
    return RightBack::NotGiven;
}

void offer_setup_right_back()
{
    const QString head = QStringLiteral("员工信息表里没有一个有“系统设置”权限的员工，谁也不能打开系统设置（员工权限、备份与恢复、结帐等）。"
                                        "数据库是完好的，数据都在；本系统照常启动，有“进入系统”权限的员工照样登录。");
    const BackupChoice choice = backup_with_setup_staff();
    QString holders;
    int given = 0;
    if (choice.file && !holderLines(choice.file->path, &holders, &given)) return;
    if (!given) {
        tellNoBackup(head, choice, holders);
        return;
    }
    const QString ask = head + QStringLiteral("\r\r可以从备份放回这项权限：\r") + backup_line(*choice.file)
                        + passed_over_lines(choice, QStringLiteral("\r比它新的备份不能用：\r"))
                        + QStringLiteral("\r备份的员工表里有“系统设置”权限的员工：\r") + holders
                        + QStringLiteral("\r他们中的一个用备份里的工号与密码登录，只给他放回这项权限；别的员工与数据都不动。"
                                         "请核对备份时间与这些员工：认不得时选“否”。"
                                         "\r\r要现在放回吗？（选“否”照常启动，下次启动时再问）");
    if (ui::msgbox(ask, ui::vbYesNo | ui::vbQuestion, ui::kPromptTitle) != ui::vbYes) return;
    const QString gh = frmenter::authorise_restore(choice.file->path);
    if (gh.isEmpty()) return;
    QString said;
    const RightBack back = put_setup_right_back(choice.file->path, gh, &said);
    if (back != RightBack::Failed)
        ui::msgbox(said, ui::vbOKOnly | (back == RightBack::Given ? ui::vbInformation : ui::vbExclamation), ui::kPromptTitle);
}
