// 前台的编号更改：每组表、每个结帐月的月结存表、链式更改、往来单位类型的条件、
// 绑定参数（编号里的引号不扩大更改）、改不了的行让这一步失败并由调用方回滚。
#include "exchange/exchange_fixture.h"
#include "exchange/renames.h"
#include "platform/dao/convention.h"

namespace {

// Checks the four steps that carry code changes from a front-end file into the main database. A
// target names a table and field that must follow the change; the lists below give the targets for
// products, warehouses, customers and suppliers. The tests write change rows into the file, run a
// step and then count old and new codes in the main database. The step removes the change rows it
// has carried out, so the rows left in the file show what is still to do.
struct Target {
    const char* table;
    const char* field;
    // Null means that the code alone picks the row: seed then inserts one row instead of two, and
    // count is called without a type.
    const char* partnerKind = nullptr;   // 有 [单位类型] 条件时这一类
};

// A table with two product fields is listed once for each field. Seeding then gives it two rows,
// and a step that forgot the second field would fail on that entry alone.
const std::vector<Target> kProductTargets = {
    {"kv仓库", "商品编号"}, {"kv进货单价", "商品编号"}, {"kv批发单价", "商品编号"}, {"进货明细表", "商品编号"},
    {"库存动态表", "商品编号"}, {"零售记录", "商品编号"}, {"盘点记录表", "商品编号"}, {"批发明细表", "商品编号"},
    {"商品数量", "商品编号"}, {"商品信息", "商品编号"}, {"业务员商品记录", "商品编号"}, {"转仓单", "商品编号"},
    {"库存变更表", "商品编号"}, {"临时表_已预组装数", "商品编号"}, {"借进出单", "商品编号"}, {"存货调价单", "商品编号"},
    {"获赠赠送单", "商品编号"}, {"客户历史价格", "商品编号"}, {"供应商历史价格", "商品编号"},
    {"配套销售商品信息", "商品编号"}, {"结存(2024年01月)", "商品编号"}, {"结存(2024年02月)", "商品编号"},
    {"配套销售商品信息", "配套商品编号"}, {"组装信息表", "商品编号"}, {"组装信息表", "组装商品编号"},
};
// 转仓单 holds two warehouses, so it is listed for 仓库 and again for 转仓仓库. The month names here and in
// the other lists must match the tables made in SetUp.
const std::vector<Target> kWarehouseTargets = {
    {"kv仓库", "仓库"}, {"仓库信息", "仓库"}, {"库存动态表", "仓库"}, {"零售记录", "仓库"}, {"盘点记录表", "仓库"},
    {"批发明细表", "仓库"}, {"转仓单", "仓库"}, {"借进出单", "仓库"}, {"获赠赠送单", "仓库"},
    {"结存(2024年01月)", "仓库"}, {"结存(2024年02月)", "仓库"},
    {"进货明细表", "分发仓库"}, {"转仓单", "转仓仓库"},
};
// Entries with a third value share their table with suppliers, so the code alone does not tell
// whose row it is.
const std::vector<Target> kCustomerTargets = {
    {"kv批发单价", "客户编号"}, {"客户信息", "客户编号"}, {"批发总表", "客户编号"}, {"客户历史价格", "客户编号"},
    {"应收款(2024年01月)", "客户编号"}, {"应收款(2024年02月)", "客户编号"}, {"费用支出", "单位编号", "客户"},
    {"付款单", "单位编号", "客户"}, {"其它收入", "单位编号", "客户"}, {"去零记录", "单位编号", "客户"},
    {"收款单", "单位编号", "客户"}, {"借进出单", "单位编号", "客户"}, {"获赠赠送单", "单位编号", "客户"},
    {"记帐凭证", "明细科目", "客户"},
};
const std::vector<Target> kSupplierTargets = {
    {"kv进货单价", "供应商编号"}, {"供应商信息", "供应商编号"}, {"进货总表", "供应商编号"},
    {"供应商历史价格", "供应商编号"}, {"应付款(2024年01月)", "供应商编号"}, {"应付款(2024年02月)", "供应商编号"},
    {"费用支出", "单位编号", "供应商"}, {"付款单", "单位编号", "供应商"}, {"其它收入", "单位编号", "供应商"},
    {"去零记录", "单位编号", "供应商"}, {"收款单", "单位编号", "供应商"}, {"借进出单", "单位编号", "供应商"},
    {"获赠赠送单", "单位编号", "供应商"}, {"记帐凭证", "明细科目", "供应商"},
};

struct Renames : exchangetest::ExchangeTest {
    QString file = dbs.dirs().data() + QStringLiteral("/qv001001.mdb");

