/*
 * Exercises the database layer against real SQLite files: recordsets, batch writes, nested and
 * multi-file transactions, locks, retries, and the exact money type. The fixture gives a test its
 * own temporary folder with one database, which the cases reopen through a shared engine object
 * that holds the transaction level and the lock wait. Content is often read back by another
 * process, so that what reached the file is checked and not this connection's view. Failures
 * surface as DaoError numbers or, when the work runs inside guarded, as message boxes that a
 * UiScript expects or answers. A level opened with beginTrans has to be closed again before the
 * test ends, because the engine's state is shared.
 */
#include "platform/dao/batch.h"
#include "platform/dao/convention.h"
#include "fixtures/lockholder.h"
#include "fixtures/wrappingvfs.h"
#include "support/tempfolder.h"
#include "support/uiscript.h"
#include <gtest/gtest.h>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>
#include <cstdio>
#include <functional>
#include <unistd.h>

using namespace dao;
using fixtures::Hold;
using fixtures::LockHolder;
using fixtures::otherProcess;
using testsupport::TempFolders;
using testsupport::UiScript;

namespace {

// Returns 0 when f finishes without throwing, so comparing with 0 checks for success. Exceptions
// of other types pass through and fail the test.
int errorNumber(const std::function<void()>& f)
{
    try { f(); } catch (const DaoError& e) { return e.number(); }
    return 0;
}

// 可以让某个数据库文件的下一次写入报 I/O 错误
class FaultyVfs {
public:
    // Arms a single failure. The name is compared byte for byte in UTF-8 with the database name
    // handed to the callback, so callers must pass the path in the same form.
    void failNextWrite(const QString& file) { failing_ = file.toUtf8(); }

private:
    QByteArray failing_;
    // The callback disarms itself before it returns the error, so whatever is written afterwards,
    // such as the undoing of the failed commit, goes through. It captures this, so the object must
    // stay where it was built, and failing_ is declared first so that it outlives the wrapper.
    fixtures::WrappingVfs vfs_{[this](const char* mainDb) {
                                   if (!mainDb || failing_.isEmpty() || failing_ != mainDb) return SQLITE_OK;
                                   failing_.clear();
                                   return SQLITE_IOERR_WRITE;
                               },
                               {}};
};

// 测试里等锁不必等满
struct ShortLockWaits {
    // The member initializer runs before the constructor body, so old holds the previous wait and
    // not 20. The destructor puts it back, which keeps the short wait inside the enclosing block.
    int old = DBEngine().busyTimeout();
    ShortLockWaits() { DBEngine().setBusyTimeout(20); }
    ~ShortLockWaits() { DBEngine().setBusyTimeout(old); }
};

// dirs is declared before path because path is built from it. The NOCASE columns matter to several
// tests: a search for 'k2' has to find 'K2', and 'AB' has to match 'ab'.
struct DaoTest : ::testing::Test {
    TempFolders dirs;
    QString path = dirs.data() + "/t.mdb";

    void SetUp() override
    {
        Database db = DBEngine().createDatabase(path);
        db.execute("CREATE TABLE [客户] (id INTEGER PRIMARY KEY AUTOINCREMENT, [编号] TEXT COLLATE NOCASE, "
                   "[名称] TEXT COLLATE NOCASE, [金额] REAL, [日期] TEXT)");
    }
    Database open() { return DBEngine().openDatabase(path); }
    // Opens its own handle for the query, yet still counts uncommitted rows while a transaction is
    // open: NestedTransactionsAcrossHandles expects 1 here with the outer level unfinished.
    int count()
    {
        return int(open().scalar("SELECT count(*) FROM [客户]").toLong());
    }
    // 另一个进程读到的编号
    QString codesSeenByOthers(const QString& file) { return otherProcess(file, {"select [编号] from [客户] order by id"}); }
};

} // namespace

TEST_F(DaoTest, RecordsetReadsEditsAndDeletes)
{
    {
        Database db = open();
        Recordset rs = db.openRecordset("客户", dbOpenTable);
        for (int i = 1; i <= 3; ++i) {
            rs.addNew();
            rs.setField("编号", QString("K%1").arg(i));
            // Multiplying the exact amount gives 10.25, 20.50 and 30.75; the last is read back
            // from the REAL column below as exactly 30.75.
            rs.setField("金额", Money::fromString("10.25") * i);
            rs.setField("日期", QDate(2024, 1, i));
            rs.update();
        }
        EXPECT_EQ(rs.recordCount(), 3);         // 只追加时没读表，要行时读到刚加的
        EXPECT_EQ(rs.field("编号").toString(), "K1");
    }
    Database db = open();
    Recordset rs = db.openRecordset("select * from [客户] where [编号] like ? order by id", dbOpenDynaset, {"k%"});
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.field("编号").toString(), "K1");
    EXPECT_TRUE(rs.field("名称").isNull());
    EXPECT_EQ(rs.field("日期").toDate(), QDate(2024, 1, 1));
    // The recordset goes to its last row before the count is read, since recordCount need not
    // cover rows that have not been reached yet; the snapshot further down shows this.
    rs.moveLast();
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.field("金额").toMoney(), Money::fromString("30.75"));
    ASSERT_TRUE(rs.findFirst("编号", "k2"));
    rs.edit();
    rs.setField("名称", "");
    rs.update();
    rs.deleteRow();
    // Deleting leaves no current row: the recordset does not slide on to K3, and a read before the
    // next move or find is an error. The row is already gone for the separate handle that count()
    // opens.
    EXPECT_THROW(rs.field("编号"), DaoError);
    EXPECT_EQ(count(), 2);
    EXPECT_FALSE(rs.findFirst("编号", "K9"));
    EXPECT_TRUE(rs.noMatch());

    Recordset snap = db.openRecordset("select [编号], [名称] from [客户] order by id", dbOpenSnapshot);
    // K1 and K3 are still in the table, but a freshly opened snapshot reports 1, the rows reached
    // so far. Code that needs the total has to call moveLast first.
    EXPECT_EQ(snap.recordCount(), 1);
    snap.moveNext();
    EXPECT_EQ(snap.field("编号").toString(), "K3");
    snap.moveFirst();
    EXPECT_EQ(snap.field(0).toString(), "K1");
    // From K1, the first move reaches K3 and the second passes the end. Reading there must give
    // 3021 and not the values of the last row.
    snap.moveNext();
    snap.moveNext();
    EXPECT_TRUE(snap.eof());
    try {
        snap.field("编号");
        FAIL();
    } catch (const DaoError& e) {
        EXPECT_EQ(e.number(), 3021);
    }
    EXPECT_THROW(snap.edit(), DaoError);
    try {
        db.openRecordset("没有的表", dbOpenTable);
        FAIL();
    } catch (const DaoError& e) {
        EXPECT_EQ(e.number(), 3078);
    }
}

