/*
 * Declares a base class holding the whole window and two thin subclasses that add only a document
 * kind and a window name, plus the cash mode for expenses. The Q_INVOKABLE methods can be called
 * by name through Qt's meta-object system, where a changed name or parameter shows up at run time
 * and not when compiling.
 */
#pragma once
// 费用支出窗口 frmfyzc（也是“现金费用”）与其它收入窗口 frmqtsr：表头（日期、经办人、单据号、系统单据号、
// 备注、帐户、往来单位）、49 行的表格（类别只从会计科目窗口选、摘要、金额）与合计。确认时检查并在一个
// 事务里保存（qtsz.h）。查看（msf_load 后 lock_all）、复制（copy_load）、红冲（hc_load，打开的一方再写
// lbhc 的标记与原单号、备注）由综合查询与明细帐打开新窗口后调用。
#include "accounting/moneylines.h"
#include "accounting/qtsz.h"
#include "platform/window/childwindow.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

class frmqtsz : public platform::ChildWindow {
    Q_OBJECT
public:
    frmqtsz(const QtszKind& kind, const QString& name, QWidget* parent);

    QLabel* lbmain;
    QLineEdit* txtsj1;
    QToolButton* imgsj1;
    QComboBox* cmbjbr;
    QLineEdit* txtdjh;
    QLineEdit* txtstdjbh;
    QLineEdit* txthjje;
    QLineEdit* txtbz;
    QLabel* Label7;             // 帐户的标签
    QComboBox* cmbyhzh;
    PartnerBoxes dw;
    QLabel* lbhc;               // 红冲标记；Tag 为被红冲的系统单据号
    platform::FlexGrid* msf;
    QLineEdit* tt;
    QPushButton* cmdok;
    QPushButton* cmdcancel;
    QPushButton* cmdprn;

    Q_INVOKABLE void msf_init();
    Q_INVOKABLE void msf_load(int stdjh);
    Q_INVOKABLE void copy_load(int stdjh);
    Q_INVOKABLE void hc_load(int stdjh);
    Q_INVOKABLE void lock_all();

    void msf_KeyDown(int keyCode);
    void tt_KeyDown(int keyCode);
    void cmdok_Click();
    void cmdcancel_Click();
    bool hasUnsavedChanges() override;      // 合计金额大于零（可以保存时）
    void cmdprn_Click();
    void imgsj1_Click();

    // Reads the widgets as they stand and does not commit an open cell, so cmdok_Click does that
    // first.
    Qtsz document() const;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void xjfy_mode();           // 现金费用：帐户定为现金，没有单位

private:
    void init_dj();
    void select_default_account();
    void select_kjkm();
    void show_document(const Qtsz& d, QtszLoad how);

    // A reference whose address is compared with kQtsr and kFyzc, so it must refer to those
    // objects themselves, and they must outlive the window.
    const QtszKind& kind_;
    MoneyLines lines_;
    bool xjfy_ = false;
};

class frmfyzc : public frmqtsz {
    Q_OBJECT
public:
    explicit frmfyzc(QWidget* parent = nullptr) : frmqtsz(kFyzc, QStringLiteral("frmfyzc"), parent) {}
    // Makes the protected xjfy_mode callable from outside, for the expense window alone.
    Q_INVOKABLE void xjfy_lock() { xjfy_mode(); }
};

class frmqtsr : public frmqtsz {
    Q_OBJECT
public:
    explicit frmqtsr(QWidget* parent = nullptr) : frmqtsz(kQtsr, QStringLiteral("frmqtsr"), parent) {}
};
