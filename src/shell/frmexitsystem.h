/*
 * Declares a dialog that hands its answer back through an int reference taken at construction.
 */
#pragma once
// 退出对话框：“备份并退出”（1）、“直接退出”（2，也是 Esc）、“返回软件”（0）。
// 按钮把答案写进主窗口的 exitsystem_option 后关掉对话框；没有关闭框，只能用按钮离开。
#include <QDialog>

class QPushButton;

class frmexitsystem : public QDialog {
    Q_OBJECT
public:
    explicit frmexitsystem(int& option, QWidget* parent = nullptr);

    QPushButton* cmdexit_bak;
    QPushButton* cmdexit;
    QPushButton* cmdclose;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void answer(int value);
    // Refers to the caller's variable, which must outlive the dialog.
    int& option_;
};
