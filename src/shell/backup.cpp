/*
 * Copies the main and system databases into a backup folder and tells the user the result.
 * backup_sjk, save_bf and save_bf_into choose the target files and ask about overwriting;
 * copyReported then runs the copy through copyWithProgress and turns its result or DaoError into a
 * BackupOutcome and a message. press_cmdbak reaches the same work through the settings window, and
 * backup_or_confirm adds the question whether to go on without a backup.
 */
#include "shell/backup.h"
#include "data/db.h"
#include "data/dbfile/dbbackup.h"
#include "data/settings_xtxx.h"
#include "platform/dao/dao.h"
#include "platform/folders.h"
#include "platform/newfile.h"
#include "platform/ui/prompt.h"
#include "platform/window/cursor.h"
#include "platform/window/procwindow.h"
#include "platform/window/registry.h"
#include <QAbstractButton>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QWidget>
#include <functional>
#include <optional>
#include <cerrno>

namespace {

bool endsWithSeparator(const QString& s) { return s.endsWith('/') || s.endsWith('\\'); }

// Removes at most one separator, either kind: "D:/bak//" becomes "D:/bak/".
void dropSeparator(QString& s)
{
    if (endsWithSeparator(s)) s.chop(1);
}

void failed(const QString& description)
{
    ui::msgbox(QStringLiteral("备份失败：") + '\r' + description, ui::vbCritical, ui::kPromptTitle);
}

// 缺省为否：回车不会盖掉已有的备份
bool askOverwrite()
{
    return ui::msgbox(QStringLiteral("备份文件已有是否覆盖？"), ui::vbYesNo | ui::vbInformation | ui::vbDefaultButton2, ui::kPromptTitle) ==
           ui::vbYes;
}

} // namespace

// "bak" gives true with nothing created, while "a/b/" loses its last separator and then makes both
// a and a/b. True therefore does not prove that the folder exists.
bool make_ml(const QString& path)
{
    if (QDir(path).exists()) return true;
    QString p = path;
    dropSeparator(p);
    if (!p.contains('/') && !p.contains('\\')) return true;
    return QDir().mkpath(p);
}