TEST_F(DaoTest, ColumnTextReadsAsStoredWhetherRowsRepeatItOrNot)
{
    Database db = open();
    // The values mix immediate repeats, repeats after a gap, a code that is a prefix of another
    // (K1 and K12), and empty text on both sides of NULL. A reader that reuses an earlier string
    // is caught when it picks the wrong one or confuses empty with NULL.
    db.execute("INSERT INTO [客户]([编号]) VALUES ('K1'),('K1'),('K12'),('K1'),(''),(NULL),(''),('客户'),('客户'),('K1'),"
               "('01'),('02'),('03'),('01'),('02'),('04'),('05'),('06'),('01'),('K1')");
    // 一长串各不相同的之后又有相同的
    db.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<40) INSERT INTO [客户]([编号]) SELECT 'D'||i FROM n");
    db.execute("INSERT INTO [客户]([编号]) VALUES ('D40'),('D40'),('K1')");
    QStringList stored{"K1", "K1", "K12", "K1", "", "<null>", "", "客户", "客户", "K1",
                       "01", "02", "03", "01", "02", "04", "05", "06", "01", "K1"};
    for (int i = 1; i <= 40; ++i) stored << QStringLiteral("D%1").arg(i);
    stored << "D40" << "D40" << "K1";
    for (RecordsetKind kind : {dbOpenSnapshot, dbOpenDynaset}) {
        Recordset rs = db.openRecordset("select [编号] from [客户] order by id", kind);
        QStringList read;
        for (; !rs.eof(); rs.moveNext()) {
            const Value v = rs.field(0);
            QString s = v.isNull() ? QStringLiteral("<null>") : v.toString();
            read << s;
            s += QStringLiteral("改");   // 改读到的文字不改下一行读到的
        }
        EXPECT_EQ(read, stored) << kind;
    }
}

TEST_F(DaoTest, NestedTransactionsAcrossHandles)
{
    Engine& e = DBEngine();
    // The level goes 1, 2, 1, 2, 1, 0 in this test. The row count is 1 after the inner rollback
    // and 0 after the outer one, although the second inner level was committed in between.
    e.beginTrans();
    open().execute("INSERT INTO [客户]([编号]) VALUES (?)", {"outer"});
    e.beginTrans();
    {
        Database own = open();     // 内层自己的句柄看得到外层未提交的行
        EXPECT_EQ(own.scalar("SELECT count(*) FROM [客户]").toLong(), 1);
        own.execute("INSERT INTO [客户]([编号]) VALUES (?)", {"inner"});
    }
    e.rollback();                  // 只撤销内层
    EXPECT_EQ(count(), 1);
    e.beginTrans();
    open().execute("INSERT INTO [客户]([编号]) VALUES (?)", {"inner2"});
    e.commitTrans();
    e.rollback();                  // 外层回滚连内层提交的一起撤销
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(e.transactionLevel(), 0);
}

TEST_F(DaoTest, TransactionSpansFiles)
{
    QString other = dirs.data() + "/x.mdb";
    DBEngine().createDatabase(other).execute("CREATE TABLE t (a INTEGER)");
    // The level is opened before either insert, so both files have to join it on use. The handles
    // are temporaries that are gone after their statement, and the rollback must still undo what
    // was written through them.
    DBEngine().beginTrans();
    open().execute("INSERT INTO [客户]([编号]) VALUES ('a')");
    DBEngine().openDatabase(other).execute("INSERT INTO t VALUES (1)");
    DBEngine().rollback();
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(DBEngine().openDatabase(other).scalar("SELECT count(*) FROM t").toLong(), 0);
}

TEST_F(DaoTest, RowOfAnotherFileBindsByColumnWithItsTypes)
{
    const QString other = dirs.data() + "/x.mdb";
    Database src = DBEngine().createDatabase(other);
    // Columns without a declared type have no affinity, so SQLite keeps the storage class it is
    // given: '12' stays text next to the integer 7. A copy that converted values on the way would
    // show up in typeof.
    src.execute("CREATE TABLE t (a, b, c, d, e)");
    src.execute("INSERT INTO t VALUES (7, 2.5, '名称', NULL, x'00ff')");
    src.execute("INSERT INTO t VALUES ('12', -0.0001, '', 3, NULL)");
    Database db = open();
    db.execute("CREATE TABLE u (a, b, c, d, e)");
    const std::vector<int> columns{0, 1, 2, 3, 4};
    for (RecordsetKind kind : {dbOpenSnapshot, dbOpenDynaset}) {
        db.execute("DELETE FROM u");
        Recordset rs = src.openRecordset("SELECT * FROM t ORDER BY rowid", kind);
        BatchWrite batch(db, BatchWrite::Insert, "u", {"a", "b", "c", "d", "e"});
        // Position i of columns names the recordset column that feeds target field i, so values
        // pass straight from one file's row into the other file's statement.
        for (; !rs.eof(); rs.moveNext()) batch.add(rs, columns);
        batch.flush();
        // hex(NULL) is empty text, which is why the second expected line ends in a bare bar, while
        // the blob of the first row reads 00FF.
        const QString copied = otherProcess(path, {"SELECT typeof(a),a,typeof(b),b,typeof(c),c,typeof(d),hex(e) "
                                                   "FROM u ORDER BY rowid"});
        EXPECT_EQ(copied, "integer|7|real|2.5|text|名称|null|00FF\ntext|12|real|-0.0001|text||integer|") << kind;
    }
    Recordset rs = src.openRecordset("SELECT a, b FROM t", dbOpenSnapshot);
    BatchWrite one(db, BatchWrite::Insert, "u", {"a"});
    // Two source columns for one target field are refused as a wrong parameter count. Column 2 of
    // a recordset with columns 0 and 1 is refused as an unknown field.
    EXPECT_EQ(errorNumber([&] { one.add(rs, {0, 1}); }), err::TooFewParameters);
    EXPECT_EQ(errorNumber([&] { one.add(rs, {2}); }), err::FieldNotFound);
}

