/*
 * Keeps a report of what a database repair lost until its message has been closed, so a program
 * ended earlier tells it again at the next start. At a start, tell_pending_loss goes through the
 * report files, pending_loss_report opens, locks and classifies one, and tell_pending shows, keeps
 * or deletes it. After another repair, earlier_loss and with_earlier fold unread reports into the
 * new one, which tell_new_loss_report saves and shows. A LossReportHold owns the open descriptor
 * and with it the lock, so it must live as long as the message is shown.
 */
#include "shell/lossreport.h"
#include "data/dbfile/leftovers.h"
#include "platform/account.h"
#include "platform/dao/bytelock.h"
#include "platform/folders.h"
#include "platform/newfile.h"
#include "platform/writers.h"
#include "platform/ui/prompt.h"
#include "platform/window/signalend.h"
#include "shell/restoreoffer.h"
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kStem = QStringLiteral("korvi_back_丢失说明");
const QString kName = kStem + QStringLiteral(".json");     // 原名：早先的版本只读写它
const QString kTime = QStringLiteral("yyyy-MM-dd HH:mm:ss");
constexpr qint64 kMaxSize = 64 * 1024;     // 一份说明不过几 KB
constexpr off_t kShowingByte = 0;          // 显示着说明的程序锁着的字节

QString reportPath(const QString& dataFolder) { return platform::joinPath(dataFolder, kName); }

// Lower-case hex without a prefix; the patterns in clearLeftTemps and loss_report_files accept
// just these characters, so another format would leave files unrecognised.
QByteArray randomHex() { return QByteArray::number(QRandomGenerator::global()->generate64(), 16); }

// 说明说的库（记号 id，不为 0）是原位的库 file，或 file 是从它修复来的
bool speaksOf(qint32 id, const RepairIds& file) { return id == file.id || id == file.from; }

// 锁上（能写时排它锁，只能读时共享锁）；别的程序锁着（正在显示）时为假。共享锁彼此不挡，锁上后再看有没有别人也锁着
bool lockShowing(int fd, bool writable)
{
    // A write lock needs a descriptor open for writing, hence the shared lock for a read-only one.
    // The lock stays until the descriptor is closed.
    if (dao::lockByte(fd, kShowingByte, writable ? F_WRLCK : F_RDLCK) != 0) return false;
    if (writable) return true;
    // Asks whether a write lock would be possible; F_UNLCK means that no other open file holds the
    // byte, and our own shared lock does not count. The braces also zero l_pid, which the F_OFD
    // commands require. If two read-only programs lock at the same moment, both may see each other
    // and both treat the report as shown elsewhere.
    struct flock other {};
    other.l_type = F_WRLCK;
    other.l_whence = SEEK_SET;
    other.l_start = kShowingByte;
    other.l_len = 1;
    return ::fcntl(fd, F_OFD_GETLK, &other) == 0 && other.l_type == F_UNLCK;
}

QByteArray toJson(const LossReport& r)
{
    // fromJson reads the same keys and the same time format. A key added here must be optional
    // there, or the reports already on disk become unreadable.
    return QJsonDocument(QJsonObject{{QStringLiteral("staff"), r.staff},
                                     {QStringLiteral("lost"), r.lost},
                                     {QStringLiteral("offerBackup"), r.offerBackup},
                                     {QStringLiteral("repaired"), r.repaired.toString(kTime)},
                                     {QStringLiteral("repairedFile"), r.repairedFile},
                                     {QStringLiteral("fromMenu"), r.fromMenu},
                                     {QStringLiteral("earlier"), r.earlier}})
        .toJson();
}

