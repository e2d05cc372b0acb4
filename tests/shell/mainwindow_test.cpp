// 主窗口：完整的菜单树与工具栏，后来的窗口登记后才可用；按“超级用户”显示菜单（工号不在列表里时隐藏）；
// 打开窗口时的设置；退出对话框的三种回答
#include "platform/window/childwindow.h"
#include "platform/window/controls.h"
#include "platform/window/registry.h"
#include "platform/window/tree.h"
#include "fixtures/lockholder.h"
#include "platform/folders.h"
#include "shell/backup.h"
#include "shell/frmmain.h"
#include "shell/mainmenu.h"
#include "shell_fixture.h"
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>

namespace {

using shelltest::ShellTest;
using testsupport::click;
using testsupport::textOf;

// 被主窗口打开的窗口的替身：带主窗口会去设置的控件，记下被调用的公共过程
class frmtestchild : public platform::ChildWindow {
    Q_OBJECT
public:
    explicit frmtestchild(const QString& name) : ChildWindow(name)
    {
        // Counts constructions by window name. The table is static, so it survives the windows and
        // keeps growing from test to test.
        ++made[name];
        lbmain = platform::addControl<QLabel>(this, "lbmain", 0, 0, 1500, 300);
        tv = platform::addControl<QTreeWidget>(this, "tv", 0, 300, 3000, 2000);
        // The first three characters belong to the key only: =__调帐收入 is shown as 调帐收入, while the
        // node keeps the whole key by which the main window selects it.
        for (const char* key : {"=__资产类", "___调帐亏损", "=__调帐收入"}) {
            auto* node = new QTreeWidgetItem(tv, {QString(key).mid(3)});
            platform::setNodeKey(node, key);
        }
        optgys = platform::addControl<QRadioButton>(this, "optgys", 0, 2400, 1500, 300);
        SSTab1 = platform::addControl<QTabWidget>(this, "SSTab1", 0, 2800, 3000, 1000);
        SSTab1->addTab(new QWidget, "商品");
        SSTab1->addTab(new QWidget, "零售");
        // Starts on the second page, so that finding page 0 later proves that the command switched
        // it.
        SSTab1->setCurrentIndex(1);
        cmdbak = platform::addControl<QPushButton>(this, "cmdbak", 0, 4000, 1200, 375);
        // The outcome is left as a property on the button, where the caller can read it after the
        // click. The count goes up even when the backup is set to fail.
        connect(cmdbak, &QPushButton::clicked, this, [this] {
            ++backups;
            cmdbak->setProperty(kBackupOutcome, int(backupWorks ? BackupOutcome::Made : BackupOutcome::NotMade));
        });
    }
    // Records the tag as it is at the moment of the call. Had the main window set it after
    // calling, the entry would lack 查询, so this one string checks the order as well. Q_INVOKABLE
    // makes both procedures callable by name.
    Q_INVOKABLE void msf_init() { calls << "msf_init:" + lbmain->property("Tag").toString(); }
    Q_INVOKABLE void xjfy_lock() { calls << "xjfy_lock"; }

    QLabel* lbmain;
    QTreeWidget* tv;
    QRadioButton* optgys;
    QTabWidget* SSTab1;
    QPushButton* cmdbak;
    QStringList calls;
    static inline QHash<QString, int> made;
    static inline int backups = 0;
    static inline bool backupWorks = false;
};

// The factory runs long after this function has returned, so it holds its own copy of the name.
void registerChild(const QString& name, platform::Instancing how)
{
    platform::registerWindow(name, how, [name] { return new frmtestchild(name); });
}

frmtestchild* child(const QString& name) { return qobject_cast<frmtestchild*>(platform::loadedWindow(name)); }

// Windows registered as New can be open several times under one name, which a lookup by name
// cannot show. Hidden ones are left out, so a closed window that is not yet deleted does not
// count. All widgets are searched, because windows in the MDI area are not top-level.
QList<frmtestchild*> opened(const QString& name)
{
    QList<frmtestchild*> out;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* c = qobject_cast<frmtestchild*>(w); c && c->objectName() == name && !c->isHidden()) out << c;
    return out;
}

using MainWindowTest = ShellTest;

