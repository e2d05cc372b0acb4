/*
 * Reads the system database through at start and, when it is absent or unusable, puts another file
 * in its place. check_sys_db sends damage to repair, which salvages the readable rows; if that
 * fails, or the file cannot be found or opened, offerBackupOrNew lets the user choose a backup or
 * an empty database. All three ways build the new file under freshPath and swap it in through
 * putFreshInPlace, so the old file keeps its name until the new one is ready and is then kept
 * under another. After a swap relock must run, because the instance lock still sits on the old
 * file.
 */
#include "shell/sysdb_check.h"
#include "data/db.h"
#include "data/dbfile/compact.h"
#include "data/dbfile/dbbackup.h"
#include "data/dbfile/repair_finish.h"
#include "data/dbfile/salvage.h"
#include "data/dbfile/salvage_list.h"
#include "data/dbfile/salvage_message.h"
#include "data/newdb.h"
#include "data/schema.h"
#include "platform/dao/dao.h"
#include "platform/dao/files.h"
#include "platform/folders.h"
#include "platform/newfile.h"
#include "platform/ui/prompt.h"
#include "shell/startup.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>
#include <unistd.h>

namespace {

const QString kSysBak = QStringLiteral("korviback_sys.bak");
const QString kWhatItHolds = QStringLiteral("（本机的设置：公司资料、数据文件夹、备份文件夹、打印设置）");

QString shownPath(const QString& path) { return QDir::toNativeSeparators(path); }

// 修复、换上备份或新建时先写的文件（换上之前检查）
QString freshPath() { return platform::programFile(QStringLiteral("korviback_sys_c.mdb")); }

dao::Database openSysFile(const QString& path, bool readOnly = false)
{
    return dao::DBEngine().openDatabase(path, !readOnly, readOnly, dao::Engine::defaultConnect());
}

// 读遍整个文件：打不开、坏了时抛出
void checkWhole(const QString& path)
{
    dao::Database db = openSysFile(path, true);
    // The short test of header and structure goes first, so a badly broken file is reported before
    // the long read of all its pages.
    check_database_usable(db);
    check_database(db);
}

// 换上之前：完好，只有本程序的对象，有 [系统信息]（旧版本的库可以缺升级才建的表与字段）
void checkReplacement(const QString& path)
{
    check_integrity(path);
    dao::Database db = openSysFile(path, true);
    schema::checkOwnObjects(db, QStringLiteral("sys"));
    if (!db.tableNames().contains(QStringLiteral("系统信息")))
        throw dao::DaoError(dao::err::Unrecognised, QStringLiteral("'%1' 不是本系统的系统数据库。").arg(shownPath(path)));
}

// 表结构里新库带着起始行的表，一行也没有了时照起始行补上；返回补了的表
QStringList refillEmptyTables(const QString& path)
{
    QStringList refilled;
    dao::Database db = openSysFile(path);
    const QStringList tables = db.tableNames();
    for (const auto& [table, s] : start_rows(QStringLiteral("sys"))) {
        if (!tables.contains(table)) continue;      // 旧版本的库还没有的表
        // The count is asked only when a table first comes up. Take an empty table with two start
        // rows: the first finds 0, lists the table and is inserted; for the second the table is
        // already in refilled, so the count, now 1, is not asked and the row goes in too. Counting
        // each time would lose every start row after the first.
        if (!refilled.contains(table) && db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(dao::quoteName(table))).toLong() > 0)
            continue;
        if (!refilled.contains(table)) refilled << table;
        db.execute(s);
    }
    return refilled;
}

// 检查过的 fresh 换上系统数据库的位置，取得原来的文件的写的人；原来的文件（在时）改名留着，返回它的新路径
QString putFreshInPlace(const QString& fresh)
{
    const QString target = sysDbPath();
    QString keptAs;
    if (QFileInfo::exists(target)) {
        // Has to come before keep_damaged_aside, which moves target away: the rights are read from
        // the file under that name.
        dao::takeDatabaseRights(fresh, target);       // 别的账号照样能用它
        keptAs = keep_damaged_aside(target);
    }
    if (!platform::renameNoReplace(fresh, target)) {
        // The error is built before the old file is moved back, so the second rename cannot
        // disturb what it reports. Moving it back means a failed swap does not leave the name
        // empty.
        const dao::DaoError failed = dao::notRenamed(fresh, target);
        if (!keptAs.isEmpty()) platform::renameNoReplace(keptAs, target);
        throw failed;
    }
    return keptAs;
}

