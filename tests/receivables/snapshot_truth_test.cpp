// 月结存只是单据的缓存：不论哪些月结过帐、哪些结帐记录已删除或撤消、做没做年结存，帐簿、明细、资产负债表、
// 损益表与结帐存下的月结存数都等于单据自己的合计（这里用 SQL 直接从单据算）。去零按去零记录的日期算：
// 十月的单据到十一月收款时才去零，十月的数不少，十一月起少一次。
// 数据是月结测试的一套（2024 年一月到四月），再加客户 K0002、K0003 与供应商 G0001、G0003 在 2026 年十月到十二月的几笔。
#include "accounting/settlement.h"
#include "closing/closing_fixture.h"
#include "closing/njc.h"
#include "common/posting.h"
#include "common/year_end.h"
#include "receivables/snapshot.h"
#include "receivables/zb.h"
#include "receivables/zbmx.h"
#include "statements/syb.h"
#include "statements/zcfzb.h"
#include <QRegularExpression>

namespace {

using dao::Money;
using receivables::Side;

// 一个单位在 [from, to] 里的帐簿的期初与期末，按手算
struct Book {
    Side side;
    const char* code;
    // Both days are included.
    QDate from, to;
    const char* o;
    const char* c;
};

// One way a shop can come to its present state: the steps taken, the month then looked at, and
// some books with known results. The hand-made books guard against a mistake that the program and
// the SQL sums might share.
struct Shop {
    // Becomes part of the test name, so letters and digits only.
    const char* id;
    // 依次做的事：close（结帐；还没结过帐时是启动结帐）、purge（删除结帐记录）、undo（撤消上次结帐）、
    // yearend（年结存）、grant（那个月的收款与付款，再用单据收款、单据付款给去零），各带月份 yyyy-MM
    const char* history;
    // Must be the first of the month, since the test gets the period's other days by counting from
    // it.
    QDate month;                 // 看的月份
    std::vector<Book> byHand;    // 另外按手算的几个帐簿
};

// K0002 owes 30 + 30 - 7 - 4 = 49 before December and 47 after the last receipt; before 15
// November it is 30 + 30 - 7 = 53. G0001 goes from 40 + 31 = 71 to 70. K0003 stays at 30.5 - 0.5 =
// 30 until 15 November, when 28 and 2 bring it to 0. G0003 goes from 40.3 - 0.3 = 40 by 37 and 3
// to 0. The same figures stand under different closings on purpose.
const Shop kShops[] = {
    {"NeverClosed", "", {2024, 4, 1}, {}},
    {"LastMonthNotYetClosed", "close 2024-02", {2024, 4, 1}, {}},
    {"TwoMonthsNotClosed", "close 2024-01", {2024, 4, 1}, {}},
    {"RecordsDeleted", "close 2024-01 close 2024-02 close 2024-03 purge 2024-01 purge 2024-02", {2024, 3, 1}, {}},
    {"ReclosedAfterDeletions",
     "close 2024-01 close 2024-02 close 2024-03 purge 2024-01 purge 2024-02 undo 2024-03 close 2024-03", {2024, 4, 1}, {}},
    {"ReopenedByUndo", "close 2024-01 close 2024-02 close 2024-03 undo 2024-03", {2024, 4, 1}, {}},
    {"AfterYearEnd", "close 2024-02 close 2024-03 yearend 2024-03 close 2024-04 purge 2024-02 purge 2024-03",
     {2024, 4, 1}, {}},
    // K0002：十月十二日与十一月十二日批发 30，收款十月二十日 7、十一月二十日 4、十二月三日 2；
    // G0001：进货十月五日 40、十一月五日 31，十二月二日付款 1
    {"K0002NeverClosed", "", {2026, 12, 1},
     {{Side::Receivable, "K0002", {2026, 12, 1}, {2026, 12, 31}, "49", "47"},
      {Side::Receivable, "K0002", {2026, 11, 15}, {2026, 12, 31}, "53", "47"},
      {Side::Payable, "G0001", {2026, 12, 1}, {2026, 12, 31}, "71", "70"}}},
    {"K0002OctoberClosedNovemberNot", "close 2026-10", {2026, 12, 1},
     {{Side::Receivable, "K0002", {2026, 12, 1}, {2026, 12, 31}, "49", "47"},
      {Side::Receivable, "K0002", {2026, 11, 15}, {2026, 12, 31}, "53", "47"},
      {Side::Payable, "G0001", {2026, 12, 1}, {2026, 12, 31}, "71", "70"}}},
    // K0003：十月八日批发 30.5（导入时去零 0.5），十一月十五日收款 28、单据收款去零 2；
    // G0003：十月六日进货 40.3（导入时去零 0.3），十一月十六日付款 37、单据付款去零 3
    {"RoundingNeverClosed", "grant 2026-11", {2026, 10, 1},
     {{Side::Receivable, "K0003", {2026, 10, 1}, {2026, 11, 14}, "0", "30"},
      {Side::Receivable, "K0003", {2026, 11, 15}, {2026, 11, 30}, "30", "0"}}},
    {"RoundingDocumentMonthClosed", "close 2026-10 grant 2026-11", {2026, 11, 1},
     {{Side::Receivable, "K0003", {2026, 11, 1}, {2026, 11, 30}, "30", "0"},
      {Side::Payable, "G0003", {2026, 11, 1}, {2026, 11, 30}, "40", "0"}}},
    {"RoundingGrantMonthClosed", "close 2026-10 grant 2026-11 close 2026-11", {2026, 12, 1},
     {{Side::Receivable, "K0003", {2026, 12, 1}, {2026, 12, 31}, "0", "0"}}},
};

// Lets GoogleTest show a failing shop by its id.
void PrintTo(const Shop& shop, std::ostream* os) { *os << shop.id; }

QString monthText(const QDate& d) { return closing::jz_month_text(d.year(), d.month()); }

// Opens the main database for each query, so the sums do not depend on the connection that the
// test gives to the code being checked.
Money sum(const QString& sql, const dao::Params& p) { return openMain().scalar(sql, p).toMoney(); }

// 单据自己算出的 day 之前的余额（code 空：这一边的全部单位）：单据（作废的不算）减去零，减收回（付出）的款，
// 加付给客户（收供应商）的款
Money owed(Side side, const QString& code, const QDate& day)
{
    // Both sides use one formula with the tables and words exchanged. For customers receipts lower
    // the balance and payments raise it; for suppliers it is the other way round.
    const bool ys = side == Side::Receivable;
    const QString docs = ys ? "批发总表" : "进货总表", partner = ys ? "客户编号" : "供应商编号";
    const QString kind = ys ? "客户" : "供应商";
    const QString less = ys ? "收款单" : "付款单", more = ys ? "付款单" : "收款单";
    // Midnight at the start of the day together with < leaves the day itself out. To include a
    // whole month, callers pass the first day of the next one.
    dao::Params p{QDateTime(day, QTime(0, 0))};
    // The code is bound only when whose() also adds its placeholder. The date comes first in the
    // parameters, so in each query the date condition has to stand before the partner condition.
    if (!code.isEmpty()) p.push_back(code);
    const auto whose = [&](const QString& field) { return code.isEmpty() ? QString() : QStringLiteral(" AND [%1]=?").arg(field); };
    // The type of the entry is compared as well as the partner, so only money booked as 应收款 or 应付款
    // counts. The amount column is named after the first two characters of the table.
    const auto money = [&](const QString& table, const char* due) {
        return sum(QStringLiteral("SELECT sum([%1金额]) FROM [%2] WHERE [日期]<?").arg(table.left(2), table) + whose("单位编号") +
                       QStringLiteral(" AND [单位类型]='%1' AND [单据类型]='%2'").arg(kind, QString::fromUtf8(due)),
                   p);
    };
    // 去零按去零记录的日期：结算时给的去零那天才少欠
    return sum(QStringLiteral("SELECT sum([合计金额]) FROM [%1] WHERE [日期]<? AND [状态]<>'作废'").arg(docs) + whose(partner), p) -
           sum(QStringLiteral("SELECT sum([去零金额]) FROM [去零记录] WHERE [日期]<?") + whose("单位编号") +
                   QStringLiteral(" AND [单位类型]='%1'").arg(kind),
               p) -
           money(less, ys ? "应收款" : "应付款") + money(more, ys ? "应付款" : "应收款");
}

// 资产负债表的本年利润加上它没有行的两样就是损益表的累计利润：往来单位的期初收入减期初支出（年结存把它转进了
// 期初资本）与凭证里借方多于贷方的数（四月一日只记了借方的房租 99）
Money profitWithoutLines(const QDate& day)
{
    dao::Database db = openMain();
    // Once a year end has been made the partners' opening amounts are part of the capital, so
    // counting them here would take them twice.
    const Money others = last_year_end_month(db).isEmpty()
                             ? sum(QStringLiteral("SELECT sum([期初收入]-[期初支出]) FROM [往来单位信息]"), {}) : Money();
    // Debit minus credit is subtracted, so an entry of 99 with a debit only lowers the result by
    // 99 for days after it.
    return others - sum(QStringLiteral("SELECT sum([借方]-[贷方]) FROM [记帐凭证] WHERE [日期]<?"), {QDateTime(day, QTime(0, 0))});
}

// 资产负债权益期初里科目的金额
Money openingValue(const char* code)
{
    // Added to sums taken from documents, because a year end removes the earlier documents and
    // keeps their result here.
    return sum(QStringLiteral("SELECT sum([金额]) FROM [资产负债权益期初] WHERE [科目编号]=?"), {QString::fromUtf8(code)});
}

// Adds the partners and documents of late 2026 to the base data and offers the steps from which a
// shop's history is put together. The steps use the program's own closing, undo, purge, year-end
// and settlement functions, so the stored balances under test are the ones it really writes.
struct SnapshotShops : closingtest::Closing, ::testing::WithParamInterface<Shop> {
    void SetUp() override
    {
        Closing::SetUp();
        exec("INSERT INTO [客户信息]([客户],[客户编号]) VALUES ('戊','K0002'),('庚','K0003')");
        exec("INSERT INTO [供应商信息]([供应商],[供应商编号]) VALUES ('己','G0001'),('辛','G0003')");
        wholesale(80, "K0002", 1, 1, "2026-10-12 00:00:00", "30", "18", "0", 0);
        wholesale(81, "K0002", 2, 1, "2026-11-12 00:00:00", "30", "18", "0", 0);
        receipt("2026-10-20 00:00:00", "现金", "7", "应收款", "客户", "K0002");
        receipt("2026-11-20 00:00:00", "现金", "4", "应收款", "客户", "K0002");
        receipt("2026-12-03 00:00:00", "现金", "2", "应收款", "客户", "K0002");
        exec("INSERT INTO [进货总表]([进货单编号],[供应商编号],[供应商流水号],[当日流水号],[日期],[合计金额],[去零],[状态]) VALUES "
             "(80,'G0001',1,1,'2026-10-05 00:00:00',40,0,'有效'),(81,'G0001',2,1,'2026-11-05 00:00:00',31,0,'有效')");
        // 导入写的单据：有去零的记一笔单据那天的去零记录，未收（付）的是合计减去零；库存动态按成本与进价
        exec("INSERT INTO [批发总表]([批发单编号],[客户编号],[客户流水号],[当日流水号],[日期],[合计金额],[合计成本价],[已收款],[去零],"
             "[应收款],[退货],[状态]) VALUES (82,'K0003',1,2,'2026-10-08 00:00:00',30.5,20,0,0.5,30,0,'有效')");
        // The supplier's counterpart of the sale above: 40.3 less 0.3 leaves 40 to pay.
        exec("INSERT INTO [进货总表]([进货单编号],[供应商编号],[供应商流水号],[当日流水号],[日期],[合计金额],[已付款],[去零],[应付款],"
             "[状态]) VALUES (82,'G0003',1,2,'2026-10-06 00:00:00',40.3,0,0.3,40,'有效')");
        // The documents were inserted by plain SQL, which writes no rounding record. Without these
        // two, owed() would give 30.5 and 40.3 where the documents say 30 and 40.
        ASSERT_TRUE(add_qljl("K0003", "客户", m("0.5"), {{2026, 10, 8}, {0, 0}}, 82, "E1"));
        ASSERT_TRUE(add_qljl("G0003", "供应商", m("0.3"), {{2026, 10, 6}, {0, 0}}, 82, "E1"));
        // Each movement has a unit value of 10, for example 1.8 × 10 = 18 and 4.03 × 10 = 40.3.
        // Sales go out at cost, 18 and not the selling amount of 30, and the stock total on the
        // balance sheet is compared with the sum of these amounts.
        exec("INSERT INTO [库存动态表]([日期],[商品编号],[仓库],[数量],[金额],[业务],[单据编号]) VALUES "
             "('2026-10-12 00:00:00','P1','CK1',-1.8,-18,'批发',80),('2026-11-12 00:00:00','P1','CK1',-1.8,-18,'批发',81),"
             "('2026-10-08 00:00:00','P1','CK1',-2,-20,'批发',82),('2026-10-05 00:00:00','P1','CK1',4,40,'进货',80),"
             "('2026-11-05 00:00:00','P1','CK1',3.1,31,'进货',81),('2026-10-06 00:00:00','P1','CK1',4.03,40.3,'进货',82)");
        payment("2026-12-02 00:00:00", "现金", "1", "应付款", "供应商", "G0001");
        // 收款单与付款单都有单号（明细按单号合成一行）
        exec("UPDATE [收款单] SET [收款单编号]=rowid");
        // rowid is different for each row, so no two payments share a number and get joined into
        // one detail row.
        exec("UPDATE [付款单] SET [付款单编号]=rowid");
        // 新单号接着已有的编（程序自己写的单号总是从编号表里取、再加一）
        exec("UPDATE [后台编号表] SET [新收款单编号]=(SELECT max([收款单编号])+1 FROM [收款单]),"
             "[新付款单编号]=(SELECT max([付款单编号])+1 FROM [付款单])");
        // Comes after the inserts, so that the lists know the four added partners.
        ASSERT_TRUE(load_khxx() && load_gysxx());
    }

