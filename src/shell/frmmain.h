/*
 * Declares the main window, where startup, the menu tree, the toolbar and leaving the program
 * meet. A command runs by name through run, for menu items and toolbar buttons alike, while
 * actions_ and commands_ keep the action and the function under such a name. Two members carry
 * state from one step to a later one: exitsystem_option holds the answer of the exit dialog, and
 * alertsPending_ spans the time between login and the opening of the alert windows.
 */
#pragma once
// 主窗口：多文档框架，菜单树（mainmenu.h）、工具栏、当前工号标签 txtdqgh、状态栏。
// 载入 MDIForm_Load 就是启动的全过程；每次成为活动窗口时按“超级用户”权限显示或隐藏菜单；
// 关闭时问退出对话框；有窗口里的单据或记录没保存时再问一句；备份并退出时备份没有完成，问过才退出。
#include <QHash>
#include <QMainWindow>
#include <QStringList>
#include <functional>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;
struct MenuItem;

class frmmain : public QMainWindow {
    Q_OBJECT
public:
    frmmain();
    ~frmmain() override;

    // 启动：单实例、检查系统数据库（sysdb_check.h）、升级、设置、找主数据库、试开、载入列表、登录。
    // args 是命令行参数（不含程序名）。登录成功才返回 true；否则程序已在途中结束。
    // 提示窗口（与层叠）在主窗口显示、排好之后才开（open_startup_alerts）
    bool MDIForm_Load(const QStringList& args);
    void open_startup_alerts();

    // 成为活动窗口时：工号转大写，按表里现在的权限显示菜单（工号不在员工表里时隐藏要“超级用户”的菜单，
    // 读不出时照旧）。要权限的窗口（只在这些菜单里的、三个要权限的命令的）不论从哪里打开都再查权限
    void Form_Activate();

    // 运行一个菜单项的命令（工具栏按钮也经过这里）
    void run(const QString& name);
    // 菜单项与工具栏按钮：目标窗口（或过程）已登记时可用
    void refreshAvailability();

    // An unknown name gives a null pointer, because QHash::value returns a default value for a
    // missing key; check the result before using it.
    QAction* menuAction(const QString& name) const { return actions_.value(name); }

    QLabel* txtdqgh;
    QMdiArea* mdi;
    QToolBar* Tb;
    int exitsystem_option = 0;    // 退出对话框的答案：0 返回软件，1 备份并退出，2 直接退出

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildMenus();
    void buildToolbar();
    bool available(const MenuItem& item) const;
    int askExit();                                     // 模态显示退出对话框，给出答案
    // 退出对话框：直接退出，或备份好了（没备份成时用户仍要退出）；返回软件为假。
    // 开着的窗口里有没保存的单据或记录时先问（leaveUnsaved），答“否”也返回软件
    bool confirmExit();
    // 有没保存的改动的窗口逐个放到前面，各问它关掉时问的那句；答“否”时为假（不再问后面的）
    bool leaveUnsaved();
    void guarded(const QString& right, const QString& window, bool raise);
    void browse(const QString& window);
    void chartBranch(const QString& account);
    void printLabels();
    void fillWindowList();
    void help();
    void webPage();

    QHash<QString, QAction*> actions_;
    QHash<QString, std::function<void()>> commands_;
    QList<QAction*> toolActions_;
    QList<QAction*> windowList_;
    // Starts false, so that showing the window before a login does not count as alerts waiting.
    bool alertsPending_ = false;     // 登录过了，提示窗口还没开
};
