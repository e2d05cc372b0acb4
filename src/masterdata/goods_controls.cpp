/*
 * Builds the look and the grid behaviour that several windows share. Positions and sizes come in
 * as twips and are converted on the way to Qt. init_grid brings a grid to a heading-only state, to
 * which callers then append rows, and sort_on_header_click later reorders those rows in place.
 */
#include "masterdata/goods_controls.h"
#include "platform/grid/flexgrid.h"
#include "platform/window/controls.h"
#include "platform/window/staff.h"
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace masterdata {

namespace {

// Starts from the window's font, so only family, size and weight differ. The second family is used
// where the first is not installed.
QFont bigFont(const QFont& base, const QString& family)
{
    QFont f = base;
    f.setFamilies({family, QStringLiteral("WenQuanYi Zen Hei")});
    f.setPointSize(18);
    f.setBold(true);
    return f;
}

} // namespace

QLabel* title_label(QWidget* window, const QString& text, int left, int top, int width)
{
    auto* lbmain = platform::addControl<QLabel>(window, "lbmain", left, top, width, 450);
    lbmain->setText(text);
    lbmain->setFont(bigFont(window->font(), QStringLiteral("楷体_GB2312")));
    return lbmain;
}

void style_staff_label(QLabel* txtdqgh, int left, int top)
{
    platform::placeAt(txtdqgh, left, top, 1500, 450);
    platform::styleStaffLabel(txtdqgh);
}

QLabel* staff_label(QWidget* window, int left, int top)
{
    auto* txtdqgh = new QLabel(window);
    txtdqgh->setObjectName(QStringLiteral("txtdqgh"));
    style_staff_label(txtdqgh, left, top);
    return txtdqgh;
}

QLabel* caption(QWidget* parent, const QString& text, int left, int top, int width, int height)
{
    auto* l = new QLabel(text, parent);
    platform::placeAt(l, left, top, width, height);
    return l;
}

void set_back_color(QWidget* w, quint32 bgr)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, platform::vbColor(bgr));
    w->setPalette(pal);
    // Qt does not paint a child widget's Window colour by itself; without this the palette change
    // would not show on a frame.
    w->setAutoFillBackground(true);
}

void setup_top_window(QWidget* w, const char* name, const QString& title, int width, int height, quint32 bgr)
{
    w->setObjectName(QString::fromUtf8(name));
    w->setWindowTitle(title);
    // Changing the flags hides a widget that is already visible, so this belongs before the window
    // is shown.
    w->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    w->setFixedSize(platform::twipsToPixels(width), platform::twipsToPixels(height));
    // Needs the final size, so it follows setFixedSize. For a 600 by 400 window on a free area of
    // 1920 by 1040, (959, 519) minus (299, 199) puts the corner at (660, 320).
    if (QScreen* s = QGuiApplication::primaryScreen()) w->move(s->availableGeometry().center() - w->rect().center());
    set_back_color(w, bgr);
}

void init_grid(platform::FlexGrid* grid, const QList<GridColumn>& columns, int fixedCols)
{
    grid->setRedraw(false);
    grid->clear();
    grid->setRows(1);
    grid->setCols(int(columns.size()));
    grid->setFixedRows(1);
    grid->setFixedCols(fixedCols);
    // Leaves the current row on the heading, which callers testing row() < 1 take as nothing
    // chosen.
    grid->setRow(0);
    for (int c = 0; c < columns.size(); ++c) {
        grid->setColAlignment(c, platform::flexAlignLeftTop);
        grid->setTextMatrix(0, c, QString::fromUtf8(columns[c].header));
        grid->setColWidth(c, columns[c].width);
    }
    grid->setRedraw(true);
}

bool sort_on_header_click(platform::FlexGrid* grid, int numericCol)
{
    if (grid->mouseRow() != 0 || grid->rows() < 2) return false;
    const int c = grid->mouseCol();
    if (c < 0 || c >= grid->cols()) return false;
    // The selection supplies the sort keys: a click on column 3 of a seven-column grid selects
    // columns 3 to 6 over all data rows. The current cell and selection change, so a caller that
    // needs another row must set it afterwards.
    grid->setRow(1);
    grid->setCol(c);
    grid->setRowSel(grid->rows() - 1);
    grid->setColSel(grid->cols() - 1);
    grid->sort(c == numericCol ? platform::flexSortNumericAscending : platform::flexSortStringNoCaseAscending);
    return true;
}

} // namespace masterdata