    // 收到（付出）款后用单据收款（付款）把唯一的那张单据收（付）完，余下的去零
    void grant(SettleKind kind, const char* code, const QDate& day, const char* paid, const char* rounding)
    {
        // One routine serves both sides: Xssk receives from a customer, and the other kind pays a
        // supplier.
        const bool ys = kind == SettleKind::Xssk;
        const QDateTime at(day, QTime(0, 0));
        ASSERT_TRUE(ys ? add_skd(code, "客户", "应收款", m(paid), "收款单：", at, "现金", true, "", "E1")
                       : add_fkd(code, "供应商", "应付款", m(paid), "付款单：", at, "现金", true, "", "E1"));
        auto s = load_settlement(kind, {lists::TypedBox::Code, code}, false);
        // Index 0 below is right only because the partner has exactly one document to settle.
        ASSERT_TRUE(s && s->docs.size() == 1);
        s->toggle(0);
        // The money just posted must have gone to the document in full before the rest is given as
        // rounding: 30 - 28 = 2 for K0003 and 40 - 37 = 3 for G0003.
        ASSERT_EQ(s->docs[0].bc, m(paid));
        s->setBcql(0, m(rounding));
        // Queued before the save, which asks for it.
        ui.answer(ui::vbOK);
        ASSERT_EQ(save_settlement(*s, s->typed, day, "E1"), SettleSave::Done);
    }

