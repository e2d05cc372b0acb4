/*
 * Leads the user through a damaged main database: offering a backup, taking staff rows back from
 * one, or telling what to do and ending the program. Candidate backups are searched newest first,
 * and the resulting BackupChoice carries both the chosen file and the reasons for the rejected
 * ones into the messages. Checking, restoring and copying staff are done by three registered
 * functions, which have to be set before the offers can work. The ending functions write the run
 * mark first, then show the box, then end the program.
 */
#include "shell/restoreoffer.h"
#include "data/db.h"
#include "data/dbfile/dbbackup.h"
#include "data/dbfile/leftovers.h"
#include "data/dbfile/repair_finish.h"
#include "platform/account.h"
#include "platform/dao/files.h"
#include "platform/folders.h"
#include "platform/newfile.h"
#include "platform/ui/prompt.h"
#include "shell/damagemark.h"
#include "shell/frmcheckdb.h"
#include "shell/frmenter.h"
#include "shell/runmark.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// This and the two accessors below hold functions set from outside. An empty one means nothing is
// registered, and callers test for that before calling, because calling an empty std::function
// throws.
DamagedMainRestore& damagedMainRestore()
{
    static DamagedMainRestore fn;
    return fn;
}

BackupCheck& backupCheck()
{
    static BackupCheck fn;
    return fn;
}

BackupStaffTake& backupStaffTake()
{
    static BackupStaffTake fn;
    return fn;
}

// without_damage_advice removes exactly this text, so a message must contain the constant
// unchanged for the removal to work. The messages here strip it because they give their own next
// steps.
const QString kAdvice = QStringLiteral(
    "\r\r主数据库已损坏。下次启动时本系统会检查整个数据库，用“数据整理”修复它；修复不了时，提供用备份恢复"
    "（要有“系统设置”权限的员工登录）。现在也可以用系统设置里的“恢复”放回一份备份，损坏的数据库改名留在数据文件夹里。");

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

// 整理没成、下次启动要再检查、修复的原因
QByteArray markFor(SjzlFault fault)
{
    // Faults without a mark of their own, such as NotOwnFile and Declined, fall to the general
    // mark for an unrepaired database.
    switch (fault) {
    case SjzlFault::InUse: return runmark::kRepairInUse;
    case SjzlFault::DiskFull: return runmark::kRepairDiskFull;
    case SjzlFault::NoAccess: return runmark::kRepairNoAccess;
    case SjzlFault::NoSetupStaff: return runmark::kRepairNoStaff;
    default: return runmark::kUnrepaired;
    }
}

// 只许文件的主人改名、删除的文件夹（粘滞位）里主库是别的账号的（这个账号换不了它）：那个账号；否则为空
QString mainOwnerElsewhere(const QString& dataFolder)
{
    const std::optional<uid_t> owner = dao::ownerOnlyHolder(WorkFiles(dataFolder).main);
    return owner ? platform::accountName(*owner) : QString();
}

// 整理、修复、恢复中断时留下的新库与副本（连同日志）里，这个账号在只许主人删除的文件夹里删不掉的：是哪个、怎么办。
// 主库在时它们总被删掉（leftovers.h），删除它们丢不了什么；放在一边的原库不算（主库坏了时它要放回）
QString leftoversHeldElsewhere(const QString& dataFolder)
{
    const WorkFiles n(dataFolder);
    // The text below promises that deleting the file loses nothing, which holds only while
    // something is at the main database's name. Without it, nothing is said.
    if (!platform::taken(n.main)) return {};
    QStringList lines;
    for (const QString& name : {n.compacted, dao::journalOf(n.compacted), n.incoming, dao::journalOf(n.incoming)}) {
        const std::optional<uid_t> owner = dao::ownerOnlyHolder(name);
        if (!owner) continue;
        lines << QStringLiteral("'%1' 是整理、修复或恢复中断时留下的文件，主数据库在，删除它本店的数据一点也不会少："
                                "请在账号 %2 下整理数据（整理之前会删掉它），或请管理员删除它。")
                     .arg(shown(name), platform::accountName(*owner));
    }
    return lines.join('\r');
}

// 粘滞位的文件夹里主库是账号 owner 的，这个账号换不掉它
QString ownerOnlyText(const QString& owner)
{
    return QStringLiteral("这个文件夹只许文件的主人改名、删除文件，数据库文件是账号 %1 的，这个账号（%2）换不掉它")
        .arg(owner, platform::thisAccount());
}

