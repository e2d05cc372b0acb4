#pragma once
// 报表的月份与期间。资产负债表、损益表与明细帐都显示一个日历月：月份框的文字（"2024年3月"，月结写
// "2024年03月"，长日期、短日期也认，日不管）定出本月第一天 S 与下月第一天 N。
// 方式：结过帐（第一个未结帐月份不空）且不是首次结帐时用快照方式：本月已有不为零的月结存数时就用它，否则
// 起点（本月之前最近一张可用的 记帐凭证 月结存表，nearest_snapshot_before）的数加它以后到月末的发生；没有起点时
// 同逐笔方式（1978 年 1 月 1 日起的全部发生加期初值）。
// 所选月份在做过年结存的最后一个月份里或之前时（yearEnded），它的单据已删除，各数只从月结存表来（没有时拒绝）。
// 合计按日比较日期：闭区间两头的整天都算，半开区间算到 N 的前一天为止，两种都覆盖同样的日子。
#include "common/month_tables.h"
#include "platform/dao/dao.h"
#include <QDate>

inline const QDate kLedgerStart(1978, 1, 1);

// 月份框的文字所指的月份的第一天；读不成时为无效日期
QDate month_of(const QString& text);
// 月份框里不是月份时的提示
inline const QString kMonthHint = QStringLiteral("请输入正确的月份，例如 2024年05月");
// 写回月份框的样子：年、"年"、不带前导零的月、"月"
QString month_text(const QDate& month);

struct StatementPeriod {
    QDate month;            // S：所选月份的第一天
    QDate next;             // N：下个月的第一天
    bool snapshot = false;  // 快照方式
    bool yearEnded = false; // 在年结存删掉的日子里
    std::optional<closing::SnapshotBase> base;   // 快照方式的起点；没有时从头算
    int year() const { return month.year(); }
    int mon() const { return month.month(); }
    QDate last() const { return next.addDays(-1); }                 // E：月末
    QDate start() const { return base ? base->after() : kLedgerStart; }   // 发生从哪天算起
};

// 月份文字与首次结帐框；第一个未结帐月份在这里读（get_xyjzyf）。月份读不成时抛出 13（类型不匹配）
StatementPeriod statement_period(const QString& monthText, bool firstClosing);

// 按日的区间参数（两个日期时刻，日期 >= 第一个且 < 第二个）：闭区间 from..to，半开区间 from..to 之前
dao::Params closed_days(const QDate& from, const QDate& to);
dao::Params half_open_days(const QDate& from, const QDate& to);
// 区间的条件 "[field]>=? AND [field]<?"。从记帐起点算起的合计差不多要读整张表，这时不走日期索引
// （整张表顺着读过去，比按索引逐行回表快几倍）
QString days_where(const char* field, const QDate& from);
