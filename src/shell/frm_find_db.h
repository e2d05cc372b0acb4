/*
 * Declares the dialog that relocates the main database. The caller fills lbdbname and lbsoupath
 * before showing it, since cmdok_Click reads both, and checks ended() afterwards.
 */
#pragma once
// “重新定位数据库路径”：在数据文件夹里找不到主数据库时问用户。是：选文件，g_sjk_lj 成为它的文件夹；
// 否（或 Esc）：结束程序；关闭框：什么也不改（启动的循环会再问）。
#include <QDialog>

class QLabel;
class QPushButton;

class frm_find_db : public QDialog {
    Q_OBJECT
public:
    explicit frm_find_db(QWidget* parent = nullptr);

    QLabel* lbdbname;        // 要找的文件名，调用方填
    QLabel* lbsoupath;       // 找过的文件夹，调用方填
    QPushButton* cmdok;
    QPushButton* cmdclose;

    bool ended() const { return ended_; }   // 按了“否”（程序结束）

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void cmdok_Click();
    void cmdclose_Click();
    bool ended_ = false;
};
