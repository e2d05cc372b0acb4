/*
 * Turns the data rows of a report grid into ChartData and opens a chart window with it.
 * chart_button works out how many rows to take, asking through ask_chart_rows if wanted, and
 * chart_data_from_grid then copies the label and value columns.
 */
#include "dialogs/tb_data.h"
#include "dialogs/frmtb.h"
#include "platform/grid/flexgrid.h"
#include "platform/ui/prompt.h"
#include "platform/window/registry.h"
#include <QLabel>
#include <cmath>

namespace dialogs {

int ask_chart_rows(int dataRows)
{
    const QString answer = ui::inputbox(QStringLiteral("请输入行数（1-50）："), QStringLiteral("图表行数"),
                                        QStringLiteral("10"));
    // Rounding comes before the range test, and halves go to the even number by default: 50.5
    // becomes 50 and passes, 0.5 becomes 0 and is refused.
    const double n = std::nearbyint(platform::leadingNumber(answer));
    if (n < 1 || n > 50) {
        ui::msgbox(QStringLiteral("行数输入有误！"), ui::vbOKOnly, QStringLiteral("提示"));
        return 0;
    }
    return std::min(int(n), dataRows);
}

ChartData chart_data_from_grid(const platform::FlexGrid& grid, int n, const QList<int>& valueCols,
                               const QStringList& seriesNames)
{
    ChartData d;
    d.series = seriesNames;
    // Grid row r becomes values[r - 1]. The total row is not recognised here, so n must stop short
    // of it.
    for (int r = 1; r <= n && r < grid.rows(); ++r) {
        d.labels << grid.textMatrix(r, 1) + ' ';
        QList<double> row;
        for (int c : valueCols)
            row << (grid.hasCellMoney(r, c) ? grid.cellMoney(r, c).toDouble()
                                            : platform::leadingNumber(grid.textMatrix(r, c)));
        d.values << row;
    }
    return d;
}

void chart_button(QWidget* caller, const platform::FlexGrid& grid, bool askRows, const QString& title,
                  const QList<int>& valueCols, const QStringList& seriesNames)
{
    if (grid.rows() < 3) return;
    // The header and the total row are taken off: 12 grid rows give 10 data rows, 1 to 10, and row
    // 11 is left out.
    const int dataRows = grid.rows() - 2;
    const int n = askRows ? ask_chart_rows(dataRows) : dataRows;
    if (n < 1) return;
    auto* tb = new frmtb;
    if (caller)
        if (auto* staff = caller->findChild<QLabel*>(QStringLiteral("txtdqgh"))) tb->txtdqgh->setText(staff->text());
    tb->set_title(title);
    tb->set_data(chart_data_from_grid(grid, n, valueCols, seriesNames));
    tb->setWindowState(tb->windowState() | Qt::WindowMaximized);
    platform::showWindow(tb, platform::Raise::Yes);
}

} // namespace dialogs
