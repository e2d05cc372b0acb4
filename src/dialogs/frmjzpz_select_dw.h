#pragma once
// 记帐凭证的单位类型选择“单位类型选择”：会计科目窗口选中应收款合计或应付款合计时打开它，
// 按下的按钮打开客户、供应商或往来单位选择窗口（情境 "记帐凭证"），选中的单位编号与类型
// 写进会计科目窗口的 lbfrom（标题与 Tag）。
#include <QDialog>
#include <QPointer>

class QPushButton;

class frmjzpz_select_dw : public QDialog {
    Q_OBJECT
public:
    explicit frmjzpz_select_dw(QWidget* parent = nullptr);

    QPushButton* cmdkh;
    QPushButton* cmdgys;
    QPushButton* cmdwldw;
    QPushButton* cmdret;

    void GET_FRM(QWidget* f) { caller_ = f; }

    // 会计科目窗口打开它的约定：清空自己 lbfrom 的标题与 Tag，GET_FRM，按科目 "__应收款合计"
    // 停用供应商、"__应付款合计" 停用客户，模态显示。返回后 lbfrom 的标题不空就是选中了单位
    static void choose_party(QWidget* accountPicker, const QString& kmbh);

private:
    void pickWith(bool (*pick)(QWidget*, const QString&));

    QPointer<QWidget> caller_;
};
