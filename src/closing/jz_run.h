#pragma once
// 结帐的数据过程：各在一个事务里、独占主数据库（别的电脑开着它时说明原因并拒绝，什么也不改），
// 按错误约定提示；成功为真。
#include "platform/dao/dao.h"
#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace closing {

// 独占打开主数据库；别的电脑开着它时提示（“不能独占打开 … what失败”，事务结束之后）并抛出 Abandoned
dao::Database open_main_exclusive(const QString& what);
// 过程已提示过、要回滚的放弃（不是 DaoError，错误约定不再提示）
struct Abandoned {};
// 按错误约定在一个写事务里运行 body；body 抛出 Abandoned 时回滚并返回假（不再提示）
bool guarded_closing(const std::function<void()>& body);
// 提示一句（标题“提示”，只有确定按钮）；写事务开着时等它结束（回滚或提交）之后再显示
void tell(const QString& text);
// 提示一句（感叹号，也在事务结束之后）并抛出 Abandoned
[[noreturn]] void refuse(const QString& text);

// 结帐状态：第一个未结帐月份（"2024年01月"，从没结过帐时为空）；顺带删掉 [更改导入日期] 里不再落在
// 已结帐月份的行（从没结过帐时全部）。读不成时（已提示）无值
std::optional<QString> show_jzzt_month();

// year 年 month 月在本机的今天 today 所在的月份之后（还没有开始）时给不能结帐的说明；否则为空
QString not_begun_refusal(int year, int month, const QDate& today);

// 做过年结存而 year 年 month 月之前已没有年结存月份及以后的月结存表时（都已用“删除结帐记录”删除）给不能结帐的
// 说明：年结存删掉了那以前的库存动态与零售、其它收入、费用支出的记录，库存与这三行的累计只在那些表里，算不出来。
// 否则为空。引擎错误抛出
QString lost_base_refusal(dao::Database& db, int year, int month);

// 结一个月：make_jzb 与 jz_filldata 在同一个事务里，全有或全无。独占之后再读结帐记录：接着结帐
// （continuation）时这个月须仍是第一个未结帐月份，启动结帐时须仍没有结过帐的月份；别的电脑已改了结帐记录时
// 提示、什么也不改，stale（给了时）为真。这个月还没有开始（not_begun_refusal）或月结存算不出来（lost_base_refusal）时
// 也在事务里提示、什么也不改
bool jz_month(int year, int month, bool continuation, bool* stale = nullptr, const QDate& today = QDate::currentDate());
// 撤消上次结帐：最后一个结帐月份仍是 month、又能撤消（undo_refusal，独占之后再查）时删掉它的表与它的行
bool undo_jz(const QString& month);
// 最后一个结帐月份 month 不能撤消时的说明：做过年结存（它删掉的单据撤消找不回，回去要恢复年结存前的备份），
// 结帐记录已由“删除结帐记录”删掉，或它是年结存以后仅剩的结帐记录（撤消后这个月再也结不了帐）；否则为空
QString undo_refusal(dao::Database& db, const QString& month);
// 删除最早的结帐记录：month 仍是最早的删除为 0 的行、又不是最后一个结帐月份时删掉它的表，删除置 1
bool purge_jz(const QString& month);

// [结帐月份] 的最后一行与最早的删除为 0 的一行（没有时为空）；引擎错误抛出
QString last_jz_month(dao::Database& db);
QString oldest_kept_jz_month(dao::Database& db);

} // namespace closing
