#include "receivables/receivables_windows.h"
#include "platform/window/registry.h"
#include "receivables/frmqcysyf.h"

void register_receivables_windows()
{
    platform::registerWindow<frmqcysyf>(QStringLiteral("frmqcysyf"), platform::Instancing::Single);
}
