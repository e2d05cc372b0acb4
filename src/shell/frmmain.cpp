/*
 * Runs the main window: startup checks and login, menus and toolbar, opening of child windows, and
 * the questions before leaving. Menu and toolbar clicks both arrive in run, which looks the name
 * up in main_menu_items and opens the target by its rule or calls the entry in commands_. Whether
 * an item is enabled depends on what is registered, while super-user items and guarded commands
 * depend on rights reread from the staff table. Startup alerts wait until MDIForm_Load has got
 * past the login. Closing the window and the exit command both go through confirmExit.
 */
#include "shell/frmmain.h"
#include "common/dateformats.h"
#include "common/gridwidths.h"
#include "common/rights.h"
#include "data/db.h"
#include "data/lists_yg.h"
#include "platform/folders.h"
#include "platform/ui/prompt.h"
#include "platform/window/childwindow.h"
#include "platform/window/cursor.h"
#include "platform/window/registry.h"
#include "platform/window/staff.h"
#include "platform/window/tag.h"
#include "platform/window/tree.h"
#include "platform/window/twips.h"
#include "shell/backup.h"
#include "shell/frmenter.h"
#include "shell/frmexitsystem.h"
#include "shell/frmsoft_update.h"
#include "shell/mainmenu.h"
#include "shell/mdiarrange.h"
#include "shell/procedures.h"
#include "shell/startup.h"
#include "shell/sysdb_check.h"
#include "shell/upgrade.h"
#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <memory>
#include <QSet>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

namespace {

QString text(const char* s) { return QString::fromUtf8(s); }

// 要权限的三个命令：权限（也是再授权的目的）、窗口、是否前置
struct GuardedCommand {
    const char* command;
    const char* right;
    const char* window;
    bool raise;
};
// The constructor uses these rows to tie each window to its right, and buildMenus uses them to
// create the commands, so one row keeps both in step.
constexpr GuardedCommand kGuardedCommands[] = {
    {"mnuxssk", "销售收款", "frmxssk", true},
    {"mnucgfk", "采购付款", "frmcgfk", true},
    {"mnusysset", "系统设置", "frmset", false},
};

const QString kSuperRight = QStringLiteral("超级用户");

// 只从“超级用户”的菜单（或它们的子菜单）打开的窗口
QSet<QString> super_windows()
{
    QHash<QString, bool> super;      // 菜单项 → 在“超级用户”的菜单里
    QHash<QString, bool> onlySuper;  // 窗口 → 打开它的菜单项都在“超级用户”的菜单里
    for (const MenuItem& item : main_menu_items()) {
        // An item inherits the flag from its menu. This works only if the table lists a menu
        // before its contents, because a name not yet seen counts as not super.
        const bool s = item.super || (item.menu && super.value(text(item.menu)));
        super.insert(text(item.name), s);
        if (item.target && item.rule != MenuRule::Submenu) {
            const QString w = text(item.target);
            // Starts as true and is combined over each item that opens the window. One super item
            // and one ordinary item give true && true && false, so that window stays unrestricted.
            onlySuper.insert(w, onlySuper.value(w, true) && s);
        }
    }
    QSet<QString> out;
    for (auto it = onlySuper.cbegin(); it != onlySuper.cend(); ++it)
        if (it.value()) out.insert(it.key());
    return out;
}

// Matched by position with main_toolbar_buttons. There are eight icons, so a ninth button needs a
// ninth entry here.
const QStyle::StandardPixmap kToolIcons[] = {
    QStyle::SP_FileDialogContentsView, QStyle::SP_FileDialogDetailedView, QStyle::SP_ArrowDown,
    QStyle::SP_ArrowUp,                QStyle::SP_DialogApplyButton,      QStyle::SP_DialogDiscardButton,
    QStyle::SP_MessageBoxWarning,      QStyle::SP_ComputerIcon,
};

} // namespace

frmmain::frmmain()
{
    setObjectName(QStringLiteral("frmmain"));
    setWindowTitle(QStringLiteral("柘岚销售管理系统-后台财务系统"));
    mdi = new QMdiArea(this);
    mdi->setBackground(QApplication::palette().dark());
    setCentralWidget(mdi);
    platform::setMdiArea(mdi);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));

    buildMenus();
    buildToolbar();
    refreshAvailability();

    // 要权限的窗口不论从哪里打开，都按表里现在的权限（别的电脑收回的当即算数）
    for (const QString& w : super_windows()) platform::requireRight(w, kSuperRight);
    for (const GuardedCommand& g : kGuardedCommands) platform::requireRight(text(g.window), text(g.right));
    platform::setRightCheck(&staff_may);
}

