// 交换的几个过程在生成的大数据上各要多久：生成前台数据文件、重复测试、商品编号更改、
// 库存重建、写基础数据文件。主库是新库加上生成文件里各表的行。
#include "data/db.h"
#include "data/newdb.h"
#include "exchange/basicdata.h"
#include "exchange/dupcheck.h"
#include "exchange/imported_files.h"
#include "exchange/formats.h"
#include "exchange/renames.h"
#include "exchange/stock.h"
#include "exchange/templates.h"
#include "fixtures/qtsj_generator.h"
#include "platform/folders.h"
#include "platform/ui/prompt.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>
#include <functional>

// Prints the wall time of one step. The flush shows each line as soon as its step ends, which
// matters when the next one runs long or output goes to a file.
static void timed(const char* what, const std::function<void()>& f)
{
    QElapsedTimer t;
    t.start();
    f();
    std::printf("%-44s %8.3f s\n", what, t.nsecsElapsed() / 1e9);
    std::fflush(stdout);
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Prompts are printed and answered with OK, so no step waits for a user and its messages
    // appear above its timing.
    ui::setResponder([](const ui::Prompt& p) {
        std::printf("  message: %s\n", p.text.toUtf8().constData());
        return ui::Answer{ui::vbOK, {}};
    });
    QTemporaryDir dir;
    // Both folder settings come before the first call of mainDbPath() and before any exchange
    // step.
    platform::setProgramFolder(dir.path());
    g_sjk_lj = dir.path();
    // The label below follows from these counts: 20000 + 5000 + 2000 + 500 + 200 documents of 4
    // lines make 110,800 lines.
    fixtures::QtsjCounts counts{.goods = 20000, .customers = 2000, .suppliers = 500, .warehouses = 5,
                                .categories = 50, .tickets = 20000, .wholesale = 5000, .purchases = 2000,
                                .transfers = 500, .stocktakes = 200, .linesPerDocument = 4, .renames = 2000};
    const QString qv = dir.filePath(fixtures::qtsjName(QStringLiteral("001"), 1));
    timed("write_qtsj (20,000 goods, ~110,000 lines)", [&] { fixtures::write_qtsj(qv, 1, counts, 1); });
    newdb::createMain(mainDbPath(), QStringLiteral("ADMIN"), QStringLiteral("管理员"), QStringLiteral("admin"));
    // 主库里放上生成文件的行，商品有旧编号，更改才有事可做
    {
        // Owns the connection behind raw, so it has to live until the DETACH has run.
        dao::Database holder = openMain();
        sqlite3* raw = holder.raw();
        // SQLite allows neither ATTACH nor DETACH inside a transaction, so both stand outside the
        // BEGIN and COMMIT.
        std::string attach = "ATTACH DATABASE '" + qv.toStdString() + "' AS f";
        sqlite3_exec(raw, attach.c_str(), nullptr, nullptr, nullptr);
        sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
        for (const QString& t : exchange::frontEndTables()) {
            // Rows that the new database already has are deleted first so that they cannot clash
            // with the copied ones. SELECT * goes by position, which needs the same column order
            // on both sides.
            const std::string sql = QStringLiteral("DELETE FROM main.[%1]; INSERT INTO main.[%1] SELECT * FROM f.[%1]").arg(t).toStdString();
            sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr);
        }
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_exec(raw, "DETACH DATABASE f", nullptr, nullptr, nullptr);
        dao::Database db = openMain();
        dao::DBEngine().beginTrans();
        // Replaces the first three characters: a code ABC0001 becomes OLD0001. The limit of 2000
        // rows matches the number of renames written to the file.
        db.execute(QStringLiteral("UPDATE [商品信息] SET [商品编号]='OLD'||substr([商品编号],4) WHERE rowid<=2000"));
        // Moves the copied receipts to other numbers, so the retail rows are not simply the file's
        // own documents over again when the duplicate check runs.
        db.execute(QStringLiteral("UPDATE [零售记录] SET [单据编号]=[单据编号]+1000000"));
        dao::DBEngine().commitTrans();
    }
    timed("check_qtsj_cf", [&] { check_qtsj_cf(qv, imp::fileDigest(qv)); });
    timed("chg_spbh (2,000 renames)", [&] { chg_spbh(qv); });
    // Counts the goods whose code still starts with OLD, which shows how much of the renaming took
    // effect.
    std::printf("  goods still under an old code: %lld\n",
                static_cast<long long>(openMain().scalar(QStringLiteral("SELECT count(*) FROM [商品信息] WHERE [商品编号] LIKE 'OLD%'")).toLong()));
    // The label comes from 20,000 goods in 5 warehouses.
    timed("calc_spsl (100,000 warehouse rows)", [&] { calc_spsl(); });
    const QString jc = dir.filePath(QStringLiteral("korvi001.mdb"));
    // The template must be in place first, because make_qt_jcsj is handed this file to fill.
    exchange::copyTemplate(exchange::FileKind::BasicData, jc);
    timed("make_qt_jcsj", [&] { make_qt_jcsj(jc, QString()); });
    return 0;
}