TEST_F(MainWindowTest, MenuTreeAndToolbarAreCompleteAndLaterWindowsWaitForTheirRegistration)
{
    frmmain main;
    EXPECT_EQ(main.windowTitle(), "柘岚销售管理系统-后台财务系统");
    QStringList bar;
    for (QAction* a : main.menuBar()->actions()) bar << a->text();
    EXPECT_EQ(bar, QStringList({"查询", "基本信息", "业务", "销售报表", "采购报表", "库存报表", "应收帐款", "应付帐款",
                                "帐务报表", "工具", "窗口", "系统"}));
    for (const MenuItem& item : main_menu_items()) {
        QAction* a = main.menuAction(item.name);
        ASSERT_TRUE(a) << item.name;
        if (item.rule != MenuRule::Separator) EXPECT_EQ(a->text(), QString(item.caption)) << item.name;
        else EXPECT_TRUE(a->isSeparator());
    }
    EXPECT_EQ(main.menuAction("mnuywyxshzb_kh")->parent()->objectName(), "mnuywy");
    EXPECT_FALSE(main.menuAction("mnuzzyl")->isVisible());

    QStringList tools;
    // The name prefix picks out the buttons, so other actions on the toolbar, such as separators,
    // do not enter the comparison.
    for (QAction* a : main.Tb->actions())
        if (a->objectName().startsWith("Tb")) tools << a->text();
    EXPECT_EQ(tools, QStringList({"查询", "商品档案", "销售收款", "采购付款", "其它收入", "费用支出", "商品库存报警", "系统设置"}));

    // 后来的窗口：登记前不可用，登记后可用，打开时复制工号
    EXPECT_FALSE(main.menuAction("mnuspjxjgb")->isEnabled());
    EXPECT_TRUE(main.menuAction("mnuexit")->isEnabled());
    EXPECT_TRUE(main.menuAction("mnucompact_database")->isEnabled());
    registerChild("frmjgb", platform::Instancing::Single);
    registerChild("frmkcbjmxb", platform::Instancing::Single);
    // Registration alone does not touch a menu that is already built; this call looks again and
    // enables the items whose windows now exist.
    main.refreshAvailability();
    EXPECT_TRUE(main.menuAction("mnuspjxjgb")->isEnabled());
    platform::setMainStaffNumber("ADMIN");
    main.run("mnuspjxjgb");
    // The second run must find the window that is already loaded, because it is registered as
    // Single; the count below therefore stays at 1.
    main.run("mnuspjxjgb");
    EXPECT_EQ(frmtestchild::made.value("frmjgb"), 1);         // 打开一次
    EXPECT_EQ(textOf(child("frmjgb"), "txtdqgh"), "ADMIN");
    QAction* tb7 = main.Tb->findChild<QAction*>("Tb7");
    ASSERT_TRUE(tb7 && tb7->isEnabled());
    tb7->trigger();                                           // 工具栏按钮运行菜单项的命令
    ASSERT_TRUE(child("frmkcbjmxb"));
    for (const char* n : {"frmjgb", "frmkcbjmxb"}) child(n)->close();
}

TEST_F(MainWindowTest, SuperUserMenusFollowTheRightAndFailClosed)
{
    // CLERK holds other rights but not 超级用户, so the menus must follow that one right and not the
    // mere presence of rights.
    addStaff("CLERK", "pw", ":进入系统:系统设置:");
    addStaff("BOSS", "pw", ":超级用户:");
    const QStringList super{"mnuxsbb", "mnucgbb", "mnuyszk", "mnuyfzk", "mnuzw", "mnutool", "mnupdykbgb"};
    frmmain main;
    const struct {
        const char* gh;
        bool visible;
    } cases[] = {{"admin", true}, {"CLERK", false}, {"boss", true}, {"GONE", false}};
    // Lower-case boss must find BOSS. GONE is in no list and gets the menus hidden, the same as
    // someone without the right.
    for (const auto& c : cases) {
        platform::setMainStaffNumber(c.gh);
        main.Form_Activate();
        EXPECT_EQ(main.txtdqgh->text(), QString(c.gh).toUpper());
        for (const QString& name : super) EXPECT_EQ(main.menuAction(name)->isVisible(), c.visible) << c.gh << " " << name.toStdString();
        // These two are not bound to the right, so they stay visible in every row, while mnuzzyl
        // stays hidden even for a super user.
        EXPECT_TRUE(main.menuAction("mnukcbb")->isVisible());
        EXPECT_TRUE(main.menuAction("mnusys")->isVisible());
        EXPECT_FALSE(main.menuAction("mnuzzyl")->isVisible());
    }
    // Activation only adjusts the menus; even the unknown number causes no message.
    EXPECT_TRUE(ui.shown().isEmpty());
}

