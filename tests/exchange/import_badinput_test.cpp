// 坏的与恶意的前台数据文件：两种导入每次都以说明文件与毛病的消息结束，主库不变，文件留着，不崩溃。
// 约一百个情形，由固定的种子从生成的文件造出来：截断、页被覆盖、整列 Null、编号与名称里的引号/%/*/SQL、
// 超出金额范围的数、一万字的名称、带文件夹的文件名，以及缺表、多字段、文字当数。
#include "data/db.h"
#include "exchange/import_fixture.h"
#include "exchange/load_qtsj_nostock.h"
#include "exchange/load_qtsj_stock.h"
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <functional>

namespace {

// The value decides two things in the test: how the file is prepared before the damage, and which
// final message is accepted.
enum Ends {
    Asked,          // 没有导入：问是否继续（重复测试里查出的毛病也是）
    Imported,       // 导入成功
    Either,         // 导入成功，或没有导入而主库不变；两样都须自洽
};

// The damage is stored as a function and not run at once, because each case is applied to a new
// file for both import functions.
struct Case {
    QString name;
    std::function<void(const QString& file)> damage;
    Ends ends;
    QString says = {};              // 消息里要有的文字
    QString subfolder = {};         // 文件放在数据文件夹的这个子文件夹里
};

void onFile(const QString& file, const QString& sql, const dao::Params& p = {})
{
    exchangetest::ExchangeTest::open(file).execute(sql, p);
}

// The closure captures by value, since the text and parameters passed in are gone by the time the
// case runs.
std::function<void(const QString&)> sql(const QString& text, const dao::Params& p = {})
{
    return [=](const QString& file) { onFile(file, text, p); };
}

void truncateTo(const QString& file, qint64 size)
{
    QFile f(file);
    // ReadWrite keeps the existing content; WriteOnly alone would empty the file before resize
    // could cut it to the wanted length.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.resize(size);
}

// Pages count from 0, so page 2 starts at byte 8192. The same seed always gives the same junk,
// which makes a failing case repeatable.
void overwritePage(const QString& file, int page, quint32 seed)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 pageSize = 4096;
    QByteArray junk(int(pageSize), '\0');
    QRandomGenerator rnd(seed);
    for (char& c : junk) c = char(rnd.bounded(256));
    f.seek(qint64(page) * pageSize);
    f.write(junk);
}

// 文件里各表的各列（sqlite_master 的次序），自增键除外
QList<QPair<QString, QString>> columnsOf(const QString& file)
{
    // The order of this list matters: the seeded generator picks columns by position, so another
    // order would choose other columns.
    QList<QPair<QString, QString>> out;
    dao::Database db = exchangetest::ExchangeTest::open(file);
    for (const QString& t : db.tableNames()) {
        if (t.startsWith('_')) continue;
        for (const QString& f : db.fieldNames(t))
            if (f.compare(QLatin1String("id"), Qt::CaseInsensitive) != 0) out << qMakePair(t, f);   // 自增键不能为 Null
    }
    return out;
}