// 成批写进的行与一句一行写进的一样：次序、编号、值与类型；满批与余下的几行都写，没 flush 的丢掉
TEST_F(DaoTest, BatchWriteWritesRowsInOrderWithTheirTypes)
{
    const QString other = dirs.data() + "/x.mdb";
    Database src = DBEngine().createDatabase(other);
    src.execute("CREATE TABLE t (a, b, c, d, e)");
    const char* values[] = {"(7, 2.5, '名称', NULL, x'00ff')", "('12', -0.0001, '', 3, NULL)", "(1, 2, 'it''s', 4, x'')",
                            "(NULL, NULL, NULL, NULL, NULL)", "(-9, 1e300, '00123', 0, x'41')"};
    // Seven rows come from five value lists: i = 5 and 6 repeat the first two. Seven is a multiple
    // of neither 3 nor 64, so rows are left over for flush at those batch sizes.
    for (int i = 0; i < 7; ++i) src.execute(QStringLiteral("INSERT INTO t VALUES %1").arg(values[i % 5]));
    Database db = open();
    db.execute("CREATE TABLE u (id INTEGER PRIMARY KEY AUTOINCREMENT, a, b, c, d, e)");
    // quote and typeof together tell 12 from '12' and NULL from empty text. The ordered subquery
    // feeds the rows to group_concat by id, so a wrong insertion order changes the string too.
    auto rows = [&] {
        return db.scalar("SELECT group_concat(id||typeof(a)||quote(a)||typeof(b)||quote(b)||typeof(c)||quote(c)||"
                         "typeof(d)||quote(d)||quote(e), ';') FROM (SELECT * FROM u ORDER BY id)").toString();
    };
    const QStringList fields{"a", "b", "c", "d", "e"};
    QString want;                                   // 一句一行（第一遍）写进的
    for (RecordsetKind kind : {dbOpenSnapshot, dbOpenDynaset}) {
        // With 1 row per statement each add fills a batch; with 3 there are two full batches and
        // one row left; with 64 all seven rows wait for flush. The three must give the same table.
        for (int perStatement : {1, 3, 64}) {
            db.execute("DELETE FROM u");
            // Clearing sqlite_sequence makes AUTOINCREMENT start at 1 again. Otherwise the ids,
            // which are part of the compared string, would go on from the previous round and
            // differ from want.
            db.execute("DELETE FROM sqlite_sequence");
            BatchWrite batch(db, BatchWrite::Insert, "u", fields, perStatement);
            Recordset rs = src.openRecordset("SELECT * FROM t ORDER BY rowid", kind);
            for (; !rs.eof(); rs.moveNext()) batch.add(rs, {0, 1, 2, 3, 4});
            batch.flush();
            if (want.isEmpty()) {
                want = rows();
                ASSERT_EQ(want.count(';'), 6);      // 七行都在
            }
            EXPECT_EQ(rows(), want) << kind << ' ' << perStatement;
        }
    }
    // 值表的行同样；没 flush 的行随对象丢掉
    db.execute("DELETE FROM u");
    db.execute("DELETE FROM sqlite_sequence");
    {
        BatchWrite batch(db, BatchWrite::Insert, "u", fields, 2);
        for (int i = 0; i < 3; ++i)
            batch.add({i, Money::fromString("1.25") * i, QString("名%1").arg(i), Value(), QByteArray("\x01", 1)});
        // The second add filled a batch of two and wrote i = 0 and 1. The row with i = 2 is still
        // pending and disappears with the object at the closing brace.
        EXPECT_EQ(db.scalar("SELECT group_concat(a) FROM u").toString(), "0,1");
    }
    EXPECT_EQ(db.scalar("SELECT group_concat(a||'|'||b||'|'||c||'|'||typeof(d)||'|'||hex(e), ';') FROM u").toString(),
              "0|0.0|名0|null|01;1|1.25|名1|null|01");
    // 按 rowid 改行：满批与余下的行，只改给出的行
    {
        BatchWrite update(db, BatchWrite::UpdateByRowid, "u", {"c", "a"}, 2);
        // The values follow the field list, c and then a, with the rowid last. For id 2 that is c
        // = '改2', a = 20, rowid 2, which reads back as "220改2".
        for (int id : {2, 1, 4}) update.add({QString("改%1").arg(id), id * 10, id});     // 没有 4：什么也不改
        update.flush();
    }
    EXPECT_EQ(db.scalar("SELECT group_concat(id||a||c, ';') FROM (SELECT * FROM u ORDER BY id)").toString(),
              "110改1;220改2");
    BatchWrite batch(db, BatchWrite::Insert, "u", fields);
    // Two values for five fields are refused by count. The recordset row further down gets past
    // columns 0 and 1 and fails at column 2, so it checks that a partly read row is taken back as
    // well.
    EXPECT_EQ(errorNumber([&] { batch.add({1, 2}); }), err::TooFewParameters);
    Recordset rs = src.openRecordset("SELECT a, b FROM t", dbOpenSnapshot);
    EXPECT_EQ(errorNumber([&] { batch.add(rs, {0, 1, 2, 3, 4}); }), err::FieldNotFound);
    batch.add({1, 2, 3, 4, 5});         // 出错的行一个值也没留下
    batch.flush();
    // Leftover values 1, 2 from a refused row would push the good row along and give 12123 instead
    // of 12345.
    EXPECT_EQ(db.scalar("SELECT a||b||c||d||e FROM u ORDER BY id DESC LIMIT 1").toString(), "12345");
}