// 本系统写的说明：每一项都在、类型对，有要说的
std::optional<LossReport> fromJson(const QByteArray& data)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    const QJsonObject o = doc.object();
    const auto is = [&](const char* key, QJsonValue::Type type) { return o.value(QLatin1String(key)).type() == type; };
    // 早先的版本写的说明没有 repairedFile、fromMenu、earlier 几项
    const auto isOrEarlier = [&](const char* key, QJsonValue::Type type) { return is(key, type) || !o.contains(QLatin1String(key)); };
    // Checks the types before reading, because QJsonValue converts a wrong type silently to an
    // empty or zero value.
    if (!is("staff", QJsonValue::String) || !is("lost", QJsonValue::String) || !is("offerBackup", QJsonValue::Bool)
        || !is("repaired", QJsonValue::String) || !isOrEarlier("repairedFile", QJsonValue::Double)
        || !isOrEarlier("fromMenu", QJsonValue::Bool) || !isOrEarlier("earlier", QJsonValue::String))
        return std::nullopt;
    // The missing key marks the older form. Its report gets kRepairedFileUnknown, which makes
    // tell_pending show it whichever database is in place, but without offering a backup.
    const bool earlierVersion = !o.contains(QStringLiteral("repairedFile"));
    LossReport r{o.value(QStringLiteral("staff")).toString(), o.value(QStringLiteral("lost")).toString(),
                 o.value(QStringLiteral("offerBackup")).toBool(),
                 QDateTime::fromString(o.value(QStringLiteral("repaired")).toString(), kTime),
                 earlierVersion ? kRepairedFileUnknown : o.value(QStringLiteral("repairedFile")).toInt(),
                 o.value(QStringLiteral("fromMenu")).toBool(), o.value(QStringLiteral("earlier")).toString()};
    // Refuses a report with nothing to tell or without a valid time. A report that names the
    // unknown marker itself is refused too, since that marker is reserved for files without the
    // key.
    if ((r.staff.isEmpty() && r.lost.isEmpty() && r.earlier.isEmpty()) || !r.repaired.isValid()
        || (!earlierVersion && r.repairedFile == kRepairedFileUnknown))
        return std::nullopt;
    return r;
}