frmmain::~frmmain()
{
    // Withdraws what was registered during construction. The label is destroyed together with this
    // window, so the platform layer must not keep its pointer.
    platform::setRightCheck({});
    platform::bindMainStaffLabel(nullptr);
}

void frmmain::buildMenus()
{
    QHash<QString, QMenu*> menus;
    for (const MenuItem& item : main_menu_items()) {
        const QString name = text(item.name);
        // Only a submenu may stand without a parent. Separators and commands use parent directly,
        // so their menu must already have been created by an earlier row.
        QMenu* parent = item.menu ? menus.value(text(item.menu)) : nullptr;
        QAction* action = nullptr;
        if (item.rule == MenuRule::Submenu) {
            auto* menu = parent ? parent->addMenu(text(item.caption)) : menuBar()->addMenu(text(item.caption));
            menu->setObjectName(name);
            menus.insert(name, menu);
            action = menu->menuAction();
            // Refreshing on top-level menus is enough: the call updates the whole table, nested
            // items included, before the user can reach them.
            if (!parent) connect(menu, &QMenu::aboutToShow, this, &frmmain::refreshAvailability);
        } else if (item.rule == MenuRule::Separator) {
            action = parent->addSeparator();
        } else {
            action = parent->addAction(text(item.caption));
            connect(action, &QAction::triggered, this, [this, name] { run(name); });
        }
        action->setObjectName(name);
        actions_.insert(name, action);
    }
    actions_.value(QStringLiteral("mnuzzyl"))->setVisible(false);   // 设计时就隐藏，从不显示
    connect(menus.value(QStringLiteral("mnuwindow")), &QMenu::aboutToShow, this, &frmmain::fillWindowList);

    // The name is kept as a QString inside the returned function, which runs long after buildMenus
    // has finished.
    auto open = [this](const char* window, platform::Raise raise) {
        return [this, w = text(window), raise] { platform::openWindow(w, raise); };
    };
    commands_ = {
        {QStringLiteral("mnukhfind"), [this] { browse(QStringLiteral("frmgetkh")); }},
        {QStringLiteral("mnugysfind"), [this] { browse(QStringLiteral("frmgetgys")); }},
        {QStringLiteral("mnuqtwldwfind"), [this] { browse(QStringLiteral("frmgetwldw")); }},
        {QStringLiteral("mnudoc"), [] {
             QWidget* w = platform::loadWindow(QStringLiteral("frmadd"));
             platform::showWindow(w, platform::Raise::No);
             platform::copyStaffNumber(w);
             platform::showWindow(w, platform::Raise::Yes);
         }},
        {QStringLiteral("mnuqtsrlb"), [this] { chartBranch(QStringLiteral("__调帐收入")); }},
        {QStringLiteral("mnufyzclb"), [this] { chartBranch(QStringLiteral("__调帐亏损")); }},
        {QStringLiteral("mnuxjfy"), [] {
             platform::openWindow(QStringLiteral("frmfyzc"), platform::Raise::No,
                                  [](QWidget* w) { QMetaObject::invokeMethod(w, "xjfy_lock"); });
         }},
        {QStringLiteral("mnuskd"), open("frmskd", platform::Raise::Yes)},
        {QStringLiteral("mnufkd"), [] {
             QWidget* w = platform::openWindow(QStringLiteral("frmfkd"), platform::Raise::No);
             // click() also emits the button's signals, so the window reacts as it would to the
             // user choosing this option; setChecked would not emit clicked.
             if (auto* opt = w ? w->findChild<QAbstractButton*>(QStringLiteral("optgys")) : nullptr) opt->click();
             platform::showWindow(w, platform::Raise::Yes);
         }},
        {QStringLiteral("mnuprn_bjq"), [this] { printLabels(); }},
        {QStringLiteral("mnucompact_database"), [] { frmenter::ask(QStringLiteral("整理数据"), false); }},
        {QStringLiteral("mnuclear_data"), [] { frmenter::ask(QStringLiteral("清空数据"), false); }},
        {QStringLiteral("mnuclearmsfwidth"), [] {
             // The second button, No, is preselected, so a hasty Enter keeps the remembered
             // widths.
             if (ui::msgbox(QStringLiteral("你确认要清除所有记忆下来的表格列宽度吗？\r\r注：清除后所有的表格列宽度将恢复到系统默认状态"),
                            ui::vbYesNo | ui::vbDefaultButton2, ui::kPromptTitle) != ui::vbNo)
                 del_msf_width();
         }},
        {QStringLiteral("mnuurl"), [this] { webPage(); }},
        {QStringLiteral("mnuupload"), [] { shell::callProcedure(QStringLiteral("send_wzsj")); }},
        {QStringLiteral("mnuWindowCascade"), [this] { cascade(mdi); }},
        {QStringLiteral("mnuWindowTileHorizontal"), [this] { tile_horizontal(mdi); }},
        {QStringLiteral("mnuWindowTileVertical"), [this] { tile_vertical(mdi); }},
        {QStringLiteral("mnuWindowArrangeIcons"), [this] { arrange_icons(mdi); }},
        {QStringLiteral("mnuhelp"), [this] { help(); }},
        {QStringLiteral("mnuexit"), [this] {
             if (confirmExit()) ui::endProgram(0);
         }},
    };
    for (const GuardedCommand& g : kGuardedCommands)
        commands_.insert(text(g.command), [this, g] { guarded(text(g.right), text(g.window), g.raise); });
    // 借进出单与获赠赠送单的查询：新窗口，lbmain 与窗口标题决定它列哪种单据
    struct Titled {
        const char* command;
        const char* window;
        const char* lbmain;
        const char* title;
    };
    static const Titled titled[] = {
        {"mnufind_jjd", "frmfind_jjcd", "借进单", "借进单查询"},
        {"mnufind_jcd", "frmfind_jjcd", "借出单", "借出单查询"},
        {"mnufind_sphzd", "frmfind_hzzsd", "商品获赠单", "获赠单查询"},
        {"mnufind_spzsd", "frmfind_hzzsd", "商品赠送单", "赠送单查询"},
    };
    for (const Titled& t : titled) {
        commands_.insert(text(t.command), [window = text(t.window), caption = text(t.lbmain), title = text(t.title)] {
            platform::openWindow(window, platform::Raise::No, [&](QWidget* w) {
                if (auto* lbmain = w->findChild<QLabel*>(QStringLiteral("lbmain"))) lbmain->setText(caption);
                w->setWindowTitle(title);
            });
        });
    }
}

