/*
 * Declares the chart of accounts window, which serves both for upkeep and as a picker. A window
 * that wants an answer calls GET_FRM, sets the text of lbfrom and then shows it or calls tv_pick
 * directly.
 */
#pragma once
// 会计科目窗口“会计科目”：科目树的增加、重命名、删除与保存；也是记帐凭证、费用支出、其它收入窗口
// 选科目用的窗口（lbfrom 的标题是情境）。每次成为活动窗口时（它问的话开着时除外）按银行帐户重建“全部银行存款合计”下的节点
// 并保存整棵树（kjkm_tree.h：与表里现在的科目表合并后再写）。
#include "platform/window/childwindow.h"
#include <QPointer>

extern QString g_kjkmlb_sc_lbbh;     // 上次选中的科目编号（各个会计科目窗口共用）

class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class frmkjkmlb : public platform::ChildWindow {
    Q_OBJECT
public:
    explicit frmkjkmlb(QWidget* parent = nullptr);

    QLabel* lbmain;
    QPushButton* cmdlbadd;
    QPushButton* cmdlbaddchild;
    QPushButton* cmdlbrename;
    QPushButton* cmdmoveroot;
    QPushButton* cmdlbdel;
    QPushButton* cmdlbupdate;
    QPushButton* cmdclose;
    QTreeWidget* tv;
    QLabel* lbfrom;             // 情境；选往来单位时收单位编号（标题）与单位类型（Tag）
    QMenu* mnulb;

    // Must be called before a pick; without a caller the answer is dropped. The caller is not
    // owned.
    void GET_FRM(QWidget* f) { caller_ = f; }

    void cmdlbadd_Click();
    void cmdlbaddchild_Click();
    void cmdlbrename_Click();
    void cmdlbdel_Click();
    void cmdlbupdate_Click();
    void tv_pick();             // 双击或回车
    void activate();            // 成为活动窗口：重建银行节点并保存

    // True from the start of an edit until the next successful save.
    bool edited() const { return edited_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    bool saveTree();
    bool deleteRefused(const QTreeWidgetItem* n);     // 在用、内建或下级有这样的：已提示
    void answer(const QString& l1, const QString& l2, const QString& l3);
    void answerTag(const QString& name);

    // Becomes null by itself when the calling window is destroyed, so a late answer finds nobody
    // instead of a dead pointer.
    QPointer<QWidget> caller_;
    bool edited_ = false;
    QStringList base_;          // 上次载入或保存时树的样子（kjkm_tree.h 的合并用）
};
