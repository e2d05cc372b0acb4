#pragma once
// 修复的核对清单：修复消息里一组编号只列出前几个（kNamedInMessage），全部的写在这个纯文字（UTF-8）文件里，消息关掉
// 之后、下次启动再说时也打开得了、打印得了：各表丢失的行，所在的页与另一处（索引）不合、照表里留下的行（不合的带着列与
// 两边的值）与同页的别的行，内容可能有误的行。放在留下的坏库旁边，名字照它取（已被占用时加 _2、_3 …；
// 新建，不跟着那里的链接写），属主与权限与它相同：
// korvi_back_损坏_20261215_153000.mdb → korvi_back_损坏_20261215_153000_核对.txt
#include "data/dbfile/salvage.h"
#include "data/dbfile/salvage_message.h"
#include <QString>

// 消息里有列不全的编号（或只说了个数的行）
bool salvage_list_needed(const SalvageReport& report);
// 清单的文字；keptAs：留下的坏库
QString salvage_list_text(const SalvageReport& report, const QString& keptAs);
// 消息里有列不全的编号时在 keptAs 旁边写清单，给出它的路径；不必写时空；写不了时给出名字与原因
// （消息里列出全部的行）
CheckList write_salvage_list(const SalvageReport& report, const QString& keptAs);
