#pragma once
// 数据整理（压缩与修复主数据库）与文件复制。
#include <QString>
#include <functional>

// 整理数据文件夹里的 korvi_back.mdb：引擎压缩成 korvi_back_c.mdb，原库改名 korvi_back.rrr 放在一边，
// 压缩后的库复制成 korvi_back.mdb，打开并检查通过后才删掉 korvi_back.rrr 与 korvi_back_c.mdb。
// interactive：用户从菜单要求的整理（先问是否备份，是则调用 backup；成功时显示“数据整理成功！”）；
// 否则是启动时的静默整理。失败时显示“数据整理失败！”，把原库放回 korvi_back.mdb，结束程序
// （ui::endProgram），返回 false。任何情况下原库都不会被删掉，除非一个检查过的新库已在它的位置上。
bool make_sjzl(bool interactive, const std::function<void()>& backup = {});

// 把 from 复制成 to。目标已存在时先问是否替换；复制先写临时文件再换名，失败时原目标不变。
// 失败（或不替换）时显示消息并返回 false。
bool copy_file(const QString& from, const QString& to);
