// 启动的基准：大店一年的数据（shop_year::whole_year，主库约 1.6 GB；四个登录后的提示开关都开着）上，程序从进程开始
// 到登录窗口、从登录通过到主窗口连同提示窗口（填好表）各用多少 CPU 时间，与这一段跑过的语句直接经 SQLite 再跑比
// （statement_replay.h：一次启动在两个库上跑过的语句连同参数记下来，plain 的进程打开两个库原样再跑）。
// 每一次量是本程序的一个新进程（两边都从进程开始算），统一量法（bench_compare.h）。登录本身（密码散列）另列。
// 每次启动都正常结束（ui::endProgram(0)），下一次启动是正常结束之后的启动；最后另量一次上次像崩溃一样结束之后的启动。
// 参数：数据文件夹（已有两个库时直接用，否则在那里生成；缺省一个临时文件夹，量完删掉）。
#include "bench_compare.h"
#include "shop_year.h"
#include "statement_replay.h"
#include "app/all_windows.h"
#include "data/newdb.h"
#include "platform/folders.h"
#include "platform/ui/prompt.h"
#include "platform/window/application.h"
#include "platform/window/appsetup.h"
#include "shell/frmenter.h"
#include "shell/frmmain.h"
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <cstdio>
#include <map>

namespace {

// The staff number and password given to newdb::createMain when the folder is generated; start()
// types the same pair into the login window, so a reused folder must accept them too.
const QString kStaff = QStringLiteral("ADMIN"), kPassword = QStringLiteral("admin");
const char* const kPhases[] = {"to the login window", "login to the main window with the alerts"};

// The record child writes this file and the plain children read it, so recording has to finish
// before the first plain run.
QString statementsFile(const QString& folder) { return folder + QStringLiteral("/start_statements.json"); }

// 两个库与大店一年的数据；首次运行已过，数据文件夹是 folder，四个提示都开着
void makeFolder(const QString& folder)
{
    platform::setProgramFolder(folder);
    g_sjk_lj = folder;
    newdb::createSys(sysDbPath());
    newdb::createMain(mainDbPath(), kStaff, QStringLiteral("店主"), kPassword);
    openSys().execute(QStringLiteral("UPDATE [系统信息] SET [首次运行]=0, [数据库路径]=?, [提示库存不足报警]=1, [提示超期应付款]=1, "
                                     "[提示超期应收款]=1, [提示欠款超上限]=1"),
                      {folder});
    dao::Database db = openMain();
    // A negative cache_size counts KiB, so this is 262144 / 1024 = 256 MiB of page cache while the
    // year is written.
    db.execute(QStringLiteral("PRAGMA cache_size=-262144"));
    // One transaction holds the whole year; otherwise SQLite would commit each write on its own.
    dao::DBEngine().beginTrans();
    shop_year::whole_year(db);
    dao::DBEngine().commitTrans();
}

// 记下的语句：哪个库、哪一段
struct Statement {
    // The path SQLite reports for the connection's main database. plain() uses it both as the key
    // of its connection and as the file to open.
    QString file;
    int phase = 0;
    replay::Recorded recorded;
};
std::vector<Statement> g_recorded;
// Lies outside 0 and 1, the indexes of the phase arrays, so plain() has to filter it out before it
// uses a phase as an index.
constexpr int kLoginItself = -1;   // 登录本身的语句：两边都不量
// The login responder in start() moves this from 0 to kLoginItself to 1, and recordStatement
// stamps each statement with the value current at that moment.
int g_phase = 0;

// SQLite calls this as a statement begins to run, while its parameters are still bound. The
// expanded text is therefore taken here, and binds_of recovers the parameter values by comparing
// it with the original text. A parameter that is not text ends the process there.
int recordStatement(unsigned, void*, void* p, void* x)
{
    const auto* text = static_cast<const char*>(x);
    if (text[0] == '-' && text[1] == '-') return 0;      // 触发器里的语句
    auto* st = static_cast<sqlite3_stmt*>(p);
    char* expanded = sqlite3_expanded_sql(st);
    g_recorded.push_back({QString::fromUtf8(sqlite3_db_filename(sqlite3_db_handle(st), "main")), g_phase,
                          {QString::fromUtf8(sqlite3_sql(st)), replay::binds_of(sqlite3_sql(st), expanded)}});
    sqlite3_free(expanded);
    return 0;
}

// SQLite runs this for each connection it opens once it is registered. Any result other than
// SQLITE_OK would make the opening of the connection fail.
int traceConnection(sqlite3* db, const char**, const sqlite3_api_routines*)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, recordStatement, nullptr);
    return SQLITE_OK;
}

