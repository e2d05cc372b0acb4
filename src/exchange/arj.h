#pragma once
// 压缩程序 arj：程序文件夹里的 arj，否则 PATH 上的。作为进程按参数表启动（不经 shell），
// 等它结束，核对退出码与结果；失败时显示 "打包失败：" / "解包失败：" 与原因，返回 false，调用方就此停下。
#include "exchange/formats.h"
#include <QString>

namespace exchange {

QString arjProgram();

// 在 folder 里把文件 member 打包成 archive（都只是 folder 里的文件名）；原有的同名压缩包先删掉
bool arj_pack(const QString& folder, const QString& archive, const QString& member);

// 从压缩包里取出名为 member 的那一个文件，放到 destFolder/member（替换原有的）。
// 先解到 destFolder 里新建的临时文件夹，只解这一个成员；包里有带文件夹或 ".." 的名字就拒绝；
// 解出的文件须是 kind 这种我们的数据文件（formats.h 的 openChecked），然后才换到目标位置。
bool arj_unpack(const QString& archivePath, const QString& member, const QString& destFolder, FileKind kind);

} // namespace exchange