namespace {

// 备份路径框：为空时提示并为假；结尾的分隔符去掉后写回
bool takeFolder(QString& folder)
{
    if (folder.trimmed().isEmpty()) {
        // The caption is decoded before its last character, the full-width colon, is cut off;
        // cutting one byte from the UTF-8 text would leave a broken character.
        const QString where = QString::fromUtf8(kBackupFolderCaption).chopped(1);
        ui::msgbox(QStringLiteral("备份路径未输入，备份失败！\r请在“系统设置”的“数据库”页填写“%1”。").arg(where),
                   ui::vbInformation, ui::kPromptTitle);
        return false;
    }
    // Changes the caller's string. The blanks were trimmed just for the empty test, so callers
    // trim again when they build a path.
    dropSeparator(folder);
    return true;
}

// Counts the names tried, the current second included: offsets 0 to 59.
constexpr int kDatedTries = 60;

// 备份文件夹里新建的按日期（年月日时分秒）命名的文件夹，打开着（备份只经它写）：那个名字已有东西（别人放的链接、
// 文件夹）时不用它，往后一秒一秒地找空着的名字（名字仍是十四位数字，找备份时认得出）。备份路径本身没有时先逐级建它。
// 建不了时 ok() 为假，why() 是原因
platform::OwnFolder makeDatedFolder(const QString& folder)
{
    // Read once, so that the candidates step on by exactly one second however long each attempt
    // takes.
    const QDateTime now = QDateTime::currentDateTime();
    const auto named = [&](int s) { return now.addSecs(s).toString(QStringLiteral("yyyyMMddHHmmss")); };
    if (!make_ml(folder)) return platform::OwnFolder(folder, named(0), true);
    for (int s = 0;; ++s) {
        platform::OwnFolder made(folder, named(s), true);
        // Just EEXIST is worth another name; other errors would meet the next name too. If the
        // name ending in 235959 is taken, the next one tried is the following day's 000000. The
        // last attempt is returned even when it failed, so the caller gets its reason.
        if (made.ok() || made.error() != EEXIST || s + 1 == kDatedTries) return made;
    }
}

// 经句柄写好之后，文件夹的名字要仍是它：被换掉时（链接、别的文件夹）备份不在用户找的地方，不算备份好了
void requireStillAt(const platform::OwnFolder& folder)
{
    if (folder.stillAt()) return;
    // Thrown as a DaoError so that the catch in copyReported reports it as a failed backup in
    // place of the success message.
    throw dao::DaoError(dao::err::FileAccess,
                        QStringLiteral("备份时文件夹 '%1' 被换成了别的东西（链接或别人的文件夹），备份不在那里。"
                                       "请查看备份文件夹里这个名字上是什么，再备份一次。")
                            .arg(QDir::toNativeSeparators(folder.shown())));
}

constexpr int kRefreshMs = 50;

// Units step by 1024 and no decimals are shown: 5242880 bytes give 5 MB.
QString megabytes(qint64 bytes) { return QLocale().formattedDataSize(bytes, 0, QLocale::DataSizeTraditionalFormat); }

// 备份这些文件，进度窗口（别的窗口这时不接受输入）显示复制与检查，可以取消。取消时为假，旧的备份不变
bool copyWithProgress(const QList<BackupFile>& files)
{
    platform::ProcWindow proc(true, true);
    QElapsedTimer shown;
    return backup_databases(files, [&](const BackupStep& s) {
        // 窗口最多约每 kRefreshMs 毫秒画一次（每遍的开始与结束一定画）
        if (s.done != 0 && s.done != s.size && shown.isValid() && shown.elapsed() < kRefreshMs) return true;
        // Restarts the clock for the next redraw. A step skipped above returns true, which means
        // carry on.
        shown.start();
        // A done count of 0 marks the start of a pass over one file, so the bar gets its range and
        // text here, before set moves it.
        if (s.done == 0) proc.start(s.steps, QStringLiteral("正在备份 %1，共 %2").arg(s.file, megabytes(s.size)));
        proc.set(s.step, (s.checking ? QStringLiteral("已检查 %1") : QStringLiteral("已复制 %1")).arg(megabytes(s.done)));
        // Lets a click on the cancel button arrive before cancelled() is asked; returning false
        // then stops the copy.
        platform::doEvents();
        return !proc.cancelled();
    });
}

// 源库坏了：说明里是哪个库（dbbackup.h）
void reportDamaged(const dao::DaoError& e)
{
    ui::msgbox(e.description() + QStringLiteral("\r\r备份没有进行，原来的备份没有改动。\r请用“数据整理”修复数据库，或用“恢复”换上原来的备份。"),
               ui::vbCritical, ui::kPromptTitle);
}

// 复制并报告：copies 为假表示没有复制（用户放弃或取消，不再提示）；库坏了、引擎或文件的错误显示各自的消息。
// into：写进的打开着的文件夹（有时），消息里说它的名字，写好后它的名字要仍是它
BackupOutcome copyReported(const std::function<bool()>& copies, const platform::OwnFolder* into = nullptr)
{
    try {
        if (!copies()) return BackupOutcome::NotMade;
        // Must come before the success message, because a folder that was swapped during the copy
        // makes the finished files count as not made.
        if (into) requireStillAt(*into);
    } catch (const dao::DaoError& e) {
        if (e.number() != dao::err::Damaged) {
            failed(into ? into->shownIn(e.description()) : e.description());
            return BackupOutcome::NotMade;
        }
        reportDamaged(e);
        return BackupOutcome::Damaged;
    }
    ui::msgbox(QStringLiteral("数据备份成功！"), ui::vbInformation, ui::kPromptTitle);
    return BackupOutcome::Made;
}

} // namespace

