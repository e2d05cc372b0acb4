#include "documents/stockdocs_windows.h"
#include "documents/frmcptjb.h"
#include "documents/frmzzyl.h"
#include "platform/window/registry.h"

void register_stockdocs_windows()
{
    platform::registerWindow<frmcptjb>(QStringLiteral("frmcptjb"), platform::Instancing::Single);
    platform::registerWindow<frmzzyl>(QStringLiteral("frmzzyl"), platform::Instancing::Single);
}
