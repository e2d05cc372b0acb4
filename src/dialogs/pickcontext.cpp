/*
 * Turns one table row into actions on controls found by object name. find_context selects the row,
 * presearch_text reads the starting search text, write_back stores a choice, and after_write then
 * moves the focus and calls the follow-up method, which can rely on the new values. A missing
 * control is skipped on its own, while a missing window ends the step.
 */
#include "dialogs/pickcontext.h"
#include "platform/window/registry.h"
#include "platform/window/tag.h"
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QTextEdit>

namespace dialogs {

namespace {

QWidget* child(QWidget* window, const QString& name)
{
    // A null name would make findChild return the first widget it meets, so an unused field must
    // stop here.
    if (!window || name.isEmpty()) return nullptr;
    return window->findChild<QWidget*>(name);
}

} // namespace

const PickTarget* find_context(const PickTable& table, const QString& context)
{
    // The result points into table, so the table must outlive it and stay unchanged meanwhile.
    for (const PickTarget& t : table)
        if (t.context == context) return &t;
    return nullptr;
}

QWidget* target_window(const PickTarget& t, QWidget* caller)
{
    return t.window.isEmpty() ? caller : platform::loadedWindow(t.window);
}

QString presearch_text(const PickTarget& t, QWidget* caller)
{
    if (t.presearch.isEmpty()) return {};
    return control_text(child(target_window(t, caller), t.presearch));
}

bool write_back(const PickTarget& t, QWidget* caller, const QString& code, const QString& name)
{
    QWidget* w = target_window(t, caller);
    if (!w) return false;
    if (QWidget* box = child(w, t.nameBox)) set_control_text(box, name);
    if (QWidget* box = child(w, t.codeBox)) set_control_text(box, code);
    if (QWidget* box = child(w, t.tagBox)) platform::setTag(box, t.tagText);
    return true;
}

void after_write(const PickTarget& t, QWidget* caller, const QString& code)
{
    // Looked up again, because the window may have gone since write_back.
    QWidget* w = target_window(t, caller);
    if (!w) return;
    if (QWidget* box = child(w, t.focus)) box->setFocus();
    if (t.call.isEmpty()) return;
    // Keeps the bytes alive for constData() during the call below.
    const QByteArray method = t.call.toUtf8();
    switch (t.callArgs) {
    case PickCall::CodeAndKind:
        // The method is matched at run time by name and parameter types. A mismatch gives a Qt
        // warning and no call, and the result is not checked here.
        QMetaObject::invokeMethod(w, method.constData(), Q_ARG(QString, code), Q_ARG(QString, QStringLiteral("编号")));
        break;
    case PickCall::EnterKey:
        QMetaObject::invokeMethod(w, method.constData(), Q_ARG(int, 13), Q_ARG(int, 0));
        break;
    case PickCall::None:
        QMetaObject::invokeMethod(w, method.constData());
        break;
    }
}

QString control_text(const QWidget* control)
{
    // qobject_cast turns null into null, so a missing control falls through to the empty text.
    if (auto* e = qobject_cast<const QLineEdit*>(control)) return e->text();
    if (auto* c = qobject_cast<const QComboBox*>(control)) return c->currentText();
    if (auto* l = qobject_cast<const QLabel*>(control)) return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(control)) return b->text();
    if (auto* t = qobject_cast<const QTextEdit*>(control)) return t->toPlainText();
    return {};
}

void set_control_text(QWidget* control, const QString& text)
{
    // On a combo box that is not editable, setCurrentText only selects a matching item; a text
    // that is not in the list changes nothing.
    if (auto* e = qobject_cast<QLineEdit*>(control)) e->setText(text);
    else if (auto* c = qobject_cast<QComboBox*>(control)) c->setCurrentText(text);
    else if (auto* l = qobject_cast<QLabel*>(control)) l->setText(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(control)) b->setText(text);
    else if (auto* t = qobject_cast<QTextEdit*>(control)) t->setPlainText(text);
}

} // namespace dialogs