void frmmain::buildToolbar()
{
    Tb = addToolBar(QStringLiteral("Tb"));
    Tb->setObjectName(QStringLiteral("Tb"));
    Tb->setMovable(false);
    Tb->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    int index = 0;
    for (const ToolButton& b : main_toolbar_buttons()) {
        QAction* a = Tb->addAction(style()->standardIcon(kToolIcons[index]), text(b.caption));
        // The icon was taken before the increment, so the first button uses icon 0 and is named
        // Tb1.
        a->setObjectName(QStringLiteral("Tb%1").arg(++index));
        connect(a, &QAction::triggered, this, [this, command = text(b.command)] { run(command); });
        toolActions_ << a;
    }

    // 右端：图标与当前工号
    auto* spacer = new QWidget;
    // The expanding spacer takes up the free width and so pushes the staff number to the edge.
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    Tb->addWidget(spacer);
    // 浅黄的工号放在深色的底子上才看得清
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("Picture1"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#Picture1 { background: #3a4a5c; border-radius: 3px; }"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(8, 2, 10, 2);
    auto* icon = new QLabel;
    icon->setPixmap(style()->standardIcon(QStyle::SP_DirHomeIcon).pixmap(24, 24));
    txtdqgh = new QLabel(QStringLiteral("123"));
    txtdqgh->setObjectName(QStringLiteral("txtdqgh"));
    QFont font;
    font.setFamilies({QStringLiteral("黑体"), QStringLiteral("WenQuanYi Zen Hei")});
    font.setPointSize(15);
    txtdqgh->setFont(font);
    txtdqgh->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(platform::vbColor(0x00C0FFFF).name()));
    row->addWidget(icon);
    row->addWidget(txtdqgh);
    Tb->addWidget(box);
    platform::bindMainStaffLabel(txtdqgh);
}

// A target counts as available when it is registered either as a window or as a procedure. An item
// without a target is tied to neither and stays enabled.
bool frmmain::available(const MenuItem& item) const
{
    switch (item.rule) {
    case MenuRule::Submenu:
    case MenuRule::Separator:
        return true;
    default:
        break;
    }
    if (!item.target) return true;
    const QString target = text(item.target);
    return platform::isWindowRegistered(target) || shell::isProcedureRegistered(target);
}

