#include "data/compact.h"
#include "data/db.h"
#include "data/dbbackup.h"
#include "data/salvage.h"
#include "data/schema.h"
#include "data/settings_xtxx.h"
#include "fixtures/damaged_page.h"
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
#include <csignal>
#include <sys/stat.h>
#include <thread>

using namespace dao;
using fixtures::DamagedPage;
using testsupport::UiScript;

namespace {

constexpr int kStockRows = 60000;       // 库存动态表（AUTOINCREMENT）：三层的 b 树
constexpr int kReceiptRows = 8000;      // 收款单（没有 AUTOINCREMENT）
constexpr int kGoods = 200;             // 商品名称长：每行有溢出页

constexpr auto fileBytes = &fixtures::file_bytes;
constexpr auto rowsOf = &fixtures::rows_by_rowid;

void setWritten(const QString& path, const QDateTime& when)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

QStringList damagedFiles(const QString& folder)
{
    return QDir(folder).entryList({"korvi_back_损坏_*.mdb"}, QDir::Files);
}

struct SalvageTest : ::testing::Test {
    fixtures::Databases dbs;
    UiScript script;
    QList<int> ended;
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
            DBEngine().beginTrans();
            for (int i = 1; i <= kStockRows; ++i)
                db.execute("INSERT INTO [库存动态表] ([日期], [商品编号], [仓库], [数量], [金额], [业务], [单据编号]) VALUES (?, ?, ?, ?, ?, ?, ?)",
                           {QString("2024-03-%1 10:00:00").arg(1 + i % 28, 2, 10, QChar('0')), QString("P%1").arg(i % 500),
                            "总仓", i % 7, 12.5 * i, "批发", i});
            for (int i = 1; i <= kReceiptRows; ++i)
                db.execute("INSERT INTO [收款单] ([收款单编号], [日期], [单位编号], [收款金额]) VALUES (?, ?, ?, ?)",
                           {i, "2024-03-15 10:00:00", QString("K%1").arg(i % 50), 100.25 * i});
            for (int i = 1; i <= kGoods; ++i)
                db.execute("INSERT INTO [商品信息] ([商品编号], [商品名称]) VALUES (?, ?)", {QString("G%1").arg(i), QString(3000, QChar(0x4e00 + i))});
            // 删掉的行留下空闲页
            for (int i = 1; i <= 3000; ++i)
                db.execute("INSERT INTO [库存变更表] ([商品编号], [仓库], [数量]) VALUES (?, '总仓', 1)", {QString("X%1").arg(i)});
            db.execute("DELETE FROM [库存变更表]");
            DBEngine().commitTrans();
        }
        for (const QString& t : tables) before.insert(t, rowsOf(t));
        // 设置的备份路径：覆盖备份与较新的按日期备份
        g_bf_sjk_lj = dbs.dirs().program() + "/备份";
        QDir().mkpath(QFileInfo(backup).path());
        for (const QString& bak : {g_bf_sjk_lj + "/korvi_back.bak", backup}) QFile::copy(mdb, bak);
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
        EXPECT_NO_THROW(check_integrity(mdb));
        Database db = openMain();
        EXPECT_NO_THROW(schema::checkOwnObjects(db, "main"));
        EXPECT_NO_THROW(schema::checkProgramTables(db, "main"));
        EXPECT_FALSE(QFileInfo::exists(copy));
        EXPECT_FALSE(QFileInfo::exists(journalOf(copy)));
        EXPECT_FALSE(QFileInfo::exists(g_sjk_lj + "/korvi_back.rrr"));
        db.execute("INSERT INTO [库存动态表] ([商品编号]) VALUES ('新')");
        EXPECT_GT(db.lastInsertId(), kStockRows);
    }
};

struct DamageCase {
    const char* name;
    DamagedPage page;
    const char* object;           // 坏了的页属于的表或索引
    const char* table;            // 行可能丢的表
    enum { None, OnlyItsRows, AtMostItsRows } loss;
    bool menu;                    // 菜单的整理数据（否则启动时的静默整理）
};

const DamageCase kDamageCases[] = {
    {"table leaf", DamagedPage::MiddleLeaf, "库存动态表", "库存动态表", DamageCase::OnlyItsRows, false},
    {"first leaf", DamagedPage::FirstLeaf, "库存动态表", "库存动态表", DamageCase::OnlyItsRows, false},
    {"last leaf of an autoincrement table", DamagedPage::LastLeaf, "库存动态表", "库存动态表", DamageCase::OnlyItsRows, true},
    {"table interior page", DamagedPage::Interior, "库存动态表", "库存动态表", DamageCase::AtMostItsRows, false},
    {"leaf of a table without autoincrement", DamagedPage::MiddleLeaf, "收款单", "收款单", DamageCase::OnlyItsRows, true},
    {"overflow page of one row", DamagedPage::Overflow, "商品信息", "商品信息", DamageCase::OnlyItsRows, false},
    {"index page", DamagedPage::IndexLeaf, "库存动态表_日期", "库存动态表", DamageCase::None, true},
    {"free-list page", DamagedPage::FreeList, "", "库存动态表", DamageCase::None, false},
};

struct SalvageKinds : SalvageTest, ::testing::WithParamInterface<DamageCase> {};

