/*
 * Shows the chart of accounts as a tree that can be edited, saved and used to pick an account for
 * another window. The tree is the working copy: edits change its nodes and set edited_, and
 * saveTree merges it into the stored chart using base_, the shape at the last load or save.
 * Picking works only on a saved tree; tv_pick reads the context from lbfrom, writes the answer
 * into the caller's controls and closes the window.
 */
#include "accounting/frmkjkmlb.h"
#include "accounting/activation.h"
#include "accounting/celleditor.h"
#include "accounting/kjkm_tree.h"
#include "data/kjkm_builtin.h"
#include "data/lists_kjkm.h"
#include "data/lookups.h"
#include "dialogs/frmfl.h"
#include "dialogs/frmjzpz_select_dw.h"
#include "platform/ui/prompt.h"
#include "platform/window/asked_node.h"
#include "platform/window/controls.h"
#include "platform/window/keys.h"
#include "platform/window/tag.h"
#include "platform/window/tree.h"
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>

// Written by tv_pick and read by the constructor, so the next window opens on the account picked
// last. It lasts as long as the program runs.
QString g_kjkmlb_sc_lbbh;

namespace {

bool builtIn(const QTreeWidgetItem* n) { return is_builtin_kjkm(platform::nodeCode(n)); }


// 节点的路径：从顶层到它的文字，以 "\" 相连
QString pathOf(const QTreeWidgetItem* n)
{
    QStringList parts;
    // Climbs from the node to its root, putting each text in front. A root gives its bare text and
    // a child gives root\child, so a backslash means the node is below the top level, which
    // cmdlbadd_Click relies on.
    for (; n; n = n->parent()) parts.prepend(n->text(0));
    return parts.join('\\');
}

void say(const QString& text) { ui::msgbox(text); }     // 本窗口的消息框：无图标、程序的标题

} // namespace

frmkjkmlb::frmkjkmlb(QWidget* parent) : ChildWindow(QStringLiteral("frmkjkmlb"), parent)
{
    setWindowTitle(QStringLiteral("会计科目"));
    resize(platform::twipsToPixels(9180), platform::twipsToPixels(7890));
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());

    lbmain = platform::addControl<QLabel>(this, "lbmain", 120, 90, 3000, 450);
    lbmain->setText(QStringLiteral("会计科目"));
    lbmain->setStyleSheet(QStringLiteral("font-size:18pt;font-weight:bold"));
    platform::placeAt(txtdqgh, 6000, 150, 3000, 375);
    txtdqgh->show();
    lbfrom = platform::addControl<QLabel>(this, "lbfrom", 0, 0, 10, 10);
    lbfrom->hide();

    int left = 120;
    // Places the buttons from left to right by advancing left. The first starts at 120 with width
    // 1000, so the second starts at 120 + 1000 + 60 = 1180.
    auto button = [&](const char* name, const QString& text, int width) {
        auto* b = platform::addControl<QPushButton>(this, name, left, 630, width, 375);
        b->setText(text);
        b->setAutoDefault(false);
        left += width + 60;
        return b;
    };
    cmdlbadd = button("cmdlbadd", QStringLiteral("&A增 加"), 1000);
    cmdlbaddchild = button("cmdlbaddchild", QStringLiteral("&B增加子科目"), 1400);
    cmdlbrename = button("cmdlbrename", QStringLiteral("&G重命名"), 1100);
    cmdmoveroot = button("cmdmoveroot", QStringLiteral("&R移到根结点"), 1400);
    cmdmoveroot->setEnabled(false);
    cmdlbdel = button("cmdlbdel", QStringLiteral("&D删 除"), 1000);
    cmdlbupdate = button("cmdlbupdate", QStringLiteral("&U保 存"), 1000);
    cmdclose = button("cmdclose", QStringLiteral("&C关 闭"), 1000);

    tv = platform::addControl<QTreeWidget>(this, "tv", 120, 1035, 8800, 6300);
    tv->setHeaderHidden(true);
    tv->setContextMenuPolicy(Qt::CustomContextMenu);
    // Lets eventFilter see Return before the tree handles the key itself.
    tv->installEventFilter(this);

    mnulb = new QMenu(QStringLiteral("类别"), this);
    mnulb->setObjectName(QStringLiteral("mnulb"));
    mnulb->addAction(QStringLiteral("增加科目"), this, [this] { cmdlbadd_Click(); });
    mnulb->addAction(QStringLiteral("增加子科目"), this, [this] { cmdlbaddchild_Click(); });
    mnulb->addAction(QStringLiteral("重命名"), this, [this] { cmdlbrename_Click(); });
    mnulb->addAction(QStringLiteral("移到根结点"))->setEnabled(false);
    mnulb->addAction(QStringLiteral("删除科目"), this, [this] { cmdlbdel_Click(); });

    connect(cmdlbadd, &QPushButton::clicked, this, [this] { cmdlbadd_Click(); });
    connect(cmdlbaddchild, &QPushButton::clicked, this, [this] { cmdlbaddchild_Click(); });
    connect(cmdlbrename, &QPushButton::clicked, this, [this] { cmdlbrename_Click(); });
    connect(cmdlbdel, &QPushButton::clicked, this, [this] { cmdlbdel_Click(); });
    connect(cmdlbupdate, &QPushButton::clicked, this, [this] { cmdlbupdate_Click(); });
    connect(cmdclose, &QPushButton::clicked, this, [this] { close(); });
    connect(tv, &QTreeWidget::itemDoubleClicked, this, [this] { tv_pick(); });
    connect(tv, &QTreeWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { mnulb->popup(tv->viewport()->mapToGlobal(p)); });

    on_activation(this, [this] { activate(); });

    // 载入
    fill_kjkm_tv(tv);
    // Must be taken straight after filling, before any edit, because the merge on saving compares
    // the tree with this shape.
    base_ = kjkm_shape(tv);
    if (!g_kjkmlb_sc_lbbh.isEmpty()) {
        // A node's key is its code behind either _ or =, so both forms are tried and the first one
        // found becomes current.
        for (const QString& key : {'_' + g_kjkmlb_sc_lbbh, '=' + g_kjkmlb_sc_lbbh})
            if (QTreeWidgetItem* n = platform::findNode(tv, key)) {
                tv->setCurrentItem(n);
                break;
            }
    }
    tv->setFocus();   // 打开时焦点在树上：回车选中当前科目，而不是按下第一个按钮
}

