/*
 * Maps window names to factories and opens the windows inside the MDI area or as top-level ones.
 * One static Registry holds the entries, the area, the required rights and the right check.
 * openWindow is the main path: loadWindow reuses or creates the window, copyStaffNumber fills its
 * label, setup runs, the right is checked, and showWindow frames and raises it. Registration and
 * the setters must come before the opens that rely on them.
 */
#include "platform/window/registry.h"
#include "platform/window/alive.h"
#include "platform/window/childwindow.h"
#include "platform/window/staff.h"
#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QShortcut>
#include <algorithm>

namespace platform {

namespace {

struct Entry {
    Instancing how;
    WindowFactory make;
    // Set for Single windows only, so loadedWindow finds no New ones. It turns null once the
    // window is deleted, and the next load creates another.
    QPointer<QWidget> single;
};

struct Registry {
    QHash<QString, Entry> windows;
    QPointer<QMdiArea> area;
    QHash<QString, QString> rights;     // 窗口 → 要的权限
    RightCheck check;
};

Registry& registry()
{
    static Registry r;
    return r;
}

// Ctrl+F4 也关掉子窗口框（经它的关闭，问窗口关闭时问的话），像 Ctrl+W；键盘方案已给了它时不再加
void closeOnCtrlF4(QMdiSubWindow* sub)
{
    const QKeySequence key(Qt::CTRL | Qt::Key_F4);
    if (QKeySequence::keyBindings(QKeySequence::Close).contains(key)) return;
    // The shortcut is limited to the frame and its children, so with several windows open only the
    // one holding the focus closes.
    QObject::connect(new QShortcut(key, sub, nullptr, nullptr, Qt::WidgetWithChildrenShortcut), &QShortcut::activated,
                     sub, &QWidget::close);
}

} // namespace

void registerWindow(const QString& name, Instancing how, WindowFactory make)
{
    // Registering a name again replaces its entry, including the remembered single instance.
    registry().windows.insert(name, Entry{how, std::move(make), {}});
}

bool isWindowRegistered(const QString& name) { return registry().windows.contains(name); }

QStringList registeredWindows()
{
    QStringList names = registry().windows.keys();
    names.sort();
    return names;
}

QWidget* loadedWindow(const QString& name)
{
    auto it = registry().windows.find(name);
    return it == registry().windows.end() ? nullptr : it->single.data();
}

QWidget* loadWindow(const QString& name)
{
    auto it = registry().windows.find(name);
    if (it == registry().windows.end()) return nullptr;
    if (it->how == Instancing::Single && it->single) return it->single;
    QWidget* w = it->make();
    if (!w) return nullptr;
    // A name given by the window's own constructor wins over the registered one.
    if (w->objectName().isEmpty()) w->setObjectName(name);
    w->setAttribute(Qt::WA_DeleteOnClose);
    if (it->how == Instancing::Single) it->single = w;
    return w;
}

void copyStaffNumber(QWidget* window)
{
    if (!window) return;
    if (auto* label = window->findChild<QLabel*>(QStringLiteral("txtdqgh"))) label->setText(mainStaffNumber());
}

void showWindow(QWidget* window, Raise raise)
{
    if (!window) return;
    QMdiArea* area = registry().area;
    if (!area || qobject_cast<QDialog*>(window)) {   // 对话框不进 MDI 区
        window->show();
        if (raise == Raise::Yes) {
            window->raise();
            window->activateWindow();
        }
        return;
    }
    auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    if (!sub) {
        // 子窗口框按窗口自己的大小（窗口没有布局，框不会自己量出来），大不过 MDI 区；
        // 区还没显示时它的大小还不是真的，不拿来比
        const QSize size = window->size();
        sub = area->addSubWindow(window);
        closeOnCtrlF4(sub);
        // 窗口用自己的按钮关掉（关掉即删除）时框也关掉，不留下空框
        QObject::connect(window, &QObject::destroyed, sub, &QWidget::close, Qt::QueuedConnection);
        // The frame is the window size plus the margins: with margins of 4 on each side, 400 by
        // 300 becomes 408 by 308.
        const QSize framed = size.grownBy(sub->contentsMargins());
        sub->resize(area->isVisible() ? framed.boundedTo(area->viewport()->size()) : framed);
        window->show();
        auto* child = qobject_cast<ChildWindow*>(window);
        if (child && child->openMaximized) {
            sub->showMaximized();
        } else {
            sub->show();
            // MDI 区把新窗口放在空处，可能露出右边、下边：挪回区内
            const QSize room = area->viewport()->size();
            // min pulls the right and bottom edges inside, and max keeps the origin visible when
            // the frame is too large. With room 800 and x 600, width 300 gives 500, while width
            // 900 gives -100 and so 0.
            sub->move(std::max(0, std::min(sub->x(), room.width() - sub->width())),
                      std::max(0, std::min(sub->y(), room.height() - sub->height())));
        }
    } else {
        window->show();
        sub->show();
    }
    if (raise == Raise::Yes) {
        area->setActiveSubWindow(sub);
        sub->raise();
        // 从别的顶层窗口（如系统设置）打开时主窗口也到前面来，成为活动窗口（模态窗口开着时不动）
        if (!QApplication::activeModalWidget()) {
            area->window()->raise();
            area->window()->activateWindow();
        }
    }
}

QWidget* openWindow(const QString& name, Raise raise, const std::function<void(QWidget*)>& setup)
{
    // Null unless a Single instance is already loaded; compared with w below to tell a fresh
    // window from an existing one.
    QWidget* const before = loadedWindow(name);
    QWidget* w = loadWindow(name);
    if (!w) return nullptr;
    auto* label = w->findChild<QLabel*>(QStringLiteral("txtdqgh"));
    // Saved before copyStaffNumber overwrites it, so a refused right can restore the label of an
    // existing window.
    const QString staffBefore = label ? label->text() : QString();
    copyStaffNumber(w);
    if (setup) setup(w);
    const QString right = registry().rights.value(name);
    const Alive alive(w);       // 说明开着时已开着的窗口可能被关掉
    // The label is read rather than the main number because setup may have changed it.
    if (!right.isEmpty() && registry().check && !registry().check(label ? label->text() : mainStaffNumber(), right)) {
        if (w != before) delete w;
        else if (label && alive) label->setText(staffBefore);
        return nullptr;
    }
    // The check may run an event loop even when it allows the opening, so the window can be gone
    // here.
    if (!alive) return nullptr;
    showWindow(w, raise);
    return w;
}

void requireRight(const QString& window, const QString& right) { registry().rights.insert(window, right); }
void setRightCheck(RightCheck check) { registry().check = std::move(check); }

void setMdiArea(QMdiArea* area) { registry().area = area; }
QMdiArea* mdiArea() { return registry().area; }

} // namespace platform
