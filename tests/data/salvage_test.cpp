/*
 * Damages SQLite files in many ways and checks that a repair keeps the rows that can still be read
 * and names those it lost or cannot vouch for. SalvageTest fills a database, records three tables
 * and lays out two backups; the parameterised suites derive from it and add their own changes and
 * damage. The order in a test matters: change, record the truth, damage, repair, compare. The
 * repair runs either through make_sjzl, which replaces the main file and words the messages for
 * the user, or through salvage_database, which writes a separate file and returns a report. The
 * last test runs this program again as a child that kills itself in the middle of a repair.
 */
#include "data/dbfile/compact.h"
#include "data/db.h"
#include "data/dbfile/dbbackup.h"
#include "data/dbfile/rowjudge.h"
#include "data/dbfile/salvage.h"
#include "data/dbfile/salvage_message.h"
#include "data/schema.h"
#include "data/settings_xtxx.h"
#include "fixtures/damaged_page.h"
#include "fixtures/damaged_tree.h"
#include "fixtures/databases.h"
#include "fixtures/killchild.h"
#include "fixtures/table_rows.h"
#include "platform/dao/dao.h"
#include "platform/dao/files.h"
#include "platform/dao/presence.h"
#include "support/uiscript.h"
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtEndian>
#include <csignal>
#include <sqlite3.h>
#include <sys/stat.h>
#include <cstring>
#include <limits>
#include <numeric>
#include <thread>

using namespace dao;
using fixtures::DamagedPage;
using testsupport::UiScript;

namespace {

// expectUsableResult compares a newly assigned id with this count, so SetUp must hand out ids at
// least up to it.
constexpr int kStockRows = 60000;       // 库存动态表（AUTOINCREMENT）：三层的 b 树
constexpr int kReceiptRows = 8000;      // 收款单（没有 AUTOINCREMENT）
// Row kGoods / 2 also serves as the owner of a shared overflow chain in resizeChainOwner, so
// changing this count moves that row too.
constexpr int kGoods = 200;             // 商品名称长：每行有溢出页
constexpr int kCustomers = 20;          // 客户地址与商品名称一样长（溢出页一样多）

constexpr auto fileBytes = &fixtures::file_bytes;
constexpr auto rowsOf = &fixtures::rows_by_rowid;

// ReadWrite leaves the contents alone, where WriteOnly would empty the file, and Qt needs the file
// open to set its time. A failed ASSERT leaves only this helper, not the test that called it.
void setWritten(const QString& path, const QDateTime& when)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

// Gives bare file names, so callers put the folder in front. The pattern ends in .mdb, which keeps
// the check list (.txt) and journals out of the count.
QStringList damagedFiles(const QString& folder)
{
    return QDir(folder).entryList({"korvi_back_损坏_*.mdb"}, QDir::Files);
}

// The members are initialised in the order they stand in, and that order counts: dbs comes first
// because mdb, copy and backup are built from its folders, and ended must exist before the hook
// that appends to it is installed. The old hook and the old backup folder are held here so that
// TearDown can put them back.
struct SalvageTest : ::testing::Test {
    fixtures::Databases dbs;
    UiScript script;
    QList<int> ended;
    // Replaces the way the program ends with a recorder, so a repair that wants to quit adds its
    // code to ended and the test process goes on. setProgramEnder returns the previous hook.
    ui::ProgramEnder oldEnder = ui::setProgramEnder([this](int code) { ended << code; });
    QString oldBackupFolder = g_bf_sjk_lj;
    QString mdb = dbs.mainPath();
    QString copy = g_sjk_lj + "/korvi_back_c.mdb";
    QString backup = dbs.dirs().program() + "/备份/20240301180000/korvi_back.bak";
    const QStringList tables{"库存动态表", "收款单", "商品信息"};
    QHash<QString, QHash<qint64, QString>> before;

    void SetUp() override
    {
        {
            Database db = openMain();
            // One transaction around more than 70000 inserts. Without it each insert would commit
            // by itself and write the file each time.
            DBEngine().beginTrans();
            // 单据编号 equals the id, so a lost row can be named by number. Dates run through 28 days:
            // i = 27 gives 2024-03-28 and i = 28 starts again at 2024-03-01.
            for (int i = 1; i <= kStockRows; ++i)
                db.execute("INSERT INTO [库存动态表] ([日期], [商品编号], [仓库], [数量], [金额], [业务], [单据编号]) VALUES (?, ?, ?, ?, ?, ?, ?)",
                           {QString("2024-03-%1 10:00:00").arg(1 + i % 28, 2, 10, QChar('0')), QString("P%1").arg(i % 500),
                            "总仓", i % 7, 12.5 * i, "批发", i});
            for (int i = 1; i <= kReceiptRows; ++i)
                db.execute("INSERT INTO [收款单] ([收款单编号], [日期], [单位编号], [收款金额]) VALUES (?, ?, ?, ?)",
                           {i, "2024-03-15 10:00:00", QString("K%1").arg(i % 50), 100.25 * i});
            // Each row repeats its own character 3000 times, so the content of two rows' overflow
            // pages differs and a mix-up between them is visible in the text.
            for (int i = 1; i <= kGoods; ++i)
                db.execute("INSERT INTO [商品信息] ([商品编号], [商品名称]) VALUES (?, ?)", {QString("G%1").arg(i), QString(3000, QChar(0x4e00 + i))});
            for (int i = 1; i <= kCustomers; ++i)
                db.execute("INSERT INTO [客户信息] ([客户], [客户编号], [客户地址], [客户业务员]) VALUES (?, ?, ?, 'Y17')",
                           {QString("客户%1").arg(i), QString("K%1").arg(i), QString(3000, QChar(0x5e00 + i))});
            // 删掉的行留下空闲页
            for (int i = 1; i <= 3000; ++i)
                db.execute("INSERT INTO [库存变更表] ([商品编号], [仓库], [数量]) VALUES (?, '总仓', 1)", {QString("X%1").arg(i)});
            db.execute("DELETE FROM [库存变更表]");
            DBEngine().commitTrans();
        }
        // Recorded before any test does damage; later comparisons rest on these rows.
        for (const QString& t : tables) before.insert(t, rowsOf(t));
        // 设置的备份路径：覆盖备份与较新的按日期备份
        g_bf_sjk_lj = dbs.dirs().program() + "/备份";
        // Creating the dated folder also creates its parent, where the undated backup goes.
        QDir().mkpath(QFileInfo(backup).path());
        for (const QString& bak : {g_bf_sjk_lj + "/korvi_back.bak", backup}) QFile::copy(mdb, bak);
        // These times decide which backup the messages must recommend. The dated one is a month
        // newer, and its 18:00:05 is quoted word for word in the expected text.
        setWritten(g_bf_sjk_lj + "/korvi_back.bak", QDateTime(QDate(2024, 2, 1), QTime(9, 0)));
        setWritten(backup, QDateTime(QDate(2024, 3, 1), QTime(18, 0, 5)));
    }
    void TearDown() override
    {
        ui::setProgramEnder(oldEnder);
        g_bf_sjk_lj = oldBackupFolder;
    }

    // 修复后的库：检查通过、是本程序的库、没有留下工作文件，并且能写（AUTOINCREMENT 不再发用过的编号）
    void expectUsableResult()
    {
        // Runs after a repair in place. It adds a row to 库存动态表, so row comparisons have to come
        // before it.
        EXPECT_NO_THROW(check_integrity(mdb));
        Database db = openMain();
        EXPECT_NO_THROW(schema::checkOwnObjects(db, "main"));
        EXPECT_NO_THROW(schema::checkProgramTables(db, "main"));
        EXPECT_FALSE(QFileInfo::exists(copy));
        EXPECT_FALSE(QFileInfo::exists(journalOf(copy)));
        EXPECT_FALSE(QFileInfo::exists(g_sjk_lj + "/korvi_back.rrr"));
        // Even when the last leaf of the table was lost, the next id must be above 60000. Only the
        // kept AUTOINCREMENT counter can ensure that, since the highest row left would give a
        // smaller one.
        db.execute("INSERT INTO [库存动态表] ([商品编号]) VALUES ('新')");
        EXPECT_GT(db.lastInsertId(), kStockRows);
    }
};

// object names the tree whose page is overwritten and table the one that may lose rows; they
// differ when an index is damaged. None demands that no row is gone, and OnlyItsRows demands that
// exactly the rows below the damaged page are.
struct DamageCase {
    const char* name;
    DamagedPage page;
    const char* object;           // 坏了的页属于的表或索引
    const char* table;            // 行可能丢的表
    enum { None, OnlyItsRows, AtMostItsRows } loss;
    bool menu;                    // 菜单的整理数据（否则启动时的静默整理）
};

// An interior page costs nothing because it holds just keys and pointers, and the leaves under it
// are whole. An index page costs nothing because the rows are in the table. A leaf or overflow
// page holds row content, so there the loss is the rows below it.
const DamageCase kDamageCases[] = {
    {"table leaf", DamagedPage::MiddleLeaf, "库存动态表", "库存动态表", DamageCase::OnlyItsRows, false},
    {"first leaf", DamagedPage::FirstLeaf, "库存动态表", "库存动态表", DamageCase::OnlyItsRows, false},
    {"last leaf of an autoincrement table", DamagedPage::LastLeaf, "库存动态表", "库存动态表", DamageCase::OnlyItsRows, true},
    {"table interior page", DamagedPage::Interior, "库存动态表", "库存动态表", DamageCase::None, false},
    {"leaf of a table without autoincrement", DamagedPage::MiddleLeaf, "收款单", "收款单", DamageCase::OnlyItsRows, true},
    {"overflow page of one row", DamagedPage::Overflow, "商品信息", "商品信息", DamageCase::OnlyItsRows, false},
    {"index page", DamagedPage::IndexLeaf, "库存动态表_日期", "库存动态表", DamageCase::None, true},
    {"free-list page", DamagedPage::FreeList, "", "库存动态表", DamageCase::None, false},
};

struct SalvageKinds : SalvageTest, ::testing::WithParamInterface<DamageCase> {};

INSTANTIATE_TEST_SUITE_P(Pages, SalvageKinds, ::testing::ValuesIn(kDamageCases), [](const auto& info) {
    // gtest accepts letters, digits and underscores in a parameter name, so the readable names are
    // converted: free-list page becomes free_list_page. Two names that differ just in such a
    // character would collide.
    return QString(info.param.name).replace(' ', '_').replace('-', '_').toStdString();
});

TEST_P(SalvageKinds, KeepsWhatCanBeReadAndSaysWhatWasLost)
{
    const DamageCase& c = GetParam();
    const fixtures::WrittenOver over = fixtures::damage_page(c.page, c.object);
    // Taken after the damage, to show later that the file set aside is byte for byte the one the
    // repair started from.
    const QByteArray damaged = fileBytes(mdb);
    // The answer must be queued before the call, because the menu run asks about a backup first.
    if (c.menu) script.answer(ui::vbNo);        // 先备份吗？否
    ASSERT_TRUE(make_sjzl(c.menu, [] { return true; })) << script.lastText().toStdString();
    EXPECT_TRUE(ended.isEmpty());

    // 读得出的行原样都在；丢的只是坏页上的
    qint64 lost = 0;
    // Only the table of the case may shrink. For the others the row count must match as well as
    // the contents, so a loss in the wrong table cannot hide.
    for (const QString& t : tables) {
        SCOPED_TRACE(t.toStdString());
        const QHash<qint64, QString> after = rowsOf(t);
        for (auto it = after.begin(); it != after.end(); ++it) EXPECT_EQ(before[t].value(it.key()), it.value()) << it.key();
        if (t == c.table) lost = before[t].size() - after.size();
        else EXPECT_EQ(after.size(), before[t].size());
    }
    // over.rowsBelow was counted when the page was damaged, so the loss is measured against the
    // page itself and not against what the repair reports.
    switch (c.loss) {
    case DamageCase::None: EXPECT_EQ(lost, 0); break;
    case DamageCase::OnlyItsRows: EXPECT_EQ(lost, over.rowsBelow); break;
    case DamageCase::AtMostItsRows:
        EXPECT_GT(lost, 0);
        EXPECT_LE(lost, over.rowsBelow);
        break;
    }

    // 引擎自己压缩得了（空闲页）时没有坏库留下；修复时坏库改了名留着
    const QStringList kept = damagedFiles(g_sjk_lj);
    // A damaged free list is cured by an ordinary compaction that leaves nothing aside; the other
    // cases must leave exactly one damaged file.
    ASSERT_EQ(kept.size(), c.page == DamagedPage::FreeList ? 0 : 1);
    if (!kept.isEmpty()) {
        EXPECT_EQ(fileBytes(g_sjk_lj + "/" + kept[0]), damaged);
    }

    const QStringList shown = script.texts();
    if (c.menu) {
        ASSERT_FALSE(shown.isEmpty()) << "the question for a backup";
    }
    // Drops the question about a backup, so both kinds of run are compared from the first message
    // of the repair on.
    const QStringList messages = c.menu ? shown.mid(1) : shown;
    // Without a loss the start-up run stays silent, while the menu run still answers the user with
    // its success message.
    if (lost == 0) {
        EXPECT_EQ(messages, c.menu ? QStringList{"数据整理成功！"} : QStringList{});
    } else {
        ASSERT_EQ(messages.size(), 1);
        QStringList lines = messages[0].split('\r');
        EXPECT_EQ(lines[0], "数据库有损坏的页。数据整理已把读得出的数据复制到新的数据库，但下列表里读不出的行已经丢失：");
        // 丢了的行按编号列的索引说出编号：收款单编号、单据编号（库存动态表）、商品编号
        const QHash<QString, int> numberAt{{"收款单", 0}, {"库存动态表", 7}, {"商品信息", 1}};
        // The expected numbers are worked out from the recorded rows that are gone, by taking the
        // piece of the row text at the position in numberAt. The message is thus checked against
        // the data and not against the report.
        QStringList numbers;
        const QHash<qint64, QString> after = rowsOf(c.table);
        for (auto it = before[c.table].begin(); it != before[c.table].end(); ++it)
            if (!after.contains(it.key())) numbers << it.value().split('|').value(numberAt[c.table]);
        numbers.removeDuplicates();
        // Sorted by numeric value so that the first entry is the lowest number, the one the
        // message starts with. A goods code such as G100 does not parse and counts as 0, which
        // changes nothing for a single lost row.
        std::sort(numbers.begin(), numbers.end(), [](const QString& a, const QString& b) { return a.toDouble() < b.toDouble(); });
        QString line = QString("    %1：丢失 %2 行，保留 %3 行").arg(c.table).arg(lost).arg(before[c.table].size() - lost);
        if (c.page == DamagedPage::Overflow) line += "（其中 1 行内容损坏，没有复制）";
        EXPECT_TRUE(lines[1].startsWith(line + "；丢失的 ")) << lines[1].toStdString();
        // Document numbers are padded to seven digits, so 1241 is looked for as 0001241. A width
        // of 0 leaves a goods code as it is.
        EXPECT_TRUE(lines[1].contains(numbers.value(0).remove('\'').rightJustified(c.page == DamagedPage::Overflow ? 0 : 7, '0')))
            << lines[1].toStdString() << " " << numbers.value(0).toStdString();
        // The message stops after ten numbers, gives the total and refers to a list file. That
        // file is named after the damaged file: its base name followed by _核对.txt.
        if (numbers.size() > 10) {      // 全部的编号在坏库旁边的核对清单里
            const QString list = g_sjk_lj + "/" + QFileInfo(kept[0]).completeBaseName() + "_核对.txt";
            EXPECT_TRUE(lines[1].endsWith(QString(" 等 %1 个（全部列在 %2）").arg(numbers.size()).arg(QDir::toNativeSeparators(list))))
                << lines[1].toStdString();
            QFile file(list);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QString listed = QString::fromUtf8(file.readAll());
            // Looks for the last number, which the shortened message does not reach, as a line of
            // its own in the list.
            EXPECT_TRUE(listed.contains("\n    " + numbers.last().remove('\'').rightJustified(c.page == DamagedPage::Overflow ? 0 : 7, '0') + "\n"))
                << listed.toStdString();
        }
        // 收款单：存着的合计仍算着丢了的单据，不要重新录入
        if (c.table == QString("收款单")) {
            // Receipts add three lines about stored totals to the usual four. They are checked and
            // then removed, so the index checks below hold for every table.
            ASSERT_EQ(lines.size(), 7) << messages[0].toStdString();
            EXPECT_EQ(lines[2], "存着的合计与余额没有改动，仍算着丢失的单据：");
            EXPECT_TRUE(lines[3].startsWith("    收款单：银行帐户 的 金额（现金、银行余额）"));
            EXPECT_TRUE(lines[4].startsWith("不要把丢失的单据当作新单据重新录入"));
            lines.erase(lines.begin() + 2, lines.begin() + 5);
        }
        // The four lines are the heading, the table with its loss, the name of the file set aside
        // and the advice about the backup.
        ASSERT_EQ(lines.size(), 4) << messages[0].toStdString();
        EXPECT_EQ(lines[2], "损坏的数据库文件保留为 " + QDir::toNativeSeparators(g_sjk_lj + "/" + kept[0]) + "。");
        EXPECT_EQ(lines[3], "要找回丢失的数据，可以在 系统设置 → “恢复” 中换上备份 " + QDir::toNativeSeparators(backup)
                                + "（2024-03-01 18:00:05 备份）；备份之后的业务要重新录入。");
    }
    expectUsableResult();
}

// SQLite 读得出一半、读到坏页的：表的叶页连同 SQLite 数丢了的行时先读的那个索引的叶页，或 sqlite_sequence 的页。
// 修复照样做完：坏了的索引与计数表只丢它们自己，别的行都在，计数不发用过的编号
struct UnreadableCase {
    // An empty table stands for the case where just the page of sqlite_sequence is damaged and no
    // row may be lost.
    const char* name;
    const char* table;            // 叶页坏了的表（连同它第一个索引的叶页）；空：只有 sqlite_sequence 的页坏了
};

const UnreadableCase kUnreadableCases[] = {
    {"stock leaf and its first index", "库存动态表"},
    {"receipt leaf and its first index", "收款单"},
    {"sqlite_sequence page", ""},
};

struct SalvageUnreadable : SalvageTest, ::testing::WithParamInterface<UnreadableCase> {};

INSTANTIATE_TEST_SUITE_P(Reads, SalvageUnreadable, ::testing::ValuesIn(kUnreadableCases), [](const auto& info) {
    return QString(info.param.name).replace(' ', '_').toStdString();
});

TEST_P(SalvageUnreadable, CostsOnlyTheDamagedPages)
{
    const UnreadableCase& c = GetParam();
    const QString table = QString::fromUtf8(c.table);
    qint64 expectedLoss = 0;
    if (table.isEmpty()) {
        fixtures::damage_only_page("sqlite_sequence");
    } else {
        // Looked up before the damage, while the schema and the index list can still be read
        // normally.
        const QString index = openMain().scalar("SELECT name FROM pragma_index_list(?) WHERE partial=0 LIMIT 1", {table}).toString();
        ASSERT_FALSE(index.isEmpty());
        // Only the table leaf counts towards the loss. The result for the index leaf below is
        // dropped, since an index can be rebuilt from the rows.
        expectedLoss = fixtures::damage_page(DamagedPage::MiddleLeaf, table).rowsBelow;
        fixtures::damage_page(DamagedPage::IndexLeaf, index);
    }
    QString why, lost;
    // With SjzlFailure::Return the reason and the text about losses come back through why and
    // lost, so this test reads them directly and needs no scripted dialog.
    ASSERT_TRUE(make_sjzl(false, {}, SjzlFailure::Return, &why, &lost)) << why.toStdString();
    EXPECT_EQ(damagedFiles(g_sjk_lj).size(), 1);
    for (const QString& t : tables) {
        SCOPED_TRACE(t.toStdString());
        const QHash<qint64, QString> after = rowsOf(t);
        for (auto it = after.begin(); it != after.end(); ++it) EXPECT_EQ(before[t].value(it.key()), it.value()) << it.key();
        EXPECT_EQ(before[t].size() - after.size(), t == table ? expectedLoss : 0);
    }
    // The text must be empty exactly when no row is gone: silence about a loss fails, and so does
    // a warning without one.
    EXPECT_EQ(lost.isEmpty(), expectedLoss == 0) << lost.toStdString();
    if (expectedLoss) {
        EXPECT_TRUE(lost.contains(table)) << lost.toStdString();
    }
    expectUsableResult();
}

// 文件里的每张表（SQLite 自己的与密码散列除外）：rowid → 每列的 quote()（类型与值都在里面）
QMap<QString, QMap<qint64, QString>> tablesIn(const QString& path)
{
    // Reads through the plain SQLite interface on a read-only connection of its own, apart from
    // the code under test. quote() keeps types distinct in the text: the integer 1, the text '1'
    // and the real 1.0 all look different, so comparing strings also compares types.
    QMap<QString, QMap<qint64, QString>> tables;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // Expects the loop to end with SQLITE_DONE. A read that breaks off at a bad page therefore
    // fails the test instead of passing half a table off as all of it.
    const auto each = [&](const QString& sql, const std::function<void(sqlite3_stmt*)>& row) {
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr), SQLITE_OK) << sql.toStdString();
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) row(st);
        EXPECT_EQ(rc, SQLITE_DONE) << sql.toStdString() << " " << sqlite3_errmsg(db);
        sqlite3_finalize(st);
    };
    const auto text = [](sqlite3_stmt* st, int i) { return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i))); };
    QStringList names;
    each("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' AND name<>'_dbpassword'",
         [&](sqlite3_stmt* st) { names << text(st, 0); });
    for (const QString& name : names) {
        // quote() also turns NULL into the word NULL. Without it a single NULL column would make
        // the whole || expression NULL and hide the rest of the row.
        QStringList quoted;
        each("SELECT name FROM pragma_table_info('" + QString(name).replace("'", "''") + "')",
             [&](sqlite3_stmt* st) { quoted << "quote(" + quoteName(text(st, 0)) + ")"; });
        // The lookup creates the entry even when the table has no rows, so empty tables appear
        // among the keys and a dropped table is noticed.
        QMap<qint64, QString>& rows = tables[name];
        each("SELECT rowid, " + quoted.join("||'|'||") + " FROM " + quoteName(name),
             [&](sqlite3_stmt* st) { rows.insert(sqlite3_column_int64(st, 0), text(st, 1)); });
    }
    sqlite3_close(db);
    return tables;
}