// 别的电脑收回“超级用户”或删掉员工：菜单在下一次激活时按表里的权限；激活之前从菜单（或别的路径）打开
// 要这个权限的报表也不许，只在“超级用户”菜单以外也有的窗口照开
TEST_F(MainWindowTest, RightsRemovedOnAnotherWorkstationCountAtOnce)
{
    for (const char* n : {"frmkhxsmlhz", "frmsyb", "frmfind"}) registerChild(n, platform::Instancing::Single);
    addStaff("BOSS", "pw", ":进入系统:超级用户:");
    frmmain main;
    main.refreshAvailability();
    platform::setMainStaffNumber("BOSS");
    main.Form_Activate();
    EXPECT_TRUE(main.menuAction("mnuxsbb")->isVisible());
    main.run("mnukhxsmlhzb");
    ASSERT_TRUE(child("frmkhxsmlhz"));
    child("frmkhxsmlhz")->close();

    const struct {
        const char* sql;
        const char* message;
    } cases[] = {{"UPDATE [员工信息] SET [权限]=':进入系统:' WHERE [工号]='BOSS'", "对不起，你无权限进行此项操作！"},
                 {"DELETE FROM [员工信息] WHERE [工号]='BOSS'", "找不到此工号！"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        // Each row needs BOSS with the full right again: the first row takes the right away and
        // the second deletes the record. Deleting before adding avoids a second record with the
        // same number.
        mainExec("DELETE FROM [员工信息] WHERE [工号]='BOSS'");
        addStaff("BOSS", "pw", ":进入系统:超级用户:");
        // Brings the menus back before the change. There is no activation between the change and
        // the commands, so they run while the menus still show the old right.
        main.Form_Activate();
        ASSERT_TRUE(main.menuAction("mnuzw")->isVisible());
        fixtures::otherProcess(mainDbPath(), {QString::fromUtf8(c.sql)});
        for (const char* command : {"mnukhxsmlhzb", "mnusyb"}) {
            ui.expectBox(c.message);
            main.run(command);
        }
        // The third refusal of the row, after the two menu commands. Opening the window by name
        // has to pass the same check.
        ui.expectBox(c.message);
        EXPECT_EQ(platform::openWindow("frmsyb"), nullptr);       // 不经菜单也一样
        EXPECT_TRUE(opened("frmkhxsmlhz").isEmpty() && opened("frmsyb").isEmpty());
        // No box is expected here: this window opens for someone without the right, and even for a
        // number that has been deleted.
        main.run("mnuprn_bjq");                                    // 综合查询也在“查询”菜单里：照开
        ASSERT_TRUE(child("frmfind"));
        child("frmfind")->close();
        main.Form_Activate();
        for (const char* name : {"mnuxsbb", "mnuzw", "mnutool", "mnupdykbgb"})
            EXPECT_FALSE(main.menuAction(name)->isVisible()) << name;
        // Nothing left in the queue means that all three expected messages really appeared.
        EXPECT_EQ(ui.pending(), 0);
    }
}

TEST_F(MainWindowTest, CommandsSetUpTheWindowsTheyOpen)
{
    for (const char* n : {"frmgetkh", "frmfind_jjcd", "frmfyzc", "frmfkd"}) registerChild(n, platform::Instancing::New);
    for (const char* n : {"frmkjkmlb", "frmfind"}) registerChild(n, platform::Instancing::Single);
    frmmain main;
    main.refreshAvailability();
    platform::setMainStaffNumber("ADMIN");

    main.run("mnukhfind");
    main.run("mnukhfind");
    const QList<frmtestchild*> browse = opened("frmgetkh");
    ASSERT_EQ(browse.size(), 2);                              // 每次一个新窗口
    EXPECT_EQ(browse[0]->calls, QStringList{"msf_init:查询"});   // 先设浏览模式，再重建表头

    main.run("mnufind_jjd");
    main.run("mnufind_jcd");
    QStringList titles;
    for (frmtestchild* w : opened("frmfind_jjcd")) titles << w->lbmain->text() + "/" + w->windowTitle();
    // The order in which opened() finds windows is not fixed, so the titles are sorted before
    // comparing.
    titles.sort();
    EXPECT_EQ(titles, QStringList({"借出单/借出单查询", "借进单/借进单查询"}));

    main.run("mnuxjfy");
    EXPECT_EQ(opened("frmfyzc").value(0)->calls, QStringList{"xjfy_lock"});
    main.run("mnufkd");
    EXPECT_TRUE(opened("frmfkd").value(0)->optgys->isChecked());

    main.run("mnuqtsrlb");
    EXPECT_EQ(platform::nodeKey(child("frmkjkmlb")->tv->currentItem()), "=__调帐收入");
    // The window is Single, so this command finds it already open and must move the selection from
    // =__调帐收入 to ___调帐亏损.
    main.run("mnufyzclb");
    EXPECT_EQ(platform::nodeKey(child("frmkjkmlb")->tv->currentItem()), "___调帐亏损");

    main.run("mnuprn_bjq");
    EXPECT_EQ(child("frmfind")->SSTab1->currentIndex(), 0);   // 商品页
    EXPECT_EQ(textOf(child("frmfind"), "txtdqgh"), "ADMIN");
    EXPECT_TRUE(ui.shown().isEmpty());

    for (const char* n : {"frmgetkh", "frmfind_jjcd", "frmfyzc", "frmfkd", "frmkjkmlb", "frmfind"})
        for (frmtestchild* w : opened(n)) w->close();
}

TEST_F(MainWindowTest, CascadeKeepsEachWindowsSize)
{
    registerChild("frmjgb", platform::Instancing::Single);
    registerChild("frmkcbjmxb", platform::Instancing::Single);
    frmmain main;
    main.resize(1200, 900);
    main.show();                                      // MDI 区按主窗口排好大小
    main.refreshAvailability();
    platform::setMainStaffNumber("ADMIN");
    QList<QMdiSubWindow*> frames;
    const QList<QSize> sizes{{600, 400}, {450, 300}};
    for (int i = 0; i < 2; ++i) {
        // The callback sizes the content while the window is being opened; its parent is the MDI
        // frame that the cascade moves.
        QWidget* w = platform::openWindow(i ? "frmkcbjmxb" : "frmjgb", platform::Raise::Yes, [&](QWidget* w) {
            w->resize(sizes[i]);
        });
        frames << qobject_cast<QMdiSubWindow*>(w->parentWidget());
    }
    // A frame is larger than its content by title bar and border, so the frames' own sizes are
    // remembered and not the 600×400 and 450×300 given above.
    const QList<QSize> own{frames[0]->size(), frames[1]->size()};
    // A maximized window is the harder case: the cascade has to restore it first and then give it
    // back the size it had before.
    frames[1]->showMaximized();
    main.run("mnuWindowCascade");
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(frames[i]->isMaximized());
        EXPECT_EQ(frames[i]->size(), own[i]) << i;     // 不缩成一条标题栏
    }
    EXPECT_EQ(frames[0]->pos(), QPoint(0, 0));
    EXPECT_GT(frames[1]->y(), 0);
    // Each step goes equally far right and down, so the second window lies on the diagonal from
    // the origin. The step itself is not fixed by the test.
    EXPECT_EQ(frames[1]->x(), frames[1]->y());
    for (const char* n : {"frmjgb", "frmkcbjmxb"}) child(n)->close();
}

