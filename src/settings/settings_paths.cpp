/*
 * Helpers for folder paths typed or chosen by the user.
 */
#include "settings/settings_paths.h"
#include <QDir>

QString without_trailing_separator(const QString& path)
{
    return path.endsWith('\\') || path.endsWith('/') ? path.chopped(1) : path;
}

bool folder_holds_main_db(const QString& folder)
{
    // An empty path must stop here, because QDir would take it as the current directory.
    if (folder.trimmed().isEmpty()) return false;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files))
        if (name.compare(QStringLiteral("korvi_back.mdb"), Qt::CaseInsensitive) == 0) return true;
    return false;
}
