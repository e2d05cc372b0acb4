/*
 * Finds controls by object name and acts on them the way a test needs: values are set through the
 * widget's own setters, keys and mouse events are built here and sent straight to the target. Name
 * lookups go through findControl, which records a non-fatal failure and returns null, so callers
 * must cope with null and the test carries on. Grid helpers turn a grid row and column into a
 * viewport point, showing the window and scrolling first. Keyboard helpers depend on the
 * application's focus widget, so a window usually has to be activated before typing.
 */
#include "support/widgets.h"
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>

namespace testsupport {

// The window itself is tried before its descendants, so a window can be addressed by its own name.
// The const_cast lets callers holding a const window still operate the control.
QWidget* findControl(const QWidget* window, const QString& name)
{
    if (!window) {
        ADD_FAILURE() << "no window to look for " << name.toStdString();
        return nullptr;
    }
    if (window->objectName() == name) return const_cast<QWidget*>(window);
    auto* w = window->findChild<QWidget*>(name);
    if (!w) ADD_FAILURE() << "no control named " << name.toStdString() << " in " << window->objectName().toStdString();
    return w;
}

void setText(const QWidget* window, const QString& name, const QString& text)
{
    QWidget* w = findControl(window, name);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(text);
        // QLineEdit::setText emits textChanged but not textEdited, so the signal is emitted by
        // hand to run handlers that react to user edits only.
        emit e->textEdited(text);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (c->isEditable()) c->setEditText(text);
        else ADD_FAILURE() << name.toStdString() << " is not editable; use choose()";
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        l->setText(text);
    } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
        t->setPlainText(text);
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        p->setPlainText(text);
    } else if (w) {
        ADD_FAILURE() << name.toStdString() << " takes no text";
    }
}

QString textOf(const QWidget* window, const QString& name)
{
    QWidget* w = findControl(window, name);
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* t = qobject_cast<QTextEdit*>(w)) return t->toPlainText();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->toPlainText();
    // Other widgets give their window title, which is how the text of the window itself is read,
    // since findControl can return it.
    if (w) return w->windowTitle();
    return {};
}

std::function<int(QWidget*)> logIn(const QString& gh, const QString& mm)
{
    // Captures by value because the function runs later, when the window opens and the caller's
    // strings may be gone. A wrong window name is recorded, but the steps still run and 1 is
    // returned.
    return [=](QWidget* w) {
        EXPECT_EQ(w->objectName(), "frmenter");
        setText(w, "txtgh", gh);
        setText(w, "txtmm", mm);
        click(w, "cmdok");
        return 1;
    };
}

void click(const QWidget* window, const QString& name)
{
    auto* b = control<QAbstractButton>(window, name);
    if (!b) return;
    // isHidden rather than !isVisible: a child of a window not yet shown is invisible but not
    // hidden, so its buttons can still be pressed.
    if (!b->isEnabled() || b->isHidden()) {
        ADD_FAILURE() << name.toStdString() << " cannot be pressed (disabled or hidden)";
        return;
    }
    b->click();
}

void setChecked(const QWidget* window, const QString& name, bool on)
{
    auto* b = control<QAbstractButton>(window, name);
    // Clicks only when the state differs, so the click handlers run as for a user and a box
    // already in the wanted state is left untouched.
    if (b && b->isChecked() != on) b->click();
}

void choose(const QWidget* window, const QString& name, const QString& item)
{
    auto* c = control<QComboBox>(window, name);
    if (!c) return;
    int i = c->findText(item);
    if (i < 0) {
        ADD_FAILURE() << name.toStdString() << " has no item " << item.toStdString();
        return;
    }
    c->setCurrentIndex(i);
    // setCurrentIndex does not emit activated, which Qt reserves for a user's choice, so it is
    // emitted here, even when the item was already current.
    emit c->activated(i);
}

void pressKey(QWidget* target, int qtKey, Qt::KeyboardModifiers mods, const QString& text)
{
    QKeyEvent down(QEvent::KeyPress, qtKey, mods, text);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, qtKey, mods, text);
    QApplication::sendEvent(target, &up);
}

void activate(QWidget* window, const QString& name)
{
    // The window must be shown and active before setFocus: in an inactive window Qt only remembers
    // the focus child, and focusWidget would stay null.
    window->show();
    QApplication::setActiveWindow(window);
    window->activateWindow();
    if (QWidget* w = findControl(window, name)) w->setFocus(Qt::OtherFocusReason);
    if (!QApplication::focusWidget()) ADD_FAILURE() << "no focus in " << window->objectName().toStdString();
}

void typeText(const QString& text)
{
    for (QChar ch : text) {
        // The focus is read again for each character, because a key handler may move it to another
        // control halfway through the text.
        QWidget* w = QApplication::focusWidget();
        if (!w) {
            ADD_FAILURE() << "no control has the focus";
            return;
        }
        // Letters map to the key of their capital: 'c' becomes 'C', 2 past 'A', giving Key_C.
        // Other characters use their code, so '5' gives Key_5. The case survives in the event text
        // and the Shift modifier.
        const int key = ch.isLetter() ? Qt::Key_A + (ch.toUpper().unicode() - 'A') : ch.unicode();
        pressKey(w, key, ch.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, QString(ch));
    }
}

void pressFocusedKey(int qtKey, Qt::KeyboardModifiers mods)
{
    QWidget* w = QApplication::focusWidget();
    if (!w) {
        ADD_FAILURE() << "no control has the focus";
        return;
    }
    pressKey(w, qtKey, mods);
}