BackupOutcome backup_sjk(QString& folder, bool dated, const QString& dataFolder)
{
    if (!takeFolder(folder)) return BackupOutcome::NotMade;
    // The trimmed copy is used for the paths; the caller's text keeps its blanks.
    QString target = folder.trimmed();
    std::optional<platform::OwnFolder> made;
    if (dated) {
        made.emplace(makeDatedFolder(target));
        if (!made->ok()) {
            ui::msgbox(QStringLiteral("路径创建错误,备份失败!") + '\r' + made->why());
            return BackupOutcome::NotMade;
        }
        // From here on both files are written through the open folder, not through the typed path.
        target = made->path();
    }
    const QString mainBak = platform::joinPath(target, QStringLiteral("korvi_back.bak"));
    const QString sysBak = platform::joinPath(target, QStringLiteral("korviback_sys.bak"));
    // One question covers both files, and one existing file is enough to ask it.
    if ((QFileInfo::exists(sysBak) || QFileInfo::exists(mainBak)) && !askOverwrite()) return BackupOutcome::NotMade;

    const QList<BackupFile> files{{platform::joinPath(dataFolder, QStringLiteral("korvi_back.mdb")), mainBak},
                                  {sysDbPath(), sysBak}};
    const BackupOutcome outcome = copyReported(
        [&] {
            try {
                return copyWithProgress(files);
            } catch (const dao::DaoError& e) {
                // Just a missing folder is handled here, by offering to create it. Other errors go
                // on to copyReported, and so does an error from the second copy below, which
                // stands outside this try.
                if (e.number() != dao::err::FolderNotFound) throw;
            }
            if (ui::msgbox(QStringLiteral("备份路径未找到，要建立吗？"), ui::vbYesNo | ui::vbInformation, ui::kPromptTitle) != ui::vbYes)
                return false;
            if (!make_ml(folder)) {
                ui::msgbox(QStringLiteral("路径创建错误,备份失败!"));
                return false;
            }
            return copyWithProgress(files);
        },
        made ? &*made : nullptr);
    // Takes away the dated folder after a failed or cancelled copy, so that no empty folder is
    // left looking like a backup.
    if (made && outcome != BackupOutcome::Made) made->removeIfEmpty();
    return outcome;
}

// Unlike backup_sjk this does not offer to create a missing folder; the error is reported and the
// result is false. A damaged database also gives false.
bool save_bf(QString& folder, const QString& fileName)
{
    if (!takeFolder(folder)) return false;
    const QString target = platform::joinPath(folder.trimmed(), fileName);
    if (QFileInfo::exists(target) && !askOverwrite()) return false;
    return copyReported([&] { return copyWithProgress({{mainDbPath(), target}}); }) == BackupOutcome::Made;
}

bool save_bf_into(const platform::OwnFolder& folder, const QString& fileName)
{
    const QString target = platform::joinPath(folder.path(), fileName);
    if (QFileInfo::exists(target) && !askOverwrite()) return false;
    return copyReported([&] { return copyWithProgress({{mainDbPath(), target}}); }, &folder) == BackupOutcome::Made;
}

BackupOutcome press_cmdbak()
{
    const QString frmset = QStringLiteral("frmset");
    if (platform::isWindowRegistered(frmset)) {
        // Remembered so that a settings window the user already had open stays open afterwards.
        const bool wasLoaded = platform::loadedWindow(frmset) != nullptr;
        QWidget* w = platform::loadWindow(frmset);
        if (auto* cmdbak = w ? w->findChild<QAbstractButton*>(QStringLiteral("cmdbak")) : nullptr) {
            // Reset before the click: if the handler returns without storing a result, an earlier
            // Made cannot be read as this one's.
            cmdbak->setProperty(kBackupOutcome, int(BackupOutcome::NotMade));
            cmdbak->click();
            const auto outcome = BackupOutcome(cmdbak->property(kBackupOutcome).toInt());
            if (!wasLoaded) w->close();
            return outcome;
        }
        if (w && !wasLoaded) w->close();
    }
    // A local copy, because backup_sjk writes the shortened path back and the saved setting should
    // stay as it is.
    QString folder = g_bf_sjk_lj;
    // Whatever the saved mode holds, other than the overwrite word, means a new dated folder.
    return backup_sjk(folder, g_bf_fs != QStringLiteral("覆盖"), g_sz_sjk_lj);
}

bool backup_or_confirm(const QString& what, IfDamaged ifDamaged)
{
    const BackupOutcome outcome = press_cmdbak();
    if (outcome == BackupOutcome::Made) return true;
    if (outcome == BackupOutcome::Damaged && ifDamaged == IfDamaged::Stop) return false;
    return ui::msgbox(QStringLiteral("备份没有完成。\r\r仍要不备份就%1吗？").arg(what),
                      ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, ui::kPromptTitle) == ui::vbYes;
}