// 一张表每种类型的值：各种长度的整数、实数（有整数值的）、中文与空文字、溢出页上的长文字与 BLOB、NULL；
// 一张 ADD COLUMN 前后都写过行的表
void addTypedTables()
{
    // 类型 has one column per affinity and x without any. id is the rowid alias, which SQLite keeps
    // outside the record as the key, so the copy has to carry it over separately.
    Database db = openMain();
    db.execute("CREATE TABLE 类型 (id INTEGER PRIMARY KEY, i INTEGER, r REAL, t TEXT, b BLOB, n NUMERIC, x)");
    // The remainders mix the storage forms. n = 14 gives 14 % 9 = 5, an integer close to the
    // 64-bit limit. n = 2 gives 3.0, which SQLite stores as an integer in a REAL column, and a
    // text of 2014 characters at three bytes each, 6042 bytes, too long for one page of 4096.
    db.execute(R"(WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < 600)
        INSERT INTO 类型 (i, r, t, b, n, x) SELECT
          CASE n % 9 WHEN 0 THEN 0 WHEN 1 THEN -n WHEN 2 THEN n * 1000 WHEN 3 THEN n * 100000 WHEN 4 THEN n * 10000000000
                     WHEN 5 THEN 9223372036854775807 - n WHEN 6 THEN -9223372036854775807 - 1 + n WHEN 7 THEN NULL ELSE 1 END,
          CASE n % 4 WHEN 0 THEN n / 7.0 WHEN 1 THEN -1e300 WHEN 2 THEN 3.0 ELSE NULL END,
          CASE n % 5 WHEN 0 THEN '' WHEN 1 THEN '商品' || n WHEN 2 THEN replace(hex(zeroblob(2000 + n * 7)), '00', '长')
                     WHEN 3 THEN NULL ELSE 'x' || n END,
          CASE n % 4 WHEN 0 THEN X'' WHEN 1 THEN randomblob(n) WHEN 2 THEN randomblob(5000 + n) ELSE NULL END,
          CASE n % 3 WHEN 0 THEN '12.50' WHEN 1 THEN 'abc' ELSE n END,
          CASE n % 4 WHEN 0 THEN 1.5 WHEN 1 THEN '文字' WHEN 2 THEN X'00FF' ELSE n END
        FROM k)");
    db.execute("CREATE TABLE 改过 (a TEXT)");
    db.execute("WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < 500) INSERT INTO 改过 SELECT 'a' || n FROM k");
    // ADD COLUMN does not rewrite the rows already there; their records stay one value long, and
    // SQLite supplies 7 and 默认 on reading. A copy must do the same for the first 500 rows.
    db.execute("ALTER TABLE 改过 ADD COLUMN b INTEGER DEFAULT 7");
    db.execute("ALTER TABLE 改过 ADD COLUMN c TEXT DEFAULT '默认'");
    // These rows store an explicit NULL in c, which must stay NULL and not turn into the default,
    // unlike the value left out of the earlier rows.
    db.execute("WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < 500) INSERT INTO 改过 SELECT 'b' || n, n, NULL FROM k");
}

// 没坏的库：每张表的每一行原样复制（页大小与每页保留的字节不同的库也一样）
TEST_F(SalvageTest, CopiesEveryRowOfAnUndamagedFileExactly)
{
    addTypedTables();
    struct Layout {
        int pageSize, reserved;
    };
    // The reserved bytes shrink what each page can hold, and with it the point where a record
    // spills to overflow pages: 1024 with 8 leaves 1016 usable bytes, and 512 with 32 leaves 480,
    // the least SQLite allows.
    for (const Layout l : {Layout{4096, 0}, Layout{1024, 8}, Layout{512, 32}}) {
        SCOPED_TRACE(l.pageSize);
        {
            Database db = openMain();
            db.execute(QString("PRAGMA page_size=%1").arg(l.pageSize));
            int reserved = l.reserved;       // 在 page_size 之后：它把要的保留字节设回 0
            sqlite3_file_control(db.raw(), "main", SQLITE_FCNTL_RESERVE_BYTES, &reserved);
            // Both settings take effect only when VACUUM writes the file anew.
            db.execute("VACUUM");
            EXPECT_EQ(db.scalar("PRAGMA page_size").toInt(), l.pageSize);
        }
        // Byte 20 of the file header holds the number of reserved bytes per page. Checking it
        // shows that the layout under test was really produced.
        EXPECT_EQ(quint8(fileBytes(mdb)[20]), l.reserved);
        const QString fresh = g_sjk_lj + QString("/salvaged%1.mdb").arg(l.pageSize);
        const SalvageReport report = salvage_database(mdb, fresh);
        EXPECT_FALSE(report.lostRows());
        const auto original = tablesIn(mdb);
        EXPECT_EQ(original["类型"].size(), 600);
        // The first row dates from before both ADD COLUMN statements, so its 7 and 默认 come from
        // the defaults and not from the file.
        EXPECT_EQ(original["改过"].value(1), "'a1'|7|'默认'");
        EXPECT_EQ(tablesIn(fresh), original);
        fixtures::expectIntact(fresh);
    }
}

// 保留了、说出请核对的行的编号：内容可能有误的，所在的页与另一处不合的
QStringList keptNamed(const SalvagedTable& t)
{
    // Joins the three lists in which the report names rows that were kept. Lost numbers are left
    // out; tests look at those separately.
    QStringList numbers = t.doubtfulNumbers + t.alongside;
    for (const DifferingRow& d : t.differing) numbers << d.number;
    return numbers;
}

// 行（tablesIn 的样子）的编号是 number：商品编号、客户编号等文字在两个 | 之间，单据编号（补足 7 位的）是第一列
bool numbered(const QString& row, const QString& number)
{
    // 0001241 is read as 1241 and matches a row that begins with 1241 and a bar. The bar after it
    // keeps 1241 from matching 12410.
    return row.contains("|'" + number + "'|") || row.startsWith(QString::number(number.toLongLong()) + "|");
}

// 树的结构坏了（SQLite 读得下去）、内部页、叶页、溢出页坏了（乱码、零、别的表的溢出页：链完好，内容不是本程序写得出的）、
// 两行的溢出页指到同一条链、叶页上的行或索引的项次序乱了：经修复留下的行与没坏的库逐行相同，不混进别的表的行、
// 别的行的内容，或按编号说出请核对；丢的行按完好的索引数。叶页停在改动之前时表是记录：它的行照表里的留下，按编号说出
// 请核对。两行的溢出页链一样长、分不出是谁的时两行都照读出的留下，说出请核对。
// rowid 次序乱了的叶页上的行都读得出，都留下（SQLite 的 recover 也是）
struct TreeCase {
    // The test runs change, records the file, and then runs damage. The cases are filled by
    // position, so a new field belongs at the end with a default, or the values of existing cases
    // shift.
    const char* name;
    std::function<qint64()> damage;       // 给出 table 该丢的行数
    const char* table;
    int overflowRows;                     // 其中内容坏了的
    const char* other = "";               // 链是它的一行的表：那一行也同 table 的那样说出请核对
    std::function<void()> change = {};    // 没坏的库：先这样改动
    int disagreed = 0;                    // table 里与完好的索引不合、照表里的内容（改动之前的）留下的行；那一页上的行都说出
    int doubtful = 0;                     // table（与 other）里溢出页链的最后一页看不出是它的、照读出的留下并说出的行
};

// 备注很长的批发单：金额在溢出页链的最后一页上
void addLongWholesale()
{
    // The amounts add up in each row: for i = 1, 已收款 1000.25 plus 去零 0.25 plus 应收款 82.0 is 合计金额
    // 1082.5. The remark takes 9000 bytes in UTF-8 and a different character in each row.
    Database db = openMain();
    for (int i = 1; i <= 20; ++i)
        db.execute("INSERT INTO [批发总表] ([批发单编号], [客户编号], [日期], [备注], [机器编号], [合计金额], [已收款], [去零], [应收款]) "
                   "VALUES (?, 'K1', '2024-03-15 10:00:00', ?, '01', ?, 1000.25, 0.25, ?)",
                   {i, QString(3000, QChar(0x6000 + i)), 1081.5 + i, 81.0 + i});
}

// 收款 1241-1243 改了单位与金额，它们的叶页停在改动之前
fixtures::KeptLeaf staleReceipts;
// Filled by changeReceipts together with staleReceipts, and looked at by the test only for a case
// with a nonzero disagreed.
QMap<qint64, QString> receiptsBeforeChange;

void changeReceipts()
{
    // The old contents and the old leaf have to be saved before the UPDATE, since the case later
    // writes that leaf back over the changed one.
    receiptsBeforeChange = tablesIn(mainDbPath())["收款单"];
    staleReceipts = fixtures::keep_leaf("收款单", 1241);
    // Receipts 1241 and 1243 must lie on one leaf. Otherwise writing a single page back would not
    // undo all three changes, and the expected count of 3 would be wrong.
    EXPECT_EQ(fixtures::keep_leaf("收款单", 1243).pageno, staleReceipts.pageno);
    openMain().execute("UPDATE [收款单] SET [单位编号]='K99', [收款金额]=[收款金额]+100.25 WHERE [收款单编号] BETWEEN 1241 AND 1243");
}

// 商品 kGoods / 2（share_overflow_chain 把当中那行指到的链的主人）的名称长一倍或短一半：溢出页链与指过来的行的长度不合
void resizeChainOwner(int times, int parts)
{
    // Multiplies before it divides: 2 and 1 give 6000 characters, 1 and 2 give 1500. The character
    // stays the one from SetUp, so only the length changes, and it is the length that tells the
    // two rows on the chain apart.
    openMain().execute("UPDATE [商品信息] SET [商品名称]=? WHERE rowid=?", {QString(3000 * times / parts, QChar(0x4e00 + kGoods / 2)), kGoods / 2});
}

