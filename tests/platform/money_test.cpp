// 货币类型的运算与换算，以及连接上的 sum()/total()/avg() 与按键合计（sumsByKey）
#include "platform/dao/dao.h"
#include "support/tempfolder.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

using namespace dao;

namespace {

// Reads a literal for the tests. A text that doesn't parse fails the test through ok, but the
// check isn't fatal, so the calling expression still gets a Money and carries on. Going through
// UTF-8 is what lets the full-width digits below reach the parser intact.
Money M(const char* text)
{
    bool ok = false;
    const Money m = Money::fromString(QString::fromUtf8(text), &ok);
    EXPECT_TRUE(ok) << text;
    return m;
}

// The raw value counts ten-thousandths: the largest int64_t, 9223372036854775807, reads as
// 922337203685477.5807. One more 0.0001 on top of kMax, or one less below kMin, has no
// representation.
const Money kMax = Money::fromRaw(std::numeric_limits<int64_t>::max());
const Money kMin = Money::fromRaw(std::numeric_limits<int64_t>::min());

struct Case {
    const char* name;
    // Kept as a function so that the expression runs inside the test's try block. Evaluated while
    // the table is being built, a throwing case would escape before any test could catch it.
    std::function<Money()> op;
    const char* expect;       // 结果；为空时应抛出 error
    // Looked at only when expect is null; rows that expect a result leave it at 0.
    int error = 0;
};

const Case kCases[] = {
    // 乘除一个数：用它的全部有效数字，只舍入一次
    {"factor keeps all six decimals", [] { return Money::fromInt(1000000) * 0.123456; }, "123456"},
    {"one third of 300", [] { return Money::fromInt(300) * (1.0 / 3); }, "100"},
    {"factor below a ten-thousandth", [] { return Money::fromInt(10000) * 0.00005; }, "0.5"},
    {"product half rounds to even (down)", [] { return M("0.0001") * 0.5; }, "0"},
    {"product half rounds to even (up)", [] { return M("0.0003") * 0.5; }, "0.0002"},
    {"negative factor", [] { return M("2.5") * -3.0; }, "-7.5"},
    {"decimal factor, no binary drift", [] { return M("3.3333") * 3.0; }, "9.9999"},
    {"divide by three", [] { return Money::fromInt(10) / 3.0; }, "3.3333"},
    {"divide by a small number", [] { return Money::fromInt(1) / 0.00003; }, "33333.3333"},
    {"divide, half to even", [] { return M("0.0001") / 2.0; }, "0"},
    {"divide by a huge number", [] { return kMax / 1e300; }, "0"},
    {"money times money", [] { return M("1.5") * M("-0.0003"); }, "-0.0004"},
    // 范围的边上
    {"largest text", [] { return M("922337203685477.5807"); }, "922337203685477.5807"},
    {"one past the largest text", [] { return Money::fromString("922337203685477.5808"); }, nullptr, err::Overflow},
    {"twenty-digit text", [] { return Money::fromString("99999999999999999999"); }, nullptr, err::Overflow},
    {"huge exponent", [] { return Money::fromString("1e400"); }, nullptr, err::Overflow},
    {"tiny exponent", [] { return M("1e-400"); }, "0"},
    {"exponent form", [] { return M("-1.5e3"); }, "-1500"},
    {"long text rounds once", [] { return M("0.000050000000000000000000000000000000000001"); }, "0.0001"},
    {"text half to even", [] { return M("0.00015"); }, "0.0002"},
    {"full-width digits", [] { return M("１２.５"); }, "12.5"},
    {"double half to even", [] { return Money::fromDouble(0.00015); }, "0.0002"},
    {"double beyond the range", [] { return Money::fromDouble(1e15); }, nullptr, err::Overflow},
    {"NaN", [] { return Money::fromDouble(std::nan("")); }, nullptr, err::Overflow},
    {"infinity", [] { return Money::fromDouble(HUGE_VAL); }, nullptr, err::Overflow},
    {"round trip through a double above 9e11",
     [] { return Money::fromDouble(M("900000000000.1234").toDouble()); }, "900000000000.1234"},
    {"units beyond the range", [] { return Money::fromInt(1000000000000000); }, nullptr, err::Overflow},
    // 溢出不绕回
    {"sum past the largest", [] { return kMax + M("0.0001"); }, nullptr, err::Overflow},
    {"difference past the smallest", [] { return kMin - M("0.0001"); }, nullptr, err::Overflow},
    {"running sum", [] { Money s = kMax; s -= M("1"); s += M("1"); return s; }, "922337203685477.5807"},
    {"running sum past the largest", [] { Money s = kMax; s += M("1"); return s; }, nullptr, err::Overflow},
    {"negating the smallest", [] { return -kMin; }, nullptr, err::Overflow},
    {"product past the largest", [] { return kMax * 2.0; }, nullptr, err::Overflow},
    {"money times money past the largest", [] { return M("100000000000") * M("100000000"); }, nullptr, err::Overflow},
    {"factor NaN", [] { return M("1") * std::nan(""); }, nullptr, err::Overflow},
    {"quotient past the largest", [] { return kMax / 1e-300; }, nullptr, err::Overflow},
    {"divide by zero", [] { return M("1") / 0.0; }, nullptr, err::DivisionByZero},
    {"rounding the largest to units", [] { return kMax.rounded(0); }, nullptr, err::Overflow},
    {"ratio by zero", [] { return Money::fromDouble(M("1").ratio(Money())); }, nullptr, err::DivisionByZero},
};

} // namespace