struct Repaired {
    SalvageReport report;
    QStringList refilled;
    QString keptAs;
    CheckList listedIn;     // 核对清单（salvage_list.h）
};

// 读得出的行复制到新文件，补上空了的表，检查后换上
Repaired repair()
{
    const QString fresh = freshPath();
    // Clears away what an interrupted run may have left. The journal has to go too: SQLite could
    // take a stale one beside a new file of the same name for its own and roll it back into that
    // file.
    dao::removeWithJournal(fresh);
    try {
        Repaired r;
        r.report = salvage_database(sysDbPath(), fresh);
        r.refilled = refillEmptyTables(fresh);
        checkReplacement(fresh);
        // The swap waits until the salvaged file has passed checkReplacement. The check list is
        // written afterwards because it needs the name the damaged file was given.
        r.keptAs = putFreshInPlace(fresh);
        r.listedIn = write_salvage_list(r.report, r.keptAs);
        return r;
    } catch (...) {
        // A half-made file must not stay, as finishInterruptedReplace looks under this very name
        // at the next start. The rethrow lets check_sys_db go on to offer a backup.
        dao::removeWithJournal(fresh);
        throw;
    }
}

// 备份要是本程序的、完好的系统数据库：复制到新文件，检查后换上；返回换下的文件的新路径（没有时空）
QString restoreFrom(const QString& backup)
{
    const QString fresh = freshPath();
    dao::removeWithJournal(fresh);
    try {
        const platform::Fd source = dao::openOwnFile(backup);
        // 写好之前只有这个账号能打开它；换下已有的文件时取得它的写的人，没有时组里的账号也能用
        platform::NewFile copy(fresh, platform::kOwnerOnly);
        const bool alone = !QFileInfo::exists(sysDbPath());
        // The steps stop at the first failure. The mode is widened only after the copy is
        // complete, and keep() comes last, so it is reached only by a full copy with its final
        // mode.
        if (!copy.ok() || !copy.copyFrom(source.get()) || (alone && !copy.setMode(0660)) || !copy.keep())
            throw dao::DaoError(dao::err::FileAccess,
                                QStringLiteral("不能把 '%1' 复制到程序文件夹：%2").arg(shownPath(backup), copy.why()));
        checkReplacement(fresh);
        return putFreshInPlace(fresh);
    } catch (...) {
        dao::removeWithJournal(fresh);
        throw;
    }
}

QString makeNew()
{
    const QString fresh = freshPath();
    dao::removeWithJournal(fresh);
    // OwnerOnly is enough when an old file exists, since putFreshInPlace passes that file's rights
    // on. With no file to take them from, the new one has to be created as shared.
    newdb::createSys(fresh, QFileInfo::exists(sysDbPath()) ? dao::NewDatabase::OwnerOnly : dao::NewDatabase::Shared);
    return putFreshInPlace(fresh);
}

// 读得出的 [系统信息].备份数据库路径（坏了的文件里多半读不出）
QString storedBackupFolder(const QString& path)
{
    try {
        dao::Database db = openSysFile(path, true);
        // Trailing slashes are removed so that the comparison with the program folder in
        // backupFolders works: "/srv/bak//" becomes "/srv/bak", while the size test keeps a bare
        // "/" as it is.
        QString folder = QDir::fromNativeSeparators(db.scalar(QStringLiteral("SELECT [备份数据库路径] FROM [系统信息]")).toString().trimmed());
        while (folder.size() > 1 && folder.endsWith('/')) folder.chop(1);
        return folder;
    } catch (const dao::DaoError&) {
        // An unreadable setting only shortens the search: backupFolders still looks in the program
        // folder.
        return {};
    }
}

// 找备份的文件夹：读得出的备份文件夹，程序文件夹
QStringList backupFolders(const QString& path)
{
    QStringList folders;
    if (const QString stored = storedBackupFolder(path); !stored.isEmpty()) folders << stored;
    if (!folders.contains(platform::programFolder())) folders << platform::programFolder();
    return folders;
}

