/*
 * Finds the folder the program works from, then builds file paths and ini lookups on it. A folder
 * set by setProgramFolder wins, then the executable's folder, and the current directory serves
 * while no QCoreApplication exists.
 */
#include "platform/folders.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace platform {

namespace {
QString& overrideFolder()
{
    static QString f;
    return f;
}
}

QString programFolder()
{
    if (!overrideFolder().isEmpty()) return overrideFolder();
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

void setProgramFolder(const QString& folder)
{
    QString f = QDir::fromNativeSeparators(folder);
    while (f.size() > 1 && f.endsWith('/')) f.chop(1);
    // An empty folder removes the override, because programFolder() tests for emptiness.
    overrideFolder() = f;
}

QString joinPath(const QString& folder, const QString& name)
{
    // A folder of "/" is stripped to nothing here and gets its separator back in the return, so
    // "/" and "a" give "/a".
    QString f = QDir::fromNativeSeparators(folder);
    while (f.endsWith('/')) f.chop(1);
    QString n = QDir::fromNativeSeparators(name);
    while (n.startsWith('/')) n.remove(0, 1);
    return f + '/' + n;
}

QString programFile(const QString& name) { return joinPath(programFolder(), name); }

QVariant iniSetting(const QString& key, const QVariant& def)
{
    QString ini = programFile(QStringLiteral("korviback.ini"));
    if (!QFileInfo::exists(ini)) return def;
    QSettings s(ini, QSettings::IniFormat);
    return s.value(key, def);
}

} // namespace platform
