/*
 * Carries the program from claiming its folder to opening the alert windows after login.
 * single_instance takes the lock and, through note_session_start, reads the run mark left by the
 * last session into g_lastMark and g_lastEndedCleanly. locate_main_db then settles g_sjk_lj, which
 * test_open_main and load_cached_lists depend on; those two loop over the same repair_or_end until
 * the main database reads without damage or the program ends. g_wholeChecked and g_damageSeen
 * collect what this run learned about the file, and clear_session_mark turns them into the mark
 * the next start will find.
 */
#include "shell/startup.h"
#include "common/printlayouts.h"
#include "data/dbfile/compact.h"
#include "data/db.h"
#include "data/dbfile/repair_finish.h"
#include "data/dbfile/repairid.h"
#include "data/lists_ck.h"
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "data/lists_kjkm.h"
#include "data/lists_lb.h"
#include "data/lists_wldw.h"
#include "data/lists_wldwlb.h"
#include "data/lists_yg.h"
#include "data/lists_yhzh.h"
#include "data/lists_ywy.h"
#include "data/settings_htxtsz.h"
#include "data/settings_xtxx.h"
#include "platform/dao/bytelock.h"
#include "platform/dao/holdvfs.h"
#include "platform/folders.h"
#include "platform/grid/flexgrid.h"
#include "platform/newfile.h"
#include "platform/ui/prompt.h"
#include "platform/window/registry.h"
#include "platform/window/signalend.h"
#include "platform/window/application.h"
#include "platform/window/cursor.h"
#include "shell/damagemark.h"
#include "shell/frm_find_db.h"
#include "shell/frmcheckdb.h"
#include "shell/frmrepairdb.h"
#include "shell/lossreport.h"
#include "shell/restoreoffer.h"
#include "shell/runmark.h"
#include "shell/setupright.h"
#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool g_lastEndedCleanly = true;
runmark::Found g_lastMark;        // 这次启动时记号上看到的

// 主库在，只是别的电脑正独自用着：不是数据库连接的问题
bool inExclusiveUse()
{
    ui::msgbox(QStringLiteral("其他电脑正在独自使用数据库（结帐、恢复、整理或清空数据），现在不能进入本系统。\r\r请稍后再启动本系统。"),
               ui::vbOKOnly | ui::vbInformation, ui::kPromptTitle);
    ui::endProgramInOrder(1);    // 不是库的问题：这次不算没有正常结束
    return false;
}

bool cannotOpen(const QString& why = QStringLiteral("不能打开数据库，请检查系统设置中的数据库连接。"))
{
    ui::msgbox(why, ui::vbOKOnly, ui::kPromptTitle);
    ui::endProgram(1);
    return false;
}

void clearText(QWidget* w)
{
    // qobject_cast gives null for a null pointer, so open_alerts can pass a findChild result
    // straight in: a window without that control is simply left alone.
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->clear();
    else if (auto* c = qobject_cast<QComboBox*>(w)) c->setEditText(QString());
    else if (auto* l = qobject_cast<QLabel*>(w)) l->clear();
}

// 缓存列表与设置；两个设置表读不出时为假
bool load_lists()
{
    load_ygxx();
    // Without the two settings tables the start cannot go on, so the remaining lists are not read.
    // The loaders below report nothing back here; damage they meet is picked up by
    // load_cached_lists.
    if (!load_xtsz() || !load_htxtsz()) return false;
    load_splb();
    load_khlb();
    load_gyslb();
    load_wldwlb();
    load_kjkm();
    load_khxx();
    load_ywyxx();
    load_gysxx();
    load_wldwxx();
    load_ckxx();
    load_hjhxx();
    load_jhd_dysz();
    load_pfd_dysz();
    load_zcd_dysz();
    load_yj_dysz();
    load_yhzh();
    return true;
}

