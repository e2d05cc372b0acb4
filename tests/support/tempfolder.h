#pragma once
// 临时的程序文件夹与数据文件夹；测试结束时删除。
// 存在期间环境变量 KORVI_PROGRAM_FOLDER 指向它，测试启动的程序（如打印程序）也用这个程序文件夹。
#include <QTemporaryDir>
#include <QString>

namespace testsupport {

class TempFolders {
public:
    TempFolders();                   // 把程序文件夹设到临时文件夹（本进程与它启动的程序）
    ~TempFolders();
    QString program() const;         // 程序文件夹
    QString data() const;            // 数据文件夹（程序文件夹下的 data）
    QString file(const QString& name) const { return program() + '/' + name; }

private:
    QTemporaryDir dir_;
};

// 测试进程自己的临时文件夹（name-XXXXXX）：存在期间 TMPDIR 指向它，进程里和它启动的子进程里的临时
// 文件都在这下面；析构时整个删掉，连被杀掉的子进程（来不及清理）留下的也一起删。
// 没有 XDG_RUNTIME_DIR 时也给一个在它下面的（不然 Qt 在临时文件夹里建 runtime-用户名 并留着）。
// 要在 QApplication 之前建。
class ProcessTempRoot {
public:
    explicit ProcessTempRoot(const QString& name);
    ~ProcessTempRoot();

private:
    QByteArray tmpdir_;
    bool hadTmpdir_, hadRuntime_;
    QTemporaryDir dir_;
};

} // namespace testsupport