QString backupLines(const FoundBackup& b)
{
    return QStringLiteral("备份文件：") + shownPath(b.path) + QStringLiteral("\r备份时间：")
           + b.written.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

bool endWith(const QString& text)
{
    ui::msgbox(text, ui::vbOKOnly | ui::vbInformation, ui::kPromptTitle);
    ui::endProgram(1);
    return false;
}

// 换了文件：单实例的锁在旧文件上，重新取得
bool relock()
{
    // single_instance notices that the path now leads to another inode and takes the lock anew.
    // When it refuses it has already told the user why, so no further message is shown here.
    if (single_instance()) return true;
    ui::endProgram(0);
    return false;
}

// 找不到或修复不了：problem 说明是哪个文件、怎么了；提供最新的备份或新建一个空的，都不要时说明并结束
bool offerBackupOrNew(const QString& problem)
{
    const QString path = sysDbPath();
    const bool present = QFileInfo::exists(path);
    const QStringList folders = backupFolders(path);
    const std::optional<FoundBackup> backup = latest_backup_in(folders, kSysBak);
    const QString aside = present ? QStringLiteral("\r换下的文件改名留在程序文件夹里。") : QString();
    const QString elsewhere = QStringLiteral("有别处的备份时，把它的 korviback_sys.bak 复制到程序文件夹 ")
                              + shownPath(platform::programFolder()) + QStringLiteral(" 里，再启动本系统，启动时会提供用它。");
    QString kept = present ? QStringLiteral("\r\r系统数据库原样留着：") + shownPath(path) : QString();
    int answer = 0;
    if (backup) {
        answer = ui::msgbox(problem + QStringLiteral("\r\r可以用它的备份换上：\r") + backupLines(*backup)
                                + QStringLiteral("\r备份之后改过的本机设置不在备份里。") + aside
                                + QStringLiteral("\r\r要用这份备份吗？\r选“否”新建一个空的系统数据库（本机的设置要重新设置），选“取消”结束程序。"),
                            ui::vbYesNoCancel | ui::vbQuestion, ui::kPromptTitle);
    } else {
        QStringList looked;
        for (const QString& f : folders) looked << shownPath(f);
        answer = ui::msgbox(problem + QStringLiteral("\r\r没有找到它的备份 korviback_sys.bak（找过 ") + looked.join(QStringLiteral("、"))
                                + QStringLiteral(" 与其中按日期的子文件夹）。\r\r要新建一个空的系统数据库吗？本机的设置要重新设置：接着先找主数据库，"
                                                 "再在系统设置里填上公司资料与备份文件夹。") + aside
                                + QStringLiteral("\r选“否”结束程序。"),
                            ui::vbYesNo | ui::vbQuestion, ui::kPromptTitle);
        // Brings both questions to one meaning: vbYes restores, vbNo creates, vbCancel ends. In
        // this box Yes means creating, so it becomes vbNo, and any other answer becomes vbCancel.
        // vbYes is therefore left only where a backup was found, which the uses of backup-> below
        // rely on.
        if (answer == ui::vbYes) answer = ui::vbNo;      // 新建
        else answer = ui::vbCancel;
    }
    if (answer == ui::vbCancel) return endWith(problem + kept + QStringLiteral("\r\r") + elsewhere + QStringLiteral("\r\r程序将结束。"));
    QString keptAs;
    try {
        keptAs = answer == ui::vbYes ? restoreFrom(backup->path) : makeNew();
    } catch (const dao::DaoError& e) {
        const QString what = answer == ui::vbYes ? QStringLiteral("用备份换上系统数据库没有成功：") : QStringLiteral("新建系统数据库没有成功：");
        return endWith(problem + QStringLiteral("\r\r") + what + QString::number(e.number()) + '\r' + e.description() + kept
                       + QStringLiteral("\r\r") + elsewhere + QStringLiteral("\r\r程序将结束。"));
    }
    QString done = answer == ui::vbYes ? QStringLiteral("已用备份换上系统数据库 ") + shownPath(path) + '\r' + backupLines(*backup)
                                       : QStringLiteral("已新建系统数据库 ") + shownPath(path)
                                             + QStringLiteral("。本机的设置要重新设置：接着先找主数据库，再在系统设置里填上公司资料与备份文件夹。");
    if (!keptAs.isEmpty()) done += QStringLiteral("\r原来的文件改名留着：") + shownPath(keptAs);
    ui::msgbox(done, ui::vbOKOnly | ui::vbInformation, ui::kPromptTitle);
    return relock();
}

QString repairedMessage(const Repaired& r)
{
    QStringList lines{QStringLiteral("系统数据库 %1%2有损坏的页，已修复。").arg(shownPath(sysDbPath()), kWhatItHolds)};
    lines << salvage_table_lines(r.report, {}, r.listedIn);
    if (!r.refilled.isEmpty()) lines << QStringLiteral("按新库的起始行补上了：") + r.refilled.join(QStringLiteral("、"));
    // A start row had to be put into this table, so none of the machine's own settings survived;
    // the user is told what to enter again.
    if (r.refilled.contains(QStringLiteral("系统信息")))
        lines << QStringLiteral("本机的设置丢了：数据文件夹先当作程序文件夹，找不到主数据库时请指出它在哪里；"
                                "之后在系统设置里重新填上公司资料与备份文件夹。也可以结束程序后用备份里的 korviback_sys.bak 换上"
                                "（复制到程序文件夹，改名为 korviback_sys.mdb）。");
    lines << QStringLiteral("损坏的文件保留为 %1。").arg(shownPath(r.keptAs));
    return lines.join('\r');
}

// 系统数据库的名字上是链接：说它指向哪里。本机的设置可能就在那个文件里（把系统数据库放在别处、在这里链接它）：
// 只删除链接，下次启动找不到系统数据库，会提供新建一个空的，设置就得重新设置
QString linkRefusal(const QString& path)
{
    const QString target = QFileInfo(path).symLinkTarget();
    return QStringLiteral("'%1' 是一个链接，指向 '%2'%3。本系统只打开普通文件，不跟着链接，没有打开它，也没有改动它。\r\r"
                          "本机的设置要是在它指向的文件里：删除这个链接，把那个文件复制（或移）到 '%1'，再启动本系统，设置都在。"
                          "只删除链接时，下次启动找不到系统数据库，会提供用备份换上或新建一个空的，本机的设置要重新设置。")
        .arg(shownPath(path), shownPath(target), platform::taken(target) ? QString() : QStringLiteral("（那里什么也没有）"));
}

// 修复、换上在两次改名之间被打断：检查过的新文件还在旁边，坏文件已改了名。新文件检查通过就换上。
// 改名在硬链接与去掉旧名字之间被打断（文件系统没有不替换的改名）：新文件已在原名上，去掉它多出来的名字
void finishInterruptedReplace(const QString& path)
{
    const QString fresh = freshPath();
    if (platform::sameFile(fresh, path)) ::unlink(QFile::encodeName(fresh).constData());
    // If the original name is taken, no swap is pending and a leftover fresh file is ignored;
    // without a fresh file there is nothing to complete.
    if (QFileInfo::exists(path) || !QFileInfo::exists(fresh)) return;
    try {
        // Checked again because the interruption may have come while the file was still being
        // written, before its first check.
        checkReplacement(fresh);
        platform::renameNoReplace(fresh, path);     // 名字上这时放了东西就不换（照找不到处理）
    } catch (const dao::DaoError&) {
        // 不是完好的：照找不到处理，新文件下一次换之前删掉
    }
}

} // namespace