void pressWindowKey(QWidget* window, int qtKey, Qt::KeyboardModifiers mods)
{
    QApplication::setActiveWindow(window);
    QWidget* w = QApplication::focusWidget();
    // A focus widget belonging to another window is passed over, so the key cannot land outside
    // the given window.
    pressKey(w && w->window() == window ? w : window, qtKey, mods);
}

QString focusedName()
{
    QWidget* w = QApplication::focusWidget();
    // An editable combo box gives the focus to its inner line edit, which has no name here, so the
    // parent combo box is reported instead.
    if (w && w->objectName().isEmpty() && qobject_cast<QComboBox*>(w->parentWidget())) w = w->parentWidget();
    return w ? w->objectName() : QString();
}

QStringList gridRow(const platform::FlexGrid& grid, int row)
{
    QStringList out;
    for (int c = 0; c < grid.cols(); ++c) out << grid.textMatrix(row, c);
    return out;
}

QList<QStringList> gridRows(const platform::FlexGrid& grid, int from)
{
    QList<QStringList> out;
    // Any negative start means the first row after the fixed ones; 0 includes the header rows.
    for (int r = from < 0 ? grid.fixedRows() : from; r < grid.rows(); ++r) out << gridRow(grid, r);
    return out;
}

namespace {

void mouse(QWidget* target, QEvent::Type type, const QPoint& pos, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // Qt's buttons() gives the state after the event, so the left button is no longer held on
    // release but is on press and double click.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(pos), QPointF(target->mapToGlobal(pos)), Qt::LeftButton, held, mods);
    QApplication::sendEvent(target, &e);
}

// 用户能点到的表格总是显示着的：没显示时先显示它所在的窗口（offscreen）
void ensureShown(platform::FlexGrid& grid)
{
    if (!grid.isVisible()) grid.window()->show();
}

QPoint cellCentre(platform::FlexGrid& grid, int row, int col)
{
    ensureShown(grid);
    QTableView* v = grid.view();
    // Grid rows count the fixed rows and the model's do not: with 2 fixed rows, grid row 2 is
    // model row 0.
    QModelIndex i = v->model()->index(row - grid.fixedRows(), col);
    // Scrolls first because visualRect is relative to the viewport; the point of a cell out of
    // view would miss it.
    v->scrollTo(i);
    return v->visualRect(i).center();
}

} // namespace

void clickHeader(platform::FlexGrid& grid, int col, int line)
{
    ensureShown(grid);
    QHeaderView* h = grid.view()->horizontalHeader();
    const int lineH = grid.rowHeight(0) / 15;
    const QPoint p(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, line * lineH + lineH / 2);
    mouse(h->viewport(), QEvent::MouseButtonPress, p);
    mouse(h->viewport(), QEvent::MouseButtonRelease, p);
}

void clickCell(platform::FlexGrid& grid, int row, int col, Qt::KeyboardModifiers mods)
{
    const QPoint p = cellCentre(grid, row, col);
    mouse(grid.view()->viewport(), QEvent::MouseButtonPress, p, mods);
    mouse(grid.view()->viewport(), QEvent::MouseButtonRelease, p, mods);
}

void systemClickCell(platform::FlexGrid& grid, int row, int col, Qt::KeyboardModifiers mods)
{
    systemClick(grid.view()->viewport(), cellCentre(grid, row, col), mods);
}

const BesideClick kBesideClicks[6] = {
    {Beside::BelowTheRows, Qt::NoModifier, "plain below the rows"},
    {Beside::BelowTheRows, Qt::ControlModifier, "ctrl below the rows"},
    {Beside::BelowTheRows, Qt::ShiftModifier, "shift below the rows"},
    {Beside::RightOfTheColumns, Qt::NoModifier, "plain right of the columns"},
    {Beside::RightOfTheColumns, Qt::ControlModifier, "ctrl right of the columns"},
    {Beside::RightOfTheColumns, Qt::ShiftModifier, "shift right of the columns"},
};

void systemClickBeside(platform::FlexGrid& grid, Beside where, int row, Qt::KeyboardModifiers mods)
{
    ensureShown(grid);
    QTableView* v = grid.view();
    const QAbstractItemModel* m = v->model();
    QPoint p;
    if (where == Beside::BelowTheRows) {
        const int last = m->rowCount() - 1;
        // Aims 8 pixels under the last row: a row at 60 that is 20 high gives y = 88. Without
        // rows, y is 8.
        p = QPoint(v->viewport()->width() / 2, last < 0 ? 8 : v->rowViewportPosition(last) + v->rowHeight(last) + 8);
    } else {
        // cellCentre may scroll the view, so it is called before the column position is read for
        // the x coordinate.
        const int y = cellCentre(grid, row, 0).y(), lastCol = m->columnCount() - 1;
        p = QPoint(v->columnViewportPosition(lastCol) + v->columnWidth(lastCol) + 8, y);
    }
    if (!v->viewport()->rect().contains(p) || v->indexAt(p).isValid())
        ADD_FAILURE() << "no empty space in the grid at " << p.x() << "," << p.y();
    systemClick(v->viewport(), p, mods);
}

void doubleClickCell(platform::FlexGrid& grid, int row, int col)
{
    const QPoint p = cellCentre(grid, row, col);
    QWidget* vp = grid.view()->viewport();
    mouse(vp, QEvent::MouseButtonPress, p);
    mouse(vp, QEvent::MouseButtonRelease, p);
    // Qt reports the second press of a double click as MouseButtonDblClick, so there is no second
    // MouseButtonPress.
    mouse(vp, QEvent::MouseButtonDblClick, p);
    mouse(vp, QEvent::MouseButtonRelease, p);
}

} // namespace testsupport