// Each damage function returns the rows that must be gone. Swapped or doubly named leaves give 0
// because each row is still whole on some page; a rewritten leaf gives its row count, and a ruined
// overflow page gives 1.
const TreeCase kTreeCases[] = {
    {"leaf named twice", [] { fixtures::damage_tree(fixtures::TreeFault::LeafNamedTwice, "库存动态表"); return 0; }, "库存动态表", false},
    {"two leaves swapped", [] { fixtures::damage_tree(fixtures::TreeFault::LeavesSwapped, "库存动态表"); return 0; }, "库存动态表", false},
    {"pointer to another table's leaf",
     [] { fixtures::damage_tree(fixtures::TreeFault::PointerToOtherTable, "库存动态表", "收款单"); return 0; }, "库存动态表", false},
    {"pointer to another table's leaf and its own leaf written over",
     [] {
         // The swapped pointer leaves the table's own leaf without a parent. Left intact it could
         // be found again, as in the case before; overwriting it makes its rows a real loss,
         // counted in lostLeafRows.
         const fixtures::ChildPointer cp = fixtures::damage_tree(fixtures::TreeFault::PointerToOtherTable, "库存动态表", "收款单");
         fixtures::write_over_page(cp.lostLeaf);
         return cp.lostLeafRows;
     },
     "库存动态表", false},
    {"interior page", [] { fixtures::damage_page(DamagedPage::Interior, "库存动态表"); return 0; }, "库存动态表", false},
    {"leaf", [] { return fixtures::damage_page(DamagedPage::MiddleLeaf, "收款单").rowsBelow; }, "收款单", false},
    {"last page of an overflow chain", [] { fixtures::damage_overflow_chain("商品信息", true); return 1; }, "商品信息", 1},
    {"first page of an overflow chain", [] { fixtures::damage_overflow_chain("商品信息", false); return 1; }, "商品信息", 1},
    {"zeroed first page of an overflow chain", [] { fixtures::damage_overflow_chain("商品信息", false, '\0'); return 1; }, "商品信息", 1},
    {"zeroed last page of an overflow chain", [] { fixtures::damage_overflow_chain("商品信息", true, '\0'); return 1; }, "商品信息", 1},
    {"another table's overflow page over the last page of a chain",
     [] {
         // The wholesale row keeps a complete chain, but its last page now holds goods text where
         // the amounts should be. The link is sound, so the content alone gives it away.
         fixtures::copy_page(fixtures::overflow_chain_page("商品信息", false), fixtures::overflow_chain_page("批发总表", true));
         return 1;
     },
     "批发总表", 1, "", addLongWholesale},
    {"leaf written back from before a change", [] { fixtures::put_back(staleReceipts); return 0; }, "收款单", 0, "", changeReceipts, 3},
    {"last page of an overflow chain pointing on", [] { fixtures::point_last_overflow_on("商品信息", 2); return 0; }, "商品信息", 0, "", {}, 0, 1},
    {"two rows on one overflow chain", [] { fixtures::share_overflow_chain("商品信息"); return 0; }, "商品信息", 0, "", {}, 0, 2},
    {"a row on a longer row's overflow chain", [] { fixtures::share_overflow_chain("商品信息"); return 1; }, "商品信息", 1, "",
     [] { resizeChainOwner(2, 1); }},
    {"a row on a shorter row's overflow chain", [] { fixtures::share_overflow_chain("商品信息"); return 1; }, "商品信息", 1, "",
     [] { resizeChainOwner(1, 2); }},
    {"a row on the overflow chain of a later table's row", [] { fixtures::share_overflow_chain("商品信息", "客户信息"); return 0; },
     "商品信息", 0, "客户信息", {}, 0, 1},
    {"rowids out of order in a leaf", [] { fixtures::swap_cells("收款单"); return 0; }, "收款单", 0},
    {"two leaves of an index swapped", [] { fixtures::damage_tree(fixtures::TreeFault::LeavesSwapped, "库存动态表_日期"); return 0; },
     "库存动态表", 0},
    {"two entries of an index leaf swapped", [] { fixtures::swap_cells("收款单_单位编号"); return 0; }, "收款单", 0},
};

struct SalvageTrees : SalvageTest, ::testing::WithParamInterface<TreeCase> {};

INSTANTIATE_TEST_SUITE_P(Faults, SalvageTrees, ::testing::ValuesIn(kTreeCases), [](const auto& info) {
    return QString(info.param.name).replace(' ', '_').replace('\'', '_').toStdString();
});

TEST_P(SalvageTrees, KeepsEveryRowOnAnIntactPageAndNoneOfAnotherTable)
{
    const TreeCase& c = GetParam();
    // Belongs to the sound state, so it runs before the truth is recorded.
    if (c.change) c.change();
    const auto original = tablesIn(mdb);
    const qint64 expectedLoss = c.damage();
    const QString fresh = g_sjk_lj + "/salvaged.mdb";
    QList<SalvageProgress> progress;
    const SalvageReport report = salvage_database(mdb, fresh, [&](const SalvageProgress& p) { progress << p; });
    const auto salvaged = tablesIn(fresh);
    // Comparing the names first shows that no table was dropped or invented before the rows are
    // compared.
    ASSERT_EQ(salvaged.keys(), original.keys());
    for (const QString& table : original.keys()) {
        SCOPED_TRACE(table.toStdString());
        const QMap<qint64, QString>& was = original[table];
        const QMap<qint64, QString>& now = salvaged[table];
        const auto t = std::find_if(report.tables.begin(), report.tables.end(), [&](const SalvagedTable& s) { return s.name == table; });
        ASSERT_NE(t, report.tables.end());
        const int disagreed = table == c.table ? c.disagreed : 0;
        int asBefore = 0;        // 照表里的、改动之前的内容留下的行
        for (auto it = now.begin(); it != now.end(); ++it) {
            // A kept row may differ from the truth in two ways. If it equals its content from
            // before the change, it must be listed as differing in 单位编号; any other difference must
            // be named among the doubtful numbers.
            if (disagreed && it.value() != was.value(it.key()) && it.value() == receiptsBeforeChange.value(it.key())) {
                // SetUp numbers receipts 1, 2, 3 in insertion order, so the rowid is also the
                // receipt number; 1241 is looked for as 0001241.
                const QString number = QString::number(it.key()).rightJustified(7, '0');
                EXPECT_TRUE(std::any_of(t->differing.begin(), t->differing.end(),
                                        [&](const DifferingRow& d) { return d.number == number && d.column == "单位编号"; }))
                    << it.key();
                ++asBefore;
            } else if (was.value(it.key()) != it.value()) {
                EXPECT_TRUE(std::any_of(t->doubtfulNumbers.begin(), t->doubtfulNumbers.end(),
                                        [&](const QString& n) { return numbered(was.value(it.key()), n); }))
                    << "changed and kept silently: rowid " << it.key();
            }
        }
        EXPECT_EQ(asBefore, disagreed);
        // Bytes 3 and 4 of a b-tree page header hold the number of cells, high byte first. Every
        // row on the stale leaf must be reported, not just the three changed ones, since a
        // neighbour may have missed a change that no index shows.
        const qint64 onStaleLeaf = disagreed ? qFromBigEndian<quint16>(staleReceipts.bytes.constData() + 3) : 0;
        EXPECT_EQ(t->disagreed, onStaleLeaf);
        EXPECT_EQ(t->differing.size() + t->alongside.size(), onStaleLeaf);
        // When the chain belongs to a row of a second table, that row is as doubtful as the one
        // pointing to it, so both tables must report the same count.
        EXPECT_EQ(t->doubtful, table == c.table || table == c.other ? c.doubtful : 0);
        EXPECT_EQ(t->doubtfulNumbers.size(), t->doubtful);
        if (disagreed) {
            EXPECT_EQ(t->disagreedColumn, "收款单编号");
        }
        const qint64 lost = was.size() - now.size();
        const int damaged = table == c.table ? c.overflowRows : 0;
        // overflowRows is the part of the loss that comes from ruined content. For tables other
        // than the case's own both numbers are 0.
        EXPECT_EQ(lost, table == c.table ? expectedLoss : damaged);
        EXPECT_EQ(t->kept, now.size());
        EXPECT_EQ(t->lost, lost);
        EXPECT_FALSE(t->estimate);
        EXPECT_EQ(t->affected, damaged);
        EXPECT_EQ(t->contradicted, 0);
        if (t->affected) {       // 丢了的行按它的商品编号（客户编号、批发单编号）说出
            ASSERT_EQ(t->lostNumbers.size(), damaged);
            const QHash<QString, QString> numberColumns{{"客户信息", "客户编号"}, {"收款单", "收款单编号"}, {"批发总表", "批发单编号"}};
            EXPECT_EQ(t->numberColumn, numberColumns.value(table, "商品编号"));
            for (const QString& number : t->lostNumbers) {
                // Each reported number must lead to a row that existed and is now gone, so a
                // number of a row that survived fails the test.
                const auto gone = std::find_if(was.begin(), was.end(), [&](const QString& row) { return numbered(row, number); });
                EXPECT_TRUE(gone != was.end() && !now.contains(gone.key())) << number.toStdString();
            }
        }
    }
    fixtures::expectIntact(fresh);
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last().tablesDone, progress.last().tables);
    // The running count must end at the sum of the kept rows. The start value qint64(0) makes the
    // addition run in 64 bits.
    EXPECT_EQ(progress.last().rowsCopied, std::accumulate(report.tables.begin(), report.tables.end(), qint64(0),
                                                          [](qint64 n, const SalvagedTable& t) { return n + t.kept; }));
}

// 溢出页链的最后一页上抄着别的链的最后一页（别的表的、同一张表里列落在别处的行的），别处也坏了（修复才会做）。
// 这样的库 quick_check 看不出：每一行与原来的库比，照样留下，或留下并说出编号请核对，或丢失并说出编号；
// 没有一行内容变了而什么也不说，丢的只是最后一页换了的行与坏了的叶页上的。（列落在页上一样的地方的两行之间抄的页，
// 与一样长的两页对调，页本身看不出）
struct TailCase {
    const char* name;
    std::function<void()> damage;
};

// 链的最后一页上有金额：批发单的备注很长，商品的名称之后有价格，客户的地址之后有合计。批发单的机器编号长短不一：
// 各张单据的列落在最后一页上的地方不一样
void moneyOnLastPages()
{
    addLongWholesale();
    Database db = openMain();
    // Cuts a piece of growing length: document 1 gets 01, document 3 gets 010203. The columns
    // stored after it move by that many bytes, so the same column sits at different places on
    // different last pages.
    db.execute("UPDATE [批发总表] SET [机器编号]=substr('0102030405060708091011121314151617181920', 1, 2 * [批发单编号])");
    db.execute("UPDATE [商品信息] SET [加权平均价]=139.86 + id, [最后进货价]=151.2, [加权数量]=id");
    db.execute("UPDATE [客户信息] SET [总收款]=1081.5 + rowid, [总金额]=2163");
}

// chain picks one overflow chain of the table, so a case can name both the page it copies and the
// one it overwrites.
qint64 lastPage(const char* table, int chain) { return fixtures::overflow_chain_page(table, true, chain); }

const TailCase kTailCases[] = {
    {"another table's last page over a chain's last page", [] { fixtures::copy_page(lastPage("商品信息", 5), lastPage("批发总表", 5)); }},
    {"the same table's last page over a chain's last page", [] { fixtures::copy_page(lastPage("批发总表", 3), lastPage("批发总表", 9)); }},
    {"one last page over several chains' last pages",
     [] {
         // One goods page replaces the last page of three chains in three tables. Four rows then
         // end in the same bytes, and content alone must show where they do not belong.
         for (const auto& [table, chain] : {std::pair("商品信息", 20), std::pair("客户信息", 4), std::pair("批发总表", 12)})
             fixtures::copy_page(lastPage("商品信息", 9), lastPage(table, chain));
     }},
};

struct SalvageTails : SalvageTest, ::testing::WithParamInterface<TailCase> {};

INSTANTIATE_TEST_SUITE_P(Copies, SalvageTails, ::testing::ValuesIn(kTailCases), [](const auto& info) {
    return QString(info.param.name).replace(' ', '_').replace('\'', '_').replace('-', '_').toStdString();
});

TEST_P(SalvageTails, KeepNoChangedRowSilently)
{
    moneyOnLastPages();
    const auto original = tablesIn(mdb);
    GetParam().damage();
    // Comparing this reading with the original shows which rows the damage really changed,
    // whatever the repair later says about them.
    const auto read = tablesIn(mdb);        // SQLite 照样读得出：最后一页换了的行内容变了
    int changed = 0;
    for (auto table = original.begin(); table != original.end(); ++table)
        for (auto it = table->begin(); it != table->end(); ++it) changed += read[table.key()].value(it.key()) != it.value();
    // Without a changed row the checks below would pass while testing nothing.
    ASSERT_GT(changed, 0);
    // Keeps its own count, because this loss is unrelated to the copied last pages and must not be
    // mixed with them.
    const qint64 leafLoss = fixtures::damage_page(DamagedPage::MiddleLeaf, "收款单").rowsBelow;

    const QString fresh = g_sjk_lj + "/salvaged.mdb";
    const SalvageReport report = salvage_database(mdb, fresh);
    const auto salvaged = tablesIn(fresh);
    int told = 0;
    for (const QString& table : original.keys()) {
        SCOPED_TRACE(table.toStdString());
        const auto t = std::find_if(report.tables.begin(), report.tables.end(), [&](const SalvagedTable& s) { return s.name == table; });
        ASSERT_NE(t, report.tables.end());
        const QMap<qint64, QString>& was = original[table];
        const QMap<qint64, QString>& now = salvaged[table];
        const auto named = [&](const QStringList& numbers, const QString& row) {
            return std::any_of(numbers.begin(), numbers.end(), [&](const QString& n) { return numbered(row, n); });
        };
        qint64 lost = 0;
        for (auto it = was.begin(); it != was.end(); ++it) {
            const bool tailChanged = read[table].value(it.key()) != it.value();
            if (!now.contains(it.key())) {
                ++lost;
                // Receipts are lost with their damaged leaf and not through a changed last page,
                // so they are checked by number alone, further down.
                if (table == "收款单") continue;
                EXPECT_TRUE(tailChanged) << "a true row lost: " << it.key();
                EXPECT_TRUE(named(t->lostNumbers, it.value())) << "lost without its number: " << it.key();
            } else if (now[it.key()] != it.value()) {
                EXPECT_TRUE(named(keptNamed(*t), it.value())) << "changed and kept silently: " << it.key() << " " << now[it.key()].right(80).toStdString();
            }
            // Counts a changed row once, whether it was lost or kept and named. The total must
            // equal changed, so none of them slipped through in silence.
            told += tailChanged && (!now.contains(it.key()) || named(keptNamed(*t), it.value()));
        }
        EXPECT_EQ(t->lost, lost);
        // Outside 收款单 a row may be lost solely for ruined content, which the report counts as
        // affected.
        EXPECT_EQ(lost, table == "收款单" ? leafLoss : t->affected);
        EXPECT_EQ(t->kept, now.size());
        if (t->doubtful) {
            EXPECT_TRUE(salvage_check_line(*t).contains("内容可能有误，按读出的内容保留，请核对：" + t->doubtfulColumn))
                << salvage_check_line(*t).toStdString();
        }
    }
    EXPECT_EQ(told, changed);
    fixtures::expectIntact(fresh);
}

// 没有抄错的行，只是结尾一样或结尾古怪：一张单据连同很长的备注与金额抄了三份（第三份的工号带着导入留下的 NUL）；
// 导入的客户地址后面补着 NUL 或是 GBK 的字节，批发单末尾的金额放不下 Money。它们的溢出页链的最后一页一字不差，
// 或最后一页上的值本程序写不出。别处坏了（与它们无关的索引叶页、空闲页）时每一行都原样留下，什么也不说
struct ValidCase {
    // add stores odd but genuine rows before the truth is recorded; damage then hits a page that
    // has nothing to do with them.
    const char* name;
    std::function<void()> add;
    DamagedPage damage;
};

void copiedDocuments(bool importedNul)
{
    Database db = openMain();
    for (int number : {3, 25001, 25002, 25003})
        db.execute("INSERT INTO [批发总表] ([批发单编号], [客户编号], [日期], [工号], [备注], [机器编号], [合计金额], [已收款], [去零], [应收款]) "
                   "VALUES (?, 'K1', '2024-03-15 10:00:00', '01', ?, '01', 1081.5, 1000.25, 0.25, 81.25)",
                   {number, QString(1600, QChar(0x5907))});
    // 'x' followed by char(0) is two bytes long, just like the '01' it replaces. The record keeps
    // its length, so its last overflow page stays the same as that of the copies.
    if (importedNul) db.execute("UPDATE [批发总表] SET [工号]='x' || char(0) WHERE [批发单编号]=25003");
}

void oddEndings()
{
    Database db = openMain();
    const QString address(3000, QChar(0x5730));
    // The odd bytes are built inside SQL with CAST, because a QString parameter could not carry
    // bytes that are not valid UTF-8.
    db.execute("INSERT INTO [客户信息] ([客户], [客户编号], [客户地址], [客户业务员]) VALUES ('客户OT1', 'KOT1', ? || CAST(zeroblob(8) AS TEXT), 'Y17')",
               {address});
    db.execute("INSERT INTO [客户信息] ([客户], [客户编号], [客户地址], [客户业务员]) VALUES ('客户OT2', 'KOT2', ? || CAST(x'C9CCC6B7' AS TEXT), 'Y17')",
               {address});
    db.execute("INSERT INTO [批发总表] ([批发单编号], [客户编号], [日期], [备注], [机器编号], [合计金额], [合计成本价]) "
               "VALUES (30, 'K1', '2024-03-15 10:00:00', ?, '01', 1081.5, 2e300)",
               {QString(3000, QChar(0x5907))});
}

const ValidCase kValidCases[] = {
    {"copied documents beside a damaged index leaf", [] { copiedDocuments(false); }, DamagedPage::IndexLeaf},
    {"copied documents with an imported NUL beside a damaged index leaf", [] { copiedDocuments(true); }, DamagedPage::IndexLeaf},
    {"copied documents with an imported NUL beside a damaged free list", [] { copiedDocuments(true); }, DamagedPage::FreeList},
    {"imported values odd at their end beside a damaged index leaf", oddEndings, DamagedPage::IndexLeaf},
    {"imported values odd at their end beside a damaged free list", oddEndings, DamagedPage::FreeList},
};

