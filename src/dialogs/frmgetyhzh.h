/*
 * Pairs a dialog, whose state is the caller, the hidden context label and an optional result, with
 * the function that formats its rows. pick sets the first two before showing the dialog, because
 * choose reads them.
 */
#pragma once
// 银行帐户选择窗口“银行帐户”：列出银行帐户（打开时从表里重新载入列表，别的电脑刚加的也在），选中一个时把帐户名称写进调用窗口表格 msf 的 Tag
// （收款单、付款单的帐户格）。只有选中了帐户才写；关掉窗口时调用窗口什么也不变。
#include <QDialog>
#include <QPointer>
#include <optional>

class QLabel;
class QPushButton;

namespace platform {
class FlexGrid;
}

class frmgetyhzh : public QDialog {
    Q_OBJECT
public:
    explicit frmgetyhzh(QWidget* parent = nullptr);

    QLabel* lbmain;
    QLabel* lbfrom;                   // 隐藏；标题是情境（"收款单"、"付款单"）
    platform::FlexGrid* msfyhzh;
    QPushButton* cmdclose;

    void GET_FRM(QWidget* f) { caller_ = f; }
    void choose();                    // 双击或回车
    std::optional<QString> chosen() const { return chosen_; }

    // 调用窗口打开它（模态）：选中了帐户时给出名称（调用窗口 msf 的 Tag 也已是它），否则无值
    static std::optional<QString> pick(QWidget* caller, const QString& context);

private:
    QPointer<QWidget> caller_;
    // Stays empty until choose accepts a row.
    std::optional<QString> chosen_;
};

// 缓存列表第 i 个帐户的一行：i、编号、名称、备注、两个默认标志、金额（金额格式）
QString getyhzh_row(int i);
