#pragma once
// 月结存表：[结帐月份]（一个结过帐的月一行）与每个结过帐的月的四张表 结存(M)、应收款(M)、应付款(M)、
// 记帐凭证(M)，M 是月份文字 "2003年07月"（年四位、月两位，文字顺序即时间顺序）。
// 表名只由年、月两个整数拼成（或由校验过的月份文字），不经输入的文字。
// 月结存表是单据的缓存：要某月月初的数时，从它之前最近的一张还在的表加上那以后的发生算；没有这样的表时从头算
// 全部的发生，从不当作 0。
#include "platform/dao/dao.h"
#include <QDate>
#include <QString>
#include <optional>

namespace closing {

enum class JzTable { Jc, Ysk, Yfk, Jzpz };       // 结存、应收款、应付款、记帐凭证（schema::kMonthTables 的次序）

QString jz_month_text(int year, int month);      // 2003, 7 → "2003年07月"
// 月份文字 "2003年07月" 读成年月（year*100+month）；不是这个样子时无值
std::optional<int> jz_month_of(const QString& text);
QString jz_table(JzTable kind, int year, int month);   // 结存(2003年07月) 等
// year、month 往前推 offset 个月（一月往前是上一年的十二月）
void jz_back(int& year, int& month, int offset);

// 起点：早于 year 年 month 月、kind 这张表还在的最近一个结帐月份。做过年结存时早于最后一个年结存月份的不算
// （年结存写的期初单据与期初值已带着它们，日期是那个月的最后一天），年结存的那个月自己的算。
// 没有时无值（从头算）。引擎错误抛出
struct SnapshotBase {
    int year = 0, month = 0;
    QString table(JzTable kind) const { return jz_table(kind, year, month); }
    QDate after() const { return QDate(year, month, 1).addMonths(1); }   // 起点以后的发生从这天算起
};
std::optional<SnapshotBase> nearest_snapshot_before(dao::Database& db, JzTable kind, int year, int month);

// 做过年结存而 year 年 month 月之前已没有可用的 kind 表时（nearest_snapshot_before 无值：年结存月份的表已用
// “删除结帐记录”删除）：年结存删掉的发生只存在年结存月份及以后的表里，取 year 年 month 月及以后最早还在的一张，
// 从它往回减去 month 月初（或更晚的日子）到它的 after() 之前的发生。没做过年结存、之前有可用的表，或以后也没有表时
// 无值。引擎错误抛出
std::optional<SnapshotBase> snapshot_after_year_end(dao::Database& db, JzTable kind, int year, int month);

} // namespace closing
