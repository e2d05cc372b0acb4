#pragma once
// 另一个进程里的本程序（startup_test.cpp 的 DISABLED_OtherInstance，同一个程序文件夹）。角色：
//   try           说取没取到单实例锁（started、refused），没取到时随后说出显示的消息
//   open          像启动一样检查主库，说 started 或 started after an unclean end，然后正常结束
//   check         在主事件循环里启动：取得锁后说 started，整个检查主库，说 checked 或 check stopped（收到结束信号）
//   repair-held   在主事件循环里启动，检查、修复主库；消息框是真的，说出文字后开着，直到收到结束信号或被杀掉
//   repair-menu-held  在主事件循环里启动，从菜单整理数据（不备份）；消息框是真的，说出文字后开着，直到收到结束信号或被杀掉
//   read-damaged  正常启动，读 [库存动态表]，然后正常结束
//   exit-backup   正常启动，像“备份并退出”那样备份（没备份成时仍退出），然后正常结束
//   fail-start    启动抛出异常
//   save、spin    在主事件循环里保存到一半（说 saving）
// 子进程的消息框说出 kSaid 加上文字（CR 写作 \r）
#include "support/otheraccount.h"
#include <QProcess>
#include <QString>

namespace startuptest {

inline const QString kSaid = QStringLiteral("said: ");

// 启动它，等它说出 started、refused、saving 或一个消息（没说时给出它的标准错误）
QString startInstance(QProcess& p, const QString& role, testsupport::Account account);
// 角色 try，等它结束
QString tryInstance(testsupport::Account account);

} // namespace startuptest