// 上一次没有正常结束时，这一次整个检查过主库之后才清掉运行的记号（没检查就结束的启动把它留着）；
// 这次运行中主库报了损坏时也留着，下一次启动整个检查
bool g_wholeChecked = false;
// Set by note_damage and cleared by note_whole_file_sound. It is kept apart from g_wholeChecked
// because damage can turn up after a check that passed, and then it has to win when the mark is
// written at the end.
bool g_damageSeen = false;

QString note_damage(const QString& path)
{
    // Canonical paths are compared, so the main database is recognised even when it was opened
    // through a link or a differently written path. Damage in another file, or before a data
    // folder is known, sets no flag and returns no advice.
    if (g_sjk_lj.isEmpty() || QFileInfo(path).canonicalFilePath() != QFileInfo(mainDbPath()).canonicalFilePath())
        return {};
    g_damageSeen = true;
    damagemark::leave(g_sjk_lj);
    return damage_advice();
}

// 正常结束：清空记号；遇到了损坏时记下它（下次启动说出原因）；该整个检查而没检查完时留着
void clear_session_mark()
{
    // Three outcomes. Damage seen in this run writes kDamaged, even after an earlier whole check.
    // Otherwise a clean last session or a finished check empties the mark. With neither, for
    // example after a crash followed by a start that was ended before its check was done, nothing
    // is written and the old mark stays for the next start.
    if (g_damageSeen) runmark::write(runmark::kDamaged);
    else if (g_lastEndedCleanly || g_wholeChecked) runmark::write({});
}

bool note_session_start()
{
    // A static initialiser runs once per process, so the end handler and damage listener are
    // registered a single time although single_instance can be called again after the system
    // database was replaced.
    static const bool registered = [] {
        ui::atCleanEnd(clear_session_mark);
        dao::setDamageListener(note_damage);
        return true;
    }();
    (void)registered;
    const QString path = runmark::path();
    static QString seen;
    // A repeated call for the same mark keeps the first reading. Opening the mark again would
    // overwrite g_lastMark and reset g_wholeChecked, and the record of how the previous session
    // ended would be lost. A changed path, from another program folder, does start over.
    if (path == seen) return true;
    seen = path;
    g_wholeChecked = false;
    g_lastMark = runmark::open();
    g_lastEndedCleanly = g_lastMark.cleanEnd();
    return true;
}

// 查出了损坏的主库：修复（不压缩，坏库留着，见 SjzlRepair），其间显示修复的窗口与进度，直到有了结果（结果的消息之前关掉）；
// 第二个启动的程序从运行记号看出在修复。修复后的库里没有能设置的员工时从备份取回（staffTaken 得到要说的）。
// 修复不了时记号改回原来的（结束的一步再写上原因）
bool repair_showing_progress(QString& why, QString& lost, SjzlOutcome& outcome, QString& staffTaken)
{
    const QByteArray mark = runmark::written();
    runmark::write(runmark::kRepairing);
    std::unique_ptr<frmrepairdb> window;
    // Widgets need a QApplication; under a plain QCoreApplication window stays null, which is why
    // both callbacks below test it. doEvents lets the window paint before the repair occupies this
    // thread.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        window = std::make_unique<frmrepairdb>();
        window->show();
        platform::doEvents();
    }
    SjzlRepair repair{true,
                      [&](const SjzlProgress& p) {
                          if (window) window->setProgress(p);
                      },
                      [&](const QString& salvaged) {
                          if (window) window->hide();    // 问与登录的窗口不压在它下面
                          const bool taken = take_staff_from_backup(salvaged, &staffTaken);
                          if (window) window->show();
                          return taken;
                      }};
    const bool repaired = make_sjzl(false, {}, SjzlFailure::Return, &why, &lost, repair, &outcome);
    window.reset();
    runmark::write(repaired ? runmark::kRunning : mark);     // 修复好的库整个检查过
    return repaired;
}