// 一行写不进：它的错误，failedRow 说出它在那一批里的位置；一整批（在攒满它的 add 里写）一行也不留，
// 事务照旧可用；不满一批的余下几行逐行写，写不进的那一行之前的留下
TEST_F(DaoTest, BatchWriteTellsWhichRowCannotBeWritten)
{
    Database db = open();
    db.execute("CREATE TABLE u (a)");
    // ABORT undoes the current statement but leaves the surrounding transaction open, which is
    // what allows the same batch object to go on after a failure. The layer reports the trigger's
    // refusal as NullNotAllowed.
    db.execute("CREATE TRIGGER refuse BEFORE INSERT ON u WHEN NEW.a LIKE '坏%' BEGIN SELECT RAISE(ABORT,'不许'); END");
    DBEngine().beginTrans();
    // This row is written outside the batch, in the same transaction. It must survive the failed
    // batches, which shows that they undo their own statement and not the transaction.
    db.execute("INSERT INTO u VALUES ('前')");
    BatchWrite batch(db, BatchWrite::Insert, "u", {"a"}, 4);
    struct Case {
        QStringList rows;
        int failed;
    };
    const Case cases[] = {{{"1", "坏2", "3", "4"}, 1}, {{"坏1", "2", "3", "4"}, 0}, {{"1", "2", "3", "坏4"}, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows.join(',').toStdString());
        // Three adds just fill the batch of four; the fourth one writes it and so is the call that
        // throws.
        for (int i = 0; i < 3; ++i) batch.add({c.rows[i]});
        EXPECT_EQ(errorNumber([&] { batch.add({c.rows[3]}); }), err::NullNotAllowed);
        // The position counts from 0 within the batch: '坏2' in second place gives 1 and '坏1' gives
        // 0. The pending rows are dropped, so the next case starts with an empty batch.
        EXPECT_EQ(batch.failedRow(), c.failed);
        EXPECT_EQ(batch.pendingRows(), 0u);
        EXPECT_EQ(db.scalar("SELECT group_concat(a) FROM u").toString(), "前");
    }
    // Three rows do not fill a batch, so flush writes them one by one: 5 goes in, '坏6' fails at
    // position 1, and 7 is dropped with it, as the final list shows.
    for (const char* a : {"5", "坏6", "7"}) batch.add({a});
    EXPECT_EQ(errorNumber([&] { batch.flush(); }), err::NullNotAllowed);
    EXPECT_EQ(batch.failedRow(), 1);
    // The fourth add writes 8 to 11 as a full batch and flush writes 12. A successful flush has to
    // leave failedRow at -1 and not at the 1 of the earlier failure.
    for (const char* a : {"8", "9", "10", "11", "12"}) batch.add({a});
    batch.flush();
    EXPECT_EQ(batch.failedRow(), -1);
    DBEngine().commitTrans();
    EXPECT_EQ(db.scalar("SELECT group_concat(a) FROM u").toString(), "前,5,8,9,10,11,12");
}

