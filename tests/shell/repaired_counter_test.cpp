// 启动时修复主库，编号表只有的一页坏了（或编号表多了一行）：重建的编号表不发出用过的编号——最新的收款、付款删除了（删除单据）时，
// 坏库或最新备份的编号表还记着它们；说明里说出读了哪些来处、哪些读不出、各个下一个编号与它的来处
#include "common/posting.h"
#include "data/dbfile/dbbackup.h"
#include "data/settings_xtxx.h"
#include "fixtures/damaged_page.h"
#include "platform/folders.h"
#include "shell/startup.h"
#include "shell_fixture.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

// CutShort halves the finished copy, so a backup file exists but its counter table is expected to
// be unreadable; Sound leaves the copy as it was written, and None makes no file.
enum class Backup { None, CutShort, Sound };

struct CounterCase {
    const char* name;
    Backup backup;              // 删除之前做的备份
    bool counterPage;           // 编号表只有的一页坏了（否则编号表读得出，多了一行，坏的是别的表的页）
    bool deleted;               // 收款 100010–100019 与付款 301、302 删除了
    const char* sources;        // 说明里说的来处
    const char* numbers;        // 说明里的下一个编号
    qint64 receipt, payment;    // 修复后记的收款、付款的编号
};

// Twenty receipts counted from 100000 take 100000–100019 and three payments counted from 300 take
// 300–302, so the largest numbers still in the documents give 100020 and 303 as the next ones.
const char* const kNothingDeleted =
    "收款单 100020（现有单据），付款单 303（现有单据），费用支出 1（没有单据），其它收入 1（没有单据），记帐凭证 1（没有单据）";
// With the last ten receipts and the last two payments gone, the largest remaining numbers are
// 100009 and 300. When no readable source remembers more, numbering resumes at 100010 and 301,
// which were already handed out once.
const char* const kDeletedLeftOut =
    "收款单 100010（现有单据），付款单 301（现有单据），费用支出 1（没有单据），其它收入 1（没有单据），记帐凭证 1（没有单据）";

const CounterCase kCounterCases[] = {
    {"backup after the deleted documents", Backup::Sound, true, true,
     "也不小于坏库的索引与最新备份的编号表里的编号；坏库的编号表读不出：备份之后删除了的单据的编号没有留下记录，可能再发出去。",
     "收款单 100020（最新备份的编号表），付款单 303（最新备份的编号表），费用支出 1（没有单据），其它收入 1（没有单据），"
     "记帐凭证 1（没有单据）",
     100020, 303},
    {"backup, nothing deleted", Backup::Sound, true, false,
     "也不小于坏库的索引与最新备份的编号表里的编号；坏库的编号表读不出：备份之后删除了的单据的编号没有留下记录，可能再发出去。",
     kNothingDeleted, 100020, 303},
    {"no backup, nothing deleted", Backup::None, true, false,
     "也不小于坏库的索引里的编号；坏库的编号表读不出，没有备份：删除了的单据的编号没有留下记录，可能再发出去。",
     kNothingDeleted, 100020, 303},
    {"no backup, deleted numbers left without a trace", Backup::None, true, true,
     "也不小于坏库的索引里的编号；坏库的编号表读不出，没有备份：删除了的单据的编号没有留下记录，可能再发出去。",
     kDeletedLeftOut, 100010, 301},
    {"backup cut short", Backup::CutShort, true, true,
     "也不小于坏库的索引里的编号；坏库的编号表读不出，最新备份的编号表读不出：删除了的单据的编号没有留下记录，可能再发出去。",
     kDeletedLeftOut, 100010, 301},
    {"counter read, no backup", Backup::None, false, true, "也不小于坏库的索引与坏库的编号表里的编号；没有备份。",
     "收款单 100020（坏库的编号表），付款单 303（坏库的编号表），费用支出 1（没有单据），其它收入 1（没有单据），记帐凭证 1（没有单据）",
     100020, 303},
    {"counter read, backup cut short", Backup::CutShort, false, true,
     "也不小于坏库的索引与坏库的编号表里的编号；最新备份的编号表读不出。",
     "收款单 100020（坏库的编号表），付款单 303（坏库的编号表），费用支出 1（没有单据），其它收入 1（没有单据），记帐凭证 1（没有单据）",
     100020, 303},
    {"counter and backup read", Backup::Sound, false, false, "也不小于坏库的索引、坏库的编号表与最新备份的编号表里的编号。",
     kNothingDeleted, 100020, 303},
};

struct RepairedCounterTest : shelltest::ShellTest, ::testing::WithParamInterface<CounterCase> {
    // The base class is built first, so dbs already has its program folder when this initializer
    // runs.
    QString folder = platform::joinPath(dbs.dirs().program(), "bak");

