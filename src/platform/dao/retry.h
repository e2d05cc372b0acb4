/*
 * Repeats a database operation that failed on a lock for as long as the current CallContext
 * permits.
 */
#pragma once
// 一次数据过程调用的锁重试计数。错误约定（convention.h）为每次调用放一个 CallContext；
// 引擎的每个操作（打开、执行、取行、更新、提交）遇到锁或冲突错误时问当前上下文要不要
// 立即重做这一个操作：一次调用最多重做三次，不论哪条语句失败。
#include "platform/dao/error.h"
#include <utility>

namespace dao {

class CallContext {
public:
    explicit CallContext(bool retryLocks = true);
    ~CallContext();
    CallContext(const CallContext&) = delete;
    CallContext& operator=(const CallContext&) = delete;

    static CallContext* current();
    // 计数加一；还可以重做时为真
    bool allowRetry();
    int lockErrors() const { return count_; }

private:
    bool retryLocks_;
    int count_ = 0;
    CallContext* outer_;
};

// f runs again from its beginning, so it must clean up partial work before throwing. Without a
// context the error passes straight through, and isLock is tested first so that other errors do
// not use up the count.
template <class F>
auto withRetry(F&& f) -> decltype(f())
{
    for (;;) {
        try {
            return f();
        } catch (const DaoError& e) {
            CallContext* c = CallContext::current();
            if (!e.isLock() || !c || !c->allowRetry())
                throw;
        }
    }
}

} // namespace dao
