#pragma once
// 恢复：用备份文件夹里的 korvi_back.bak 换掉数据库路径里的主数据库（设置窗口的恢复按钮 cmdresume）。
// chosen：文件对话框选中的文件，只取它的文件夹；空（取消）时什么也不做。
// 确认之后：先检查备份（完整性检查，能用数据库密码打开），再独占打开主数据库（别的电脑开着它时
// 拒绝，什么也不动，程序照常）；主数据库改名 korvi_back.rrr 放在一边，检查过的副本换上去，再试开，
// 成功后删掉 korvi_back.rrr。任何一步失败都把原来的主数据库放回原名。
// 到了换文件这一步，无论成败程序都结束（ui::endProgram）；程序结束时为真。
#include <QString>

bool resume_sjk(const QString& chosen, const QString& dataFolder);