TEST_F(DaoTest, GuardedWriterRollsBackAndReports)
{
    UiScript ui;
    ui.expectBox("ERR:无当前记录。");
    bool ok = guarded(Writes, [&] {
        Database db = open();
        db.execute("INSERT INTO [客户]([编号]) VALUES ('a')");
        db.execute("INSERT INTO [客户]([编号]) VALUES ('b')");
        // The condition matches no row, so reading a field raises 3021 after two inserts have
        // succeeded. Those inserts are what the rollback has to remove.
        Recordset rs = db.openRecordset("select * from [客户] where [编号]='none'", dbOpenDynaset);
        rs.field("编号");          // 无当前记录
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(count(), 0);
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(ui.lastText(), QString("ERR:无当前记录。\rerr.numer:3021"));
    EXPECT_EQ(ui.shown()[0].style, ui::vbCritical);
    EXPECT_EQ(ui.shown()[0].title, "提示");
    EXPECT_EQ(DBEngine().transactionLevel(), 0);

    // The failed call must leave the level at 0; otherwise this one would be nested and its row
    // would not be committed on return.
    EXPECT_TRUE(guarded(Writes, [&] { open().execute("INSERT INTO [客户]([编号]) VALUES ('c')"); }));
    EXPECT_EQ(count(), 1);
}

TEST(RetryConvention, ThreeLockErrorsPerCallAreRetried)
{
    UiScript ui;
    // 每个“语句”按次序失败若干次：三次锁错误（分布在不同语句）都重做后成功
    for (auto fails : std::vector<std::vector<int>>{{1, 1, 1}, {3}, {0, 2, 1}}) {
        bool ok = guarded(Reads, [&] {
            for (int& f : fails)
                withRetry([&] { if (f-- > 0) throw DaoError(3260, "locked"); return 0; });
        });
        EXPECT_TRUE(ok);
    }
    EXPECT_TRUE(ui.shown().isEmpty());
    // 第四次锁错误结束调用并显示锁消息；下一次调用又有三次
    ui.expectBox("网络忙").expectBox("网络忙");
    for (int round = 0; round < 2; ++round) {
        // The first statement uses two of the three retries, and the second uses the last one on
        // its first failure. Its second failure is the fourth error and ends the call. The second
        // round needs the same four, so the allowance starts afresh with each call.
        std::vector<int> fails{2, 2};
        EXPECT_FALSE(guarded(Reads, [&] {
            for (int& f : fails)
                withRetry([&] { if (f-- > 0) throw DaoError(3260, "无法更新；当前被另一用户锁定。"); return 0; });
        }));
    }
    ASSERT_EQ(ui.shown().size(), 2);
    EXPECT_EQ(ui.lastText(), QString("网络忙，请稍后重试!\r3260\r无法更新；当前被另一用户锁定。"));
    // 不重试的只读报表：第一次锁错误就报
    int tries = 0;
    ui.expectBox("网络忙");
    // Handling{false} turns the repetition off, so the statement runs once. The return after the
    // throw is not reached; it gives the lambda a result type.
    EXPECT_FALSE(guarded(Reads, [&] { withRetry([&] { ++tries; throw DaoError(3186, "x"); return 0; }); },
                         Handling{false}));
    EXPECT_EQ(tries, 1);
}

TEST_F(DaoTest, RealLockEndsWithLockMessageAndNoChange)
{
    UiScript ui;
    ui.expectBox("网络忙，请稍后重试!\r3260\r");
    {
        // Locals are destroyed in reverse order, so the other process lets go of the lock first
        // and the normal wait is restored after that. The count and the second write below then
        // run without a lock in the way.
        ShortLockWaits fast;
        LockHolder other(path);
        EXPECT_FALSE(guarded(Writes, [&] { open().execute("INSERT INTO [客户]([编号]) VALUES ('a')"); }));
    }
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_TRUE(ui.lastText().startsWith("网络忙，请稍后重试!\r3260\r")) << ui.lastText().toStdString();
    EXPECT_EQ(count(), 0);
    EXPECT_TRUE(guarded(Writes, [&] { open().execute("INSERT INTO [客户]([编号]) VALUES ('a')"); }));
    EXPECT_EQ(count(), 1);
}

// 事务里发现、要告诉人的事：最外层提交或回滚之后才说，按交来的次序；内层结束时不说
TEST(AfterTransaction, WaitsForTheOutermostLevelToEnd)
{
    for (const bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "commit" : "rollback");
        UiScript ui;
        Engine& e = DBEngine();
        e.beginTrans();
        e.beginTrans();
        // This is handed over on level 2 and the next message on level 1. The commit in between
        // ends the inner level and must not show anything yet.
        tellAfterTransaction("甲", ui::vbOKOnly, "提示");
        e.commitTrans();
        tellAfterTransaction("乙", ui::vbOKOnly, "提示");
        EXPECT_TRUE(ui.shown().isEmpty());
        // Both endings show the messages: a rollback undoes data but not what the user has to be
        // told.
        commit ? e.commitTrans() : e.rollback();
        EXPECT_EQ(ui.texts(), QStringList({"甲", "乙"}));
        // With no transaction open there is nothing to wait for, so the message appears at once.
        tellAfterTransaction("丙", ui::vbOKOnly, "提示");
        EXPECT_EQ(ui.lastText(), "丙");
    }
}

// 调用方的事务里一个过程遇到锁失败：“网络忙”等调用方的事务结束（放掉写锁）之后才显示，
// 框开着时另一台工作站能在调用方写过的文件里保存
TEST_F(DaoTest, ALockBoxFromInsideACallersTransactionComesAfterItEnds)
{
    const QString locked = dirs.data() + "/locked.mdb";
    DBEngine().createDatabase(locked).execute("CREATE TABLE t (v TEXT)");
    UiScript ui;
    QString otherSaved;
    // The answer function runs while the box is open. The insert by the other process can succeed
    // at that moment only if our write lock on path is already released, so it checks the timing
    // and not just the text.
    ui.answerWith([&](const ui::Prompt& p) {
        EXPECT_TRUE(p.text.startsWith("网络忙，请稍后重试!")) << p.text.toStdString();
        otherSaved = otherProcess(path, {"INSERT INTO [客户]([编号]) VALUES ('other')", "SELECT count(*) FROM [客户]"}, 5);
        return ui::Answer{ui::vbOK, {}};
    });
    Engine& e = DBEngine();
    {
        ShortLockWaits fast;
        LockHolder other(locked);
        e.beginTrans();
        open().execute("INSERT INTO [客户]([编号]) VALUES ('mine')");
        // The inner call fails on its own file and returns false without a box, because the
        // caller's level is still open. The message waits for that level to end.
        EXPECT_FALSE(guarded(Writes, [&] { e.openDatabase(locked).execute("INSERT INTO t VALUES ('x')"); }));
        EXPECT_TRUE(ui.shown().isEmpty());
        // The commit has to succeed although the other process still holds locked.mdb, and it is
        // during this call that the box appears. The other process then counts 'mine' and its own
        // 'other', hence "2".
        e.commitTrans();
    }
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(otherSaved, "2");
}

TEST_F(DaoTest, ExclusiveOpenKeepsOtherProcessesOut)
{
    // The second argument asks for exclusive use. The handle stays open to the end of the test,
    // and this process can write through it while another one gets "busy" even for a read.
    Database excl = DBEngine().openDatabase(path, true);
    excl.execute("INSERT INTO [客户]([编号]) VALUES ('a')");
    EXPECT_EQ(otherProcess(path, {"select count(*) from sqlite_master"}), "busy");
}

TEST_F(DaoTest, BadFilesGiveNumberedErrorsAndStayUntouched)
{
    auto number = errorNumber;
    // A missing folder (3044) and a missing file (3024) have different numbers, and opening must
    // not create either.
    EXPECT_EQ(number([&] { DBEngine().openDatabase(dirs.data() + "/none/x.mdb"); }), 3044);
    EXPECT_EQ(number([&] { DBEngine().openDatabase(dirs.data() + "/none.mdb"); }), 3024);
    EXPECT_EQ(number([&] { DBEngine().openDatabase(path, false, false, ";pwd=wrong"); }), 3031);

    QString junk = dirs.data() + "/junk.mdb";
    QByteArray bytes(4096, 'x');
    {
        // The block closes the file, so its bytes are on disk before the engine tries to open it.
        // The content is read again afterwards to show that the failed open changed nothing.
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    int n = number([&] { DBEngine().openDatabase(junk); });
    EXPECT_TRUE(n == 3343 || n == 3049) << n;
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
}

TEST_F(DaoTest, SumIsCompensatedAndTextIgnoresCase)
{
    Database db = open();
    // One transaction around the loop avoids a separate commit for each of the 100000 inserts.
    DBEngine().beginTrans();
    for (int i = 0; i < 100000; ++i) db.execute("INSERT INTO [客户]([编号],[金额]) VALUES ('ab', 0.1)");
    DBEngine().commitTrans();
    // 0.1 has no exact binary form, so adding it 100000 times in plain double arithmetic drifts
    // away from 10000. The exact comparison passes only if the sum corrects its rounding error.
    EXPECT_EQ(db.scalar("SELECT sum([金额]) FROM [客户]").toDouble(), 10000.0);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM [客户] WHERE [编号]='AB'").toLong(), 100000);
    // A sum over no rows is NULL and not 0, so callers have to test for it before they use the
    // number.
    EXPECT_TRUE(db.scalar("SELECT sum([金额]) FROM [客户] WHERE 0").isNull());
    // Checks which alternative of the value's storage is held, not that the sum is 5: two integers
    // must not come back in a different type.
    EXPECT_EQ(db.scalar("SELECT sum(x) FROM (SELECT 2 AS x UNION ALL SELECT 3)").storage().index(), 1u);
}

TEST(Money, RoundingAndExactSums)
{
    Money total;
    // An amount is a whole number of ten-thousandths, so 0.1 is held as 1000 units and a million
    // additions give exactly 100000.
    for (int i = 0; i < 1000000; ++i) total += Money::fromDouble(0.1);
    EXPECT_EQ(total, Money::fromInt(100000));
    struct Case { const char* in; const char* out2; const char* out4; };
    // Ties go to the even digit: 2.345 becomes 2.34 but 2.355 becomes 2.36, and the fifth decimal
    // of 1.00005 and 1.00015 gives 1.0000 and 1.0002. The sign does not change this, and thousands
    // separators are accepted on input.
    for (Case c : {Case{"2.345", "2.34", "2.3450"}, Case{"2.355", "2.36", "2.3550"}, Case{"-2.345", "-2.34", "-2.3450"},
                   Case{"1.00005", "1.00", "1.0000"}, Case{"1.00015", "1.00", "1.0002"}, Case{"1,234.5", "1234.50", "1234.5000"}}) {
        bool ok = false;
        Money m = Money::fromString(c.in, &ok);
        ASSERT_TRUE(ok) << c.in;
        EXPECT_EQ(m.toString(2), c.out2) << c.in;
        EXPECT_EQ(m.toString(4), c.out4) << c.in;
    }
    EXPECT_EQ(Money::fromDouble(0.00005).raw(), 0);     // 半数取偶
    EXPECT_EQ(Money::fromDouble(0.00015).raw(), 2);
    EXPECT_EQ((Money::fromString("3.3333") * 3.0).toString(4), "9.9999");
    // The quotient is rounded to four decimals straight away, so multiplying 3.3333 by 3 gives
    // 9.9999 and not 10 again.
    EXPECT_EQ((Money::fromInt(10) / 3.0).toString(4), "3.3333");
    EXPECT_EQ(Money::fromInt(1234567).toString(2, true), "1,234,567.00");
    // ok starts as true so that the failed parse has to clear it.
    bool ok = true;
    Money::fromString("abc", &ok);
    EXPECT_FALSE(ok);
}

TEST_F(DaoTest, ReopenAfterTheFileWasReplacedSeesTheNewFile)
{
    open().execute("INSERT INTO [客户]([编号]) VALUES ('old')");     // 连接闲置，不关
    QString other = dirs.data() + "/other.mdb";
    {
        Database db = DBEngine().createDatabase(other);
        // The replacement table has a single column, which lets the other process insert one value
        // without naming columns, and its two rows tell it apart from the old file with one.
        db.execute("CREATE TABLE [客户] ([编号] TEXT)");
        db.execute("INSERT INTO [客户]([编号]) VALUES ('new'), ('new2')");
    }
    // Removing and renaming puts a different file under the same name while the old connection is
    // still idle. Reusing that connection would count 1, the row of the removed file, instead of
    // 2.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(other, path));
    EXPECT_EQ(count(), 2);
    // 别的进程改了文件：照样读到它写的
    otherProcess(path, {"insert into [客户] values ('py')"});
    EXPECT_EQ(count(), 3);
}

// 这边不停保存的当中，文件像恢复、整理那样被改名换掉（别的工作站做的也一样）：换了之后的
// 保存进新文件，一次也不被拒绝；跨过替换还拿着的句柄不写旧文件，说明文件已被换掉
TEST_F(DaoTest, SavesGoOnIntoAFileSwappedInMeanwhileAndNeverIntoTheOldOne)
{
    Database kept = open();
    kept.execute("INSERT INTO [客户]([编号]) VALUES ('kept')");
    const QString old = dirs.data() + "/old.mdb", incoming = dirs.data() + "/incoming.mdb";
    // A hard link gives the old file a second name. The later rename takes away the first one, and
    // through the link the test can still see what was written to it.
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(old).constData()), 0);   // 换下来的文件还看得到
    DBEngine().createDatabase(incoming).execute("CREATE TABLE [客户] ([编号] TEXT)");
    int refused = 0;
    for (int i = 0; i < 40; ++i) {
        // The rename replaces path in one step halfway through: saves 0 to 19 go to the old file
        // and 20 to 39 to the new one. The result "20|20" below is the number of rows in the new
        // file and its smallest code.
        if (i == 20) {
            ASSERT_EQ(std::rename(QFile::encodeName(incoming).constData(), QFile::encodeName(path).constData()), 0);
        }
        try {
            open().execute("INSERT INTO [客户]([编号]) VALUES (?)", {QString::number(i)});
        } catch (const DaoError&) {
            ++refused;
        }
    }
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(otherProcess(path, {"select count(*), min(cast([编号] as int)) from [客户]"}), "20|20");
    EXPECT_EQ(otherProcess(old, {"select count(*) from [客户] where [编号]<>'kept'"}), "20");
    try {
        // This handle was opened before the swap and still belongs to the old file. The write must
        // fail with an explanation, because a row saved there would be lost to everyone who opens
        // the path.
        kept.execute("INSERT INTO [客户]([编号]) VALUES ('lost')");
        ADD_FAILURE() << "wrote through a connection to the replaced file";
    } catch (const DaoError& e) {
        EXPECT_EQ(e.number(), err::ReadOnly);
        EXPECT_TRUE(e.description().contains("已被换掉")) << e.description().toStdString();
    }
    EXPECT_EQ(otherProcess(old, {"select count(*) from [客户] where [编号]='lost'"}), "0");
}

