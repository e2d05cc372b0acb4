#include "documents/documents_windows.h"
#include "documents/frmjh.h"
#include "documents/frmpf.h"
#include "documents/frmzcd.h"
#include "platform/window/registry.h"

void register_documents_windows()
{
    platform::registerWindow<frmjh>(QStringLiteral("frmjh"), platform::Instancing::Single);
    platform::registerWindow<frmpf>(QStringLiteral("frmpf"), platform::Instancing::Single);
    platform::registerWindow<frmzcd>(QStringLiteral("frmzcd"), platform::Instancing::Single);
}
