#include "print/tiber/replacefile.h"
#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace tiber {

ReplaceFile::ReplaceFile(const QString& target)
    : target_(QFileInfo(target).absoluteFilePath()),
      tmp_(QFileInfo(target).absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(QFileInfo(target).fileName())))
{
    ok_ = !target.isEmpty() && QFileInfo(target).absoluteDir().exists() && tmp_.open();
    tmp_.close();
}

bool ReplaceFile::commit()
{
    if (!ok_ || QFileInfo(tmp_.fileName()).size() == 0) return false;
    // rename 在同一文件夹里一步换掉目标文件
    if (std::rename(QFile::encodeName(tmp_.fileName()).constData(), QFile::encodeName(target_).constData()) != 0)
        return false;
    tmp_.setAutoRemove(false);
    return true;
}

} // namespace tiber