// 修复好了：丢了数据（或员工从备份取回了）时存下说明再说（tell_new_loss_report）；什么也没丢时一行说明坏了的文件在哪里。
// 修复了的库还有没看完的说明（earlier；读不出的说有这么一份）时先说它，存在新的说明里，这次什么也没丢时也一样。
// 这个账号读不了的说明（earlier.kept）只在丢了数据的消息框里先说，不存（它留着，以后启动时再说）
bool after_repair(const QString& lost, const SjzlOutcome& outcome, const QString& staffTaken, const EarlierLoss& earlier)
{
    if (lost.isEmpty() && staffTaken.isEmpty() && earlier.told.isEmpty()) {
        tell_repaired_without_loss(outcome.keptAs, outcome.remade);
        return true;
    }
    // Going back to a backup is suggested only when the staff were not already taken from one. If
    // nothing was lost this time but an earlier report is still unread, report.lost first gets the
    // "nothing lost" text, and with_earlier then joins the old report to it, so neither hides the
    // other.
    LossReport report{staffTaken, lost, outcome.backupWorth && staffTaken.isEmpty(), QDateTime::currentDateTime(), outcome.repairId};
    if (lost.isEmpty() && staffTaken.isEmpty())
        report.lost = repaired_without_loss_text(outcome.keptAs, outcome.remade);
    else if (lost.isEmpty())    // 只丢了员工、又取回了：说坏了的文件在哪里，与重建了的一行表
        report.staff += QStringLiteral("\r损坏的数据库文件保留为 %1。").arg(QDir::toNativeSeparators(outcome.keptAs))
                        + remade_lines(outcome.remade);
    if (!earlier.told.isEmpty()) report = with_earlier(report, earlier);
    return tell_new_loss_report(g_sjk_lj, report, earlier);
}

// 损坏或不认识的主库：静默整理；修复因为一会儿就过去的原因（其他电脑在用、磁盘满、文件夹写不了）没成时说怎么办并结束，
// 下次启动再修复；修复后没有能设置的员工又没从备份取回时说怎样接着做并结束；整理失败、整理过 kRepairRounds 次仍不行时
// 提供用备份恢复（不要、恢复不了时已说明并结束）。为真时主库换过了，再试失败的那一步
bool repair_or_end(const dao::DaoError& e, int repairs)
{
    damagemark::leave(g_sjk_lj);    // 修复不成时下次启动（哪个账号、哪台电脑都一样）再检查、修复
    QString why = QString::number(e.number()) + '\r' + e.description();
    // With kRepairRounds = 2, counter values 0 and 1 try a repair, 2 goes straight to the backup
    // offer, and 3 ends the program, because by then a restored backup has failed too. A repair
    // that fails for a lasting reason at 0 or 1 also falls through to the offer. Callers must
    // raise the counter on each retry, or this would never come to an end.
    if (repairs < kRepairRounds) {
        QString lost, staffTaken;
        SjzlOutcome outcome;
        // 修复换掉这份库（新的记号）之前，读出说它的、还没看完的说明
        const EarlierLoss earlier = earlier_loss(g_sjk_lj, repair_ids_of_file(mainDbPath()));
        if (repair_showing_progress(why, lost, outcome, staffTaken)) return after_repair(lost, outcome, staffTaken, earlier);
        // Passing causes and a declined repair end here, before the backup offer: the damaged file
        // may still be repairable at the next start, and swapping in an older backup would give up
        // newer data for nothing.
        if (sjzl_fault_passes(outcome.fault) || outcome.fault == SjzlFault::Declined) return end_on_passing_fault(outcome.fault, why);
        if (outcome.fault == SjzlFault::NoSetupStaff) return end_without_setup_staff(outcome.keptAs, why);
    }
    if (repairs > kRepairRounds) return end_on_damaged_main(why);     // 换上的备份也不行：不再兜圈子
    return offer_backup_restore(why, DamageMet::AtStart);
}