// Rounds up, so one byte over 1 MB is shown as 2 MB and the space asked for is not too small.
qint64 wholeMb(qint64 bytes) { return qint64(std::ceil(double(bytes) / (1024.0 * 1024.0))); }

QString timeText(const QDateTime& t) { return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// 取回员工信息时找备份的文件夹：设置里的备份文件夹；没设置时（新店，谁也登录不了去设置）数据文件夹与程序文件夹
QStringList staffBackupFolders()
{
    if (const QString folder = backup_folder(); !folder.isEmpty()) return {folder};
    QStringList folders{g_sjk_lj};
    // Compares the two as file locations and not as strings, so an installation with data and
    // program in one folder is not searched twice.
    if (QFileInfo(platform::programFolder()) != QFileInfo(g_sjk_lj)) folders << platform::programFolder();
    return folders;
}

// 备份文件查不过时说为什么：它或它的日志的名字上放着不是文件的东西（e 的说明），这个账号不能读它，或它读不出（已损坏或不完整）
QString whyUnreadable(const QString& file, const dao::DaoError& e)
{
    // This comes first because the error's own description already says what occupies the name.
    // Next, errno is read only after access has failed, so a stale value cannot be taken for a
    // missing permission. What remains is reported as unreadable.
    if (e.number() == dao::err::NotOwnFile) return e.description();
    if (::access(QFile::encodeName(file).constData(), R_OK) != 0 && errno == EACCES)
        return QStringLiteral("这个账号（%1）没有读这个文件的权限，请让这个账号能读它").arg(platform::thisAccount());
    return QStringLiteral("读不出（已损坏或不完整）");
}

// 文件通过恢复时的检查时为空；否则说它读不出（打不开、截短了、哪里坏了）
QString whyNotRestorable(const QString& file)
{
    try {
        backupCheck()(file);
        return {};
    } catch (const dao::DaoError& e) {
        return whyUnreadable(file, e);
    }
}

// 文件通过取回时的检查、里面有员工有“系统设置”权限时为空；否则说为什么不能从它取回员工：读不出，或没有这样的员工
QString whyNoSetupStaff(const QString& file)
{
    // The whole-file check runs before the file is opened to look at its staff, and an error from
    // either step becomes the reason for rejecting it. A readable file can still be refused for
    // having no employee who may change the settings.
    try {
        backupCheck()(file);
        dao::Database db = dao::DBEngine().openDatabase(file, false, true, dao::Engine::defaultConnect());
        return staff_can_set_up(db) ? QString() : QStringLiteral("员工信息里没有一个员工有“系统设置”权限");
    } catch (const dao::DaoError& e) {
        return whyUnreadable(file, e);
    }
}

using WhyNot = std::function<QString(const QString&)>;

// folders 里的备份新的在前，从第 from 份起第一份 whyNot 为空的；没有登记检查时什么也没有。整个文件地查大的备份要好一阵：
// 其间显示查的是哪一份（frmcheckdb）
BackupChoice firstUsable(const QStringList& folders, const WhyNot& whyNot, int from = 0)
{
    BackupChoice choice;
    // Both reasons used with this search call the registered check, so without one no file can be
    // judged and the choice stays empty.
    if (!backupCheck()) return choice;
    choice.unreadableFolders = unreadable_backup_folders(folders);
    const QList<FoundBackup> found = backups_newest_first(folders);
    // A widget needs a QApplication, so a program without one searches without showing progress.
    const bool screen = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    for (int i = from; i < found.size(); ++i) {
        const FoundBackup& b = found[i];
        std::unique_ptr<frmcheckdb> window;
        if (screen) {
            window = std::make_unique<frmcheckdb>(QStringLiteral("正在检查备份文件 %1（%2 备份）能不能用，大的文件要好一阵，请稍候。")
                                                      .arg(shown(b.path), timeText(b.written)));
            // The share counts the files before this one: with four backups the third, at index 2,
            // shows 50. The index is at most size - 1, so the bar stays below 100 while a file is
            // still being checked.
            window->setProgress(100 * i / int(found.size()));
            window->showPainted();
        }
        const QString why = whyNot(b.path);
        if (why.isEmpty()) {
            choice.file = b;
            // The position counts in the whole sorted list and not from the start of this search.
            // A caller can pass index + 1 as from to go on with the next older backup, as long as
            // the folders have not changed, since they are read again each time.
            choice.index = i;
            return choice;
        }
        // Rejected files are collected until one is accepted, so with a file chosen these are the
        // newer ones, which is what the messages call them.
        choice.passedOver.append({b, why});
    }
    return choice;
}

// 用来恢复整个主库的备份：备份文件夹里的
BackupChoice restoreSource() { return firstUsable({backup_folder()}, whyNotRestorable); }

// 取回员工信息的来处：备份新的在前，第一份有能设置的员工的；哪份也没有时，建店时的空数据库 korvi_back_EMP.mdb
// （程序文件夹里，与“清空所有数据”用的同一个：员工是建店时的）
BackupChoice staffSource()
{
    BackupChoice source = firstUsable(staffBackupFolders(), whyNoSetupStaff);
    // The empty database is tried only when no backup served. Without a registered check the
    // function also stops here, because whyNoSetupStaff would call it.
    if (source.file || !backupCheck()) return source;
    const QString empty = platform::programFile(QStringLiteral("korvi_back_EMP.mdb"));
    const QString why = whyNoSetupStaff(empty);
    const FoundBackup file{empty, QFileInfo(empty).lastModified()};
    if (why.isEmpty()) {
        source.file = file;
        // Lets the message texts say that these are the employees from when the shop was set up,
        // with the job numbers and passwords of that time.
        source.emptyDatabase = true;
    } else if (platform::taken(empty)) {
        source.passedOver.append({file, why});      // 在却用不了：说出来，不许诺它
    }
    return source;
}

// NoLogin and Failed are kept apart because only a failure has a text to show; a login that was
// given up needs no error message.
enum class Restored { Done, NoLogin, Failed };

// 有“系统设置”权限的员工登录后用 latest 换上主库，说明结果；运行中换上的结束程序。kind：主库是坏的还是修复后的
Restored restoreAfterLogin(const FoundBackup& latest, DamageMet where, QString* failed, AsideKind kind = AsideKind::Damaged)
{
    // The login is given the backup's path, and nothing is replaced until it has succeeded.
    if (frmenter::authorise_restore(latest.path).isEmpty()) return Restored::NoLogin;
    QString keptAs;
    if (!damagedMainRestore()(QFileInfo(latest.path).absolutePath(), g_sjk_lj, kind, &keptAs, failed)) return Restored::Failed;
    QString done = QStringLiteral("已用备份恢复数据。\r") + backup_line(latest);
    if (kind == AsideKind::Repaired)
        done += QStringLiteral("\r换下的修复后的数据库改名留在：") + shown(keptAs)
                + QStringLiteral("\r备份之后录入的数据（修复丢失的行除外）在这个修复后的数据库里，不在恢复的数据库里。");
    else
        done += QStringLiteral("\r换下的数据库改名留在：") + shown(keptAs) + QStringLiteral("\r备份之后录入的数据不在恢复的数据库里。");
    // A program already running has to start again after the main database was swapped, so the
    // notice is added before the box and the program ended after it. At start the function returns
    // Done and the start goes on with the restored file.
    if (where == DamageMet::Running) done += QStringLiteral("\r\r系统将自动终止，请重新进入！");
    ui::msgbox(done, ui::vbOKOnly | ui::vbInformation, ui::kPromptTitle);
    if (where == DamageMet::Running) ui::endProgram(0);
    return Restored::Done;
}

} // namespace