// 不跟符号链接、不等（FIFO）；能写时读写打开
int openReport(const QString& path, bool* writable)
{
    const QByteArray native = QFile::encodeName(path);
    *writable = true;
    const int fd = ::open(native.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // A missing file is not tried again. For other failures, such as a file that may only be read,
    // the second open decides, and its errno is the one pending_loss_report looks at.
    if (fd >= 0 || errno == ENOENT) return fd;
    *writable = false;
    return ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

// 最近一次修复留下的坏库（名字里有修复的时间）
QString latestDamagedKept(const QString& dataFolder)
{
    const QStringList kept = QDir(dataFolder).entryList({QStringLiteral("korvi_back_损坏_*.mdb")}, QDir::Files, QDir::Name);
    return kept.isEmpty() ? QString() : platform::joinPath(dataFolder, kept.back());
}

// 关掉了消息框：删掉说明，删不掉时说它在哪里
void clearOrTell(const LossReportHold& file)
{
    QString why;
    if (clear_loss_report(file, &why)) return;
    ui::msgbox(QStringLiteral("修复数据库时丢失数据的说明存放在 %1，本系统删除不了它（%2）。它还在时，以后启动本系统还会再说一遍。"
                              "\r\r请在建立它的账号下启动本系统，或让管理员删除这个文件。")
                   .arg(QDir::toNativeSeparators(file.path()), why),
               ui::vbOKOnly | ui::vbExclamation, ui::kPromptTitle);
}

// 说明为什么读不出
QString whyUnreadable(const PendingLoss& pending)
{
    if (pending.state != PendingLoss::State::Forbidden) return QStringLiteral("（坏了，或不是本系统写的）");
    const QString me = platform::thisAccount();
    if (pending.owner == ::geteuid()) return QStringLiteral("（它是这个账号 %1 的，但它的权限设置得连这个账号也不能读）").arg(me);
    if (!platform::hasAccount(pending.owner))
        return QStringLiteral("（它属于号码为 %1 的账号，这台电脑上没有这个账号；这个账号 %2 没有读它的权限）").arg(QString::number(pending.owner), me);
    return QStringLiteral("（它是账号 %1 的，这个账号 %2 没有读它的权限）").arg(platform::accountName(pending.owner), me);
}

// 说有一份读不出的说明（pending）、最近一次修复留下的坏库在哪里。replaced：这次修复的说明换下了它（不再说它在哪里）
QString unreadableText(const QString& dataFolder, const PendingLoss& pending, bool replaced)
{
    // The path is left out when replaced is true, because that file is deleted once the new report
    // is in place.
    QString text = replaced ? QStringLiteral("之前修复数据库时留下的丢失数据的说明读不出来%1，说不出那次修复丢失了哪些数据。")
                                  .arg(whyUnreadable(pending))
                            : QStringLiteral("数据文件夹里有一份修复数据库时留下的丢失数据的说明 %1，但它读不出来%2，"
                                             "说不出那次修复丢失了哪些数据。")
                                  .arg(QDir::toNativeSeparators(pending.file.path()), whyUnreadable(pending));
    const QString kept = latestDamagedKept(dataFolder);
    if (kept.isEmpty())
        text += QStringLiteral("\r\r数据文件夹里没有修复留下的损坏的数据库（korvi_back_损坏_<时间>.mdb）。");
    else
        text += QStringLiteral("\r\r修复时损坏的数据库留在 %1（修复之前的数据在它里面）。").arg(QDir::toNativeSeparators(kept));
    return text + QStringLiteral("\r请核对修复之前录入的单据；需要时可以用系统设置里的“恢复”放回一份备份。");
}

// 这个账号没有读的权限的说明（留着不删）：说它在哪里，谁读得了它。它的账号（这里有、不是这个账号、自己读得了）下启动时说，
// 别的时候要管理员改它的权限
QString forbiddenText(const QString& dataFolder, const PendingLoss& pending)
{
    // Account 0 can read whatever the mode says; another owner needs the owner read bit. A file of
    // mode 0600 owned by a different existing account gives true, one of mode 0200 gives false and
    // leads to the advice to ask an administrator.
    const bool ownerReads = pending.owner != ::geteuid() && platform::hasAccount(pending.owner)
                            && (pending.owner == 0 || (pending.mode & S_IRUSR));
    const QString kept = ownerReads
                             ? QStringLiteral("说明留着，没有删除：在账号 %1 下启动本系统时会说出那次修复丢失了哪些数据。")
                                   .arg(platform::accountName(pending.owner))
                             : QStringLiteral("说明留着，没有删除：请让管理员改一下文件 %1 的权限，让账号 %2 能读它，"
                                              "之后启动本系统时会说出那次修复丢失了哪些数据。")
                                   .arg(QDir::toNativeSeparators(pending.file.path()), platform::thisAccount());
    return unreadableText(dataFolder, pending, false) + QStringLiteral("\r\r") + kept;
}

// 说明的文字：之前的修复没有看完的在前，再是这次修复的；again：上次没有看完的，说是哪次修复的
QString toldText(const LossReport& report, bool again)
{
    QString text = report.staff.isEmpty() ? report.lost
                   : report.lost.isEmpty() ? report.staff
                                           : report.staff + QStringLiteral("\r\r") + report.lost;
    const QString when = (report.fromMenu ? QStringLiteral("整理数据时（%1）") : QStringLiteral("启动时（%1）"))
                             .arg(report.repaired.toString(kTime));
    // Without earlier text the report stands alone, with an introduction only when it is told
    // again. Otherwise the earlier text goes first and a heading separates the two repairs.
    if (report.earlier.isEmpty()) {
        if (again) text = QStringLiteral("上次") + when + QStringLiteral("修复了数据库，它的说明没有看完就结束了，再说一遍：\r\r") + text;
        return text;
    }
    const QString head = again ? QStringLiteral("之后") + when + QStringLiteral("又修复了数据库，它的说明也没有看完就结束了，再说一遍：")
                               : QStringLiteral("这次") + when + QStringLiteral("又修复了数据库：");
    return report.earlier + QStringLiteral("\r\r") + head + QStringLiteral("\r\r") + text;
}

// 写说明时被结束留下的临时文件（见 tell_pending_loss）
void clearLeftTemps(const QString& dataFolder)
{
    // Matches the names save_loss_report gives its temporary files, the report name plus a dot and
    // hex digits: an ending ".json.1f3a" matches, ".json.bak" does not.
    static const QRegularExpression temp('^' + QRegularExpression::escape(kName) + QStringLiteral("\\.[0-9a-f]+$"));
    // save_loss_report creates its file a moment before locking it. The age limit keeps another
    // program's new file from being deleted in that gap.
    const qint64 aMinuteAgo = QDateTime::currentSecsSinceEpoch() - 60;
    for (const QString& name : QDir(dataFolder).entryList({kName + QStringLiteral(".*")}, QDir::Files | QDir::Hidden)) {
        if (!temp.match(name).hasMatch()) continue;
        const QString path = platform::joinPath(dataFolder, name);
        bool writable = false;
        const int fd = openReport(path, &writable);
        if (fd < 0) continue;
        // Takes over the descriptor, so it is closed and its lock released on each way out of this
        // round.
        const LossReportHold file(fd);
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_mtime < aMinuteAgo && lockShowing(fd, writable))
            ::unlink(QFile::encodeName(path).constData());
    }
}

// 说修复丢了什么（存在 file 里：tell_new_loss_report）；again：上次没有看完的，说是哪次修复的
bool tell_loss_report(const LossReportHold& file, const LossReport& report, bool again)
{
    const QString text = toldText(report, again);
    if (report.offerBackup) offer_backup_after_loss(text);
    else ui::msgbox(text, ui::vbExclamation, ui::kPromptTitle);
    // The box may have closed because the program is being ended and not because someone read it.
    // The file is then kept, and false tells the caller to stop.
    if (platform::endSignal()) return false;
    clearOrTell(file);
    return true;
}

// 写好了的临时文件 temp 换上的说明的名字：换下的说明里有原名的，换掉它；原名空着时用它（早先的版本只读它）；不然另起
// 一个名字，不换掉别人的说明。换不上时为空
QString putInPlace(const QByteArray& temp, const QString& dataFolder, const std::vector<LossReportHold>& replacing)
{
    const QString main = reportPath(dataFolder);
    const QByteArray native = QFile::encodeName(main);
    const bool replacesMain = std::any_of(replacing.begin(), replacing.end(), [&](const LossReportHold& r) { return r.path() == main; });
    // rename swaps the old report for the new one in a single step, so a reader finds one or the
    // other. If it fails, the ways below are tried.
    if (replacesMain && ::rename(temp.constData(), native.constData()) == 0) return main;
    // 硬链接：原名上已有说明时不换掉它
    if (::link(temp.constData(), native.constData()) == 0) {
        ::unlink(temp.constData());
        return main;
    }
    struct stat st {};
    // errno still comes from the failed link here. rename would overwrite an existing file, so it
    // is used only after lstat has confirmed that the name is free.
    if (errno != EEXIST && ::lstat(native.constData(), &st) != 0 && errno == ENOENT     // 不支持硬链接的文件系统
        && ::rename(temp.constData(), native.constData()) == 0)
        return main;
    // The form stem, underscore, hex digits and ".json" is what loss_report_files recognises, so a
    // report under this name is found at the next start.
    const QString other = platform::joinPath(dataFolder, kStem + '_' + QString::fromLatin1(randomHex()) + QStringLiteral(".json"));
    return ::rename(temp.constData(), QFile::encodeName(other).constData()) == 0 ? other : QString();
}

// 说一份留着的说明（tell_pending_loss）
bool tell_pending(const QString& dataFolder, const PendingLoss& pending, const RepairIds& file)
{
    switch (pending.state) {
    // True means go on with the next report; in this function false is returned only when the
    // program is being ended.
    case PendingLoss::State::None:
    case PendingLoss::State::ShownElsewhere: return true;
    case PendingLoss::State::Unreadable:
        ui::msgbox(unreadableText(dataFolder, pending, false), ui::vbOKOnly | ui::vbExclamation, ui::kPromptTitle);
        if (platform::endSignal()) return false;
        // Deleted once told, as its content could not be read and a later start would just repeat
        // the same message.
        clearOrTell(pending.file);
        return true;
    case PendingLoss::State::Forbidden:
        ui::msgbox(forbiddenText(dataFolder, pending), ui::vbOKOnly | ui::vbExclamation, ui::kPromptTitle);
        return !platform::endSignal();
    case PendingLoss::State::Readable:
        if (pending.report.repairedFile == kRepairedFileUnknown) {  // 早先的版本写的：认不出原位的是哪份库，照说，不提供备份
            LossReport told = pending.report;
            told.offerBackup = false;
            return tell_loss_report(pending.file, told, true);
        }
        if (!speaksOf(pending.report.repairedFile, file)) {     // 原位的已不是那份修复后的库（店里换上了别的）
            // Deleted without a message: the losses it describes belong to a database that is no
            // longer in place.
            clear_loss_report(pending.file);
            return true;
        }
        return tell_loss_report(pending.file, pending.report, true);
    }
    return true;
}

} // namespace