    // 做一步；做不成时测试失败
    void step(const QString& what, const QString& month)
    {
        // The first of the month serves the closing as year and month, and the grant step counts
        // its days from it.
        const QDate d = QDate::fromString(month + "-01", "yyyy-MM-dd");
        const QString text = monthText(d);
        if (what == "close") {
            dao::Database db = openMain();
            // Looked up anew at each step, because earlier closings, purges and undos in the same
            // history decide whether this is a first closing.
            const bool first = closing::last_jz_month(db).isEmpty();
            ASSERT_TRUE(closing::jz_month(d.year(), d.month(), !first, nullptr, {2027, 1, 15})) << month.toStdString();
        } else if (what == "purge") {
            ASSERT_TRUE(closing::purge_jz(text)) << month.toStdString();
        } else if (what == "undo") {
            ASSERT_TRUE(closing::undo_jz(text)) << month.toStdString();
        } else if (what == "grant") {
            // For 2026-11 fourteen days after the first is the 15th and fifteen days after is the
            // 16th, the days used in the hand-made books. Different days for the two sides show up
            // a mix-up between them.
            ASSERT_NO_FATAL_FAILURE(grant(SettleKind::Xssk, "K0003", d.addDays(14), "28", "2"));
            ASSERT_NO_FATAL_FAILURE(grant(SettleKind::Cgfk, "G0003", d.addDays(15), "37", "3"));
        } else {
            // A misspelt step ends in a failure here instead of being passed over.
            ASSERT_EQ(what, "yearend");
            ASSERT_TRUE(closing::make_njc(text, "E1")) << month.toStdString();
        }
    }
};

// Plays the shop's history and then compares each result with sums taken straight from the
// documents: first the books and details of single partners, then the two statements, and at the
// end the balance tables that the closings left behind.
TEST_P(SnapshotShops, BooksDetailsStatementsAndSnapshotsEqualTheDocumentsOwnSums)
{
    const Shop& shop = GetParam();
    const QStringList steps = QString::fromUtf8(shop.history).split(' ', Qt::SkipEmptyParts);
    // The history is read in pairs of step and month. The wrapper stops the test at the first step
    // that fails, since later comparisons would mean nothing.
    for (qsizetype i = 0; i + 1 < steps.size(); i += 2) ASSERT_NO_FATAL_FAILURE(step(steps[i], steps[i + 1]));
    EXPECT_EQ(ui.pending(), 0);

    // For April 2024, d1 is the 1st, mid the 15th, e the 30th and next is 1 May. The books take e
    // as their last day, while the SQL sums take next as the first day left out.
    const QDate d1 = shop.month, next = d1.addMonths(1), e = next.addDays(-1), mid = d1.addDays(14);
    dao::Database db = openMain();
    // K0003、G0003 有后来的月份给的去零：帐簿、明细、月结存都按去零记录的日期算
    const std::pair<Side, QStringList> partners[] = {{Side::Receivable, {"K1", "K2", "K0002", "K0003"}},
                                                     {Side::Payable, {"G1", "G0001", "G0003"}}};
    for (const auto& [side, codes] : partners)
        for (const QString& code : codes) {
            SCOPED_TRACE(code.toStdString());
            const auto book = receivables::book_rows(db, side, d1, e, {code, {}, false});
            ASSERT_EQ(book.size(), 1u);
            EXPECT_EQ(book[0].o, owed(side, code, d1));
            EXPECT_EQ(book[0].c, owed(side, code, next));
            // A day in the middle of a month cannot be answered from a month's stored balance
            // alone; the entries from the 1st to the 14th have to be counted too.
            EXPECT_EQ(receivables::opening_balance(db, side, mid, code), owed(side, code, mid));
            const auto detail = receivables::mx_rows(db, side, code, d1, e, false);
            // The detail must agree with the same sums as the book, at its first row and at its
            // last balance.
            EXPECT_EQ(detail.front().amount, owed(side, code, d1));
            EXPECT_EQ(detail.back().balance, owed(side, code, next));
        }
    // These periods may begin inside a month or run over several, which the loop above does not
    // try.
    for (const Book& b : shop.byHand) {
        SCOPED_TRACE(std::string(b.code) + ' ' + b.from.toString(Qt::ISODate).toStdString());
        const auto book = receivables::book_rows(db, b.side, b.from, b.to, {b.code, {}, false});
        ASSERT_EQ(book.size(), 1u);
        EXPECT_EQ(book[0].o, m(b.o));
        EXPECT_EQ(book[0].c, m(b.c));
    }

    // 资产负债表与损益表：现金、应收、应付、库存与销售收入的累计（年结存之后重新起算：之前的单据已删除）
    Zcfzb sheet;
    ASSERT_TRUE(zcfzb_refresh(sheet, monthText(d1), false));
    QHash<QString, Money> line;
    // Lines of both sides go into one table by their code; a line without an amount counts as
    // zero.
    for (const auto* side : {&sheet.zc, &sheet.fzqy})
        for (const ZcfzLine& l : *side) line.insert(l.bh, l.je.value_or(Money()));
    const dao::Params before{QDateTime(next, QTime(0, 0))};
    // Receipts less payments through 现金, plus the cash carried over by a year end.
    EXPECT_EQ(line["__现金"], sum("SELECT sum([收款金额]) FROM [收款单] WHERE [日期]<? AND [银行帐户]='现金'", before) -
                                  sum("SELECT sum([付款金额]) FROM [付款单] WHERE [日期]<? AND [银行帐户]='现金'", before) +
                                  openingValue("__现金"));
    // The empty code adds up every customer, so partners outside the list above are checked here
    // as part of the total.
    EXPECT_EQ(line["__应收款合计"], owed(Side::Receivable, {}, next) + openingValue("__应收款合计"));
    EXPECT_EQ(line["__应付款合计"], owed(Side::Payable, {}, next) + openingValue("__应付款合计"));
    EXPECT_EQ(line["__库存商品总值合计"],
              sum("SELECT sum([金额]) FROM [库存动态表] WHERE [日期]<?", before) + openingValue("__库存商品总值合计"));
    Syb income;
    ASSERT_TRUE(syb_refresh(income, monthText(d1), false));
    const auto sales = std::find_if(income.lines.begin(), income.lines.end(), [](const SybLine& l) { return l.bh == "__销售收入"; });
    // Has to be an ASSERT, because the next check reads through the iterator.
    ASSERT_NE(sales, income.lines.end());
    // Opening documents, with a zero serial number, are no sales and stay out, as do cancelled
    // ones. Retail entries other than 销售 are subtracted.
    EXPECT_EQ(sales->lj, sum("SELECT sum([合计金额]) FROM [批发总表] WHERE [日期]<? AND [状态]<>'作废' AND [客户流水号]<>0 "
                             "AND [当日流水号]<>0", before) +
                             sum("SELECT sum(CASE [内容] WHEN '销售' THEN [金额] ELSE -[金额] END) FROM [零售记录] WHERE [时间]<?",
                                 before));
    // The two statements reach the profit by different ways; what the balance sheet has no line
    // for must explain the whole difference.
    EXPECT_EQ(sheet.lr + profitWithoutLines(next), income.lrLj);

    // 结帐存下的、还在的每张月结存表：资产负债表的应收、应付款合计与利润，各单位的应收（付）款与库存的金额
    const QRegularExpression table(QStringLiteral("^结存\\((\\d{4})年(\\d{2})月\\)$"));
    // Only tables that still exist are looked at, so a shop that never closed a month passes
    // through without any comparison here.
    for (const QString& name : db.tableNames()) {
        // The pattern covers the whole name, so tables such as 应收款(2024年02月) do not match.
        // 结存(2024年03月) gives 2024 and 3, and after becomes 1 April.
        const QRegularExpressionMatch found = table.match(name);
        if (!found.hasMatch()) continue;
        const int year = found.captured(1).toInt(), month = found.captured(2).toInt();
        const QDate after = QDate(year, month, 1).addMonths(1);
        SCOPED_TRACE(name.toStdString());
        const QString vouchers = closing::jz_table(closing::JzTable::Jzpz, year, month);
        const auto stored = [&](const char* code) {
            return sum(QStringLiteral("SELECT sum([金额]) FROM [%1] WHERE [科目编号]=?").arg(vouchers), {QString::fromUtf8(code)});
        };
        // The opening values are read as they are now, so the sum fits only months closed after a
        // year end or shops without one. AfterYearEnd purges February and March before this point
        // and keeps April.
        EXPECT_EQ(stored("__应收款合计"), owed(Side::Receivable, {}, after) + openingValue("__应收款合计"));
        EXPECT_EQ(stored("__应付款合计"), owed(Side::Payable, {}, after) + openingValue("__应付款合计"));
        // The same link between the two statements as above, but from the stored figures: income
        // less expense stands in for the profit and loss statement.
        EXPECT_EQ(stored("__本年利润") + profitWithoutLines(after), stored("__收入类") - stored("__支出类"));
        for (const auto& [side, codes] : partners)
            for (const QString& code : codes) {
                // Fresh copies for each call, so that year and month keep their values for the
                // next partner whatever the call does with its arguments.
                int y = year, mo = month;
                const closing::JcWl row = side == Side::Receivable ? closing::get_jc_ysk(db, code, y, mo, 0)
                                                                    : closing::get_jc_yfk(db, code, y, mo, 0);
                EXPECT_EQ(row.ye, owed(side, code, after)) << code.toStdString();
            }
        // 年结存删掉了那以前的库存动态，库存的真数就不在单据里了
        if (!last_year_end_month(db).isEmpty()) continue;
        int y = year, mo = month;
        // Without a product or a warehouse given, the result is set against the sum of all stock
        // movements before the end of that month.
        EXPECT_EQ(closing::get_jc_sp(db, {}, {}, y, mo, 0).je,
                  sum("SELECT sum([金额]) FROM [库存动态表] WHERE [日期]<?", {QDateTime(after, QTime(0, 0))}));
    }
}

// Each shop becomes a test of its own with its id as the name, so one failing history does not
// hide the others.
INSTANTIATE_TEST_SUITE_P(Shops, SnapshotShops, ::testing::ValuesIn(kShops),
                         [](const ::testing::TestParamInfo<Shop>& info) { return std::string(info.param.id); });

} // namespace
