// 修复一个大商店一年的主数据库（shop_year::whole_year，5,000,000 行库存动态，各表连同索引），与没坏的同一文件的
// VACUUM INTO 相比：库存动态表当中的一个叶页写坏、一个内部页写坏，引擎压缩不了，make_sjzl 走修复
// （读得出的行复制进新库、重建索引、完整性检查、换上）。各量一次墙钟与 CPU 时间，列出丢了多少行、与 VACUUM INTO 的比
// （VACUUM INTO 在每次修复之前量一次），最后两行是两次修复各自的时间与它前面的 VACUUM INTO 的时间和比；修复里复制的一步
// （salvage_database）也单独量一次；修复的各步的时间，复制里读页与其余的 CPU 时间，修复窗口的进度条最久停了多久。
// 参数：各数量除以它（默认 1，整年）
#include "bench_main_db.h"
#include "shop_year.h"
#include "data/dbfile/compact.h"
#include "data/dbfile/salvage.h"
#include "platform/ui/prompt.h"
#include "shell/frmrepairdb.h"
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

// 表的那种页（leaf 或 internal）里按页号排在当中的一页整页写成乱码
void damageMiddlePage(const QString& table, const char* type)
{
    // These outlive the block below, which closes the database before the file is opened and
    // written directly.
    qint64 pageSize = 0, page = 0;
    {
        dao::Database db = openMain();
        pageSize = db.scalar(QStringLiteral("PRAGMA page_size")).toLong();
        const QString kind = QString::fromLatin1(type);
        // In dbstat the path '/' is the root page of a b-tree, so leaving it out means the damage
        // hits a page below the root and the table can still be entered from the top.
        const qint64 pages =
            db.scalar(QStringLiteral("SELECT count(*) FROM dbstat WHERE name=? AND pagetype=? AND path<>'/'"), {table, kind}).toLong();
        // Pages are taken in file order: with 7 matching pages the offset is 3, which selects the
        // fourth.
        page = db.scalar(QStringLiteral("SELECT pageno FROM dbstat WHERE name=? AND pagetype=? AND path<>'/' ORDER BY pageno LIMIT 1 OFFSET ?"),
                         {table, kind, pages / 2}).toLong();
    }
    QFile f(mainDbPath());
    if (!f.open(QIODevice::ReadWrite)) return;
    // SQLite numbers pages from 1, so with 4,096-byte pages, page 3 starts at byte 8,192.
    f.seek((page - 1) * pageSize);
    // The page header goes too, so neither the page type nor the cell positions can be read from
    // it any more.
    f.write(QByteArray(pageSize, '\x5a'));
}

// Opens its own connection for each count, so after a repair it reads the file that is now in
// place.
qint64 rows(const QString& table) { return openMain().scalar("SELECT count(*) FROM " + dao::quoteName(table)).toLong(); }

struct Timing {
    double wall = 0, cpu = 0;
};

// Runs f once and returns both times in seconds. The wall clock is started outside cpu_seconds and
// has millisecond resolution.
Timing timed(const std::function<void()>& f)
{
    QElapsedTimer wall;
    wall.start();
    Timing t;
    t.cpu = cpu_seconds(f);
    t.wall = wall.elapsed() / 1000.0;
    return t;
}

} // namespace

