/*
 * Declares a child window built around one grid, one in-cell line edit and three buttons, all
 * public, while the switch to read-only and the position of the edited cell stay private.
 */
#pragma once
// 期初-资产负债权益窗口：资产、负债、权益类科目（qc_zcfz.h）的期初值，在期初值一列上用浮动编辑框
// 输入，确认时按科目编号写 [资产负债权益期初]。启动结帐之后只能看、打印。
#include "platform/window/childwindow.h"

// Forward declarations are enough here because the widgets are held as pointers; code that calls
// into them needs the full headers.
class QLineEdit;
class QPushButton;
namespace platform {
class FlexGrid;
}

class frmqc_zcfz : public platform::ChildWindow {
    Q_OBJECT
public:
    explicit frmqc_zcfz(QWidget* parent = nullptr);

    QLabel* lbmain;
    QPushButton* cmdchg;        // 确 认
    QPushButton* cmdprn;
    QPushButton* cmdclose;
    platform::FlexGrid* msf;
    QLineEdit* t1;              // 格内编辑框

    void kjkmlb_load();
    void closingTest();         // 成为活动窗口时：启动了结帐就停用确认并说一次（停用了就不再说）
    void msf_KeyDown(int keyCode);
    void t1_KeyDown(int keyCode);
    void cmdchg_Click();
    void cmdprn_Click();

protected:
    void keyPressEvent(QKeyEvent* e) override;     // Esc：关闭
    void resizeEvent(QResizeEvent* e) override;

private:
    void readOnly();            // 启动了结帐：确认停用（accounting/opening_closed.h）
    // Row and column for the in-cell editor, both 0 until a cell is chosen.
    int editRow_ = 0, editCol_ = 0;
};
