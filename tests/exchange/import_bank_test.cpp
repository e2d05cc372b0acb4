// 两种导入的银行帐户合并：单据收付款用到、文件里没有的帐户，主库有就加上本次的金额，
// 两边都没有而收付了钱就拒绝这个文件（主库与文件都不变），没收付钱就照常导入。
#include "exchange/import_fixture.h"
#include "exchange/load_qtsj_nostock.h"
#include "exchange/load_qtsj_stock.h"
#include <QFile>

namespace {

using dao::Money;

// Runs both import variants over three combinations of account and received money, six imports in
// one fixture whose main database carries over from round to round. Each round resets the 工行
// account, writes a new file under the same name, points its wholesale documents at that account
// and imports it. The sum received is read from the file before the import, because a successful
// import deletes the file.
struct ImportBank : exchangetest::ExchangeTest {
    QString file = dbs.dirs().data() + '/' + fixtures::qtsjName(QStringLiteral("001"), 1);
};

TEST_F(ImportBank, AnAccountOnlyTheDocumentsNameIsTakenFromTheMainDatabaseOrRefusesTheFileInBothVariants)
{
    struct Variant {
        const char* name;
        int (*load)(const QString&);
    } variants[] = {{"front-end stock", load_qtsj_stock}, {"back-office stock", load_qtsj_nostock}};
    struct Case {
        bool inMain;            // 主库有这个帐户（余额 500）
        bool moneyMoved;        // 单据在这个帐户上收了钱
        bool imported;
    } cases[] = {{true, true, true}, {false, true, false}, {false, false, true}};
    // Earlier imports stay in the main database, so each file starts its document numbers 1000
    // further on: 1, 1001, up to 5001.
    int first = 1;
    for (const Variant& v : variants) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << v.name << " inMain=" << c.inMain << " moneyMoved=" << c.moneyMoved);
            exec(QStringLiteral("DELETE FROM [银行帐户] WHERE [名称]='工行'"));
            if (c.inMain) exec(QStringLiteral("INSERT INTO [银行帐户]([编号],[名称],[金额]) VALUES ('09','工行',500)"));
            fixtures::write_qtsj(file, 5,
                                 {.goods = 8, .customers = 3, .suppliers = 2, .warehouses = 2, .tickets = 2,
                                  .wholesale = 3, .purchases = 1, .transfers = 1, .stocktakes = 1,
                                  .linesPerDocument = 2, .renames = 0},
                                 first);
            first += 1000;
            dao::Database f = open(file);
            f.execute(QStringLiteral("UPDATE [批发总表] SET [银行帐户]='工行'"));
            if (!c.moneyMoved) f.execute(QStringLiteral("UPDATE [批发总表] SET [已收款]=0"));
            // Only documents whose state is 有效 count towards the balance, so the sum leaves out
            // the others.
            const Money received = f.scalar(QStringLiteral("SELECT sum([已收款]) FROM [批发总表] WHERE [状态]='有效'")).toMoney();
            // Checks that the generated file really fits the case; a file with no money received
            // would make the refusal case meaningless.
            ASSERT_EQ(!(received == Money()), c.moneyMoved);
            f.close();
            // Taken after the account row is set up, so the comparison shows only what the import
            // did.
            const QStringList before = importtest::contentOf(mainDbPath());
            if (c.imported) {
                ui.answer(ui::vbOK);
                EXPECT_EQ(v.load(file), 0);
                EXPECT_TRUE(ui.lastText().endsWith(QStringLiteral("数据导入成功！"))) << ui.lastText().toStdString();
                EXPECT_FALSE(QFile::exists(file));
                const dao::Value balance = scalar(QStringLiteral("SELECT [金额] FROM [银行帐户] WHERE [名称]='工行'"));
                if (c.inMain)
                    EXPECT_EQ(balance.toMoney(), Money::fromInt(500) + received);
                else
                    EXPECT_TRUE(balance.isNull());
            } else {
                ui.answer(ui::vbYes);
                // The loader returns 0 for a refusal as well, so the message, the remaining file
                // and the unchanged content are what tell the outcomes apart.
                EXPECT_EQ(v.load(file), 0);
                EXPECT_TRUE(ui.lastText().contains(QStringLiteral("银行帐户“工行”"))) << ui.lastText().toStdString();
                EXPECT_TRUE(QFile::exists(file));
                EXPECT_EQ(importtest::contentOf(mainDbPath()), before);
                QFile::remove(file);
            }
        }
    }
}

} // namespace