struct SalvageValidRows : SalvageTest, ::testing::WithParamInterface<ValidCase> {};

INSTANTIATE_TEST_SUITE_P(Likeness, SalvageValidRows, ::testing::ValuesIn(kValidCases), [](const auto& info) {
    return QString(info.param.name).replace(' ', '_').toStdString();
});

TEST_P(SalvageValidRows, KeepEveryRowSilently)
{
    GetParam().add();
    const auto original = tablesIn(mdb);
    fixtures::damage_page(GetParam().damage, "库存动态表_日期");
    const QString fresh = g_sjk_lj + "/salvaged.mdb";
    const SalvageReport report = salvage_database(mdb, fresh);
    // Full equality over all tables: a repair that dropped, cleaned or shortened one of these odd
    // values would fail here.
    EXPECT_EQ(tablesIn(fresh), original);
    for (const SalvagedTable& t : report.tables)
        EXPECT_FALSE(t.toTell()) << salvage_loss_line(t).toStdString() << salvage_check_line(t).toStdString();
    fixtures::expectIntact(fresh);
}

// 把 rowid 那一行 column 列的文字后面补上 'x'，直到它的溢出页链的最后一页页尾空着 spare 个字节
// （页里放多少由记录的长短定，多数链的最后一页是满的）
void endShortOfPage(const QString& table, const QString& column, qint64 rowid, int spare)
{
    // Works out how much text to add and then measures again. The spilled part is the record size
    // less what stays on the leaf, and its remainder by room is what the last page holds: with a
    // room of 4092 and spare 100 it must be 3992. More text can also lengthen the length field in
    // the record header, hence up to three rounds.
    for (int tries = 0; tries < 3; ++tries) {
        const fixtures::OverflowTail t = fixtures::overflow_tail(table, rowid);
        if (t.room - t.bytes == spare) return;
        qint64 more = 1;
        // room + 4 is the usable page size, as each overflow page begins with a four-byte link.
        // spare has to be at least 1 here, because a remainder can never equal room.
        for (; more < 2 * t.room; ++more) {
            const qint64 size = t.size + more;
            if ((size - pagefile::localPayload(size, int(t.room + 4), true)) % t.room == t.room - spare) break;
        }
        // x takes one byte in UTF-8, so more characters are exactly more bytes.
        openMain().execute(QString("UPDATE %1 SET %2=%2 || ? WHERE rowid=?").arg(quoteName(table), quoteName(column)),
                           {QString(int(more), 'x'), rowid});
    }
    FAIL() << table.toStdString() << " " << rowid << " does not end " << spare << " bytes short of its last page";
}

// 链的最后一页上有金额：20 张批发单（备注都是 3000 个字，列落在最后一页上一样的地方），商品的名称之后有价格，
// 客户的地址之后有合计；批发单 5、6 与客户 3 的最后一页页尾空着。结尾真一样的行：两张单据连同长备注与金额抄了一份；
// 配套商品的三行商品编号是同一段很长的文字，之后是文字 'A'、BLOB x'41'、补着 NUL 的文字 'A'（导入存的）
void lastPageRows()
{
    addLongWholesale();
    {
        Database db = openMain();
        db.execute("UPDATE [商品信息] SET [加权平均价]=139.86 + id, [最后进货价]=151.2, [加权数量]=id");
        db.execute("UPDATE [客户信息] SET [总收款]=1081.5 + rowid, [总金额]=2163");
        // Two documents alike except for their numbers, so their endings agree without any damage
        // and must not be reported.
        for (int number : {25001, 25002})
            db.execute("INSERT INTO [批发总表] ([批发单编号], [客户编号], [日期], [备注], [机器编号], [合计金额], [已收款], [去零], [应收款]) "
                       "VALUES (?, 'K1', '2024-03-15 10:00:00', ?, '01', 1081.5, 1000.25, 0.25, 81.25)",
                       {number, QString(1600, QChar(0x5907))});
        db.execute("INSERT INTO [配套销售商品信息] ([商品编号], [配套商品编号]) VALUES (?, 'A')", {QString(12000, 'p')});
    }
    endShortOfPage("批发总表", "备注", 5, 100);
    // For document 6 应收款 is 87.0, which SQLite stores as the one-byte integer 87; 去零 and 已收款 take
    // eight bytes each, 17 together. Swapped with the last page of document 5, the pages differ in
    // length by just those columns.
    endShortOfPage("批发总表", "备注", 6, 117);     // 少的 17 个字节：应收款、去零与已收款
    endShortOfPage("客户信息", "客户地址", 3, 300);
    Database db = openMain();
    // The row inserted last has the highest rowid; the two copies below get the next two.
    const qint64 first = db.scalar("SELECT max(rowid) FROM [配套销售商品信息]").toLong();
    endShortOfPage("配套销售商品信息", "商品编号", first, 200);
    // A BLOB keeps its type in a TEXT column, so x'41' has the same byte as 'A' but another type.
    // The eight NULs reach into the unused, zeroed end of the page, where they cannot be seen.
    for (const char* value : {"x'41'", "'A' || CAST(zeroblob(8) AS TEXT)"})
        db.execute(QString("INSERT INTO [配套销售商品信息] ([商品编号], [配套商品编号]) SELECT [商品编号], %1 FROM [配套销售商品信息] WHERE rowid=?")
                       .arg(value), {first});
    const QByteArray bytes = fileBytes(mainDbPath());
    const qint64 size = db.scalar("PRAGMA page_size").toLong();
    // Pages are numbered from 1, so page n starts at byte (n - 1) * size. The two checks that
    // follow establish that the three rows end in identical pages; without that the rows would
    // prove nothing.
    const auto lastPage = [&](qint64 rowid) { return bytes.mid((fixtures::overflow_tail("配套销售商品信息", rowid).page - 1) * size, size); };
    ASSERT_EQ(lastPage(first + 1), lastPage(first));
    ASSERT_EQ(lastPage(first + 2), lastPage(first));
}

qint64 tailOf(const char* table, qint64 rowid) { return fixtures::overflow_tail(table, rowid).page; }

// 批发单 from 的第一个溢出页抄在 to 的上面：to 的链接着走 from 的，两行要的页一样多
void copyFirstOverflow(qint64 from, qint64 to)
{
    // The first four bytes of an overflow page name the next page, which is why copying one page
    // redirects the whole rest of the chain. The page counts must agree, or the chain would break
    // off and be found by its length.
    const fixtures::OverflowTail a = fixtures::overflow_tail("批发总表", from), b = fixtures::overflow_tail("批发总表", to);
    EXPECT_EQ(a.pages, b.pages);
    fixtures::copy_page(a.first, b.first);
}

// 一行的溢出页链的最后一页换成了别的行的（抄过来的、对调的）：SQLite 照样读得出，值变了。修复后它们都说出（留下并
// 说出请核对，值写不出的丢失并说出编号），抄过来的那一页原来的主人也说出（分不出哪一行是原来的）；别的行原样留下，
// 什么也不说，结尾真一样的行也是。（一样长的两页对调看不出）
struct LastPageCase {
    // told lists exactly the rows that must be named, as pairs of table and rowid. A row named
    // beyond these is as wrong as one left out.
    const char* name;
    std::function<void()> damage;
    QList<std::pair<QString, qint64>> told;     // 要说出的行：表与 rowid
};

// The first case changes nothing and expects silence although several rows share their ending.
// After a copy both source and target are expected, after a swap both partners, since either one
// could be the row that reads wrongly.
const LastPageCase kLastPageCases[] = {
    {"no last page changed", [] {}, {}},
    {"a last page copied from a row of the same table ending at the same place",
     [] { fixtures::copy_page(tailOf("批发总表", 3), tailOf("批发总表", 9)); }, {{"批发总表", 3}, {"批发总表", 9}}},
    {"a shorter last page copied from a row of the same table",
     [] { fixtures::copy_page(tailOf("批发总表", 5), tailOf("批发总表", 8)); }, {{"批发总表", 5}, {"批发总表", 8}}},
    {"a last page copied from another table's row",
     [] { fixtures::copy_page(tailOf("商品信息", 7), tailOf("客户信息", 9)); }, {{"商品信息", 7}, {"客户信息", 9}}},
    {"last pages of unequal length swapped in one table",
     [] { fixtures::swap_pages(tailOf("批发总表", 5), tailOf("批发总表", 6)); }, {{"批发总表", 5}, {"批发总表", 6}}},
    {"last pages of unequal length swapped across tables",
     [] { fixtures::swap_pages(tailOf("批发总表", 5), tailOf("客户信息", 3)); }, {{"批发总表", 5}, {"客户信息", 3}}},
    // 两条链共用之后的页：记录短些的那一行读到页尾还有字节，链是另一行的；长些的读到的是零，分不出
    {"a first page copied over a shorter row's chain of as many pages", [] { copyFirstOverflow(5, 6); }, {{"批发总表", 6}}},
    {"a first page copied over a longer row's chain of as many pages", [] { copyFirstOverflow(6, 5); }, {{"批发总表", 5}, {"批发总表", 6}}},
};

struct SalvageLastPages : SalvageTest, ::testing::WithParamInterface<LastPageCase> {};

INSTANTIATE_TEST_SUITE_P(Pages, SalvageLastPages, ::testing::ValuesIn(kLastPageCases), [](const auto& info) {
    return QString(info.param.name).replace(' ', '_').replace('\'', '_').toStdString();
});

TEST_P(SalvageLastPages, NameEachRowWhosePageCameFromAnotherRow)
{
    lastPageRows();
    const auto original = tablesIn(mdb);
    GetParam().damage();
    fixtures::damage_page(DamagedPage::IndexLeaf, "库存动态表_日期");       // 与它们无关：修复才会做
    const QString fresh = g_sjk_lj + "/salvaged.mdb";
    const SalvageReport report = salvage_database(mdb, fresh);
    const auto salvaged = tablesIn(fresh);
    // Gathers what the repair says in the form used for the expected rows, so both can be sorted
    // and compared as one string.
    QStringList told;       // "表 rowid"
    const auto row = [](const QString& table, qint64 rowid) { return table + ' ' + QString::number(rowid); };
    for (const QString& table : original.keys()) {
        SCOPED_TRACE(table.toStdString());
        const auto t = std::find_if(report.tables.begin(), report.tables.end(), [&](const SalvagedTable& s) { return s.name == table; });
        ASSERT_NE(t, report.tables.end());
        const auto named = [&](const QStringList& numbers, const QString& row) {
            return std::any_of(numbers.begin(), numbers.end(), [&](const QString& n) { return numbered(row, n); });
        };
        const QMap<qint64, QString>& was = original[table];
        const QMap<qint64, QString>& now = salvaged[table];
        qint64 lost = 0;
        // Each original row takes one of three ways: gone and named by number, kept and named, or
        // kept without a word. The contents are compared only on the third way, because a named
        // row may have changed.
        for (auto it = was.begin(); it != was.end(); ++it) {
            if (!now.contains(it.key())) {
                ++lost;
                EXPECT_TRUE(named(t->lostNumbers, it.value())) << "lost without its number: " << it.key();
                told << row(table, it.key());
            } else if (named(keptNamed(*t), it.value())) {
                told << row(table, it.key());
            } else {
                EXPECT_EQ(now[it.key()], it.value()) << "changed and kept silently";
            }
        }
        EXPECT_EQ(t->lost, lost);
    }
    QStringList expected;
    for (const auto& [table, rowid] : GetParam().told) expected << row(table, rowid);
    // Sorted on both sides, because the rows are collected in table order and the cases list them
    // in their own.
    told.sort();
    expected.sort();
    EXPECT_EQ(told.join(", ").toStdString(), expected.join(", ").toStdString());
    fixtures::expectIntact(fresh);
}