void set_damaged_main_restore(DamagedMainRestore restore) { damagedMainRestore() = std::move(restore); }

void set_backup_check(BackupCheck check) { backupCheck() = std::move(check); }

void set_backup_staff_take(BackupStaffTake take) { backupStaffTake() = std::move(take); }

const QString& damage_advice() { return kAdvice; }

QString without_damage_advice(QString text) { return text.remove(kAdvice); }

namespace {

// end_on_damaged_main；source：挑出的用来恢复的备份（restoreSource）
bool endOnDamagedMain(const QString& why, DamageMet where, const BackupChoice& source)
{
    // Written before the box opens, so that the next start knows of the damage even if the program
    // is killed while the message is showing.
    runmark::write(where == DamageMet::AtStart ? runmark::kUnrepaired : runmark::kDamaged);
    const QString folder = backup_folder();
    QString text = kDamagedMainEnds + '\r' + without_damage_advice(why)
                   + QStringLiteral("\r\r损坏的数据库原样留着：") + shown(mainDbPath());
    if (folder.isEmpty()) text += QStringLiteral("\r系统设置里没有备份文件夹。");
    else text += QStringLiteral("\r备份文件夹：") + shown(folder);
    if (source.file) {     // 放着能用的备份：不叫人再放一份
        text += '\r' + backup_line(*source.file) + passed_over_lines(source, QStringLiteral("\r比它新的备份不能用：\r"))
                + QStringLiteral("\r\r再启动本系统时会再检查数据库，提供用这份备份恢复（要有“系统设置”权限的员工登录）。");
    } else {
        // Said only when no file was rejected and no folder was closed to this account; otherwise
        // a backup may well be there, and the lines added next explain the matter.
        if (!folder.isEmpty() && saw_no_backup(source)) text += QStringLiteral("（里面没有备份文件 korvi_back.bak）");
        text += passed_over_lines(source, QStringLiteral("\r里面的备份都不能用来恢复：\r"));
        text += QStringLiteral("\r\r有别处的备份时，把它的 korvi_back.bak 复制到");
        text += folder.isEmpty() ? QStringLiteral("数据文件夹 ") + shown(g_sjk_lj) + QStringLiteral("，改名为 korvi_back.mdb（先把损坏的 korvi_back.mdb 改名留着）。")
                                 : QStringLiteral("备份文件夹里，再启动本系统，启动时会提供用它恢复。");
    }
    ui::msgbox(text, ui::vbOKOnly | ui::vbInformation, ui::kPromptTitle);
    ui::endProgram(1);
    return false;
}

} // namespace