// The sample is only measured and asked for its columns here; the damage is done later to other
// files. Fixed cases come first, then those built from tables and from the seeded generator.
std::vector<Case> makeCases(const QString& sample)
{
    // Asked cases name a part of the message they must produce. Imported cases carry awkward but
    // valid text: the doubled quote in the customer code is SQL escaping for one quote, so the
    // stored value contains a DROP TABLE statement, and printf with %.10000c repeats one character
    // 10,000 times.
    std::vector<Case> cases = {
        {"text for a number", sql("UPDATE [零售记录] SET [金额]='十二' WHERE rowid=2"), Asked,
         "[零售记录] 字段 [金额] 的值 '十二' 不是数"},
        {"malformed number", sql("UPDATE [批发明细表] SET [数量小计]='1,5x'"), Asked, "不是数"},
        {"number with letters", sql("UPDATE [进货明细表] SET [金额]='12abc'"), Asked, "不是数"},
        {"empty text for a number", sql("UPDATE [盘点记录表] SET [成本价]=''"), Asked, "不是数"},
        {"blob for a number", sql("UPDATE [转仓单] SET [已转数量小计]=x'00ff'"), Asked, "不是数"},
        {"missing document number", sql("UPDATE [批发明细表] SET [批发单编号]=NULL WHERE rowid=1"), Asked, "须有单据号"},
        {"text document number", sql("UPDATE [转仓单] SET [转仓单编号]='x' WHERE rowid=1"), Asked, "不是单据号"},
        {"fractional document number", sql("UPDATE [盘点记录表] SET [盘点编号]=1.5"), Asked, "不是单据号"},
        {"document number beyond 32 bits", sql("UPDATE [零售记录] SET [单据编号]=99999999999 WHERE rowid=1"), Asked,
         "不是单据号"},
        {"word for a date", sql("UPDATE [盘点记录表] SET [盘点时间]='昨天'"), Asked, "不是日期"},
        {"impossible date", sql("UPDATE [零售记录] SET [时间]='2024-02-30 10:00:00'"), Asked, "不是日期"},
        {"number for a date", sql("UPDATE [转仓单] SET [时间]=45000"), Asked, "不是日期"},
        {"missing header date", sql("UPDATE [批发总表] SET [日期]=NULL"), Asked, "不是日期"},
        {"extra field", sql("ALTER TABLE [出入金记录] ADD COLUMN [多余] TEXT"), Asked, "主数据库没有的字段 [多余]"},
        {"extra field in goods", sql("ALTER TABLE [商品信息] ADD COLUMN [x;DROP] TEXT"), Asked, "主数据库没有的字段"},
        {"not a database", [](const QString& f) { truncateTo(f, 0); QFile g(f); g.open(QIODevice::WriteOnly); g.write("hello"); },
         Asked, "不可识别的数据库格式"},
        {"first cash record without its number",
         sql("INSERT INTO [出入金记录]([单据编号],[时间]) VALUES (NULL,'2024-01-02 00:00:00'),(7,'2024-01-02 00:00:00')"),
         Asked, "第一行没有 [单据编号]"},
        {"sql in a customer code", sql("UPDATE [客户信息] SET [客户编号]='K''; DROP TABLE [商品信息]; --' WHERE rowid=1"),
         Imported},
        {"10,000-character goods name with % and * in the code",
         sql("UPDATE [商品信息] SET [商品名称]=printf('%.10000c','名'), [商品编号]='%*_' WHERE rowid=1"), Imported},
        {"10,000-character customer name", sql("UPDATE [客户信息] SET [客户]=printf('%.10000c','客')"), Imported},
        {"10,000-character supplier name", sql("UPDATE [供应商信息] SET [供应商]=printf('%.10000c','供') WHERE rowid=1"),
         Imported},
        {"file name with folders", [](const QString&) {}, Imported, {}, QStringLiteral("前台 数据/2024年/")},
        {"file name with a dot folder", [](const QString&) {}, Imported, {}, QStringLiteral("./a b/../c/")},
    };
    // Each of these is dropped in a case of its own, and the message has to name the table.
    const char* tables[] = {"零售记录", "批发明细表", "批发总表", "进货明细表", "进货总表", "转仓单", "盘点记录表",
                            "商品信息", "客户信息", "银行帐户"};
    for (const char* t : tables)
        cases.push_back({QStringLiteral("table %1 missing").arg(t), sql(QStringLiteral("DROP TABLE [%1]").arg(t)), Asked,
                         QStringLiteral("缺少表 [%1]").arg(t)});
    // 超出金额范围的数
    const QPair<const char*, const char*> moneyFields[] = {
        {"零售记录", "金额"}, {"零售记录", "合计金额"}, {"零售记录", "数量小计"}, {"批发明细表", "金额"},
        {"进货明细表", "金额"}, {"进货总表", "已付款"}, {"批发总表", "去零"}, {"盘点记录表", "成本价"},
        {"转仓单", "已转数量小计"},
    };
    const char* huge[] = {"1e20", "-922337203685478", "9e999", "'1e300'"};
    // k walks through the four values in turn, so the nine fields get them as 0, 1, 2, 3, 0 and so
    // on, ending with 1e20 again. 9e999 overflows to infinity in SQLite, and the last value is
    // text that holds a number.
    int k = 0;
    for (const auto& [t, f] : moneyFields)
        cases.push_back({QStringLiteral("[%1].[%2] beyond the money range").arg(t, f),
                         sql(QStringLiteral("UPDATE [%1] SET [%2]=%3").arg(t, f, huge[k++ % 4])), Asked,
                         QStringLiteral("超出金额的范围")});

    // All later picks come from this one generator in a fixed order, so adding a draw in between,
    // such as another hostile string, changes the columns and pages chosen after it.
    QRandomGenerator rnd(20240601);
    // 编号与名称里的引号、%、*、SQL：原样导入
    const QString hostile[] = {"'", "''", "\"", "%", "*", "_%", "[x]", "a]b", "'; DELETE FROM [客户信息]; --",
                               "\" OR 1=1 --", "%' OR '1'='1", "*.*", "名称\t带\n换行", "\\'\\\\"};
    const QPair<const char*, const char*> textFields[] = {
        {"商品信息", "商品名称"}, {"商品信息", "规格型号"}, {"客户信息", "客户"}, {"供应商信息", "供应商"},
        {"仓库信息", "仓库"}, {"业务员信息", "业务员"}, {"类别", "类别"}, {"零售记录", "工号"},
    };
    // Each string goes into one randomly chosen field. It is bound as a parameter, so it reaches
    // the file unchanged and only the import has to cope with its characters.
    for (const QString& h : hostile) {
        const auto& [t, f] = textFields[rnd.bounded(int(std::size(textFields)))];
        cases.push_back({QStringLiteral("[%1].[%2] = %3").arg(t, f, h),
                         sql(QStringLiteral("UPDATE [%1] SET [%2]=? WHERE rowid=1").arg(t, f), {h}), Imported});
    }
    // 整列 Null：按种子挑的列
    QList<QPair<QString, QString>> columns = columnsOf(sample);
    for (int i = 0; i < 36 && !columns.isEmpty(); ++i) {
        // takeAt removes the chosen column from the list, so no column is emptied in two cases.
        // Either outcome is accepted because some columns may be Null.
        const auto [t, f] = columns.takeAt(rnd.bounded(int(columns.size())));
        cases.push_back({QStringLiteral("[%1].[%2] all Null").arg(t, f),
                         sql(QStringLiteral("UPDATE [%1] SET [%2]=NULL").arg(t, f)), Either});
    }
    // 截断与被覆盖的页
    const qint64 size = QFileInfo(sample).size();
    // The cuts range from the first 100 bytes to a file lacking a single byte; only that last one
    // must be reported with the word for truncated.
    for (qint64 to : {qint64(100), qint64(1024), qint64(4096), qint64(3 * 4096), size / 2, size - 4096, size - 1})
        cases.push_back({QStringLiteral("truncated to %1 bytes").arg(to), [=](const QString& f) { truncateTo(f, to); },
                         Asked, to == size - 1 ? "被截断" : ""});
    const int pages = int(size / 4096);
    for (int i = 0; i < 12; ++i) {
        // With 10 pages, bounded(9) gives 0 to 8 and the page is 1 to 9, so page 0 with the SQLite
        // file header is left intact.
        const int page = 1 + int(rnd.bounded(pages - 1));
        // Drawn now and captured by value, so both import functions meet the same junk on the same
        // page.
        const quint32 seed = rnd.generate();
        cases.push_back({QStringLiteral("page %1 overwritten").arg(page),
                         [=](const QString& f) { overwritePage(f, page, seed); }, Either});
    }
    return cases;
}