// 本程序写不出的值：文字不是合法的 UTF-8 或有 NUL，REAL 列里的数不是有限的或放不下 Money；别的程序的表、UTF-16 的库不查
TEST(PossibleValues, RefusesOnlyWhatTheProgramCannotWrite)
{
    // The defaults describe an ordinary value of this program's own table in a UTF-8 file, so a
    // case spells out just what deviates.
    struct Case {
        const char* name;
        QByteArray text;          // 文字列的值；空时看 number
        double number = 0;
        bool integer = false;     // number 以整数存
        bool ours = true;
        int encoding = 1;
        bool possible = true;
    };
    // Texts with a NUL inside are given with an explicit length, since a QByteArray made from a
    // bare literal ends at the first NUL.
    const Case cases[] = {
        {"chinese text", "商品 A1"},
        {"empty text", ""},
        {"NUL after eight ascii bytes", QByteArray("abcdefghij\0kl", 13), 0, false, true, 1, false},
        {"zeroed text", QByteArray(19, '\0'), 0, false, true, 1, false},
        {"cut character", "\xe5\x95", 0, false, true, 1, false},
        {"overlong slash", "\xc0\xaf", 0, false, true, 1, false},
        {"surrogate", "\xed\xa0\x80", 0, false, true, 1, false},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", 0, false, true, 1, false},
        {"lone continuation byte", "ab\x80", 0, false, true, 1, false},
        {"broken text in another program's table", "\xc0\xaf", 0, false, false, 1, true},
        {"bytes in a UTF-16 file", QByteArray("a\0b\0", 4), 0, false, true, 2, true},
        {"largest money", {}, 922337203685477.0},
        {"tiny fraction", {}, -2.25e-156},
        {"beyond money", {}, -1.02e181, false, true, 1, false},
        {"infinity", {}, std::numeric_limits<double>::infinity(), false, true, 1, false},
        {"NaN", {}, std::numeric_limits<double>::quiet_NaN(), false, true, 1, false},
        {"integer beyond money", {}, 1e16, true, true, 1, false},
        {"huge number in another program's table", {}, 1e300, false, false, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        quint8 bytes[8];
        pagefile::Field f;
        // Asks for null and not for empty: "" gives an empty but non-null array and is tested as
        // text, while {} is null and sends the case on to number.
        if (!c.text.isNull()) {
            // SQLite marks a text of n bytes with the type 13 + 2 * n, so two bytes give 17.
            f = {13 + 2 * c.text.size(), reinterpret_cast<const quint8*>(c.text.constData()), c.text.size()};
        } else {
            quint64 bits;
            if (c.integer) bits = quint64(qint64(c.number));
            else std::memcpy(&bits, &c.number, 8);
            // Record numbers are stored with the high byte first; i = 0 takes the top byte with a
            // shift of 56 and i = 7 the lowest with 0.
            for (int i = 0; i < 8; ++i) bytes[i] = quint8(bits >> (56 - 8 * i));
            // Type 6 is an eight-byte integer and type 7 an eight-byte floating-point number.
            f = {c.integer ? 6 : 7, bytes, 8};
        }
        const ColumnRule rule{!c.text.isNull(), false, c.ours, c.text.isNull()};
        EXPECT_EQ(possibleValue(rule, f, c.encoding), c.possible);
    }
}

// 溢出页链最后一页上的值：一列文字（工号）在前面的页上，一列文字跨到那一页上（页首在它的第 at 个字节），一列金额
// 在那一页上。页有 SQLite 写的
// 样子时值怎样都照样留下，只有跨过页首的文字接不上、或有 SQLite 不这样存的值（8 个零字节的金额）时要核对；
// 页看得出不是这一行的时，其中写不出的值是坏了
TEST(RowContent, JudgesValuesOnTheLastPageOnlyWhenThePageIsInDoubt)
{
    using Content = RowJudge::Content;
    // at is counted in bytes of text. The record built below turns it into a position in the whole
    // record, and a value equal to the length of text puts the page's start at the amount.
    struct Case {
        const char* name;
        QByteArray text;
        int at;                   // 页首在文字的第几个字节；text 的长度时页首是金额
        double money;
        bool vouched;
        Content expected;
        QByteArray before = "01";     // 前面的页上的工号
    };
    const QByteArray chinese = "中文地址";
    // 中文地址 has three bytes per character. At 4 the page starts inside 文 and goes on with its other
    // two bytes. In the cut case byte 5 begins a new character although 文 still lacks its third
    // byte. In the half case the page opens with continuation bytes after a complete 中.
    const Case cases[] = {
        {"a character going on at the page's start", chinese, 4, 1081.5, true, Content::Sound},
        {"a cut character the page does not continue", QByteArray("中") + "\xe6\x96\xe5\x9c\xb0", 5, 1081.5, true, Content::Doubtful},
        {"half a character at the page's start", QByteArray("中") + "\x96\x87地址", 3, 1081.5, true, Content::Doubtful},
        {"NULs padding the end", chinese + QByteArray(8, '\0'), 4, 1081.5, true, Content::Sound},
        {"GBK bytes starting at the page's start", chinese + "\xc9\xcc\xc6\xb7", 12, 1081.5, true, Content::Sound},
        {"GBK text from its start", "\xc9\xcc\xc6\xb7\xc3\xfb", 3, 1081.5, true, Content::Sound},
        {"a number beyond Money on the page", chinese, 12, 2e300, true, Content::Sound},
        {"an amount of eight zero bytes, which SQLite stores as the integer 0", chinese, 12, 0.0, true, Content::Doubtful},
        {"a page in doubt with values the program writes", chinese, 4, 1081.5, false, Content::Doubtful},
        {"a page in doubt with a number beyond Money", chinese, 12, 2e300, false, Content::Damaged},
        {"a page in doubt with a NUL in text on the page", chinese + QByteArray(8, '\0'), 4, 1081.5, false, Content::Damaged},
        {"a page in doubt, an imported NUL before it", chinese, 4, 1081.5, false, Content::Doubtful, QByteArray("x\0", 2)},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("tiny.db");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    // The judge needs a page walk over a real file. The table in it is never read here, because
    // the column rules and the record are handed over directly.
    sqlite3_exec(db, "CREATE TABLE t (a TEXT)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    const pagefile::PageFile file(path);
    pagefile::PageWalk walk(file);
    const ColumnRule text{true, false, true, false}, money{false, false, true, true, true};
    const RowJudge judge(walk, {}, {text, text, money}, -1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Below 128 a type fits into a single byte, which the hand-built record relies on. That
        // allows a text of up to 57 bytes; the longest here, 20 bytes, gives 53.
        ASSERT_LT(13 + 2 * c.text.size(), 128);
        // The header is four bytes long: its own length and one type for each of the three
        // columns. The values follow without gaps.
        QByteArray record("\x04", 1);
        record += char(13 + 2 * c.before.size());
        record += char(13 + 2 * c.text.size());
        record += char(7);
        record += c.before + c.text;
        quint64 bits;
        std::memcpy(&bits, &c.money, 8);
        for (int i = 0; i < 8; ++i) record += char(bits >> (56 - 8 * i));
        const auto* bytes = reinterpret_cast<const quint8*>(record.constData());
        std::vector<pagefile::Field> fields;
        ASSERT_TRUE(pagefile::parseRecord(bytes, record.size(), fields));
        // The page's start counted in the record is the header, the earlier text and at: for 01
        // and at = 4 this is 4 + 2 + 4 = 10.
        EXPECT_EQ(judge.content({4 + c.before.size() + c.at, c.vouched}, bytes, fields), c.expected);
    }
}

// 第一页（库头与表结构的根）坏了：做不出能用的库，原库原样
TEST_F(SalvageTest, DamagedFirstPageFailsAndLeavesTheOriginal)
{
    fixtures::damage_page(DamagedPage::FirstPage);
    const QByteArray damaged = fileBytes(mdb);
    QString why;
    // The reason comes back in why and no message appears. The caller gets a plain false, and the
    // checks below show that neither a renamed file nor a half-written copy was left behind.
    EXPECT_FALSE(make_sjzl(false, {}, SjzlFailure::Return, &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(fileBytes(mdb), damaged);
    EXPECT_TRUE(damagedFiles(g_sjk_lj).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(copy));
}

// 没有完好的索引可数时按丢了的编号范围估计；范围没有上界（不是 AUTOINCREMENT 的表的最后一页）时说不出行数
TEST_F(SalvageTest, LossWithoutAnIndexIsEstimatedFromTheRowids)
{
    {
        Database db = openMain();
        // SQLite keeps the highest id of an AUTOINCREMENT table in sqlite_sequence, so rows lost
        // at its end have an upper limit. plain has none, and the rowids after its last readable
        // row could go on to any number.
        db.execute("CREATE TABLE counted (id INTEGER PRIMARY KEY AUTOINCREMENT, v TEXT)");
        db.execute("CREATE TABLE plain (v TEXT)");
        DBEngine().beginTrans();
        for (int i = 0; i < 3000; ++i) {
            db.execute("INSERT INTO counted (v) VALUES (?)", {QString(40, 'c')});
            db.execute("INSERT INTO plain (v) VALUES (?)", {QString(40, 'p')});
        }
        DBEngine().commitTrans();
    }
    const qint64 countedLost = fixtures::damage_page(DamagedPage::LastLeaf, "counted").rowsBelow;
    fixtures::damage_page(DamagedPage::LastLeaf, "plain");
    const QString fresh = g_sjk_lj + "/salvaged.mdb";
    const SalvageReport report = salvage_database(mdb, fresh);
    QHash<QString, SalvagedTable> byName;
    for (const SalvagedTable& t : report.tables) byName.insert(t.name, t);
    EXPECT_TRUE(byName["counted"].estimate);
    // The ids run from 1 to 3000 without gaps, so the estimate from the id range equals the real
    // number of rows on the leaf.
    EXPECT_EQ(byName["counted"].lost, countedLost);
    EXPECT_EQ(byName["counted"].kept, 3000 - countedLost);
    EXPECT_TRUE(byName["plain"].countUnknown);
    EXPECT_FALSE(byName["收款单"].lostRows());
    EXPECT_TRUE(report.lostRows());
    Database salvaged = DBEngine().openDatabase(fresh, false, false, Engine::defaultConnect());
    salvaged.execute("INSERT INTO counted (v) VALUES ('new')");
    // The counter has to survive with the value 3000 although the rows with the highest ids are
    // gone.
    EXPECT_EQ(salvaged.lastInsertId(), 3001);
}

// 表与索引的树都完好，索引里却是别的表的项（项数与行数不合）：这张表逐行复制、索引照定义重建，不整棵复制；
// 那个索引的键与行合不上，它不判断。表只有这一个索引、每一行都与它不合时分不出哪边是别的表的：行都不取，
// 丢的按索引数，说出读出了几行
TEST_F(SalvageTest, AWholeIndexThatDoesNotMatchItsTableIsRebuilt)
{
    {
        Database db = openMain();
        // few gets 11 rows and many 500. After the swap of the index below, few_v has an entry for
        // rowids 1 to 500, each with a foreign key text.
        db.execute("CREATE TABLE few (v TEXT)");
        db.execute("CREATE INDEX few_v ON few (v)");
        db.execute("CREATE TABLE many (v TEXT)");
        db.execute("CREATE INDEX many_v ON many (v)");
        db.execute("INSERT INTO few (v) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10) SELECT 'f' || i FROM n");
        db.execute("INSERT INTO few (rowid, v) VALUES (600, 'f600')");     // many_v 里没有的 rowid
        db.execute("INSERT INTO many (v) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) SELECT 'm' || i FROM n");
    }
    // few_v 的根改成 many_v 的树，many_v 从表结构里去掉
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(mdb.toUtf8().constData(), &raw), SQLITE_OK);
    // writable_schema lets sqlite_master be edited like a table. many_v has to go in the same
    // step, or two indexes would share one root page.
    const char* sql = "PRAGMA writable_schema=ON;"
                      "UPDATE sqlite_master SET rootpage=(SELECT rootpage FROM sqlite_master WHERE name='many_v') WHERE name='few_v';"
                      "DELETE FROM sqlite_master WHERE name='many_v';";
    EXPECT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(raw, "PRAGMA schema_version", -1, &st, nullptr);
    sqlite3_step(st);
    // A connection that had read the schema before would go on using the old root of few_v.
    // Raising the schema version makes it read the schema again.
    const QByteArray bump = "PRAGMA schema_version=" + QByteArray::number(sqlite3_column_int(st, 0) + 1);
    sqlite3_finalize(st);
    EXPECT_EQ(sqlite3_exec(raw, bump.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);

    const QString fresh = g_sjk_lj + "/salvaged.mdb";
    const SalvageReport report = salvage_database(mdb, fresh);
    const auto few = std::find_if(report.tables.begin(), report.tables.end(), [](const SalvagedTable& t) { return t.name == "few"; });
    ASSERT_NE(few, report.tables.end());
    EXPECT_EQ(few->kept, 0);
    // All 11 rows that were read disagree with the index. The loss of 500 is counted from the
    // index entries, so it is larger than the number of rows few ever had.
    EXPECT_EQ(few->unverified, 11);
    EXPECT_EQ(few->lost, 500);
    Database salvaged = DBEngine().openDatabase(fresh, false, false, Engine::defaultConnect());
    EXPECT_EQ(salvaged.scalar("PRAGMA integrity_check").toString(), "ok");
    // INDEXED BY makes the query fail if few_v cannot be used, so this also shows that the index
    // was created again, empty like its table.
    EXPECT_EQ(salvaged.scalar("SELECT count(*) FROM few INDEXED BY few_v WHERE v > ''").toLong(), 0);
}

// 导入把前台文件的值原样存进来：不是 UTF-8 的字节、NUL、放不下 Money 的数、无穷、很小的小数、溢出页上的长文字。
// 别处坏了（库存动态表的一个索引叶页：这张表逐行复制；商品信息完好：整表复制）时它们都原样留下，什么也不算丢失
TEST_F(SalvageTest, ImportedValuesSurviveARepairOfUnrelatedDamage)
{
    // value is a piece of SQL and not a parameter, so it can produce bytes and numbers that a
    // bound QString could not.
    struct Case {
        const char* name;
        const char* table;
        const char* column;
        const char* value;      // SQL 的值
    };
    // 9e999 is too large for a double and is read as infinity. The cases cover both ways of
    // copying, the whole-table copy for 商品信息 and the row-by-row copy for 库存动态表.
    const Case cases[] = {
        {"goods code starting with a byte that is not UTF-8", "商品信息", "商品编号", "CAST(x'FF' AS TEXT) || 'SP90001'"},
        {"GBK name", "商品信息", "商品名称", "CAST(x'C9CCC6B7C3FBB3C6' AS TEXT)"},
        {"long GBK text on overflow pages", "商品信息", "规格型号", "replace(hex(zeroblob(3000)), '00', CAST(x'C9CC' AS TEXT))"},
        {"number beyond Money", "商品信息", "加权平均价", "2e15"},
        {"infinity", "商品信息", "加权数量", "9e999"},
        {"tiny fraction", "商品信息", "最后进货价", "2.25e-156"},
        {"goods code ending in a cut character in a table copied row by row", "库存动态表", "商品编号", "'SP90002' || CAST(x'C3' AS TEXT)"},
        {"NUL in text in a table copied row by row", "库存动态表", "业务", "'批' || char(0) || '发'"},
        {"number beyond Money in a table copied row by row", "库存动态表", "金额", "1e15"},
        {"infinity in a table copied row by row", "库存动态表", "数量", "9e999"},
        {"long text with a NUL on overflow pages in a table copied row by row", "库存动态表", "仓库", "'仓' || char(0) || hex(zeroblob(3000))"},
    };
    QList<qint64> rowids;
    {
        Database db = openMain();
        for (const Case& c : cases) {
            db.execute(QString("INSERT INTO [%1] ([%2]) VALUES (%3)").arg(c.table, c.column, c.value));
            // rowids runs parallel to cases; valuesIn finds each value again by the same position.
            rowids << db.lastInsertId();
        }
    }
    // 类型与全部字节（quote 到 NUL 为止）
    const auto valuesIn = [&](const QString& path) {
        QStringList values;
        Database db = DBEngine().openDatabase(path, false, false, Engine::defaultConnect());
        for (int i = 0; i < int(std::size(cases)); ++i)
            values << db.scalar(QString("SELECT typeof([%2]) || ' ' || hex([%2]) FROM [%1] WHERE rowid=?").arg(cases[i].table, cases[i].column),
                                {rowids[i]})
                          .toString();
        return values;
    };
    const QStringList stored = valuesIn(mdb);
    const auto original = tablesIn(mdb);
    fixtures::damage_page(DamagedPage::IndexLeaf, "库存动态表_日期");

    const QString fresh = g_sjk_lj + "/salvaged.mdb";
    const SalvageReport report = salvage_database(mdb, fresh);
    EXPECT_FALSE(report.toTell());
    const QStringList salvaged = valuesIn(fresh);
    for (int i = 0; i < int(std::size(cases)); ++i) EXPECT_EQ(salvaged.value(i), stored[i]) << cases[i].name;
    EXPECT_EQ(tablesIn(fresh), original);
    for (const SalvagedTable& t : report.tables) {
        // Makes sure that the two tables really went their different ways. If both were copied
        // alike, half of the cases would test the wrong path.
        if (t.name == "商品信息") {
            EXPECT_FALSE(t.indexesRebuilt) << "an intact table is copied whole";
        }
        if (t.name == "库存动态表") {
            EXPECT_TRUE(t.indexesRebuilt);
        }
    }
    fixtures::expectIntact(fresh);
}

// tree（表或索引）此刻的各页；put_back 它们时之后在它上面的改动写丢了
QList<fixtures::KeptLeaf> keepTree(const QString& tree)
{
    // The pages go back by their numbers, so the change made in between must leave the tree on the
    // same pages. A change that splits or frees a page would make put_back overwrite something
    // else.
    QList<fixtures::KeptLeaf> kept;
    const QByteArray bytes = fileBytes(mainDbPath());
    Database db = openMain();
    const qint64 size = db.scalar("PRAGMA page_size").toLong();
    Recordset rs = db.openRecordset("SELECT pageno FROM dbstat WHERE name=?", dbOpenSnapshot, {tree});
    // The bytes are cut from the file as read at the start, with page n at (n - 1) * size; dbstat
    // just supplies the page numbers.
    for (; !rs.eof(); rs.moveNext()) kept.append({rs.field(0).toLong(), bytes.mid((rs.field(0).toLong() - 1) * size, size)});
    return kept;
}

// 索引与表不合而表的页都完好：改动写进了表、索引的页写丢了（停在改动之前），或只有一个索引的小表的索引只有的那一页上
// 抄着别的表的一列的索引的页。表是记录：行照表里的都留下，索引照行重建；与索引不合的行按编号说出请核对，
// 别的表的索引不数丢失，说出它照行重建了
struct IndexFaultCase {
    // told is the complete expected line, with %1 for the kept rows and, where the message refers
    // to a list, %2 for its path.
    const char* name;
    const char* table;
    std::function<void()> damage;       // 库里写进了的改动与坏了的页
    const char* told;                   // 说明里这张表的那一行（%1：保留的行数）
    bool changed = false;               // 索引停在改动之前：从键上分不出停在改动之前的是不是表的页，说改动可能丢了，劝用备份
};

// 结帐月份有六个月（rowid 从 first 起），导入文件记录有八个文件（rowid 1 到 8）：后者的索引只有的那一页抄在前者的上面
void foreignMonthIndex(int first)
{
    // With first = 1 the months have rowids 1 to 6, which the foreign index also holds; with 101
    // it holds none of them. The two cases differ only in that.
    Database db = openMain();
    for (int i = 1; i <= 8; ++i) {
        if (i <= 6)
            db.execute("INSERT INTO [结帐月份] (rowid, [结帐月份], [删除], [年结存]) VALUES (?, ?, 0, 0)",
                       {first + i - 1, QString("2025年%1月").arg(i, 2, 10, QChar('0'))});
        db.execute("INSERT INTO [导入文件记录] ([文件名], [文件摘要], [导入时间]) VALUES (?, ?, '2026-02-01 10:00:00')",
                   {QString("qv%1.mdb").arg(i), QString(64, QChar('a' + i))});
    }
    const auto root = [&](const char* index) { return db.scalar("SELECT rootpage FROM sqlite_master WHERE name=?", {index}).toLong(); };
    // An index small enough for one page has its root as its only page, so copying the root
    // replaces the whole index.
    fixtures::copy_page(root("导入文件记录_文件摘要"), root("结帐月份_结帐月份"));
}

// The counts in each text add up: 87 rows are 3 that differ and 84 beside them, 6 are 1 and 5, 10
// are 1 and 9. How many rows lie beside a changed one depends on how many fit on a page, so wider
// or narrower test rows change the expected texts.
const IndexFaultCase kIndexFaultCases[] = {
    {"index leaf written back from before a change", "收款单",
     [] {
         const QList<fixtures::KeptLeaf> index = keepTree("收款单_日期");
         openMain().execute("UPDATE [收款单] SET [日期]='2024-03-16 10:00:00' WHERE [收款单编号] BETWEEN 1241 AND 1243");
         for (const fixtures::KeptLeaf& page : index) fixtures::put_back(page);
     },
     "    收款单：保留 %1 行；87 行所在的页与数据库文件里另一处的记录不合，按表里的内容保留，分不出哪边是改动之后的，请核对："
     "其中 3 行内容不同，收款单编号 0001241（日期 表里是 2024-03-16 10:00:00，另一处记着 2024-03-15 10:00:00）、"
     "0001242（日期 表里是 2024-03-16 10:00:00，另一处记着 2024-03-15 10:00:00）、0001243（日期 表里是 2024-03-16 10:00:00，"
     "另一处记着 2024-03-15 10:00:00）；同页的另外 84 行看不出不同，也可能少了改动，它们的编号全部列在 %2",
     true},
    {"index leaf of a one-index table written back from before a change", "结帐月份",
     [] {
         Database db = openMain();
         for (int i = 1; i <= 6; ++i)
             db.execute("INSERT INTO [结帐月份] ([结帐月份], [删除], [年结存]) VALUES (?, 0, 0)", {QString("2025年%1月").arg(i, 2, 10, QChar('0'))});
         // All pages of the index are saved before the UPDATE and written back after it. The new
         // value thus stands in the table alone, and the index still has 2025年03月 for row 3.
         const QList<fixtures::KeptLeaf> index = keepTree("结帐月份_结帐月份");
         db.execute("UPDATE [结帐月份] SET [结帐月份]='2025年13月' WHERE rowid=3");
         for (const fixtures::KeptLeaf& page : index) fixtures::put_back(page);
     },
     "    结帐月份：保留 %1 行；6 行所在的页与数据库文件里另一处的记录不合，按表里的内容保留，分不出哪边是改动之后的，请核对："
     "其中 1 行内容不同，行号 3（结帐月份 表里是 2025年13月，另一处记着 2025年03月）；同页的另外 5 行看不出不同，也可能少了改动："
     "行号 1、2、4、5、6",
     true},
    {"index leaf of a two-index table written back from before a change", "类别",
     [] {
         Database db = openMain();
         for (int i = 1; i <= 10; ++i)
             db.execute("INSERT INTO [类别] ([类别], [类别编号], [类别使用], [类别层次], [项目]) VALUES (?, ?, 0, 1, '往来单位类别')",
                        {QString("类%1").arg(i), QString("L%1").arg(i, 2, 10, QChar('0'))});
         const QList<fixtures::KeptLeaf> index = keepTree("类别_类别编号");
         db.execute("UPDATE [类别] SET [类别编号]='L99' WHERE [类别编号]='L02'");
         for (const fixtures::KeptLeaf& page : index) fixtures::put_back(page);
     },
     "    类别：保留 %1 行；10 行所在的页与数据库文件里另一处的记录不合，按表里的内容保留，分不出哪边是改动之后的，请核对："
     "其中 1 行内容不同，类别编号 L99（表里是 L99，另一处记着 L02）；同页的另外 9 行看不出不同，也可能少了改动："
     "类别编号 L01、L03、L04、L05、L06、L07、L08、L09、L10",
     true},
    // 地址长，一页只有两个客户：改了编号的占了页上的多数，类别的索引仍与它们合，页是这张表的
    {"index leaf from before most customers of a page were renumbered", "客户信息",
     [] {
         Database db = openMain();
         // 600 characters of address take 1800 bytes, hence two customers to a page: KL05 with
         // KL06, and KL07 with KL08. Of these four rows three are renumbered, which leaves KL08 as
         // the single neighbour in the message.
         for (int i = 1; i <= 12; ++i)
             db.execute("INSERT INTO [客户信息] ([客户], [客户编号], [客户地址], [客户业务员]) VALUES (?, ?, ?, 'Y17')",
                        {QString("长地址客户%1").arg(i), QString("KL%1").arg(i, 2, 10, QChar('0')), QString(600, QChar(0x5730))});
         const QList<fixtures::KeptLeaf> index = keepTree("客户信息_客户编号");
         db.execute("UPDATE [客户信息] SET [客户编号]='A' || [客户编号] WHERE [客户编号] IN ('KL05', 'KL06', 'KL07')");
         for (const fixtures::KeptLeaf& page : index) fixtures::put_back(page);
     },
     "    客户信息：保留 %1 行；4 行所在的页与数据库文件里另一处的记录不合，按表里的内容保留，分不出哪边是改动之后的，请核对："
     "其中 3 行内容不同，客户编号 AKL05（表里是 AKL05，另一处记着 KL05）、AKL06（表里是 AKL06，另一处记着 KL06）、"
     "AKL07（表里是 AKL07，另一处记着 KL07）；同页的另外 1 行看不出不同，也可能少了改动：客户编号 KL08",
     true},
    // 一张批发单的几行编号相同：一行一行带着行号说出，改了商品的两行都带着两边的值
    {"index leaf from before two lines of one document changed their goods", "批发明细表",
     [] {
         Database db = openMain();
         for (int i = 1; i <= 5; ++i)
             db.execute("INSERT INTO [批发明细表] ([id], [批发单编号], [商品编号], [仓库], [数量1], [单价], [金额]) VALUES (?, 11398, ?, '总仓', 1, 2.5, 2.5)",
                        {i, QString("SP00444%1").arg(i)});
         // Only the goods index is held back; the other indexes take part in the change and keep
         // agreeing with the table.
         const QList<fixtures::KeptLeaf> index = keepTree("批发明细表_商品编号");
         db.execute("UPDATE [批发明细表] SET [商品编号]='SP000000' WHERE id IN (2, 4)");
         for (const fixtures::KeptLeaf& page : index) fixtures::put_back(page);
     },
     "    批发明细表：保留 %1 行；5 行所在的页与数据库文件里另一处的记录不合，按表里的内容保留，分不出哪边是改动之后的，请核对："
     "其中 2 行内容不同，批发单编号 0011398 行号 2（商品编号 表里是 SP000000，另一处记着 SP004442）、"
     "0011398 行号 4（商品编号 表里是 SP000000，另一处记着 SP004444）；同页的另外 3 行看不出不同，也可能少了改动："
     "批发单编号 0011398 行号 1、0011398 行号 3、0011398 行号 5",
     true},
    {"another table's index page over the only page of a one-index table", "结帐月份", [] { foreignMonthIndex(1); },
     "    结帐月份：保留 %1 行；它的索引与表里的行都不合，是别的表的索引的内容，已照表里的行重建"},
    {"another table's index page holding none of the table's rowids", "结帐月份", [] { foreignMonthIndex(101); },
     "    结帐月份：保留 %1 行；它的索引与表里的行都不合，是别的表的索引的内容，已照表里的行重建"},
};

struct SalvageIndexFaults : SalvageTest, ::testing::WithParamInterface<IndexFaultCase> {};

INSTANTIATE_TEST_SUITE_P(Indexes, SalvageIndexFaults, ::testing::ValuesIn(kIndexFaultCases), [](const auto& info) {
    return QString(info.param.name).replace(' ', '_').replace('\'', '_').replace('-', '_').toStdString();
});

TEST_P(SalvageIndexFaults, KeepTheTablesRowsAndNameTheDisagreeingOnes)
{
    const IndexFaultCase& c = GetParam();
    c.damage();
    // Recorded after the damage on purpose: the change is genuine and stands in the table, and
    // only index pages are out of date, so the table as SQLite reads it now is the truth.
    const auto original = tablesIn(mdb);
    ASSERT_FALSE(original[c.table].isEmpty());
    QString why, lost;
    ASSERT_TRUE(make_sjzl(false, {}, SjzlFailure::Return, &why, &lost, SjzlRepair{true, {}})) << why.toStdString();
    EXPECT_EQ(tablesIn(mdb), original);
    const QStringList lines = lost.split('\r');
    // A possible loss of changes brings a fourth line with the advice to use a backup. A foreign
    // index costs no data, so that line stays away.
    ASSERT_EQ(lines.size(), c.changed ? 4 : 3) << lost.toStdString();
    EXPECT_EQ(lines[0], c.changed ? "数据库有损坏的页。数据整理已把读得出的数据复制到新的数据库，但有的改动可能已经丢失，下列表里保留的行要核对："
                                  : "数据库有损坏的页。数据整理已把读得出的数据复制到新的数据库，没有丢失行，但下列表里有要核对的：");
    // 说出的行在消息里列不下时全部在坏库旁边的核对清单里（%2）
    const QString list = g_sjk_lj + "/" + QFileInfo(damagedFiles(g_sjk_lj).value(0)).completeBaseName() + "_核对.txt";
    // arg replaces the lowest marker still present, so this call fills %1 with the row count and
    // the later one fills %2 with the path.
    const QString told = QString(c.told).arg(original[c.table].size());
    EXPECT_EQ(lines[1], told.contains("%2") ? told.arg(QDir::toNativeSeparators(list)) : told);
    // The list file must exist exactly when the message refers to it, so no stray list is left
    // beside the damaged file.
    EXPECT_EQ(QFileInfo::exists(list), told.contains("%2"));
    EXPECT_TRUE(lines[2].startsWith("损坏的数据库文件保留为 ")) << lines[2].toStdString();
    if (c.changed) {
        EXPECT_TRUE(lines[3].startsWith("请先对照纸面单据核对这些行；要取回备份时的内容，可以在 系统设置 → “恢复” 中换上备份 ")) << lines[3].toStdString();
    }
    expectUsableResult();
}

// 客户编号的索引停在三个客户改编号之前：那几页上的行照表里的留下。消息先说出编号不同的三行与表里、另一处记着的编号
// （不说哪边旧，也不说“索引”），同页的别的行只说个数；说到的每一行都在坏库旁边的核对清单里，清单与坏库的权限相同
TEST_F(SalvageTest, RowsOfAStaleIndexLeafAreAllInTheCheckList)
{
    const QStringList renamed{"C27950", "C28045", "C28100"};
    {
        Database db = openMain();
        DBEngine().beginTrans();
        for (int i = 27900; i < 28200; ++i)
            db.execute("INSERT INTO [客户信息] ([客户], [客户编号], [客户地址], [客户业务员]) VALUES (?, ?, '城东路', 'Y17')",
                       {QString("客户 %1").arg(i), QString("C%1").arg(i)});
        DBEngine().commitTrans();
    }
    const QList<fixtures::KeptLeaf> index = keepTree("客户信息_客户编号");
    // The renamed customers may share a leaf or lie on up to three. The set keeps a shared page
    // from being counted twice in onLeaves.
    QSet<qint64> leaves;
    qint64 onLeaves = 0;
    {
        Database db = openMain();
        for (const QString& number : renamed) {
            db.execute("UPDATE [客户信息] SET [客户编号]=[客户编号] || 'X' WHERE [客户编号]=?", {number});
            const qint64 rowid = db.scalar("SELECT rowid FROM [客户信息] WHERE [客户编号]=?", {number + "X"}).toLong();
            // Only the page number is used; the bytes of the leaf are not needed, as the table
            // pages stay as they are.
            leaves.insert(fixtures::keep_leaf("客户信息", rowid).pageno);
        }
        for (qint64 page : leaves) onLeaves += db.scalar("SELECT ncell FROM dbstat WHERE pageno=?", {page}).toLong();
    }
    for (const fixtures::KeptLeaf& page : index) fixtures::put_back(page);
    const QList<QString> customers = tablesIn(mdb)["客户信息"].values();
    // Enough rows have to lie beside the three changed ones, more than ten, for the message to
    // hand them to the list file. Otherwise the expected text below would not apply.
    ASSERT_GT(onLeaves, 10 + renamed.size());

    QString why, lost;
    ASSERT_TRUE(make_sjzl(false, {}, SjzlFailure::Return, &why, &lost, SjzlRepair{true, {}})) << why.toStdString();
    const QStringList kept = damagedFiles(g_sjk_lj);
    ASSERT_EQ(kept.size(), 1);
    const QString list = g_sjk_lj + "/" + QFileInfo(kept[0]).completeBaseName() + "_核对.txt";
    QStringList differing;
    // arg fills every %1 in the string, so C27950 gives C27950X in the table and C27950 in the
    // other place.
    for (const QString& n : renamed) differing << QString("%1X（表里是 %1X，另一处记着 %1）").arg(n);
    const QStringList lines = lost.split('\r');
    ASSERT_GE(lines.size(), 2) << lost.toStdString();
    EXPECT_EQ(lines[0], "数据库有损坏的页。数据整理已把读得出的数据复制到新的数据库，但有的改动可能已经丢失，下列表里保留的行要核对：");
    EXPECT_EQ(lines[1], QString("    客户信息：保留 %1 行；%2 行所在的页与数据库文件里另一处的记录不合，按表里的内容保留，分不出哪边是改动之后的，"
                                "请核对：其中 3 行内容不同，客户编号 %3；同页的另外 %4 行看不出不同，也可能少了改动，它们的编号全部列在 %5")
                            .arg(customers.size())
                            .arg(onLeaves)
                            .arg(differing.join("、"))
                            .arg(onLeaves - renamed.size())
                            .arg(QDir::toNativeSeparators(list)));
    EXPECT_FALSE(lost.contains("索引")) << lost.toStdString();

    QFile file(list);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << list.toStdString();
    const QStringList listed = QString::fromUtf8(file.readAll()).split('\n');
    EXPECT_EQ(file.permissions(), QFile::permissions(g_sjk_lj + "/" + kept[0]));
    for (const QString& n : renamed) EXPECT_TRUE(listed.contains(QString("      %1X  客户编号 表里是 %1X，另一处记着 %1").arg(n))) << n.toStdString();
    int alongside = 0;
    for (const QString& line : listed) {
        // A neighbour stands as a bare number after six blanks. A further blank in the line marks
        // a row with column and values, which was checked above.
        if (!line.startsWith("      ") || line.indexOf(' ', 6) >= 0) continue;
        const QString number = line.trimmed();
        EXPECT_TRUE(std::any_of(customers.begin(), customers.end(), [&](const QString& row) { return numbered(row, number); })) << number.toStdString();
        ++alongside;
    }
    // Counting the bare numbers shows that no neighbour was left out; the loop alone would accept
    // a list that is too short.
    EXPECT_EQ(alongside, onLeaves - renamed.size());
    expectUsableResult();
}

// 表的一个叶页停在改动之前（改动写进了索引，那一页写丢了）：页上的行照表里的留下，一行一行说出请核对，与索引不合的
// 说出列与表里、索引里的值；说改动可能丢了、劝用备份，不说“没有丢失行”，也不说这张表的行是别的表的（五行一行付款的编号、
// 日期、单位与同一 rowid 的收款相同）。别的行原样，一行也不丢
struct LeafBeforeChangeCase {
    // changed counts all rows altered by change, while named quotes only those whose altered
    // column is indexed. The two may therefore differ.
    const char* name;
    const char* table;
    qint64 rowid;               // 停在改动之前的叶页上的一行
    const char* change;         // 写进了索引、没写进那一页的改动
    int changed;                // 改了的行
    const char* named;          // 说出的与另一处（索引）不合的行：列与表里、另一处的值
};

// In the first case four payments change but two are named: 813 and 814 get another amount, which
// no index holds, so they can only be counted among the neighbours. In the second, payment 1241
// has the unit G41, because 1241 % 50 is 41 and 1241 is not a multiple of 5.
const LeafBeforeChangeCase kLeafBeforeChangeCases[] = {
    {"payment leaf from before a correction of date and amount", "付款单", 809,
     "UPDATE [付款单] SET [日期]='2024-03-18 10:00:00', [付款金额]=[付款金额]+1000 WHERE [付款单编号] IN (809, 810);"
     "UPDATE [付款单] SET [付款金额]=[付款金额]+0.5 WHERE [付款单编号] IN (813, 814)",
     4,
     "其中 2 行内容不同，付款单编号 0000809（日期 表里是 2024-03-15 10:00:00，另一处记着 2024-03-18 10:00:00）、"
     "0000810（日期 表里是 2024-03-15 10:00:00，另一处记着 2024-03-18 10:00:00）；同页的另外 "},
    {"payment leaf from before a change of unit and amount", "付款单", 1241,
     "UPDATE [付款单] SET [单位编号]='G99', [付款金额]=[付款金额]+100.25 WHERE [付款单编号] BETWEEN 1241 AND 1243", 3,
     "其中 3 行内容不同，付款单编号 0001241（单位编号 表里是 G41，另一处记着 G99）、0001242（单位编号 表里是 G42，另一处记着 G99）、"
     "0001243（单位编号 表里是 G43，另一处记着 G99）；同页的另外 "},
    {"category leaf from before a change of its number", "类别", 2, "UPDATE [类别] SET [类别编号]='L99' WHERE [类别编号]='L02'", 1,
     "其中 1 行内容不同，类别编号 L02（表里是 L02，另一处记着 L99）；同页的另外 9 行看不出不同，也可能少了改动：类别编号 L01、"},
};

struct SalvageLeavesBeforeChange : SalvageTest, ::testing::WithParamInterface<LeafBeforeChangeCase> {};

INSTANTIATE_TEST_SUITE_P(Leaves, SalvageLeavesBeforeChange, ::testing::ValuesIn(kLeafBeforeChangeCases), [](const auto& info) {
    return QString(info.param.name).replace(' ', '_').toStdString();
});

TEST_P(SalvageLeavesBeforeChange, KeepTheRowsAndNameEachAsPossiblyBeforeAChange)
{
    const LeafBeforeChangeCase& c = GetParam();
    {
        Database db = openMain();
        DBEngine().beginTrans();
        for (int i = 1; i <= kReceiptRows; ++i)
            db.execute("INSERT INTO [付款单] ([付款单编号], [日期], [单位编号], [付款金额], [单据类型]) VALUES (?, '2024-03-15 10:00:00', ?, ?, '应付款')",
                       {i, QString(i % 5 == 0 ? "K%1" : "G%1").arg(i % 50), 0.21 * (i % 499)});
        for (int i = 1; i <= 10; ++i)
            db.execute("INSERT INTO [类别] ([类别], [类别编号], [类别使用], [类别层次], [项目]) VALUES (?, ?, 0, 1, '往来单位类别')",
                       {QString("类%1").arg(i), QString("L%1").arg(i, 2, 10, QChar('0'))});
        DBEngine().commitTrans();
    }
    const fixtures::KeptLeaf leaf = fixtures::keep_leaf(c.table, c.rowid);
    // Five rows further must still be on the same leaf. This covers the rows changed in each case,
    // for example 809 to 814, so putting back one page undoes all of them.
    for (qint64 r : {c.rowid, c.rowid + 5})
        ASSERT_EQ(fixtures::keep_leaf(c.table, r).pageno, leaf.pageno);
    // The statements are separated at semicolons, so a value in change must not contain one.
    for (const QString& sql : QString(c.change).split(';')) openMain().execute(sql);
    // Three readings matter here: truth after the change, before with the old leaf written back,
    // and now after the repair. A kept row has to equal one of the first two.
    const auto truth = tablesIn(mdb);
    fixtures::put_back(leaf);
    const auto before = tablesIn(mdb);      // SQLite 读出的：那一页上的行是改动之前的
    ASSERT_NE(before[c.table], truth[c.table]);
    QString why, lost;
    ASSERT_TRUE(make_sjzl(false, {}, SjzlFailure::Return, &why, &lost, SjzlRepair{true, {}})) << why.toStdString();
    const auto now = tablesIn(mdb);
    for (const QString& t : truth.keys()) {
        SCOPED_TRACE(t.toStdString());
        const QMap<qint64, QString> rows = now[t];
        // The rowids must be the same as in the truth, which shows that nothing was lost or added,
        // whatever the contents are.
        EXPECT_EQ(rows.keys(), truth[t].keys());
        int asBefore = 0;
        for (auto it = rows.begin(); it != rows.end(); ++it) {
            if (it.value() == truth[t].value(it.key())) continue;
            EXPECT_EQ(it.value(), before[t].value(it.key())) << it.key();
            ++asBefore;
        }
        EXPECT_EQ(asBefore, t == c.table ? c.changed : 0);
    }
    // The cell count is at byte 3 of the page header. On page 1 the 100-byte file header comes
    // first, so it is at 103 there.
    const qint64 onLeaf = qFromBigEndian<quint16>(leaf.bytes.constData() + (leaf.pageno == 1 ? 103 : 3));
    const QStringList lines = lost.split('\r');
    ASSERT_EQ(lines.size(), 4) << lost.toStdString();
    EXPECT_EQ(lines[0], "数据库有损坏的页。数据整理已把读得出的数据复制到新的数据库，但有的改动可能已经丢失，下列表里保留的行要核对：");
    EXPECT_TRUE(lines[1].startsWith(QString("    %1：保留 %2 行；%3 行所在的页与数据库文件里另一处的记录不合，按表里的内容保留，分不出哪边是改动之后的，请核对：%4")
                                        .arg(c.table).arg(truth[c.table].size()).arg(onLeaf).arg(c.named)))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[3].startsWith("请先对照纸面单据核对这些行；要取回备份时的内容，可以在 系统设置 → “恢复” 中换上备份 ")) << lines[3].toStdString();
    EXPECT_FALSE(lost.contains("别的表的行"));
    expectUsableResult();
}

// 别的表的一个叶页的副本写在了表的页上，列数合得上、rowid 在父页给的范围里：表的完好索引里没有的 rowid 不取，
// 丢的按索引数、按编号说出；没有索引的一行表多出了行时照起始行重建，不算丢失
struct ForeignLeafCase {
    // over is the table whose page is replaced and from the one that supplies the page. loss
    // selects both the expected rows and the expected message in the test.
    const char* name;
    const char* over;           // 写在这张表的页上
    bool rootPage;              // 它的根页（只有一页的表），否则它最后的叶页
    const char* from;           // 抄来的是这张表最后的叶页
    enum { Nothing, ItsPage, Remade, Distrusted } loss;     // Distrusted：表只有的一页是别的表的，行都与它的索引不合
};

const ForeignLeafCase kForeignLeafCases[] = {
    {"over an empty table", "付款单", true, "收款单", ForeignLeafCase::Nothing},
    {"over a rightmost leaf", "收款单", false, "付款单", ForeignLeafCase::ItsPage},
    {"over a one-row table", "后台编号表", true, "kv仓库", ForeignLeafCase::Remade},
    {"over a one-row table with later columns", "系统设置", true, "库存动态表", ForeignLeafCase::Remade},
    {"over a one-index table", "结帐月份", true, "更改导入日期", ForeignLeafCase::Distrusted},
    {"over a one-index table of text", "导入文件记录", true, "删除记录", ForeignLeafCase::Distrusted},
};

struct SalvageForeignLeaves : SalvageTest, ::testing::WithParamInterface<ForeignLeafCase> {};

INSTANTIATE_TEST_SUITE_P(Copies, SalvageForeignLeaves, ::testing::ValuesIn(kForeignLeafCases), [](const auto& info) {
    return QString(info.param.name).replace(' ', '_').replace('-', '_').toStdString();
});

TEST_P(SalvageForeignLeaves, TakesNoRowItsIndexesDoNotHold)
{
    const ForeignLeafCase& c = GetParam();
    qint64 from = 0, over = 0, onPage = 0;
    {
        Database db = openMain();
        // 9000 payments against 8000 receipts put the last payment leaf at rowids beyond any
        // receipt, so the receipt indexes can hold none of them.
        if (QString(c.from) == "付款单")      // rowid 比收款单的都大
            db.execute("INSERT INTO [付款单] ([付款单编号], [日期], [付款金额]) "
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 9000) SELECT i, '2024-03-15 10:00:00', i FROM n");
        if (QString(c.from) == "kv仓库")
            db.execute("INSERT INTO [kv仓库] ([商品编号], [仓库], [数量1]) "
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) SELECT 'P' || i, '总仓', i FROM n");
        // The foreign page has 12 rows, against six months and eight files. A plain majority of
        // rows would thus favour the wrong table.
        if (c.loss == ForeignLeafCase::Distrusted) {      // 六个结过帐的月、八个导入过的文件；抄来的页上的行更多
            for (int i = 1; i <= 12; ++i) {
                db.execute("INSERT INTO [更改导入日期] ([表名], [单据号], [时间]) VALUES ('批发总表', ?, '2026-03-01 10:00:00')", {999 + i});
                db.execute("INSERT INTO [删除记录] ([时间1], [时间2]) VALUES ('2026-03-01 00:00:00', '2026-03-31 23:59:59')");
            }
            for (int i = 1; i <= 8; ++i) {
                if (i <= 6) db.execute("INSERT INTO [结帐月份] ([结帐月份], [删除], [年结存]) VALUES (?, 0, 0)", {QString("2025年%1月").arg(i, 2, 10, QChar('0'))});
                db.execute("INSERT INTO [导入文件记录] ([文件名], [文件摘要], [导入时间]) VALUES (?, ?, '2026-02-01 10:00:00')",
                           {QString("qv%1.mdb").arg(i), QString(64, QChar('a' + i))});
            }
        }
        const auto lastLeaf = [&](const char* table) {
            // The path in dbstat describes the way from the root, so the greatest path belongs to
            // the last leaf in key order.
            return db.scalar("SELECT pageno FROM dbstat WHERE name=? AND pagetype='leaf' ORDER BY path DESC LIMIT 1", {table}).toLong();
        };
        from = lastLeaf(c.from);
        over = c.rootPage ? db.scalar("SELECT rootpage FROM sqlite_master WHERE name=?", {c.over}).toLong() : lastLeaf(c.over);
        // Has to be counted before the copy, after which the page holds the foreign rows and their
        // number.
        onPage = db.scalar("SELECT ncell FROM dbstat WHERE pageno=?", {over}).toLong();
    }
    const QHash<qint64, QString> was = rowsOf(c.over), foreign = rowsOf(c.from);
    fixtures::copy_page(from, over);

    ASSERT_TRUE(make_sjzl(false, {}, SjzlFailure::EndProgram, nullptr, nullptr, SjzlRepair{true, {}})) << script.lastText().toStdString();
    const QHash<qint64, QString> now = rowsOf(c.over);
    EXPECT_EQ(rowsOf(c.from), foreign);
    const QStringList shown = script.texts();
    switch (c.loss) {
    case ForeignLeafCase::Nothing:
        EXPECT_EQ(now, was);
        EXPECT_TRUE(shown.isEmpty()) << shown.join('|').toStdString();
        break;
    case ForeignLeafCase::ItsPage: {
        EXPECT_EQ(now.size(), was.size() - onPage);
        for (auto it = now.begin(); it != now.end(); ++it) EXPECT_EQ(was.value(it.key()), it.value()) << it.key();
        ASSERT_EQ(shown.size(), 1);
        // Receipts are numbered from 1 without gaps and the lost leaf is the last one, so the
        // first lost number is the size less the rows on the page, plus 1.
        const QString line = QString("    %1：丢失 %2 行，保留 %3 行；丢失的 收款单编号：").arg(c.over).arg(onPage).arg(now.size());
        EXPECT_TRUE(shown[0].contains(line + QString::number(was.size() - onPage + 1).rightJustified(7, '0') + "、"))
            << shown[0].toStdString();
        EXPECT_TRUE(shown[0].contains(QString(" 等 %1 个（全部列在 ").arg(onPage))) << shown[0].toStdString();
        break;
    }
    case ForeignLeafCase::Remade:
        EXPECT_EQ(now.size(), 1);
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].startsWith("数据库有损坏的页，数据整理已把它修复，没有丢失单据。\r下列只有一行的表坏了，已重新建立：\r    "
                                        + QString(c.over) + "："))
            << shown[0].toStdString();
        if (QString(c.over) == "后台编号表") {
            Database db = openMain();
            // The row is made anew, but its next receipt number must follow the receipts that
            // exist: 8001 after 8000. Starting again from 1 would hand out used numbers.
            EXPECT_EQ(db.scalar("SELECT [新收款单编号] FROM [后台编号表]").toLong(), kReceiptRows + 1);
        }
        break;
    case ForeignLeafCase::Distrusted:
        EXPECT_TRUE(now.isEmpty());
        ASSERT_EQ(shown.size(), 1);
        // The loss is what the table's own index counts, while the rows in brackets are those of
        // the foreign page, so the two numbers differ.
        EXPECT_TRUE(shown[0].contains(QString("\r    %1：丢失 %2 行，保留 0 行（表里读出的 %3 行与它的索引都不合，分不出哪边对，都没有复制）\r")
                                          .arg(c.over).arg(was.size()).arg(foreign.size())))
            << shown[0].toStdString();
        break;
    }
    expectUsableResult();
}

// 别的页的一份副本写在了叶页上，SQLite 照样读得下去：别的表的叶页，rowid 都在那一页的范围里（索引里有这些 rowid，
// 编号也相同，单位编号与日期不同；或表没有索引，列放不下那些行），别的索引的叶页写在了索引上。修复只取表自己的行，
// 丢的与说的相同
struct ForeignCopyCase {
    // numberColumn has three states: a name for an indexed table, an empty text for one without
    // indexes, where the loss is estimated, and nullptr when an index is hit and no row may be
    // lost.
    const char* name;
    const char* from;           // 抄来的是它的叶页：rowid 都在下面那一页里的（索引：它当中的叶页）
    const char* over;           // 写在它当中的叶页上
    const char* numberColumn;   // 说出丢了的行的编号列；空：表没有索引，丢的行数按 rowid 的范围估计；nullptr：什么也不丢
    bool asMany = false;        // 抄来的叶页与它写在上面的行数一样（行一样长）：树与索引的项数都合得上
    bool sameDates = false;     // 付款与同一 rowid 的收款编号、日期都相同：三个索引里两个与抄来的行合
    // 收款的行长（备注）；付款与同一 rowid 的收款编号相同，三行一行日期晚三天，四行一行单位相同：抄来的收款有的与付款单的
    // 三个索引都合，有的只与一个不合
    bool partly = false;
    const char* damagedIndex = "";  // 抄来的表的这个索引也坏了一页
};

const ForeignCopyCase kForeignCopyCases[] = {
    {"payment leaf over a receipt leaf", "付款单", "收款单", "收款单编号"},
    {"payment leaf over a receipt leaf with as many rows", "付款单", "收款单", "收款单编号", true},
    {"payment leaf over a receipt leaf with the same numbers and dates", "付款单", "收款单", "收款单编号", true, true},
    {"receipt leaf over a payment leaf with some receipts matching every payment index", "收款单", "付款单", "付款单编号", false, false, true},
    {"receipt leaf over a payment leaf with a receipt index leaf damaged", "收款单", "付款单", "付款单编号", false, false, true, "收款单_单位编号"},
    {"category leaf over a table without an index", "类别", "业务员信息", ""},
    {"date index leaf over a number index", "库存动态表_日期", "收款单_收款单编号", nullptr},
};

struct SalvageForeignCopies : SalvageTest, ::testing::WithParamInterface<ForeignCopyCase> {};

INSTANTIATE_TEST_SUITE_P(Copies, SalvageForeignCopies, ::testing::ValuesIn(kForeignCopyCases), [](const auto& info) {
    return QString(info.param.name).replace(' ', '_').toStdString();
});

// 行按 rowid 1、2、3… 写进的表的叶页：页号与它上面的 rowid 的范围，按 rowid 的次序
struct LeafRowids {
    qint64 page, first, last;
};

QList<LeafRowids> leafRowids(Database& db, const QString& table)
{
    QList<LeafRowids> leaves;
    Recordset rs = db.openRecordset("SELECT pageno, ncell FROM dbstat WHERE name=? AND pagetype='leaf' ORDER BY path", dbOpenSnapshot, {table});
    // Works out the ranges from the cell counts alone, so it is right only for rowids 1, 2, 3 and
    // on without gaps. A first leaf with 90 cells covers 1 to 90, and the next one starts at 91.
    for (qint64 next = 1; !rs.eof(); rs.moveNext()) {
        leaves.append({rs.field(0).toLong(), next, next + rs.field(1).toLong() - 1});
        next = leaves.last().last + 1;
    }
    return leaves;
}

TEST_P(SalvageForeignCopies, KeepsOnlyTheTablesOwnRowsAndTellsTheTrueLoss)
{
    const ForeignCopyCase& c = GetParam();
    QString table;
    qint64 from = 0, over = 0, onPage = 0;
    {
        Database db = openMain();
        DBEngine().beginTrans();
        // 付款单的行比收款单的长（备注）、类别的比业务员信息的长：它们的一个叶页落在另一张表的一个叶页的 rowid 范围里。
        // 业务员电话绑定的是数（存成文字）
        // 行一样多时付款单的行与收款单的一样长：日期、单位编号不同，编号与金额相同
        for (int i = 1; i <= kReceiptRows; ++i)
            db.execute("INSERT INTO [付款单] ([付款单编号], [日期], [单位编号], [付款金额], [备注]) VALUES (?, ?, ?, ?, ?)",
                       {i,
                        c.partly      ? QString(i % 3 == 0 ? "2024-03-18 10:00:00" : "2024-03-15 10:00:00")
                        : c.sameDates ? QString("2024-03-15 10:00:00")
                                      : QString("2024-04-%1 09:30:00").arg(1 + i % 28, 2, 10, QChar('0')),
                        QString(c.partly && i % 4 == 0 ? "K%1" : "G%1").arg(i % 50), c.asMany ? Value(100.25 * i) : Value(i),
                        c.asMany || c.partly ? Value() : Value(QString("付款 %1").arg(i).leftJustified(60, '.'))});
        // The padded remarks lengthen the receipts, so fewer fit on a leaf and a whole receipt
        // leaf can lie within the rowids of one payment leaf.
        if (c.partly) db.execute("UPDATE [收款单] SET [备注]=printf('%-60s', '收款 ' || [收款单编号])");
        for (int i = 1; i <= 2000; ++i) {
            db.execute("INSERT INTO [业务员信息] ([业务员], [业务员编号], [业务员电话], [业务员地址], [业务员备注], [业务员使用]) "
                       "VALUES (?, ?, ?, '', '', 1)",
                       {QString("Y%1").arg(i, 5, 10, QChar('0')), QString("%1").arg(i, 5, 10, QChar('0')), qint64(13800000000) + i});
            db.execute("INSERT INTO [类别] ([类别], [类别编号], [类别使用], [类别层次], [项目]) VALUES (?, ?, 1, 1, '商')",
                       {QString("类别 %1").arg(i).leftJustified(60, '.'), QString("%1").arg(i % 100, 2, 10, QChar('0'))});
        }
        DBEngine().commitTrans();
        // For a table tbl_name is the table itself, for an index the table it belongs to.
        // Comparing it with c.over tells the two kinds of case apart.
        table = db.scalar("SELECT tbl_name FROM sqlite_master WHERE name=?", {c.over}).toString();
        const QString leaves = "FROM dbstat WHERE name=? AND pagetype='leaf'";
        if (table == c.over) {
            const QList<LeafRowids> target = leafRowids(db, c.over);
            ASSERT_GE(target.size(), 3);
            const LeafRowids& victim = target[target.size() / 2];
            over = victim.page;
            const QList<LeafRowids> source = leafRowids(db, c.from);
            // Looks for a source leaf whose rowids all lie within those of the overwritten one.
            // The parent's key limits then still hold, and SQLite reads the copy without
            // complaint.
            const auto inside = std::find_if(source.begin(), source.end(), [&](const LeafRowids& l) { return l.first >= victim.first && l.last <= victim.last; });
            ASSERT_NE(inside, source.end());
            from = inside->page;
        } else {
            const qint64 count = db.scalar("SELECT count(*) " + leaves, {c.over}).toLong();
            ASSERT_GE(count, 3);
            // An index has no rowid ranges to match, so the leaf in the middle of the page order
            // is taken on both sides.
            over = db.scalar("SELECT pageno " + leaves + " ORDER BY pageno LIMIT 1 OFFSET ?", {c.over, count / 2}).toLong();
            from = db.scalar("SELECT pageno " + leaves + " ORDER BY pageno LIMIT 1 OFFSET (SELECT count(*) / 2 " + leaves + ")",
                             {c.from, c.from}).toLong();
        }
        onPage = db.scalar("SELECT ncell FROM dbstat WHERE pageno=?", {over}).toLong();
        // Confirms the premise of the case: the two leaves have equal row counts exactly when
        // asMany is set.
        EXPECT_EQ(onPage == db.scalar("SELECT ncell FROM dbstat WHERE pageno=?", {from}).toLong(), c.asMany);
    }
    const auto original = tablesIn(mdb);
    fixtures::copy_page(from, over);
    if (*c.damagedIndex) fixtures::damage_page(DamagedPage::IndexLeaf, c.damagedIndex);
    if (c.numberColumn) {
        ASSERT_NE(tablesIn(mdb)[table], original[table]) << "SQLite reads the copy as the table's rows";
    }

    const QString fresh = g_sjk_lj + "/salvaged.mdb";
    const SalvageReport report = salvage_database(mdb, fresh);
    const auto salvaged = tablesIn(fresh);
    for (const QString& t : original.keys()) {
        SCOPED_TRACE(t.toStdString());
        const QMap<qint64, QString>& was = original[t];
        const QMap<qint64, QString>& now = salvaged[t];
        // A foreign row with a valid rowid would pass a count, so the contents are compared with
        // the original as well.
        for (auto it = now.begin(); it != now.end(); ++it) EXPECT_EQ(was.value(it.key()), it.value()) << "rowid " << it.key();
        const qint64 lost = was.size() - now.size();
        EXPECT_EQ(lost, t == table && c.numberColumn ? onPage : 0);
        const auto told = std::find_if(report.tables.begin(), report.tables.end(), [&](const SalvagedTable& s) { return s.name == t; });
        ASSERT_NE(told, report.tables.end());
        EXPECT_EQ(told->kept, now.size());
        EXPECT_EQ(told->lost, lost);
        EXPECT_FALSE(told->countUnknown);
        const QString numberColumn = lost > 0 ? c.numberColumn : "";
        // An estimate is expected solely for the table without an index. Its rowids have no gaps,
        // so the estimated loss still equals onPage.
        EXPECT_EQ(told->estimate, lost > 0 && numberColumn.isEmpty());
        EXPECT_EQ(told->numberColumn, numberColumn);
        if (!numberColumn.isEmpty()) {      // 编号就是 rowid
            // The keys of the map are sorted, so the first one not kept is the lowest lost rowid,
            // here also the document number.
            const qint64 first = *std::find_if(was.keyBegin(), was.keyEnd(), [&](qint64 r) { return !now.contains(r); });
            EXPECT_EQ(told->lostNumbers.value(0), QString::number(first).rightJustified(7, '0'));
            EXPECT_EQ(told->lostNumbers.size(), lost);
        }
    }
    fixtures::expectIntact(fresh);
}

// 付款单的一个叶页上写着收款单的一个叶页，抄的是收款改期之前的：三分之二的收款日期后来改了，收款单的索引认不得它们，
// 付款单的索引只有单位编号与它们不合。收款的单据类型（应收款）说出它们是收款单的：一行也不当作付款留下，那页上的付款
// 都说丢失，按编号说出。有长备注的收款（都没改期）在抄来的页上一字不差，与收款单里的那一行走同一条溢出页链：收款单一行也不丢
struct SalvageRedatedReceipts : SalvageTest, ::testing::WithParamInterface<bool> {};

INSTANTIATE_TEST_SUITE_P(Remarks, SalvageRedatedReceipts, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "with_long_remarks" : "plain");
});

