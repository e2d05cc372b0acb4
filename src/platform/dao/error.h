/*
 * Gives database and file failures one exception type that carries a number for handlers to branch
 * on and a text to show the user. Lock and damage tests work on the bare number, so they can be
 * used before an exception exists. Damage reports go through a single process-wide listener, whose
 * returned text is meant to be joined to the error description.
 */
#pragma once
// 数据库引擎错误：号码与中文说明；号码是各处理程序与消息里认的那一套编号。
#include <QString>
#include <exception>
#include <functional>
#include <string>

namespace dao {

namespace err {
// 文件操作的运行时错误号
constexpr int FileExists = 58;
constexpr int PermissionDenied = 70;
constexpr int FileAccess = 75;
constexpr int FolderNotFound = 76;
constexpr int RowLocked = 3186;        // 行被别的用户锁定，无法保存
constexpr int WriteConflict = 3197;    // 别的用户同时改了同一数据
constexpr int UpdateLocked = 3260;     // 行被别的用户锁定，无法更新
constexpr int TableLocked = 3261;      // 表被别的用户独占锁定
constexpr int DatabaseLocked = 3734;   // 数据库被别的用户置于无法打开或锁定的状态
constexpr int NoCurrentRow = 3021;
constexpr int DuplicateKey = 3022;
constexpr int FileNotFound = 3024;
constexpr int DiskFull = 3026;
constexpr int BadPassword = 3031;
constexpr int DiskIo = 3043;
constexpr int PathNotFound = 3044;
constexpr int Damaged = 3049;
constexpr int CannotLock = 3050;     // 不能锁定文件（文件系统不给锁）
constexpr int ReadOnly = 3051;
constexpr int TooFewParameters = 3061;
constexpr int SyntaxError = 3075;
constexpr int TableNotFound = 3078;
constexpr int UpdateWithoutEdit = 3020;
constexpr int RowDeleted = 3167;
constexpr int NotUpdatable = 3027;
constexpr int FieldNotFound = 3265;
constexpr int NullNotAllowed = 3314;
constexpr int NotSupported = 3251;
constexpr int Unrecognised = 3343;
constexpr int NotOwnFile = 3055;      // 名字上是链接、FIFO、文件夹（别的账号放的），不是本程序的普通文件：不打开
constexpr int ObjectExists = 3010;
constexpr int NoTransaction = 3034;
constexpr int Overflow = 6;           // 数值超出范围（含不是数）
constexpr int DivisionByZero = 11;
}

class DaoError : public std::exception {
public:
    // The description is moved into its member first, and what_ is then converted from that
    // member, not from the emptied parameter.
    DaoError(int number, QString description)
        : number_(number), description_(std::move(description)), what_(description_.toStdString()) {}
    int number() const { return number_; }
    const QString& description() const { return description_; }
    const char* what() const noexcept override { return what_.c_str(); }
    // 五个锁定与冲突错误：按约定重试
    bool isLock() const;

private:
    // Members are initialised in this order, so description_ must stay declared before what_.
    // Keeping the UTF-8 text as a member lets what() return a pointer that lives as long as the
    // exception.
    int number_;
    QString description_;
    std::string what_;
};

bool isLockError(int number);
// 文件损坏（3049）或不是认得的数据库（3343）
bool isDamageError(int number);

// SQLite 说一个文件坏了（SQLITE_CORRUPT、SQLITE_NOTADB；每个这样的错误都经 errorFor）时调用，给出文件；
// 返回的文字接在错误说明后面（怎样处理）。启动登记它：记下这次运行没有正常结束
using DamageListener = std::function<QString(const QString& path)>;
// A later call replaces the earlier listener; an empty function removes it.
void setDamageListener(DamageListener listener);
// Gives an empty string when no listener is registered, so the result can be appended without a
// check.
QString noteDamage(const QString& path);

// 要打开的文件不在：文件夹也不在时 PathNotFound，否则 FileNotFound
DaoError missingFile(const QString& path);

} // namespace dao
