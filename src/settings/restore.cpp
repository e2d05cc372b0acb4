/*
 * Replaces the main database with a backup copy, and can also take staff rows out of a backup.
 * Both restore entries find the backup, get consent and call putBackupInPlace, which checks the
 * backup, takes sole use of the main database, prepares a copy beside it, swaps the files and puts
 * the old one back on failure. The interactive entry then ends the program, while the one for a
 * damaged database reports through its out parameters. Database errors travel as DaoError up to
 * those entries, and a database in use elsewhere is an ordinary result.
 */
#include "settings/restore.h"
#include "data/dbfile/compact.h"
#include "data/dbfile/dbbackup.h"
#include "data/dbfile/writerslost.h"
#include "data/schema.h"
#include "platform/dao/dao.h"
#include "platform/dao/files.h"
#include "platform/dao/presence.h"
#include "platform/folders.h"
#include "platform/newfile.h"
#include "platform/ui/prompt.h"
#include "platform/window/cursor.h"
#include "platform/window/signalend.h"
#include "shell/restoreoffer.h"
#include "shell/startup.h"
#include "shell/upgrade.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

namespace {

// 文件夹里的 korvi_back.bak（文件名不分大小写）；没有时为空
QString backupIn(const QString& folder)
{
    // Compares names from the listing instead of asking for one path, because the file system may
    // be case sensitive. The first match wins.
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        if (name.compare(QStringLiteral("korvi_back.bak"), Qt::CaseInsensitive) == 0) return platform::joinPath(folder, name);
    return {};
}

// 连同回滚日志（中断了的升级留下的日志不能进下一个副本）
dao::Database openReading(const QString& file)
{
    return dao::DBEngine().openDatabase(file, false, true, dao::Engine::defaultConnect());
}

// 是本系统的库：SQLite 的库，文件正是库头记的大小（补长的、稀疏的文件不是）；否则 3343，不看磁盘空间
void checkIsOurDatabase(const QString& file)
{
    // A size that differs from the header and an Unrecognised error both end at the throw below
    // with the same message. Other errors, such as a lock, pass through unchanged.
    try {
        dao::Database db = openReading(file);
        if (size_matches_header(db)) return;
    } catch (const dao::DaoError& e) {
        if (e.number() != dao::err::Unrecognised) throw;
    }
    throw dao::DaoError(dao::err::Unrecognised,
                        QStringLiteral("备份文件 '%1' 不是本系统的数据库，不能用它恢复。").arg(QDir::toNativeSeparators(file)));
}

// 能用数据库密码打开、通过检查，本程序的表都在（用到时才建的可以没有），且只有本程序建的对象（旧版本的也算），
// 月表只有结过帐的月份的、四种都在
void checkOpens(const QString& file)
{
    check_integrity(file);
    dao::Database db = openReading(file);
    check_database(db);
    schema::checkOwnObjects(db, QStringLiteral("main"));
    schema::checkProgramTables(db, QStringLiteral("main"));
    schema::checkMonthTables(db);
}

// 旧版本的备份用升级的步骤补成本版本的库（本版本的什么也不变）；返回升级没做的那一步的消息
QString upgradeCopy(const QString& file)
{
    // Exclusive and writable, unlike openReading, because the upgrade steps change the file. This
    // must therefore be the copy and not the user's backup.
    dao::Database db = dao::DBEngine().openDatabase(file, true, false, dao::Engine::defaultConnect());
    const QString leftOut = upgrade_main_copy(db);
    // Checked a second time because the upgrade may just have created or changed objects.
    schema::checkOwnObjects(db, QStringLiteral("main"));
    return leftOut;
}

// 恢复之后结束程序；恢复中收到了结束信号（注销、关机）时与别处一样以 128 + 信号结束
void endAfterRestore()
{
    // Signal 15 gives exit code 143.
    if (const int signal = platform::endSignal()) ui::endProgramInOrder(128 + signal);
    else ui::endProgram(0);
}

// 独自用主库：打得开时同别处一样（openAlone）；坏了打不开的库只取在用标记的排它锁（别的程序标记不了，也就打不开它）
class AloneOnMain {
public:
    explicit AloneOnMain(const QString& main)
    {
        try {
            db_ = dao::DBEngine().openAlone(main, dao::Engine::defaultConnect());
        } catch (const dao::DaoError& e) {
            if (!dao::isDamageError(e.number())) throw;
            // If the claim throws, the constructor fails and claimed_ stays empty, so there is
            // nothing to give back.
            dao::presence::claim(main);
            claimed_ = main;
        }
    }
    ~AloneOnMain()
    {
        // Empty when the normal exclusive open succeeded; db_ then holds the database and lets go
        // of it by itself.
        if (!claimed_.isEmpty()) dao::presence::yield(claimed_);
    }
    // A copy would give the same claim back twice.
    AloneOnMain(const AloneOnMain&) = delete;
    AloneOnMain& operator=(const AloneOnMain&) = delete;

private:
    dao::Database db_;
    QString claimed_;
};

void moveJournal(const QString& from, const QString& to)
{
    // SQLite finds a rollback journal by the database's file name, so the journal has to be
    // renamed along with its database.
    if (QFileInfo::exists(dao::journalOf(from))) QFile::rename(dao::journalOf(from), dao::journalOf(to));
}

// With Remove the old file is still set aside first, and is deleted once its replacement has
// passed the check.
enum class OldMain { Remove, KeepAsDamaged };
// InUse is a result and not an exception because nothing has been changed yet and the program can
// carry on.
enum class Placed { Done, InUse };

// 检查备份 bak，换到数据文件夹的主数据库的位置上。原来的主库删掉，或连同回滚日志改名留下（keptAs 得到新名字）；
// leftOut 得到升级没做的那一步的消息。别的电脑在用主库时什么也不动，为 InUse；失败时原来的主库放回原名并抛出
Placed putBackupInPlace(const QString& bak, const QString& dataFolder, OldMain old, QString* keptAs, QString* leftOut,
                        AsideKind kind = AsideKind::Damaged)
{
    const WorkFiles names(dataFolder);
    const QString &main = names.main, &leftAside = names.setAside, &incoming = names.incoming;
    const bool keep = old == OldMain::KeepAsDamaged;
    try {
        // Runs before the main database is touched, so a bad backup costs nothing.
        check_backup(bak);
        // Declared outside the inner try so that sole use lasts through the copy, the swap and the
        // final check.
        std::optional<AloneOnMain> held;
        try {
            held.emplace(main);
        } catch (const dao::DaoError& e) {
            if (!dao::isLockError(e.number())) throw;
            return Placed::InUse;
        }
        // 独占着主库才删：被中断的恢复留下的副本与日志先删掉，再看空间够不够
        dao::removeWithJournalOrThrow(leftAside);
        dao::removeWithJournalOrThrow(incoming);
        const qint64 need = QFileInfo(bak).size();
        check_writable_folder(dataFolder, need);
        const platform::Fd source = dao::openOwnFile(bak);     // 备份文件夹也是共享的：名字上换成的链接不跟着读
        platform::NewFile copy(incoming, platform::kOwnerOnly);      // 换上时才取得主库的写的人
        if (!copy.ok() || !copy.copyFrom(source.get()) || !copy.keep()) {
            // The reason is read first because the folder check may throw a clearer error of its
            // own. If it does not, this text goes into the error below.
            const QString why = copy.why();
            check_writable_folder(dataFolder, need);      // 多半是复制中空间用完了：说清楚
            throw dao::DaoError(dao::err::FileAccess, QStringLiteral("不能把 '%1' 复制到数据文件夹：%2")
                                                          .arg(QDir::toNativeSeparators(bak), why));
        }
        // The backup may have changed since the first check, so the bytes that will really be
        // installed are checked again.
        checkOpens(incoming);
        *leftOut = upgradeCopy(incoming);
        // 留着的原库一步就改成留着它的名字：中断时它已在那里，korvi_back.rrr 上只会是不必留着的原库（leftovers.h）。
        // 坏库的回滚日志跟着它（putInPlace 删掉原名下的日志）
        const QString aside = keep ? damaged_name(main, kind) : leftAside;
        try {
            // 独自用跟着换上的文件，检查完之前别的程序打不开它
            dao::putInPlace(incoming, main, aside, [&] {
                if (keep) moveJournal(main, aside);
            });
        } catch (...) {
            // If the set-aside name is gone, the database is back under its own name and its
            // journal has to follow. If the file is still there, the journal stays beside it.
            if (keep && !QFileInfo::exists(aside)) moveJournal(aside, main);     // 原库已放回原名
            throw;
        }
        try {
            check_integrity(main);     // 换上去的文件（本进程已有的连接还指着原来的文件）
            // The old database is given up only after the new one has passed its check under the
            // final name.
            if (keep) *keptAs = aside;
            else dao::removeWithJournalOrThrow(aside);
        } catch (...) {
            // The new file must go first, because QFile::rename does not overwrite an existing
            // file.
            QFile::remove(main);
            QFile::rename(aside, main);
            moveJournal(aside, main);
            throw;
        }
    } catch (const dao::DaoError&) {
        // Clears away the prepared copy after a failure at whatever step; the old main database
        // has been dealt with by the inner handlers.
        dao::removeWithJournal(incoming);
        throw;
    }
    return Placed::Done;
}

const QString kRestoring = QStringLiteral("恢复");
const QString kInUse = QStringLiteral("其他电脑正在使用数据库，不能恢复。\r\r请在其他电脑退出本系统后再恢复。");

QString reasonOf(const dao::DaoError& e) { return QString::number(e.number()) + '\r' + e.description(); }

} // namespace

