#include "query/query_windows.h"
#include "platform/window/registry.h"
#include "query/frmfind.h"

void register_query_windows()
{
    platform::registerWindow<query::frmfind>(QStringLiteral("frmfind"), platform::Instancing::Single);
}
