/*
 * Builds the form pieces shared by document windows and lets a grid be edited through one floating
 * line edit. The grid's clicks and keys reach an open callback, open_cell_editor places and fills
 * the editor, and an event filter turns keys, a double click or lost focus into a key code for the
 * commit callback. grid_next_cell works out the next cell from such a code. Editor and grid must
 * share a parent, as the editor is placed in the coordinates of the grid's parent.
 */
#include "accounting/celleditor.h"
#include "platform/window/childwindow.h"
#include "common/gridkeys.h"
#include "platform/grid/flexgrid.h"
#include "platform/window/controls.h"
#include "platform/window/keys.h"
#include "platform/window/leaving.h"
#include "platform/window/twips.h"
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QTimer>
#include <cstdlib>

namespace {

class CellEditorFilter : public QObject {
public:
    CellEditorFilter(QLineEdit* editor, std::function<void(int)> commit)
        : QObject(editor), editor_(editor), commit_(std::move(commit))
    {
        editor->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        using namespace platform;
        if (event->type() == QEvent::KeyPress) {
            const int key = vbKeyCode(static_cast<QKeyEvent*>(event));
            if (key == vbKeyReturn || key == vbKeyUp || key == vbKeyDown) {
                // The key is swallowed after the commit, so the line edit does not handle it as
                // well.
                commit_(key);
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            commit_(vbKeyReturn);
            return true;
        } else if (event->type() == QEvent::FocusOut) {
            // The check waits for the event loop: if a commit has hidden the editor by then, or
            // focus has come back, no further commit is made.
            QTimer::singleShot(0, editor_, [this] {
                if (!editor_->isHidden() && !editor_->hasFocus()) commit_(0);
            });
        }
        return false;
    }

private:
    QLineEdit* editor_;
    std::function<void(int)> commit_;
};

} // namespace

void bind_cell_editor(QLineEdit* editor, std::function<void(int keyCode)> commit)
{
    new CellEditorFilter(editor, std::move(commit));
}

void fit_grid(const QWidget* window, QWidget* grid)
{
    const int left = grid->x();
    // The left margin is taken twice to leave the same gap on the right, and a window that is too
    // narrow gives width 0.
    grid->resize(std::max(0, window->width() - 2 * left - platform::twipsToPixels(150)),
                 std::abs(window->height() - grid->y() - platform::twipsToPixels(500)));
}

void grid_header(platform::FlexGrid* grid, const QStringList& texts, const QList<int>& widths, const QList<int>& alignments)
{
    grid->clear();
    grid->setRows(1);
    grid->setCols(int(texts.size()));
    grid->setFixedRows(1);
    grid->setFixedCols(0);
    // widths and alignments are read by the index of texts, so they need at least as many entries.
    for (int c = 0; c < texts.size(); ++c) {
        grid->setTextMatrix(0, c, texts[c]);
        if (widths[c] >= 0) grid->setColWidth(c, widths[c]);
        grid->setColAlignment(c, alignments[c]);
    }
}

bool open_cell_editor(platform::FlexGrid* grid, QLineEdit* editor, int keyCode)
{
    using namespace platform;
    // The ranges rely on consecutive key codes: 37 to 40 for the arrows, 16 to 18 for Shift, Ctrl
    // and Alt.
    if (grid->row() < 1 || (keyCode >= vbKeyLeft && keyCode <= vbKeyDown) || (keyCode >= vbKeyShift && keyCode <= vbKeyMenu))
        return false;
    const QRect cell = grid->cellRect();
    editor->setGeometry(grid->x() + cell.x(), grid->y() + cell.y() + twipsToPixels(25), cell.width(), cell.height());
    editor->show();
    editor->raise();
    // 按键里打的字（输入法的字也是）开始新文字；不是从按键来的调用按键码给字
    const QString typed = grid->typedText() ? *grid->typedText() : keyCode ? conv_key_char(keyCode) : QString();
    // Delete gives no text but does have a key code, so the cell opens empty; a click (0) has
    // neither and falls to the other branch, which keeps the cell's text.
    if (!typed.isEmpty() || (keyCode != 0 && keyCode != vbKeyReturn)) {
        editor->setText(typed);
        editor->setCursorPosition(editor->text().size());
    } else {
        editor->setText(grid->text());
        editor->selectAll();
    }
    editor->setFocus();
    return true;
}

QPoint grid_next_cell(int row, int col, int keyCode, int lastRow, int lastCol)
{
    using namespace platform;
    // x is the column and y the row. With lastRow 5 and lastCol 3, Enter in row 2, column 3 gives
    // QPoint(0, 3), and in row 5, column 3 it gives QPoint(0, 5).
    if (keyCode == vbKeyReturn || keyCode == vbKeyDown) return col < lastCol ? QPoint(col + 1, row) : QPoint(0, row < lastRow ? row + 1 : row);
    // With the same limits, Up from row 1, column 0 gives QPoint(3, 1).
    if (keyCode == vbKeyUp) return col > 0 ? QPoint(col - 1, row) : QPoint(lastCol, row > 1 ? row - 1 : row);
    return {col, row};
}

DocButtons add_doc_buttons(platform::ChildWindow* w, const QString& title, const QString& cancelText)
{
    auto button = [w](const char* n, const QString& text, int left, int width) {
        auto* b = platform::addControl<QPushButton>(w, n, left, 120, width, 375);
        b->setText(text);
        b->setAutoDefault(false);
        return b;
    };
    // Clicks on cmdok and cmdprn are not connected here; that is left to the caller.
    DocButtons d{button("cmdok", QStringLiteral("&Y确 认"), 120, 1200),
                 button("cmdprn", QStringLiteral("&P打印、导出为文件"), 1380, 2000),
                 button("cmdcancel", cancelText, 3440, 1200),
                 platform::addControl<QLabel>(w, "lbmain", 5000, 90, 2400, 450)};
    platform::cancelButton(w, d.cmdcancel);
    d.lbmain->setText(title);
    d.lbmain->setStyleSheet(QStringLiteral("font-size:18pt;font-weight:bold"));
    platform::placeAt(w->txtdqgh, 9000, 150, 2000, 375);
    w->txtdqgh->show();
    return d;
}

QLabel* add_caption(QWidget* w, const QString& text, int left, int top)
{
    auto* l = new QLabel(text, w);
    platform::placeAt(l, left, top + 40, 1300, 300);
    return l;
}

QLineEdit* add_box(QWidget* w, const char* name, int left, int top, int width)
{
    return platform::addControl<QLineEdit>(w, name, left, top, width, 330);
}

EditGrid add_edit_grid(QWidget* w, int left, int top, int width, int height, std::function<void(int)> open,
                       std::function<void(int)> commit)
{
    EditGrid g{platform::addControl<platform::FlexGrid>(w, "msf", left, top, width, height),
               platform::addControl<QLineEdit>(w, "tt", 0, 0, 1000, 300)};
    g.tt->setFrame(false);
    g.tt->setStyleSheet(QStringLiteral("background:#c0c0c0;color:blue"));
    g.tt->hide();
    bind_cell_editor(g.tt, commit);
    QObject::connect(g.msf, &platform::FlexGrid::clicked, w, [open] { open(0); });
    QObject::connect(g.msf, &platform::FlexGrid::keyDown, w, [open](int key, int) { open(key); });
    // The editor stays at fixed pixels while the cells move, so an open edit is committed on
    // scrolling instead of being left over another cell.
    QObject::connect(g.msf, &platform::FlexGrid::scrolled, w, [tt = g.tt, commit] {
        if (!tt->isHidden()) commit(0);
    });
    return g;
}