// Makes its own search. offer_backup_restore passes on the choice it already has, so that large
// backups are not checked a second time when the user declines.
bool end_on_damaged_main(const QString& why, DamageMet where) { return endOnDamagedMain(why, where, restoreSource()); }

bool offer_backup_restore(const QString& why, DamageMet where)
{
    const BackupChoice source = restoreSource();
    // With no usable backup or nothing registered to restore it, there is nothing to offer, and
    // the program ends with instructions instead.
    if (!source.file || !damagedMainRestore()) return endOnDamagedMain(why, where, source);
    const QString offer = QStringLiteral("主数据库已损坏，数据整理不能修复它：\r") + without_damage_advice(why)
                          + QStringLiteral("\r\r可以用备份恢复数据：\r") + backup_line(*source.file)
                          + passed_over_lines(source, QStringLiteral("\r比它新的备份不能用：\r"))
                          + QStringLiteral("\r恢复后，备份之后录入的数据不在数据库里；损坏的数据库改名留在数据文件夹 ") + shown(g_sjk_lj)
                          + QStringLiteral(" 里。\r\r要用这份备份恢复吗？（要有“系统设置”权限的员工登录）");
    if (ui::msgbox(offer, ui::vbYesNo | ui::vbQuestion, ui::kPromptTitle) != ui::vbYes) return endOnDamagedMain(why, where, source);
    QString failed;
    // Only a finished restore lets the caller go on. A missed login and a failure both end the
    // program, the latter with its cause added to the original reason.
    switch (restoreAfterLogin(*source.file, where, &failed)) {
    case Restored::Done: return true;
    case Restored::NoLogin: return endOnDamagedMain(why, where, source);
    case Restored::Failed: return endOnDamagedMain(why + QStringLiteral("\r\r用备份恢复没有成功：\r") + failed, where, source);
    }
    return false;
}

// Here the main database has been repaired and can be used, so true is returned whatever the
// answer: declining, a missed login or a failed restore all continue with it. Without a backup or
// a registered restore only the loss is told.
bool offer_backup_after_loss(const QString& lost)
{
    const std::optional<FoundBackup> latest = latest_backup(backup_folder());
    if (!latest || !damagedMainRestore()) {
        ui::msgbox(lost, ui::vbExclamation, ui::kPromptTitle);
        return true;
    }
    const QString ask = lost + QStringLiteral("\r\r要现在换上这份备份吗？（要有“系统设置”权限的员工登录；修复后的数据库改名为 "
                                              "korvi_back_修复后_<时间>.mdb 留着。选“否”用修复后的数据库接着启动）");
    // No is the default button, because Yes replaces a working database with older data.
    if (ui::msgbox(ask, ui::vbYesNo | ui::vbDefaultButton2 | ui::vbQuestion, ui::kPromptTitle) != ui::vbYes) return true;
    QString failed;
    if (restoreAfterLogin(*latest, DamageMet::AtStart, &failed, AsideKind::Repaired) == Restored::Failed)
        ui::msgbox(QStringLiteral("用备份恢复没有成功，接着用修复后的数据库：\r") + failed, ui::vbExclamation, ui::kPromptTitle);
    return true;
}

