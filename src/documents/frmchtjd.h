/*
 * Declares the read-only adjustment window; a caller loads a document with msf_load and can close
 * the date and remark boxes with lock_all, in either order.
 */
#pragma once
// 存货调价单：一张调价单的表头与各商品的数量、原/新加权价、调价金额、调价前后的库存总价。只看。
// 每次打开一个新窗口；打印按钮问过后经表格打印窗口打印。
#include "platform/window/childwindow.h"

class QLineEdit;
class QPushButton;

namespace platform {
class FlexGrid;
}

class frmchtjd : public platform::ChildWindow {
    Q_OBJECT
public:
    explicit frmchtjd(QWidget* parent = nullptr);

    void msf_init();
    // 载入单据：没有这张单据时只留空表格，不提示；出错按约定提示
    void msf_load(qint64 djbh);
    void lock_all();

    QLabel* lbmain;
    QPushButton* cmdprn;
    QPushButton* cmdclose;
    QLineEdit* txtdjbh;
    QLineEdit* txtrq;
    QLineEdit* txtzdr;
    QLineEdit* txtbz;
    QLineEdit* txthjsl;
    QLineEdit* txthjje;
    // Starts as null because resizeEvent tests it before the constructor has created the grid.
    platform::FlexGrid* msf = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void cmdprn_Click();
    // Set by the first showEvent, so later ones do not maximize again.
    bool shown_ = false;
};
