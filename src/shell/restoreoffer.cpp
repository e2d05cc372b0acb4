#include "shell/restoreoffer.h"
#include "data/db.h"
#include "data/dbfile/dbbackup.h"
#include "platform/folders.h"
#include "platform/ui/prompt.h"
#include "shell/frmenter.h"
#include "shell/startup.h"
#include <QDir>
#include <QFileInfo>

namespace {

DamagedMainRestore& damagedMainRestore()
{
    static DamagedMainRestore fn;
    return fn;
}

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

QString timeText(const QDateTime& t) { return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

QString backupLine(const FoundBackup& b)
{
    return QStringLiteral("备份文件：") + shown(b.path) + QStringLiteral("\r备份时间：") + timeText(b.written);
}

enum class Restored { Done, NoLogin, Failed };

// 有“系统设置”权限的员工登录后用 latest 换上主库，说明结果；运行中换上的结束程序。kind：主库是坏的还是修复后的
Restored restoreAfterLogin(const FoundBackup& latest, DamageMet where, QString* failed, AsideKind kind = AsideKind::Damaged)
{
    if (frmenter::authorise_restore(latest.path).isEmpty()) return Restored::NoLogin;
    QString keptAs;
    if (!damagedMainRestore()(QFileInfo(latest.path).absolutePath(), g_sjk_lj, kind, &keptAs, failed)) return Restored::Failed;
    QString done = QStringLiteral("已用备份恢复数据。\r") + backupLine(latest);
    if (kind == AsideKind::Repaired)
        done += QStringLiteral("\r换下的修复后的数据库改名留在：") + shown(keptAs)
                + QStringLiteral("\r备份之后录入的数据（修复丢失的行除外）在这个修复后的数据库里，不在恢复的数据库里。");
    else
        done += QStringLiteral("\r换下的数据库改名留在：") + shown(keptAs) + QStringLiteral("\r备份之后录入的数据不在恢复的数据库里。");
    if (where == DamageMet::Running) done += QStringLiteral("\r\r系统将自动终止，请重新进入！");
    ui::msgbox(done, ui::vbOKOnly | ui::vbInformation, ui::kPromptTitle);
    if (where == DamageMet::Running) ui::endProgram(0);
    return Restored::Done;
}

} // namespace

void set_damaged_main_restore(DamagedMainRestore restore) { damagedMainRestore() = std::move(restore); }

bool end_on_damaged_main(const QString& why)
{
    const QString folder = backup_folder();
    const std::optional<FoundBackup> latest = latest_backup(folder);
    QString text = kDamagedMainEnds + '\r' + without_damage_advice(why)
                   + QStringLiteral("\r\r损坏的数据库原样留着：") + shown(mainDbPath());
    if (folder.isEmpty()) text += QStringLiteral("\r系统设置里没有备份文件夹。");
    else text += QStringLiteral("\r备份文件夹：") + shown(folder);
    if (latest) {
        text += '\r' + backupLine(*latest)
                + QStringLiteral("\r\r再启动本系统时会再检查数据库，提供用这份备份恢复（要有“系统设置”权限的员工登录）。");
    } else {
        if (!folder.isEmpty()) text += QStringLiteral("（里面没有备份文件 korvi_back.bak）");
        text += QStringLiteral("\r\r有别处的备份时，把它的 korvi_back.bak 复制到");
        text += folder.isEmpty() ? QStringLiteral("数据文件夹 ") + shown(g_sjk_lj) + QStringLiteral("，改名为 korvi_back.mdb（先把损坏的 korvi_back.mdb 改名留着）。")
                                 : QStringLiteral("备份文件夹里，再启动本系统，启动时会提供用它恢复。");
    }
    ui::msgbox(text, ui::vbOKOnly | ui::vbInformation, ui::kPromptTitle);
    ui::endProgram(1);
    return false;
}

bool offer_backup_restore(const QString& why, DamageMet where)
{
    const std::optional<FoundBackup> latest = latest_backup(backup_folder());
    if (!latest || !damagedMainRestore()) return end_on_damaged_main(why);
    const QString offer = QStringLiteral("主数据库已损坏，数据整理不能修复它：\r") + without_damage_advice(why)
                          + QStringLiteral("\r\r可以用备份恢复数据：\r") + backupLine(*latest)
                          + QStringLiteral("\r恢复后，备份之后录入的数据不在数据库里；损坏的数据库改名留在数据文件夹 ") + shown(g_sjk_lj)
                          + QStringLiteral(" 里。\r\r要用这份备份恢复吗？（要有“系统设置”权限的员工登录）");
    if (ui::msgbox(offer, ui::vbYesNo | ui::vbQuestion, ui::kPromptTitle) != ui::vbYes) return end_on_damaged_main(why);
    QString failed;
    switch (restoreAfterLogin(*latest, where, &failed)) {
    case Restored::Done: return true;
    case Restored::NoLogin: return end_on_damaged_main(why);
    case Restored::Failed: return end_on_damaged_main(why + QStringLiteral("\r\r用备份恢复没有成功：\r") + failed);
    }
    return false;
}

bool offer_backup_after_loss(const QString& lost)
{
    const std::optional<FoundBackup> latest = latest_backup(backup_folder());
    if (!latest || !damagedMainRestore()) {
        ui::msgbox(lost, ui::vbExclamation, ui::kPromptTitle);
        return true;
    }
    const QString ask = lost + QStringLiteral("\r\r要现在换上这份备份吗？（要有“系统设置”权限的员工登录；修复后的数据库改名为 "
                                              "korvi_back_修复后_<时间>.mdb 留着。选“否”用修复后的数据库接着启动）");
    if (ui::msgbox(ask, ui::vbYesNo | ui::vbDefaultButton2 | ui::vbQuestion, ui::kPromptTitle) != ui::vbYes) return true;
    QString failed;
    if (restoreAfterLogin(*latest, DamageMet::AtStart, &failed, AsideKind::Repaired) == Restored::Failed)
        ui::msgbox(QStringLiteral("用备份恢复没有成功，接着用修复后的数据库：\r") + failed, ui::vbExclamation, ui::kPromptTitle);
    return true;
}
