/*
 * Makes exchange files from templates and builds the INSERT text used to fill them. The template
 * is created if absent and checked before it is copied, and the copy is checked again, so a caller
 * gets either a verified file or an exception.
 */
#include "exchange/templates.h"
#include "platform/dao/files.h"
#include "platform/folders.h"
#include "platform/newfile.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace exchange {

void copyTemplate(FileKind kind, const QString& target)
{
    const QString source = platform::programFile(templateName(kind));
    if (!QFileInfo::exists(source)) createFile(kind, source);     // 没有模板时按格式建一个空的
    openChecked(kind, source).close();
    if (!QFileInfo(QFileInfo(target).absolutePath()).isDir())
        throw dao::DaoError(dao::err::FolderNotFound, QStringLiteral("路径未找到。"));
    platform::NewFile copy(target, 0660);
    if (!copy.ok() || !copy.copyFrom(source) || !copy.setMode(0660) || !copy.keep())
        throw dao::DaoError(dao::err::FileAccess,
                            QStringLiteral("不能把模板复制到 %1：%2").arg(QDir::toNativeSeparators(target), copy.why()));
    // A copy that fails its check is removed before the same error goes on to the caller.
    try {
        openChecked(kind, target).close();
    } catch (...) {
        QFile::remove(target);
        throw;
    }
}

QString insertSql(const QString& table, const QStringList& fields)
{
    // Values are bound by position, so callers must pass them in the order of fields.
    QStringList names, marks;
    for (const QString& f : fields) {
        names << '[' + f + ']';
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)").arg(table, names.join(','), marks.join(','));
}

bool removeFile(const QString& path) { return dao::removeWithJournal(path); }

} // namespace exchange
