/*
 * Declares a window whose boxes, grid and amounts are filled by one call of msf_load and read
 * again by the print method. It can be loaded repeatedly, since each load starts by clearing the
 * last document.
 */
#pragma once
// 进货单 frmjh：按单据编号只读显示一张进货单或进货退货单。
// 打开的窗口：载入、msf_load(编号)、复制工号、lock_all、显示。
#include "documents/doc_window.h"
#include "documents/trade_doc.h"
#include "platform/window/childwindow.h"

// 表格 msf 的列
namespace jhcol {
// count must stay last: it is the number of columns, and it sizes the column table that follows
// this order.
enum { xh = 0, spbh, spmc, ggxh, dw1, sl1, dw2, sl2, dw3, sl3, dj, je, kcs, hs1, hs2, hs3, ffck, bz, count };
}

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace platform {
class FlexGrid;
}

class frmjh : public platform::ChildWindow {
    Q_OBJECT
public:
    explicit frmjh(QWidget* parent = nullptr);

    QLabel *lbmain, *lbkd, *lbzt, *lbyfk1, *lbyfk2;
    QLineEdit *txtdjbh, *txtgyslsh, *txtdrlsh, *txtrq, *txtzdr, *txtkdjqbh, *txtyhzh, *txtfkqx, *txtbz;
    QLineEdit *txthjje, *txtyfk1, *txtql, *txtyfk2;
    QComboBox *cmbgys, *cmbgysbh;
    QCheckBox* chkcjtzd;
    platform::FlexGrid* msf;
    QPushButton *cmdprn, *cmdcopy, *cmdclose;

    void msf_init();
    void msf_load(long jhdbh);
    void lock_all();
    void fr_prn_jhd(bool DISP_frm_flag, bool ShowDialog_flag);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void buildControls();
    DocHeadBoxes headBoxes() const;

    QWidget* bottom_ = nullptr;     // 表格下面的合计与按钮
    // Kept as numbers so the printed total does not depend on how a box formats it.
    DocAmounts amounts_;            // 四个金额框的值
};