BackupChoice setup_staff_backup(const std::function<QString(const QString& file)>& whyNot, int from)
{
    // A file must first have an employee who can change settings; only then is the caller's own
    // test asked. The lambda may capture by reference because the search finishes before this
    // function returns.
    return firstUsable(staffBackupFolders(), [&](const QString& file) {
        const QString why = whyNoSetupStaff(file);
        return why.isEmpty() ? whyNot(file) : why;
    }, from);
}

// Expects text made of an error number, a carriage return and a description, and replaces a known
// number by words while still showing it in brackets. Anything in another form comes back
// unchanged.
QString cause_in_words(const QString& why)
{
    const qsizetype cut = why.indexOf('\r');
    bool isNumber = false;
    const int number = why.left(cut).toInt(&isNumber);
    // Both conditions matter. For "42" without a carriage return, cut is -1, left(-1) gives the
    // whole string and the number parses, yet there is no description to join, so the text is kept
    // as it is.
    if (cut < 0 || !isNumber) return why;
    QString words;
    switch (number) {
    case dao::err::DiskFull: words = QStringLiteral("磁盘空间不够"); break;
    case dao::err::PermissionDenied: words = QStringLiteral("没有权限"); break;
    case dao::err::FileAccess: words = QStringLiteral("不能建立、改名或写入文件"); break;
    case dao::err::ReadOnly: words = QStringLiteral("数据库文件只能读，不能写"); break;
    case dao::err::NotOwnFile: return why.mid(cut + 1);     // 它的话自己说出那里是什么
    default:
        // An unknown number keeps the full text, so the cause is not lost; the various lock errors
        // share one wording.
        if (!dao::isLockError(number)) return why;
        words = QStringLiteral("数据库正被其他电脑使用");
    }
    return words + QStringLiteral("（错误 %1）：").arg(number) + why.mid(cut + 1);
}

QString main_not_at_its_name(const QString& dataFolder)
{
    const QString main = WorkFiles(dataFolder).main;
    struct stat st {};
    // lstat looks at the name itself, so a symbolic link counts as something else even when it
    // leads to a regular file. A free name, or one that cannot be examined, also gives an empty
    // result, so text means that something other than a regular file was seen there.
    if (::lstat(QFile::encodeName(main).constData(), &st) != 0 || S_ISREG(st.st_mode)) return {};
    const QString text = QStringLiteral("本店的数据库已不在 '%1' 这个名字上（被移走、改了名或换掉了）：去掉那里的东西之后，请把数据库放回这个名字；"
                                        "没有它时，可以用备份恢复：把备份文件复制到数据文件夹，改名为 korvi_back.mdb")
                             .arg(shown(main));
    const std::optional<FoundBackup> latest = latest_backup(backup_folder());
    return latest ? text + QStringLiteral("。最新的备份：\r") + backup_line(*latest) : text + QStringLiteral("（备份文件夹里没有备份文件 korvi_back.bak）。");
}

QString backup_line(const FoundBackup& b)
{
    return QStringLiteral("备份文件：") + shown(b.path) + QStringLiteral("\r备份时间：") + timeText(b.written);
}

// Gives an empty string when there is nothing to report, so callers append it without testing. The
// head appears only with rejected files; the note on unreadable folders has its own heading and
// can stand alone.
QString passed_over_lines(const BackupChoice& choice, const QString& head)
{
    QStringList passed;
    for (const PassedOver& p : choice.passedOver)
        passed << QStringLiteral("    %1（%2 备份）：%3").arg(shown(p.file.path), timeText(p.file.written), p.why);
    QString lines = passed.isEmpty() ? QString() : head + passed.join('\r');
    if (!choice.unreadableFolders.isEmpty()) {
        lines += QStringLiteral("\r这个账号（%1）没有读这些文件夹的权限，里面的备份没有查（请让这个账号能读它们）：").arg(platform::thisAccount());
        for (const QString& folder : choice.unreadableFolders) lines += QStringLiteral("\r    ") + shown(folder);
    }
    return lines;
}

// Meaningful only when no backup was chosen: if the very first one is accepted, both lists may be
// empty as well and this is true although a backup was found.
bool saw_no_backup(const BackupChoice& choice) { return choice.passedOver.isEmpty() && choice.unreadableFolders.isEmpty(); }

