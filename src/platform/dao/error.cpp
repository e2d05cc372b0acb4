#include "platform/dao/error.h"
#include "platform/dao/retry.h"

namespace dao {

bool isLockError(int n)
{
    return n == err::RowLocked || n == err::WriteConflict || n == err::UpdateLocked
        || n == err::TableLocked || n == err::DatabaseLocked;
}

bool DaoError::isLock() const { return isLockError(number_); }

namespace {
thread_local CallContext* g_current = nullptr;
}

CallContext::CallContext(bool retryLocks) : retryLocks_(retryLocks), outer_(g_current) { g_current = this; }
CallContext::~CallContext() { g_current = outer_; }
CallContext* CallContext::current() { return g_current; }

bool CallContext::allowRetry()
{
    ++count_;
    return retryLocks_ && count_ <= 3;
}

} // namespace dao
