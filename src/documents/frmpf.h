/*
 * Declares the window for one wholesale document together with the column numbers of its grid. The
 * widgets show formatted text, while pfdbh_, amounts_ and lines_ hold the document number, the
 * amounts and the per-line state behind that text. The unit price is the one grid column with an
 * editor, and it is taken over by tt_accept.
 */
#pragma once
// 批发单 frmpf：按单据编号显示一张批发单（只读，单据编号框也不能改）；超级用户可改业务员与单价并存盘。
// 打开的窗口：载入、msf_load(编号)、复制工号、lock_all、显示（显示时按权限放开业务员框与存盘钮）。
#include "documents/doc_window.h"
#include "documents/trade_doc.h"
#include "platform/window/childwindow.h"

// 表格 msf 的列
namespace pfcol {
// read_pfd in pfd_doc.cpp fills a line's cells in this same order, from 0 for the row number to 19
// for the barcode, so a column added or moved here must be moved there too. As the last entry,
// count equals the number of columns, 20.
enum {
    xh = 0, spbh, khspbh, spmc, ggxh, dw1, sl1, dw2, sl2, dw3, sl3, dj, je, ck, kcs, hs1, hs2, hs3, bz, txm,
    count
};
}

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace platform {
class FlexGrid;
}

class frmpf : public platform::ChildWindow {
    Q_OBJECT
public:
    explicit frmpf(QWidget* parent = nullptr);

    QLabel *lbmain, *lbkd, *lbzt, *lbysk1, *lbysk2;
    QLineEdit *txtdjbh, *txtkhlsh, *txtdrlsh, *txtrq, *txtzdr, *txtkdjqbh, *txtyhzh, *txtbz, *txtskqx;
    QLineEdit *txthjje, *txtysk1, *txtql, *txtysk2;
    QComboBox *cmbkhbh, *cmbkh, *txtywy, *tt;
    QCheckBox* chkcjtzd;
    platform::FlexGrid* msf;
    QPushButton *cmdsave, *cmdcopy, *cmdprn, *cmdclose;

    void msf_init();
    void msf_load(long pfdbh);
    void lock_all();
    void Form_Activate();
    void fr_prn_pfd(bool DISP_frm_flag, bool ShowDialog_flag);           // 按当前工号的权限放开存盘钮与业务员框

    // 单价编辑（只有第 11 列）：单击格子打开编辑框，回车、失去焦点或滚动时接受
    void msf_Click();
    void tt_accept();
    void cmdsave_Click();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void buildControls();
    void clear_pfd();
    DocHeadBoxes headBoxes() const;

    // 明细一行：单价与金额的值在格里（cellMoney）
    struct EditLine {
        qint64 id = 0;              // [批发明细表].id
        dao::Money q;               // 折成单位1 的数量
        bool edited = false;        // 单价改过，还没存
    };
    QWidget* bottom_ = nullptr;     // 表格下面的合计与按钮
    long pfdbh_ = 0;                // 载入的单据编号（0：没有载入单据）；存盘只按它
    DocAmounts amounts_;            // 四个金额框的值
    std::vector<EditLine> lines_;
    bool complete_ = true;          // 各行都读到了（没有停在找不到的商品上）
    int editRow_ = 0, editCol_ = 0;
};
