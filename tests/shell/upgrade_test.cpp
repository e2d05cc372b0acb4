// 升级步骤：旧结构的库补齐字段与起始值，再升级一次什么也不变；补到一半的库补完；失败都报告；
// 批发的实际金额对上各自的明细行
#include "data/kjkm_builtin.h"
#include "data/required_fields.h"
#include "data/schema.h"
#include "fixtures/lockholder.h"
#include "fixtures/older_version.h"
#include "fixtures/realscreen.h"
#include "shell/frmmain.h"
#include "shell/frmsoft_update.h"
#include "shell/procedures.h"
#include "shell/upgrade.h"
#include "shell_fixture.h"
#include <QDir>
#include <QHash>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QRegularExpression>

namespace {

using shelltest::ShellTest;

// Builds databases with an older structure, runs the upgrade steps on them in this process and
// compares the stored values, the messages and the results returned. The fixture supplies the old
// files and a flat text dump of what the upgrade writes, so one list comparison covers the first
// run and shows that a second run changes nothing. Other tests call single steps, block or break
// one, or run the two startup checks, which must report what is lacking without touching the
// files. The system database is upgraded before the main one throughout, and connections are
// closed in inner blocks before files are compared or upgraded.
struct UpgradeTest : ShellTest {
    int templateTables = 0;

    UpgradeTest()
    {
        // Replaces the real procedure with a counter, so a test can tell that the upgrade called
        // it without needing what it would make.
        shell::registerProcedure(QStringLiteral("make_prn_mbb"), [this] { ++templateTables; });
    }

    // 不以 /u 启动时的两次检查，按启动的次序
    static bool startFindsComplete() { return upgrade_sys_found_complete() && upgrade_main_found_complete(); }

    static void drop(bool sys, const QString& table, const QStringList& fields)
    {
        // One statement per field, because SQLite's ALTER TABLE drops a single column at a time.
        for (const QString& f : fields) {
            const QString sql = QStringLiteral("ALTER TABLE [%1] DROP COLUMN [%2]").arg(table, f);
            sys ? sysExec(sql) : mainExec(sql);
        }
    }

    // 旧版本的库：缺这些字段与行；[转仓单] 已有机器编号（上次升级做到一半）
    void makeOldFiles()
    {
        {
            dao::Database sys = openSys();
            fixtures::make_older_sys(sys);
        }
        // Leaves the print settings without their 序号 row, so the upgrade has a row to add as well
        // as fields.
        sysExec("DELETE FROM [转仓单打印设置] WHERE [项目]='序号'");
        {
            dao::Database db = openMain();
            fixtures::make_older_main(db);
        }
        // This field exists before the upgrade while its sister tables lack it. The step has to
        // pass over it and still do the others, and the stored 07 must not become the starting
        // value 01.
        mainExec("ALTER TABLE [转仓单] ADD COLUMN [机器编号] TEXT COLLATE NOCASE");
        mainExec("CREATE UNIQUE INDEX [员工信息_工号] ON [员工信息] ([工号])");

        mainExec("INSERT INTO [结帐月份] ([结帐月份]) VALUES ('2020年01月')");
        // 零售记录 is listed twice to get two blank rows. With the three ticket rows below and one row
        // in 出入金记录 that makes the six default times in the expected list.
        for (const char* t : {"零售记录", "零售记录", "出入金记录", "盘点记录表", "借进出单", "存货调价单", "获赠赠送单"})
            mainExec(QStringLiteral("INSERT INTO [%1] DEFAULT VALUES").arg(t));
        mainExec("INSERT INTO [转仓单] ([机器编号]) VALUES ('07')");
        // 零售单 5 两行（01 号机），另一台机器的同号单据一行
        const char* tickets = "INSERT INTO [零售记录] ([单据编号],[机器编号],[金额]) VALUES (?,?,?)";
        // Totals are per ticket and machine: 12.5 + 7.25 = 19.75 goes on both rows of machine 01,
        // while machine 02 keeps 3 although its ticket number is also 5.
        mainExec(tickets, {5, "01", 12.5});
        mainExec(tickets, {5, "01", 7.25});
        mainExec(tickets, {5, "02", 3.0});
        // B goes in before A so that numbering by row order (1B, 2A) can be told from numbering by
        // product code.
        mainExec("INSERT INTO [kv批发单价] ([商品编号]) VALUES ('B')");
        mainExec("INSERT INTO [kv批发单价] ([商品编号]) VALUES ('A')");

        // 批发单 1：同一商品两行（不同仓库与数量）；批发单 2 是退货
        const char* lines = "INSERT INTO [批发明细表] ([批发单编号],[商品编号],[仓库],[数量小计],[金额]) VALUES (?,?,?,?,?)";
        mainExec(lines, {1, "G1", "C1", 2, 20.0});
        mainExec(lines, {1, "G1", "C2", 3, 45.0});
        mainExec(lines, {1, "G2", "C1", 1, 5.5});
        // Lower-case g1 here against G1 in the stock movement: the match has to ignore case, or
        // the return would get no amount.
        mainExec(lines, {2, "g1", "C1", 1, 10.0});
        const char* moves = "INSERT INTO [库存动态表] ([单据编号],[商品编号],[仓库],[数量],[业务]) VALUES (?,?,?,?,?)";
        // The movements are in a different order from the detail lines, so pairing by position
        // would fail. The C2 row with -3 must find the line of 3 and get -45, and the C1 row with
        // -2 must get -20.
        mainExec(moves, {1, "G1", "C2", -3, "批发"});
        mainExec(moves, {1, "G1", "C1", -2, "批发"});
        mainExec(moves, {1, "G2", "C1", -1, "批发"});
        mainExec(moves, {2, "G1", "C1", 1, "批发"});
        mainExec(moves, {3, "G9", "C1", -1, "批发"});   // 明细已没有
        // Same document number, product and warehouse as a wholesale line but another kind of
        // business, so its amount must stay Null.
        mainExec(moves, {1, "G1", "C1", 5, "进货"});
    }