INSTANTIATE_TEST_SUITE_P(Pages, SalvageKinds, ::testing::ValuesIn(kDamageCases), [](const auto& info) {
    return QString(info.param.name).replace(' ', '_').replace('-', '_').toStdString();
});

TEST_P(SalvageKinds, KeepsWhatCanBeReadAndSaysWhatWasLost)
{
    const DamageCase& c = GetParam();
    const fixtures::WrittenOver over = fixtures::damage_page(c.page, c.object);
    const QByteArray damaged = fileBytes(mdb);
    if (c.menu) script.answer(ui::vbNo);        // 先备份吗？否
    ASSERT_TRUE(make_sjzl(c.menu, [] { return true; })) << script.lastText().toStdString();
    EXPECT_TRUE(ended.isEmpty());

    // 读得出的行原样都在；丢的只是坏页上的
    qint64 lost = 0;
    for (const QString& t : tables) {
        SCOPED_TRACE(t.toStdString());
        const QHash<qint64, QString> after = rowsOf(t);
        for (auto it = after.begin(); it != after.end(); ++it) EXPECT_EQ(before[t].value(it.key()), it.value()) << it.key();
        if (t == c.table) lost = before[t].size() - after.size();
        else EXPECT_EQ(after.size(), before[t].size());
    }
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
    ASSERT_EQ(kept.size(), c.page == DamagedPage::FreeList ? 0 : 1);
    if (!kept.isEmpty()) {
        EXPECT_EQ(fileBytes(g_sjk_lj + "/" + kept[0]), damaged);
    }

    const QStringList shown = script.texts();
    if (c.menu) {
        ASSERT_FALSE(shown.isEmpty()) << "the question for a backup";
    }
    const QStringList messages = c.menu ? shown.mid(1) : shown;
    if (lost == 0) {
        EXPECT_EQ(messages, c.menu ? QStringList{"数据整理成功！"} : QStringList{});
    } else {
        ASSERT_EQ(messages.size(), 1);
        const QStringList lines = messages[0].split('\r');
        ASSERT_EQ(lines.size(), 4) << messages[0].toStdString();
        EXPECT_EQ(lines[0], "数据库有损坏的页。数据整理已把读得出的数据复制到新的数据库，但下列表里读不出的行已经丢失：");
        EXPECT_EQ(lines[1], QString("    %1：丢失 %2 行，保留 %3 行").arg(c.table).arg(lost).arg(before[c.table].size() - lost));
        EXPECT_EQ(lines[2], "损坏的数据库文件保留为 " + QDir::toNativeSeparators(g_sjk_lj + "/" + kept[0]) + "。");
        EXPECT_EQ(lines[3], "要找回丢失的数据，可以在 系统设置 → “恢复” 中换上备份 " + QDir::toNativeSeparators(backup)
                                + "（2024-03-01 18:00:05 备份）；备份之后的业务要重新录入。");
    }
    expectUsableResult();
}

// 第一页（库头与表结构的根）坏了：做不出能用的库，原库原样
TEST_F(SalvageTest, DamagedFirstPageFailsAndLeavesTheOriginal)
{
    fixtures::damage_page(DamagedPage::FirstPage);
    const QByteArray damaged = fileBytes(mdb);
    QString why;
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
    EXPECT_EQ(byName["counted"].lost, countedLost);
    EXPECT_EQ(byName["counted"].kept, 3000 - countedLost);
    EXPECT_TRUE(byName["plain"].countUnknown);
    EXPECT_FALSE(byName["收款单"].lostRows());
    EXPECT_TRUE(report.lostRows());
    Database salvaged = DBEngine().openDatabase(fresh, false, false, Engine::defaultConnect());
    salvaged.execute("INSERT INTO counted (v) VALUES ('new')");
    EXPECT_EQ(salvaged.lastInsertId(), 3001);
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
        EXPECT_EQ(names[1], names[0].chopped(4) + "_2.mdb");
    }
    EXPECT_NE(names[0], names[1]);
    EXPECT_THROW(keep_damaged_aside(path), DaoError);       // 文件不在
}

// 被杀掉的修复：子进程是本测试程序，修复到给定的一步时 kill -9 自己
TEST(SalvageChild, DISABLED_KilledAtAStep)
{
    g_sjk_lj = qEnvironmentVariable("KORVI_TEST_DATA");
    const auto target = CompactStep(qEnvironmentVariableIntValue("KORVI_TEST_KILL_AT"));
    const std::string journal = (g_sjk_lj + "/korvi_back_c.mdb-journal").toStdString();
    set_compact_observer([&](CompactStep s) {
        if (s != target) return;
        if (s != CompactStep::Salvage) ::raise(SIGKILL);
        // 修复写新库的事务开始了就杀
        std::thread([journal] {
            for (struct stat st;;)
                if (::stat(journal.c_str(), &st) == 0) ::raise(SIGKILL);
        }).detach();
    });
    make_sjzl(false);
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
    const Case cases[] = {
        {"while the copy is written", CompactStep::Salvage, false},
        {"after the check of the copy", CompactStep::SetAside, false},
        {"between the renames", CompactStep::PutInPlace, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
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
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAll().toStdString();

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
            EXPECT_TRUE(make_sjzl(false));       // 下一次照常修复
            EXPECT_EQ(script.shown().size(), 1);
        }
        expectUsableResult();
    }
}

} // namespace