// True means that rows were taken over and *said was filled, so said must not be null. No source,
// a refusal, a missed login and a database error all give false and leave *said untouched.
bool take_staff_from_backup(const QString& salvaged, QString* said)
{
    const BackupChoice source = staffSource();
    if (!source.file || !backupStaffTake()) return false;
    const FoundBackup& from = *source.file;
    QString ask = QStringLiteral("主数据库已损坏，员工信息表坏了：修复后的数据库里别的数据都在，只是没有一个有“系统设置”权限的员工，"
                                 "谁也不能登录设置本系统。\r\r");
    if (source.emptyDatabase)
        ask += (saw_no_backup(source) ? QStringLiteral("没有找到有员工信息的备份。")
                                            : passed_over_lines(source, QStringLiteral("找到的备份都不能取回员工信息：\r")) + '\r')
               + QStringLiteral("可以从建店时的空数据库取回员工信息：\r文件：") + shown(from.path)
               + QStringLiteral("\r只取员工信息表的行，别的数据都用修复后的数据库的。取回的是建店时的员工：登录用建店时的工号与密码，"
                                "建店之后新加的员工、改过的密码与权限都不在里面。"
                                "\r\r要从它取回员工信息吗？（要用建店时有“系统设置”权限的工号与密码登录）");
    else
        ask += QStringLiteral("可以从备份取回员工信息：\r") + backup_line(from)
               + passed_over_lines(source, QStringLiteral("\r比它新的备份不能用：\r"))
               + QStringLiteral("\r只取员工信息表的行，别的数据（备份之后录入的单据）都用修复后的数据库的。"
                                "\r\r要从这份备份取回员工信息吗？（要有“系统设置”权限的员工按备份的员工表登录）");
    if (ui::msgbox(ask, ui::vbYesNo | ui::vbQuestion, ui::kPromptTitle) != ui::vbYes) return false;
    // The repaired database has no employee who could pass this login, so the file the staff come
    // from is used for it.
    if (frmenter::authorise_restore(from.path).isEmpty()) return false;
    int taken = 0;
    try {
        // Runs only after consent and login. A DaoError is shown here and becomes false; other
        // exceptions pass through to the caller.
        taken = backupStaffTake()(from.path, salvaged);
    } catch (const dao::DaoError& e) {
        ui::msgbox(QStringLiteral("不能从备份取回员工信息：\r") + QString::number(e.number()) + '\r' + e.description(),
                   ui::vbExclamation, ui::kPromptTitle);
        return false;
    }
    if (source.emptyDatabase)
        *said = QStringLiteral("员工信息表坏了，已从建店时的空数据库 %1 取回 %2 个员工，别的数据都用修复后的数据库的。"
                               "\r登录用建店时的工号与密码；建店之后新加的员工、改过的密码与权限不在里面，请登录后在 系统设置 里重新做。")
                     .arg(shown(from.path))
                     .arg(taken);
    else
        *said = QStringLiteral("员工信息表坏了，已从备份取回 %1 个员工，别的数据都用修复后的数据库的。\r").arg(taken) + backup_line(from)
                + QStringLiteral("\r备份之后对员工做的修改（新加的员工、改过的密码与权限）不在里面，请在 系统设置 里重新做。");
    *said += passed_over_lines(source, QStringLiteral("\r这些备份不能用，请检查备份：\r"));
    return true;
}

namespace {

// 建店时的空数据库在却用不了（passed_over_lines 已说为什么）
bool emptyPassedOver(const BackupChoice& source)
{
    const QString empty = platform::programFile(QStringLiteral("korvi_back_EMP.mdb"));
    // The paths compare equal because staffSource builds its path from the same call and file
    // name; change the name in both places together.
    return std::ranges::any_of(source.passedOver, [&](const PassedOver& p) { return p.file.path == empty; });
}

} // namespace