    void SetUp() override
    {
        // The change file must exist before change and fileChanges open it.
        exchange::createFile(exchange::FileKind::FrontEnd, file);
        dao::Database db = openMain();
        // 两个结帐月与一个已删的月；月结存表只建用到的字段
        db.execute(QStringLiteral("INSERT INTO [结帐月份]([结帐月份],[删除]) VALUES ('2024年02月',0),('2024年01月',0),('2023年12月',1)"));
        // The deleted month 2023年12月 gets no tables, so a step that failed to skip it would run
        // into a table that does not exist.
        for (const char* m : {"2024年01月", "2024年02月"}) {
            db.execute(QStringLiteral("CREATE TABLE [结存(%1)] ([商品编号] TEXT, [仓库] TEXT, [数量] REAL)").arg(m));
            db.execute(QStringLiteral("CREATE TABLE [应收款(%1)] ([客户编号] TEXT, [金额] REAL)").arg(m));
            db.execute(QStringLiteral("CREATE TABLE [应付款(%1)] ([供应商编号] TEXT, [金额] REAL)").arg(m));
        }
    }
    void change(const char* kind, const QString& from, const QString& to)
    {
        // Insertion order matters to callers: a chain is written as A to B first and B to C later.
        open(file).execute(QStringLiteral("INSERT INTO [更改记录表]([项目],[原编号],[新编号]) VALUES (?,?,?)"),
                           {QString::fromUtf8(kind), from, to});
    }
    // 每个目标放一行 code；有类型条件的表另放一行别的类型
    static void seed(const std::vector<Target>& targets, const QString& code, const char* otherKind = nullptr)
    {
        // One transaction spans the whole list, so the rows are committed together and not one by
        // one.
        dao::DBEngine().beginTrans();
        for (const Target& t : targets) {
            const QString table = QString::fromUtf8(t.table), field = QString::fromUtf8(t.field);
            if (t.partnerKind) {
                // A list with partner types needs otherKind, because the default null would put a
                // null type into the second row.
                for (const char* kind : {t.partnerKind, otherKind})
                    exec(QStringLiteral("INSERT INTO [%1]([%2],[单位类型]) VALUES (?,?)").arg(table, field),
                         {code, QString::fromUtf8(kind)});
            } else {
                exec(QStringLiteral("INSERT INTO [%1]([%2]) VALUES (?)").arg(table, field), {code});
            }
        }
        dao::DBEngine().commitTrans();
    }
    static long long count(const Target& t, const QString& code, const char* kind = nullptr)
    {
        // Table and field names cannot be bound as parameters, so they go into the SQL text, while
        // the code and the type are bound.
        QString sql = QStringLiteral("SELECT count(*) FROM [%1] WHERE [%2]=?").arg(QString::fromUtf8(t.table), QString::fromUtf8(t.field));
        dao::Params p{code};
        if (kind) {
            sql += QStringLiteral(" AND [单位类型]=?");
            p.push_back(QString::fromUtf8(kind));
        }
        return scalar(sql, p).toLong();
    }
    long long fileChanges(const char* kind)
    {
        return open(file).scalar(QStringLiteral("SELECT count(*) FROM [更改记录表] WHERE [项目]=?"), {QString::fromUtf8(kind)}).toLong();
    }
};

TEST_F(Renames, EachStepRenamesEveryTableAndClosedMonthWithChainedChanges)
{
    struct Case {
        const char* kind;
        void (*step)(const QString&);
        const std::vector<Target>* targets;
        const char* otherKind;
    } cases[] = {
        {"商品", chg_spbh, &kProductTargets, nullptr},
        {"仓库", chg_ckbh, &kWarehouseTargets, nullptr},
        {"客户", chg_khbh, &kCustomerTargets, "供应商"},
        {"供应商", chg_gysbh, &kSupplierTargets, "客户"},
    };
    change("其它", QStringLiteral("A-商品"), QStringLiteral("Q"));   // 别的项目不读也不删
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The kind is part of the code, for example A-客户 and D-客户, so rows and changes of one case
        // cannot be taken for those of another.
        const QString a = QStringLiteral("A-") + c.kind, d = QStringLiteral("D-") + c.kind;
        seed(*c.targets, a, c.otherKind);
        seed(*c.targets, d, c.otherKind);
        change(c.kind, a, QStringLiteral("B"));          // A → B → C 链式
        change(c.kind, d, QStringLiteral("E"));
        // The second link stands after the unrelated change from D to E, so the links of a chain
        // need not be neighbours.
        change(c.kind, QStringLiteral("B"), QStringLiteral("C"));
        c.step(file);
        for (const Target& t : *c.targets) {
            SCOPED_TRACE(std::string(t.table) + "." + t.field);
            // The row seeded with A must have passed through B to C. Stopping after the first link
            // would leave 0 rows here.
            EXPECT_EQ(count(t, QStringLiteral("C"), t.partnerKind), 1);
            EXPECT_EQ(count(t, QStringLiteral("E"), t.partnerKind), 1);
            EXPECT_EQ(count(t, a, t.partnerKind), 0);
            if (t.partnerKind) { EXPECT_EQ(count(t, a, c.otherKind), 1); }   // 别的类型同一编号不动
        }
        EXPECT_EQ(fileChanges(c.kind), 0);
        // The row for 其它 was written before the loop and must outlive all four steps.
        EXPECT_EQ(fileChanges("其它"), 1);
        // 下一类之前清掉这一类的行
        for (const Target& t : *c.targets)
            exec(QStringLiteral("DELETE FROM [%1]").arg(QString::fromUtf8(t.table)));
    }
    EXPECT_TRUE(ui.texts().isEmpty());
}

