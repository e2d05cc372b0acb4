#pragma once
// 修复丢了行（或有要核对的：与另一处（索引）不合的页上照表里的内容留下的行，内容可能有误的行，照行重建的别处的索引）时的消息：
// 哪些表丢了多少行（估计的说是估计）、哪些行内容坏了没有复制，哪些行保留了要核对（改动可能丢了、内容可能有误），
// 坏库留在哪里，丢了行或保留的行内容可能不对时可以用哪个备份（何时的）“恢复”。
#include "data/dbfile/salvage.h"
#include <QString>
#include <QStringList>

// 一组编号在消息里最多列出这么多个，多的说“等 N 个”，全部在核对清单里（salvage_list.h）
inline constexpr int kNamedInMessage = 10;
// 核对清单：写好了的（path），或要写而没写成的（path 是它的名字，unwritten 是原因：消息里列出全部的行并说出来）；
// 都空时没有清单
struct CheckList {
    QString path;
    QString unwritten = {};
};
// 说出行用的编号列；表没有编号列时（column 空）按行号说
QString salvage_number_column(const QString& column);

// keptAs：留下的坏库；backupFolder：设置里的备份路径（在那里找最新的备份，见 latest_backup）；
// list：核对清单，列不全的编号说全部列在那里
QString salvage_loss_message(const SalvageReport& report, const QString& keptAs, const QString& backupFolder,
                             const CheckList& list = {});
// 存着的合计：表与它的几列（meaning 不空时说出它们是什么）
struct StoredTotals {
    QString table;
    QStringList columns;
    QString meaning = {};
};
// 一张单据表的行改动的存着的合计（都按增量改）：表丢了行时它们仍算着丢了的单据，消息里说出
struct CountedTotals {
    QString documents;
    QList<StoredTotals> totals;
};
const QList<CountedTotals>& counted_totals();

// 一张表丢失的一行说明（缩进四格："    表：丢失 n 行，保留 m 行"，丢了的编号）
QString salvage_loss_line(const SalvagedTable& table, const CheckList& list = {});
// 一张表保留了、要核对的一行说明（缩进四格，没丢行时 "    表：保留 m 行；"起头）：所在的页与另一处（索引）不合的行，
// 不合的在前、带着表里与另一处的值（分不出哪边是改动之后的），内容可能有误的行，照行重建了的别处的索引
QString salvage_check_line(const SalvagedTable& table, const CheckList& list = {});
// 丢失与要核对的两段：各是标题与各表的一行。丢了行的表在“下列表里读不出的行已经丢失”下，保留了要核对的行的表在
// 它们自己的标题下（没丢行时不说丢失）。lead 不空时第一段的标题接在它后面；list 见 salvage_loss_message
QStringList salvage_table_lines(const SalvageReport& report, const QString& lead = {}, const CheckList& list = {});