// Saves the tree and makes the result the new starting point. On failure base_ and edited_ are
// left alone, so the changes still count as unsaved and a later call can try again.
bool frmkjkmlb::saveTree()
{
    // The code is kept instead of the node pointer because saving may rebuild nodes; the current
    // account is found again by code afterwards.
    const QString current = tv->currentItem() ? platform::nodeCode(tv->currentItem()) : QString();
    if (!save_kjkm_merged(tv, base_)) return false;
    base_ = kjkm_shape(tv);
    edited_ = false;
    if (QTreeWidgetItem* n = current.isEmpty() ? nullptr : platform::findCodeNode(tv, current)) tv->setCurrentItem(n);
    return true;
}

void frmkjkmlb::activate() { saveTree(); }

void frmkjkmlb::cmdlbupdate_Click()
{
    if (saveTree() && isVisible()) say(QStringLiteral("更新成功！"));
}

// Adds an account beside the current one. A top-level node is refused because a sibling of it
// would be a new root.
void frmkjkmlb::cmdlbadd_Click()
{
    QTreeWidgetItem* n = tv->currentItem();
    if (!n || !pathOf(n).contains('\\')) {
        say(QStringLiteral("会计科目必须建立在四大类科目下。"));
        return;
    }
    // Set before the dialog opens and cleared only by a successful save; until then tv_pick
    // refuses to choose.
    edited_ = true;
    frmfl::edit_tree(tv, QStringLiteral("增加科目"));
}

void frmkjkmlb::cmdlbaddchild_Click()
{
    QTreeWidgetItem* n = tv->currentItem();
    // Only a built-in account without children is refused. A built-in one that already has
    // children may receive more.
    if (n && builtIn(n) && n->childCount() == 0) {
        say(QStringLiteral("系统内建科目,不能再分类."));
        return;
    }
    edited_ = true;
    frmfl::edit_tree(tv, QStringLiteral("增加子科目"));
}

void frmkjkmlb::cmdlbrename_Click()
{
    QTreeWidgetItem* n = tv->currentItem();
    if (!n) return;
    // The same test as for adding children: a built-in account that has children can be renamed.
    if (builtIn(n) && n->childCount() == 0) {
        say(QStringLiteral("系统内建科目,不能重命名."));
        return;
    }
    edited_ = true;
    frmfl::edit_tree(tv, QStringLiteral("重命名科目"));
}

// A node can go only if its key does not start with = and nothing in its subtree is built in or in
// use. The cheap test on the key comes first, and the message is shown here so that callers just
// return.
bool frmkjkmlb::deleteRefused(const QTreeWidgetItem* n)
{
    if (!platform::nodeKey(n).startsWith('=') && !kjkm_subtree_builtin(n) && !kjkm_subtree_used(n)) return false;
    say(QStringLiteral("科目已被使用或是系统内建的科目，不能删除！"));
    return true;
}

