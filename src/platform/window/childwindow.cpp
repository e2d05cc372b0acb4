/*
 * Gives child windows one closing path and dialog-like Enter handling. closeEvent puts the
 * question from confirmClose unless closeUnasked has set its flag first, and counts each accepted
 * close. An Enter that no control consumed reaches keyPressEvent, which clicks the button chosen
 * by enterButton.
 */
#include "platform/window/childwindow.h"
#include "platform/ui/prompt.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace platform {

ChildWindow::ChildWindow(const QString& name, QWidget* parent) : QWidget(parent), txtdqgh(new QLabel(this))
{
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose);
    txtdqgh->setObjectName(QStringLiteral("txtdqgh"));
    txtdqgh->hide();
}

bool ChildWindow::confirmLeaveChanges() { return confirmLeaveUnsaved(); }

bool ChildWindow::confirmClose() { return !hasUnsavedChanges() || confirmLeaveChanges(); }

void ChildWindow::closeUnasked()
{
    unasked_ = true;
    // If the close is refused after all, the flag is cleared so that later requests ask again.
    if (!close()) unasked_ = false;
}

void ChildWindow::closeEvent(QCloseEvent* e)
{
    if (!unasked_) {
        if (asking_) return e->ignore();
        asking_ = true;
        const bool leave = confirmClose();
        asking_ = false;
        if (!leave) return e->ignore();
    }
    ++closings_;
    e->accept();
}

bool confirmLeaveUnsaved()
{
    return ui::msgbox(QStringLiteral("单据尚未保存，你确认要退出吗？"), ui::vbYesNo | ui::vbInformation, ui::kPromptTitle) != ui::vbNo;
}

bool confirmLeaveWindow()
{
    return ui::msgbox(QStringLiteral("你确认要退出当前窗口吗？"), ui::vbYesNo, ui::kPromptTitle) != ui::vbNo;
}

QPushButton* enterButton(const QWidget* control)
{
    const QWidget* window = control;
    while (window && !qobject_cast<const ChildWindow*>(window)) window = window->parentWidget();
    if (!window) return nullptr;
    // 列表与表格的回车是它们自己的（选中、进入下一格）
    for (const QWidget* w = control; w && w != window; w = w->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(w)) return nullptr;
    // The last test rejects a button that sits in a separate top-level window parented below this
    // one, such as a dialog.
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->isDefault() && b->isVisibleTo(window) && b->isEnabled() && b->window() == window->window()) return b;
    return nullptr;
}

// 控件没有用掉的回车（文字框、下拉框、复选框等把它交给上一层）到这里
void ChildWindow::keyPressEvent(QKeyEvent* e)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // The keypad modifier is masked out so that the keypad Enter works too, while Enter with
    // Shift, Ctrl or Alt falls through.
    if (enter && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        if (QPushButton* b = enterButton(focus && isAncestorOf(focus) ? focus : this)) {
            b->click();
            e->accept();
            return;
        }
    }
    QWidget::keyPressEvent(e);
}

} // namespace platform
