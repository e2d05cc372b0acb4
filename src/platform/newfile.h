#pragma once
// 在别的账号也能写的文件夹（数据文件夹、备份文件夹）里建文件与文件夹：新名字独占地建，不跟着链接走，
// 属主与权限在打开的文件上设，不经名字。那里事先放着的任何东西（链接、文件、硬链接、文件夹、FIFO）都不会被打开、
// 跟着写或替换：名字已被占用时建不成（或换下一个名字）。
#include <QByteArray>
#include <QFile>
#include <QString>
#include <sys/stat.h>

namespace platform {

// 打开着的描述符，析构时关掉
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd();
    Fd(Fd&& o) noexcept : fd_(o.release()) {}
    Fd& operator=(Fd&& o) noexcept;
    Fd(const Fd&) = delete;
    int get() const { return fd_; }
    int release();

private:
    int fd_;
};

// 本程序为数据库建的文件（数据库、它的副本与备份、回滚日志、修复的核对清单与说明）建的时候的权限：只有这个账号能读写。
// 文件夹的缺省 ACL 的条目都在掩码之外，umask 是多少都一样：写好之前别的账号打不开它（打开着的句柄之后改权限也收不回），
// 写好了再取得数据库的写的人（platform::takeDatabaseRights）
constexpr mode_t kOwnerOnly = 0600;

// 一个独占地新建、打开着的文件。没有 keep() 就在析构时关掉并删掉它（写到一半的不留下）
class NewFile {
public:
    // 在 path 新建（O_CREAT|O_EXCL|O_NOFOLLOW）；建不了时 ok() 为假，why() 说原因
    explicit NewFile(const QString& path, mode_t mode = 0666);
    // 第一个空着的名字：stem + suffix，其次 stem_2 + suffix、stem_3 + suffix …（最多试 kMostTried 个）
    static NewFile firstFree(const QString& stem, const QString& suffix, mode_t mode = 0666);
    NewFile(NewFile&& o) noexcept;
    NewFile& operator=(NewFile&&) = delete;
    NewFile(const NewFile&) = delete;
    ~NewFile();

    bool ok() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    const QString& path() const { return path_; }
    // 上一次失败的原因（中文）
    QString why() const;

    bool write(const QByteArray& data);
    // from 的内容接在后面（内核里复制）
    bool copyFrom(const QString& from);
    // 打开着的 in 的内容（从头）接在后面
    bool copyFrom(int in);
    // 写好了：取得数据库 db 的写的人（platform::takeDatabaseRights）
    bool takeDatabaseRights(const QString& db);
    // 权限照给定的设（不受 umask 影响）；这个账号独占地新建的文件设不上权限（EPERM）只能是文件系统不记权限
    // （exFAT、FAT、属主固定的共享），不算失败
    bool setMode(mode_t mode);
    // 写到盘上、关掉，文件留下
    bool keep();

    static constexpr int kMostTried = 1000;

private:
    NewFile() = default;
    bool failed();

    QString path_;
    int fd_ = -1;
    int errno_ = 0;
};

// 一个系统错误号的中文说法（常见的几种；别的照系统的说法）
QString errorText(int error);