struct ImportBadInput : exchangetest::ExchangeTest {
    // The SQL cases address rows by rowid, so the tables they touch must not become empty: two
    // wholesale documents of two lines give four detail rows, for instance.
    fixtures::QtsjCounts counts{.goods = 8, .customers = 2, .suppliers = 2, .warehouses = 2, .categories = 2,
                                .tickets = 3, .wholesale = 2, .purchases = 2, .transfers = 1, .stocktakes = 1,
                                .linesPerDocument = 2, .renames = 0};
};

TEST_F(ImportBadInput, EveryDamagedFileEndsWithAClearMessageAndChangesNothing)
{
    const QString sample = dbs.dirs().data() + QStringLiteral("/sample.mdb");
    fixtures::write_qtsj(sample, 99, counts);
    const std::vector<Case> cases = makeCases(sample);
    // 23 written out, 10 missing tables, 9 amounts, 14 strings, up to 36 Null columns, 7
    // truncations and 12 pages make 111.
    EXPECT_GE(cases.size(), 100u);
    // Runs on across both import functions, so file names, seeds and document numbers do not
    // repeat between them.
    int seq = 0;
    // The expected content of the main database. It moves forward after a successful import and
    // must stay the same after a refused one.
    QStringList before = importtest::contentOf(mainDbPath());
    for (auto load : {load_qtsj_stock, load_qtsj_nostock})
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString() + (load == load_qtsj_stock ? " (前台管库存)" : " (后台管库存)"));
        ++seq;
        const QString folder = dbs.dirs().data() + '/' + c.subfolder;
        QDir().mkpath(folder);
        // In case 7 the file is qv001007.mdb. If it may be imported, its document numbers start at
        // 7000 and the next case's at 8000, far enough apart for the few documents in each file.
        const QString file = folder + fixtures::qtsjName(QStringLiteral("001"), seq % 1000);
        // 会导入的情形用自己的单据号（重复测试看单据号）；其余的用同一个样本的副本
        if (c.ends == Imported || c.ends == Either)
            fixtures::write_qtsj(file, 100 + seq, counts, seq * 1000);
        else
            ASSERT_TRUE(QFile::copy(sample, file));
        c.damage(file);
        testsupport::UiScript box;      // 每个情形正好一个消息：成功或问是否继续
        // The low three bits of the style select the set of buttons, so the icon bits are masked
        // off before the comparison. A yes/no question is answered with Yes, anything else with
        // OK.
        box.answerWith([](const ui::Prompt& p) {
            return ui::Answer{(p.style & 7) == ui::vbYesNo ? ui::vbYes : ui::vbOK, {}};
        });
        // The result is 0 for refused and imported files alike, so the message has to tell which
        // of the two happened.
        EXPECT_EQ(load(file), 0);
        const QString said = box.lastText();
        const bool imported = said.endsWith(QStringLiteral("数据导入成功！"));
        EXPECT_TRUE(said.contains(QFileInfo(file).fileName())) << said.toStdString();
        EXPECT_TRUE(said.contains(c.says)) << said.toStdString();
        const bool asked = said.contains(QStringLiteral("你要继续导入后续文件吗？"));
        switch (c.ends) {
        case Asked: EXPECT_TRUE(asked) << said.toStdString(); break;
        case Imported: EXPECT_TRUE(imported) << said.toStdString(); break;
        case Either: EXPECT_TRUE(imported || asked) << said.toStdString(); break;
        }
        // A successful import removes the file, and a refused one leaves it in place.
        EXPECT_EQ(QFile::exists(file), !imported);
        if (imported) {
            // The goods table must still exist, which shows that SQL held in codes and names was
            // stored as text and not run.
            EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name='商品信息'")).toInt(), 1);
            before = importtest::contentOf(mainDbPath());
            continue;
        }
        EXPECT_EQ(importtest::contentOf(mainDbPath()), before);
    }
}

} // namespace
