#pragma once
// 高层的过程由主窗口与启动按名字调用（低层不能直接调用高层）：过程所在的层在自己的
// register_<层>_windows() 里（或程序入口）登记，例如
//   shell::registerProcedure("send_wzsj", [] { send_wzsj(); });
// 没有登记的过程：菜单项不可用，启动时跳过。
#include <QString>
#include <functional>

namespace shell {

void registerProcedure(const QString& name, std::function<void()> fn);
bool isProcedureRegistered(const QString& name);
// 调用登记的过程；没有登记时为假
bool callProcedure(const QString& name);

} // namespace shell