LossReportHold& LossReportHold::operator=(LossReportHold&& o) noexcept
{
    if (this != &o) {
        // Releases the descriptor held so far before taking the other one. The source is left with
        // -1, so its destructor does not close the descriptor a second time and drop the lock.
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(o.fd_, -1);
        path_ = std::move(o.path_);
    }
    return *this;
}

LossReportHold::~LossReportHold()
{
    if (fd_ >= 0) ::close(fd_);
}

LossReportHold save_loss_report(const QString& dataFolder, const LossReport& report, const std::vector<LossReportHold>& replacing)
{
    const QByteArray data = toJson(report);
    const QByteArray temp = QFile::encodeName(reportPath(dataFolder)) + '.' + randomHex();
    // O_EXCL makes the call fail if the name exists, so no other file is written over. Only the
    // owner has access until the content is complete.
    const int fd = ::open(temp.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, platform::kOwnerOnly);
    if (fd < 0) return {};
    // Owns the descriptor from here on, so the failure paths below close it without further code.
    LossReportHold saved(fd);
    // 换名之前锁上：别的电脑看到的说明都是锁着的整份。写好了才给能读写主库的账号（设不上时只有这个账号能读写）
    if (dao::lockByte(fd, kShowingByte, F_WRLCK) == 0 && ::write(fd, data.constData(), size_t(data.size())) == data.size()
        && ::fsync(fd) == 0) {
        (void)platform::takeDatabaseRights(fd, WorkFiles(dataFolder).main);
        const QString placed = putInPlace(temp, dataFolder, replacing);
        if (!placed.isEmpty()) {
            // The old reports go only after the new one, which contains their text, has its final
            // name; a failure before that leaves them on disk. The one whose name was taken over
            // is skipped, since that name now belongs to the new report.
            for (const LossReportHold& r : replacing)
                if (r.path() != placed) clear_loss_report(r);
            saved.movedTo(placed);
            return saved;
        }
    }
    ::unlink(temp.constData());
    // The empty result has no path. The message can still be shown from memory, and
    // clear_loss_report then has nothing to delete.
    return {};
}

