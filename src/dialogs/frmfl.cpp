/*
 * Adds or renames nodes in a tree that belongs to the calling window. edit_tree hands over the
 * tree, fills the boxes for a rename and sets the title, and cmdok_Click later reads that title to
 * decide what to do. Both actions first pass nameTaken; an add then goes on to addNode and keeps
 * the dialog open for the next name, while a rename closes it. The hidden code box carries the
 * identity of the node being renamed and is empty before each add.
 */
#include "dialogs/frmfl.h"
#include "common/dateformats.h"
#include "platform/ui/prompt.h"
#include "platform/window/controls.h"
#include "platform/window/keys.h"
#include "platform/window/tree.h"
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTreeWidget>

namespace {

// These lists are compared with the window title, so a caller's action text must match an entry
// exactly.
const QStringList kAddBeside{QStringLiteral("增加类别"), QStringLiteral("增加科目")};
const QStringList kAddChild{QStringLiteral("增加子类别"), QStringLiteral("增加子科目")};
const QStringList kRename{QStringLiteral("重命名类别"), QStringLiteral("重命名科目")};

} // namespace

// Leaving out the node with the given code lets a rename keep its own name, for example to change
// nothing. For an add the code is empty, so a node of that name with a code of its own counts as a
// clash.
bool tree_name_taken(const QTreeWidget* tv, const QString& name, const QString& code)
{
    const QString n = name.toUpper(), c = code.toUpper();
    for (const QTreeWidgetItem* node : platform::preorder(tv))
        if (node->text(0).toUpper() == n && platform::nodeCode(node).toUpper() != c) return true;
    return false;
}

// Returns a reference to one function object shared by all dialogs, so a clock assigned here stays
// in force until another is assigned.
std::function<QDateTime()>& frmfl::clock()
{
    static std::function<QDateTime()> c = [] { return QDateTime::currentDateTime(); };
    return c;
}

frmfl::frmfl(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmfl"));
    setFixedSize(platform::twipsToPixels(3585), platform::twipsToPixels(1095));
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());

    auto* label = platform::addControl<QLabel>(this, "Label1", 120, 180, 720, 270);
    label->setText(QStringLiteral("名 称："));
    txtlb = platform::addControl<QLineEdit>(this, "txtlb", 840, 135, 2600, 300);
    auto* label2 = platform::addControl<QLabel>(this, "Label2", 120, 180, 720, 270);
    label2->setText(QStringLiteral("编 号："));
    label2->hide();
    txtlbbh = platform::addControl<QLineEdit>(this, "txtlbbh", 840, 135, 2600, 300);
    txtlbbh->hide();
    cmdok = platform::addControl<QPushButton>(this, "cmdok", 1200, 570, 1050, 375);
    cmdok->setText(QStringLiteral("&Y确 认"));
    cmdclose = platform::addControl<QPushButton>(this, "cmdclose", 2340, 570, 1050, 375);
    cmdclose->setText(QStringLiteral("&C关 闭"));
    // Enter then presses neither button by itself; the event filter handles it for the two boxes.
    for (QPushButton* b : {cmdok, cmdclose}) b->setAutoDefault(false);
    connect(cmdok, &QPushButton::clicked, this, [this] { cmdok_Click(); });
    connect(cmdclose, &QPushButton::clicked, this, [this] { close(); });
    txtlb->installEventFilter(this);
    txtlbbh->installEventFilter(this);
}

QString frmfl::newCode() const
{
    const QDateTime now = clock()();
    return short_date_text(now.date()) + ' ' + time_text(now.time());
}

bool frmfl::nameTaken()
{
    if (!tree_name_taken(tv_, txtlb->text(), txtlbbh->text())) return false;
    ui::msgbox(QStringLiteral("类别已存在，操作失败!"), ui::vbOKOnly);
    return true;
}