bool check_sys_db()
{
    const QString path = sysDbPath();
    // Must run before the existence test, or a finished replacement lying beside the empty name
    // would be passed over and the user asked about a backup.
    finishInterruptedReplace(path);
    if (!QFileInfo::exists(path))
        return offerBackupOrNew(QStringLiteral("找不到系统数据库 ") + shownPath(path) + kWhatItHolds + QStringLiteral("。"));
    try {
        checkWhole(path);
        return true;
    } catch (const dao::DaoError& e) {
        if (e.isLock()) return true;        // 别的程序正用着（只读的账号）：不是损坏，照常
        // 它或它的日志的名字上放着链接、FIFO、文件夹：系统数据库没有坏，不换、不新建，说出那个名字
        if (e.number() == dao::err::NotOwnFile)
            return endWith(QStringLiteral("不能打开系统数据库 ") + shownPath(path) + kWhatItHolds + QStringLiteral("：\r")
                           + (QFileInfo(path).isSymLink() ? linkRefusal(path)
                                                          : e.description() + QStringLiteral("\r\r系统数据库没有改动。照上面说的办之后再启动本系统。"))
                           + QStringLiteral("程序将结束。"));
        if (!dao::isDamageError(e.number()))
            return offerBackupOrNew(QStringLiteral("不能打开系统数据库 ") + shownPath(path) + kWhatItHolds + QStringLiteral("：\r")
                                    + QString::number(e.number()) + '\r' + e.description());
    }
    // Only a damage error gets this far; success and the other errors have returned above.
    try {
        const Repaired r = repair();
        // If the report has nothing to tell and no table needed its start rows, the start goes on
        // without a message.
        if (r.report.toTell() || !r.refilled.isEmpty())
            ui::msgbox(repairedMessage(r), ui::vbOKOnly | ui::vbExclamation, ui::kPromptTitle);
        return relock();
    } catch (const dao::DaoError& e) {
        return offerBackupOrNew(QStringLiteral("系统数据库 ") + shownPath(path) + kWhatItHolds + QStringLiteral("已损坏，修复不了：\r")
                                + QString::number(e.number()) + '\r' + e.description());
    }
}
