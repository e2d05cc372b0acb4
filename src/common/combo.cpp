/*
 * Completes typed text in editable combo boxes and limits how tall their dropdowns get. A text
 * change runs fill_cmb_auto, while a key filter marks deletions in g_zdbq_tg before the text
 * changes and turns Return into a button click or a focus move. That flag is one global shared by
 * the bound boxes, and the next text change in whichever of them comes first clears it.
 */
#include "common/combo.h"
#include "platform/window/childwindow.h"
#include "platform/window/keys.h"
#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

bool g_zdbq_tg = false;

void fill_cmb_auto(QComboBox* cmb, bool& skip)
{
    if (skip) {
        skip = false;
        return;
    }
    QLineEdit* edit = cmb->lineEdit();
    const QString text = cmb->currentText();
    if (!edit || text.isEmpty()) return;
    const int i = cmb->findText(text, Qt::MatchStartsWith);
    if (i < 0) return;
    const QString item = cmb->itemText(i);
    const int rest = int(item.size() - text.size());
    if (rest == 0) return;
    // Must be set before insert, which fires editTextChanged and re-enters this function; the
    // nested call clears the flag and returns.
    skip = true;
    edit->insert(item.right(rest));
    // For "ab" typed against "abcd", rest is 2 and the selection covers "cd", so the next key
    // replaces it.
    edit->setSelection(int(text.size()), rest);
}

namespace {

class AutoKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = platform::vbKeyCode(static_cast<QKeyEvent*>(event));
        if (key == platform::vbKeyDelete || key == platform::vbKeyBack) g_zdbq_tg = true;
        if (key != platform::vbKeyReturn) return false;
        // 窗口有缺省按钮时回车按它（下拉框自己吃掉回车，不交给窗口）
        if (QPushButton* b = platform::enterButton(static_cast<QWidget*>(parent()))) b->click();
        else platform::focusNext(static_cast<QWidget*>(parent()));
        return true;
    }
};

} // namespace

void bind_cmb_auto(QComboBox* cmb)
{
    cmb->setEditable(true);
    cmb->setCompleter(nullptr);
    QObject::connect(cmb, &QComboBox::editTextChanged, cmb, [cmb] { fill_cmb_auto(cmb, g_zdbq_tg); });
    // 有焦点的是下拉框自己（它把键转给文字框，不经过文字框的过滤器）；直接发给文字框的键也照样处理
    auto* keys = new AutoKeys(cmb);
    cmb->installEventFilter(keys);
    cmb->lineEdit()->installEventFilter(keys);
}

void set_cmb_height(QWidget* window)
{
    constexpr int totalPx = 270;
    for (QComboBox* cmb : window->findChildren<QComboBox*>()) {
        if (qobject_cast<QGroupBox*>(cmb->parentWidget())) continue;
        const int row = cmb->count() > 0 ? cmb->view()->sizeHintForRow(0) : cmb->fontMetrics().height();
        // A 30-pixel box with 20-pixel rows gives (270 - 30) / 20 = 12 items; the inner qMax
        // prevents division by zero.
        cmb->setMaxVisibleItems(qMax(1, (totalPx - cmb->height()) / qMax(1, row)));
    }
}