void frmfl::addNode(bool child)
{
    // 编号在 "=" 与 "_" 两种键下都没人用才加；撞上了等时钟换一秒
    QString code = newCode();
    // The wait blocks the interface thread and ends when the clock yields an unused code. A
    // replacement clock must therefore move on, or a clash would loop for ever.
    while (platform::findCodeNode(tv_, code.toUpper())) {
        QThread::msleep(20);
        code = newCode();
    }
    txtlbbh->setText(code);
    auto* node = new QTreeWidgetItem(QStringList{txtlb->text().toUpper()});
    platform::setNodeKey(node, '_' + code.toUpper());
    QTreeWidgetItem* sel = platform::selectedNode(tv_);
    // A child goes to the end of the selected node's children, a sibling directly behind the
    // selected node: index 2 gives 3. Adding A and then B beside S while S stays selected thus
    // leaves S, B, A. With nothing selected, both kinds of add append at the top level.
    if (sel && child) {
        sel->addChild(node);
    } else if (sel && sel->parent()) {
        sel->parent()->insertChild(sel->parent()->indexOfChild(sel) + 1, node);
    } else if (sel) {
        tv_->insertTopLevelItem(tv_->indexOfTopLevelItem(sel) + 1, node);
    } else {
        tv_->addTopLevelItem(node);
    }
}

void frmfl::cmdok_Click()
{
    // An empty name or a tree that no longer exists makes the button do nothing, and the dialog
    // stays open.
    if (!tv_ || txtlb->text().isEmpty()) return;
    if (nameTaken()) {
        txtlb->setFocus();
        return;
    }
    const QString action = windowTitle();
    if (kAddBeside.contains(action) || kAddChild.contains(action)) {
        addNode(kAddChild.contains(action));
    } else if (kRename.contains(action)) {
        // 改的是打开时选中的那个（编号框里的），按编号找回：树可能已重建或没有它了
        if (!txtlbbh->text().isEmpty()) {
            // The search uses the stored code and not the current selection. If it finds nothing,
            // the message takes the last two characters of the title, so 重命名科目 yields 科目.
            if (QTreeWidgetItem* n = platform::findCodeNode(tv_, txtlbbh->text()))
                n->setText(0, txtlb->text().toUpper());
            else
                ui::msgbox(QStringLiteral("此") + action.right(2) + QStringLiteral("已不存在，操作失败!"), ui::vbOKOnly);
        }
        close();
        return;
    }
    // Reached after an add. Clearing the code matters, since a leftover one would exempt the node
    // just added from the next duplicate check.
    txtlb->clear();
    txtlbbh->clear();
    txtlb->setFocus();
}

void frmfl::edit_tree(QTreeWidget* tv, const QString& action)
{
    frmfl dialog;
    dialog.get_tv(tv);
    if (kRename.contains(action)) {
        dialog.txtlbbh->setEnabled(false);
        // With no selection both boxes stay empty; a name typed then changes no node, and
        // confirming only closes the dialog.
        if (QTreeWidgetItem* sel = platform::selectedNode(tv)) {
            dialog.txtlbbh->setText(platform::nodeCode(sel));
            dialog.txtlb->setText(sel->text(0));
        }
    }
    // Must come before the modal call, because cmdok_Click takes the action from the title.
    dialog.setWindowTitle(action);
    ui::showModal(&dialog);
}

bool frmfl::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == txtlb || watched == txtlbbh)) {
        const int key = platform::vbKeyCode(static_cast<QKeyEvent*>(event));
        auto* box = static_cast<QWidget*>(watched);
        // Returning true consumes the key, so neither the box nor the dialog handles the same
        // Enter again. Down and Up are likewise used up to move the focus.
        if (key == platform::vbKeyReturn) {        // 回车同按“确 认”
            cmdok->click();
            return true;
        }
        if (key == platform::vbKeyDown) {
            platform::focusNext(box);
            return true;
        }
        if (key == platform::vbKeyUp) {
            platform::focusPrevious(box);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmfl::keyPressEvent(QKeyEvent* e)
{
    // F9 works like the close button. Other keys go to QDialog, which closes on Esc.
    if (e->key() == Qt::Key_F9) {
        cmdclose->click();
        return;
    }
    QDialog::keyPressEvent(e);
}