TEST_P(SalvageRedatedReceipts, ReceiptsFromBeforeARedatingOverAPaymentLeafAreNotKeptAsPayments)
{
    LeafRowids victim{};
    fixtures::KeptLeaf receipts;
    {
        Database db = openMain();
        DBEngine().beginTrans();
        // 收款单 has no AUTOINCREMENT, so once it is empty its rowids start at 1 again and run in
        // step with those of 付款单.
        db.execute("DELETE FROM [收款单]");
        for (int i = 1; i <= kReceiptRows; ++i) {
            const QString partner = QString("%1").arg(i % 50, 2, 10, QChar('0'));
            // 39 is a multiple of 3, and the redating below skips multiples of 3. The receipts
            // with long remarks thus keep their date and stay identical to their copies on the
            // payment page.
            const dao::Value remark = GetParam() && i % 39 == 0 ? dao::Value(QString(1500, QChar(0x8f6c))) : dao::Value();
            db.execute("INSERT INTO [收款单] ([收款单编号], [日期], [单位编号], [收款金额], [单据类型], [备注]) "
                       "VALUES (?, '2024-03-15 10:00:00', ?, ?, '应收款', ?)",
                       {i, "K" + partner, 100.25 * i, remark});
            db.execute("INSERT INTO [付款单] ([付款单编号], [日期], [单位编号], [付款金额], [单据类型], [备注]) "
                       "VALUES (?, '2024-03-15 10:00:00', ?, ?, '应付款', ?)",
                       {i, "G" + partner, 100.25 * i, remark});
        }
        DBEngine().commitTrans();
        const QList<LeafRowids> payments = leafRowids(db, "付款单"), leaves = leafRowids(db, "收款单");
        victim = payments[payments.size() / 2];
        // Two-digit partner numbers, equal amounts and equal remarks give both tables rows of the
        // same length. This checks that their leaves therefore cover the same rowids.
        ASSERT_TRUE(std::any_of(leaves.begin(), leaves.end(), [&](const LeafRowids& l) { return l.first == victim.first && l.last == victim.last; }));
        // Saved before the UPDATE, so the page has the old dates that the receipt indexes will no
        // longer know.
        receipts = fixtures::keep_leaf("收款单", victim.first);
        db.execute("UPDATE [收款单] SET [日期]='2024-03-20 10:00:00' WHERE rowid BETWEEN ? AND ? AND rowid % 3 <> 0", {victim.first, victim.last});
    }
    const auto original = tablesIn(mdb);
    // Combines the page number of the payment leaf with the bytes of the receipt leaf, so the
    // receipts land on the payment table's page.
    fixtures::put_back({victim.page, receipts.bytes});

    const QString fresh = g_sjk_lj + "/salvaged.mdb";
    const SalvageReport report = salvage_database(mdb, fresh);
    const auto salvaged = tablesIn(fresh);
    // The copy shares overflow pages with the real receipts. Rejecting it must not take those
    // pages away from 收款单.
    EXPECT_EQ(salvaged["收款单"], original["收款单"]);
    const QMap<qint64, QString>& was = original["付款单"];
    const QMap<qint64, QString>& now = salvaged["付款单"];
    for (auto it = now.begin(); it != now.end(); ++it) EXPECT_EQ(was.value(it.key()), it.value()) << "rowid " << it.key();
    const qint64 onPage = victim.last - victim.first + 1;
    EXPECT_EQ(now.size(), was.size() - onPage);
    const auto t = std::find_if(report.tables.begin(), report.tables.end(), [](const SalvagedTable& s) { return s.name == "付款单"; });
    ASSERT_NE(t, report.tables.end());
    EXPECT_EQ(t->lost, onPage);
    // The whole page counts as contradicted, not just the redated two thirds, so receipts that
    // agree with all of the payment indexes but one are turned away too.
    EXPECT_EQ(t->contradicted, onPage);
    EXPECT_EQ(t->disagreed, 0);
    QStringList numbers;
    for (qint64 r = victim.first; r <= victim.last; ++r) numbers << QString::number(r).rightJustified(7, '0');
    EXPECT_EQ(t->lostNumbers, numbers);
    fixtures::expectIntact(fresh);
}