void frmkjkmlb::cmdlbdel_Click()
{
    QTreeWidgetItem* n = tv->currentItem();
    if (!n || deleteRefused(n)) return;
    // 问的时候窗口被关掉了：不删；树变了：删按编号找回的那个科目，它没了或已不能删时说
    const auto asked = [] { return ui::msgbox(QStringLiteral("你确认要删除此科目吗？"), ui::vbYesNo) == ui::vbYes; };
    n = platform::agreedOnNode(this, n, asked, QStringLiteral("此科目已不存在，没有删除。"));
    // Tested again because the tree or the use of the account may have changed while the question
    // was open, and n may now be a different node object.
    if (!n || deleteRefused(n)) return;
    edited_ = true;
    // Deleting the item also takes it and its children out of the tree. The stored chart changes
    // at the next save.
    delete n;
}

// Writes the three answers into the caller's labels, which are found by object name; a label the
// caller lacks is skipped. Nothing happens when there is no caller or it has been destroyed
// meanwhile.
void frmkjkmlb::answer(const QString& a, const QString& b, const QString& c)
{
    if (!caller_) return;
    const QString texts[] = {a, b, c};
    const char* names[] = {"l1", "l2", "l3"};
    for (int i = 0; i < 3; ++i)
        if (auto* l = caller_->findChild<QLabel*>(QString::fromUtf8(names[i]))) l->setText(texts[i]);
}

void frmkjkmlb::answerTag(const QString& name)
{
    if (caller_) platform::setTag(caller_->findChild<QWidget*>(QStringLiteral("msf")), name);
}

// Picks the current account for the window named in lbfrom. Only a leaf below the top level can be
// picked. The code is remembered even when no known context is set, and in that case the window
// stays open.
void frmkjkmlb::tv_pick()
{
    QTreeWidgetItem* n = tv->currentItem();
    if (!n || !n->parent() || n->childCount() > 0) return;
    if (edited_) {
        say(QStringLiteral("请先单击‘保存’按钮。"));
        return;
    }
    const QString code = platform::nodeCode(n);
    const QString name = get_kjkmmc(code);
    g_kjkmlb_sc_lbbh = code;
    // Copied first because choosing a partner reuses lbfrom for its result.
    const QString context = lbfrom->text();
    if (context == QStringLiteral("记帐凭证")) {
        if (code == QStringLiteral("__应付款合计") || code == QStringLiteral("__应收款合计")) {
            frmjzpz_select_dw::choose_party(this, code);
            // The partner's code comes back as the label's text and its type as the Tag; an empty
            // text means none was chosen, and the caller's labels stay as they were. With an
            // answer, l1 is the account, l2 the code and l3 the type.
            if (!lbfrom->text().isEmpty()) answer(name, lbfrom->text(), platform::tagOf(lbfrom));
        } else {
            // For an ordinary account l1 is the parent's name, l2 the account's own name and l3 is
            // empty, which tells the voucher window that l2 is a name and not a code.
            answer(get_kjkmmc(platform::nodeCode(n->parent())), name, QString());
        }
        close();
    } else if (context == QStringLiteral("其它收入") || context == QStringLiteral("费用支出")) {
        // An account outside the branch that belongs to the context is ignored without a message,
        // and the window stays open for another choice.
        if (!pathOf(n).contains(context == QStringLiteral("其它收入") ? context : QStringLiteral("费用合计"))) return;
        answerTag(name);
        close();
    }
}

// Return on the tree picks and is swallowed, so it does not reach the tree or a button. The
// closing keys are taken here before the focused control gets them.
bool frmkjkmlb::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tv && event->type() == QEvent::KeyPress) {
        const int key = platform::vbKeyCode(static_cast<QKeyEvent*>(event));
        if (key == platform::vbKeyReturn) {
            tv_pick();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const int key = platform::vbKeyCode(static_cast<QKeyEvent*>(event));
        // Key code 120 closes on press or release, Escape on press only, so the release of an
        // Escape pressed in another window does not close this one.
        if (key == 120 || (key == platform::vbKeyEscape && event->type() == QEvent::KeyPress)) {
            cmdclose->click();
            return true;
        }
    }
    return ChildWindow::eventFilter(watched, event);
}

// Handles the same closing keys when they reach the window itself without having passed through
// the filter. Both go through the button, so closing follows one path.
void frmkjkmlb::keyPressEvent(QKeyEvent* e)
{
    const int key = platform::vbKeyCode(e);
    if (key == 120 || key == platform::vbKeyEscape) {
        cmdclose->click();
        return;
    }
    ChildWindow::keyPressEvent(e);
}

void frmkjkmlb::resizeEvent(QResizeEvent* e)
{
    ChildWindow::resizeEvent(e);
    fit_grid(this, tv);
}