// 读遍整个主库（rows：连索引与行是否相符），其间显示检查的窗口（说为什么检查：reason）；第二个启动的程序从运行记号看出在检查。收到结束信号时
// 打断检查，为假（记号留着，下次再检查）。记号的位置被占了时检查完说出来
bool check_whole_file(dao::Database& db, const QString& reason, CheckRows rows)
{
    runmark::write(runmark::kChecking);
    std::unique_ptr<frmcheckdb> window;
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        window = std::make_unique<frmcheckdb>(reason);
        window->show();
        platform::doEvents();
    }
    // If check_database throws, kRunning is not written and the unique_ptr closes the window while
    // the error travels to the catch in test_open_main. The mark then still says kChecking until
    // the repair writes its own.
    const bool done = check_database(
        db,
        [&](int percent) {
            if (window) window->setProgress(percent);
            return platform::endSignal() == 0;
        },
        rows);
    if (!done) return false;
    runmark::write(runmark::kRunning);
    window.reset();
    const QString blocked = blocked_mark_message(g_lastMark);
    if (!blocked.isEmpty()) ui::msgbox(blocked, ui::vbOKOnly | ui::vbExclamation, ui::kPromptTitle);
    return true;
}

} // namespace

bool last_session_ended_cleanly() { return g_lastEndedCleanly; }

void note_whole_file_sound()
{
    (void)dao::holdvfs::takeForeignRollback(mainDbPath());     // 回滚进来的也查过了
    // The memory flags and the mark in the data folder have to change together: main_damage_seen
    // looks at both g_damageSeen and the folder mark, so leaving either behind would keep
    // reporting damage that is gone.
    g_wholeChecked = true;
    g_damageSeen = false;
    damagemark::clear(g_sjk_lj);
}

bool main_damage_seen() { return g_damageSeen || damagemark::found(g_sjk_lj); }

bool single_instance()
{
    // 系统数据库上一个字节的锁（dao/bytelock.h）：持有的进程一结束（注销时被结束、被杀掉）就放开，
    // 别的账号的程序随后照样取得到。能写系统数据库的取排它锁；只能读的取共享锁，只读的彼此不拦
    static QString lockedPath;
    static int fd = -1;
    const QString path = sysDbPath();
    struct stat held {}, now {};
    // 还是锁着的那个文件（系统数据库换过时锁还在改了名的旧文件上）
    if (fd >= 0 && lockedPath == path && ::fstat(fd, &held) == 0 && ::stat(QFile::encodeName(path).constData(), &now) == 0
        && held.st_dev == now.st_dev && held.st_ino == now.st_ino)
        return true;
    if (fd >= 0) ::close(fd);   // 换了程序文件夹或系统数据库
    // From here until the new lock succeeds nothing is held. Setting fd to -1 makes a later call
    // try again instead of taking the remembered lockedPath as proof of a lock.
    fd = -1;
    lockedPath = path;
    const QByteArray native = QFile::encodeName(path);
    // A write lock needs a descriptor open for writing and a read lock one open for reading, so
    // the type has to follow whichever open succeeds.
    short type = F_WRLCK;
    // 名字上的链接不跟、FIFO 不等（随后打开库时说它）
    int file = ::open(native.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) {
        type = F_RDLCK;
        file = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    }
    if (file < 0) return note_session_start();   // 系统数据库打不开：下一步会说
    const int e = dao::lockByte(file, dao::kInstanceByte, type);
    if (e == 0) {
        fd = file;               // 一直开着，直到进程结束
        return note_session_start();
    }
    ::close(file);
    // POSIX allows either EAGAIN or EACCES for a lock held by someone else, so both lead to the
    // "already running" messages. Another code, such as ENOLCK, says nothing about a second
    // instance and is reported as a lock that cannot be tested.
    if (e != EAGAIN && e != EACCES) {
        // 锁测不了（磁盘不支持文件锁）：看不出有没有别的实例，不放行
        ui::msgbox(QStringLiteral("不能锁定系统数据库文件 '%1'（系统错误 %2），无法确认本系统没有在运行。"
                                  "请检查程序文件夹所在的磁盘是否支持文件锁。")
                       .arg(QDir::toNativeSeparators(path))
                       .arg(e),
                   ui::vbOKOnly | ui::vbCritical, ui::kPromptTitle);
        return false;
    }
    const QString folder = QDir::toNativeSeparators(platform::programFolder());
    // The mark belongs to the process holding the lock. It is only peeked at to choose the
    // message; g_lastMark and the mark itself are left as they are.
    const QByteArray mark = runmark::peek();
    const QString starting = QStringLiteral("柘岚销售管理系统-后台财务系统正在启动（程序文件夹：") + folder;
    if (mark == runmark::kChecking)
        ui::msgbox(starting + QStringLiteral("）：上次没有正常结束，它正在检查数据库，检查完后会显示登录窗口。请稍候。"),
                   ui::vbOKOnly | ui::vbInformation, ui::kPromptTitle);
    else if (mark == runmark::kRepairing)
        ui::msgbox(starting + QStringLiteral("）：数据库已损坏，它正在修复数据库，修复完后会说明结果。请稍候。"),
                   ui::vbOKOnly | ui::vbInformation, ui::kPromptTitle);
    else
        ui::msgbox(QStringLiteral("柘岚销售管理系统-后台财务系统已经在运行（程序文件夹：") + folder +
                       QStringLiteral("），请切换到它的窗口。"),
                   ui::vbOKOnly | ui::vbInformation, ui::kPromptTitle);
    return false;
}

