/*
 * A dialog in which the grid shows the accounts, the boxes hold one of them, and loaded_ ties the
 * two together by code. Since loaded_ is a code and not a position, it stays usable when the list
 * is reloaded.
 */
#pragma once
// 银行帐户：增加、更改、删除帐户（按编号只改这一行，partner_save.h），表格列出全部帐户，可打印。
// 单击表格的一行把帐户放进框里并记下它的编号：更改与删除只作用于这个帐户（表格重填后也一样），问过以后按编号
// 找回它（问的时候列表可能重新载入过）；它已没有（问的时候或保存时才知道）时说出来，表格换成表里现在的帐户，
// 框都清空（删掉了的帐户也一样）。框里没有帐户时“更改”说先单击一个。单击的那一行的帐户已不在列表里时表格换成
// 现在的列表。
// 余额不为零的帐户不能改编号与名称，也不能删除；收付款、费用、其它收入里有它的名称的帐户（收付款按名称
// 找帐户）不能改名称，也不能删除，保存时按表里的现况查。余额只显示。
#include "platform/window/alive.h"
#include "platform/window/askingdialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class FlexGrid;
}

class frmyhzh : public platform::AskingDialog {
    Q_OBJECT
public:
    frmyhzh();

    QLabel* lbmain;
    QLabel* txtdqgh;
    platform::FlexGrid* msfyhzh;
    QLineEdit* txtbh;
    QLineEdit* txtmc;
    QLineEdit* txtbz;
    QCheckBox* chkmrskzh;
    QCheckBox* chkmrfkzh;
    QLineEdit* txtje;
    QPushButton* cmdyhzhadd;
    QPushButton* cmdyhzhchg;
    QPushButton* cmdyhzhdel;
    QPushButton* cmdyhzhprn;
    QPushButton* cmdclose;

    void init_msfyhzh();
    void load_msfyhzh();
    void msfyhzh_Click();
    void cmdyhzhadd_Click();
    void cmdyhzhchg_Click();
    void cmdyhzhdel_Click();
    void cmdyhzhprn_Click();
    bool confirmClose() override;   // 关闭按钮、Esc、标题栏的关闭都问

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    // Rebuilds the grid without touching the boxes or loaded_.
    void refill();
    int loadedAccount() const;        // 框里的帐户在列表里的位置；没有时 0
    // Does nothing if the window is gone or the account is still listed, so it can also follow a
    // declined question.
    void refillIfGone(const platform::Alive& alive);
    void clearBoxes();                // 框清空，都可以输入
    // Unlike clearBoxes, this also empties loaded_.
    void forgetAccount();             // 框里不再有帐户（它已不在）：清空

    QString loaded_;                  // 框里的帐户的编号（单击表格时记下）
};
