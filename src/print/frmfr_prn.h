/*
 * Declares a modal dialog whose public control pointers are children of the dialog, which deletes
 * them, so they must not be used once it is gone.
 */
#pragma once
// 打印选项对话框“打印、保存为文件。。。”：选打印、预览或导出，打印机与份数。
// 它的按钮设好任务状态（prn_job.h）后关闭；关闭按钮不留任务。
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmfr_prn : public QDialog {
    Q_OBJECT
public:
    explicit frmfr_prn(QWidget* parent = nullptr);   // 载入：清空模板、动作与打印机名，填打印机与份数
    // 打印任务用：载入，放入任务种类与它的模板，模态显示
    static void choose(const QString& kind);
    void check_filename();          // 模板名为空或程序文件夹里没有这个文件时清空 txtfilename
    void reject() override;         // 关闭按钮与 Esc：清空模板与动作

    QLabel* lbmain;
    QLabel* lbywlx;                 // 任务种类（隐藏）
    QLineEdit* txtfilename;
    QComboBox* cmbprinter;
    QComboBox* cmbFR_print_Copies;
    QPushButton* cmdprn;
    QPushButton* cmdpre;
    QPushButton* cmdouttoexcel;
    QPushButton* cmdclose;

private:
    bool haveTemplate();            // 没有模板名时提示并为假
    // The three handlers return without accept() when a check fails, which keeps the dialog open
    // for another try.
    void cmdprn_Click();
    void cmdpre_Click();
    void cmdouttoexcel_Click();
};