// Called after the times have been taken, so building and writing the JSON is in none of the
// figures. A failed write exits with 1, which child() treats as a failed run.
void saveRecorded(const QString& folder)
{
    QJsonArray all;
    for (const Statement& s : g_recorded)
        all.append(QJsonObject{{"file", s.file}, {"phase", s.phase}, {"sql", s.recorded.sql},
                               {"binds", QJsonArray::fromStringList(s.recorded.binds)}});
    QFile f(statementsFile(folder));
    if (!f.open(QIODevice::WriteOnly) || f.write(QJsonDocument(all).toJson()) < 0) std::exit(1);
}

// 一次启动怎样结束：正常结束（ui::endProgram(0)），或者像崩溃一样不收拾就结束（运行记号留着）
enum class Ending { Normal, Crash };

// 程序的启动（main.cpp 的路）：登录窗口出来时记下时刻，填工号与密码按“进 入”；主窗口显示后
// 事件跑到提示窗口都填好。打印 各段的 CPU 秒与墙钟秒
int start(int argc, char** argv, bool record, Ending ending)
{
    // Has to come before the program opens its first connection, since an auto extension does not
    // reach connections that are already open.
    if (record) sqlite3_auto_extension(reinterpret_cast<void (*)()>(traceConnection));
    QElapsedTimer wall;
    wall.start();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::useChineseSystemLocale();
    platform::Application app(argc, argv);
    platform::setupApplication(app);
    register_all_windows();
    CpuTimer cpu;
    const qint64 wallAtStart = wall.nsecsElapsed();
    double atLogin = 0, atLoginWall = 0, accepted = 0, acceptedWall = 0;
    // Stands in for the user: the login prompt is answered here, inside MDIForm_Load, and a prompt
    // of any other kind or name ends the run with code 1, so an unexpected message cannot slip
    // into the timings.
    ui::setResponder([&](const ui::Prompt& p) {
        if (p.kind != ui::Prompt::Modal || p.text != QLatin1String("frmenter")) {
            std::fprintf(stderr, "unexpected: %s\n", p.text.toUtf8().constData());
            std::exit(1);
        }
        p.window->show();
        // Lets the window handle its show and paint events, so that their cost falls in the first
        // phase and not in the login.
        QCoreApplication::processEvents();
        atLogin = cpu.nsecsElapsed() / 1e9, atLoginWall = (wall.nsecsElapsed() - wallAtStart) / 1e9;
        g_phase = kLoginItself;
        auto* login = static_cast<frmenter*>(p.window);
        login->txtgh->setEditText(kStaff);
        login->txtmm->setText(kPassword);
        login->cmdok->click();
        // click() runs the login handler before it returns, so the time between atLogin and here
        // is the login itself. The second phase starts from this moment.
        accepted = cpu.nsecsElapsed() / 1e9, acceptedWall = (wall.nsecsElapsed() - wallAtStart) / 1e9;
        g_phase = 1;
        return ui::Answer{};
    });
    frmmain w;
    // atLogin still 0 means the responder was never called, so there is no login time to report
    // and the run counts as failed.
    if (!w.MDIForm_Load({}) || atLogin == 0) return 1;
    w.setGeometry(w.screen()->availableGeometry());
    w.showMaximized();
    // Handling one event can post others; the repeated passes pick those up before the end time is
    // taken.
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    const double done = cpu.nsecsElapsed() / 1e9, doneWall = (wall.nsecsElapsed() - wallAtStart) / 1e9;
    // 进程开始到 cpu 开始之前的 CPU 时间也算进第一段
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    // What remains after taking off the timer's reading is the CPU time used before the timer
    // began. With 1.50 s for the process and done at 1.20 s, 0.30 s is added to the first phase.
    const double sinceExec = t.tv_sec + t.tv_nsec / 1e9 - done;
    std::printf("%.4f %.4f\n%.4f %.4f\nlogin %.4f\n", sinceExec + atLogin, wallAtStart / 1e9 + atLoginWall, done - accepted,
                doneWall - acceptedWall, accepted - atLogin);
    if (record) saveRecorded(platform::programFolder());
    // std::_Exit does not flush stdio buffers, so without this the crash run could lose its
    // printed figures.
    std::fflush(stdout);
    if (ending == Ending::Crash) std::_Exit(0);
    ui::endProgram(0);   // 程序的正常结束（主窗口关掉时的路）
    return 0;
}

