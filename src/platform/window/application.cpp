/*
 * Sits between Qt and the event receivers: each event passes a chain of checks, and one that stops
 * it keeps it from being delivered. Exceptions derived from std::exception are shown here instead
 * of leaving the event loop.
 */
#include "platform/window/application.h"
#include "platform/dao/convention.h"
#include "platform/window/alive.h"
#include "platform/window/leaving.h"

namespace platform {

namespace {
constexpr int kInternalError = 51;   // 运行时的“内部错误”号
}

void reportUnexpected(const std::exception& e)
{
    if (const auto* dao = dynamic_cast<const dao::DaoError*>(&e)) dao::showDaoError(*dao);
    else dao::showDaoError(dao::DaoError(kInternalError, QString::fromLocal8Bit(e.what())));
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        // Returning true marks the event as handled, so Qt does not carry out the deletion now.
        if (holdDeleteWhilePrompting(receiver, event)) return true;
        if (!settleBeforeShortcut(receiver, event)) return true;       // 查对把焦点留在了框里：不按
        if (!settleBeforeClick(receiver, event)) return true;
        if (accessKeyOverOpenList(receiver, event)) return true;
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        reportUnexpected(e);
        return false;
    }
}

} // namespace platform