TEST_F(MainWindowTest, WebPageWithoutAnAddressSaysSo)
{
    frmmain main;
    main.run("mnuurl");
    EXPECT_EQ(ui.texts(), QStringList{"没有设置网上信息的网址（korviback.ini 的 [shell] web_url）。"});
}

// 使用帮助：帮助页在而没有能显示网页的程序（PATH 里没有任何程序）时说缺的是什么，说出帮助页的文件；
// 帮助页不在时说文件未找到
TEST_F(MainWindowTest, HelpWithoutAWebBrowserNamesTheHelpPage)
{
    QTemporaryDir program, emptyPath;
    ASSERT_TRUE(QDir(program.path()).mkpath("help"));
    const QString page = program.path() + "/help/index.html";
    shelltest::putBytes(page, "<html></html>");
    const QByteArray path = qgetenv("PATH");
    // An empty folder as the only entry in PATH means that no program can be found, whatever is
    // installed on the machine. PATH and the program folder belong to the whole process, so both
    // are put back before the results are checked.
    qputenv("PATH", emptyPath.path().toUtf8());
    platform::setProgramFolder(program.path());
    {
        frmmain main;
        main.run("mnuhelp");
        // Removing the page between the two runs gives the second message: a missing page is
        // reported as such, before any search for a browser matters.
        QFile::remove(page);
        main.run("mnuhelp");
    }
    platform::setProgramFolder(QString());
    qputenv("PATH", path);
    EXPECT_EQ(ui.texts(), (QStringList{"这台电脑上找不到能显示网页的程序（缺省浏览器），没能打开使用帮助。\r"
                                       "帮助页是这个文件，可以用浏览器打开它：\r" + page,
                                       "53文件未找到：" + page}));
}