TEST_F(Renames, WithoutChangeRowsOfItsKindAStepTouchesNothing)
{
    exec(QStringLiteral("INSERT INTO [商品信息]([商品编号]) VALUES ('A')"));
    exec(QStringLiteral("INSERT INTO [结帐月份]([结帐月份],[删除]) VALUES ('坏的月份',0)"));   // 不建清单，不出错
    // The product also has code A, so a step that ignored the kind of the change row would rename
    // it to B.
    change("客户", QStringLiteral("A"), QStringLiteral("B"));
    chg_spbh(file);
    chg_ckbh(file);
    EXPECT_EQ(scalar(QStringLiteral("SELECT [商品编号] FROM [商品信息]")).toString(), "A");
    EXPECT_EQ(fileChanges("客户"), 1);
}

TEST_F(Renames, CodesAreBoundSoAQuoteCannotWidenTheUpdate)
{
    // Pasted into the SQL between quotes, this code would turn the condition into 'K' OR '1'='1',
    // which is true for K1 and K2 as well.
    exec(QStringLiteral("INSERT INTO [客户信息]([客户编号]) VALUES ('K1'),('K2'),(?)"), {QStringLiteral("K' OR '1'='1")});
    change("客户", QStringLiteral("K' OR '1'='1"), QStringLiteral("N'1"));
    chg_khbh(file);
    // Ordering by rowid keeps the order of insertion, so the renamed code is expected in third
    // place.
    dao::Recordset rs = openMain().openRecordset(QStringLiteral("SELECT [客户编号] FROM [客户信息] ORDER BY rowid"), dao::dbOpenSnapshot);
    QStringList codes;
    for (; !rs.eof(); rs.moveNext()) codes << rs.field(0).toString();
    EXPECT_EQ(codes, (QStringList{"K1", "K2", "N'1"}));
}

TEST_F(Renames, ARowThatCannotBeChangedFailsTheStepAndTheCallerRollsBack)
{
    // 新编号在唯一键上已有：不再悄悄留下旧编号，这一步失败，调用方的事务回滚
    exec(QStringLiteral("INSERT INTO [商品信息]([商品编号]) VALUES ('A'),('B')"));
    // A second table with code A shows the rollback: whether or not the step got to it before the
    // clash in 商品信息, it must hold A afterwards.
    exec(QStringLiteral("INSERT INTO [kv进货单价]([商品编号]) VALUES ('A')"));
    change("商品", QStringLiteral("A"), QStringLiteral("B"));
    ui.expectBox("ERR:由于将在索引、主关键字或关系中创建重复的值");
    // The step itself throws; guarded turns that into one message box, a rollback and the result
    // false.
    const bool ok = dao::guarded(dao::Writes, [&] { chg_spbh(file); });
    EXPECT_FALSE(ok);
    ASSERT_EQ(ui.texts().size(), 1);
    EXPECT_TRUE(ui.texts()[0].contains(QStringLiteral("err.numer:3022"))) << ui.texts()[0].toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT [商品编号] FROM [kv进货单价]")).toString(), "A");
    // The change row is still there as well, so the rename stays pending.
    EXPECT_EQ(fileChanges("商品"), 1);
}

TEST_F(Renames, ABrokenChangeRowOrMonthFailsBeforeAnythingChanges)
{
    exec(QStringLiteral("INSERT INTO [供应商信息]([供应商编号]) VALUES ('G1')"));
    // 新编号 is left out and therefore Null, which the step must reject.
    open(file).execute(QStringLiteral("INSERT INTO [更改记录表]([项目],[原编号]) VALUES ('供应商','G1')"));
    EXPECT_THROW(chg_gysbh(file), dao::DaoError);
    // This repairs the change row, so the second failure can come only from the month below.
    open(file).execute(QStringLiteral("UPDATE [更改记录表] SET [新编号]='G2'"));
    // Placed inside a bracketed table name, this text would close the bracket and start a second
    // statement.
    exec(QStringLiteral("INSERT INTO [结帐月份]([结帐月份],[删除]) VALUES ('2024年03月]; DROP TABLE [供应商信息',0)"));
    EXPECT_THROW(chg_gysbh(file), dao::DaoError);
    // No guarded call surrounds the steps here, so nothing would undo a partial rename. The old
    // code shows that both failures came before the first write to this table.
    EXPECT_EQ(scalar(QStringLiteral("SELECT [供应商编号] FROM [供应商信息]")).toString(), "G1");
    EXPECT_EQ(fileChanges("供应商"), 1);
}

} // namespace
