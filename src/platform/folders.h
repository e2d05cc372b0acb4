#pragma once
// 程序文件夹（可执行文件所在的文件夹；测试可改到临时文件夹）与程序旁的 ini 设置。
#include <QString>
#include <QVariant>

namespace platform {

QString programFolder();                       // 不带结尾的分隔符
void setProgramFolder(const QString& folder);  // 测试用
QString programFile(const QString& name);      // programFolder() + "/" + name

// 程序旁 korviback.ini 中的设置；没有时给 def
QVariant iniSetting(const QString& key, const QVariant& def = {});

// 拼路径：不论 folder 末尾是否带分隔符，都只用一个 "/"
QString joinPath(const QString& folder, const QString& name);

} // namespace platform
