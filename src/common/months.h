#pragma once
// 第一个未结帐的月份："2006年01月" 这样的月份文字（年四位、月两位，文字顺序即时间顺序）。
#include <QDate>
#include <QString>
#include <functional>
#include <optional>

// 日期落在已结帐月份里的单据不能存的消息
inline const QString kClosedMonthMessage = QStringLiteral("单据日期必须在结帐月份之后，请查对！");

// [结帐月份] 里的月份文字所指的月份的第一天；读不成时抛出 13（类型不匹配）
QDate closed_month_start(const QString& text);

// 第一个未结帐月份的第一天：[结帐月份] 里最后一个月的下一个月；从没结过帐时无值。
// 没有自己的错误处理：引擎错误与读不成月份的值（13，类型不匹配）抛给调用方——读不成的月份不当作没结过帐
std::optional<QDate> first_open_day();

// 同上，月份文字；从没结过帐时为空
QString get_xyjzyf();

// 日期落在已结帐的月份里（第一个未结帐月份之前，无效的日期也算）；从没结过帐时为假。错误同 first_open_day
bool in_closed_month(const QDate& rq);

// 存单据的写事务里再查一次（问用户的时候别的电脑可能结了帐）：rq 落在已结帐的月份里时抛出
// ClosedMonthRefused，调用方整体回滚后提示 kClosedMonthMessage
struct ClosedMonthRefused {};
void require_open_month(const QDate& rq);

// 期初值（现金银行、资产负债权益、应收应付）只在启动结帐之前设置
inline const QString kQcClosed = QStringLiteral("您已启动结帐，不能再设置期初值.");
// 期初值保存的结果：保存了为真；closed 为真：已启动结帐，什么也没写（已提示 kQcClosed）
struct QcSaved {
    bool ok = false;
    bool closed = false;
    explicit operator bool() const { return ok; }
};
// 期初值的保存：一个写事务里先再查一次还没有启动结帐（别的电脑可能刚启动），再运行 body；启动了时整体回滚、提示
// kQcClosed。引擎错误同 dao::guarded（已提示、已回滚）；body 抛出的别的异常回滚后照样抛出
QcSaved save_opening(const std::function<void()>& body);
