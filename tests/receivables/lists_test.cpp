// 帐龄的七段（边上的天数、截止日当天带时刻的单据）、超期的单据（今天到期的不算，长日期与短日期的期限，同一天到期的次序）、
// 欠款超上限的客户。
#include "data/lists_totals.h"
#include "receivables/cqysk.h"
#include "receivables/qkcsx.h"
#include "receivables/zlfx.h"
#include "receivables_fixture.h"

using namespace receivables;
using receivables_test::Receivables;

// Checks three lists against small tables of cases: ageing sums, overdue documents and customers
// over their limit. Each test first clears the table it fills, inserts one record per case and
// compares the result with the cases marked as expected. The database for the date-based lists is
// opened after the inserts, and the customer data are reloaded before the limit is checked.
TEST_F(Receivables, AgeingBracketsMeetAtTheirEdges)
{
    exec("DELETE FROM [批发总表]");
    const QDate cutoff(2026, 12, 12);
    // The amounts are mostly powers of two, so a wrong sum shows which document was put in the
    // wrong bracket or counted by mistake. The ages sit on both sides of the edges: 30 falls in
    // bracket 0 and 31 in 1, 40 in 1 and 41 in 2, 90 in 2 and 91 in 3, 365 in 5 and 366 in 6.
    struct Doc {
        int age;
        const char* time;
        const char* due;
        const char* state;
        int bracket;   // -1：不算
    } docs[] = {
        {0, "00:00:00", "1", "有效", 0},     {30, "00:00:00", "2", "有效", 0},    {31, "00:00:00", "4", "有效", 1},
        {40, "10:00:00", "8", "有效", 1},    {41, "00:00:00", "16", "有效", 2},   {90, "00:00:00", "32", "有效", 2},
        {91, "00:00:00", "64", "有效", 3},   {365, "00:00:00", "128", "有效", 5}, {366, "00:00:00", "256", "有效", 6},
        {0, "08:00:00", "512", "有效", -1},  // 截止日当天下午：日期晚于截止日的零点
        {-1, "00:00:00", "1024", "有效", -1}, {5, "00:00:00", "2048", "作废", -1}, {5, "00:00:00", "0", "有效", -1},
        {200, "00:00:00", "-3", "有效", 4},  // 退货的负数也算
    };
    int bh = 1;
    for (const Doc& d : docs)
        wholesale(bh++, "K2", (cutoff.addDays(-d.age).toString(Qt::ISODate) + " " + d.time).toUtf8().constData(), "0",
                  "0", d.due, 0, d.state);
    AgeSums want{};
    for (const Doc& d : docs)
        if (d.bracket >= 0) want[d.bracket] += m(d.due);
    dao::Database db = openMain();
    const auto sums = ageing_sums(db, Side::Receivable, cutoff);
    // Checked before the operator[] below, so that a missing customer is reported as such.
    ASSERT_TRUE(sums.contains("K2"));
    for (int k = 0; k < kAgeBrackets; ++k) EXPECT_EQ(sums["K2"][k], want[k]) << k;
    // The expected sums come from the same table as the documents, so one is also fixed by hand: 1
    // + 2 = 3.
    EXPECT_EQ(want[0], m("3"));
    EXPECT_FALSE(sums.contains("K1"));
    // The purchases were not deleted. Those of G1 date from 2024, far more than 30 days before the
    // cutoff, so its first bracket is zero.
    EXPECT_TRUE(ageing_sums(db, Side::Payable, cutoff).value("G1")[0].isZero());
}

TEST_F(Receivables, OverdueDocumentsAreThoseDueBeforeToday)
{
    exec("DELETE FROM [批发总表]");
    // Read once and used for both the terms and the query, so the cases next to the edge stay one
    // day before and exactly on the due day.
    const QDate today = QDate::currentDate();
    auto longDate = [](const QDate& d) { return d.toString(QStringLiteral("yyyy年MM月dd日")); };
    struct Doc {
        QString term;
        const char* due;
        const char* state;
        bool listed;
    } docs[] = {
        {longDate(today.addDays(-1)), "10", "有效", true},
        {longDate(today), "20", "有效", false},
        {"2020年01月01日", "30", "有效", true},
        {today.addDays(-2).toString(Qt::ISODate) + " 00:00:00", "-5", "有效", true},
        {longDate(today.addDays(-3)), "0", "有效", false},
        {longDate(today.addDays(-3)), "40", "作废", false},
        {"不是日期", "50", "有效", false},
        {QString(), "60", "有效", false},
        {"2020年1月2日", "70", "有效", true},
        {"2020-1-3 08:00:00", "80", "有效", true},
        {"2020-01-04", "90", "有效", true},
        {"2020年02月30日", "100", "有效", false},   // 长日期的样子，但没有这一天
    };
    int bh = 1;
    for (const Doc& d : docs) {
        // Document 3 alone gets serial number 0, which the check on rows[0] below looks for.
        wholesale(bh, "K1", "2024-03-01 00:00:00", "0", "0", d.due, 0, d.state, bh == 3 ? 0 : bh);
        // The term is written separately after the insert, and the number advances only here, so
        // both statements concern the same document.
        exec("UPDATE [批发总表] SET [收款期限]=? WHERE [批发单编号]=?", {d.term, bh++});
    }
    dao::Database db = openMain();
    const auto rows = overdue_rows(db, Side::Receivable, today);
    QList<qint64> numbers;
    for (const OverdueRow& r : rows) numbers << r.number;
    // Ordering by the stored text would mix up the formats: "2020-01-04" would come before
    // "2020年01月01日". As dates, documents 3, 9, 10 and 11 fall on 1 to 4 January 2020, followed by
    // 4 (two days ago) and 1 (yesterday).
    EXPECT_EQ(numbers, (QList<qint64>{3, 9, 10, 11, 4, 1}));   // 期限读成日期，早的在前
    EXPECT_EQ(rows[0].serial, 0);
    EXPECT_EQ(rows[0].term, "2020年01月01日");
    EXPECT_EQ(rows[4].due, m("-5"));
    EXPECT_TRUE(overdue_exists(db, Side::Receivable, today));
    EXPECT_FALSE(overdue_exists(db, Side::Payable, today));   // 进货单都没有期限
    // The documents left with an amount are due today, cancelled or without a readable term. The
    // quick check must therefore apply the same conditions as the list.
    exec("UPDATE [批发总表] SET [应收款]=0 WHERE [批发单编号] IN (1,3,4,9,10,11)");
    EXPECT_FALSE(overdue_exists(db, Side::Receivable, today));
}

