#include "platform/dao/files.h"
#include <QFile>
#include <QFileInfo>

namespace dao {

namespace {

bool removeIfThere(const QString& path) { return !QFileInfo::exists(path) || QFile::remove(path); }

} // namespace

QString journalOf(const QString& path) { return path + QStringLiteral("-journal"); }

bool removeJournal(const QString& path) { return removeIfThere(journalOf(path)); }

bool removeWithJournal(const QString& path) { return removeIfThere(path) && removeJournal(path); }

} // namespace dao
