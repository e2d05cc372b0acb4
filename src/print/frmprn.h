/*
 * Declares the dialog that stands between a grid and a print job. The grid arrives through
 * get_data and stays with its owner, since msf_ is only a guarded pointer. What the user picks
 * lives in the public controls; chosen_cols and chosen_rows turn those picks into plain lists of
 * grid indexes, and col_ and rows_ hold the lists for the job. The width estimate runs beside
 * this, with ykTimer_ delaying it and yk_ keeping measurements between runs.
 */
#pragma once
// 表格打印窗口“报表打印、导出”：报表、列表与单据的表格都经它打印、预览或导出到电子表格文件。
// 调用方：
//   frmprn f;
//   f.get_data(msf, PrnColumns::EveryVisible, "客户销售汇总表", "起始时间：…", "");
//   ui::showModal(&f);
// 人选打印的列及次序、行、打印机、份数、方向与字体大小，可改标题；窗口把选中的行和列、表头行、
// 对齐与列宽连同公司资料、操作员和标题写进打印数据库，执行“查询报表”打印任务。
#include "platform/grid/gridtable.h"
#include "platform/window/askingdialog.h"
#include <QPointer>
#include <memory>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTimer;

// 交给打印窗口的列：EveryVisible 是表格里宽度大于 15 缇的每一列（更窄的算隐藏），按列的次序
enum class PrnColumns { EveryVisible };

namespace platform {
class FlexGrid;
}

class frmprn : public platform::AskingDialog {
    Q_OBJECT
public:
    explicit frmprn(QWidget* parent = nullptr);
    // Must be defined where Yk is a complete type: yk_ is a unique_ptr to a struct that is only
    // declared here, and an inline default destructor would not compile in files that include this
    // header.
    ~frmprn() override;

    // 打印格式设置窗口预览报表模板用：样本表格 msf_prn_pre 一个表头行、四列、十个数据行
    void msf_prn_pre_init();
    // msf 要打印的表格，cols 列给人选的列；两个标题放进标题框；prngh 不用。载入后、显示前调用。
    void get_data(platform::FlexGrid* msf, PrnColumns cols, const QString& maintitle, const QString& sectitle,
                  const QString& prngh);
    // Returns a reference to the member, so a caller that needs the list after the window is gone
    // has to copy it.
    const QList<int>& columns() const { return col_; }   // 打印的列（表格列号，按打印次序）
    // 把选中的列与行写进打印数据库并执行打印任务；两个标志原样交给 prn_fr_start。
    // 出错时显示“打印操作失败”消息并为假。
    bool fr_prn_msf(bool DISP_frm_flag, bool ShowDialog_flag);

    // These pointers have no initialisers, so construction has to set each one before any method
    // or outside caller reads it.
    QLabel* lbmain;
    platform::FlexGrid* msfprncol;             // 打印列选择
    QComboBox* tt_yd_prn_pfd;                  // 实际打印顺序的格内编辑框
    QGroupBox* Frame2;
    QRadioButton* optarea;
    QLineEdit* txtrow1;
    QScrollBar* udrow1;
    QLineEdit* txtrow2;
    QScrollBar* udrow2;
    QRadioButton* Optsel;
    QLineEdit* txtsel;
    QLabel* lbrow;
    QComboBox* cmbprinter;
    QComboBox* cmbFR_print_Copies;
    QRadioButton* optfx_z;
    QRadioButton* optfx_h;
    QComboBox* cmbfontsize;
    QLineEdit* txtmaintitle;
    QLineEdit* txtsectitle;
    QLabel* lbyk;                              // 打印宽度：所选的列按现在的方向与字体要几页宽
    QPushButton* cmdprn;
    QPushButton* cmdpre;
    QPushButton* cmdouttoexcel;
    QPushButton* cmdclose;
    platform::FlexGrid* msf_prn_pre;           // 样本表格（隐藏）
    QLabel* lbmsf_prn_pre;                     // "1"：打印格式设置窗口在预览样本（隐藏）

    void msfprncol_Click();                    // 打印列选择的单击（按鼠标所在的格）
    // 在 lbyk 说所选的列与行按现在的方向与字体要几页宽；要分几页宽时说两个方向与小两号的字体各要几张纸，
    // 建议张数少的（窗口显示时说；列、方向、字体或行一变，稍等一下再说）
    void show_yk();
    bool confirmClose() override;              // 关闭按钮、Esc、标题栏的关闭都问

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void fill_prncol();
    void tt_commit();
    void rowMode();
    void leaveRow1();
    void leaveRow2();
    void fit_yk();                             // lbyk 的说明有几行就给几行高：按钮跟着下移，窗口跟着加高
    void do_msf_prn();
    bool refuseEmpty(const QString& doing) const;   // 列表里没有行时说没有可打印（导出）的，为真
    int dataRows() const;
    QList<int> chosen_cols() const;            // 打印列选择里选中的列（表格列号，按打印次序）
    // 打印行范围里的表格行（有错时为空），从小到大；自定义的行有错时 message 得到提示
    std::vector<int> chosen_rows(QString* message = nullptr) const;

    void cmdprn_Click();
    void cmdpre_Click();
    void cmdouttoexcel_Click();

    QTimer* ykTimer_ = nullptr;                // 改动后稍等再说打印宽度
    struct Yk;
    std::unique_ptr<Yk> yk_;                   // 说打印宽度时量过的，下次再说时不再量
    // Becomes null by itself when the grid is destroyed, so test it before use.
    QPointer<platform::FlexGrid> msf_;         // 报表的表格
    QList<int> col_;                           // 打印的列
    std::vector<int> rows_;                    // 打印的行
    int editRow_ = 0, editCol_ = 0;
    long editOld_ = 0;
};
