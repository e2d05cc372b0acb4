#include "documents/doc_window.h"
#include "masterdata/goods_controls.h"
#include "platform/grid/flexgrid.h"
#include "platform/window/controls.h"
#include "platform/window/twips.h"
#include <QComboBox>
#include <QLineEdit>

QLineEdit* doc_box(QWidget* w, const char* name, const QString& label, int left, int top, int width, int labelWidth)
{
    masterdata::caption(w, label, left, top + 45, labelWidth);
    return platform::addControl<QLineEdit>(w, name, left + labelWidth, top, width, 300);
}

QComboBox* doc_combo(QWidget* w, const char* name, const QString& label, int left, int top, int width, int labelWidth)
{
    masterdata::caption(w, label, left, top + 45, labelWidth);
    auto* c = platform::addControl<QComboBox>(w, name, left + labelWidth, top, width, 300);
    c->setEditable(true);
    return c;
}

void colour_doc_line(platform::FlexGrid* grid, int row, bool red)
{
    const QColor color = platform::vbColor(red ? 0x008080FF : 0x00FFFFFF);
    for (int c = 1; c < grid->cols(); ++c) grid->setCellBackColor(row, c, color);
}

dao::Money money_of(const QString& text)
{
    return dao::Money::fromDouble(platform::leadingNumber(QString(text).remove(QLatin1Char(','))));
}

void fit_doc_grid(QWidget* window, platform::FlexGrid* grid)
{
    const int w = window->width() - 2 * grid->x() - platform::twipsToPixels(150);
    const int h = window->height() - grid->y() - platform::twipsToPixels(2000);
    if (w > 0 && h > 0) grid->resize(w, h);
}