// 同一天到期的按开单日期、当日流水号排，两样都相同的按写进去的先后；写进去的次序故意是乱的
TEST_F(Receivables, OverdueDocumentsOfOneDueDayFollowDateThenDailySerial)
{
    const QString due = QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyy年MM月dd日"));
    // Expected order: 17 has the earliest date. On 1 March serial 2 comes before 7, giving 13, 16,
    // 12, 15, where each pair keeps the order of insertion. On 2 March 14 with serial 1 comes
    // before 11 with serial 5.
    struct Doc {
        qint64 number;
        const char* date;
        int daily;
    } docs[] = {{11, "2024-03-02 00:00:00", 5}, {12, "2024-03-01 00:00:00", 7}, {13, "2024-03-01 00:00:00", 2},
                {14, "2024-03-02 00:00:00", 1}, {15, "2024-03-01 00:00:00", 7}, {16, "2024-03-01 00:00:00", 2},
                {17, "2024-02-29 00:00:00", 9}};
    for (Side side : {Side::Receivable, Side::Payable}) {
        // Supplies the table and field names of the side, so the same records and the same
        // expected order serve both receivables and payables.
        const SideText& t = side_text(side);
        SCOPED_TRACE(t.head.toStdString());
        exec(QStringLiteral("DELETE FROM [%1]").arg(t.head));
        for (const Doc& d : docs)
            exec(QStringLiteral("INSERT INTO [%1]([%2],[%3],[%4],[当日流水号],[日期],[%5],[%6],[退货],[状态]) "
                                "VALUES (?,'X',1,?,?,?,?,0,'有效')")
                     .arg(t.head, t.key, t.partnerField, t.serial, t.term, t.due),
                 {d.number, d.daily, d.date, due, m("1")});
        dao::Database db = openMain();
        QList<qint64> numbers;
        for (const OverdueRow& r : overdue_rows(db, side, QDate::currentDate())) numbers << r.number;
        EXPECT_EQ(numbers, (QList<qint64>{17, 13, 16, 12, 15, 14, 11}));
    }
}

TEST_F(Receivables, OverLimitListComparesTheDebtWithTheLimit)
{
    exec("DELETE FROM [客户信息]");
    // The debt is total − receipts − rounding: 1000 − 600 − 5 = 395, which is 95 above 300. A debt
    // equal to the limit is not listed, and one above it by 0.0001 is. A limit of 0 means no
    // limit, but a negative one is compared like any other.
    struct Kh {
        const char* name;
        const char* zje;
        const char* zsk;
        const char* ql;
        const char* limit;
        bool listed;
    } customers[] = {
        {"超了", "1000", "600", "5", "300", true},        // 欠 395，超 95
        {"正好", "300", "0", "0", "300", false},
        {"多一点", "300.0001", "0", "0", "300", true},
        {"不限", "99999", "0", "0", "0", false},
        {"负上限", "0", "0", "0", "-1", true},            // 欠 0 也大于 -1
    };
    int i = 0;
    for (const Kh& k : customers)
        exec("INSERT INTO [客户信息]([客户],[客户编号],[总金额],[总收款],[总去零金额],[欠款上限]) VALUES (?,?,?,?,?,?)",
             {k.name, QString::number(++i), m(k.zje), m(k.zsk), m(k.ql), m(k.limit)});
    // over_limit_rows takes no database and works on the customer data loaded here, so this must
    // follow the inserts.
    ASSERT_TRUE(load_khxx());
    const auto rows = over_limit_rows();
    QStringList names;
    for (const auto& r : rows) names << r.name;
    EXPECT_EQ(names, (QStringList{"超了", "多一点", "负上限"}));
    EXPECT_EQ(rows[0].debt, m("395"));
    EXPECT_EQ(rows[0].excess, m("95"));
    EXPECT_EQ(rows[1].excess, m("0.0001"));
    EXPECT_TRUE(any_over_limit());
}
