/*
 * Replaces an output file in one step. The constructor creates a hidden temporary file beside the
 * target, the caller fills it by its path, and commit() gives it its permissions and renames it.
 * Being in the same folder keeps the rename within one file system.
 */
#include "print/tiber/replacefile.h"
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// 换上去的文件的权限：被换掉的文件的权限；没有时新文件在 umask 下得到的权限（临时文件只有 600）
mode_t modeFor(const QByteArray& target)
{
    struct stat old {};
    if (::stat(target.constData(), &old) == 0) return old.st_mode & 07777;
    // The umask can only be read by setting it, so it is put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

namespace tiber {

ReplaceFile::ReplaceFile(const QString& target)
    : target_(QFileInfo(target).absoluteFilePath()),
      tmp_(QFileInfo(target).absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(QFileInfo(target).fileName())))
{
    // Opening creates the file and settles its name; closing leaves it on disk for others to
    // write.
    ok_ = !target.isEmpty() && QFileInfo(target).absoluteDir().exists() && tmp_.open();
    tmp_.close();
}

bool ReplaceFile::commit()
{
    // An empty file means that nothing was written.
    if (!ok_ || QFileInfo(tmp_.fileName()).size() == 0) return false;
    const QByteArray tmp = QFile::encodeName(tmp_.fileName()), target = QFile::encodeName(target_);
    // 权限在打开的临时文件上改，不经名字（不跟着那里后来放的链接）
    const int fd = ::open(tmp.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    const bool moded = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::fchmod(fd, modeFor(target)) == 0;
    if (fd >= 0) ::close(fd);
    if (!moded) return false;
    // rename 在同一文件夹里一步换掉目标文件
    if (std::rename(tmp.constData(), target.constData()) != 0) return false;
    tmp_.setAutoRemove(false);
    return true;
}

} // namespace tiber
