/*
 * Carries the account of what a database repair lost from the repair itself to the closing of its
 * message box. The calls go in order: earlier_loss gathers and locks the unread reports before the
 * repair, tell_new_loss_report then stores the new one in their place and shows it, and
 * tell_pending_loss takes up at a later start whatever was left. Between them LossReportHold owns
 * the open, locked file, so the lifetime of such an object is the time other computers leave that
 * report alone.
 */
#pragma once
// 修复丢了数据的说明（启动时的修复与菜单的整理数据），存在数据文件夹里（korvi_back_丢失说明.json），直到有人关掉了它的
// 消息框：消息框开着时本系统被结束（注销、关机时的结束信号，被杀掉，断电），下次启动再说，哪台电脑启动都一样（数据文件夹
// 是共用的）。先写临时文件、落盘、锁上后再换名，读到的不会是半个。消息框开着时说明文件锁着（记录锁，进程怎样结束都随之放开）：
// 别的电脑这时启动，看得出它正在显示，不说、不删。说明记着修复后的库的记号（data/dbfile/repairid.h），只说这份库（或从它
// 修复来的库：它的记号记在那份库的库头上）丢了什么。说明的名字上不是普通文件的（文件夹、符号链接、FIFO）不是说明：不说、不动。
// 新的说明只换掉本程序读过、锁着的说明；原名上是别的说明（别的账号的读不了、别的电脑正显示着）时另起名字
// （korvi_back_丢失说明_<十六进制>.json），各说各的，各自在消息框关掉后删掉。原名空着时用原名，早先的版本也读得到
#include "data/dbfile/repairid.h"
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <sys/types.h>
#include <utility>
#include <vector>

// Also the default of repairedFile, so a report whose writer never set the field reads as unknown
// rather than as naming a database.
inline constexpr qint32 kRepairedFileUnknown = 0;

struct LossReport {
    QString staff;              // 从备份取回了员工的说明（空：没取）
    QString lost;               // 还丢着什么（丢失的行、坏库留在哪、备份能不能找回；空：别的都在）
    bool offerBackup = false;   // 问要不要换上最新的备份（它里面有丢了的行）
    QDateTime repaired;         // 修复的时间
    qint32 repairedFile = kRepairedFileUnknown;    // 修复后的库的记号（repair_id）；kRepairedFileUnknown：早先的版本写的说明，没记
    bool fromMenu = false;      // 菜单的整理数据修复的（否则是启动时）
    QString earlier = {};       // 这份库修复之前，之前的修复没有看完的说明（先说它）；空：没有
};

// 打开着、锁着的说明文件 path，到它销毁（fd 为 -1：没打开）
class LossReportHold {
public:
    LossReportHold() = default;
    explicit LossReportHold(int fd, QString path = {}) : fd_(fd), path_(std::move(path)) {}
    // Leaves -1 in the source so that one object at a time owns the descriptor; the destructor of
    // the emptied object finds the value for no open file.
    LossReportHold(LossReportHold&& o) noexcept : fd_(std::exchange(o.fd_, -1)), path_(std::move(o.path_)) {}
    LossReportHold& operator=(LossReportHold&& o) noexcept;
    LossReportHold(const LossReportHold&) = delete;
    LossReportHold& operator=(const LossReportHold&) = delete;
    ~LossReportHold();

    int fd() const { return fd_; }
    const QString& path() const { return path_; }
    // Changes the remembered name only. The descriptor still refers to the same file after a
    // rename, so nothing has to be reopened.
    void movedTo(QString path) { path_ = std::move(path); }   // 换了名

private:
    int fd_ = -1;
    QString path_;
};

// 存进数据文件夹 dataFolder 并锁上：换掉 replacing（读过、锁着的说明，它们说的已在 report 里）；没有要换的时用原名，
// 原名上有别的说明时另起名字。写不了时不锁什么（照样说，只是不留；replacing 都留着）
[[nodiscard]] LossReportHold save_loss_report(const QString& dataFolder, const LossReport& report,
                                              const std::vector<LossReportHold>& replacing = {});