void frmmain::refreshAvailability()
{
    for (const MenuItem& item : main_menu_items())
        if (QAction* a = actions_.value(text(item.name))) a->setEnabled(available(item));
    // Buttons copy the state the loop above has just given to the menu actions, so this must come
    // second. Each button's command has to name a menu item, because the action found is used
    // without a test.
    for (int i = 0; i < toolActions_.size(); ++i)
        toolActions_[i]->setEnabled(actions_.value(text(main_toolbar_buttons()[size_t(i)].command))->isEnabled());
}

void frmmain::run(const QString& name)
{
    const auto& items = main_menu_items();
    auto it = std::find_if(items.begin(), items.end(), [&](const MenuItem& m) { return text(m.name) == name; });
    // Availability is tested again because a toolbar click can arrive without a menu having been
    // opened, when the enabled state may be out of date.
    if (it == items.end() || !available(*it)) return;
    const QString target = it->target ? text(it->target) : QString();
    switch (it->rule) {
    case MenuRule::Once: platform::openWindow(target, platform::Raise::Yes); break;
    // These two rules share one call; run makes no difference between them.
    case MenuRule::OnceNoRaise:
    case MenuRule::New: platform::openWindow(target, platform::Raise::No); break;
    case MenuRule::ShowOnly: platform::showWindow(platform::loadWindow(target), platform::Raise::No); break;
    case MenuRule::Command:
        // A name without an entry in commands_ gives an empty function, and the click then does
        // nothing.
        if (auto cmd = commands_.value(name)) cmd();
        break;
    case MenuRule::Submenu:
    case MenuRule::Separator: break;
    }
}

bool frmmain::event(QEvent* e)
{
    // Activation happens on each return to the main window, so a changed right shows in the menus
    // without a new login.
    if (e->type() == QEvent::WindowActivate) Form_Activate();
    return QMainWindow::event(e);
}

void frmmain::Form_Activate()
{
    txtdqgh->setText(txtdqgh->text().toUpper());
    // 权限从表里重读（别的电脑收回的当即算数）。读不出时不提示（提示框关掉又激活主窗口），菜单照旧
    std::optional<bool> super;
    try {
        dao::Database db = openMain();
        const std::optional<Yg> yg = staff_in(db, txtdqgh->text());
        super = yg && holds_right(yg->qx, kSuperRight);
    } catch (const dao::DaoError&) {
    }
    if (super)
        for (const MenuItem& item : main_menu_items())
            if (item.super) actions_.value(text(item.name))->setVisible(*super);
    refreshAvailability();
}

// Ends in one of three ways: a holder of the right gets the window, a known staff member without
// it is sent to frmenter::ask, and an unknown or empty number gets a message. The right doubles as
// the purpose: someone lacking "销售收款" is asked to authorise "销售收款".
void frmmain::guarded(const QString& right, const QString& window, bool raise)
{
    // 权限从表里重读：别的电脑收回的权限、删掉的员工当即算数
    const QString gh = platform::mainStaffNumber();
    // Tells a failed read apart from a number that is not in the table, since neither gives a
    // staff record.
    bool failed = false;
    const std::optional<Yg> yg = gh.isEmpty() ? std::nullopt : read_staff(gh, &failed);
    if (failed) return;                                                   // 已提示读不出
    if (!yg) {
        ui::msgbox(QStringLiteral("找不到此工号！"), ui::vbOKOnly, ui::kPromptTitle);
        return;
    }
    if (holds_right(yg->qx, right))
        platform::openWindow(window, raise ? platform::Raise::Yes : platform::Raise::No);
    else
        frmenter::ask(right, raise);
}

// 往来单位的浏览：新窗口，标签 lbmain 的 Tag 为“查询”，重建表头，最大化，不前置
void frmmain::browse(const QString& window)
{
    QWidget* w = platform::openWindow(window, platform::Raise::No, [](QWidget* w) {
        platform::setTag(w->findChild<QLabel*>(QStringLiteral("lbmain")), QStringLiteral("查询"));
        QMetaObject::invokeMethod(w, "msf_init");
    });
    if (!w) return;
    // Inside the MDI area the frame is the parent QMdiSubWindow, and that is what has to be
    // maximized; a window without such a parent is maximized itself.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) sub->showMaximized();
    else w->showMaximized();
}