void start_in_event_loop(std::function<bool()> start)
{
    // start is moved into the lambda because this function returns before the timer fires.
    // Exceptions are caught inside, since Qt does not support throwing them through its event
    // loop.
    QTimer::singleShot(0, [start = std::move(start)] {
        try {
            const bool started = start();
            if (platform::endSignal()) return;          // 主事件循环随即返回，按次序结束
            if (started && std::ranges::any_of(QApplication::topLevelWidgets(), [](QWidget* w) { return w->isVisible(); }))
                return;
            // Reached without a visible window: start returned true but left nothing on screen,
            // which ends with code 1, or it returned false after dealing with the matter itself,
            // which ends with 0.
            ui::endProgramInOrder(started ? 1 : 0);
        } catch (const std::exception& e) {
            platform::reportUnexpected(e);
            ui::endProgramInOrder(1);
        }
    });
}

void first_run_settings()
{
    load_xtxx();
    if (g_sc_yx != 1) return;
    g_sz_sjk_lj = platform::programFolder();
    // Cleared before saving, so the next start returns at the test above and keeps whatever data
    // folder has been chosen since.
    g_sc_yx = 0;
    save_xtxx();
    load_xtxx();
}

// 名字上有东西：不是普通文件的（命名管道、文件夹、链接）由打开它时说出是什么，不说找不到
bool main_db_found(const QString& folder)
{
    return platform::taken(platform::joinPath(folder, QStringLiteral("korvi_back.mdb")));
}

bool locate_main_db()
{
    g_sjk_lj = g_sz_sjk_lj;
    bool changed = false;
    // Each round trims the path, lets recover_compaction put an interrupted file back, and only
    // then looks for the database. In another order the user would be asked to find a file that
    // was merely lying under its temporary name. A newly chosen folder goes through the same
    // steps.
    for (;;) {
        if (g_sjk_lj.endsWith('/') || g_sjk_lj.endsWith('\\')) g_sjk_lj.chop(1);
        // 整理中断时放在一边的原库先放回；那个名字上不是本系统放的东西时说出来
        if (const QString note = recover_compaction(g_sjk_lj); !note.isEmpty())
            ui::msgbox(note, ui::vbOKOnly | ui::vbExclamation, ui::kPromptTitle);
        if (main_db_found(g_sjk_lj)) break;
        frm_find_db f;
        f.lbdbname->setText(QStringLiteral("korvi_back.mdb"));
        f.lbsoupath->setText(g_sjk_lj);
        ui::showModal(&f);
        if (f.ended() || platform::endSignal()) return false;
        g_sz_sjk_lj = g_sjk_lj;
        changed = true;
    }
    // Settings are saved after the loop, once the file has been found. Leaving the dialog returns
    // earlier, so a folder without a main database is not stored here.
    if (changed) {
        save_xtxx();
        load_xtxx();
    }
    return true;
}

