/*
 * Gives a benchmark its surroundings: an offscreen QApplication, a temporary folder with an empty
 * main database, and timing by process CPU clock. BenchMainDb has to be constructed first, since
 * it sets the global folder that the database functions rely on; generate then fills the database
 * in one transaction. cpu_seconds does not count child processes.
 */
#pragma once
// 基准程序的开头：offscreen 平台上的 QApplication，临时文件夹里一个有全部表的空主库，g_sjk_lj 指向它。
#include "data/db.h"
#include "data/schema.h"
#include <QApplication>
#include <QTemporaryDir>
#include <ctime>
#include <functional>

// 本进程用掉的 CPU 时间（纳秒）：同一台机器上别的程序在编译时也量得稳。用法同 QElapsedTimer
class CpuTimer {
public:
    void start() { start_ = now(); }
    qint64 nsecsElapsed() const { return now() - start_; }

private:
    static qint64 now()
    {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
    }
    qint64 start_ = now();
};

// f 用掉的 CPU 时间（秒）
inline double cpu_seconds(const std::function<void()>& f)
{
    CpuTimer t;
    f();
    return t.nsecsElapsed() / 1e9;
}

// 执行一个查询，逐行读完，每一格读成文字（基准里比的“同样的语句直接用 SQL”）
inline void read_all(dao::Database& db, const QString& sql, const dao::Params& p = {})
{
    dao::Recordset rs = db.openRecordset(sql, dao::dbOpenSnapshot, p);
    for (; !rs.eof(); rs.moveNext())
        for (int i = 0; i < rs.fieldCount(); ++i) (void)rs.field(i).toString();
}

struct BenchMainDb {
    // Called from the initialiser of app, so the platform is set before QApplication reads it;
    // argc is passed through by reference because Qt keeps that reference.
    static int& offscreen(int& argc)
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return argc;
    }
    QApplication app;
    QTemporaryDir dir;
    BenchMainDb(int& argc, char** argv) : app(offscreen(argc), argv) { create(dir.path()); }
    // 在 folder 里新建一个有全部表的空主库，g_sjk_lj 指向它（一个基准量几家店时每家一个文件夹）
    static void create(const QString& folder)
    {
        // Must be set before mainDbPath() is called below, or the database would be created under
        // the old folder.
        g_sjk_lj = folder;
        dao::Database db = dao::DBEngine().createDatabase(mainDbPath(), dao::Engine::defaultConnect());
        schema::create(db, QStringLiteral("main"));
    }
    // 在一个事务里生成数据；生成时整个事务的页都留在内存里。之后连接用回原来的页缓存：
    // 窗口与 plain 量的是程序平常的缓存，不是生成时的大缓存装下了多少
    static void generate(const std::function<void(dao::Database&)>& fill)
    {
        dao::Database db = openMain();
        const qint64 usual = db.scalar(QStringLiteral("PRAGMA cache_size")).toLong();
        // A negative cache_size is in KiB, so this is 256 MiB. The old value is put back below
        // with its sign, which works for either unit.
        db.execute(QStringLiteral("PRAGMA cache_size=-262144"));
        dao::DBEngine().beginTrans();
        fill(db);
        dao::DBEngine().commitTrans();
        db.execute(QStringLiteral("PRAGMA cache_size=%1").arg(usual));
    }
};