// 删掉的行留在空闲页上（不抹掉放掉的页时，合并叶页放掉的页原样留着行），空闲页表与表的根页（内部页）都坏了：
// 没有树走到的叶页里，表的完好索引里没有的行（删掉了的）不回来，丢的按索引数
TEST_F(SalvageTest, DeletedRowsDoNotComeBackFromFreedLeaves)
{
    {
        Database db = openMain();
        // With secure_delete on, SQLite would zero what it deletes and the freed pages would hold
        // no old rows to come back. The setting belongs to the connection, so the DELETE has to
        // use the same one.
        db.execute("PRAGMA secure_delete=OFF");
        // Leaves one row in three between 20001 and 40000, thin enough for neighbouring leaves to
        // be merged and pages to be freed.
        db.execute("DELETE FROM [库存动态表] WHERE id BETWEEN 20001 AND 40000 AND id % 3 <> 0");
    }
    // Read after the DELETE, so it has the rows that still count; a rowid beyond these in the
    // result is a deleted one.
    const QHash<qint64, QString> live = rowsOf("库存动态表");
    const qint64 root = openMain().scalar("SELECT rootpage FROM sqlite_master WHERE name='库存动态表'").toLong();
    fixtures::damage_page(DamagedPage::FreeList);
    fixtures::write_over_page(root);

    const QString fresh = g_sjk_lj + "/salvaged.mdb";
    const SalvageReport report = salvage_database(mdb, fresh);
    const auto t = std::find_if(report.tables.begin(), report.tables.end(), [](const SalvagedTable& s) { return s.name == "库存动态表"; });
    ASSERT_NE(t, report.tables.end());
    const QMap<qint64, QString> now = tablesIn(fresh)["库存动态表"];
    for (auto it = now.begin(); it != now.end(); ++it) EXPECT_TRUE(live.contains(it.key())) << "deleted row back: " << it.key();
    EXPECT_EQ(t->kept, now.size());
    EXPECT_EQ(t->lost, live.size() - now.size());
    EXPECT_FALSE(t->estimate);
    fixtures::expectIntact(fresh);
}

