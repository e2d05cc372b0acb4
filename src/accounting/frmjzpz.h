/*
 * Declares the voucher window and the function that decides its cursor movement. The controls are
 * public because the windows around it use them directly: the account picker answers through the
 * labels, and the opening code sets the reversal mark and the remarks.
 */
#pragma once
// 记帐凭证窗口“记帐凭证”：表头（单据号、系统单据号、日期、经办人、备注、借贷合计）与 49 行的表格
// （摘要、总帐科目、明细科目、借方、贷方、隐藏的单位类型）。格子经浮在上面的编辑框 tt 一格一格地改，
// 借贷金额的值放在格里，合计框随改随显示各行值之和；科目打名字回车或从会计科目窗口选（应收、应付再选往来单位）。确认时检查并保存（voucher.h）。
// 查看、复制、红冲由综合查询等窗口新开一个窗口后调 msf_load / copy_load / hc_load。
#include "accounting/voucher.h"
#include "platform/window/childwindow.h"
#include <QPoint>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
namespace platform {
class FlexGrid;
}

class frmjzpz : public platform::ChildWindow {
    Q_OBJECT
public:
    explicit frmjzpz(QWidget* parent = nullptr);

    QLabel* lbmain;
    QLineEdit* txtdjh;          // 单据号
    QLineEdit* txtstdjbh;       // 系统单据号（只显示）
    QLineEdit* txtsj1;          // 日期
    QToolButton* imgsj1;        // 日历
    QComboBox* cmbjbr;          // 经办人
    QLineEdit* txtbz;           // 备注说明
    QLineEdit* txtjfhjje;       // 借方合计金额
    QLineEdit* txtdfhjje;       // 贷方合计金额
    // The lines of the voucher live here and nowhere else; voucher() builds its copy from these
    // cells on each call.
    platform::FlexGrid* msf;
    QLineEdit* tt;              // 格内编辑框
    QLabel* l1;                 // 科目窗口的回答：总帐科目名称
    QLabel* l2;                 // 明细科目名称或单位编号
    QLabel* l3;                 // 单位类型
    QLabel* lbhc;               // 红冲标记（Tag：被红冲的系统单据号）
    QPushButton* cmdok;
    QPushButton* cmdcancel;
    QPushButton* cmdprn;

    // Empties every line without asking. The header is reset separately by jzpz_init.
    Q_INVOKABLE void msf_init();
    // There is no counterpart that unlocks; a locked window stays locked until it is closed.
    Q_INVOKABLE void lock_all();
    Q_INVOKABLE void msf_load(int stdjh);
    Q_INVOKABLE void copy_load(int stdjh);
    Q_INVOKABLE void hc_load(int stdjh);

    // 格上按键（单击为键码 0）与编辑框的提交（回车、上、下；失去焦点与滚动为 0）
    void msf_KeyDown(int keyCode);
    void tt_KeyDown(int keyCode);
    void cmdok_Click();
    void cmdcancel_Click();
    bool hasUnsavedChanges() override;      // 可以保存时借方或贷方合计大于零
    void cmdprn_Click();
    void imgsj1_Click();

    // 窗口里的凭证（行为表格的第 1 行到最后）
    Jzpz voucher() const;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void jzpz_init();
    void select_kjkm();
    // The mode decides whether the stored number is shown and how many spare rows follow the
    // lines.
    void show_voucher(const Jzpz& v, JzpzLoad how);
    bool commit_amount(int col);        // 超出范围不收时为假
    void remove_amounts(int row);
    void show_total(int col);

    // The cell the editor was opened on, set by msf_KeyDown and used by the commit. It can differ
    // from the grid's current cell. Row 0 is the heading, so 0 means that no cell has been edited
    // yet.
    int editRow_ = 0, editCol_ = 0;
};

// 提交后光标去哪一格：回车、下到下一列（过了贷方到下一行的摘要，最后一行留在本行），上到上一列
// （摘要之前到上一行的贷方，第 1 行留在本行），键码 0 留在原格；落在明细科目时改为同行的借方
QPoint jzpz_next_cell(int row, int col, int keyCode, int lastRow);
