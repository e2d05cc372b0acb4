/*
 * Declares the query side of the sales reports: a Filter goes in, and plain value structs come
 * back holding sums, documents, tickets or day totals. The functions share no state beyond the
 * database handed to them, so they can be called in any order. Signs differ by source: in the
 * documents a wholesale return carries a negative amount, while the summed returns are positive,
 * so a net figure is sales minus returns when built from sums but a straight addition when built
 * from documents.
 */
#pragma once
// 销售报表的数：一段日期里批发单与零售记录的合计，几个按客户、按日、按单的集合查询（参数绑定），
// 行在内存里排好再放进表格。都只读；数据库错误抛出 DaoError。
// 批发单：作废的不算，期初单据（两个流水号有一个为 0）不算；退货单的金额存为负数。
// 零售记录：退货行的金额存为正数。日期按日比较（闭区间两头的整天都算）。
#include "platform/dao/dao.h"
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

namespace sales {

using dao::Money;

// 报表的筛选：空的不加条件；编号与机器编号按输入的原样比较
struct Filter {
    QDate from, to;
    QString machine;
    QString khbh;
    std::optional<QStringList> categories;   // 类别与各子类别的代码
};

// 一个客户在期间里的批发：销售、退货（正数）、已收款与去零（销售与退货单都算）、成本（销售加退货）
struct CustomerSums {
    QString code;
    Money sales, returns, received, rounding, cost;
};
std::vector<CustomerSums> customer_sums(dao::Database& db, const Filter& f);

// 期间里（某台机器）的零售：销售与退货的金额和成本价，都按存的符号
struct RetailSums {
    Money sales, returns, salesCost, returnsCost;
};
RetailSums retail_sums(dao::Database& db, const Filter& f);

// 去零记录里各客户的去零金额（编号不分大小写）；闭区间
QHash<QString, Money> customer_rounding(dao::Database& db, const QDate& from, const QDate& to);
// Case folding gives K01 and k01 the same key, so a lookup among keys built this way must fold its
// code too.
inline QString code_key(const QString& code) { return code.toCaseFolded(); }

// 存的日期时刻（"yyyy-MM-dd HH:mm:ss"）的日子与时刻，从文字直接读出：不为每一行建本地时间的 QDateTime。
// 只有日子或时刻不合法时时刻为 0 点；不是日期时无效
struct Stamp {
    QDate day;
    QTime clock;
    QDate date() const { return day; }
    QTime time() const { return clock; }
    // Only the day is checked. A valid stamp with a clock of 0:00 may be a real midnight or a row
    // whose time could not be read.
    bool isValid() const { return day.isValid(); }
};
Stamp stamp_of(const dao::Value& stored);

// 一张批发单（已收款、去零、应收款为空时无值）
struct WholesaleDoc {
    qint64 bh = 0;
    QString khbh;
    qint64 khlsh = 0, drlsh = 0;
    Stamp rq, due;
    QString gh, machine, state;
    Money amount;
    // An absent value keeps an empty column apart from a stored zero, so test it before doing
    // arithmetic.
    std::optional<Money> received, rounding, receivable;
    bool isReturn = false;
};
// 期间里计入的批发单（筛选同 customer_sums），按客户编号、日期、当日流水号、客户流水号排
std::vector<WholesaleDoc> wholesale_docs(dao::Database& db, const Filter& f);
// 期间里应收款不为 0、不是作废的批发单（期初单据也在），按日期、当日流水号排
std::vector<WholesaleDoc> unsettled_docs(dao::Database& db, const QDate& from, const QDate& to, const QString& khbh);

// 一张零售单：期间里（某台机器）它的行的金额之和，时刻、内容与机器编号取它的第一行
struct Ticket {
    qint64 bh = 0;
    Stamp time;
    QString kind, machine;
    Money amount;
    // Exact comparison: any other text, including an empty one, counts as not being a sale.
    bool isSale() const { return kind == QStringLiteral("销售"); }
};
std::vector<Ticket> retail_tickets(dao::Database& db, const Filter& f);

// 一天的销售货款与销售退货（退货为正数）：有效的批发单与零售记录
struct DaySums {
    Money sales, returns;
};
// from 起到 until 之前各天（没有单据的天不在里面）
std::map<QDate, DaySums> day_sums(dao::Database& db, const QDate& from, const QDate& until, const QString& machine);

// 显示用：流水号补零到 width 位
// 毛利率：毛利除以成本，舍入到万分之一；成本为 0 时为 1
Money margin_rate(Money margin, Money cost);
QString percent_text(Money rate);

} // namespace sales
