#pragma once
// 应收（付）款帐簿的行：每个客户（供应商）的期初、本期发生、本期收回（付出）、本期去零、期末。
// 全部单位的合计各用一次分组查询（月结存表一次读出），再在内存里按缓存列表的顺序排出行。
#include "receivables/side.h"
#include <QDate>
#include <vector>

namespace receivables {

struct BookFilter {
    QString code;        // 编号框：只算这一个单位（不看类别）；列表里没有时没有行
    QString category;    // 类别框：只算本类别（不含下级类别）的单位
    bool hideIdle = false;   // 本期发生、收回、去零都是 0 的单位不出行
};

struct BookRow {
    QString code, name;
    dao::Money o, s, r, q, c;   // 期初、本期发生、本期收回、本期去零、期末 = o + s − r − q
};

std::vector<BookRow> book_rows(dao::Database& db, Side side, const QDate& d1, const QDate& d2, const BookFilter& f);

} // namespace receivables