// 会计科目窗口定位到内建科目（"_" 或 "=" 加代码，哪个在树里就选中哪个）；找不到什么也不说
void frmmain::chartBranch(const QString& account)
{
    QWidget* w = platform::loadWindow(QStringLiteral("frmkjkmlb"));
    if (!w) return;
    platform::copyStaffNumber(w);
    if (auto* tv = w->findChild<QTreeWidget*>(QStringLiteral("tv"))) {
        // There is no break, so if both keys exist the one with "=" wins because it is tried last.
        // For "__调帐收入" the keys are "___调帐收入" and "=__调帐收入".
        for (const QString& key : {'_' + account, '=' + account})
            if (QTreeWidgetItem* node = platform::findNode(tv, key)) tv->setCurrentItem(node);
    }
    platform::showWindow(w, platform::Raise::No);
}

// 综合查询的商品页（打印标价签）；已显示的窗口不前置
void frmmain::printLabels()
{
    QWidget* w = platform::loadWindow(QStringLiteral("frmfind"));
    if (!w) return;
    platform::copyStaffNumber(w);
    if (w->isHidden()) platform::showWindow(w, platform::Raise::Yes);
    auto* tabs = w->findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    // If the window is still hidden after the attempt to show it, its tab is left alone. A first
    // page that is not visible is not selected either.
    if (!w->isHidden() && tabs && tabs->isTabVisible(0)) tabs->setCurrentIndex(0);
}

void frmmain::fillWindowList()
{
    // sender() is the menu about to open, so this slot works only when reached through that menu's
    // signal.
    QMenu* menu = qobject_cast<QMenu*>(sender());
    // The list is rebuilt at each opening, so the entries of the previous time must go first or
    // they would pile up.
    for (QAction* a : windowList_) {
        menu->removeAction(a);
        a->deleteLater();
    }
    windowList_.clear();
    const QList<QMdiSubWindow*> subs = mdi->subWindowList();
    if (subs.isEmpty()) return;
    // The separator is remembered with the entries so that it is removed with them next time; with
    // no windows open it is not added at all.
    windowList_ << menu->addSeparator();
    int n = 0;
    for (QMdiSubWindow* sub : subs) {
        // The ampersand makes the digit after it the access key, so the third window can be chosen
        // with 3.
        QAction* a = menu->addAction(QStringLiteral("&%1 %2").arg(++n).arg(sub->windowTitle()));
        a->setCheckable(true);
        a->setChecked(sub == mdi->activeSubWindow());
        // QPointer becomes null if the subwindow is deleted before the entry is clicked, and the
        // click then does nothing.
        connect(a, &QAction::triggered, this, [this, s = QPointer<QMdiSubWindow>(sub)] {
            if (s) mdi->setActiveSubWindow(s);
        });
        windowList_ << a;
    }
}

// 使用帮助：程序文件夹里的帮助页，在缺省浏览器里打开。页在而没有能显示网页的程序时说出页在哪里
void frmmain::help()
{
    const QString page = platform::programFile(QStringLiteral("help/index.html"));
    if (!QFileInfo::exists(page)) {
        ui::msgbox(QStringLiteral("53文件未找到：") + page, ui::vbOKOnly, ui::kPromptTitle);
        return;
    }
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(page))) return;
    ui::msgbox(QStringLiteral("这台电脑上找不到能显示网页的程序（缺省浏览器），没能打开使用帮助。") + '\r' +
                   QStringLiteral("帮助页是这个文件，可以用浏览器打开它：") + '\r' + page,
               ui::vbOKOnly, ui::kPromptTitle);
}

// 网上信息：网址是设置（[shell] web_url）；没设时说明，不打开任何网页
void frmmain::webPage()
{
    // Trimming makes a setting of nothing but spaces count as not set.
    const QString url = platform::iniSetting(QStringLiteral("shell/web_url")).toString().trimmed();
    if (url.isEmpty()) {
        ui::msgbox(QStringLiteral("没有设置网上信息的网址（korviback.ini 的 [shell] web_url）。"), ui::vbInformation, ui::kPromptTitle);
        return;
    }
    if (!QDesktopServices::openUrl(QUrl(url))) ui::msgbox(QStringLiteral("不能打开浏览器：") + url, ui::vbOKOnly, ui::kPromptTitle);
}

int frmmain::askExit()
{
    // Cleared first, so that an answer from an earlier attempt cannot carry over; if the dialog
    // ends without a button, 0 means stay in the program.
    exitsystem_option = 0;
    frmexitsystem dialog(exitsystem_option, this);
    ui::showModal(&dialog);
    return exitsystem_option;
}

