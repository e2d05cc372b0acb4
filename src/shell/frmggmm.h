/*
 * Declares the password dialog, whose input boxes are public and whose work starts from the change
 * button.
 */
#pragma once
// 更改密码：工号、原始密码、新密码两遍；保存成功才显示“密码更新成功！”并关掉窗口。
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

class frmggmm : public QDialog {
    Q_OBJECT
public:
    explicit frmggmm(QWidget* parent = nullptr);   // 载入：工号列表取自缓存的员工列表

    QComboBox* txtgh;
    QLineEdit* txtsoumm;
    QLineEdit* txtdsgmm1;
    QLineEdit* txtdsgmm2;
    QPushButton* cmdggmm;
    QPushButton* cmdclose;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;   // 回车当 Tab

private:
    // A refused change leaves the typed values in place.
    void cmdggmm_Click();
};
