#pragma once
// 测试启动的子进程（本测试程序自己的一个模式）一行一个回答，前面有 gtest 的开场白等别的行。
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>

namespace testsupport {

// 子进程的下一个回答：accept 认得的第一行（去掉首尾空白；别的行跳过）。它结束了或 15 秒没说话时给出它的标准错误
QString nextReply(QProcess& p, const std::function<bool(const QString&)>& accept);

// 子进程这边：说一行（立即写出）
void reply(const QString& line);

// 结束了的子进程说的其余各行（去掉首尾空白），gtest 的行与空行除外
QStringList remainingReplies(QProcess& p);

} // namespace testsupport
