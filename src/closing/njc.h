#pragma once
// 年结存：最后一个结帐月份 M 的月末数变成期初数，删掉 M 之后那个月第一天 D 之前的单据与记录。
// 一个事务、独占主数据库，全有或全无；M 那一行的 年结存 置 1（同一个月不能再做，新一年的损益表累计重新
// 起算）。期初值这样写，使 M 之后那个月的资产负债表两边合计不变、去年的利润转进期初资本：
//   - 现金与银行帐户各一笔期初收款（编号取自收款单的计数器，日期为 M 的最后一天，按帐户名称恰好相同
//     对上科目），客户与供应商各一张期初单据（应收款(M)、应付款(M) 的余额，日期同上，编号 9000001 起）；
//   - [资产负债权益期初]：记帐凭证(M) 里没有下级的资产行，__负债类 与负债行，__权益类 与权益行（本年利润
//     除外），已由期初收款与期初单据带着的部分从现金、银行、应收、应付四行里减去；损益表的行不写；
//   - 最后一行 __本年利润：使期初资本等于原来的期初资本加 M 的本年利润。
#include "platform/dao/dao.h"
#include <QString>

namespace closing {

// month 不能做年结存时的说明（不是最后一个结帐月份、已做过年结存、结帐记录已删除）；能做时为空
QString njc_refusal(dao::Database& db, const QString& month);

// 数据部分（已确认、已备份之后）：M 不是最后一个结帐月份、已做过年结存或表不全时说明原因，为假
bool make_njc(const QString& month, const QString& staff);

// 年结存前问的话：删掉 year 年 month 月月底及以前的哪些单据与记录、余额怎样成为期初数、备份放在
// backupFolder 文件夹里的 korvi_back.bak
QString njc_question(int year, int month, const QString& backupFolder);

// 设置窗口的“年结存”：问月份；备份路径 folder 没有输入时说在哪里填、不做；问过 njc_question 之后先备份到
// folder 下的 “M_年结存” 文件夹里的 korvi_back.bak（恢复能读的名字），备份成功了才做
void cmdyear_jc(QString& folder);

} // namespace closing