// 数据文件夹里的说明（原名的与另起名字的），先写的在前
QStringList loss_report_files(const QString& dataFolder);

// 留着的一份说明 path：没有（或不是普通文件）；别的电脑正显示着它；读不出（坏了、太大、不是本系统写的）；
// 这个账号没有读它的权限（别的账号的，这个账号自己的但权限不让读，这台电脑上没有的账号的）；读得出
struct PendingLoss {
    // None is the default, so a PendingLoss that nothing has filled in says that there is no
    // report.
    enum class State { None, ShownElsewhere, Unreadable, Forbidden, Readable } state = State::None;
    LossReport report;      // Readable 时
    LossReportHold file;    // 它；Unreadable、Readable 时锁着
    uid_t owner = 0;        // Forbidden 时：它的属主
    mode_t mode = 0;        // Forbidden 时：它的权限
};
PendingLoss pending_loss_report(const QString& path);

// 要修复库文件（库头的记号 file，repair_ids_of_file）之前：数据文件夹里没有看完的、说的是这份库（或它修复自的库）的
// 说明（早先的版本写的没记记号，也算；读不出的说不出是哪份库的，也算），锁着到新的说明换上它们（这期间别的电脑不说、不删）。
// 这个账号没有读的权限的不换掉，只说有这么一份
struct EarlierLoss {
    QString told;               // 再说时的文字（先写的在前）；读不出的说有一份读不出、之前的修复留下的坏库在哪里；空：没有这样的说明
    bool offerBackup = false;   // 它们有问要不要换上备份的
    // The elements can be moved but not copied, and so the same holds for EarlierLoss. Keep one
    // object alive from the gathering until the new report is stored, since destroying it ends the
    // locks.
    std::vector<LossReportHold> replaced;   // 新的说明换掉的
    QString kept;               // 这个账号没有读的权限的说明在哪里、谁读得了：只在这次的消息框里先说，不存（它们留着，各自再说）
};
EarlierLoss earlier_loss(const QString& dataFolder, const RepairIds& file);
// 修复后的说明 report 带上之前没有看完的 earlier（先说它，直到在新的记号下看完）；earlier 问要不要换上备份时也问
LossReport with_earlier(LossReport report, const EarlierLoss& earlier);

// 删掉说明 file；本来就没有了、那个名字下已是别的文件（打开着的 file 换成了别的）也算。删不掉时（共用的文件夹不让这个账号删
// 别的账号的文件）为假，why 得到原因
bool clear_loss_report(const LossReportHold& file, QString* why = nullptr);

// 刚修复完：存下说明（save_loss_report，换掉 earlier.replaced；消息框开着时锁着）再说修复丢了什么：earlier.kept 先说，
// 员工从备份取回了时再先说它；report.offerBackup 时问要不要换上最新的备份。消息框关掉了才删说明，删不掉时说它在哪里；
// 消息框开着时收到了结束信号时为假，说明留着
bool tell_new_loss_report(const QString& dataFolder, const LossReport& report, const EarlierLoss& earlier = {});

// 主库打开了（记号 file）：上次没有看完的说明（每一份，先写的先说）再说一遍，只在原位的主库还是说明说的那份修复后的库
// （或从它又修复来的库）时；说的是别的库时一声不响删掉；读不出时说有这么一份、修复留下的坏库在哪里，然后删掉；
// 这个账号没有读的权限的同样说，留着不删：它的账号读得了时说是哪个账号的、在那个账号下启动时说；这个账号自己的、这台电脑上
// 没有的账号的、它的账号也读不了的说请管理员改它的权限；别的电脑正显示着时不管。收到了结束信号时为假。
// 先删掉写说明时被结束留下的临时文件（korvi_back_丢失说明.json.<十六进制>）：只删写完了的（锁得上：写它的程序已不在）、
// 一分钟前就有了的（正在写的程序建立它之后、锁上之前的一刻锁不住它，那时它是刚建的），别的电脑正在写的不动
bool tell_pending_loss(const QString& dataFolder, const RepairIds& file);
