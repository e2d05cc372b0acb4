// 库里日期文字的读法：完整的日期时刻、只有日期、时刻不对时只取日期、不是日期
#include "platform/dao/value.h"
#include <gtest/gtest.h>

TEST(DaoValue, StoredDateTextReadsAsDateTime)
{
    // A time counts only after a space and if it exists: hour 25 or a T separator leaves midnight.
    // The date must be real and zero-padded, so 30 February and 1-2 give a null QDateTime.
    struct Case { const char* text; QDateTime expected; } cases[] = {
        {"2006-01-12 09:30:05", QDateTime(QDate(2006, 1, 12), QTime(9, 30, 5))},
        {" 2006-01-12 ", QDateTime(QDate(2006, 1, 12), QTime(0, 0))},
        {"2006-01-12 25:00:00", QDateTime(QDate(2006, 1, 12), QTime(0, 0))},
        {"2006-01-12T09:30:05", QDateTime(QDate(2006, 1, 12), QTime(0, 0))},
        {"2006-02-30", QDateTime()},
        {"2006-1-2", QDateTime()},
        {"-006-01-12", QDateTime()},
        {"2006年01月12日", QDateTime()},
        {"", QDateTime()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dao::Value(QString::fromUtf8(c.text)).toDateTime(), c.expected) << c.text;
    // A value made from a QDateTime comes back unchanged.
    const QDateTime now(QDate(2024, 12, 31), QTime(23, 59, 59));
    EXPECT_EQ(dao::Value(now).toDateTime(), now);
}