    // 升级写下的全部值，一行一项
    static QStringList upgradedValues()
    {
        QStringList out;
        // Opens a fresh connection for each query and adds one line per record, fields joined by a
        // bar. Null is written out as a word so that it differs from an empty string.
        auto col = [&](bool sys, const QString& sql) {
            dao::Database db = sys ? openSys() : openMain();
            dao::Recordset rs = db.openRecordset(sql, dao::dbOpenSnapshot);
            for (; !rs.eof(); rs.moveNext()) {
                QStringList row;
                for (int i = 0; i < rs.fieldCount(); ++i) row << (rs.field(i).isNull() ? "Null" : rs.field(i).toString());
                out << row.join('|');
            }
        };
        col(true, "SELECT [备份方式],[复制书籍信息类型],[公告信息1],[公告信息2],[公告信息3] FROM [系统信息]");
        // Counting the row rather than reading it also catches a second run that adds it again.
        col(true, "SELECT count(*) FROM [转仓单打印设置] WHERE [项目]='序号' AND [单据名称]='转 仓 单' AND [行打顺序]=23");
        col(false, "SELECT [数据传送方式],[ftp服务器],[ftp端口] FROM [后台系统设置]");
        col(false, "SELECT [数据传送方式],[零售更改单价],[条码称识别码],[条码称编号位数],[条码称金额位数],[条码称取值] FROM [系统设置]");
        col(false, "SELECT [年结存] FROM [结帐月份]");
        col(false, "SELECT [时间time] FROM [零售记录] UNION ALL SELECT [时间time] FROM [出入金记录]");
        for (const char* t : {"盘点记录表", "借进出单", "转仓单", "存货调价单", "获赠赠送单"})
            col(false, QStringLiteral("SELECT '%1', [机器编号] FROM [%1]").arg(t));
        col(false, "SELECT [实际金额] FROM [库存动态表] ORDER BY rowid");
        // Leaves out the two blank rows, which have no ticket number to total by.
        col(false, "SELECT [单据编号], [合计金额] FROM [零售记录] WHERE [单据编号] IS NOT NULL");
        // The inner query fixes the order before the ids are joined into one line.
        col(false, "SELECT group_concat([id]) FROM (SELECT [id] FROM [库存动态表] ORDER BY rowid)");
        col(false, "SELECT group_concat([id] || [商品编号]) FROM (SELECT * FROM [kv批发单价] ORDER BY rowid)");
        col(false, "SELECT [id] FROM [转仓单]");
        // A bare count over three tables: an index lost while a table gains its id shows up as a
        // number below 8.
        col(false, "SELECT count(*) FROM sqlite_master WHERE type='index' AND tbl_name IN ('库存动态表','转仓单','kv批发单价')");
        col(false, "SELECT group_concat(name) FROM (SELECT name FROM sqlite_master WHERE type='index' AND tbl_name='库存动态表' "
                   "ORDER BY name)");
        col(false, "SELECT group_concat(name) FROM (SELECT name FROM sqlite_master WHERE type='index' "
                   "AND name IN ('批发总表_期初','进货总表_期初','收款单_期初建帐') ORDER BY name)");
        // The pattern catches both the table and its index, since the index name begins with the
        // table name.
        col(false, "SELECT group_concat(name) FROM (SELECT name FROM sqlite_master WHERE name LIKE '导入文件记录%' ORDER BY name)");
        return out;
    }
};

TEST_F(UpgradeTest, OldFilesAreBroughtUpToDateAndASecondRunChangesNothing)
{
    // Both upgrades have to finish without a single message, even though one table is already half
    // upgraded.
    makeOldFiles();
    upgrade_sys_db();
    upgrade_main_db();
    EXPECT_EQ(ui.texts(), QStringList());
    EXPECT_EQ(templateTables, 1);

    const QStringList expected{
        "覆盖|本地|||",
        "1",
        "1|Null|Null",
        "1|0|0|6|5|0",
        "Null",
        "1899-12-30 00:00:00", "1899-12-30 00:00:00", "1899-12-30 00:00:00", "1899-12-30 00:00:00",
        "1899-12-30 00:00:00", "1899-12-30 00:00:00",
        "盘点记录表|01", "借进出单|01", "转仓单|07", "存货调价单|01", "获赠赠送单|01",
        // 每行对上自己的明细：仓库与数量相同的那一行；退货为正；没有明细的留空；不是批发的不动
        "-45", "-20", "-5.5", "10", "Null", "Null",
        // 零售单的合计金额按单据与收款机合计；旧行按原来的顺序编号；索引都还在
        "5|19.75", "5|19.75", "5|3",
        "1,2,3,4,5,6", "1B,2A", "1", "8",
        // 按商品读动态的索引换成连同仓库、数量、金额的
        "库存动态表_单据编号,库存动态表_商品编号_日期_仓库_数量_金额,库存动态表_日期,库存动态表_期初建帐",
        "批发总表_期初,收款单_期初建帐,进货总表_期初",
        // 导入时才建的表连同它的索引
        "导入文件记录,导入文件记录_文件摘要",
    };
    EXPECT_EQ(upgradedValues(), expected);
    EXPECT_EQ(required_fields::problems("main", openMain().raw()), QStringList());
    EXPECT_EQ(required_fields::problems("sys", openSys().raw()), QStringList());

    // 再升级一次：没有消息，什么也不变，序号行仍只有一行
    mainExec("UPDATE [系统设置] SET [零售更改单价]=1");
    upgrade_sys_db();
    upgrade_main_db();
    EXPECT_EQ(ui.texts(), QStringList());
    QStringList again = expected;
    // Entry 3 is the 系统设置 line, and its second value was set to 1 before the second run. It must
    // stay 1: a field that already exists must not get its starting value of 0 again.
    again[3] = "1|1|0|6|5|0";
    EXPECT_EQ(upgradedValues(), again);
}

// 旧版本的库（缺升级补的全部字段、索引是旧的、没有导入时才建的表）通过定义与表的检查（恢复旧的备份），升级之后也通过；
// 升级补的字段正是检查允许缺的那些
TEST_F(UpgradeTest, OlderFilesPassTheDefinitionCheckBeforeAndAfterTheUpgrade)
{
    // Joins the findings for both databases, so an empty list means neither has an object that
    // differs from its definition.
    auto redefined = [] {
        dao::Database main = openMain(), sys = openSys();
        return schema::redefinedObjects(main, "main") + schema::redefinedObjects(sys, "sys");
    };
    {
        dao::Database main = openMain(), sys = openSys();
        fixtures::make_older_sys(sys);
        fixtures::make_older_main(main);
        // Ties the old fixtures to the list of later fields: if a field is added to that list but
        // the fixture still has it, this fails and names it.
        for (const schema::LaterField& f : schema::laterFields())
            EXPECT_FALSE((f.database == "sys" ? sys : main).fieldExists(f.table, f.field))
                << f.table.toStdString() << " " << f.field.toStdString();
    }
    EXPECT_EQ(redefined(), QStringList());
    {
        dao::Database main = openMain();
        EXPECT_NO_THROW(schema::checkProgramTables(main, "main")) << "tables made on demand may be missing";
    }
    upgrade_sys_db();
    upgrade_main_db();
    EXPECT_EQ(ui.texts(), QStringList());
    EXPECT_EQ(redefined(), QStringList());
}

// 一步没做成（另一台电脑开着主数据库）：说它的 "ERR:" 消息，停在这一步，给出它；下一次升级补完
TEST_F(UpgradeTest, AFailedStepStopsTheUpgradeAndTheNextRunCompletes)
{
    makeOldFiles();
    // With a wait of 50 ms the locked step fails quickly. The setting belongs to the shared
    // engine, so it is put back to 3000 ms once the lock is gone.
    dao::DBEngine().setBusyTimeout(50);
    ui.expectBox("ERR:");
    {
        fixtures::LockHolder other(mainDbPath());   // 另一台电脑开着主数据库
        // The return value names the step that failed, while an empty string means the upgrade got
        // through. The lock ends with this block, which lets the later run succeed.
        EXPECT_EQ(upgrade_main_db(), "add_zd_ftp（数据传送方式与 ftp 字段）");
    }
    dao::DBEngine().setBusyTimeout(3000);
    ASSERT_EQ(ui.shown().size(), 1);
    const ui::Prompt& p = ui.shown().front();
    EXPECT_TRUE(p.text.startsWith("ERR:") && p.text.contains("\rerr.numer:")) << p.text.toStdString();
    EXPECT_EQ(p.style, ui::vbCritical);
    // The failed step must leave no field behind, because a field already present would be taken
    // as done by the next run.
    EXPECT_FALSE(openMain().fieldExists("后台系统设置", "数据传送方式"));

    ui.clear();
    EXPECT_EQ(upgrade_main_db(), QString());
    EXPECT_EQ(ui.texts(), QStringList());
    // The first stock row gets its amount in a later step than the one that failed, so -45 shows
    // that the run went past it to the end.
    EXPECT_EQ(mainScalar("SELECT [实际金额] FROM [库存动态表] ORDER BY rowid").toDouble(), -45.0);
}

// 旧库里同一个工号有两行（不分大小写）：不建唯一索引，列出它，一行也不删；改正之后建上
TEST_F(UpgradeTest, StaffNumberKeyIsAddedOnlyOnceNoNumberIsTakenTwice)
{
    mainExec("DROP INDEX [员工信息_工号]");
    // The two numbers differ only in case, which a case-insensitive unique index would refuse.
    // With the staff row already present the table holds three rows.
    mainExec("INSERT INTO [员工信息]([工号],[姓名],[密码],[权限]) VALUES ('c1','甲','x',':'),('C1','乙','x',':')");
    const QString hasKey = "SELECT count(*) FROM sqlite_master WHERE type='index' AND name='员工信息_工号'";
    ui.expectBox("ERR:");
    EXPECT_EQ(add_sy_yggh(), 0);
    // Ignores case because either spelling may be the one named in the message.
    EXPECT_TRUE(ui.lastText().contains("“C1”", Qt::CaseInsensitive)) << ui.lastText().toStdString();
    EXPECT_EQ(mainScalar("SELECT count(*) FROM [员工信息]").toLong(), 3);
    EXPECT_EQ(mainScalar(hasKey).toLong(), 0);
    // 整个升级不停在这一步：库照样能用，后面的步骤照做
    mainExec("DROP INDEX [收款单_期初建帐]");
    // An index from a later step was dropped just above; finding it again after the run proves
    // that the upgrade went on past the duplicate staff number.
    ui.clear();
    ui.expectBox("ERR:");
    // Empty although a message was shown: unlike other failed steps, this one is reported but does
    // not stop the upgrade.
    EXPECT_EQ(upgrade_main_db(), QString());
    EXPECT_EQ(ui.texts().size(), 1);
    EXPECT_EQ(mainScalar("SELECT count(*) FROM sqlite_master WHERE name='收款单_期初建帐'").toInt(), 1);

    // With c1 and C2 the numbers are distinct, so the same call now returns 1 and builds the index
    // without losing a row.
    mainExec("UPDATE [员工信息] SET [工号]='C2' WHERE [姓名]='乙'");
    EXPECT_EQ(add_sy_yggh(), 1);
    EXPECT_EQ(mainScalar(hasKey).toLong(), 1);
    EXPECT_EQ(mainScalar("SELECT count(*) FROM [员工信息]").toLong(), 3);
}

TEST_F(UpgradeTest, AFieldWhoseStartingValueCannotBeWrittenIsNotLeftBehind)
{
    drop(false, "系统设置", {"零售更改单价"});
    // Without a settings row the new field has nowhere to put its starting value, which gives
    // error 3021. The field itself must go too, or the next run would find it and skip the value.
    mainExec("DELETE FROM [系统设置]");
    ui.expectBox("ERR:无当前记录。");
    EXPECT_EQ(add_zd_lsggdj(), 0);
    EXPECT_EQ(ui.texts(), QStringList{"ERR:无当前记录。\rerr.numer:3021"});
    EXPECT_FALSE(openMain().fieldExists("系统设置", "零售更改单价"));
}

// 科目表：编号:层次:名称:在用，按 id
QStringList chartRows()
{
    // Sorting by id makes the list show the order of the tree as stored, so an account added in
    // the wrong place fails the comparison. A row reads like K1:2:固定资产:1.
    QStringList out;
    dao::Recordset rs = openMain().openRecordset(
        "SELECT [类别编号],[类别层次],[类别],[类别使用] FROM [类别] WHERE [项目]='会计科目' ORDER BY [id]", dao::dbOpenSnapshot);
    for (; !rs.eof(); rs.moveNext())
        out << QStringList{rs.field(0).toString(), rs.field(1).toString(), rs.field(2).toString(), rs.field(3).toString()}
                   .join(':');
    return out;
}

TEST_F(UpgradeTest, AnOlderChartGetsTheMissingBuiltInAccountsInTheirPlaces)
{
    // 旧的科目表：自己加的科目在用；缺现金、借出商品、借入商品、本年利润、整个支出类与两个分支；
    // 银行帐户科目只有工行
    mainExec("INSERT INTO [类别]([类别],[类别编号],[类别使用],[类别层次],[项目]) VALUES "
             "('资产类','__资产类',1,1,'会计科目'),('全部银行存款合计','__全部银行存款合计',1,2,'会计科目'),"
             "('工行','__工行',1,3,'会计科目'),('应收款合计','__应收款合计',0,2,'会计科目'),"
             "('库存商品总值合计','__库存商品总值合计',0,2,'会计科目'),('固定资产','K1',1,2,'会计科目'),"
             "('待摊费用','__待摊费用',0,2,'会计科目'),"
             "('负债类','__负债类',0,1,'会计科目'),('应付款合计','__应付款合计',0,2,'会计科目'),('短期借款','K2',0,2,'会计科目'),"
             "('权益类','__权益类',0,1,'会计科目'),('实收资本','K3',0,2,'会计科目'),"
             "('收入类','__收入类',0,1,'会计科目'),('销售收入','__销售收入',1,2,'会计科目'),"
             "('商品报溢收入','__商品报溢收入',0,2,'会计科目'),('商品获赠收入','__商品获赠收入',0,2,'会计科目'),"
             "('去零金额_采购','__去零金额_采购',0,2,'会计科目'),('成本调价收入','__成本调价收入',0,2,'会计科目'),"
             "('利息','K4',0,2,'会计科目')");
    // Nineteen chart rows were inserted before this one, so it gets id 20, right in the range the
    // chart grows through from 19 to 33 rows.
    mainExec("INSERT INTO [类别]([类别],[类别编号],[类别层次],[项目]) VALUES ('食品','F1',1,'商品')");
    // 建行 has no account yet and must appear at level 3 behind 工行. 现金 is also in the bank list but
    // must appear only once, as the level 2 account.
    mainExec("INSERT INTO [银行帐户]([编号],[名称]) VALUES ('1','现金'),('2','工行'),('3','建行')");
    EXPECT_EQ(add_kjkm_nj(), 1);
    const QStringList expected{
        "__资产类:1:资产类:1", "__现金:2:现金:0", "__全部银行存款合计:2:全部银行存款合计:1", "__工行:3:工行:1",
        "__建行:3:建行:0", "__应收款合计:2:应收款合计:0", "__库存商品总值合计:2:库存商品总值合计:0",
        "__借出商品:2:借出商品:0", "K1:2:固定资产:1", "__待摊费用:2:待摊费用:0",
        "__负债类:1:负债类:0", "__应付款合计:2:应付款合计:0", "__借入商品:2:借入商品:0", "K2:2:短期借款:0",
        "__权益类:1:权益类:0", "__本年利润:2:本年利润:0", "K3:2:实收资本:0",
        "__收入类:1:收入类:0", "__销售收入:2:销售收入:1", "__商品报溢收入:2:商品报溢收入:0",
        "__商品获赠收入:2:商品获赠收入:0", "__去零金额_采购:2:去零金额_采购:0", "__成本调价收入:2:成本调价收入:0",
        "__其它收入:2:其它收入:0", "__调帐收入:3:调帐收入:0", "K4:2:利息:0",
        "__支出类:1:支出类:0", "__销售成本:2:销售成本:0", "__商品报损:2:商品报损:0", "__商品赠出:2:商品赠出:0",
        "__去零金额_销售:2:去零金额_销售:0", "__费用合计:2:费用合计:0", "__调帐亏损:3:调帐亏损:0"};
    // Accounts already there keep their number and in-use flag, the shop's own ones such as K1
    // included, while each added account starts with 0.
    EXPECT_EQ(chartRows(), expected);
    EXPECT_EQ(mainScalar("SELECT [id] FROM [类别] WHERE [项目]='商品'").toInt(), 20);   // 别的树不动

    // 再升级一次什么也不变（id 也不变）
    const QString ids = mainScalar("SELECT group_concat([id]) FROM [类别]").toString();
    // A complete chart must be recognised and left alone. Comparing the ids as well catches a run
    // that renumbers the rows into the same visible order.
    EXPECT_EQ(add_kjkm_nj(), 1);
    EXPECT_EQ(chartRows(), expected);
    EXPECT_EQ(mainScalar("SELECT group_concat([id]) FROM [类别]").toString(), ids);
    EXPECT_EQ(ui.texts(), QStringList());
}

TEST_F(UpgradeTest, AnEmptyChartBecomesTheBuiltInChart)
{
    EXPECT_EQ(add_kjkm_nj(), 1);
    QStringList builtin;
    // The in-use flag is expected to be 0 for each built-in account, so an empty chart ends with
    // none in use.
    for (const Lb& e : builtin_kjkm()) builtin << e.bh + ':' + QString::number(e.cc) + ':' + e.mc + ":0";
    EXPECT_EQ(chartRows(), builtin);
}

// 不以 /u 启动时的检查：缺了升级补的哪一样，就说哪个库、缺什么、哪一步，程序结束（出错），库一点不改；
// 补的是行的内建科目与可以不建的工号索引不算；/u 补完之后通过
TEST_F(UpgradeTest, AStartFindsWhatTheUpgradeHasNotAddedYet)
{
    const QString main = "主数据库 '" + QDir::toNativeSeparators(mainDbPath()) + "'";
    const struct {
        const char* change;
        bool sys;
        QString lacks;      // 空：通过
    } cases[] = {
        {"", false, {}},
        {"DELETE FROM [类别] WHERE [项目]='会计科目'", false, {}},
        {"DROP INDEX [员工信息_工号]", false, {}},
        {"DELETE FROM [转仓单打印设置] WHERE [项目]='序号'", true,
         "系统数据库 '" + QDir::toNativeSeparators(sysDbPath()) + "'还没有升级完：缺 [转仓单打印设置] 的“序号”行"
         "（升级的 add_zcd_dysz（[转仓单打印设置] 的“序号”行）这一步）"},
        {"ALTER TABLE [零售记录] DROP COLUMN [合计金额]", false,
         main + "还没有升级完：缺 [零售记录].合计金额（升级的 add_zd_qtzd（前台送来的字段）这一步）"},
        {"DROP TABLE [导入文件记录]", false, main + "还没有升级完：缺 [导入文件记录]（升级的 b_yd（用到时才建的表）这一步）"},
        {"DROP INDEX [导入文件记录_文件摘要]", false, main + "还没有升级完：缺 导入文件记录_文件摘要 索引（升级的 b_yd（用到时才建的表）这一步）"},
        {"CREATE INDEX [库存动态表_商品编号_日期] ON [库存动态表] ([商品编号], [日期])", false,
         main + "还没有升级完：旧索引 库存动态表_商品编号_日期 还在（升级的 add_sy_kcdt（[库存动态表] 的索引）这一步）"},
        {"DROP INDEX [收款单_期初建帐]", false,
         main + "还没有升级完：缺 收款单_期初建帐 索引（升级的 add_sy_qcdj（期初单据的索引）这一步）"},
    };
    // The cases share the same two files. Each one begins with complete databases because the
    // previous round ends by upgrading them again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        std::vector<QByteArray> files;
        {
            dao::Database sys = openSys(), db = openMain();
            // The first case has an empty statement and checks the untouched databases. The block
            // closes both connections before the bytes are read.
            if (*c.change) (c.sys ? sys : db).execute(QString::fromUtf8(c.change));
        }
        // The order matters for the comparison below: files[0] is the system database and files[1]
        // the main one.
        for (const QString& path : {sysDbPath(), mainDbPath()}) files.push_back(shelltest::bytesOf(path));
        ui.clear();
        ended.clear();
        // An answer is prepared only where a message is due, so a case that should pass has none
        // waiting.
        if (!c.lacks.isEmpty()) ui.answer(ui::vbOK);
        EXPECT_EQ(startFindsComplete(), c.lacks.isEmpty());
        if (c.lacks.isEmpty()) {
            EXPECT_EQ(ui.texts(), QStringList());
            EXPECT_TRUE(ended.isEmpty());
        } else {
            EXPECT_EQ(ui.texts(), QStringList{c.lacks + "。也许上次以 /u 启动的升级没有做完（被结束、死机或断电），或者这是旧版本的"
                                                        "数据库。\r\r本系统现在结束，数据库没有改动。请以 /u 启动本系统，升级会做完。"});
            // The recorded end code 1 is an error exit, the same as for an upgrade that stopped at
            // a step.
            EXPECT_EQ(ended, QList<int>{1});
        }
        EXPECT_EQ(shelltest::bytesOf(sysDbPath()), files[0]);
        EXPECT_EQ(shelltest::bytesOf(mainDbPath()), files[1]);
        ui.clear();
        // Repairs what this case removed, or removes the old index it put back, and then shows
        // that the check accepts the result of the upgrade.
        upgrade_sys_db();
        upgrade_main_db();
        ended.clear();
        EXPECT_TRUE(startFindsComplete());
        EXPECT_EQ(ui.texts(), QStringList());
    }
}