bool resume_sjk(const QString& chosen, const QString& dataFolder)
{
    if (chosen.isEmpty()) return false;
    const QString bak = backupIn(QFileInfo(chosen).absolutePath());
    if (bak.isEmpty()) {
        ui::msgbox(QStringLiteral("恢复路径未输入，操作失败！"), ui::vbInformation, ui::kPromptTitle);
        return false;
    }
    // No is the default button, so pressing Enter by reflex does not start a restore.
    if (ui::msgbox(QStringLiteral("你确认要恢复数据吗？\r\r  请在恢复前关闭其它窗口;\r\r  恢复完成后需重新进入系统."),
                   ui::vbYesNo | ui::vbDefaultButton2 | ui::vbInformation, ui::kPromptTitle) != ui::vbYes)
        return false;
    if (!writers_kept_or_agreed(WorkFiles(dataFolder).main, kRestoring)) return false;

    platform::WaitCursor hourglass;
    QString leftOut, keptAs;
    try {
        // 运行中报过损坏的主库不删，改名留着
        const OldMain old = main_damage_seen() ? OldMain::KeepAsDamaged : OldMain::Remove;
        if (putBackupInPlace(bak, dataFolder, old, &keptAs, &leftOut) == Placed::InUse) {
            hourglass.release();
            ui::msgbox(kInUse, ui::vbInformation, ui::kPromptTitle);
            return false;
        }
        hourglass.release();
        // A skipped upgrade step is reported, but the restore still counts as done.
        if (!leftOut.isEmpty()) ui::msgbox(leftOut, ui::vbCritical, ui::kPromptTitle);
        ui::msgbox(QStringLiteral("数据恢复成功,系统将自动终止，请重新进入！"), ui::vbInformation, ui::kPromptTitle);
    } catch (const dao::DaoError& e) {
        hourglass.release();
        ui::msgbox(QStringLiteral("数据恢复失败,系统将自动终止，请重新进入！\r") + cause_in_words(reasonOf(e)), ui::vbInformation, ui::kPromptTitle);
    }
    // Reached after success and after failure alike, since connections opened earlier in this
    // process may still point at the file that was moved. The InUse case has already returned.
    endAfterRestore();
    return true;
}