TEST(KeepDamagedAside, RenamesTheFileWithItsJournalUnderAFreeName)
{
    testsupport::TempFolders dirs;
    const QString path = dirs.data() + "/korvi_back.mdb";
    QStringList names;
    for (int i = 0; i < 2; ++i) {
        for (const QString& f : {path, journalOf(path)}) {
            QFile out(f);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            // The contents name the file and the round, so the checks below can tell whether
            // database and journal were kept as a pair and whether the second round overwrote the
            // first.
            out.write(QString("%1 %2").arg(f).arg(i).toUtf8());
        }
        const QString aside = keep_damaged_aside(path);
        EXPECT_FALSE(QFileInfo::exists(path));
        EXPECT_FALSE(QFileInfo::exists(journalOf(path)));
        EXPECT_EQ(fileBytes(aside), QString("%1 %2").arg(path).arg(i).toUtf8());
        EXPECT_EQ(fileBytes(journalOf(aside)), QString("%1 %2").arg(journalOf(path)).arg(i).toUtf8());
        names << QFileInfo(aside).fileName();
    }
    EXPECT_TRUE(QRegularExpression("^korvi_back_损坏_\\d{8}_\\d{6}\\.mdb$").match(names[0]).hasMatch()) << names[0].toStdString();
    // 同一秒里的第二个不顶掉第一个
    if (names[1].size() != names[0].size()) {
        // chopped(4) takes off .mdb before the _2. If the clock moves on between the rounds, both
        // names carry their own time, have equal length, and this check is skipped.
        EXPECT_EQ(names[1], names[0].chopped(4) + "_2.mdb");
    }
    EXPECT_NE(names[0], names[1]);
    // The second round renamed the file away, so the third call finds none.
    EXPECT_THROW(keep_damaged_aside(path), DaoError);       // 文件不在
}

// 被杀掉的修复：子进程是本测试程序，修复到给定的一步时 kill -9 自己
TEST(SalvageChild, DISABLED_KilledAtAStep)
{
    // The DISABLED_ prefix keeps this out of ordinary runs;
    // KilledRepairLeavesTheOriginalOrACheckedFile starts it by name and passes folder and step in
    // the environment.
    g_sjk_lj = qEnvironmentVariable("KORVI_TEST_DATA");
    const auto target = CompactStep(qEnvironmentVariableIntValue("KORVI_TEST_KILL_AT"));
    const std::string journal = (g_sjk_lj + "/korvi_back_c.mdb-journal").toStdString();
    set_compact_observer([&](CompactStep s) {
        if (s != target) return;
        // At the other steps the process dies on the spot. At Salvage the observer returns and the
        // repair goes on, while a thread waits for the moment the copy is being written.
        if (s != CompactStep::Salvage) ::raise(SIGKILL);
        // 修复写新库的事务开始了就杀
        std::thread([journal] {
            // Polls without a pause until the journal of the copy exists, which SQLite creates
            // when the writing transaction starts. SIGKILL cannot be caught, so no destructor or
            // rollback runs.
            for (struct stat st;;)
                if (::stat(journal.c_str(), &st) == 0) ::raise(SIGKILL);
        }).detach();
    });
    make_sjzl(false);
    // Reached only when the repair ran to its end before the kill.
    ADD_FAILURE() << "the repair was not killed";
}

TEST_F(SalvageTest, KilledRepairLeavesTheOriginalOrACheckedFile)
{
    fixtures::damage_page(DamagedPage::MiddleLeaf, "库存动态表");
    const QByteArray damaged = fileBytes(mdb);
    struct Case {
        const char* name;
        CompactStep killedAt;
        bool repaired;       // 收拾之后主库是检查过的新库（否则是原来的坏库）
    };
    // Up to the first rename the original is still in its place and must come back unchanged.
    // Between the renames it has already been set aside, so the checked copy has to become the
    // main file.
    const Case cases[] = {
        {"while the copy is written", CompactStep::Salvage, false},
        {"after the check of the copy", CompactStep::SetAside, false},
        {"between the renames", CompactStep::PutInPlace, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left, and the damaged bytes are written again below,
        // because a case can end with a repaired main file and one more row.
        for (const QString& f : damagedFiles(g_sjk_lj)) QFile::remove(g_sjk_lj + "/" + f);
        {
            QFile f(mdb);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(damaged);
        }
        presence::leave(mdb);          // 修复的是子进程：本进程这时不算开着本系统
        QProcess child;
        QProcessEnvironment env;
        env.insert("KORVI_TEST_DATA", g_sjk_lj);
        env.insert("KORVI_TEST_KILL_AT", QString::number(int(c.killedAt)));
        fixtures::startTestChild(child, "SalvageChild.DISABLED_KilledAtAStep", env, dbs.dirs().program());
        ASSERT_TRUE(child.waitForFinished(120000));
        // A death by signal shows up as CrashExit. A normal exit would mean that the child
        // finished its repair, and the case would test nothing.
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAll().toStdString();

        // Stands for the next start of the program: it has to finish or undo what the killed run
        // left behind, and no copy or journal may remain.
        recover_compaction(g_sjk_lj);
        ASSERT_TRUE(QFileInfo::exists(mdb));
        EXPECT_FALSE(QFileInfo::exists(copy));
        EXPECT_FALSE(QFileInfo::exists(journalOf(copy)));
        if (c.repaired) {
            fixtures::expectIntact(mdb);
            EXPECT_EQ(damagedFiles(g_sjk_lj).size(), 1);
            EXPECT_EQ(rowsOf("收款单").size(), kReceiptRows);
        } else {
            EXPECT_EQ(fileBytes(mdb), damaged);
            EXPECT_TRUE(damagedFiles(g_sjk_lj).isEmpty());
            script.clear();
            // The interrupted run must not stand in the way of a new one; this repair loses rows,
            // so exactly one message is shown.
            EXPECT_TRUE(make_sjzl(false));       // 下一次照常修复
            EXPECT_EQ(script.shown().size(), 1);
        }
        expectUsableResult();
    }
}

} // namespace