// 旧版本的两个库：第一个缺的在系统数据库
TEST_F(UpgradeTest, OlderFilesAreFoundShortOfTheUpgrade)
{
    makeOldFiles();
    ui.answer(ui::vbOK);
    EXPECT_FALSE(startFindsComplete());
    EXPECT_TRUE(ui.lastText().contains("缺 [转仓单打印设置] 的“序号”行")) << ui.lastText().toStdString();
    // Supplies the missing row by hand. The check names only the first thing lacking, so it now
    // moves on to the next one in the same database.
    sysExec("INSERT INTO [转仓单打印设置] ([项目]) VALUES ('序号')");
    ui.clear();
    ui.answer(ui::vbOK);
    EXPECT_FALSE(startFindsComplete());
    EXPECT_TRUE(ui.lastText().contains("缺 [系统信息].备份方式")) << ui.lastText().toStdString();
    // Once the system database is complete, the second check is reached and the first missing item
    // of the main database is named.
    upgrade_sys_db();
    ui.clear();
    ui.answer(ui::vbOK);
    EXPECT_FALSE(startFindsComplete());
    EXPECT_TRUE(ui.lastText().contains("缺 [后台系统设置].数据传送方式（升级的 add_zd_ftp")) << ui.lastText().toStdString();
}

// 从没升级过的两个库上不以 /u 启动：只有一句，说系统数据库还没有升级完（不先冒出读设置时缺字段的错误），
// 程序同升级没做完时一样结束（1），两个库一个字节也不改
TEST_F(UpgradeTest, APlainStartOnNeverUpgradedFilesSaysOnlyThatTheUpgradeIsMissing)
{
    {
        // Here the 序号 row is not deleted as makeOldFiles does, which is why the message expected
        // below begins with 备份方式.
        dao::Database sys = openSys();
        fixtures::make_older_sys(sys);
        dao::Database db = openMain();
        fixtures::make_older_main(db);
    }
    sysExec("UPDATE [系统信息] SET [首次运行]=0, [数据库路径]=?", {dbs.dirs().data()});
    const QByteArray sysBefore = shelltest::bytesOf(sysDbPath()), mainBefore = shelltest::bytesOf(mainDbPath());
    // One answer for one message: a start that first complained about unreadable settings would
    // show more than the single text expected.
    ui.answer(ui::vbOK);
    {
        // The window is destroyed at the end of the block, before the files are read back.
        frmmain main;
        EXPECT_FALSE(main.MDIForm_Load({}));
    }
    EXPECT_EQ(ui.texts(), QStringList{"系统数据库 '" + QDir::toNativeSeparators(sysDbPath()) + "'还没有升级完：缺 [系统信息].备份方式"
                                      "（升级的 add_zd_bffs（[系统信息].备份方式）这一步）。也许上次以 /u 启动的升级没有做完"
                                      "（被结束、死机或断电），或者这是旧版本的数据库。\r\r本系统现在结束，数据库没有改动。"
                                      "请以 /u 启动本系统，升级会做完。"});
    EXPECT_EQ(ended, QList<int>{1});
    EXPECT_EQ(shelltest::bytesOf(sysDbPath()), sysBefore);
    EXPECT_EQ(shelltest::bytesOf(mainDbPath()), mainBefore);
}

