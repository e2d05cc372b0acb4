// 修复一个大商店一年的主数据库（shop_year::whole_year，5,000,000 行库存动态，各表连同索引）：
// 库存动态表当中的一个叶页写坏，引擎压缩不了，make_sjzl 走修复（读得出的行复制进新库、重建索引、完整性检查、换上）。
// 量一次墙钟与 CPU 时间，列出丢了多少行与显示的消息。
#include "bench_main_db.h"
#include "shop_year.h"
#include "data/compact.h"
#include "platform/ui/prompt.h"
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

// 表当中的叶页整页写成乱码
void damageMiddleLeaf(const QString& table)
{
    qint64 pageSize = 0, page = 0;
    {
        dao::Database db = openMain();
        pageSize = db.scalar(QStringLiteral("PRAGMA page_size")).toLong();
        const qint64 leaves =
            db.scalar(QStringLiteral("SELECT count(*) FROM dbstat WHERE name=? AND pagetype='leaf'"), {table}).toLong();
        page = db.scalar(QStringLiteral("SELECT pageno FROM dbstat WHERE name=? AND pagetype='leaf' ORDER BY pageno LIMIT 1 OFFSET ?"),
                         {table, leaves / 2}).toLong();
    }
    QFile f(mainDbPath());
    if (!f.open(QIODevice::ReadWrite)) return;
    f.seek((page - 1) * pageSize);
    f.write(QByteArray(pageSize, '\x5a'));
}

qint64 rows(const QString& table) { return openMain().scalar("SELECT count(*) FROM " + dao::quoteName(table)).toLong(); }

} // namespace

int main(int argc, char** argv)
{
    BenchMainDb env(argc, argv);
    const double made = cpu_seconds([] { BenchMainDb::generate([](dao::Database& db) { shop_year::whole_year(db); }); });
    std::printf("generated the shop's year in %.1f s\n", made);
    const QString table = QStringLiteral("库存动态表");
    const qint64 before = rows(table);
    damageMiddleLeaf(table);
    std::printf("main database %.0f MB, %lld rows in %s, one leaf written over\n", QFileInfo(mainDbPath()).size() / 1048576.0,
                before, table.toUtf8().constData());
    std::fflush(stdout);

    QString said;
    ui::setResponder([&](const ui::Prompt& p) {
        said = p.text;
        return ui::Answer{ui::vbOK, {}};
    });
    QElapsedTimer wall;
    wall.start();
    bool ok = false;
    QString why;
    const double cpu = cpu_seconds([&] { ok = make_sjzl(false, {}, SjzlFailure::Return, &why); });
    std::printf("make_sjzl: %s, %.1f s wall, %.1f s CPU\n", ok ? "repaired" : qPrintable("failed: " + why.replace('\r', ' ')),
                wall.elapsed() / 1000.0, cpu);
    std::printf("rows kept %lld, lost %lld\n%s\n", rows(table), before - rows(table), said.replace('\r', '\n').toUtf8().constData());
    return ok ? 0 : 1;
}
