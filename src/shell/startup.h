#pragma once
// 启动的各步（主窗口的载入 MDIForm_Load 依次调用）。返回 false 的步骤已经结束了程序
// （ui::endProgram；测试里它会返回，调用方就此停下）。
#include <QString>
#include <functional>

// 单实例：每个程序文件夹一个实例。锁在程序文件夹里系统数据库的一个字节上（不是另外的锁文件），
// 同一个程序文件夹的另一个正在运行的实例（哪个账号的都算）持有它时说明程序已在运行，为假。锁一直持有到
// 进程结束，进程怎样结束都随之放开。系统数据库打不开时放行（下一步打开它时说）；锁测不了时说明并为假。
// 持有锁的程序正在整个检查主库时（运行记号写着 kChecking）说它在检查、正在修复时（kRepairing）说它在修复，
// 而不是叫人切换到它的窗口。
bool single_instance();
// 上次从这个程序文件夹启动的程序正常结束了：single_instance 取得锁时运行记号（shell/runmark.h）是空的。
// 记号在正常结束时（ui::endProgram(0)，或按次序结束）清空；崩溃、被杀掉、断电与出错结束（库坏了、打不开）时
// 留着，下次启动就整个检查主库；那次启动没检查完就结束时（记号写着 kChecking）也留着；运行中主库报了损坏
// （3049、3343）时正常结束写上 kDamaged。检查的窗口按记号说原因。记号读写不了、不是普通文件时当作没有正常结束
bool last_session_ended_cleanly();
// 这次运行中主库报过损坏（3049、3343），之后还没有整个检查过或整理过
bool main_damage_seen();
// 主库整个检查过（或整理、修复过），它是好的：正常结束时清空运行记号，下次启动不再整个检查
void note_whole_file_sound();
// 引擎错误的说明里接上的、运行中遇到损坏时怎么办的那段话去掉（启动时与整理失败后另有说明）
QString without_damage_advice(QString text);

// 启动排在主事件循环里（启动时的对话框开着时收到结束信号也结束）。start 启动并显示主窗口；它为假（已结束了
// 程序，或收到了结束信号）、抛出异常（先按错误约定显示），或启动后一个窗口也没有时，程序按次序结束：放开
// 单实例锁，该整个检查而没检查完的运行记号留着。程序不因最后一个窗口关掉而结束，所以这里不能漏掉
void start_in_event_loop(std::function<bool()> start);

// 读 [系统信息]；首次运行时数据文件夹设为程序文件夹，清掉首次运行，保存后再读
void first_run_settings();

// 数据文件夹里有没有主数据库（找不到或路径不通都算没有）
bool main_db_found(const QString& folder);

// 在数据文件夹里找主数据库：先收拾整理中断留下的文件（recover_compaction），找不到就问（frm_find_db），
// 新选的文件夹存进 [系统信息]。
// 用户选了“否”时为假
bool locate_main_db();

// 试开主数据库并检查：wholeFile 时读遍整个文件（check_database，上次没有正常结束时；其间显示 frmcheckdb 与进度，
// 收到结束信号时打断检查，为假），否则只查启动要的
// （check_database_usable：文件头、大小、表结构、每个表的头尾；零长度的文件也算损坏）。损坏或不认识的库
// （3049、3343）静默修复（make_sjzl，查出了损坏：不压缩，坏库留着；其间显示 frmrepairdb 与进度）后再试，最多整理 kRepairRounds 次；
// 整理失败（原库不动）或仍不行时提供用备份恢复
// （shell/restoreoffer.h：恢复了就再试，不要或恢复不了时说明能怎么办并结束）。员工表里没有人有“系统设置”权限的库
// （修复丢了员工）谁也用不了：同样提供用备份恢复（恢复前的登录看备份的员工表）。
// 别的电脑独自用着主库（结帐、恢复、整理、清空数据；锁错误）时说请稍后再进入，并结束；不能在主库上做
// 在用的标记（3050）时说原因并结束。其他错误显示
// “不能打开数据库，请检查系统设置中的数据库连接。”并结束
constexpr int kRepairRounds = 2;
bool test_open_main(bool wholeFile);

// 缓存列表与设置，依次载入；两个设置表读不出时显示上面的消息并结束。读到主库坏了的页（列表不全）时不显示，
// 同打开时查出损坏一样静默整理（或用备份恢复）后再读（最多 kRepairRounds 次）
bool load_cached_lists();

// 登录后的四个提示窗口（开关为 1 且窗口已登记时）：载入、复制工号、准备、按刷新，
// 表格的行数超过门限才显示，否则卸载。窗口登记了快速检查时先问它（一次 EXISTS 之类）：
// 为假时不载入窗口；为真时载入并显示，刷新排在事件循环里（不占住主窗口）
void open_alerts();
void register_alert_check(const QString& window, std::function<bool()> needed);