bool tell_new_loss_report(const QString& dataFolder, const LossReport& report, const EarlierLoss& earlier)
{
    // Saved before the message opens, so that being ended while it is shown does not lose the
    // report. The returned hold keeps the file locked until this function ends.
    const LossReportHold saved = save_loss_report(dataFolder, report, earlier.replaced);
    // The text about reports this account may not read goes into the shown copy only. Those files
    // stay on disk and are told again by themselves, so saving the text would repeat it.
    LossReport shown = report;
    if (!earlier.kept.isEmpty())
        shown.earlier = report.earlier.isEmpty() ? earlier.kept : earlier.kept + QStringLiteral("\r\r") + report.earlier;
    return tell_loss_report(saved, shown, false);
}

QStringList loss_report_files(const QString& dataFolder)
{
    // The hex part is optional: the plain name and one ending in "_9c.json" match, while
    // "_copy.json" does not.
    static const QRegularExpression name('^' + QRegularExpression::escape(kStem) + QStringLiteral("(_[0-9a-f]+)?\\.json$"));
    QStringList files;
    // QDir::Time puts the newest first and Reversed turns that round, so older repairs are told
    // before later ones.
    for (const QString& entry : QDir(dataFolder).entryList({kStem + QStringLiteral("*.json")}, QDir::AllEntries | QDir::System | QDir::Hidden,
                                                           QDir::Time | QDir::Reversed))
        if (name.match(entry).hasMatch()) files << platform::joinPath(dataFolder, entry);
    if (!files.contains(reportPath(dataFolder))) files.prepend(reportPath(dataFolder));     // 列不出文件夹时也看原名的
    return files;
}