TEST_F(DaoTest, LockMetAtCommitLeavesTheFileUsable)
{
    UiScript ui;
    {
        ShortLockWaits fast;
        LockHolder reader(path, Hold::Reading);          // 另一台读到一半：我们的提交拿不到排它锁
        ui.expectBox("网络忙，请稍后重试!");
        EXPECT_FALSE(guarded(Writes, [&] { open().execute("INSERT INTO [客户]([编号]) VALUES ('lost')"); }));
        EXPECT_TRUE(ui.lastText().startsWith("网络忙，请稍后重试!")) << ui.lastText().toStdString();
    }
    // 别的进程照常读写；我们下一次写进了文件，它看得到
    EXPECT_EQ(otherProcess(path, {"insert into [客户]([编号]) values ('py')", "select [编号] from [客户]"}), "py");
    // Had the failed commit left its transaction open, this save could carry 'lost' along with it.
    // The list read by the other process must hold just 'py' and 'ours'.
    EXPECT_TRUE(guarded(Writes, [&] { open().execute("INSERT INTO [客户]([编号]) VALUES ('ours')"); }));
    EXPECT_EQ(codesSeenByOthers(path), "py\nours");
}

TEST_F(DaoTest, ThreeLevelsOverTwoFilesCommitAllOrNone)
{
    const QString other = dirs.data() + "/x.mdb";         // 交换文件：与主库同名的表
    DBEngine().createDatabase(other).execute("CREATE TABLE [客户] (id INTEGER PRIMARY KEY AUTOINCREMENT, [编号] TEXT)");
    auto add = [](const QString& file, const char* code) {
        DBEngine().openDatabase(file).execute("INSERT INTO [客户]([编号]) VALUES (?)", {QString(code)});
    };
    // The outermost call writes m1, the second level x2 and m2, and the third m3 and x3 before it
    // fails. A failure at the third level must undo that level in both files and let the second
    // one continue.
    auto save = [&] {
        return guarded(Writes, [&] {
            add(path, "m1");
            EXPECT_TRUE(guarded(Writes, [&] {
                add(other, "x2");
                EXPECT_FALSE(guarded(Writes, [&] {          // 第三层两个文件都写了，失败只撤销自己
                    add(path, "m3");
                    add(other, "x3");
                    // The query returns no rows, so reading a field raises the error that makes
                    // the third level fail.
                    open().openRecordset("select * from [客户] where 0", dbOpenSnapshot).field("编号");
                }));
                add(path, "m2");
            }));
        });
    };
    UiScript ui;
    for (const QString& locked : {path, other}) {
        {
            ShortLockWaits fast;
            LockHolder reader(locked, Hold::Reading);
            // Two boxes in this order: the message of the third level, then the lock that the
            // outermost commit meets. The inner levels have returned by then, so the lock makes
            // save() itself return false.
            ui.expectBox("ERR:无当前记录").expectBox("网络忙，请稍后重试!");
            EXPECT_FALSE(save());
        }
        EXPECT_TRUE(ui.lastText().startsWith("网络忙，请稍后重试!")) << ui.lastText().toStdString();
        // Both files must be empty whichever of them was locked; a commit that had already gone
        // through in one would leave rows there.
        EXPECT_EQ(count(), 0);
        EXPECT_EQ(DBEngine().openDatabase(other).scalar("SELECT count(*) FROM [客户]").toLong(), 0);
    }
    ui.expectBox("ERR:无当前记录");
    EXPECT_TRUE(save());
    EXPECT_EQ(codesSeenByOthers(path), "m1\nm2");
    EXPECT_EQ(codesSeenByOthers(other), "x2");
}

