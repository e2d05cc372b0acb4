/*
 * Keeps a small file in the data folder that says the main database is damaged, so that the
 * finding outlives the program. leave writes it, found reads it and clear removes it; the two that
 * write open it through openMark.
 */
#include "shell/damagemark.h"
#include "data/dbfile/leftovers.h"
#include "platform/folders.h"
#include "shell/runmark.h"
#include <QFile>
#include <cerrno>
#include <unistd.h>

namespace damagemark {

namespace {

const QByteArray kDamaged = QByteArrayLiteral("damaged");

QByteArray nativePath(const QString& dataFolder) { return QFile::encodeName(path(dataFolder)); }

// 记号带着主库的写权限
runmark::Opened openMark(const QString& dataFolder) { return runmark::openAt(nativePath(dataFolder), WorkFiles(dataFolder).main); }

} // namespace

QString path(const QString& dataFolder) { return platform::joinPath(dataFolder, QStringLiteral("korvi_back_损坏记号.mark")); }

bool leave(const QString& dataFolder)
{
    const runmark::Opened mark = openMark(dataFolder);
    // When the mark cannot be opened for writing, it still counts as left if it already holds
    // exactly this word.
    if (mark.fd < 0) return mark.said == kDamaged;     // 这个账号写不了的记号已记着
    const bool written = runmark::writeTo(mark.fd, kDamaged);
    ::close(mark.fd);
    return written;
}

bool found(const QString& dataFolder)
{
    const std::optional<QByteArray> said = runmark::readAt(nativePath(dataFolder));
    // Content other than this word counts as well; an empty file does not, which is what lets
    // clear fall back on emptying.
    return said && !said->isEmpty();
}

void clear(const QString& dataFolder)
{
    const QByteArray native = nativePath(dataFolder);
    // A mark that is already gone is a success too.
    if (::unlink(native.constData()) == 0 || errno == ENOENT) return;
    // 共用的文件夹（粘滞位）里别的账号留下的：清空
    const runmark::Opened mark = openMark(dataFolder);
    if (mark.fd < 0) return;
    runmark::writeTo(mark.fd, {});
    ::close(mark.fd);
}

QString reason()
{
    return QStringLiteral("数据文件夹里记着数据库已损坏（之前的一次启动或运行中查出的，还没有修复），现在检查整个数据库，"
                          "损坏的再修复，请稍候。");
}

} // namespace damagemark
