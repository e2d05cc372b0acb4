/*
 * Declares one settlement window class for both directions and a small subclass that selects the
 * payment side. The kind passed to the constructor decides the captions, the partner lists and the
 * document viewer. Callers from outside go through open_settlement, which loads the partner's
 * documents as well.
 */
#pragma once
// 单据收款（frmxssk）与单据付款（frmcgfk）：往来单位的未结清单据，在表格上分配未分配款后保存
// （settlement.h）。两个窗口是同一个类，只是种类不同。
#include "accounting/settlement.h"
#include "platform/window/childwindow.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class TypedBoxes;
namespace platform {
class FlexGrid;
}

class frmxssk : public platform::ChildWindow {
    Q_OBJECT
public:
    explicit frmxssk(QWidget* parent = nullptr) : frmxssk(SettleKind::Xssk, parent) {}

    QComboBox* cmbbh;           // cmbkhbh / cmbgysbh
    QComboBox* cmbmc;           // cmbkh / cmbgys
    QToolButton* cmdget;        // cmdgetkh / cmdgetgys：选择往来单位
    QPushButton* cmdload;
    QCheckBox* chkalldj;
    QLineEdit* txtkyzje;
    QLineEdit* txtye;           // txtskhye / txtfkhye
    QLineEdit* txtsj1;
    QToolButton* imgsj1;
    QPushButton* cmdzd;         // cmdzdsk / cmdzdfk
    QPushButton* cmdqx;         // cmdqxsk / cmdqxfk
    QPushButton* cmdck;         // cmdckxsd / cmdckcgd：查看选中的单据
    QPushButton* cmdok;
    QPushButton* cmdexit;       // cmdcancel / cmdclose
    platform::FlexGrid* msf;
    QLineEdit* tt;              // 格内编辑框
    TypedBoxes* dw;             // 编号框与名称框里键入的是哪一个（选择窗口选来的算编号）

    void load_wjdj();
    void cmdget_Click();
    void cmdck_Click();
    void msf_Click();
    void msf_KeyDown(int keyCode);
    void tt_commit();
    void cmdok_Click();
    void cmdexit_Click();
    bool confirmClose() override;     // 问“你确认要退出销售收款吗?”（付款的问采购付款）
    // Refers to the live model, so what the caller sees changes with each load, sort or edit.
    const Settlement& settlement() const { return s_; }

protected:
    // Both public constructors end up here; it is protected so that the kind is chosen by the
    // class and not by the caller.
    frmxssk(SettleKind kind, QWidget* parent);
    void resizeEvent(QResizeEvent* e) override;

private:
    void show_rows();           // 模型 → 表格与余额框
    void set_msf_bt();
    void open_editor();
    SettleKind kind_;
    Settlement s_;              // 读取时的往来单位与分配；没读到单据时为空
    // Grid cell being edited, set by open_editor and used by tt_commit; row 0 is the header and
    // stands for no document.
    int editRow_ = 0, editCol_ = 0;
};

// Has a default constructor of its own, so it can be created without naming a kind.
class frmcgfk : public frmxssk {
    Q_OBJECT
public:
    explicit frmcgfk(QWidget* parent = nullptr) : frmxssk(SettleKind::Cgfk, parent) {}
};

// 收款单、付款单保存后交过来：打开（或前置）单据收款或单据付款，写入往来单位的编号（收付款记在它名下）、
// 工号，按编号读取单据，最后写日期
frmxssk* open_settlement(SettleKind kind, const QString& dwbh, const QString& dqgh, const QString& rq);