TEST_F(DaoTest, TransactionEndedByTheEngineIsNeverAutocommitted)
{
    Engine& e = DBEngine();
    Database db = open();
    e.beginTrans();
    db.execute("INSERT INTO [客户]([编号]) VALUES ('a')");
    // 文件不许再长：SQLite 报磁盘满并自己回滚整个事务
    sqlite3_exec(db.raw(), qPrintable(QString("PRAGMA max_page_count=%1").arg(db.scalar("PRAGMA page_count").toLong())),
                 nullptr, nullptr, nullptr);
    // The page limit equals the present size, so a text of 100000 characters cannot find room and
    // the statement ends the whole transaction, including the row 'a'.
    EXPECT_EQ(errorNumber([&] { db.execute("INSERT INTO [客户]([名称]) VALUES (?)", {QString(100000, 'x')}); }), 3026);
    // Lifting the limit first shows that the 3026 of the next statement comes from the broken
    // transaction and not from a file that is still full.
    sqlite3_exec(db.raw(), "PRAGMA max_page_count=1073741823", nullptr, nullptr, nullptr);
    // 之后的语句与提交都报错，不逐条自动提交
    EXPECT_EQ(errorNumber([&] { db.execute("INSERT INTO [客户]([编号]) VALUES ('b')"); }), 3026);
    EXPECT_EQ(errorNumber([&] { e.commitTrans(); }), 3026);
    // The failed commit does not close the level, so the caller still has to roll back to bring it
    // to 0. After that the same handle can be used again, and neither 'a' nor 'b' is in the file.
    e.rollback();
    EXPECT_EQ(e.transactionLevel(), 0);
    EXPECT_EQ(codesSeenByOthers(path), "");
    EXPECT_TRUE(guarded(Writes, [&] { db.execute("INSERT INTO [客户]([编号]) VALUES ('c')"); }));
    EXPECT_EQ(codesSeenByOthers(path), "c");
}

TEST_F(DaoTest, ReadOnlyOrExclusiveOpenDoesNotChangeLaterOpens)
{
    {
        Database ro = DBEngine().openDatabase(path, false, true);
        EXPECT_EQ(errorNumber([&] { ro.execute("INSERT INTO [客户]([编号]) VALUES ('no')"); }), 3027);
        // The refusal comes from addNew already, before a field is set or update is called.
        EXPECT_EQ(errorNumber([&] { ro.openRecordset("客户", dbOpenTable).addNew(); }), 3027);
        DBEngine().beginTrans();
        // A second handle on the same connection may write while ro may not, so being read-only is
        // a property of the handle and not of the shared connection.
        open().execute("INSERT INTO [客户]([编号]) VALUES ('a')");
        EXPECT_EQ(ro.scalar("SELECT count(*) FROM [客户]").toLong(), 1);   // 同一个连接，看得到事务里的行
        DBEngine().commitTrans();
    }
    EXPECT_EQ(codesSeenByOthers(path), "a");

    Database shared = open();
    {
        Database excl = DBEngine().openDatabase(path, true);
        // Other handles in this process, including shared, stay usable during exclusive use; it is
        // other processes that are kept out.
        open().execute("INSERT INTO [客户]([编号]) VALUES ('b')");
        EXPECT_EQ(codesSeenByOthers(path), "busy");
    }
    EXPECT_EQ(codesSeenByOthers(path), "a\nb");       // 独占句柄关了，别人又能打开
    // 事务里已用过的文件再独占打开（导入的做法）
    DBEngine().beginTrans();
    shared.execute("INSERT INTO [客户]([编号]) VALUES ('c')");
    {
        Database excl = DBEngine().openDatabase(path, true);
        excl.execute("INSERT INTO [客户]([编号]) VALUES ('d')");
        // The commit does not end exclusive use: the handle is still open, so others get "busy"
        // until the closing brace. Afterwards they see 'c', written before the exclusive open, and
        // 'd', written after it.
        DBEngine().commitTrans();
        EXPECT_EQ(codesSeenByOthers(path), "busy");
    }
    EXPECT_EQ(codesSeenByOthers(path), "a\nb\nc\nd");
}