bool test_open_main(bool wholeFile)
{
    bool lossAsked = false;     // 上次没有看完的说明，每次启动只问一次
    bool setupOffered = false;  // 谁也没有“系统设置”权限时的说明，每次启动只说一次
    // 数据文件夹里记着损坏（别的账号、别的电脑查出而没能修复的）：同样整个检查
    const bool marked = !wholeFile && damagemark::found(g_sjk_lj);
    for (int repairs = 0;; ++repairs) {
        bool usable = false;
        RepairIds file;
        try {
            // db lives only inside the try block. It is closed before the catch or the dialogs
            // below run, which matters because a repair or restored backup puts another file under
            // this name.
            dao::Database db = openMain();
            // 按别的账号的回滚日志回滚过（不一定是本店没做完的修改）：同样整个检查。热日志在第一次读时（取得读锁）回滚
            db.scalar(QStringLiteral("PRAGMA schema_version"));
            const std::optional<uid_t> rolledBack = dao::holdvfs::takeForeignRollback(mainDbPath());
            // 整理过的库整理时已整个检查过
            if ((wholeFile || marked || rolledBack) && repairs == 0) {
                // The reasons are tried in order of wholeFile, marked, rolledBack. *rolledBack is
                // reached only when the first two are false, and the enclosing condition then
                // guarantees that it holds a value.
                const QString reason = wholeFile ? whole_check_reason(g_lastMark) : marked ? damagemark::reason() : rolled_back_reason(*rolledBack);
                // 别的账号的日志可能放进了别的店的页：连索引与行对不对得上也查
                if (!check_whole_file(db, reason, rolledBack ? CheckRows::WithIndexes : CheckRows::Quick)) return false;     // 收到了结束信号
            } else {
                check_database_usable(db);
            }
            if (wholeFile || marked || rolledBack || repairs > 0) note_whole_file_sound();
            usable = staff_can_set_up(db);
            file = repair_ids(db);
        } catch (const dao::DaoError& e) {
            // Errors that do not speak of damaged contents are sorted out first: a lock, a
            // database that cannot be marked as in use, a name that is not an ordinary file. Only
            // what isDamageError accepts gets to repair_or_end, which may replace the file.
            if (e.isLock()) return inExclusiveUse();
            // 不带标记不用它；名字上不是本系统的文件（链接、FIFO、文件夹）时说它（主库的名字上是这样的东西时，数据库可能
            // 在哪里），不修复
            if (e.number() == dao::err::CannotLock) return cannotOpen(e.description());
            if (e.number() == dao::err::NotOwnFile) {
                const QString gone = main_not_at_its_name(g_sjk_lj);
                return cannotOpen(gone.isEmpty() ? e.description() : e.description() + QStringLiteral("\r\r") + gone);
            }
            if (!dao::isDamageError(e.number())) return cannotOpen();
            if (!repair_or_end(e, repairs)) return false;
            lossAsked = true;       // 这次修复的说明已说过；之前的说的不是修复后的库
            continue;
        }
        // 查过的库里谁也没有“系统设置”权限：库没有坏，说明、提供从备份放回这项权限，照常启动
        if (!usable && !setupOffered) {
            setupOffered = true;
            offer_setup_right_back();
        }
        // 上次修复丢了数据的说明还没有人看完：再说（其间可能换上了备份：再试开）
        if (lossAsked) return true;
        // A sound file goes through the loop twice. The first round sets lossAsked and calls
        // tell_pending_loss; if that returns true the file is opened and tested again, since it
        // may have been exchanged for a backup, and the second round returns just above.
        lossAsked = true;
        if (!tell_pending_loss(g_sjk_lj, file)) return false;
    }
}

