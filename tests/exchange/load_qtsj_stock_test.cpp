// 前台有库存时导入前台数据文件：整个导入一个事务；各节的结果；失败时主库与文件都不变。
#include "data/db.h"
#include "data/settings_htxtsz.h"
#include "exchange/import_fixture.h"
#include "exchange/load_qtsj_stock.h"
#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

using dao::Money;

// The fixture writes one data file per test and runs the import that takes stock from the front
// end. Counts must be set before generate(), and sums read from the file before the import, which
// deletes it on success.
struct LoadQtsjStock : exchangetest::ExchangeTest {
    QString file = dbs.dirs().data() + '/' + fixtures::qtsjName(QStringLiteral("001"), 1);
    // The row counts expected in the tests are products of these numbers: 4 tickets of 3 lines
    // give 12 retail rows, 3 wholesale documents give 9 and 2 purchases give 6.
    fixtures::QtsjCounts counts{.goods = 12, .customers = 3, .suppliers = 2, .warehouses = 2, .tickets = 4,
                                .wholesale = 3, .purchases = 2, .transfers = 2, .stocktakes = 1,
                                .linesPerDocument = 3, .renames = 0};

    fixtures::QtsjContents generate(int first = 1)
    {
        return fixtures::write_qtsj(file, 5, counts, first);
    }
    void onFile(const QString& sql, const dao::Params& p = {}) { open(file).execute(sql, p); }
    dao::Value fileScalar(const QString& sql) { return open(file).scalar(sql); }
    Money money(const QString& sql, const dao::Params& p = {}) { return scalar(sql, p).toMoney(); }
    // The check uses contains, not endsWith, because a note about documents in closed months may
    // follow the success text.
    int importExpectingSuccess()
    {
        ui.answer(ui::vbOK);
        const int r = load_qtsj_stock(file);
        EXPECT_TRUE(ui.lastText().contains(QStringLiteral("\r数据导入成功！"))) << ui.lastText().toStdString();
        return r;
    }
};

