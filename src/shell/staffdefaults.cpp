/*
 * Looks up the two login defaults the same way, from environment, ini or built-in value, and turns
 * the demo number to upper case.
 */
#include "shell/staffdefaults.h"
#include "platform/folders.h"

namespace {
QString setting(const char* variable, const QString& key, const QString& def)
{
    const QByteArray env = qgetenv(variable);
    // A variable that is set but empty counts as unset.
    if (!env.isEmpty()) return QString::fromUtf8(env);
    return platform::iniSetting(key, def).toString();
}
}

QString initial_password()
{
    return setting("KORVI_INITIAL_PASSWORD", QStringLiteral("staff/initial_password"), QString());
}

QString demo_staff_number()
{
    return setting("KORVI_DEMO_STAFF", QStringLiteral("staff/demo_number"), QStringLiteral("DEMO")).toUpper();
}
