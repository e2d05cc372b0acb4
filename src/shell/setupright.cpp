#include "shell/setupright.h"
#include "data/db.h"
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

} // namespace

bool put_setup_right_back(const QString& backup, const QString& gh, QString* said)
{
    return dao::guarded(dao::Writes, [&] {
        dao::Database db = openMain();
        if (staff_can_set_up(db)) {
            *said = QStringLiteral("员工信息表里已有员工有“系统设置”权限（其他电脑刚放回了），没有再改。");
            return;
        }
        if (const std::optional<Yg> here = staff_in(db, gh)) {
            db.execute(QStringLiteral("UPDATE [员工信息] SET [权限]=? WHERE [工号]=? AND [姓名]<>''"), {withSetter(here->qx), gh});
            *said = QStringLiteral("已给员工 %1（%2）放回“系统设置”权限。").arg(gh, here->xm);
            return;
        }
        std::optional<Yg> from;
        {
            dao::Database bak = dao::DBEngine().openDatabase(backup, false, true, dao::Engine::defaultConnect());
            from = staff_in(bak, gh);
        }
        if (!from) throw dao::DaoError(dao::err::NoCurrentRow, QStringLiteral("备份的员工表里没有工号 %1。").arg(gh));
        db.execute(QStringLiteral("INSERT INTO [员工信息]([工号],[姓名],[密码],[权限]) VALUES (?,?,?,?)"),
                   {from->gh, from->xm, from->mm, from->qx});
        *said = QStringLiteral("已从备份放回员工 %1（%2），他有“系统设置”权限，用备份里的密码登录。").arg(gh, from->xm);
    });
}

void offer_setup_right_back()
{
    const QString head = QStringLiteral("员工信息表里没有一个有“系统设置”权限的员工，谁也不能打开系统设置（员工权限、备份与恢复、结帐等）。"
                                        "数据库是完好的，数据都在；本系统照常启动，有“进入系统”权限的员工照样登录。");
    const QString folder = backup_folder().isEmpty() ? g_sjk_lj : backup_folder();
    const std::optional<FoundBackup> latest = backup_with_setup_staff();
    if (!latest) {
        ui::msgbox(head + QStringLiteral("\r\r要放回这项权限：把一份备份文件 korvi_back.bak（员工表里有有“系统设置”权限的员工，旧的也行）放进")
                       + (backup_folder().isEmpty() ? QStringLiteral("数据文件夹 ") : QStringLiteral("备份文件夹 "))
                       + QDir::toNativeSeparators(folder) + QStringLiteral("，再启动本系统：启动时会提供从它放回。"),
                   ui::vbOKOnly | ui::vbExclamation, ui::kPromptTitle);
        return;
    }
    const QString ask = head + QStringLiteral("\r\r可以从备份放回这项权限：\r备份文件：") + QDir::toNativeSeparators(latest->path)
                        + QStringLiteral("\r备份的员工表里有“系统设置”权限的员工用备份里的工号与密码登录，只给他放回这项权限"
                                         "（员工信息表里已没有他时，放回他在备份里的工号、姓名、密码与权限）；别的员工与数据都不动。"
                                         "\r\r要现在放回吗？（选“否”照常启动，下次启动时再问）");
    if (ui::msgbox(ask, ui::vbYesNo | ui::vbQuestion, ui::kPromptTitle) != ui::vbYes) return;
    const QString gh = frmenter::authorise_restore(latest->path);
    if (gh.isEmpty()) return;
    QString said;
    if (put_setup_right_back(latest->path, gh, &said)) ui::msgbox(said, ui::vbOKOnly | ui::vbInformation, ui::kPromptTitle);
}