TEST_F(LoadQtsjStock, ImportsEverySectionInOneRunAndDeletesTheFile)
{
    generate();
    const Money retail = fileScalar(QStringLiteral("SELECT sum([金额]) FROM [零售记录]")).toMoney();
    const Money received = fileScalar(QStringLiteral("SELECT sum([已收款]) FROM [批发总表]")).toMoney();
    const Money paid = fileScalar(QStringLiteral("SELECT sum([已付款]) FROM [进货总表]")).toMoney();
    const Money k1 = fileScalar(QStringLiteral("SELECT sum([合计金额]) FROM [批发总表] WHERE [客户编号]='K0001'")).toMoney();
    exec(QStringLiteral("DELETE FROM [客户信息]"));
    // The code is in lower case on purpose. The file has K0001, and the import must find this row
    // without regard to case instead of adding a second customer.
    exec(QStringLiteral("INSERT INTO [客户信息]([客户编号],[客户],[总金额],[总收款]) VALUES ('k0001','旧名',100,40)"));

    EXPECT_EQ(importExpectingSuccess(), 0);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(rows(QStringLiteral("零售记录")), 12);
    EXPECT_EQ(rows(QStringLiteral("批发明细表")), 9);
    EXPECT_EQ(rows(QStringLiteral("商品信息")), 12);
    // 库存动态：零售 12、转仓 2×3×2、盘点 3、进货 6、批发 9
    EXPECT_EQ(rows(QStringLiteral("库存动态表")), 12 + 12 + 3 + 6 + 9);
    // A transfer writes one movement out and one in for each line, so the quantities cancel. This
    // is also why its 2 documents of 3 lines count as 12 rows.
    EXPECT_EQ(money(QStringLiteral("SELECT sum([数量]) FROM [库存动态表] WHERE [业务]='转仓'")), Money());
    EXPECT_EQ(money(QStringLiteral("SELECT sum([实际金额]) FROM [库存动态表] WHERE [业务]='零售'")), -retail);
    // The largest wholesale quantity being below zero means that all of them are, and the smallest
    // purchase quantity above zero proves the same for goods coming in.
    EXPECT_LT(money(QStringLiteral("SELECT max([数量]) FROM [库存动态表] WHERE [业务]='批发'")), Money());
    EXPECT_GT(money(QStringLiteral("SELECT min([数量]) FROM [库存动态表] WHERE [业务]='进货'")), Money());
    // 收款单：每张小票一张、每张批发单一张；付款单每张进货单一张；号码连续
    EXPECT_EQ(rows(QStringLiteral("收款单")), 4 + 3);
    EXPECT_EQ(rows(QStringLiteral("付款单")), 2);
    // Seven receipts whose numbers span 6 leave no gap, provided no number is used twice.
    EXPECT_EQ(scalar(QStringLiteral("SELECT max([收款单编号])-min([收款单编号]) FROM [收款单]")).toInt(), 6);
    // 现金：零售收的 + 批发收的 − 进货付的（文件里的余额 0 不覆盖）
    EXPECT_EQ(money(QStringLiteral("SELECT [金额] FROM [银行帐户] WHERE [名称]='现金'")), retail + received - paid);
    // 已有的客户：合计按增量，名称按选项不变；编号写法取文件的
    EXPECT_EQ(money(QStringLiteral("SELECT [总金额] FROM [客户信息] WHERE [客户编号]='K0001'")),
              Money::fromInt(100) + k1);
    // Three customers in the file and one already present still make three, because the existing
    // row was matched and updated.
    EXPECT_EQ(rows(QStringLiteral("客户信息")), 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT [客户] FROM [客户信息] WHERE [客户编号]='K0002'")).toString(), "客户2");
    EXPECT_EQ(g_dj_xsd, "0.00");
}

TEST_F(LoadQtsjStock, ADuplicateIsRefusedAndAFileWithoutGoodsIsKept)
{
    generate();
    importExpectingSuccess();
    // The first import removed the file, so it is written again with the same document numbers,
    // which is what makes it a duplicate.
    generate();
    const QStringList before = importtest::contentOf(mainDbPath());
    ui.answer(ui::vbOK);
    EXPECT_EQ(load_qtsj_stock(file), 0);
    EXPECT_TRUE(ui.lastText().contains(QStringLiteral("已导入过"))) << ui.lastText().toStdString();
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(importtest::contentOf(mainDbPath()), before);

    QFile::remove(file);
    // Without goods and documents the import has nothing to take. It returns 0, reports this and
    // keeps the file, unlike a successful run.
    counts.goods = 0;
    counts.tickets = counts.wholesale = counts.purchases = counts.transfers = counts.stocktakes = 0;
    generate(500);
    ui.answer(ui::vbOK);
    EXPECT_EQ(load_qtsj_stock(file), 0);
    EXPECT_TRUE(ui.lastText().contains(QStringLiteral("没有导入任何数据"))) << ui.lastText().toStdString();
    EXPECT_TRUE(QFile::exists(file));
    // The snapshot was taken after the first import, so it covers both refusals: neither the
    // duplicate nor the empty file may alter a single row.
    EXPECT_EQ(importtest::contentOf(mainDbPath()), before);
}

TEST_F(LoadQtsjStock, AFailureLateInTheRunLeavesTheMainDatabaseAndTheFileAsTheyWere)
{
    generate();
    // 最后一节（库存动态）失败，设置一节已改写了 [系统设置]
    exec(QStringLiteral("CREATE TRIGGER [坏行] BEFORE INSERT ON [库存动态表] WHEN NEW.[业务]='坏' "
                        "BEGIN SELECT RAISE(ABORT,'坏行'); END"));
    onFile(QStringLiteral("INSERT INTO [库存动态表]([商品编号],[业务]) VALUES ('X','坏')"));
    // The file carries a different price pattern, so a cache that kept the file's value after the
    // rollback would show up in the last check.
    onFile(QStringLiteral("UPDATE [系统设置] SET [单价小数点]='0.000'"));
    // Loads the cache from the main database first, so that the remembered pattern is the one the
    // tables hold before the import.
    load_xtsz();
    const QString pattern = g_dj_xsd;
    const QStringList mainBefore = importtest::contentOf(mainDbPath());
    const QStringList fileBefore = importtest::contentOf(file);
    // The answer decides only whether the caller goes on: No returns 1 and Yes returns 0. The
    // rollback is the same for both, and the second pass also shows that a failed file can be
    // tried again.
    for (int answer : {ui::vbNo, ui::vbYes}) {
        ui.answer(answer);
        EXPECT_EQ(load_qtsj_stock(file), answer == ui::vbNo ? 1 : 0);
        EXPECT_TRUE(ui.lastText().contains(QStringLiteral("时有误，你要继续导入后续文件吗？")));
        EXPECT_TRUE(ui.lastText().contains(QStringLiteral("err.numer:3314"))) << ui.lastText().toStdString();
        EXPECT_EQ(importtest::contentOf(mainDbPath()), mainBefore);
        EXPECT_EQ(importtest::contentOf(file), fileBefore);
        EXPECT_EQ(g_dj_xsd, pattern);     // 缓存的设置按回滚后的表重新载入
    }
}

TEST_F(LoadQtsjStock, DocumentsBeforeTheCutOffAreLoggedOncePerDocument)
{
    counts.tickets = 2;
    generate();
    // The later month sets the limit, the first moment of 2004. A ticket at 23:59 on 31 December
    // lies before it, while one at midnight on 1 January does not.
    exec(QStringLiteral("INSERT INTO [结帐月份]([结帐月份],[删除]) VALUES ('2003年11月',0),('2003年12月',0)"));
    onFile(QStringLiteral("UPDATE [零售记录] SET [时间]='2003-12-31 23:59:00' WHERE [单据编号]=1"));
    onFile(QStringLiteral("UPDATE [零售记录] SET [时间]='2004-01-01 00:00:00' WHERE [单据编号]=2"));
    onFile(QStringLiteral("UPDATE [出入金记录] SET [时间]='2003-12-01 08:00:00'"));
    // Two rows share number 7 and both are expected in the log, whereas ticket 1 is logged once
    // although it has three lines.
    onFile(QStringLiteral("INSERT INTO [出入金记录]([单据编号],[时间]) VALUES (7,'2003-12-01 08:00:00'),(7,'2003-12-02 08:00:00')"));
    // The other documents are moved past the limit so that only the tickets and the 出入金记录 rows can
    // be logged.
    onFile(QStringLiteral("UPDATE [批发总表] SET [日期]='2004-02-01 00:00:00'"));
    onFile(QStringLiteral("UPDATE [进货总表] SET [日期]='2004-02-01 00:00:00'"));
    onFile(QStringLiteral("UPDATE [转仓单] SET [时间]='2004-02-01 00:00:00'"));
    onFile(QStringLiteral("UPDATE [盘点记录表] SET [盘点时间]='2004-02-01 00:00:00'"));
    importExpectingSuccess();
    EXPECT_EQ(rowsOf(mainDbPath(), QStringLiteral("SELECT [表名],[单据号] FROM [更改导入日期] ORDER BY rowid")),
              (QStringList{"出入金记录|7", "出入金记录|7", "零售记录|1"}));
    // 成功的消息说几张落在已结帐的月份里、结帐前要改日期
    EXPECT_TRUE(ui.lastText().endsWith(QStringLiteral("数据导入成功！\r其中 3 张单据落在已结帐的月份里，下次结帐之前须在“更改单据日期”里"
                                                      "把它们改到未结帐的月份。")))
        << ui.lastText().toStdString();
}

// 早先的导入已记过的单据（同表同单据号）不再记；别的表的同一个单据号不算
TEST_F(LoadQtsjStock, ADocumentLoggedByAnEarlierImportIsNotLoggedAgain)
{
    counts.tickets = 3;
    generate();
    exec(QStringLiteral("INSERT INTO [结帐月份]([结帐月份],[删除]) VALUES ('2003年12月',0)"));
    // The NULL number is there for a reason: in SQL a NOT IN test against a list with a NULL is
    // never true, so a lookup built that way would log nothing at all.
    exec(QStringLiteral("INSERT INTO [更改导入日期]([表名],[单据号],[时间]) VALUES ('零售记录',1,'2003-12-30 00:00:00'),"
                        "('转仓单',2,'2003-12-30 00:00:00'),('零售记录',NULL,'2003-12-30 00:00:00')"));
    onFile(QStringLiteral("UPDATE [零售记录] SET [时间]='2003-12-31 23:59:00'"));
    importExpectingSuccess();
    // Ticket 1 is not repeated. Ticket 2 is added, because the earlier entry with number 2 belongs
    // to 转仓单, and ticket 3 is new.
    EXPECT_EQ(rowsOf(mainDbPath(), QStringLiteral("SELECT [表名],[单据号] FROM [更改导入日期] ORDER BY rowid")),
              (QStringList{"零售记录|1", "转仓单|2", "零售记录|", "零售记录|2", "零售记录|3"}));
}

TEST_F(LoadQtsjStock, OnlyValidDocumentsPostAndAReturnOrANullReturnFlagSetsTheSigns)
{
    counts.tickets = 0;
    counts.transfers = counts.stocktakes = counts.purchases = 0;
    // One line per document means one movement per document, so the result can be read as one row
    // for each posted wholesale document.
    counts.linesPerDocument = 1;
    generate();
    // Document 1 is void and document 2 has no status, so neither posts. Document 3 lacks the
    // return flag and counts as a sale. Document 4, added below, is a valid return.
    onFile(QStringLiteral("UPDATE [批发总表] SET [状态]='作废' WHERE [批发单编号]=1"));
    onFile(QStringLiteral("UPDATE [批发总表] SET [状态]=NULL WHERE [批发单编号]=2"));
    onFile(QStringLiteral("UPDATE [批发总表] SET [退货]=NULL WHERE [批发单编号]=3"));
    onFile(QStringLiteral("INSERT INTO [批发总表]([批发单编号],[客户编号],[日期],[工号],[合计金额],[已收款],[去零],[退货],"
                          "[状态],[单据类型],[银行帐户]) VALUES (4,'K0001','2026-01-05 00:00:00','001',30,30,1.5,1,'有效','销售','现金')"));
    // Goods and warehouse are copied from an existing line, so the return refers to codes that the
    // file knows.
    onFile(QStringLiteral("INSERT INTO [批发明细表]([批发单编号],[商品编号],[仓库],[数量小计],[金额],[成本价]) "
                          "SELECT 4,[商品编号],[仓库],2,30,20 FROM [批发明细表] LIMIT 1"));
    importExpectingSuccess();
    // SQLite yields 1 for a true comparison. The sale has all three values negative because goods
    // leave, and the return has none negative because they come back.
    EXPECT_EQ(rowsOf(mainDbPath(), QStringLiteral("SELECT [单据编号],[数量]<0,[金额]<0,[实际金额]<0 FROM [库存动态表] ORDER BY rowid")),
              (QStringList{"3|1|1|1", "4|0|0|0"}));
    EXPECT_EQ(rowsOf(mainDbPath(), QStringLiteral("SELECT [单据号],[收款金额] FROM [收款单] ORDER BY [收款单编号]")).size(), 2);
    // Only the return carries a rounding amount. The two documents that do not post leave neither
    // a receipt nor a rounding row.
    EXPECT_EQ(rowsOf(mainDbPath(), QStringLiteral("SELECT [单据编号],[去零金额] FROM [去零记录]")), QStringList{"4|1.5"});
}

// 小票的收款单按单据编号的次序；编号列没有类型时文字照原样存着，同一个数的文字与整数是两张小票，文字排在数之后
TEST_F(LoadQtsjStock, RetailReceiptsFollowTheStoredTicketNumbersEvenWhenSomeAreText)
{
    generate();
    onFile(QStringLiteral("ALTER TABLE [零售记录] RENAME TO [零售记录_旧]"));
    // SQLite rewrites the stored CREATE statement when a table is renamed, so the old table's
    // text, with the name put back, recreates the same columns.
    QString create = fileScalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name='零售记录_旧'")).toString();
    create.replace(QStringLiteral("零售记录_旧"), QStringLiteral("零售记录"));
    // If the column were declared differently, the replacement below would do nothing and the
    // numbers would stay integers without notice.
    ASSERT_TRUE(create.contains(QStringLiteral("[单据编号] INTEGER"))) << create.toStdString();
    create.replace(QStringLiteral("[单据编号] INTEGER"), QStringLiteral("[单据编号]"));
    onFile(create);
    onFile(QStringLiteral("INSERT INTO [零售记录] SELECT * FROM [零售记录_旧] ORDER BY rowid"));
    onFile(QStringLiteral("DROP TABLE [零售记录_旧]"));
    // The column must have no type for this: an INTEGER column would turn the text '2 ' back into
    // the number 2. The first line of ticket 2 stays a number and its other two lines become text.
    onFile(QStringLiteral("UPDATE [零售记录] SET [单据编号]='2 ' WHERE [单据编号]=2 AND rowid>(SELECT min(rowid) FROM [零售记录] "
                          "WHERE [单据编号]=2)"));
    importExpectingSuccess();
    // SQLite sorts numbers before text, so the text ticket comes fifth, after ticket 4. Its
    // receipt shows 2 again, without the space.
    EXPECT_EQ(rowsOf(mainDbPath(), QStringLiteral("SELECT [单据号] FROM [收款单] WHERE [单位类型]='零售' ORDER BY [收款单编号]")),
              (QStringList{"1", "2", "3", "4", "2"}));
}

TEST_F(LoadQtsjStock, ALineWithoutItsHeaderOrAFailedPostingFailsTheRun)
{
    generate();
    const QStringList mainBefore = importtest::contentOf(mainDbPath());
    // No purchase header has number 77. The run must fail and name the document, not import a line
    // that belongs to nothing.
    onFile(QStringLiteral("INSERT INTO [进货明细表]([进货单编号],[商品编号],[分发仓库],[数量小计],[金额]) VALUES (77,'X','Y',1,1)"));
    ui.answer(ui::vbYes);
    EXPECT_EQ(load_qtsj_stock(file), 0);
    EXPECT_TRUE(ui.lastText().contains(QStringLiteral("单据 77"))) << ui.lastText().toStdString();
    EXPECT_EQ(importtest::contentOf(mainDbPath()), mainBefore);

    // The stray line is removed so that the second half can fail only through the trigger.
    onFile(QStringLiteral("DELETE FROM [进货明细表] WHERE [进货单编号]=77"));
    // Every wholesale document gets a rounding amount, so several rows are waiting to be written
    // when one of them is rejected. The message must still name the right one.
    onFile(QStringLiteral("UPDATE [批发总表] SET [去零]=0.5"));
    // 第二张批发单的去零写不进（它的行与别的单据的攒在一起写）：消息说出这一张
    const int second = fileScalar(QStringLiteral("SELECT [批发单编号] FROM [批发总表] ORDER BY [批发单编号] LIMIT 1 OFFSET 1")).toInt();
    exec(QStringLiteral("CREATE TRIGGER [拒绝] BEFORE INSERT ON [去零记录] WHEN NEW.[单据编号]=%1 "
                        "BEGIN SELECT RAISE(ABORT,'不许'); END").arg(second));
    ui.answer(ui::vbOK).answer(ui::vbYes);                  // 写不进的消息，然后导入的问题
    EXPECT_EQ(load_qtsj_stock(file), 0);
    EXPECT_TRUE(ui.lastText().contains(QStringLiteral("批发总表 %1 的收付款或去零未能记帐").arg(second)))
        << ui.lastText().toStdString();
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(rows(QStringLiteral("批发总表")), 0);
}

TEST_F(LoadQtsjStock, PartnersTheFileDropsAreKeptWhileUsedAndBankBalancesMoveOnlyByTheRun)
{
    generate();
    exec(QStringLiteral("DELETE FROM [客户信息]"));
    // Neither customer is in the file. OLD1 owes 50 and is kept with 使用 set to 0, while OLD2 has
    // no balance or dealings and is deleted.
    exec(QStringLiteral("INSERT INTO [客户信息]([客户编号],[客户],[总金额]) VALUES ('OLD1','有欠款',50),('OLD2','无往来',0)"));
    exec(QStringLiteral("INSERT INTO [银行帐户]([编号],[名称],[金额]) VALUES ('09','工行',500)"));
    exec(QStringLiteral("DELETE FROM [银行帐户] WHERE [名称]='现金'"));
    exec(QStringLiteral("INSERT INTO [银行帐户]([编号],[名称],[金额]) VALUES ('00','现金',1000)"));
    // The balance in the file must not reach the main database. Cash has to end at 1000 plus the
    // money of this run, not at 300 or 7.
    onFile(QStringLiteral("UPDATE [银行帐户] SET [金额]=300"));
    onFile(QStringLiteral("INSERT INTO [银行帐户]([编号],[名称],[金额]) VALUES ('01b','现金',7)"));   // 同名两行：金额只加一次
    // A second row with the same customer code would double the customer's total if the amounts
    // were added once per row. The expected value is a single k1.
    onFile(QStringLiteral("INSERT INTO [客户信息]([客户],[客户编号]) VALUES ('重复','K0001')"));
    onFile(QStringLiteral("INSERT INTO [类别]([类别],[类别编号],[类别层次],[项目]) VALUES ('文件的科目','9',1,'会计科目')"));
    exec(QStringLiteral("INSERT INTO [类别]([类别],[类别编号],[类别层次],[项目]) VALUES ('后台科目','1',1,'会计科目')"));
    const Money run = fileScalar(QStringLiteral("SELECT sum([金额]) FROM [零售记录]")).toMoney()
        + fileScalar(QStringLiteral("SELECT sum([已收款]) FROM [批发总表]")).toMoney()
        - fileScalar(QStringLiteral("SELECT sum([已付款]) FROM [进货总表]")).toMoney();
    const Money k1 = fileScalar(QStringLiteral("SELECT sum([合计金额]) FROM [批发总表] WHERE [客户编号]='K0001'")).toMoney();
    importExpectingSuccess();
    EXPECT_EQ(money(QStringLiteral("SELECT [金额] FROM [银行帐户] WHERE [名称]='现金'")), Money::fromInt(1000) + run);
    // This account is absent from the file and took no payment, so it must be neither deleted nor
    // altered.
    EXPECT_EQ(money(QStringLiteral("SELECT [金额] FROM [银行帐户] WHERE [名称]='工行'")), Money::fromInt(500));
    EXPECT_EQ(money(QStringLiteral("SELECT [总金额] FROM [客户信息] WHERE [客户编号]='K0001'")), k1);
    EXPECT_EQ(rowsOf(mainDbPath(), QStringLiteral("SELECT [客户编号],[使用] FROM [客户信息] WHERE [客户编号] LIKE 'OLD%'")),
              QStringList{"OLD1|0"});
    // Account subjects belong to the main database: its own entry survives and the one from the
    // file is not taken over.
    EXPECT_EQ(rowsOf(mainDbPath(), QStringLiteral("SELECT [类别] FROM [类别] WHERE [项目]='会计科目'")),
              QStringList{"后台科目"});
}

// 文件夹只许添加（chattr +a）：提交之后删不掉文件，报“已导入、文件未删”，不是导入失败
TEST_F(LoadQtsjStock, AFileThatCannotBeDeletedAfterTheCommitIsReportedAsImportedNotAsAFailure)
{
    // The attribute is set on a folder of its own, so the main database and the other test data
    // can still be changed and deleted.
    const QString folder = dbs.dirs().data() + QStringLiteral("/只许添加");
    QDir().mkpath(folder);
    file = folder + '/' + fixtures::qtsjName(QStringLiteral("001"), 1);
    generate();
    // Setting the attribute needs special rights and a file system that supports it. Where either
    // is lacking, the test is skipped, since the deletion would simply succeed.
    if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+a"), folder}) != 0)
        GTEST_SKIP() << "chattr +a is not available here";
    ui.answer(ui::vbOK);
    const int result = load_qtsj_stock(file);
    // The attribute is taken off before the checks, because a folder that allows only additions
    // could not be cleaned up afterwards.
    QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-a"), folder});
    EXPECT_EQ(result, 0);
    // The whole list of messages is compared, so neither the success text nor the question about
    // further files may appear beside this one.
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("文件：") + file + '\r'
                                      + QStringLiteral("数据已导入，但文件未能删除，请手工删除此文件。")});
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(rows(QStringLiteral("零售记录")), 12);
    EXPECT_EQ(rows(QStringLiteral("收款单")), 4 + 3);
}

TEST_F(LoadQtsjStock, AChainedRenameInTheFileReachesTheLastCodeBeforeTheDocumentsAreImported)
{
    generate();
    // 主库里旧单据用着 A；文件先把 A 改成 B，再把 B 改成文件里的 SP00001
    exec(QStringLiteral("INSERT INTO [库存动态表]([商品编号],[数量],[业务],[单据编号]) VALUES ('A',5,'进货',1)"));
    onFile(QStringLiteral("INSERT INTO [更改记录表]([项目],[原编号],[新编号]) VALUES ('商品','A','B'),('商品','B','SP00001')"));
    importExpectingSuccess();
    // Neither the first code nor the one in between may remain. Applying only the first rename
    // would leave the row at B.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM [库存动态表] WHERE [商品编号] IN ('A','B')")).toInt(), 0);
    EXPECT_EQ(rowsOf(mainDbPath(), QStringLiteral("SELECT [商品编号] FROM [库存动态表] WHERE [仓库] IS NULL")),
              QStringList{"SP00001"});
    EXPECT_EQ(rows(QStringLiteral("零售记录")), 12);       // 文件的单据照常导入
}

} // namespace
