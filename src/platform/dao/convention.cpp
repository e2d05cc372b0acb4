/*
 * Wraps a data procedure in an engine transaction and turns a DaoError into a rollback, a message
 * and a false result. guarded runs the body under a CallContext, commits or unwinds, then offers
 * the error to DamageToCaller, next to the caller's own handler, and at last queues the message
 * until no transaction is open.
 */
#include "platform/dao/convention.h"
#include "platform/ui/prompt.h"

namespace dao {

QString lockMessage(const DaoError& e)
{
    return QStringLiteral("网络忙，请稍后重试!") + '\r' + QString::number(e.number()) + '\r' + e.description();
}

QString generalMessage(const DaoError& e)
{
    return QStringLiteral("ERR:") + e.description() + '\r' + QStringLiteral("err.numer:") + QString::number(e.number());
}

void showDaoError(const DaoError& e, const QString& title)
{
    // 名字上不是本程序的文件：说明本身就说了那里是什么、怎么办，不套引擎错误的格式
    const QString text = e.isLock() ? lockMessage(e) : e.number() == err::NotOwnFile ? e.description() : generalMessage(e);
    ui::msgbox(text, ui::vbCritical | ui::vbOKOnly, title);
}

void tellAfterTransaction(const QString& text, int style, const QString& title)
{
    Engine::instance().afterTransaction([=] { ui::msgbox(text, style, title); });
}

namespace {
DamageToCaller* g_damageTaker = nullptr;
}

// Objects form a chain through outer_ and must be destroyed in reverse order, as locals are.
DamageToCaller::DamageToCaller() : outer_(g_damageTaker) { g_damageTaker = this; }
DamageToCaller::~DamageToCaller() { g_damageTaker = outer_; }

bool DamageToCaller::take(const DaoError& e)
{
    if (!g_damageTaker || !isDamageError(e.number())) return false;
    // Later damage errors are still taken, and so not shown, but only the first is kept.
    if (!g_damageTaker->seen_) g_damageTaker->seen_ = e;
    return true;
}

bool guarded(Access access, const std::function<void()>& body, const Handling& how)
{
    Engine& eng = Engine::instance();
    // Unwinding stops here: with base 1 and levels 2 and 3 left open, both are rolled back and the
    // caller's level 1 stays.
    const int base = eng.transactionLevel();
    if (access == Writes) eng.beginTrans();
    auto unwind = [&] {
        while (eng.transactionLevel() > base) eng.rollback();
    };
    try {
        CallContext ctx(how.retryLocks);
        body();
        if (access == Writes) {
            eng.commitTrans();
        }
        return true;
    } catch (const DaoError& e) {
        // A failed commitTrans also lands here with its level still open.
        unwind();
        // 外面还开着一层（调用方的事务）时，等它结束再显示
        if (!DamageToCaller::take(e) && !(how.toCaller && how.toCaller(e)))
            eng.afterTransaction([e, title = how.title] { showDaoError(e, title); });
        return false;
    } catch (...) {
        // Exceptions of other types undo the work too, but travel on to the caller unshown.
        unwind();
        throw;
    }
}

} // namespace dao