TEST(Money, OperationsAndConversions)
{
    for (const Case& c : kCases) {
        // Puts the row's name into the failure message, since the rows all share the same few
        // assertions.
        SCOPED_TRACE(c.name);
        try {
            const Money got = c.op();
            // Both sides go through the same four-decimal formatting, so the table can write "0.5"
            // or "100" without trailing zeros.
            if (!c.expect) ADD_FAILURE() << "no error, got " << got.toString(4).toStdString();
            else EXPECT_EQ(got.toString(4), M(c.expect).toString(4));
        } catch (const DaoError& e) {
            // An error in a row that expects a result is reported with its number and text, which
            // tells an overflow from a division by zero.
            if (c.expect) ADD_FAILURE() << "error " << e.number() << " " << e.what();
            else EXPECT_EQ(e.number(), c.error) << e.what();
        }
    }
}

TEST(Money, TheExtremesStillFormat)
{
    // Formatting to whole units rounds .5807 up to ...478 in the text alone. The same rounding as
    // a Money, kMax.rounded(0), has to overflow, because 922337203685478 units no longer fit the
    // raw integer.
    EXPECT_EQ(kMax.toString(0, true), "922,337,203,685,478");
    EXPECT_EQ(kMin.toString(2), "-922337203685477.58");
    // A negative amount that rounds to nothing is shown without a minus sign.
    EXPECT_EQ(M("-0.004").toString(2), "0.00");
}

TEST(Value, NumbersBeyondALongRaiseOverflow)
{
    // A 64-bit integer ends near 9.22e18, so 1e19 is too large in either direction. The last value
    // is text, which must meet the same limit as the doubles.
    for (const Value& v : {Value(1e19), Value(-1e19), Value(std::nan("")), Value("1e30")}) {
        SCOPED_TRACE(v.toString().toStdString());
        try {
            // The failure is recorded only if toLong() returns. The message is built first, so a
            // throw while building it goes straight to the catch below.
            ADD_FAILURE() << "no error, got " << v.toLong();
        } catch (const DaoError& e) {
            EXPECT_EQ(e.number(), err::Overflow);
        }
    }
    // A half isn't simply rounded up: 2.5 gives 2, not 3.
    EXPECT_EQ(Value(2.5).toLong(), 2);
    // Close to the lower limit of about -9.223e18 but inside it, and exactly representable as a
    // double, so the comparison can be exact.
    EXPECT_EQ(Value(-9.2e18).toLong(), -9200000000000000000LL);
}

struct Aggregates : ::testing::Test {
    // Declared before db, so the folder exists when the database is created and is removed only
    // after the database object has been destroyed.
    testsupport::TempFolders dirs;
    Database db = DBEngine().createDatabase(dirs.data() + "/agg.mdb", Engine::defaultConnect());

    Value one(const char* sql) { return db.scalar(QString::fromUtf8(sql)); }
};

TEST_F(Aggregates, SumTotalAndAvgAreCompensated)
{
    // The recursion yields 100000 rows of 0.1, which come to 10000. Plain repeated addition of
    // doubles drifts, because 0.1 has no exact binary form, hence the exact comparisons below. %1
    // takes the name of the aggregate.
    const char* tenThousandTenths =
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) SELECT %1(0.1) FROM n";
    for (const char* fn : {"sum", "total"})
        EXPECT_EQ(db.scalar(QString::fromUtf8(tenThousandTenths).arg(fn)).toDouble(), 10000.0) << fn;
    EXPECT_EQ(db.scalar(QString::fromUtf8(tenThousandTenths).arg("avg")).toDouble(), 0.1);
}

TEST_F(Aggregates, EmptyInputsAndIntegers)
{
    // WHERE 0 drops the only row. With nothing to add, sum and avg give Null, whereas total gives
    // the floating-point number 0.0.
    EXPECT_TRUE(one("SELECT sum(x) FROM (SELECT 1 AS x) WHERE 0").isNull());
    EXPECT_TRUE(one("SELECT avg(x) FROM (SELECT 1 AS x) WHERE 0").isNull());
    EXPECT_TRUE(one("SELECT total(x) FROM (SELECT 1 AS x) WHERE 0").isDouble());
    EXPECT_EQ(one("SELECT total(x) FROM (SELECT 1 AS x) WHERE 0").toDouble(), 0.0);
    // The Null neither turns the integer sum into a double nor counts as a row: the average is 5 /
    // 2 = 2.5, not 5 / 3.
    EXPECT_TRUE(one("SELECT sum(x) FROM (SELECT 2 AS x UNION ALL SELECT 3 UNION ALL SELECT NULL)").isInt());
    EXPECT_EQ(one("SELECT avg(x) FROM (SELECT 2 AS x UNION ALL SELECT 3 UNION ALL SELECT NULL)").toDouble(), 2.5);
    // 整数超出 64 位：给浮点数，不绕回成负数
    const Value big = one("SELECT sum(x) FROM (SELECT 9223372036854775807 AS x UNION ALL SELECT 9223372036854775807)");
    ASSERT_TRUE(big.isDouble());
    // As a double the literal rounds to 2^63, and doubling that is exact, so the expected value is
    // 2^64.
    EXPECT_EQ(big.toDouble(), 2 * 9223372036854775807.0);
}