// 真的屏幕上：升级窗口在升级中画出来（浅色的底，上面有字），写着正在做的那一步，关不掉。
// KORVI_TEST_SHOT 给了路径时存一张截图
TEST_F(UpgradeTest, DISABLED_UpgradeWindowOnTheScreen)
{
    makeOldFiles();
    // 300,000 movements make the numbering step long enough for the timer to see the window
    // several times while it runs.
    mainExec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<300000) "
             "INSERT INTO [库存动态表]([日期],[商品编号],[仓库],[数量]) SELECT '2024-01-01 00:00:00','SP'||i,'主仓',i FROM n");
    frmsoft_update w;
    w.showPainted();
    QHash<QString, int> painted;      // 一步 → 看到窗口画着它的次数
    QTimer probe;
    // The upgrade runs in this same thread, so the timer can fire only when a step processes
    // events. Each count is therefore proof that the window was served during that step.
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (!w.isVisible() || !w.windowHandle()->isExposed()) return;
        const QString step = w.findChild<QLabel*>("lblstep")->text();
        if (step.isEmpty()) return;
        // Grabs the screen at the window's position instead of rendering the widget, because
        // rendering would draw the text even if the user saw a blank window.
        const QImage shot = w.screen()->grabWindow(0, w.mapToGlobal(QPoint()).x(), w.mapToGlobal(QPoint()).y(), w.width(),
                                                   w.height()).toImage();
        const QRect text = w.findChild<QLabel*>("lblstep")->geometry();
        // Counts dark pixels in the label's area, which stand for drawn letters. A light corner
        // and at least 20 dark pixels are needed, so a black or empty window is not counted.
        int ink = 0;
        for (int y = text.top(); y <= text.bottom(); ++y)
            for (int x = text.left(); x <= text.right(); ++x) ink += shot.pixelColor(x, y).lightness() < 100;
        if (shot.pixelColor(2, 2).lightness() < 150 || ink < 20) return;     // 还没画出来
        // The picture is saved at the first good sight of the step only, as the step is entered in
        // painted right afterwards.
        if (step.contains("add_zd_id") && !painted.contains(step) && !qEnvironmentVariableIsEmpty("KORVI_TEST_SHOT"))
            shot.save(qEnvironmentVariable("KORVI_TEST_SHOT"));
        ++painted[step];
    });
    probe.start(10);
    upgrade_sys_db(w.watch());
    upgrade_main_db(w.watch());
    probe.stop();
    EXPECT_EQ(ui.texts(), QStringList());
    // 给 30 万行动态编号的一步里窗口也一再处理事件、画着（不只在这一步开始时）
    EXPECT_GE(painted.value("正在做：add_zd_id（[转仓单]、[kv批发单价]、[库存动态表] 的自动编号 id）"), 3)
        << painted.keys().join('\n').toStdString();
    // The close request must be refused, so that the user cannot dismiss the window while the
    // databases are being changed.
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
}

TEST(UpgradeWindow, PaintedWhileUpgradingOnARealScreen)
{
    fixtures::RealScreen screen;
    // Without what a real screen needs the test is skipped with the reason, instead of failing on
    // machines that cannot show windows.
    if (!screen.missing().isEmpty()) GTEST_SKIP() << screen.missing().toStdString();
    screen.expectPasses("UpgradeTest.DISABLED_UpgradeWindowOnTheScreen");
}

TEST(UpdateMode, OnlyAWholeArgumentCounts)
{
    const struct {
        QStringList args;
        bool on;
    } cases[] = {
        {{"/u"}, true}, {{"/U"}, true}, {{"x", "/U"}, true}, {{}, false},
        {{"/update"}, false}, {{"/usr/data"}, false}, {{"-u"}, false}, {{"/uU"}, false},
    };
    // The argument counts in either case and at any position, but only as a whole: /usr/data
    // begins with /u and must not start an upgrade.
    for (const auto& c : cases) EXPECT_EQ(is_update_mode(c.args), c.on) << c.args.join(' ').toStdString();
}

} // namespace
