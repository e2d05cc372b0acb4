/*
 * Declares one window class for both receipts and payments; the two subclasses pass only a
 * document kind and a window name. The public widgets are created by the constructor, and lines_
 * works on three of them, msf, tt and txthjje, so these must be replaced together or not at all.
 */
#pragma once
// 收款单窗口 frmskd 与付款单窗口 frmfkd：单位类型（客户、供应商、其它往来单位）、单位名称与编号
// （打字补全、离开时查对、选择窗口）、它的应收款或应付款、49 行的表格（银行帐户从帐户窗口选或键入帐户名称、
// 摘要、金额）与合计。确认时检查并在一个事务里记帐（skfkd.h），客户与供应商随后可转到按单据结算。
// 窗口只录入，不读回存过的单据。
#include "accounting/moneylines.h"
#include "accounting/skfkd.h"
#include "platform/window/childwindow.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
namespace platform {
class FlexGrid;
}

class frmskfkd : public platform::ChildWindow {
    Q_OBJECT
public:
    frmskfkd(const SkfkdKind& kind, const QString& name, QWidget* parent);

    QLabel* lbmain;
    PartnerBoxes dw;            // optkh、optgys、optwldw、cmbdwbh、cmbdwmc、cmdgetdw
    QLineEdit* txtye;           // 应收款（txtysk）或应付款（txtyfk）
    QLineEdit* txthjje;         // 合计金额
    QLineEdit* txtdjh;          // 单据号
    QComboBox* cmbjbr;          // 经办人
    QLineEdit* txtsj1;          // 日期
    QToolButton* imgsj1;
    platform::FlexGrid* msf;
    QLineEdit* tt;              // 格内编辑框
    QPushButton* cmdok;
    QPushButton* cmdcancel;
    QPushButton* cmdprn;

    Q_INVOKABLE void msf_init();

    void msf_KeyDown(int keyCode);
    void tt_KeyDown(int keyCode);
    void cmdok_Click();
    void cmdcancel_Click();
    bool hasUnsavedChanges() override;      // 合计金额大于零
    void cmdprn_Click();
    void imgsj1_Click();
    // To be called after code changes the partner, as cmdok_Click does after dw.show.
    void show_balance();

    // Leaves an open cell editor alone, so text still in tt is missing unless tt_KeyDown has
    // committed it.
    Skfkd document() const;     // 窗口里的单据（行为表格的第 1 行到最后）

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void init_header();
    void select_yhzh(const QString& typed);

    // Held by reference, so the kind must outlive the window.
    const SkfkdKind& kind_;
    // Empty until the constructor gives it the grid, the editor and the total box.
    MoneyLines lines_;
};

class frmskd : public frmskfkd {
    Q_OBJECT
public:
    explicit frmskd(QWidget* parent = nullptr) : frmskfkd(kSkd, QStringLiteral("frmskd"), parent) {}
};

class frmfkd : public frmskfkd {
    Q_OBJECT
public:
    explicit frmfkd(QWidget* parent = nullptr) : frmskfkd(kFkd, QStringLiteral("frmfkd"), parent) {}
};