TEST_F(DaoTest, WriteErrorWhileCommittingTwoFilesCommitsNeither)
{
    // SQLite ties a connection to its VFS when the file is opened, so the wrapper has to be in
    // place before the two databases are created.
    FaultyVfs vfs;
    const QString a = QFileInfo(dirs.data() + "/a.mdb").absoluteFilePath();
    const QString b = QFileInfo(dirs.data() + "/b.mdb").absoluteFilePath();
    for (const QString& f : {a, b}) DBEngine().createDatabase(f).execute("CREATE TABLE t (v TEXT)");
    auto save = [&] {
        return guarded(Writes, [&] {
            DBEngine().openDatabase(a).execute("INSERT INTO t VALUES ('a')");
            DBEngine().openDatabase(b).execute("INSERT INTO t VALUES ('b')");
        });
    };
    UiScript ui;
    for (const QString& failing : {a, b}) {
        // The canonical path resolves symbolic links in the temporary folder's name; a different
        // spelling would not match and the fault would not fire.
        vfs.failNextWrite(QFileInfo(failing).canonicalFilePath());
        ui.expectBox("ERR:磁盘或网络错误。");
        EXPECT_FALSE(save());
        EXPECT_EQ(ui.lastText(), "ERR:磁盘或网络错误。\rerr.numer:3043");
        for (const QString& f : {a, b})
            EXPECT_EQ(DBEngine().openDatabase(f).scalar("SELECT count(*) FROM t").toLong(), 0) << f.toStdString();
    }
    // The armed fault was used up by the failure before it, so the same work now commits in both
    // files.
    EXPECT_TRUE(save());
}

TEST_F(DaoTest, TwoFilesCommitInTheStatedOrderAndARefusedCommitLeavesBothUnchanged)
{
    const QString a = dirs.data() + "/a.mdb", b = dirs.data() + "/b.mdb";
    for (const QString& f : {a, b}) DBEngine().createDatabase(f).execute("CREATE TABLE t (v TEXT)");
    Database da = DBEngine().openDatabase(a), db = DBEngine().openDatabase(b);
    // 每个文件的提交钩子记下提交的次序；refuse 时拒绝提交（SQLite 把这次提交改为回滚）
    struct Hooked {
        const char* name;
        QStringList* order;
        bool refuse = false;
    };
    QStringList order;
    Hooked ha{"a", &order}, hb{"b", &order};
    auto hook = [](void* p) {
        auto* h = static_cast<Hooked*>(p);
        *h->order << h->name;
        return h->refuse ? 1 : 0;
    };
    // The hook belongs to the underlying connection, so da and db stay open for the whole test and
    // the later writes go through them.
    sqlite3_commit_hook(da.raw(), hook, &ha);
    sqlite3_commit_hook(db.raw(), hook, &hb);
    struct Case {
        bool bFirst, refuseA, refuseB;
        const char* order;
        int error;
        int levelAfter;                // 出错之后这一层还开着，由调用方回滚
        long long addedA, addedB;
    } cases[] = {
        {false, false, false, "a,b", 0, 0, 1, 1},               // 没有指定：按加入的次序
        {true, false, false, "b,a", 0, 0, 1, 1},                // 指定 b 先提交
        {true, true, false, "b,a", err::NullNotAllowed, 1, 0, 0},    // b 的 COMMIT 做了、a 被拒绝：b 也撤销
        {true, false, true, "b", err::NullNotAllowed, 1, 0, 0},     // 先提交的就被拒绝：哪个也没提交
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        // Rows of the successful cases stay in the files, so each case compares with the count it
        // started from.
        const long long beforeA = da.scalar("SELECT count(*) FROM t").toLong();
        const long long beforeB = db.scalar("SELECT count(*) FROM t").toLong();
        ha.refuse = c.refuseA;
        hb.refuse = c.refuseB;
        // Clears what earlier commits recorded, so the joined text holds just the hooks called in
        // this case.
        order.clear();
        DBEngine().beginTrans();
        da.execute("INSERT INTO t VALUES ('a')");
        db.execute("INSERT INTO t VALUES ('b')");
        // Passing db asks for that file to commit first. On an error the level stays open, and the
        // loop below closes it as a caller would.
        EXPECT_EQ(errorNumber([&] { c.bFirst ? DBEngine().commitTrans(db) : DBEngine().commitTrans(); }), c.error);
        EXPECT_EQ(order.join(','), c.order);
        EXPECT_EQ(DBEngine().transactionLevel(), c.levelAfter);
        while (DBEngine().transactionLevel() > 0) DBEngine().rollback();
        EXPECT_EQ(da.scalar("SELECT count(*) FROM t").toLong(), beforeA + c.addedA);
        EXPECT_EQ(db.scalar("SELECT count(*) FROM t").toLong(), beforeB + c.addedB);
    }
    // 两个文件之后照常可用
    ha.refuse = hb.refuse = false;
    EXPECT_TRUE(guarded(Writes, [&] {
        da.execute("INSERT INTO t VALUES ('a')");
        db.execute("INSERT INTO t VALUES ('b')");
    }));
    // Three rows in each file: two from the successful cases and one from the last save.
    EXPECT_EQ(otherProcess(a, {"select count(*) from t"}), "3");
    EXPECT_EQ(otherProcess(b, {"select count(*) from t"}), "3");
}

// 内层事务（保存点）里改过的页超过留在内存里的量时，语句日志写到临时文件：一次写整块也要写得进去，
// 不能报“磁盘空间不够”；内层回滚照样只撤销内层
TEST_F(DaoTest, NestedLevelWhoseJournalSpillsToDiskCommitsAndRollsBack)
{
    Engine& e = DBEngine();
    {
        Database db = open();
        e.beginTrans();
        // 约 20 MB 的行：内层改它们时语句日志远超 8 MB
        db.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<40000) "
                   "INSERT INTO [客户]([编号],[名称],[金额]) SELECT 'K'||i, printf('%.500c','x'), i FROM n");
        e.commitTrans();
    }
    // The rollback pass has to come first, since the expected sums build on one another.
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "commit" : "rollback");
        e.beginTrans();
        open().execute("UPDATE [客户] SET [金额]=[金额]+1");
        e.beginTrans();
        // Rewriting the names changes rows throughout the table, which makes the inner level's
        // journal large. The rollback pass needs that journal to restore the outer level's +1.
        EXPECT_NO_THROW(open().execute("UPDATE [客户] SET [名称]=printf('%.400c','y'), [金额]=[金额]+10"));
        if (keep) e.commitTrans();
        else e.rollback();
        e.commitTrans();
        // The amounts started as 1 to 40000, and that sum is subtracted. The first pass keeps the
        // outer +1, giving 40000. The second adds 1 and 10 to it, so the excess is 12 per row, or
        // 480000.
        EXPECT_EQ(open().scalar("SELECT sum([金额]) - (40000*40001/2) FROM [客户]").toLong(), keep ? 40000 * 12 : 40000);
    }
}
