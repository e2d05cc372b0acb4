/*
 * Declares the shared format set with the writers and readers built on it. Readers report failure
 * through an invalid result, not an exception, so test it before use.
 */
#pragma once
// 程序自己的日期与时间格式（不改本机的区域设置）：短日期 "yyyy-MM-dd"、长日期 "yyyy年MM月dd日"、
// 时间 "HH:mm:ss"。显示与读回日期的地方都经过这里。
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// Holds Qt format patterns. parse_date_text also reads with longDate and shortDate, so changing
// one affects both directions.
struct Rqgs {
    QString shortDate;
    QString longDate;
    QString time;
};

// 现在的格式
const Rqgs& rqgs();
// 启动时调用：设定上面三个格式（调用几次结果都一样）
void set_sys_rqgs();

QString short_date_text(const QDate& d);    // 2006-01-05
QString long_date_text(const QDate& d);     // 2006年01月05日
QString time_text(const QTime& t);          // 08:30:00
// 日期时间按一般格式：短日期，有时刻时后跟空格与时间（2006-01-05、2006-01-05 08:30:00）
QString general_date_text(const QDate& d, const QTime& t);
// 日期框的文字（长日期或短日期）读成日期；读不成时为无效日期
QDate parse_date_text(const QString& text);
// 日期框的文字读成日期时间：长日期或短日期，后面可带空格与时刻（H:mm 或 H:mm:ss），没带时刻为零点；
// 日期或时刻读不成时为无效
QDateTime parse_date_time_text(const QString& text);
// 表里存的日期文字（程序写过的每一种样子：短日期、长日期，补零或不补零，后面可带空格与时刻）读成日期；
// 读不成时为无效日期
QDate stored_date(const QString& text);
// 月份框的文字（"2024年3月"，长日期、短日期也认）所指的月份的第一天；读不成时为无效日期
QDate parse_month_text(const QString& text);