bool load_cached_lists()
{
    for (int repairs = 0;; ++repairs) {
        std::optional<dao::DaoError> damage;
        bool settings = false;
        {
            // 读到坏了的页：列表不全，不带着它进入，同打开时查出损坏一样整理后再读
            dao::DamageToCaller quiet;
            // quiet must cover the whole loading and be gone before a repair starts, hence the
            // inner block. Its finding is copied to damage while it still exists.
            settings = load_lists();
            damage = quiet.seen();
        }
        // Damage is looked at before settings. A bad page in a settings table can make load_lists
        // return false as well, and testing that first would end the program with the connection
        // message instead of repairing.
        if (!damage) return settings || cannotOpen();
        if (!repair_or_end(*damage, repairs)) return false;
        note_whole_file_sound();
    }
}

namespace {

QHash<QString, std::function<bool()>>& alert_checks()
{
    // Created on first use, so a check can be registered even from a static initialiser in another
    // source file.
    static QHash<QString, std::function<bool()>> checks;
    return checks;
}

// 快速检查：没有登记时要载入；数据库错误已按约定提示，也不载入
bool alert_needed(const QString& window)
{
    const auto check = alert_checks().value(window);
    if (!check) return true;
    bool needed = false;
    dao::guarded(dao::Reads, [&] { needed = check(); });
    return needed;
}

} // namespace

void register_alert_check(const QString& window, std::function<bool()> needed)
{
    // insert replaces an entry with the same key: registering twice for one window leaves the
    // later check in force.
    alert_checks().insert(window, std::move(needed));
}

void open_alerts()
{
    struct Alert {
        const int& on;
        const char* window;
        int threshold;
        bool lowStock;
    };
    const Alert alerts[] = {
        {g_ts_kcbzbj, "frmkcbjmxb", 1, true},
        {g_ts_cqyfk, "frmcqyfk", 2, false},
        {g_ts_cqysk, "frmcqysk", 2, false},
        {g_ts_qkcsx, "frmqkcsx", 2, false},
    };
    for (const Alert& a : alerts) {
        const QString name = QString::fromLatin1(a.window);
        // The cheap tests come first; alert_needed may query the database and is asked only for a
        // window that is switched on and registered.
        if (a.on != 1 || !platform::isWindowRegistered(name) || !alert_needed(name)) continue;
        QWidget* w = platform::loadWindow(name);
        if (!w) continue;
        platform::copyStaffNumber(w);
        if (a.lowStock) {
            // Done before cmdref is clicked, so the refresh starts with both boxes empty and
            // chkqssp ticked.
            clearText(w->findChild<QWidget*>(QStringLiteral("txtjhsj1")));
            clearText(w->findChild<QWidget*>(QStringLiteral("txtjhsj2")));
            if (auto* chk = w->findChild<QAbstractButton*>(QStringLiteral("chkqssp"))) chk->setChecked(true);
        }
        auto* cmdref = w->findChild<QAbstractButton*>(QStringLiteral("cmdref"));
        if (cmdref && alert_checks().contains(name)) {
            // 快速检查已说有要列的行：先显示，填表留到主窗口起来之后（填表时事件照跑，进度窗口可取消）
            platform::showWindow(w, platform::Raise::Yes);
            // cmdref is the timer's context object: if the window is destroyed before the event
            // loop gets to it, Qt drops the call and the captured pointer is not used.
            QTimer::singleShot(0, cmdref, [cmdref] { cmdref->click(); });
            continue;
        }
        if (cmdref) cmdref->click();
        // Without a quick check the grid itself decides, so the click above has to have filled it
        // by now. With threshold 2, two rows close the window and three show it; a window with no
        // msf grid is closed as well.
        auto* msf = w->findChild<platform::FlexGrid*>(QStringLiteral("msf"));
        if (msf && msf->rows() > a.threshold) platform::showWindow(w, platform::Raise::Yes);
        else w->close();
    }
}
