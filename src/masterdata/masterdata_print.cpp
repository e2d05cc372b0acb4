#include "masterdata/masterdata_print.h"
#include "platform/grid/flexgrid.h"
#include "platform/ui/prompt.h"
#include "platform/window/cursor.h"
#include "print/frmprn.h"

namespace masterdata {

void grid_header(platform::FlexGrid* grid, const std::vector<GridColumn>& columns)
{
    grid->clear();
    grid->setRows(1);
    grid->setCols(int(columns.size()));
    for (int c = 0; c < int(columns.size()); ++c) {
        grid->setColAlignment(c, platform::flexAlignLeftCenter);
        grid->setTextMatrix(0, c, QString::fromUtf8(columns[size_t(c)].header));
        grid->setColWidth(c, columns[size_t(c)].width);
    }
}

void print_grid(platform::FlexGrid* grid, const QString& title)
{
    platform::doEvents();
    frmprn f;
    QList<int> cols;
    f.get_data(grid, cols, title, QString(), QString());
    ui::showModal(&f);
}

} // namespace masterdata
