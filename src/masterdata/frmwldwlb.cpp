/*
 * Edits the tree of partner categories in memory and writes it back as a whole on saving. The tree
 * widget holds the working state, the cached list holds the state last loaded, and base_ keeps a
 * copy of that list to be handed over with each save. Menu items and buttons run the same methods.
 * Choosing a category is the second path through the window: it remembers the code and, for a
 * waiting partner window, passes the category on and closes.
 */
#include "masterdata/frmwldwlb.h"
#include "data/lists_wldwlb.h"
#include "dialogs/frmfl.h"
#include "masterdata/frmwldwxx.h"
#include "masterdata/goods_controls.h"
#include "masterdata/masterdata_controls.h"
#include "masterdata/wldwlb_tree.h"
#include "platform/ui/prompt.h"
#include "platform/window/asked_node.h"
#include "platform/window/controls.h"
#include "platform/window/keys.h"
#include "platform/window/tree.h"
#include <QCursor>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <cstdlib>

QString g_wldwlb_sc_lbbh;

namespace {
constexpr int kTreeLeft = 120, kTreeTop = 630, kButtonHeight = 375;
const QString kFromRecord = QStringLiteral("往来单位信息");
}

namespace masterdata {
// Hands the move to the window through onDrop and does not call the base class, which would move
// the items by itself.
void CategoryTree::dropEvent(QDropEvent* e)
{
    QTreeWidgetItem* target = itemAt(e->position().toPoint());
    const QList<QTreeWidgetItem*> sel = selectedItems();
    // A drop on empty space has no target and changes nothing.
    if (onDrop && target && !sel.isEmpty()) onDrop(sel.first(), target);
    e->ignore();      // 节点已由窗口挪好，Qt 不再删拖出的行
    stopAutoScroll();
    // The base class is bypassed, so the end of the drag has to be cleaned up here: scrolling
    // stops, the view leaves its dragging state and the drop mark is painted over.
    setState(NoState);
    viewport()->update();
}
}