TEST_F(MainWindowTest, ExitDialogAnswers)
{
    registerChild("frmset", platform::Instancing::Single);
    frmmain main;
    // Builds the reply to the exit dialog. The button name is captured by value, since the reply
    // is used only after this lambda has returned. Esc is sent as a key and not as a click,
    // because no button has that name.
    auto answer = [](const char* button) {
        return [button](QWidget* w) {
            EXPECT_EQ(w->windowTitle(), "柘岚销售管理系统 [退出系统]");
            if (QString(button) == "Esc") testsupport::pressKey(w, Qt::Key_Escape);
            else click(w, button);
            return 0;
        };
    };
    const QString unfinished = "备份没有完成。\r\r仍要不备份就退出吗？";
    const struct {
        const char* button;
        bool backupWorks;
        int goOn;              // 备份没有完成时的回答；0 为不问
        bool closes;
        // Expected exitsystem_option: 0 for staying, 1 for backup and exit, 2 for exit without
        // backup. Esc counts as 2, so it leaves the program and does not cancel.
        int option;
    } cases[] = {
        {"cmdclose", true, 0, false, 0},
        {"cmdexit", true, 0, true, 2},
        {"Esc", true, 0, true, 2},
        {"cmdexit_bak", true, 0, true, 1},
        {"cmdexit_bak", false, ui::vbNo, false, 1},      // 备份没成：问过，回到软件
        {"cmdexit_bak", false, ui::vbYes, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.backupWorks ? "" : ", backup fails"));
        ended.clear();
        ui.clear();
        frmtestchild::backups = 0;
        frmtestchild::backupWorks = c.backupWorks;
        ui.answerModal(answer(c.button));
        if (c.goOn) ui.answer(c.goOn);
        // close() returns whether the window accepted it. The window lives on the stack, so the
        // same one can be asked again in the next row even after it has closed.
        EXPECT_EQ(main.close(), c.closes);
        EXPECT_EQ(ended, c.closes ? QList<int>{0} : QList<int>{});
        // Only the choice with backup presses cmdbak, and exactly once; when the backup fails it
        // is not tried again.
        EXPECT_EQ(frmtestchild::backups, c.option == 1 ? 1 : 0);
        EXPECT_EQ(main.exitsystem_option, c.option);
        EXPECT_EQ(ui.texts().contains(unfinished), c.goOn != 0);
    }
    // Deferred deletions are carried out by an event loop, and none is running here, so they are
    // delivered by hand before checking that frmset is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(platform::loadedWindow("frmset"));           // 只为备份才载入的设置窗口用完就卸载

    ended.clear();
    // Two replies for the two commands below: the first goes back to the software and ends
    // nothing, the second exits.
    ui.answerModal(answer("cmdclose")).answerModal(answer("cmdexit"));
    main.run("mnuexit");
    EXPECT_TRUE(ended.isEmpty());
    main.run("mnuexit");
    EXPECT_EQ(ended, QList<int>{0});
    // The flag is static, so it is put back to its starting value for whatever runs next.
    frmtestchild::backupWorks = false;
}

} // namespace

#include "mainwindow_test.moc"
