/*
 * Holds one field value as a variant of nothing, 64-bit integer, double, text or bytes, and
 * converts it when read. The constructor picks the kind: every integer type and bool become
 * int64_t, and a Money is kept as a double. The kind tests compare the variant's index, so they
 * depend on the order of the alternatives in Storage.
 */
#pragma once
// 字段值：区分 Null 与空文本；日期按 "YYYY-MM-DD HH:MM:SS" 文本存放。
#include "platform/dao/money.h"
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <variant>

namespace dao {

class Value {
public:
    Value() = default;                                   // Null
    Value(std::nullptr_t) {}
    Value(int v) : v_(int64_t(v)) {}
    Value(long v) : v_(int64_t(v)) {}
    Value(long long v) : v_(int64_t(v)) {}
    Value(bool v) : v_(int64_t(v ? 1 : 0)) {}
    Value(double v) : v_(v) {}
    Value(Money m) : v_(m.toDouble()) {}
    Value(const QString& s) : v_(s) {}
    // A null pointer of this type still makes a text value; only the literal nullptr takes the
    // overload above and makes Null.
    Value(const char* s) : v_(QString::fromUtf8(s)) {}
    Value(const QDateTime& dt);
    Value(const QDate& d);
    Value(const QByteArray& b) : v_(b) {}

    bool isNull() const { return v_.index() == 0; }
    bool isInt() const { return v_.index() == 1; }
    bool isDouble() const { return v_.index() == 2; }
    bool isText() const { return v_.index() == 3; }
    bool isBlob() const { return v_.index() == 4; }

    // 读取：Null 给出 0 / 空文本 / 无效日期；文本按数解析，不是数给 0
    QString toString() const;
    int64_t toLong() const;
    // An integer outside the range of int does not survive this narrowing; toLong() keeps it.
    int toInt() const { return int(toLong()); }
    double toDouble() const;
    Money toMoney() const;
    QDateTime toDateTime() const;
    QDate toDate() const;                                // toDateTime() 的日期，不经本地时间
    QTime toClock() const;                               // toDateTime() 的时刻，不经本地时间（没有日期时无效）
    QByteArray toBlob() const;
    bool toBool() const { return toLong() != 0; }
    QVariant toVariant() const;

    // The kind is compared before the content, so Value(1) and Value(1.0) differ, while two Nulls
    // are equal.
    bool operator==(const Value& o) const { return v_ == o.v_; }

    using Storage = std::variant<std::monostate, int64_t, double, QString, QByteArray>;
    const Storage& storage() const { return v_; }

    static QString dateText(const QDateTime& dt);        // "yyyy-MM-dd HH:mm:ss"
    static QDateTime parseDate(const QString& text);     // 认 "yyyy-MM-dd[ HH:mm:ss]"

private:
    Storage v_;
};

} // namespace dao
