/*
 * Declares the category window and the tree widget it uses. The tree reports a drop and leaves the
 * decision to the window, which holds the rules on usage and nesting.
 */
#pragma once
// 其它往来单位类别：在树上增加类别与子类别、重命名、移到根结点、拖放到别的类别下、删除不在用的类别，
// “保存”把整棵树按先序连同层次写回（wldwlb_tree.h）。也是往来单位信息窗口的类别选择窗口：
// 情境（隐藏的 lbfrom）为“往来单位信息”时，双击或回车把类别写回那个窗口并关掉自己。
//
// 改动标志：增加、增加子类别、重命名、移到根结点、删除（取消或被拒也算）置上，保存成功才清掉；
// 置着时不能选类别。拖放不置标志。保存失败时改动与标志留着；表里的树已被别的电脑改过，或要删的类别
// 在表里已在用时不存，提示后换成表里现在的树。
#include "data/lists_lb.h"
#include <QDialog>
#include <QPointer>
#include <QTreeWidget>
#include <vector>

class QLabel;
class QMenu;
class QPushButton;
class frmwldwxx;

extern QString g_wldwlb_sc_lbbh;      // 上次双击（选中）的往来单位类别编号

namespace masterdata {
// 树视图：拖放时由窗口决定怎么挪（Qt 自己不挪节点）
class CategoryTree : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;
    // A plain callback and not a signal, as the class has no Q_OBJECT. While it is empty, drops
    // have no effect.
    std::function<void(QTreeWidgetItem* dragged, QTreeWidgetItem* target)> onDrop;

protected:
    void dropEvent(QDropEvent* e) override;
};
}

class frmwldwlb : public QDialog {
    Q_OBJECT
public:
    frmwldwlb();

    QLabel* lbmain;
    QLabel* txtdqgh;
    QLabel* lbfrom;                   // 隐藏：情境
    masterdata::CategoryTree* tv;
    QMenu* mnulb;
    QPushButton* cmdlbadd;
    QPushButton* cmdlbaddchild;
    QPushButton* cmdlbrename;
    QPushButton* cmdmoveroot;
    QPushButton* cmdlbdel;
    QPushButton* cmdlbupdate;
    QPushButton* cmdclose;

    void GET_FRM(frmwldwxx* f);
    // Tells whether edits that set the flag are waiting to be saved; choose() refuses while it is
    // true.
    bool changed() const { return changed_; }

    void mnuadd_Click();
    void mnuaddchild_Click();
    void mnurename_Click();
    void mnumoveroot_Click();
    void mnudel_Click();
    void cmdlbupdate_Click();
    void choose();                    // 双击或回车
    // 拖放：dragged 连同子树成为 target 的最后一个子节点；放在自己或自己下面时什么也不做，返回 false
    bool drop(QTreeWidgetItem* dragged, QTreeWidgetItem* target);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QTreeWidgetItem* selected() const;
    bool roomForOneMore();

    void refill();                    // 由缓存的类别列表建树；列表就是保存时表里应有的样子
    bool changed_ = false;
    // Copy of the cached list from the last fill or successful save. It must be renewed whenever
    // the tree is brought into step with the table, or the next save would compare against an
    // outdated state.
    std::vector<Lb> base_;
    // Not owned. The QPointer turns null when that window is destroyed, and choose() then stops
    // after remembering the code.
    QPointer<frmwldwxx> caller_;
};
