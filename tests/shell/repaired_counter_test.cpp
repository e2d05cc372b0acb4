// 启动时修复主库，编号表只有的一页坏了：重建的编号表不发出用过的编号——最新的收款、付款删除了（删除单据）时，
// 最新备份的编号表还记着它们；说明里说出各个下一个编号与它的来处
#include "common/posting.h"
#include "data/dbfile/dbbackup.h"
#include "data/settings_xtxx.h"
#include "fixtures/damaged_page.h"
#include "platform/folders.h"
#include "shell/startup.h"
#include "shell_fixture.h"
#include <QDir>
#include <QSet>

namespace {

struct CounterCase {
    const char* name;
    bool backup;                // 删除之前做了备份
    bool deleted;               // 收款 100010–100019 与付款 301、302 删除了
    const char* numbers;        // 说明里的下一个编号
};

const CounterCase kCounterCases[] = {
    {"backup after the deleted documents", true, true,
     "收款单 100020（最新备份的编号表），付款单 303（最新备份的编号表），费用支出 1（没有单据），其它收入 1（没有单据），"
     "记帐凭证 1（没有单据）"},
    {"backup, nothing deleted", true, false,
     "收款单 100020（现有单据），付款单 303（现有单据），费用支出 1（没有单据），其它收入 1（没有单据），记帐凭证 1（没有单据）"},
    {"no backup, nothing deleted", false, false,
     "收款单 100020（现有单据），付款单 303（现有单据），费用支出 1（没有单据），其它收入 1（没有单据），记帐凭证 1（没有单据）"},
};

struct RepairedCounterTest : shelltest::ShellTest, ::testing::WithParamInterface<CounterCase> {
    QString folder = platform::joinPath(dbs.dirs().program(), "bak");

    RepairedCounterTest()
    {
        QDir().mkpath(folder);
        openSys().execute("UPDATE [系统信息] SET [备份数据库路径]=?, [首次运行]=0", {folder});
        load_xtxx();
    }

    // 记一笔收款或付款，给出它的编号
    static qint64 post(bool receipt)
    {
        const QDateTime at(QDate(2024, 2, 1), QTime(9, 0));
        const bool ok = receipt ? add_skd("K1", "客户", "其它", dao::Money::fromInt(1), {}, at, "现金", false, {}, "ADMIN")
                                : add_fkd("G1", "供应商", "其它", dao::Money::fromInt(1), {}, at, "现金", false, {}, "ADMIN");
        EXPECT_TRUE(ok);
        return mainScalar(receipt ? "SELECT [收款单编号] FROM [收款单] ORDER BY rowid DESC LIMIT 1"
                                  : "SELECT [付款单编号] FROM [付款单] ORDER BY rowid DESC LIMIT 1")
            .toLong();
    }
};

INSTANTIATE_TEST_SUITE_P(Cases, RepairedCounterTest, ::testing::ValuesIn(kCounterCases), [](const auto& info) {
    return QString(info.param.name).replace(' ', '_').replace(',', '_').toStdString();
});

TEST_P(RepairedCounterTest, TheRemadeCounterHandsOutNoNumberAlreadyUsed)
{
    const CounterCase& c = GetParam();
    mainExec("UPDATE [后台编号表] SET [新收款单编号]=100000, [新付款单编号]=300");
    QSet<qint64> receipts, payments;        // 发出过的编号
    for (int i = 0; i < 20; ++i) receipts << post(true);
    for (int i = 0; i < 3; ++i) payments << post(false);
    ASSERT_EQ(receipts.size(), 20);
    ASSERT_TRUE(receipts.contains(100019) && payments.contains(302));
    if (c.backup) {
        ASSERT_TRUE(backup_database(mainDbPath(), platform::joinPath(folder, "korvi_back.bak")));
    }
    if (c.deleted) {
        mainExec("DELETE FROM [收款单] WHERE [收款单编号]>=100010");
        mainExec("DELETE FROM [付款单] WHERE [付款单编号]>=301");
    }
    fixtures::damage_only_page("后台编号表");

    ASSERT_TRUE(test_open_main(false));
    const QString said = ui.lastText();
    const QString line = QStringLiteral("    后台编号表：各单据编号接着现有单据的最大编号往下编，也不小于坏库与最新备份的编号表里的编号。"
                                        "下一个编号：")
                         + QString::fromUtf8(c.numbers);
    EXPECT_TRUE(said.split('\r').contains(line)) << said.toStdString();

    const qint64 receipt = post(true), payment = post(false);
    EXPECT_FALSE(receipts.contains(receipt)) << receipt;
    EXPECT_FALSE(payments.contains(payment)) << payment;
    EXPECT_EQ(receipt, 100020);
    EXPECT_EQ(payment, 303);
}

} // namespace
