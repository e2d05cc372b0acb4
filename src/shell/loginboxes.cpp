/*
 * Builds the staff number box and the password box for the login windows, and supplies the test
 * their event filters use to make Enter move the focus.
 */
#include "shell/loginboxes.h"
#include "data/lists_yg.h"
#include "data/staffpassword.h"
#include "platform/window/controls.h"
#include "platform/window/keys.h"
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

QComboBox* addStaffNumberBox(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* box = platform::addControl<QComboBox>(parent, name, left, top, width, height);
    box->setEditable(true);
    // Enter in an editable combo box would otherwise add the typed text to the list.
    box->setInsertPolicy(QComboBox::NoInsert);
    for (const Yg& e : g_ygxx) box->addItem(e.gh);
    // Adding the first item to an empty combo box selects it, so the selection is cleared to start
    // with no number shown.
    box->setCurrentIndex(-1);
    return box;
}

QLineEdit* addPasswordBox(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* box = platform::addControl<QLineEdit>(parent, name, left, top, width, height);
    box->setEchoMode(QLineEdit::Password);
    box->setMaxLength(kStaffPasswordMaxLength);
    return box;
}

bool enterMovesOn(QObject* watched, QEvent* e)
{
    if (e->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(e)->key();
    // Key_Return is the main key and Key_Enter the one on the keypad; both must count.
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    platform::focusNext(qobject_cast<QWidget*>(watched));
    return true;
}
