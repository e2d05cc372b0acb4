/*
 * Holds message, focus and keyboard helpers for the master data windows. The question helpers pass
 * info() as a callback to platform functions that watch whether the window survives the question.
 * enter_moves_on attaches an event filter to each box, and focus_chain_end tells that filter where
 * to start looking for the next widget.
 */
#include "masterdata/masterdata_controls.h"
#include "platform/ui/prompt.h"
#include "platform/window/alive.h"
#include "platform/window/asked_row.h"
#include "shell/loginboxes.h"
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QLineEdit>

namespace masterdata {

namespace {

// A child of the box it serves, so it is deleted together with it.
class EnterMovesOn : public QObject {
public:
    EnterMovesOn(QWidget* box) : QObject(box), box_(box) {}

protected:
    // Starts from box_, not from the watched object, so a combo box and its text field both move
    // on to the same next widget.
    bool eventFilter(QObject*, QEvent* e) override { return enterMovesOn(focus_chain_end(box_), e); }

private:
    QWidget* box_;
};

} // namespace

void centre_on_screen(QWidget* window)
{
    if (QScreen* s = QGuiApplication::primaryScreen())
        window->move(s->availableGeometry().center() - window->rect().center());
}

int info(const QString& text, int buttons)
{
    // buttons is combined with the icon flag, so 0 leaves the message box's default button.
    return ui::msgbox(text, buttons | ui::vbInformation, QStringLiteral("提示"));
}

void refuse(QWidget* box, const QString& text)
{
    // Must be created before the message opens, since box can be destroyed while it is showing.
    const platform::Alive alive(box);
    info(text);
    if (alive) box->setFocus();
}

bool confirmed(QWidget* window, const QString& text)
{
    return platform::agreedWhileOpen(window, [&] { return info(text, ui::vbYesNo) != ui::vbNo; });
}

int confirmedRow(QWidget* window, const QString& text, const QString& key, const std::function<int(const QString&)>& find,
                 const QString& gone)
{
    return platform::agreedOnRow(window, key, find, [&] { return info(text, ui::vbYesNo) != ui::vbNo; }, gone);
}

bool escape_clicks(QKeyEvent* e, QPushButton* button)
{
    if (e->key() != Qt::Key_Escape) return false;
    button->click();
    return true;
}

QWidget* focus_chain_end(QWidget* box)
{
    // A combo box that is not editable has no line edit and, like other widgets, is returned
    // itself.
    auto* c = qobject_cast<QComboBox*>(box);
    return c && c->lineEdit() ? c->lineEdit() : box;
}

const QStringList& bank_names()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const QStringList names{QStringLiteral("中国人民银行"), QStringLiteral("建设银行"), QStringLiteral("工商银行"),
                                   QStringLiteral("农业银行"), QStringLiteral("招商银行")};
    return names;
}

void fill_bank_box(QComboBox* box)
{
    box->clear();
    box->addItems(bank_names());
    box->setEditText(QString());
}

void enter_moves_on(std::initializer_list<QWidget*> boxes)
{
    for (QWidget* box : boxes) {
        auto* filter = new EnterMovesOn(box);
        box->installEventFilter(filter);
        // Make the combo box editable before this call; a text field created later would not get
        // the filter.
        if (auto* c = qobject_cast<QComboBox*>(box); c && c->lineEdit()) c->lineEdit()->installEventFilter(filter);
    }
}

} // namespace masterdata