bool restore_damaged_main(const QString& folder, const QString& dataFolder, AsideKind kind, QString* keptAs, QString* why)
{
    const QString bak = backupIn(folder);
    if (bak.isEmpty()) {
        *why = QStringLiteral("在指定的路径下不能找到备份文件，操作失败！");
        return false;
    }
    if (!writers_kept_or_agreed(WorkFiles(dataFolder).main, kRestoring)) {
        *why = QStringLiteral("选了不恢复，数据库没有改动。");
        return false;
    }
    platform::WaitCursor hourglass;
    QString leftOut;
    try {
        // The old database is kept here without asking main_damage_seen, unlike in resume_sjk.
        if (putBackupInPlace(bak, dataFolder, OldMain::KeepAsDamaged, keptAs, &leftOut, kind) == Placed::InUse) {
            *why = kInUse;
            return false;
        }
    } catch (const dao::DaoError& e) {
        *why = reasonOf(e);
        return false;
    }
    hourglass.release();
    if (!leftOut.isEmpty()) ui::msgbox(leftOut, ui::vbCritical, ui::kPromptTitle);
    return true;
}

void check_backup(const QString& bak)
{
    try {
        checkIsOurDatabase(bak);
        checkOpens(bak);
    } catch (const dao::DaoError& e) {
        // Only the damaged case gets new wording. Its number is kept, so callers can still tell it
        // apart.
        if (e.number() != dao::err::Damaged) throw;
        throw dao::DaoError(e.number(), QStringLiteral("备份文件 '%1' 已损坏，不能用它恢复。").arg(QDir::toNativeSeparators(bak)));
    }
}

int take_backup_staff(const QString& bak, const QString& salvaged)
{
    if (!QFileInfo(bak).isFile())
        throw dao::DaoError(dao::err::FileNotFound, QStringLiteral("在指定的路径下不能找到备份文件，操作失败！"));
    check_backup(bak);
    const QString columns = QStringLiteral("[工号],[姓名],[密码],[权限]");
    QList<dao::Params> rows;
    {
        // This block closes the backup before the transaction on the salvaged database begins; the
        // rows live on in memory.
        dao::Database backup = openReading(bak);
        dao::Recordset rs = backup.openRecordset(QStringLiteral("SELECT %1 FROM [员工信息]").arg(columns), dao::dbOpenSnapshot);
        // Field 0 is added twice: first as the value to insert, last for the NOT EXISTS test.
        for (; !rs.eof(); rs.moveNext()) rows.append({rs.field(0), rs.field(1), rs.field(2), rs.field(3), rs.field(0)});
    }
    int taken = 0;
    dao::Engine& engine = dao::DBEngine();
    engine.beginTrans();
    try {
        dao::Database db = engine.openDatabase(salvaged, true, false, dao::Engine::defaultConnect());
        // With 001 already present and a backup holding 001 and 002, only 002 is inserted and the
        // result is 1. A number repeated in the backup is taken once, because the second insert
        // finds the first.
        for (const dao::Params& row : rows)
            taken += db.execute(QStringLiteral("INSERT INTO [员工信息](%1) SELECT ?,?,?,? "
                                               "WHERE NOT EXISTS (SELECT 1 FROM [员工信息] WHERE [工号]=?)").arg(columns),
                                row);
        db.close();
        engine.commitTrans();
    } catch (...) {
        engine.rollback();
        throw;
    }
    return taken;
}