    RepairedCounterTest()
    {
        QDir().mkpath(folder);
        // The setting goes straight into the system table, so load_xtxx has to follow before the
        // program's loaded settings can show the backup folder.
        openSys().execute("UPDATE [系统信息] SET [备份数据库路径]=?, [首次运行]=0", {folder});
        load_xtxx();
    }

    // 记一笔收款或付款，给出它的编号
    static qint64 post(bool receipt)
    {
        const QDateTime at(QDate(2024, 2, 1), QTime(9, 0));
        const bool ok = receipt ? add_skd("K1", "客户", "其它", dao::Money::fromInt(1), {}, at, "现金", false, {}, "ADMIN")
                                : add_fkd("G1", "供应商", "其它", dao::Money::fromInt(1), {}, at, "现金", false, {}, "ADMIN");
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // that returns a number.
        EXPECT_TRUE(ok);
        // The number is read back from the row with the largest rowid, taken to be the one just
        // added, so the value is what was really stored and not a prediction.
        return mainScalar(receipt ? "SELECT [收款单编号] FROM [收款单] ORDER BY rowid DESC LIMIT 1"
                                  : "SELECT [付款单编号] FROM [付款单] ORDER BY rowid DESC LIMIT 1")
            .toLong();
    }
};

INSTANTIATE_TEST_SUITE_P(Cases, RepairedCounterTest, ::testing::ValuesIn(kCounterCases), [](const auto& info) {
    // GoogleTest accepts only letters, digits and underscores in these names. "backup, nothing
    // deleted" becomes "backup__nothing_deleted"; two cases whose names differ only in spaces and
    // commas would collide.
    return QString(info.param.name).replace(' ', '_').replace(',', '_').toStdString();
});

TEST_P(RepairedCounterTest, TheRemadeCounterNamesTheSourcesItReadAndHandsOutNoNumberTheyHold)
{
    const CounterCase& c = GetParam();
    mainExec("UPDATE [后台编号表] SET [新收款单编号]=100000, [新付款单编号]=300");
    QSet<qint64> receipts, payments;        // 发出过的编号
    for (int i = 0; i < 20; ++i) receipts << post(true);
    for (int i = 0; i < 3; ++i) payments << post(false);
    ASSERT_EQ(receipts.size(), 20);
    ASSERT_TRUE(receipts.contains(100019) && payments.contains(302));
    // The copy must be made after the posting and before the deletion: its counter table then
    // already stands past the numbers that are about to lose their documents.
    if (c.backup != Backup::None) {
        const QString bak = platform::joinPath(folder, "korvi_back.bak");
        ASSERT_TRUE(backup_database(mainDbPath(), bak));
        if (c.backup == Backup::CutShort) {
            ASSERT_TRUE(QFile::resize(bak, QFileInfo(bak).size() / 2));
        }
    }
    if (c.deleted) {
        // Only document rows are deleted and the counter table is not touched, so the counter can
        // still know numbers that the documents no longer show.
        mainExec("DELETE FROM [收款单] WHERE [收款单编号]>=100010");
        mainExec("DELETE FROM [付款单] WHERE [付款单编号]>=301");
    }
    if (c.counterPage) {
        fixtures::damage_only_page("后台编号表");
    } else {
        // Selecting the table into itself doubles its single row. The table stays readable but has
        // one row too many, while the damage to another table's page still gives the start
        // something to repair.
        mainExec("INSERT INTO [后台编号表] SELECT * FROM [后台编号表]");
        fixtures::damage_only_page("库存动态表");
    }

    ASSERT_TRUE(test_open_main(false));
    const QString said = ui.lastText();
    const QString line = QStringLiteral("    后台编号表：各单据编号接着现有单据的最大编号往下编，") + QString::fromUtf8(c.sources)
                         + QStringLiteral("下一个编号：") + QString::fromUtf8(c.numbers);
    // The message is split at its carriage returns and one whole line must match, so a source too
    // many, a source missing or a different next number fails the case.
    EXPECT_TRUE(said.split('\r').contains(line)) << said.toStdString();

    const qint64 receipt = post(true), payment = post(false);
    EXPECT_EQ(receipt, c.receipt);
    // In the two cases that expect 100010 and 301 a used number does come back, which is why the
    // check against the issued numbers below is limited to the cases expecting 100020.
    EXPECT_EQ(payment, c.payment);
    // 不再发出的编号只在说明说了有记录时有保证
    if (c.receipt == 100020) {
        EXPECT_FALSE(receipts.contains(receipt)) << receipt;
        EXPECT_FALSE(payments.contains(payment)) << payment;
    }
}

} // namespace