// 建一级文件夹（mkdir，不建上级）：那里已有任何东西（文件夹、链接、文件）时失败。建不了时 why 里是原因
bool makeFolder(const QString& path, QString* why = nullptr);
// 名字上已有任何东西（连指向不存在之处的链接）
bool taken(const QString& path);
// 开着硬链接保护（fs.protected_hardlinks = 1）：一个账号只能给自己的、或自己能读写的文件另起名字（硬链接）
bool hardLinksProtected();
// 不跟链接打开的 path（O_NOFOLLOW|O_NONBLOCK：FIFO 不等）不是普通文件时，说那里是什么（“一个链接”“一个文件夹”
// “一个命名管道”…）；是普通文件、或打开时出了别的错时为空。有第二个名字（硬链接）的普通文件就是那个文件本身，照用；
// 只有没开硬链接保护时（别的账号能给任何文件起名字）不用它。openErrno 是打开失败时的 errno（打开成功时给 0 与 fstat 的结果）
QString notOwnFileKind(int openErrno, const struct stat* st);
// 名字上是 kind（notOwnFileKind 的说法）时怎么办：去掉它丢不了什么（链接、FIFO、文件夹），或开启硬链接保护
QString notOwnFileRemedy(const QString& kind);
// 已有的真的文件夹（不是指向文件夹的链接）
bool isRealFolder(const QString& path);
// 两个名字（都不跟链接）是同一个普通文件：一个文件的两个名字（硬链接），例如先硬链接再去掉旧名字的改名中断时
bool sameFile(const QString& a, const QString& b);
// 不跟链接、不等（FIFO）地只读打开 path，是普通文件（有别的名字的也算）时给出句柄；否则无效，errno 说为什么
// （链接 ELOOP、文件夹 EISDIR、FIFO 与设备 EINVAL）。本程序写过或要读的文件经名字再打开时用它
Fd openRegular(const QString& path);
// 同上，给 file 读（file 关掉时关掉句柄）；打不开时为假
bool openRegular(QFile& file, const QString& path);
// 在文件夹里试着建的文件（只有这个账号能读写，名字是随机的）：看那里的文件系统记什么。析构时删掉
class ProbeFile {
public:
    explicit ProbeFile(int folder);
    explicit ProbeFile(const QString& folder);
    ProbeFile(const ProbeFile&) = delete;
    ProbeFile& operator=(const ProbeFile&) = delete;
    ~ProbeFile();
    bool ok() const { return fd_.get() >= 0; }
    int fd() const { return fd_.get(); }

private:
    void make();
    Fd dir_;
    QByteArray name_;
    Fd fd_;
};

// 文件夹 folder 所在的文件系统照实记属主与权限：在那里独占地新建的文件显示是这个账号的，权限设得上 mode。
// exFAT、FAT、属主固定的共享（每个文件都显示同一个属主，不记权限）为假；在那里建不了文件、试不出时为真
bool keepsOwnersAndModes(int folder, mode_t mode);
bool keepsOwnersAndModes(const QString& folder, mode_t mode);

// from 改名为 to，to 已有任何东西（连链接）时不替换它、为假（errno 是原因）。文件系统不给不替换的改名、也不给
// 硬链接时（exFAT 之类），看过 to 空着才改名
bool renameNoReplace(const QString& from, const QString& to);

// 在别的账号能写的文件夹 folder 里建（或用已有的）文件夹 name，打开着它：不跟链接打开，只认这个账号的文件夹
// （每个文件都显示同一个属主的文件系统上，显示的属主是谁的都认）。
// 之后里面的文件只经这个句柄（path()）建、写、改名：那个名字随后被换成链接或别的文件夹，写的仍是这个文件夹
class OwnFolder {
public:
    // mustMake：要新建（名字上已有任何东西时不用它）；否则这个账号已有的真的文件夹也用
    OwnFolder(const QString& folder, const QString& name, bool mustMake);
    bool ok() const { return dir_.get() >= 0; }
    // 没有打开时的原因（中文）
    QString why() const;
    int error() const { return errno_; }
    // 经句柄的路径：给要路径的调用用，总是指着打开着的这个文件夹
    QString path() const;
    // 文件夹的名字（给人看的）
    const QString& shown() const { return shown_; }
    // 名字仍是打开着的这个文件夹（没被换掉）
    bool stillAt() const;
    // 文字里经句柄的路径换成文件夹的名字
    QString shownIn(QString text) const;
    // 名字仍是它、它是空的时删掉
    bool removeIfEmpty() const;

private:
    QString shown_;
    Fd parent_, dir_;
    dev_t dev_ = 0;
    ino_t ino_ = 0;
    uid_t owner_ = uid_t(-1);
    int errno_ = 0;
};

} // namespace platform
