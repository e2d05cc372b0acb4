#pragma once
// 输出文件整个换上去：先写到目标文件夹里的临时文件，写完整后 commit() 一步换掉目标文件；
// 没 commit 时临时文件删掉，目标文件（原来的或没有）不变。换上去的文件取被换掉的文件的权限，
// 新文件取 umask 下新文件的权限（别的账号照样能打开共享文件夹里的文件）。
#include <QTemporaryFile>

namespace tiber {

class ReplaceFile {
public:
    explicit ReplaceFile(const QString& target);
    bool ok() const { return ok_; }                 // 临时文件建好了（目标文件夹存在、能写）
    QString tempPath() const { return tmp_.fileName(); }
    bool commit();                                  // 临时文件不空时换掉目标文件

private:
    QString target_;
    QTemporaryFile tmp_;
    bool ok_ = false;
};

} // namespace tiber
