/*
 * Keeps one table of callables by name for the whole process; registering a name again replaces
 * the earlier function.
 */
#include "shell/procedures.h"
#include <QHash>

namespace shell {

namespace {
QHash<QString, std::function<void()>>& procedures()
{
    static QHash<QString, std::function<void()>> p;
    return p;
}
}

void registerProcedure(const QString& name, std::function<void()> fn) { procedures().insert(name, std::move(fn)); }

bool isProcedureRegistered(const QString& name) { return procedures().contains(name); }

bool callProcedure(const QString& name)
{
    auto it = procedures().constFind(name);
    // An empty function counts as registered, but calling it would throw, so it gives false here.
    if (it == procedures().constEnd() || !*it) return false;
    (*it)();
    return true;
}

} // namespace shell
