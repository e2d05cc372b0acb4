#pragma once
// 测试用的打印程序：程序文件夹里代替 tiber_prn 的脚本，或构建出来的真的 tiber_prn。
#include "print/prn_job.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace printtest {

// 写一个 sh 脚本当打印程序（在程序文件夹里运行）；缺省马上成功结束
inline void fakePrintProgram(const QString& body = QStringLiteral("exit 0"))
{
    QFile f(prn_program_path());
    f.remove();
    f.open(QIODevice::WriteOnly);
    f.write(("#!/bin/sh\n" + body + "\n").toUtf8());
    f.close();
    f.setPermissions(f.permissions() | QFile::ExeOwner);
}

// 构建的 bin 文件夹（测试程序旁的 ../bin）
inline QString builtBin() { return QCoreApplication::applicationDirPath() + QStringLiteral("/../bin"); }

// 程序文件夹里放上真的打印程序与缺省模板（复制：它按自己所在的文件夹找打印数据）
inline void installPrintProgram(const QString& folder)
{
    QFile::copy(builtBin() + QStringLiteral("/tiber_prn"), folder + QStringLiteral("/tiber_prn"));
    QFile(folder + QStringLiteral("/tiber_prn")).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (const QString& t : QDir(builtBin()).entryList({QStringLiteral("*.fr3")}, QDir::Files))
        QFile::copy(builtBin() + '/' + t, folder + '/' + t);
}

} // namespace printtest
