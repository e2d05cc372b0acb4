/*
 * Declares the read-only window for one transfer document; msf_load fills it, and fr_prn_zcd
 * prints from what it then shows.
 */
#pragma once
// 转仓单 frmzcd：按单据编号只读显示一张转仓单，每个单位的总提货数、已提货数与待提货数；
// 已转完的行着色。打开的窗口：载入、msf_load(编号)、复制工号、显示。
#include "documents/zcd_doc.h"
#include "platform/window/childwindow.h"

class QLineEdit;
class QPushButton;

namespace platform {
class FlexGrid;
}

class frmzcd : public platform::ChildWindow {
    Q_OBJECT
public:
    explicit frmzcd(QWidget* parent = nullptr);

    QLabel* lbmain;
    QLineEdit *txtzcdlsh, *txtzdr, *txtrq, *txtbz;
    platform::FlexGrid* msf;
    QPushButton *cmdprn, *cmdcancel;

    // Can be called again for another number; when that number has no records, the document
    // already shown stays.
    void msf_load(long zcdbh);
    void fr_prn_zcd(bool DISP_frm_flag, bool ShowDialog_flag);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;    // Esc 关闭

private:
    void buildControls();
    void zcd_msf_init();
    QString jqbh_;          // 单据的机器编号（打印用）
};