bool frmmain::confirmExit()
{
    // The order matters. Answer 0 stops before any window is asked, and both other answers must
    // first get past leaveUnsaved. Answer 2 then leaves at once without a backup, while for answer
    // 1 the result of backup_or_confirm decides.
    const int answer = askExit();
    if (answer == 0 || !leaveUnsaved()) return false;
    return answer == 2 || backup_or_confirm(QStringLiteral("退出"), IfDamaged::Ask);
}

bool frmmain::leaveUnsaved()
{
    // 每个有没保存的改动的窗口问一次它自己关掉时问的话，前面的先问；放到前面会改次序，先记下。
    // 答“否”时就回到那个窗口
    QList<QPointer<platform::ChildWindow>> windows;
    // StackingOrder puts the topmost window last, which is why the list is walked backwards.
    const QList<QMdiSubWindow*> subs = mdi->subWindowList(QMdiArea::StackingOrder);
    for (auto it = subs.rbegin(); it != subs.rend(); ++it)
        if (auto* child = qobject_cast<platform::ChildWindow*>((*it)->widget())) windows << child;
    // Adds child windows that live outside the MDI area; the contains test keeps those already
    // listed from being asked twice.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* child = qobject_cast<platform::ChildWindow*>(w); child && !windows.contains(child)) windows << child;
    for (const QPointer<platform::ChildWindow>& child : windows) {
        // An earlier question may have led to a window being deleted, so the pointer is tested
        // before use. Hidden windows are passed over without a question.
        if (!child || child->isHidden() || !child->hasUnsavedChanges()) continue;
        platform::showWindow(child, platform::Raise::Yes);
        if (!child->confirmLeaveChanges()) return false;
    }
    return true;
}

void frmmain::closeEvent(QCloseEvent* e)
{
    if (!confirmExit()) {
        // A close event is accepted by default, so it has to be ignored explicitly for the window
        // to stay open.
        e->ignore();
        return;
    }
    ui::endProgram(0);
    e->accept();
}

// Startup runs in a fixed order, and false means it did not complete. The settings database is
// checked and upgraded before settings are read from it, the main database is located and opened
// before its own upgrade, and the cached lists are loaded before the login.
bool frmmain::MDIForm_Load(const QStringList& args)
{
    if (!single_instance()) {
        ui::endProgram(0);
        return false;
    }
    if (!check_sys_db()) return false;
    const bool update = is_update_mode(args);
    // Declared outside the branch because the notice has to last through both upgrades, with its
    // watch in use each time; it is released before the login appears.
    std::unique_ptr<frmsoft_update> notice;
    UpgradeWatch watch;
    if (update) {
        notice = std::make_unique<frmsoft_update>();
        notice->showPainted();
        watch = notice->watch();
        // An empty text means the upgrade succeeded. Any other text goes to upgrade_stopped, whose
        // result becomes the result of startup.
        if (const QString failed = upgrade_sys_db(watch); !failed.isEmpty()) return upgrade_stopped(failed);
    } else if (!upgrade_sys_found_complete()) {
        return false;                   // 设置里有升级补的字段：先查，不读缺了字段的设置
    }
    set_sys_rqgs();
    first_run_settings();
    // The && chain stops at the first failure, so opening is tried only after the database has
    // been located. The argument is true when the last session did not end cleanly.
    if (!locate_main_db() || !test_open_main(!last_session_ended_cleanly())) return false;
    if (update) {
        if (const QString failed = upgrade_main_db(watch); !failed.isEmpty()) return upgrade_stopped(failed);
        notice.reset();
    } else if (!upgrade_main_found_complete()) {
        return false;
    }
    if (!load_cached_lists() || !frmenter::login()) return false;
    // Set only after a successful login. If the window is already visible the alerts open at once;
    // otherwise showEvent finds the flag and schedules them.
    alertsPending_ = true;
    if (isVisible()) open_startup_alerts();
    return true;
}

void frmmain::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // 提示窗口等主窗口排好（MDI 区有了真的大小）再开，各按自己的大小
    if (alertsPending_) QTimer::singleShot(0, this, [this] { open_startup_alerts(); });
}

void frmmain::open_startup_alerts()
{
    if (!alertsPending_) return;
    // Cleared before anything opens, so a second queued call or another show event finds nothing
    // left to do and the alerts appear once.
    alertsPending_ = false;
    open_alerts();
    // Cascading comes last so that it takes in the windows just opened.
    cascade(mdi);
}
