#pragma once
// 测试启动的子进程（本测试程序自己的一个模式）一行一个回答，前面有 gtest 的开场白等别的行。
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>

namespace testsupport {

// 等子进程说一行最多等多久：忙的机器上子进程起来、做完一步都慢，等的是那一行，说了就往下走，通过的测试不因此变慢
inline constexpr int kReplyWaitMs = 5 * 60000;

// 子进程的下一个回答：accept 认得的第一行（去掉首尾空白；别的行，如警告，跳过）。它结束了或 kReplyWaitMs 里
// 没说出来时给出它的标准错误
QString nextReply(QProcess& p, const std::function<bool(const QString&)>& accept);

// 子进程这边：说一行（立即写出）
void reply(const QString& line);

// 结束了的子进程说的其余各行（去掉首尾空白），gtest 的行与空行除外
QStringList remainingReplies(QProcess& p);

} // namespace testsupport
