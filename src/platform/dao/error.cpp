/*
 * Sorts engine error numbers into lock and damage groups, passes a damaged file's path to one
 * registered listener, and keeps a per-thread chain of call contexts that answers whether a retry
 * is allowed.
 */
#include "platform/dao/error.h"
#include "platform/dao/retry.h"
#include <QDir>
#include <QFileInfo>

namespace dao {

bool isLockError(int n)
{
    return n == err::RowLocked || n == err::WriteConflict || n == err::UpdateLocked
        || n == err::TableLocked || n == err::DatabaseLocked;
}

bool DaoError::isLock() const { return isLockError(number_); }

bool isDamageError(int n) { return n == err::Damaged || n == err::Unrecognised; }

namespace {
DamageListener& damageListener()
{
    // Built on first use, so a listener can be registered even during another file's static
    // initialisation.
    static DamageListener listener;
    return listener;
}
}

void setDamageListener(DamageListener listener) { damageListener() = std::move(listener); }

QString noteDamage(const QString& path) { return damageListener() ? damageListener()(path) : QString(); }

DaoError missingFile(const QString& path)
{
    const QFileInfo fi(path);
    // For /a/b.db, a missing folder /a gives 3044, while an existing /a gives 3024.
    if (!fi.dir().exists())
        return DaoError(err::PathNotFound, QStringLiteral("'%1' 不是一个有效的路径。请确认路径名称拼写是否正确，以及是否连接到文件所在的服务器。").arg(fi.absolutePath()));
    return DaoError(err::FileNotFound, QStringLiteral("找不到文件 '%1'。").arg(path));
}

namespace {
thread_local CallContext* g_current = nullptr;
}

// Contexts nest: the destructor puts back the outer one, so they must end in reverse order on the
// same thread.
CallContext::CallContext(bool retryLocks) : retryLocks_(retryLocks), outer_(g_current) { g_current = this; }
CallContext::~CallContext() { g_current = outer_; }
CallContext* CallContext::current() { return g_current; }

bool CallContext::allowRetry()
{
    // The count rises even when retryLocks_ is false, and a count above 3 refuses.
    ++count_;
    return retryLocks_ && count_ <= 3;
}

} // namespace dao
