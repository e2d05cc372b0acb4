/*
 * Opens the print window for a grid as a modal dialog, after pending events have been handled.
 */
#include "masterdata/masterdata_print.h"
#include "platform/grid/flexgrid.h"
#include "platform/ui/prompt.h"
#include "platform/window/cursor.h"
#include "print/frmprn.h"

namespace masterdata {

void print_grid(platform::FlexGrid* grid, const QString& title)
{
    platform::doEvents();
    // Lives on the stack, which works because showModal returns only after the window has closed.
    frmprn f;
    f.get_data(grid, PrnColumns::EveryVisible, title, QString(), QString());
    ui::showModal(&f);
}

} // namespace masterdata