int main(int argc, char** argv)
{
    BenchMainDb env(argc, argv);
    // Text that is not a number converts to 0 and is raised to 1, which means the full year.
    const int part = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 1;
    const double made = cpu_seconds([&] {
        BenchMainDb::generate([&](dao::Database& db) {
            shop_year::whole_year(db, part);
            // 修复后要有能设置系统的员工，否则 make_sjzl 算修复没成
            db.execute(QStringLiteral("INSERT INTO [员工信息] ([工号], [姓名], [权限]) VALUES ('ADMIN', '管理员', ':系统设置:')"));
        });
    });
    std::printf("generated the shop's year (counts divided by %d) in %.1f s\n", part, made);
    const QString table = QStringLiteral("库存动态表");
    // The count from before any damage; the rows lost by a repair are worked out against it.
    const qint64 before = rows(table);
    // Both rounds start from this copy, so damage and repair from the leaf round do not carry over
    // to the internal one.
    const QString pristine = env.dir.path() + QStringLiteral("/pristine.mdb");
    QFile::copy(mainDbPath(), pristine);
    std::printf("main database %.0f MB, %lld rows in %s\n", QFileInfo(mainDbPath()).size() / 1048576.0, before, table.toUtf8().constData());

    // VACUUM INTO 的墙钟时间起伏大：每次修复之前量一次，修复与它前面的那次比
    const auto vacuumInto = [&] {
        const QString vacuumed = env.dir.path() + QStringLiteral("/vacuumed.mdb");
        // QFile::copy does not overwrite an existing file, so the old main database has to go
        // first.
        QFile::remove(mainDbPath());
        QFile::copy(pristine, mainDbPath());
        const Timing t = timed([&] { openMain().execute(QStringLiteral("VACUUM INTO ?"), {vacuumed}); });
        // VACUUM INTO refuses a target that already has content, so the result is removed before
        // the next round uses the same name.
        QFile::remove(vacuumed);
        std::printf("VACUUM INTO of the undamaged file: %.1f s wall, %.1f s CPU\n", t.wall, t.cpu);
        std::fflush(stdout);
        return t;
    };

    QString said;
    // Answers each prompt with OK so that nothing waits for a user, and keeps the text of the
    // latest one for the printout.
    ui::setResponder([&](const ui::Prompt& p) {
        said = p.text;
        return ui::Answer{ui::vbOK, {}};
    });
    bool allOk = true;
    QStringList ratios;
    for (const char* type : {"leaf", "internal"}) {
        // This call must come before the damage: it puts the undamaged copy back as the main
        // database and then times VACUUM INTO on it.
        const Timing vacuum = vacuumInto();     // 主库这时是没坏的那份
        damageMiddlePage(table, type);
        // 修复里复制的那一步单独量一次（不含引擎先试的压缩、完整性检查与换上）
        const QString fresh = env.dir.path() + QStringLiteral("/salvaged.mdb");
        SalvageReport copied;
        // Writes to a separate file, so make_sjzl below still has the damaged main database to
        // work on.
        const Timing salvage = timed([&] { copied = salvage_database(mainDbPath(), fresh); });
        QFile::remove(fresh);
        qint64 kept = 0, lost = 0;
        // The report covers several tables; just the one that was damaged is printed.
        for (const SalvagedTable& t : copied.tables)
            if (t.name == table) kept = t.kept, lost = t.lost;
        std::printf("one %s page written over: salvage_database %.1f s wall (%.2fx VACUUM INTO), %.1f s CPU (%.2fx), "
                    "%lld rows kept, %lld lost\n",
                    type, salvage.wall, salvage.wall / vacuum.wall, salvage.cpu, salvage.cpu / vacuum.cpu, kept, lost);
        // Cleared so that the message printed at the end comes from this round's repair.
        said.clear();
        bool ok = false;
        QString why;
        // 修复的各步各用了多少时间：引擎压缩（没成）、复制连同检查、换上
        QElapsedTimer stepWall;
        CpuTimer stepCpu;
        QStringList steps;
        // The observer is told which step begins, so it books the elapsed time under the name kept
        // from the call before. The first call therefore closes "start".
        const char* stepName = "start";
        set_compact_observer([&](CompactStep s) {
            steps << QStringLiteral("%1 %2 s wall %3 s CPU").arg(QLatin1String(stepName)).arg(stepWall.elapsed() / 1000.0, 0, 'f', 1)
                         .arg(stepCpu.nsecsElapsed() / 1e9, 0, 'f', 1);
            // Indexed by the step's number, so these names must stay in the order of CompactStep's
            // values.
            static const char* const names[] = {"compaction", "salvage and check", "set aside", "put in place", "verify", "clean up"};
            stepName = names[int(s)];
            stepWall.start();
            stepCpu.start();
        });
        // 修复窗口的进度条最久停了多久（画出来的长度没变）、停在哪一步
        RepairBar bar;
        QElapsedTimer sinceMoved;
        CpuTimer cpuSinceMoved;
        // No real width is negative, so the first progress report counts as a move and starts the
        // two clocks.
        int filled = -1;
        QString now;
        struct Still {
            qint64 ms;
            double cpu;
            QString at;
        };
        QList<Still> stills;      // 停了 2 秒以上的：多久（墙钟与 CPU）、停在哪一步
        // Called when the drawn length changes. It records the pause that just ended if it lasted
        // 2 seconds or more, then restarts the clocks. On the first call sinceMoved is not valid
        // yet, so nothing is recorded.
        const auto moved = [&] {
            if (sinceMoved.isValid() && sinceMoved.elapsed() >= 2000) stills.append({sinceMoved.elapsed(), cpuSinceMoved.nsecsElapsed() / 1e9, now});
            sinceMoved.start();
            cpuSinceMoved.start();
        };
        // 复制那一步里读坏库的各页（第一张表之前）与其余的各用了多少 CPU，条给读页的那份
        CpuTimer copyCpu;
        // -1 means not measured, and it also lets readCpu be taken once only.
        double readCpu = -1, restCpu = -1, readShare = 0;
        bool copying = false;
        SjzlRepair watched;
        // Splits the copy step at the first report that has pages and is no longer reading. CPU
        // time up to there is readCpu; when the phase leaves Copying, the remainder becomes
        // restCpu. If copying takes 10 s in all and reading 4 s, the rest is 6 s.
        watched.progress = [&](const SjzlProgress& p) {
            if (p.phase == SjzlProgress::Copying && !copying) copyCpu.start();
            if (p.phase == SjzlProgress::Copying && p.copied.pages > 0 && !p.copied.reading() && readCpu < 0) {
                readCpu = copyCpu.nsecsElapsed() / 1e9;
                // The part of the bar already used when reading ends; the lower bound of 1 avoids
                // dividing by zero.
                readShare = double(p.copied.workDone) / double(std::max<qint64>(1, p.copied.work));
            }
            if (p.phase != SjzlProgress::Copying && copying && readCpu >= 0) restCpu = copyCpu.nsecsElapsed() / 1e9 - readCpu;
            // Updated after the tests above, which need the phase of the previous report to notice
            // entering and leaving.
            copying = p.phase == SjzlProgress::Copying;
            repair_bar(p, bar);
            // The filled length in whole pixels, multiplied in 64 bits so the product cannot
            // overflow. A bar at 250 of 1,000 and 400 pixels wide gives 100; smaller changes that
            // round to the same pixel count as standing still.
            const int f = int(qint64(bar.value) * repair_bar_width() / std::max(1, bar.maximum));
            if (f != filled) moved();
            filled = f;
            // Set after moved(), so a recorded pause carries the text that was showing while the
            // bar stood still.
            now = repair_progress_text(p);
        };
        stepWall.start();
        const Timing repair = timed([&] { ok = make_sjzl(false, {}, SjzlFailure::Return, &why, nullptr, watched); });
        // No report follows the end of the repair, so the last pause is closed by hand.
        moved();
        std::sort(stills.begin(), stills.end(), [](const Still& a, const Still& b) { return a.ms > b.ms; });
        std::printf("progress bar still for 2 s or more: %s\n", stills.isEmpty() ? "never" : "");
        for (const Still& still : stills)
            std::printf("  %.1f s wall, %.1f s CPU at \"%s\"\n", still.ms / 1000.0, still.cpu, qPrintable(still.at));
        std::printf("copy step: reading the pages %.1f s CPU, the rest %.1f s CPU; the bar gives the reading %.1f%%\n", readCpu,
                    restCpu, 100 * readShare);
        // The observer refers to variables of this pass of the loop and must be removed before
        // they go out of scope.
        set_compact_observer({});
        // The last step has no successor to close it, so its time is added here.
        steps << QStringLiteral("%1 %2 s wall %3 s CPU").arg(QLatin1String(stepName)).arg(stepWall.elapsed() / 1000.0, 0, 'f', 1)
                     .arg(stepCpu.nsecsElapsed() / 1e9, 0, 'f', 1);
        std::printf("repair's steps: %s\n", qPrintable(steps.join(QStringLiteral("; "))));
        allOk = allOk && ok;
        std::printf("one %s page written over: make_sjzl %s, %.1f s wall (%.2fx VACUUM INTO), %.1f s CPU (%.2fx)\n", type,
                    ok ? "repaired" : qPrintable("failed: " + why.replace('\r', ' ')), repair.wall, repair.wall / vacuum.wall,
                    repair.cpu, repair.cpu / vacuum.cpu);
        std::printf("rows kept %lld, lost %lld\n%s\n", rows(table), before - rows(table), said.replace('\r', '\n').toUtf8().constData());
        std::fflush(stdout);
        ratios << QStringLiteral("%1 page: repair %2 s wall, %3 s CPU; VACUUM INTO %4 s wall, %5 s CPU; %6x wall, %7x CPU")
                      .arg(QString::fromLatin1(type))
                      .arg(repair.wall, 0, 'f', 1)
                      .arg(repair.cpu, 0, 'f', 1)
                      .arg(vacuum.wall, 0, 'f', 1)
                      .arg(vacuum.cpu, 0, 'f', 1)
                      .arg(repair.wall / vacuum.wall, 0, 'f', 2)
                      .arg(repair.cpu / vacuum.cpu, 0, 'f', 2);
    }
    std::printf("repair (make_sjzl) beside VACUUM INTO:\n  %s\n", qPrintable(ratios.join(QStringLiteral("\n  "))));
    // The exit code is 0 only if both repairs succeeded, so a script can use it.
    return allOk ? 0 : 1;
}
