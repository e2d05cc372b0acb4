/*
 * Declares the window for opening cash and bank amounts: msfyhzh_KeyDown opens t1 over a cell,
 * t1_KeyDown commits it, and both depend on the cell remembered in editRow_ and editCol_.
 */
#pragma once
// 期初现金、银行：每个帐户一行，期初金额一列用浮动编辑框输入，保存见 qcxjyh.h。启动结帐之后只能看、打印。
#include "platform/window/childwindow.h"

class QLineEdit;
class QPushButton;
class QToolButton;
namespace platform {
class FlexGrid;
}

class frmqcxjyh : public platform::ChildWindow {
    Q_OBJECT
public:
    explicit frmqcxjyh(QWidget* parent = nullptr);

    QLineEdit* txtsj1;
    QToolButton* imgsj1;
    QPushButton* cmdyhzhchg;
    QPushButton* cmdyhzhprn;
    QPushButton* cmdclose;
    platform::FlexGrid* msfyhzh;
    QLineEdit* t1;

    void msfyhzh_init();
    void load_yhzh_qcje();
    void closingTest();         // 成为活动窗口时：启动了结帐就停用保存并说一次（停用了就不再说）
    void msfyhzh_KeyDown(int keyCode);
    void t1_KeyDown(int keyCode);
    void cmdyhzhchg_Click();
    void cmdyhzhprn_Click();
    void cmdclose_Click();
    // Asks without looking at the amounts itself, so it does not depend on whether one was
    // changed.
    bool confirmClose() override { return platform::confirmLeaveWindow(); }

protected:
    void keyPressEvent(QKeyEvent* e) override;     // Esc、F9（120）：关闭
    void resizeEvent(QResizeEvent* e) override;

private:
    void readOnly();            // 启动了结帐：保存停用（accounting/opening_closed.h）
    // Set when t1 opens and used as the target of the commit, in place of the grid's current cell.
    int editRow_ = 0, editCol_ = 0;
};