// plain：记下的语句按次序经各库自己的 SQLite 连接再跑；各段的 CPU 秒（第一段从进程开始）
int plain(const QString& folder)
{
    QFile f(statementsFile(folder));
    if (!f.open(QIODevice::ReadOnly)) return 1;
    const QJsonArray all = QJsonDocument::fromJson(f.readAll()).array();
    std::map<QString, sqlite3*> dbs;
    double phases[2] = {0, 0};
    CpuTimer cpu;
    int phase = 0;
    for (const QJsonValue& v : all) {
        const QJsonObject s = v.toObject();
        // Statements of the login lie between the two phases; skipping them leaves the phase
        // unchanged, so the switch below happens at the first statement of phase 1.
        if (s["phase"].toInt() == kLoginItself) continue;
        if (s["phase"].toInt() != phase) {
            phases[phase] = cpu.nsecsElapsed() / 1e9;
            // The timer restarts at the switch, so phases[1] holds the second phase alone.
            cpu.start();
            phase = s["phase"].toInt();
        }
        // A reference into the map: a path not met before gives a null slot, which the next line
        // fills by opening the file. The opening is thus counted in the phase that first needs it.
        sqlite3*& db = dbs[s["file"].toString()];
        if (!db && sqlite3_open_v2(s["file"].toString().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            return 1;
        QStringList binds;
        for (const QJsonValue& b : s["binds"].toArray()) binds << b.toString();
        plain_read(db, s["sql"].toString(), binds);
    }
    phases[phase] = cpu.nsecsElapsed() / 1e9;
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    const double total = t.tv_sec + t.tv_nsec / 1e9;
    // The first phase is everything except the second, so it includes process start and reading
    // the JSON. With 2.0 s in total and 0.5 s in phase 1 it prints 1.5 and 0.5. The zeros fill the
    // wall clock column that child() expects.
    std::printf("%.4f 0\n%.4f 0\n", total - phases[1], phases[1]);
    for (auto& [file, db] : dbs) sqlite3_close(db);
    return 0;
}

// 本程序的一个新进程：mode 为 start、record、crash 或 plain；各段的 CPU 秒与墙钟秒，login 为登录本身
struct Run {
    double cpu[2] = {0, 0}, wall[2] = {0, 0}, login = 0;
};

Run child(const QString& mode, const QString& folder)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // start() takes no folder from its arguments; the child finds its data folder through this
    // variable. plain() reads it from argv[2] instead.
    env.insert(QString::fromLatin1(platform::kProgramFolderVariable), folder);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--") + mode, folder});
    // -1 waits without a time limit. One failed child ends the whole benchmark, so no median is
    // built from missing runs.
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        std::fprintf(stderr, "the %s run failed\n", mode.toUtf8().constData());
        std::exit(1);
    }
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    Run r;
    // The first two lines are "cpu wall" pairs, one for each phase. A missing field reads as 0.
    for (int k = 0; k < 2 && k < lines.size(); ++k) {
        const QStringList f = lines[k].split(' ');
        r.cpu[k] = f.value(0).toDouble();
        r.wall[k] = f.value(1).toDouble();
    }
    // Only a start prints the third line: "login 0.2500" gives 0.25. For a plain run login stays
    // 0.
    if (lines.size() > 2) r.login = lines[2].section(' ', 1).toDouble();
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    // Children get a mode and a folder, so argc is 3. A user who passes just a folder has argc 2,
    // leaves mode empty and goes on to the benchmark.
    const QString mode = argc > 2 ? QString::fromUtf8(argv[1]) : QString();
    if (mode == QLatin1String("--start") || mode == QLatin1String("--record") || mode == QLatin1String("--crash"))
        return start(argc, argv, mode == QLatin1String("--record"), mode == QLatin1String("--crash") ? Ending::Crash : Ending::Normal);
    if (mode == QLatin1String("--plain")) return plain(QString::fromUtf8(argv[2]));

    QCoreApplication app(argc, argv);
    QTemporaryDir temporary;
    const QString folder = argc > 1 ? QFileInfo(QString::fromUtf8(argv[1])).absoluteFilePath() : temporary.path();
    // The main database alone decides whether the folder is reused; data is generated only when it
    // is absent.
    if (!QFileInfo::exists(folder + QStringLiteral("/korvi_back.mdb"))) {
        QDir().mkpath(folder);
        std::printf("generated the shop's year in %.1f s\n", cpu_seconds([&] { makeFolder(folder); }));
    }
    std::printf("main database %.0f MB\n", QFileInfo(folder + QStringLiteral("/korvi_back.mdb")).size() / 1048576.0);
    // 被打断的一次量留下的运行记号：量的是上次正常结束之后的启动（不读遍整个主库）
    QFile::remove(folder + QStringLiteral("/korviback_session.mark"));
    // Writes the statements file for the plain runs below. Its own figures include the cost of the
    // tracing, so they are printed but kept out of the comparison.
    const Run recorded = child(QStringLiteral("record"), folder);
    std::printf("recorded one start: %.3f s to the login window, %.3f s from the login to the main window\n", recorded.cpu[0],
                recorded.cpu[1]);

    // 统一量法的次序（各热一遍，再轮流五轮），每一轮是一个进程，两段都记下
    std::vector<Run> windowRuns, plainRuns;
    // Each callback starts a child and stores the figures the child measured. The runner returns
    // 0.0 because CPU time taken in this process would not show the child's work.
    compare_cpu([&] { plainRuns.push_back(child(QStringLiteral("plain"), folder)); },
                [&] { windowRuns.push_back(child(QStringLiteral("start"), folder)); },
                [](const std::function<void()>& run) {
                    run();
                    return 0.0;
                });
    for (int k = 0; k < 2; ++k) {
        Compared c;
        std::vector<double> wall, login;
        // Entry i of both vectors comes from the same round, which holds only while the two
        // callbacks run equally often.
        for (size_t i = 1; i < windowRuns.size(); ++i) {      // 第一次是热身
            c.windowRuns.push_back(windowRuns[i].cpu[k]);
            c.plainRuns.push_back(plainRuns[i].cpu[k]);
            wall.push_back(windowRuns[i].wall[k]);
            login.push_back(windowRuns[i].login);
        }
        c.window = median_of(c.windowRuns);
        c.plain = median_of(c.plainRuns);
        const auto [lo, hi] = c.ratioRange();
        print_compared(QStringLiteral("start-up ") + QString::fromUtf8(kPhases[k]), c,
                       QStringLiteral("wall %1 s; rounds %2-%3").arg(median_of(wall), 0, 'f', 3).arg(lo, 0, 'f', 2).arg(hi, 0, 'f', 2));
        if (k == 1) std::printf("  the login itself (password hash): %.3f s\n", median_of(login));
    }
    // 上次没有正常结束之后的一次启动：读遍整个主库
    child(QStringLiteral("crash"), folder);
    // The crash child above is run only for the mark it leaves, and its figures are dropped. This
    // start ends normally, so another such measurement would need another crash child first.
    const Run unclean = child(QStringLiteral("start"), folder);
    std::printf("start-up after a session that did not end cleanly (whole-file check), one run: to the login window %.3f s CPU, "
                "wall %.3f s\n", unclean.cpu[0], unclean.wall[0]);
    return 0;
}