bool end_without_setup_staff(const QString& keptAs, const QString& why)
{
    // The mark goes first here too, so that the next start repairs again and can offer the staff
    // recovery, even if this box is never closed.
    runmark::write(runmark::kRepairNoStaff);
    const QString folder = backup_folder();
    QString text = kDamagedMainEnds + '\r' + without_damage_advice(why) + QStringLiteral("\r\r损坏的数据库原样留着：") + shown(mainDbPath());
    if (!keptAs.isEmpty())
        text += QStringLiteral("\r修复后的数据库（除了员工信息，别的数据都在）留在：") + shown(keptAs);
    const QStringList folders = staffBackupFolders();
    const BackupChoice source = staffSource();
    text += passed_over_lines(source, QStringLiteral("\r\r这些备份不能取回员工信息：\r"));
    // The empty database does not count as a backup here, so with only that available the text
    // still asks for a real one, which may hold newer employees.
    if (source.file && !source.emptyDatabase)     // 放着能用的备份：不叫人再放一份
        text += QStringLiteral("\r\r可以取回员工信息的备份：\r") + backup_line(*source.file)
                + QStringLiteral("\r再启动本系统：启动时会再修复数据库，提供从这份备份取回员工信息（要有“系统设置”权限的员工按备份的员工表登录）。");
    else
        text += (saw_no_backup(source) ? QStringLiteral("\r\r把一份备份文件") : QStringLiteral("\r\r把另一份备份文件"))
                + QStringLiteral(" korvi_back.bak（旧的也行：只从它取员工信息）放进")
                + (folder.isEmpty() ? QStringLiteral("数据文件夹 ") + shown(folders.front())
                                          + (folders.size() > 1 ? QStringLiteral(" 或程序文件夹 ") + shown(folders.back()) : QString())
                                    : QStringLiteral("备份文件夹 ") + shown(folder))
                + QStringLiteral("，再启动本系统：启动时会再修复数据库，提供从备份取回员工信息（要有“系统设置”权限的员工按备份的员工表登录）")
                + (emptyPassedOver(source) ? QStringLiteral("。")
                                           : QStringLiteral("；没有备份时提供从程序文件夹里建店时的空数据库 korvi_back_EMP.mdb 取回建店时的员工。"));
    text += QStringLiteral("数据库用起来之后，留着的修复后的数据库可以删除。");
    ui::msgbox(text, ui::vbOKOnly | ui::vbExclamation, ui::kPromptTitle);
    ui::endProgram(1);
    return false;
}

QString passing_fault_advice(SjzlFault fault, const QString& dataFolder)
{
    switch (fault) {
    case SjzlFault::InUse:
        return QStringLiteral("其他电脑正在使用数据库。请在其他电脑上退出本系统。");
    case SjzlFault::DiskFull: {
        // The size of the present main database serves as the estimate for the copy. A missing
        // file has size 0, which leads to the second wording below.
        const qint64 need = QFileInfo(platform::joinPath(dataFolder, QStringLiteral("korvi_back.mdb"))).size();
        const QStorageInfo disk(dataFolder);
        // An invalid disk or a negative answer counts as no free space, so the subtraction below
        // cannot ask for more than the whole copy.
        const qint64 free = disk.isValid() ? std::max<qint64>(disk.bytesAvailable(), 0) : 0;
        const QString where = QStringLiteral("数据文件夹所在的磁盘 ") + shown(disk.isValid() ? disk.rootPath() : dataFolder);
        const QString why = QStringLiteral("（修复、整理要写一份与数据库一样大的副本：数据库 %1 MB，磁盘上现在可用 %2 MB）")
                                .arg(wholeMb(need))
                                .arg(free / (1024 * 1024));
        // For a database of 10.5 MB and 4.7 MB free, the text shows 11 and 4 and asks for 6 more,
        // from 5.8 rounded up. If enough is free by now, space may have been released since the
        // fault, and the user is only asked to make sure of it.
        if (need > free)
            return QStringLiteral("请在%1 上腾出至少 %2 MB 的空间").arg(where).arg(wholeMb(need - free)) + why + QStringLiteral("。");
        return QStringLiteral("请确认%1 上有至少 %2 MB 的可用空间").arg(where).arg(wholeMb(need)) + why + QStringLiteral("。");
    }
    case SjzlFault::NoAccess: {
        // Up to three causes are joined: leftovers held by other accounts, a folder that cannot be
        // written, and a main file owned by someone else. When neither ownership case applies, the
        // folder text is used, so the advice is not empty.
        const QString owner = mainOwnerElsewhere(dataFolder);
        QString advice = leftoversHeldElsewhere(dataFolder);
        // 能写的粘滞位文件夹里只是删不掉、换不掉别的账号的文件：那时“不能写这个文件夹”不对，不说
        if ((owner.isEmpty() && advice.isEmpty()) || ::access(QFile::encodeName(dataFolder).constData(), W_OK | X_OK) != 0)
            advice = QStringLiteral("本系统不能在数据文件夹 %1 里建立、改名或写入文件。请让这个账号（%2）能写入这个文件夹与里面的数据库文件。")
                         .arg(shown(dataFolder), platform::thisAccount())
                     + (advice.isEmpty() ? QString() : QStringLiteral("\r") + advice);
        if (!owner.isEmpty())
            advice += (advice.isEmpty() ? QString() : QStringLiteral("\r")) + ownerOnlyText(owner)
                      + QStringLiteral("：请管理员把数据库文件交给这个账号（账号 %1 自己换得掉它）。").arg(owner);
        return advice;
    }
    // 上面说了那个名字上是什么、怎么办（去掉它，或请管理员开启硬链接保护）：不另出主意
    case SjzlFault::NotOwnFile: return QStringLiteral("请照上面说的办。");
    // 问过换上的库谁写不了、选了不修复：数据库的主人修复时换上的库仍是它的
    case SjzlFault::Declined: {
        struct stat st {};
        const QString declined = QStringLiteral("修复没有做（选了“否”）。");
        // If the owner cannot be found out or is this very account, naming another account would
        // not help, so only the refusal is stated.
        if (::stat(QFile::encodeName(WorkFiles(dataFolder).main).constData(), &st) != 0 || st.st_uid == ::geteuid()) return declined;
        return declined + QStringLiteral("在账号 %1（数据库的主人）下启动本系统时，修复换上的数据库仍是它的。").arg(platform::accountName(st.st_uid));
    }
    default: return {};
    }
}