// 按键合计与按键分组的 sum() 一样：补偿相加、Null 的数不算；键照存的大小写，Null 的键是空文字
TEST_F(Aggregates, SumsByKeyAddLikeSumGroupedByTheKey)
{
    db.execute("CREATE TABLE t(k TEXT, x REAL, y REAL)");
    // i % 4 deals the 100000 rows evenly to four keys, 25000 each, so x comes to 25000 * 0.1 =
    // 2500 for a key. Every third y is Null, which gives the second column gaps to skip.
    db.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
               "INSERT INTO t SELECT CASE i % 4 WHEN 0 THEN 'a' WHEN 1 THEN 'A' WHEN 2 THEN NULL ELSE 'b' END, 0.1, "
               "CASE WHEN i % 3 = 0 THEN NULL ELSE i END FROM n");
    const KeySums by = db.sumsByKey("SELECT k, x, y FROM t");
    // The key column isn't counted: two columns are summed, x and y. Both size checks are fatal
    // because the loop below indexes by them.
    ASSERT_EQ(by.values, 2);
    ASSERT_EQ(by.keys.size(), 4u);
    // COLLATE BINARY keeps 'a' and 'A' in separate groups, and ifnull turns the Null key into the
    // empty text that sumsByKey uses, so the keys can be matched one to one.
    Recordset rs = db.openRecordset("SELECT ifnull(k, ''), sum(x), sum(y) FROM t GROUP BY k COLLATE BINARY", dbOpenSnapshot);
    for (; !rs.eof(); rs.moveNext()) {
        // Looked up by text, since the two results needn't list their keys in the same order. The
        // fatal check that follows keeps a missing key from becoming an index past the end.
        const auto k = std::find(by.keys.begin(), by.keys.end(), rs.field(0).toString());
        ASSERT_NE(k, by.keys.end()) << rs.field(0).toString().toStdString();
        const size_t i = size_t(k - by.keys.begin());
        EXPECT_EQ(by.sum(i, 0), rs.field(1).toDouble());
        EXPECT_EQ(by.sum(i, 0), 2500.0);
        EXPECT_EQ(by.sum(i, 1), rs.field(2).toDouble());
    }
    // Without rows there are no keys at all, not one key with a zero sum.
    EXPECT_TRUE(db.sumsByKey("SELECT k, x FROM t WHERE 0").keys.empty());
}

TEST_F(Aggregates, SumWorksAsAWindowFunction)
{
    // 三行的移动和：按金额读出不差分毫，小数移出窗口后又是整数
    Recordset rs = db.openRecordset(
        "SELECT sum(x) OVER (ORDER BY i ROWS BETWEEN 2 PRECEDING AND CURRENT ROW), "
        "       total(x) OVER (ORDER BY i), avg(x) OVER (ORDER BY i ROWS 1 PRECEDING) "
        "FROM (SELECT 1 AS i, 0.1 AS x UNION ALL SELECT 2, 0.2 UNION ALL SELECT 3, 0.3 "
        "      UNION ALL SELECT 4, 4 UNION ALL SELECT 5, 5 UNION ALL SELECT 6, 6)",
        dbOpenSnapshot);
    struct Row {
        double sum, total, avg;
        bool sumIsInt;
    };
    // Worked through for the fourth row: the last three values are 0.2 + 0.3 + 4 = 4.5, the
    // running total is 4.6 and the average of the last two is 4.3 / 2 = 2.15. On the sixth row the
    // sum covers only 4, 5 and 6, so it's the integer 15, while the total still holds the early
    // fractions.
    const Row rows[] = {{0.1, 0.1, 0.1, false}, {0.3, 0.3, 0.15, false}, {0.6, 0.6, 0.25, false},
                        {4.5, 4.6, 2.15, false}, {9.3, 9.6, 4.5, false}, {15, 15.6, 5.5, true}};
    for (const Row& r : rows) {
        ASSERT_FALSE(rs.eof());
        // The running total differs on each row, so it serves to identify the row in a failure.
        SCOPED_TRACE(r.total);
        // Compared as money, to four decimals, so a difference in the last binary digit of a
        // double doesn't matter.
        EXPECT_EQ(rs.field(0).toMoney(), Money::fromDouble(r.sum));
        EXPECT_EQ(rs.field(0).isInt(), r.sumIsInt);
        EXPECT_EQ(rs.field(1).toMoney(), Money::fromDouble(r.total));
        EXPECT_EQ(rs.field(2).toMoney(), Money::fromDouble(r.avg));
        rs.moveNext();
    }
    EXPECT_TRUE(rs.eof());
}
