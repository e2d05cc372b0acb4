// 导入后的主数据：商品的三张表按键跟文件走（留下的行不换编号），文件里没有的往来单位按是否还被用着留下或删掉。
#include "exchange/import_fixture.h"
#include "exchange/load_qtsj_nostock.h"
#include "exchange/load_qtsj_stock.h"

namespace {

// Checks what an import does to goods, stock rows and customers that the main database already
// holds. nextFile generates a file under a new name and number range, changeFile adjusts it, and
// importOk runs a loader and requires success. Because a successful import deletes its file, the
// tests read their expected rows from the file beforehand or keep a copy of it. Several tests
// reach the same end state by two routes and compare the whole content, ids and rowids included.
struct ImportMasters : exchangetest::ExchangeTest {
    fixtures::QtsjCounts counts{.goods = 6, .customers = 2, .suppliers = 2, .warehouses = 2, .tickets = 2,
                                .wholesale = 2, .purchases = 1, .transfers = 1, .stocktakes = 1,
                                .linesPerDocument = 2, .renames = 0};
    int sequence = 0;

    // 第 sequence 个文件（单据号各不相同），写好后可先改它
    QString nextFile(quint32 seed)
    {
        // The increment here also sets the document range on the next line: the first file is
        // number 1 and starts at 1000, the second is number 2 and starts at 2000.
        const QString file = dbs.dirs().data() + '/' + fixtures::qtsjName(QStringLiteral("001"), ++sequence);
        fixtures::write_qtsj(file, seed, counts, sequence * 1000);
        return file;
    }
    void importOk(const QString& file, int (*load)(const QString&))
    {
        // A failed ASSERT leaves only this helper. The calling test goes on with the failure
        // recorded.
        ui.answer(ui::vbOK);
        ASSERT_EQ(load(file), 0);
        ASSERT_TRUE(ui.lastText().contains(QStringLiteral("数据导入成功！"))) << ui.lastText().toStdString();
    }
    QStringList mainRows(const QString& sql) { return rowsOf(mainDbPath(), sql); }
    static void changeFile(const QString& file, const QString& sql) { open(file).execute(sql); }
};

// 文件的行与“清空后复制”的一样；没变的商品留着原来的编号，变了的按编号改，文件里没有的删掉，新的加在后面
TEST_F(ImportMasters, GoodsTablesFollowTheFileAndUnchangedRowsKeepTheirIds)
{
    for (auto load : {&load_qtsj_stock, &load_qtsj_nostock}) {
        const bool stock = load == &load_qtsj_stock;
        SCOPED_TRACE(stock ? "stock" : "nostock");
        exec(QStringLiteral("DELETE FROM [商品信息]"));
        // The previous round of the loop ended with 5 goods, so the count is set again.
        counts.goods = 6;
        importOk(nextFile(3), load);
        const QStringList idsBefore = mainRows(QStringLiteral("SELECT [商品编号],[id] FROM [商品信息] ORDER BY [id]"));
        ASSERT_EQ(idsBefore.size(), 6);
        exec(QStringLiteral("UPDATE [商品信息] SET [加权平均价]=9.5 WHERE [商品编号]='SP00001'"));   // 文件不带的字段

        counts.goods = 5;                                                       // 没有 SP00006 了
        const QString file = nextFile(4);
        changeFile(file, QStringLiteral("UPDATE [商品信息] SET [商品名称]='改名' WHERE [商品编号]='SP00002'"));
        // Changes only the case of the code. The row must count as the same goods item: it keeps
        // its id and takes over the file's spelling.
        changeFile(file, QStringLiteral("UPDATE [商品信息] SET [商品编号]='sp00003' WHERE [商品编号]='SP00003'"));
        changeFile(file, QStringLiteral("INSERT INTO [商品信息]([商品编号],[商品名称],[使用],[删除]) VALUES ('SP00009','新的',1,0)"));
        changeFile(file, QStringLiteral("INSERT INTO [商品数量]([商品编号],[单位1],[单位1换算],[单位2换算],[单位3换算],[数量1]) "
                                        "VALUES ('SP00009','个',1,0,0,0)"));
        changeFile(file, QStringLiteral("DELETE FROM [kv仓库] WHERE [商品编号]='SP00005' AND [仓库]='仓库2'"));
        const QString goodsSql = QStringLiteral("SELECT [商品编号],[商品名称],[条形码],[使用] FROM [商品信息] ORDER BY [商品编号]");
        const QString countsSql = QStringLiteral("SELECT [商品编号],[单位1],[零售价1] FROM [商品数量] ORDER BY [商品编号]");
        const QString stockSql = QStringLiteral("SELECT [商品编号],[仓库],[数量1] FROM [kv仓库] ORDER BY 1,2");
        // Read before the import, which deletes the file.
        const QStringList goods = rowsOf(file, goodsSql), units = rowsOf(file, countsSql), pairs = rowsOf(file, stockSql);
        importOk(file, load);

        EXPECT_EQ(mainRows(goodsSql), goods);
        EXPECT_EQ(mainRows(countsSql), units);
        // With load_qtsj_nostock the pairs of kv仓库 are merged and do not follow the file, so only
        // the stock variant is compared.
        if (stock) {
            EXPECT_EQ(mainRows(stockSql), pairs);
        }
        // The row keeps its id, yet a field that the file does not carry ends up empty, just as it
        // would after clearing and copying.
        EXPECT_EQ(mainRows(QStringLiteral("SELECT [加权平均价] FROM [商品信息] WHERE [商品编号]='SP00001'")), QStringList{""});
        QStringList ids = mainRows(QStringLiteral("SELECT [商品编号],[id] FROM [商品信息] ORDER BY [id]"));
        ASSERT_EQ(ids.size(), 6);
        // Rows are ordered by id, so the last one has the highest. SP00009 standing there shows
        // that the new item was added after the five kept ones.
        EXPECT_TRUE(ids.takeLast().startsWith(QStringLiteral("SP00009|")));
        QStringList kept = idsBefore.mid(0, 5);                                // SP00006 删掉
        // Index 2 is SP00003, whose expected entry changes its spelling but not its id.
        kept[2].replace(QStringLiteral("SP00003"), QStringLiteral("sp00003"));
        EXPECT_EQ(ids, kept);
    }
}

// 后台管库存：文件里没有的仓库行多于留下的时整表清空再放回，留下的行 rowid 不变
TEST_F(ImportMasters, StockRowsTheFileStillListsKeepTheirRowidsWhenMostGo)
{
    exec(QStringLiteral("DELETE FROM [kv仓库]"));
    // These eight pairs are not in the file and must go, while only the row added below stays: 8
    // against 1 brings about the case where most rows go.
    for (int i = 1; i <= 8; ++i)
        exec(QStringLiteral("INSERT INTO [kv仓库]([商品编号],[仓库],[数量1]) VALUES (?,'主仓',1)"), {QStringLiteral("X%1").arg(i)});
    exec(QStringLiteral("INSERT INTO [kv仓库]([商品编号],[仓库],[数量1]) VALUES ('sp00001','主仓',3)"));
    // Finds the row stored as sp00001, since the column compares codes without regard to case.
    const QString kept = scalar(QStringLiteral("SELECT rowid FROM [kv仓库] WHERE [商品编号]='SP00001'")).toString();
    importOk(nextFile(3), &load_qtsj_nostock);
    // If the kept row has rowid 9, the expected list is 9|主仓 and 10|仓库2: the old row stays in
    // place and the first new pair follows directly after it.
    EXPECT_EQ(mainRows(QStringLiteral("SELECT rowid,[仓库] FROM [kv仓库] WHERE [商品编号]='SP00001' ORDER BY rowid")),
              (QStringList{kept + QStringLiteral("|主仓"), QString::number(kept.toInt() + 1) + QStringLiteral("|仓库2")}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM [kv仓库] WHERE [商品编号] LIKE 'X%'")).toInt(), 0);
}

// 文件里同一商品编号（不分大小写）有两行：与清空后复制一样因唯一键失败，主库不变
TEST_F(ImportMasters, AGoodsCodeTwiceInTheFileFailsAndChangesNothing)
{
    // Gives the main database goods and documents first, so that the failed import has something
    // it could damage.
    importOk(nextFile(3), &load_qtsj_stock);
    const QStringList before = importtest::contentOf(mainDbPath());
    const QString file = nextFile(4);
    changeFile(file, QStringLiteral("INSERT INTO [商品信息]([商品编号],[商品名称]) VALUES ('sp00001','又一个')"));
    ui.answer(ui::vbYes);
    // The return value is 0 for a failed import too; the message and the unchanged content show
    // the failure.
    EXPECT_EQ(load_qtsj_stock(file), 0);
    EXPECT_TRUE(ui.lastText().contains(QStringLiteral("时有误"))) << ui.lastText().toStdString();
    EXPECT_EQ(importtest::contentOf(mainDbPath()), before);
}

// 商品的表空着时直接复制：主库的内容与按键对齐的导入一字不差（主库只有文件第一个商品、编号大小写不同，
// 按键对齐把它改成文件的那一行，留着它的编号）
TEST_F(ImportMasters, AnImportIntoEmptyGoodsTablesEndsAsTheKeyedImport)
{
    const QString base = dbs.dirs().data() + QStringLiteral("/base.mdb");
    ASSERT_TRUE(QFile::copy(mainDbPath(), base));
    for (auto load : {&load_qtsj_stock, &load_qtsj_nostock}) {
        const bool stock = load == &load_qtsj_stock;
        SCOPED_TRACE(stock ? "stock" : "nostock");
        // The import deletes its file, and both routes must read the same one, so a copy is kept
        // aside.
        const QString file = nextFile(5), sent = file + QStringLiteral(".sent");
        ASSERT_TRUE(QFile::copy(file, sent));
        auto importInto = [&](const QStringList& goodsRows) {
            // Each run starts from the untouched base. Otherwise the record of the first import
            // would make the second one count as already imported.
            QFile::remove(mainDbPath());
            QFile::remove(file);
            EXPECT_TRUE(QFile::copy(base, mainDbPath()) && QFile::copy(sent, file));
            for (const char* t : {"商品信息", "商品数量", "kv仓库"}) exec(QStringLiteral("DELETE FROM [%1]").arg(QString::fromUtf8(t)));
            for (const QString& sql : goodsRows) exec(sql);
            importOk(file, load);
            return importtest::contentOf(mainDbPath());
        };
        // The first row is chosen because the direct copy gives it the first id. The old row
        // already holds that id when it stands alone in the emptied table, so both routes can end
        // with the same numbering.
        const QString goods = rowsOf(sent, QStringLiteral("SELECT lower([商品编号]) FROM [商品信息] ORDER BY rowid LIMIT 1")).value(0);
        QStringList held{QStringLiteral("INSERT INTO [商品信息]([商品编号],[商品名称],[加权平均价]) VALUES ('%1','旧',9.5)").arg(goods),
                         QStringLiteral("INSERT INTO [商品数量]([商品编号],[单位1],[数量1]) VALUES ('%1','旧',7)").arg(goods)};
        if (stock) {    // 后台管库存时 kv仓库 按对合并，不按键对齐
            const QStringList pair = rowsOf(sent, QStringLiteral("SELECT lower([商品编号]),lower([仓库]) FROM [kv仓库] "
                                                                 "ORDER BY rowid LIMIT 1")).value(0).split('|');
            held << QStringLiteral("INSERT INTO [kv仓库]([商品编号],[仓库],[数量1]) VALUES ('%1','%2',99)").arg(pair[0], pair[1]);
        }
        const QStringList intoEmpty = importInto({});
        EXPECT_EQ(importInto(held), intoEmpty);
    }
}

// 主库只有一个商品，编号是文件里中间那个的小写：它在文件编号的范围里（不分大小写），按键对齐，留着它的编号
TEST_F(ImportMasters, AGoodsRowWithinTheFilesCodesKeepsItsIdWhateverItsCase)
{
    const QString file = nextFile(3);
    const QStringList codes = rowsOf(file, QStringLiteral("SELECT [商品编号] FROM [商品信息] ORDER BY rowid"));
    // With six goods the index is 3, the fourth code, so the row lies well inside the range of
    // codes and not at its edge.
    const QString middle = codes.value(codes.size() / 2);
    exec(QStringLiteral("DELETE FROM [商品信息]"));
    exec(QStringLiteral("INSERT INTO [商品信息]([商品编号],[商品名称]) VALUES (lower(?),'旧')"), {middle});
    const qint64 id = scalar(QStringLiteral("SELECT [id] FROM [商品信息]")).toLong();
    importOk(file, &load_qtsj_nostock);
    // The binary comparison finds the row only under the file's exact spelling, so the code must
    // have been rewritten while the id stayed.
    EXPECT_EQ(scalar(QStringLiteral("SELECT [id] FROM [商品信息] WHERE [商品编号]=? COLLATE BINARY"), {middle}).toLong(), id);
    EXPECT_EQ(mainRows(QStringLiteral("SELECT [商品编号] FROM [商品信息] ORDER BY [商品编号]")), codes);
}

// 商品编号的各种写法，两天的导入：第二天主库里已有文件的商品时（开头 U+FEFF、不合 UTF-8 的字节都按字节算，
// 大小写不算），直接复制的捷径不能走，商品留着编号。每种写法与不能走捷径的同一导入（主库里多一行落在文件编号
// 范围里的商品，按键对齐时删掉）结果一字不差
TEST_F(ImportMasters, TheShortcutForAnEmptyKeyRangeEndsAsTheKeyedPathForEveryCode)
{
    // dayOne and dayTwo are SQL expressions, not plain codes. With the column name put in for %1,
    // lower(%1) becomes lower([商品编号]); the same pattern later shapes the code of the blocking row.
    struct Case {
        const char* name;
        const char* dayOne;         // 第一天文件的编号（%1 是生成器的编号）
        const char* dayTwo;         // 第二天的
        bool idsKept;               // 第二天后商品留着第一天的编号
    };
    // idsKept is about the whole list of ids. One Null code is enough to make it false, as that
    // row matches nothing and is replaced under a new id.
    const Case cases[] = {
        {"leading U+FEFF", "CAST(x'EFBBBF' AS TEXT)||%1", "CAST(x'EFBBBF' AS TEXT)||%1", true},
        {"invalid UTF-8 first", "CAST(x'FF' AS TEXT)||%1", "CAST(x'FF' AS TEXT)||%1", true},
        {"invalid UTF-8 last", "%1||CAST(x'C3' AS TEXT)", "%1||CAST(x'C3' AS TEXT)", true},
        {"lower case in the main database", "lower(%1)", "%1", true},
        {"empty code first", "CASE %1 WHEN 'SP00001' THEN '' ELSE %1 END", "CASE %1 WHEN 'SP00001' THEN '' ELSE %1 END", true},
        {"no code matches", "%1", "'X'||%1", false},
        {"a Null code in the main database", "CASE %1 WHEN 'SP00003' THEN NULL ELSE %1 END", "%1", false},
        {"a Null code in the file", "%1", "CASE %1 WHEN 'SP00003' THEN NULL ELSE %1 END", false},
    };
    const QString base = dbs.dirs().data() + QStringLiteral("/base.mdb"), dayOne = base + QStringLiteral(".1");
    ASSERT_TRUE(QFile::copy(mainDbPath(), base));
    // 文件里各表的商品编号改成 code 的写法
    auto recode = [](const QString& file, const char* code) {
        dao::Database db = open(file);
        // Every table with a 商品编号 column is changed, so documents and stock rows still refer to
        // their goods under the new spelling.
        for (const QString& t : db.tableNames())
            if (db.fieldNames(t).contains(QStringLiteral("商品编号")))
                db.execute(QStringLiteral("UPDATE [%1] SET [商品编号]=%2").arg(t, QString::fromUtf8(code).arg(QStringLiteral("[商品编号]"))));
    };
    auto useMain = [&](const QString& from) {
        QFile::remove(mainDbPath());
        ASSERT_TRUE(QFile::copy(from, mainDbPath()));
    };
    const QString goodsIds = QStringLiteral("SELECT [id] FROM [商品信息] ORDER BY [id]");
    for (auto load : {&load_qtsj_stock, &load_qtsj_nostock}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(load == &load_qtsj_stock ? "stock, " : "nostock, ") + c.name);
            useMain(base);
            const QString first = nextFile(3);
            recode(first, c.dayOne);
            importOk(first, load);
            // QFile::copy does not overwrite, so the copy left by the previous case has to go
            // first.
            QFile::remove(dayOne);
            ASSERT_TRUE(QFile::copy(mainDbPath(), dayOne));
            const QStringList idsBefore = mainRows(goodsIds);

            const QString file = nextFile(4), sent = file + QStringLiteral(".sent");
            recode(file, c.dayTwo);
            // One changed row makes sure that the import has to update a row as well as leave
            // others alone.
            changeFile(file, QStringLiteral("UPDATE [商品信息] SET [商品名称]='改名' WHERE rowid=2"));
            ASSERT_TRUE(QFile::copy(file, sent));
            importOk(file, load);
            const QStringList shortcutAllowed = importtest::contentOf(mainDbPath());
            EXPECT_EQ(mainRows(goodsIds) == idsBefore, c.idsKept);

            // Back to the state after the first day, which has no record of the second file, so
            // the same file can be imported again.
            useMain(dayOne);
            ASSERT_TRUE(QFile::copy(sent, file));
            // SP00001~ sorts after SP00001 and before SP00002, so the row falls inside the file's
            // range of codes without being equal to any of them.
            const QString blocker = QString::fromUtf8(c.dayTwo).arg(QStringLiteral("'SP00001~'"));
            // Id 0 lies below the existing ids and leaves the highest one as it was. New rows
            // therefore get the same ids as in the first run, and the contents can be compared
            // exactly.
            exec(QStringLiteral("INSERT INTO [商品信息]([id],[商品编号]) VALUES (0,%1)").arg(blocker));
            exec(QStringLiteral("INSERT INTO [商品数量](rowid,[商品编号]) VALUES (0,%1)").arg(blocker));
            exec(QStringLiteral("INSERT INTO [kv仓库](rowid,[商品编号],[仓库]) VALUES (0,%1,'仓库1')").arg(blocker));
            importOk(file, load);
            EXPECT_EQ(importtest::contentOf(mainDbPath()), shortcutAllowed);
        }
    }
}

// 文件里没有的客户：还被单据、收付款、去零用着或有余额的留下并标为不用，其余删掉
TEST_F(ImportMasters, CustomersTheFileDropsStayOnlyWhileSomethingUsesThem)
{
    struct Case {
        const char* code;
        const char* uses;       // 主库里用着它的行；空为没有
        bool stays;
    };
    // OLD01 is used under the spelling old01, so case does not matter. OLD03 has a receipt with
    // its number but of type 供应商, which does not hold a customer. OLD07 shows that a negative
    // total counts as well, and OLD10 that a total of 0 does not.
    const Case cases[] = {
        {"OLD01", "INSERT INTO [批发总表]([批发单编号],[客户编号]) VALUES (900001,'old01')", true},
        {"OLD02", "INSERT INTO [收款单]([单位编号],[单位类型]) VALUES ('OLD02','客户')", true},
        {"OLD03", "INSERT INTO [收款单]([单位编号],[单位类型]) VALUES ('OLD03','供应商')", false},
        {"OLD04", "INSERT INTO [付款单]([单位编号],[单位类型]) VALUES ('OLD04','客户')", true},
        {"OLD05", "INSERT INTO [去零记录]([单位编号],[单位类型]) VALUES ('OLD05','客户')", true},
        {"OLD06", "UPDATE [客户信息] SET [总收款]=1 WHERE [客户编号]='OLD06'", true},
        {"OLD07", "UPDATE [客户信息] SET [总去零金额]=-1 WHERE [客户编号]='OLD07'", true},
        {"OLD08", "UPDATE [客户信息] SET [未分配款]=0.01 WHERE [客户编号]='OLD08'", true},
        {"OLD09", "UPDATE [客户信息] SET [期初应收款]=5 WHERE [客户编号]='OLD09'", true},
        {"OLD10", "UPDATE [客户信息] SET [总金额]=0, [使用]=1 WHERE [客户编号]='OLD10'", false},
        {"OLD11", "", false},
    };
    QStringList expected;
    for (const Case& c : cases) {
        // Each customer starts with 使用 at 1, so the 0 expected for those that stay proves that the
        // import marked them.
        exec(QStringLiteral("INSERT INTO [客户信息]([客户编号],[客户],[使用]) VALUES (?,'旧',1)"), {QString::fromUtf8(c.code)});
        if (*c.uses) exec(QString::fromUtf8(c.uses));
        if (c.stays) expected << QString::fromUtf8(c.code) + QStringLiteral("|0");
    }
    // 没有编号的客户按空编号查：有一张空编号的收款单就留下
    exec(QStringLiteral("INSERT INTO [客户信息]([客户],[使用]) VALUES ('无编号',1)"));
    exec(QStringLiteral("INSERT INTO [收款单]([单位编号],[单位类型]) VALUES ('','客户')"));
    // SQLite sorts Null before any text, and a Null code reads as an empty string, so this
    // customer comes first as |0.
    expected.prepend(QStringLiteral("|0"));
    importOk(nextFile(3), &load_qtsj_stock);
    // The two names pick out the customers added here and leave aside those that the file itself
    // brings.
    EXPECT_EQ(mainRows(QStringLiteral("SELECT [客户编号],[使用] FROM [客户信息] WHERE [客户] IN ('旧','无编号') "
                                      "ORDER BY [客户编号]")),
              expected);
}

} // namespace
