/*
 * Declares the small name dialog that edits another window's tree in place. edit_tree is the way
 * in and returns once the dialog is closed; the new or changed text is then already in the tree.
 */
#pragma once
// 树的增加与重命名：往来单位类别与会计科目两个窗口用它在自己的树视图上加一个同级或下级节点，
// 或给选中的节点改名。标题就是动作（增加类别、增加科目、增加子类别、增加子科目、重命名类别、
// 重命名科目）。只改调用窗口的树，不碰数据库；调用窗口以后自己保存整棵树。
//
// 新节点：编号是现在的日期与时间（短日期格式与时间格式，中间一个空格），键 "_" 加大写的编号
// （不在用），文字是大写的名称。任一节点（不论哪层）的名称与它相同（不分大小写）而编号不同时
// 拒绝：“类别已存在，操作失败!”。名称框里回车同按“确 认”。
#include <QDateTime>
#include <QDialog>
#include <QPointer>
#include <QTreeWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

class frmfl : public QDialog {
    Q_OBJECT
public:
    explicit frmfl(QWidget* parent = nullptr);

    QLineEdit* txtlb;                 // 名称
    QLineEdit* txtlbbh;               // 编号（不显示）
    QPushButton* cmdok;
    QPushButton* cmdclose;

    void get_tv(QTreeWidget* t) { tv_ = t; }
    void cmdok_Click();

    // 调用窗口的约定：载入、get_tv、重命名时把选中节点的编号与文字放进两个框，标题设为动作，模态显示
    static void edit_tree(QTreeWidget* tv, const QString& action);

    // 新编号用的时钟（测试可换）
    static std::function<QDateTime()>& clock();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // Compares the name box with the tree, leaving out the node whose code is in txtlbbh.
    bool nameTaken();                 // 查重；重了时提示
    QString newCode() const;
    void addNode(bool child);

    // Does not own the tree; it turns null when the tree is destroyed, which cmdok_Click checks
    // before anything else.
    QPointer<QTreeWidget> tv_;
};

// 名称 name 在树里是否已被编号不是 code 的节点用了（都不分大小写）
bool tree_name_taken(const QTreeWidget* tv, const QString& name, const QString& code);