bool end_on_passing_fault(SjzlFault fault, const QString& why)
{
    // Records the particular fault before the box appears, so the reason is kept for the next
    // start.
    runmark::write(markFor(fault));
    // The owner is looked up only for NoAccess; for other faults it stays empty, and the closing
    // text simply asks for another start.
    const QString owner = fault == SjzlFault::NoAccess ? mainOwnerElsewhere(g_sjk_lj) : QString();
    // 记号记下了时只说会怎样（主库的账号下次启动时修复），不另出主意
    const bool marked = !owner.isEmpty() && damagemark::found(g_sjk_lj);
    QString text = QStringLiteral("主数据库已损坏，现在不能修复它：\r") + cause_in_words(without_damage_advice(why)) + QStringLiteral("\r\r")
                   + (marked ? ownerOnlyText(owner) + QStringLiteral("。") : passing_fault_advice(fault, g_sjk_lj))
                   + QStringLiteral("\r\r数据库没有改动，损坏的数据库原样留着。");
    // Three endings follow: without a foreign owner any restart will do; with an owner and a
    // damage mark, the next start under that account repairs; with an owner but no mark, a check
    // there cannot be promised, so the text asks for the mark's name to be cleared.
    if (owner.isEmpty())
        text += QStringLiteral("然后再启动本系统，启动时会检查并修复数据库。");
    else if (marked)   // 下次哪个账号启动都检查，换得掉主库的账号修复
        text += QStringLiteral("下次在能换掉它的账号（%1）下启动本系统时，哪台电脑都一样，会检查并修复数据库。").arg(owner);
    else
        text += QStringLiteral("本系统记不下数据库已损坏（数据文件夹里的记号 %1 建不了，也许被别的账号的文件占着）："
                               "账号 %2 下次启动本系统时不一定检查数据库。请让管理员删除 %1。")
                    .arg(shown(damagemark::path(g_sjk_lj)), owner);
    text += QStringLiteral("程序将结束。");
    ui::msgbox(text, ui::vbOKOnly | ui::vbExclamation, ui::kPromptTitle);
    ui::endProgram(1);
    return false;
}

// Only builds the text, so it can be used without opening a box; the lines about remade parts are
// simply added at the end.
QString repaired_without_loss_text(const QString& keptAs, const QStringList& remade)
{
    return QStringLiteral("磁盘上的主数据库文件损坏了，已修复，没有丢失任何数据；损坏的文件留在 %1（用不着时可以删除）。").arg(shown(keptAs))
           + remade_lines(remade);
}

void tell_repaired_without_loss(const QString& keptAs, const QStringList& remade)
{
    // An empty name means no damaged file was put aside, so there is nothing to announce.
    if (keptAs.isEmpty()) return;
    ui::msgbox(repaired_without_loss_text(keptAs, remade), ui::vbOKOnly | ui::vbInformation, ui::kPromptTitle);
}
