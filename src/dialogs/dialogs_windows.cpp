#include "dialogs/dialogs_windows.h"
#include "dialogs/frmgetgys.h"
#include "dialogs/frmgetkh.h"
#include "dialogs/frmgetwldw.h"
#include "dialogs/frmgyslb.h"
#include "dialogs/frmkhlb.h"
#include "dialogs/frmsplb.h"
#include "platform/window/registry.h"

namespace {

// 主窗口的查询菜单：浏览方式的新窗口
template <class W>
void registerBrowse(const char* name)
{
    platform::registerWindow(QString::fromUtf8(name), platform::Instancing::New, [] {
        auto* w = new W;
        w->set_browse();
        return w;
    });
}

} // namespace

void register_dialogs_windows()
{
    registerBrowse<frmgetkh>("frmgetkh");
    registerBrowse<frmgetgys>("frmgetgys");
    registerBrowse<frmgetwldw>("frmgetwldw");
    platform::registerWindow<frmsplb>(QStringLiteral("frmsplb"), platform::Instancing::Single);
    platform::registerWindow<frmkhlb>(QStringLiteral("frmkhlb"), platform::Instancing::Single);
    platform::registerWindow<frmgyslb>(QStringLiteral("frmgyslb"), platform::Instancing::Single);
}
