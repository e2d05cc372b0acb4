#pragma once
// 子窗口的登记与打开。低层不能调用主窗口，所以主窗口按名字打开窗口：
// 每层提供 void register_<层>_windows()，程序的 main 依层的次序调用，在里面登记本层的窗口：
//
//   void register_masterdata_windows()
//   {
//       platform::registerWindow<frmkhxx>("frmkhxx", platform::Instancing::Single);
//       platform::registerWindow<frmgetkh>("frmgetkh", platform::Instancing::New);
//   }
//
// 菜单项在其窗口登记之前保持不可用（isWindowRegistered）。打开的规则：
//   打开一次：openWindow(name)；打开一次不前置：openWindow(name, Raise::No)；
//   每次新开：登记为 Instancing::New，再 openWindow(name, ..., setup)；只显示：没有 txtdqgh 的窗口。
#include <QString>
#include <QStringList>
#include <functional>

class QMdiArea;
class QWidget;

namespace platform {

enum class Instancing { Single, New };
enum class Raise { No, Yes };
using WindowFactory = std::function<QWidget*()>;

void registerWindow(const QString& name, Instancing how, WindowFactory make);
template <class W>
void registerWindow(const QString& name, Instancing how)
{
    registerWindow(name, how, [] { return new W; });
}
bool isWindowRegistered(const QString& name);
// 登记过的窗口名（按名字排）
QStringList registeredWindows();

// 已载入的单实例窗口；没有时为空
QWidget* loadedWindow(const QString& name);
// 载入：单实例给已载入的或新建的，新实例每次新建；未登记给空。新建的窗口关掉即删除
QWidget* loadWindow(const QString& name);
template <class W>
W* loadWindow(const QString& name)
{
    return dynamic_cast<W*>(loadWindow(name));
}

// 窗口的 txtdqgh（有的话）← 主窗口的当前工号
void copyStaffNumber(QWidget* window);
// 在主窗口的 MDI 区里非模态显示（没有 MDI 区时作顶层窗口），需要时前置（主窗口也到前面来、成为活动窗口）
void showWindow(QWidget* window, Raise raise);
// 载入、复制工号、setup（原来在显示前做的设置）、显示、前置
QWidget* openWindow(const QString& name, Raise raise = Raise::Yes,
                    const std::function<void(QWidget*)>& setup = {});

// 要一项权限才能打开的窗口：openWindow 在显示之前（setup 之后）按窗口 txtdqgh 的工号问 check，
// check 说了不许（它自己说明原因）时不显示、给空：刚载入的窗口卸掉，已开着的照旧（工号标签复原）。
// 没装 check 时不查。check 由主窗口装上，菜单以外的路径（下钻、设置窗口的按钮）打开同一窗口也查
void requireRight(const QString& window, const QString& right);
using RightCheck = std::function<bool(const QString& staff, const QString& right)>;
void setRightCheck(RightCheck check);

// 主窗口把 MDI 区交给这里
void setMdiArea(QMdiArea* area);
QMdiArea* mdiArea();

} // namespace platform
