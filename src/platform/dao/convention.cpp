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
    ui::msgbox(e.isLock() ? lockMessage(e) : generalMessage(e), ui::vbCritical | ui::vbOKOnly, title);
}

bool guarded(Access access, const std::function<void()>& body, const Handling& how)
{
    Engine& eng = Engine::instance();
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
        unwind();
        showDaoError(e, how.title);
        return false;
    } catch (...) {
        unwind();
        throw;
    }
}

} // namespace dao