frmwldwlb::frmwldwlb()
{
    setObjectName(QStringLiteral("frmwldwlb"));
    setWindowTitle(QStringLiteral("其它往来单位类别"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
    resize(platform::twipsToPixels(8400), platform::twipsToPixels(7200));
    masterdata::centre_on_screen(this);
    lbmain = masterdata::title_label(this, QStringLiteral("其它往来单位类别"), 180, 135, 4500);
    txtdqgh = platform::addControl<QLabel>(this, "txtdqgh", 6600, 180, 1500, 450);
    lbfrom = platform::addControl<QLabel>(this, "lbfrom", 4800, 180, 1500, 300);
    lbfrom->hide();

    tv = new masterdata::CategoryTree(this);
    tv->setObjectName(QStringLiteral("tv"));
    tv->setHeaderHidden(true);
    tv->setDragEnabled(true);
    tv->setAcceptDrops(true);
    tv->setDropIndicatorShown(true);
    tv->setDragDropMode(QAbstractItemView::DragDrop);
    tv->onDrop = [this](QTreeWidgetItem* d, QTreeWidgetItem* t) { drop(d, t); };
    tv->setContextMenuPolicy(Qt::CustomContextMenu);
    tv->installEventFilter(this);
    connect(tv, &QTreeWidget::itemDoubleClicked, this, [this] { choose(); });

    mnulb = new QMenu(QStringLiteral("类别"), this);
    mnulb->setObjectName(QStringLiteral("mnulb"));
    // One row describes a button and, where name is set, the menu entry with the same action. The
    // target column points at the member that receives the button, so the members are filled by
    // the loop below.
    struct Item {
        const char* name;
        const char* menu;
        const char* button;
        const char* caption;
        void (frmwldwlb::*fn)();
        QPushButton** target;
    };
    const Item items[] = {
        {"mnuadd", "增加类别", "cmdlbadd", "&A增 加", &frmwldwlb::mnuadd_Click, &cmdlbadd},
        {"mnuaddchild", "增加子类别", "cmdlbaddchild", "&B增加子类别", &frmwldwlb::mnuaddchild_Click, &cmdlbaddchild},
        {"mnurename", "重命名", "cmdlbrename", "&G重命名", &frmwldwlb::mnurename_Click, &cmdlbrename},
        {"mnumoveroot", "移到根结点", "cmdmoveroot", "&R移到根结点", &frmwldwlb::mnumoveroot_Click, &cmdmoveroot},
        {"mnudel", "删除类别", "cmdlbdel", "&D删 除", &frmwldwlb::mnudel_Click, &cmdlbdel},
        {nullptr, nullptr, "cmdlbupdate", "&U保 存", &frmwldwlb::cmdlbupdate_Click, &cmdlbupdate},
        {nullptr, nullptr, "cmdclose", "&C关 闭", nullptr, &cmdclose},
    };
    for (const Item& it : items) {
        auto* b = platform::addControl<QPushButton>(this, it.button, 0, 0, 1110, kButtonHeight);
        b->setText(QString::fromUtf8(it.caption));
        b->setAutoDefault(false);
        *it.target = b;
        if (it.fn) connect(b, &QPushButton::clicked, this, it.fn);
        if (it.name) {
            QAction* a = mnulb->addAction(QString::fromUtf8(it.menu));
            a->setObjectName(QString::fromUtf8(it.name));
            connect(a, &QAction::triggered, this, it.fn);
        }
    }
    // The close button has no function in the table, because QWidget::close returns bool and does
    // not fit the void member type of that column.
    connect(cmdclose, &QPushButton::clicked, this, &QWidget::close);
    connect(tv, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { mnulb->popup(tv->viewport()->mapToGlobal(pos)); });

    // 载入：由缓存的类别列表建树，选中上次选的类别
    refill();
    // The code is kept outside the window, so a newly opened one can return to it. If the category
    // is no longer in the tree, no node is made current.
    if (!g_wldwlb_sc_lbbh.isEmpty())
        if (QTreeWidgetItem* node = platform::findCodeNode(tv, g_wldwlb_sc_lbbh)) tv->setCurrentItem(node);
}

QTreeWidgetItem* frmwldwlb::selected() const
{
    const QList<QTreeWidgetItem*> sel = tv->selectedItems();
    return sel.isEmpty() ? nullptr : sel.first();
}

// 列表最多 2000 个类别：满了时提示，不打开名称窗口
bool frmwldwlb::roomForOneMore()
{
    // Counts the nodes in the tree and not the cached list, because categories added since the
    // last save exist only in the tree. With a bound of 2000, the 1999th node still leaves room
    // and the 2000th does not.
    if (platform::preorder(tv).size() < g_wldwlb.bound()) return true;
    g_wldwlb.refuseAppend();
    return false;
}

void frmwldwlb::mnuadd_Click()
{
    changed_ = true;
    if (roomForOneMore()) frmfl::edit_tree(tv, QStringLiteral("增加类别"));
}

void frmwldwlb::mnuaddchild_Click()
{
    changed_ = true;
    if (roomForOneMore()) frmfl::edit_tree(tv, QStringLiteral("增加子类别"));
}

void frmwldwlb::mnurename_Click()
{
    if (!selected()) return;
    changed_ = true;
    frmfl::edit_tree(tv, QStringLiteral("重命名类别"));
}

void frmwldwlb::mnumoveroot_Click()
{
    QTreeWidgetItem* node = selected();
    if (!node) return;
    changed_ = true;
    // The node must be detached first, since Qt ignores an attempt to add an item that still
    // belongs to a tree. A node already at the top takes the other branch and ends up as the last
    // root.
    QTreeWidgetItem* parent = node->parent();
    if (parent) parent->removeChild(node);
    else tv->takeTopLevelItem(tv->indexOfTopLevelItem(node));
    tv->addTopLevelItem(node);        // 连同子树，键（编号与在用）不变
    tv->setCurrentItem(node);
}

void frmwldwlb::mnudel_Click()
{
    QTreeWidgetItem* node = selected();
    if (!node) return;
    changed_ = true;
    const auto refused = [](const QTreeWidgetItem* n) {
        if (!masterdata::subtree_in_use(n)) return false;
        ui::msgbox(QStringLiteral("类别已被使用，不能删除！"), ui::vbOKOnly);
        return true;
    };
    // Checked before asking, so the user is not asked about a deletion that cannot happen.
    if (refused(node)) return;
    // 问的时候窗口被关掉了：不删；删的是按编号找回的那个类别，它没了或已用上时说
    const auto asked = [] { return ui::msgbox(QStringLiteral("你确认要删除此类别吗？"), ui::vbYesNo) == ui::vbYes; };
    node = platform::agreedOnNode(this, node, asked, QStringLiteral("此类别已不存在，没有删除。"));
    // Checked again because the message box runs its own event loop, during which the tree may
    // have changed. The node is the one found again afterwards, not the pointer held before the
    // question.
    if (!node || refused(node)) return;
    // Deleting the item also takes it out of the tree and deletes its children, so the whole
    // subtree goes.
    delete node;
}

bool frmwldwlb::drop(QTreeWidgetItem* dragged, QTreeWidgetItem* target)
{
    // Walks from the target up to its root. Meeting the dragged node on the way means the move
    // would hang a node beneath itself and cut the branch off from the tree.
    for (QTreeWidgetItem* p = target; p; p = p->parent())
        if (p == dragged) return false;           // 放在自己或自己下面：不动
    if (QTreeWidgetItem* parent = dragged->parent()) parent->removeChild(dragged);
    else tv->takeTopLevelItem(tv->indexOfTopLevelItem(dragged));
    target->addChild(dragged);
    // A leading = in a node's key marks it as in use. If a used category C is dropped on B below
    // A, both B and A get the mark, so neither can be deleted while C is under them.
    if (masterdata::subtree_in_use(dragged))        // 在用的类别挪进来：新的祖先也在用
        for (QTreeWidgetItem* p = target; p; p = p->parent()) platform::setNodeKey(p, '=' + platform::nodeCode(p));
    tv->setCurrentItem(dragged);
    return true;
}

void frmwldwlb::cmdlbupdate_Click()
{
    const std::vector<Lb> entries = masterdata::tree_categories(tv);
    // Exactly the bound is still accepted; one entry more is refused before anything is written,
    // and the tree stays as it is.
    if (int(entries.size()) > g_wldwlb.bound()) {
        g_wldwlb.refuseAppend();
        return;
    }
    // The base_ copy goes along so that the save can tell whether the stored tree has changed
    // since it was loaded. Only the Saved case falls out of the switch; the others return without
    // the success message.
    switch (masterdata::save_wldwlb_tree(entries, base_)) {
    case masterdata::TreeSave::Failed:          // 已提示；改动与标志留着，可以再存
        return;
    case masterdata::TreeSave::ChangedElsewhere:    // 已提示；换成表里现在的树
        // The cache has to be reloaded before refill, which builds the tree from it. For InUse the
        // reload has already taken place.
        load_wldwlb();
        refill();
        return;
    case masterdata::TreeSave::InUse:               // 已提示，列表已重新载入；换成表里现在的树
        refill();
        return;
    case masterdata::TreeSave::Saved:
        break;
    }
    base_.assign(g_wldwlb.begin(), g_wldwlb.end());     // 保存后重新载入的，就是表里现在的
    ui::msgbox(QStringLiteral("更新成功！"), ui::vbOKOnly);
    changed_ = false;
}

// Brings the tree, the comparison copy and the flag into step with the cached list in one go;
// edits not yet saved are lost.
void frmwldwlb::refill()
{
    fill_wldwlb_tv(tv);
    tv->expandAll();
    base_.assign(g_wldwlb.begin(), g_wldwlb.end());
    changed_ = false;
}

void frmwldwlb::choose()
{
    QTreeWidgetItem* node = selected();
    if (!node) return;
    // Unsaved edits bar the choice, since a category might be picked that is not yet stored.
    if (changed_) {
        ui::msgbox(QStringLiteral("请先单击‘保存’按钮。"), ui::vbOKOnly);
        return;
    }
    const QString code = platform::nodeCode(node);
    const QString name = get_wldwlbmc(code);
    // Remembered before the caller is looked at, so a double click also counts when the window was
    // opened on its own.
    g_wldwlb_sc_lbbh = code;
    if (lbfrom->text() != kFromRecord || !caller_) return;
    // A local copy, so that the last step does not read this window's members after close().
    QPointer<frmwldwxx> caller = caller_;
    const QRect button = caller->cmdgetlb->geometry();
    // Puts the pointer at the button's right edge, one button height below its lower edge: with
    // top 100 and height 25 that is y = 150. It is done before closing, while the caller is known
    // to exist.
    QCursor::setPos(caller->mapToGlobal(QPoint(button.right(), button.top() + 2 * button.height())));
    close();
    caller->setCategory(code, name);
}

void frmwldwlb::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    const int w = platform::pixelsToTwips(width()), h = platform::pixelsToTwips(height());
    // In twips, a window 8400 by 7200 gives a tree of 8400 - 240 - 150 = 8010 by 7200 - 630 - 500
    // = 6070.
    platform::placeAt(tv, kTreeLeft, kTreeTop, std::max(0, w - 2 * kTreeLeft - 150), std::abs(h - kTreeTop - 500));
    int left = kTreeLeft;
    for (QPushButton* b : {cmdlbadd, cmdlbaddchild, cmdlbrename, cmdmoveroot, cmdlbdel, cmdlbupdate, cmdclose}) {
        // Buttons follow one another every 1140 twips, which leaves gaps of 30; the seventh starts
        // at 120 + 6 * 1140 = 6960. In a very low window they stop at the top of the tree and do
        // not climb into the title.
        platform::placeAt(b, left, std::max(kTreeTop, h - kButtonHeight - 60), 1110, kButtonHeight);
        left += 1140;
    }
}

void frmwldwlb::keyPressEvent(QKeyEvent* e)
{
    // Esc takes the same way as the close button, through close(), and not QDialog's own reject().
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool frmwldwlb::eventFilter(QObject* watched, QEvent* e)
{
    // Return is handled here and swallowed, so neither the tree nor the dialog acts on it as well.
    if (watched == tv && e->type() == QEvent::KeyPress &&
        platform::vbKeyCode(static_cast<QKeyEvent*>(e)) == platform::vbKeyReturn) {
        choose();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

// Only stores the window. choose() hands a category back when lbfrom also carries the matching
// text, so a caller has to set both.
void frmwldwlb::GET_FRM(frmwldwxx* f) { caller_ = f; }
