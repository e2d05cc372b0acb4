/*
 * Declares one window class for two document tables that share their layout; the kind is fixed at
 * construction and decides the table and the optional controls.
 */
#pragma once
// 借进出单（frmjjcd）与获赠赠送单（frmhzzsd）的单据窗口：一张单据的表头、往来单位与各行商品，只看；
// 打印经表格打印窗口。每次打开一个新窗口；打开的窗口 lock_all 后 msf_load。
#include "documents/stockdocs_partner.h"
#include "platform/window/childwindow.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace platform {
class FlexGrid;
}

class frmjjcd : public platform::ChildWindow {
    Q_OBJECT
public:
    enum class Kind { Jjcd, Hzzs };
    explicit frmjjcd(Kind kind = Kind::Jjcd, QWidget* parent = nullptr);

    qint64 getjjcd_djbh();            // 下一个单据编号（最大的加一）
    void msf_init();
    void msf_load(qint64 djbh);
    void lock_all();

    QLabel* lbmain;
    QLineEdit* txtdjbh;
    QLineEdit* txtrq;
    PartnerGroup partner;
    QComboBox* cmbck;
    QLineEdit* txtzdr;
    QLineEdit* txtbz;
    QLineEdit* txthjsl;
    QLineEdit* txthjje = nullptr;     // 只有获赠赠送单
    QPushButton* cmdprn;
    QPushButton* cmdclose;
    // Null until the constructor creates the grid, which resizeEvent tests.
    platform::FlexGrid* msf = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    QString table() const;
    void cmdprn_Click();
    // Read by table() and msf_init(); changing it after construction would leave the controls
    // built for the other kind.
    Kind kind_;
    bool shown_ = false;
};
