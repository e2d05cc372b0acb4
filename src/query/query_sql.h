#pragma once
// 查询窗口各页的语句：表名与字段名来自代码（field 写成 [字段] 或 别名.[字段]），框里的文字都是绑定参数。
//   - 第一个条件总在，框空时写成 LIKE '%'，所以这个字段为 Null 的行从不出现；
//   - 框里打的 * 与 ? 是通配符（任意多个、一个字符），其余字符按字面（引号就是引号）；
//   - 数字框取文字开头的数（没有时为 0）；
//   - 日期框读不成日期时不加条件，也不提示。
#include "platform/dao/dao.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace query {

struct Statement {
    QString sql;
    dao::Params params;

    // 第一个条件：[field] LIKE 模式；text 空时 '%'；contains 时两头加 %
    Statement& where_like(const QString& field, const QString& text, bool contains);
    // AND [field] LIKE 模式（text 空时不加）
    Statement& and_like(const QString& field, const QString& text, bool contains);
    // AND [field] = 文字（text 空时不加）
    Statement& and_equal(const QString& field, const QString& text);
    // AND [field] = 框里开头的数（text 空时不加）
    Statement& and_number(const QString& field, const QString& text);
    // AND [field] = 框里开头的数，只在这个数大于 0 时（流水号）
    Statement& and_positive(const QString& field, const QString& text);
    // 第一个条件：[field] = 文字（空文字也按它）
    Statement& where_equal(const QString& field, const QString& text);
    // 第一个条件，名称框：空时 [field] LIKE '%'；否则 [field] = code(名称)（名称不在列表里时为空文字）
    Statement& where_code(const QString& field, const QString& name, QString (*code)(const QString&));
    // 按日：AND [field] >= 起始日 0 点；AND [field] < 终止日的下一天（包含终止日整天）
    Statement& and_days(const QString& field, const QString& from, const QString& to);
    // 按时刻：AND [field] >= 起始日 0 点；AND [field] <= 终止日 0 点
    Statement& and_instants(const QString& field, const QString& from, const QString& to);
    // 商品类别与它下面各层（类别名称不在列表里时为空编号，只有类别为空文字的商品）
    Statement& and_category(const QString& field, const QString& categoryName);
    Statement& add(const QString& text) { sql += text; return *this; }
};

// 金额字段的值；Null 为无值（空格）
std::optional<dao::Money> stored_money(const dao::Value& v);
// 框里的文字成 LIKE 的模式（ESCAPE '\'）：* → %，? → _，\ % _ 前加 \；contains 时两头加 %
QString jet_like(const QString& text, bool contains);
// 日期框的值；空、读不成时无效
QDate box_date(const QString& text);
// 表里的日期时间文字去掉 0 点的时刻（"2024-03-01 00:00:00" → "2024-03-01"）；Null 为空
QString stored_time_text(const dao::Value& stored);
// 日（日期部分）、一个空格、时刻（时刻部分），前台的 [时间] 与 [时间time]
QString day_and_time(const dao::Value& day, const dao::Value& time);

} // namespace query