PendingLoss pending_loss_report(const QString& path)
{
    PendingLoss found;
    bool writable = false;
    const int fd = openReport(path, &writable);
    // Saved at once, because the calls that follow may change errno.
    const int error = errno;
    found.file = LossReportHold(fd, path);
    // 不是普通文件的（文件夹、符号链接、FIFO）不是说明
    struct stat st {};
    if (fd < 0) {
        // A path that is missing or not a regular file is returned with the initial state; only a
        // regular file that could not be opened is classified below.
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return found;
        if (error == EACCES || error == EPERM) {
            found.state = PendingLoss::State::Forbidden;
            found.owner = st.st_uid;
            found.mode = st.st_mode;
        } else {
            found.state = PendingLoss::State::Unreadable;
        }
        return found;
    }
    if (::fstat(fd, &st) != 0) {
        found.state = PendingLoss::State::Unreadable;
        return found;
    }
    if (!S_ISREG(st.st_mode)) return found;
    // Locked before size and content are read, so a report that another program is showing is left
    // to that program.
    if (!lockShowing(fd, writable)) {
        found.state = PendingLoss::State::ShownElsewhere;
        return found;
    }
    // Assumed until the content has proved good, so each early return below reports the file as
    // unreadable.
    found.state = PendingLoss::State::Unreadable;
    // Exactly 65,536 bytes are still read, one more is refused; this bounds the buffer allocated
    // from the file's size.
    if (st.st_size > kMaxSize) return found;
    QByteArray data(qsizetype(st.st_size), Qt::Uninitialized);
    // A short read counts as unreadable and is not parsed as a partial report.
    if (::pread(fd, data.data(), size_t(data.size()), 0) != data.size()) return found;
    if (const std::optional<LossReport> report = fromJson(data)) {
        found.state = PendingLoss::State::Readable;
        found.report = *report;
    }
    return found;
}

EarlierLoss earlier_loss(const QString& dataFolder, const RepairIds& file)
{
    EarlierLoss found;
    QStringList told, kept;
    for (const QString& path : loss_report_files(dataFolder)) {
        PendingLoss pending = pending_loss_report(path);
        // Two kinds are folded into the new report: readable ones about this database or an
        // unknown one, and unreadable ones. Forbidden files are only mentioned in kept, and the
        // rest are passed over with their files untouched.
        if (pending.state == PendingLoss::State::Readable
            && (pending.report.repairedFile == kRepairedFileUnknown || speaksOf(pending.report.repairedFile, file))) {
            told << toldText(pending.report, true);
            // 早先的版本写的说不出是哪份库，不问（同 tell_pending_loss）
            found.offerBackup = found.offerBackup || (pending.report.offerBackup && pending.report.repairedFile != kRepairedFileUnknown);
        } else if (pending.state == PendingLoss::State::Unreadable) {
            told << unreadableText(dataFolder, pending, true);     // 说不出是哪份库的：同 tell_pending_loss 照说
        } else {
            if (pending.state == PendingLoss::State::Forbidden) kept << forbiddenText(dataFolder, pending);
            continue;
        }
        // Moving the hold keeps the file open and locked, so no other program starts to show this
        // report before the new one has replaced it.
        found.replaced.push_back(std::move(pending.file));
    }
    found.told = told.join(QStringLiteral("\r\r"));
    found.kept = kept.join(QStringLiteral("\r\r"));
    return found;
}

LossReport with_earlier(LossReport report, const EarlierLoss& earlier)
{
    report.earlier = earlier.told;
    // 从备份取回了员工时不问（同启动时）
    report.offerBackup = report.offerBackup || (earlier.offerBackup && report.staff.isEmpty());
    return report;
}

bool clear_loss_report(const LossReportHold& file, QString* why)
{
    if (file.path().isEmpty()) return true;     // 没存下
    const QByteArray native = QFile::encodeName(file.path());
    // Compares device and inode of the open file with what the path names now. If another program
    // has put a different report there, or the name is gone, ours no longer exists under it, and
    // deleting by name would hit the wrong file.
    struct stat held {}, named {};
    if (file.fd() >= 0 && ::fstat(file.fd(), &held) == 0
        && (::lstat(native.constData(), &named) != 0 || named.st_dev != held.st_dev || named.st_ino != held.st_ino))
        return true;
    // ENOENT counts as success, because the goal is that the file is gone.
    if (::unlink(native.constData()) == 0 || errno == ENOENT) return true;
    if (why)
        *why = errno == EACCES || errno == EPERM ? QStringLiteral("这个账号没有删除它的权限") : platform::errorText(errno);
    return false;
}

bool tell_pending_loss(const QString& dataFolder, const RepairIds& file)
{
    clearLeftTemps(dataFolder);
    // The result of pending_loss_report is a temporary that lives until tell_pending has returned,
    // so the lock covers the whole time the message is open.
    for (const QString& path : loss_report_files(dataFolder))
        if (!tell_pending(dataFolder, pending_loss_report(path), file)) return false;
    return true;
}
