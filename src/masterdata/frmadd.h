/*
 * Declares a dialog that shows one goods record over single-value boxes, parallel arrays for units
 * and a set of grids, with one further grid for looking goods up. The two entry points for other
 * windows are Q_INVOKABLE, so they can also be called by name through the meta-object, without
 * this header. The controls are public raw pointers with no initialiser, so nothing may use them
 * before they have been created.
 */
#pragma once
// 商品档案“档案”：一个商品的全部档案（记录、三种单位、价格、各供应商进价、各客户批发价、各仓库库存、
// 客户与供应商历史价格），只看不存；左边是辅助查询表（按编号、名称、条形码找商品，F12 锁定表格）。
// 顶层窗口，只有一个；别的窗口经 get_spxx 显示一个商品，商品选择窗口（情境“档案”）写 txtbh 后调 txtbh_KeyDown。
#include "masterdata/goods_file.h"
#include "platform/window/askingdialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace platform {
class FlexGrid;
}

class frmadd : public platform::AskingDialog {
    Q_OBJECT
public:
    explicit frmadd(QWidget* parent = nullptr);

    // 编号框的按键：回车时按编号找（表格没锁定时）并显示这个编号的商品
    Q_INVOKABLE void txtbh_KeyDown(int KeyCode, int Shift);
    // 显示编号为 spbh 的商品；没有这个商品时什么也不变。数据库出错时按约定提示，窗口照常可用
    Q_INVOKABLE void get_spxx(const QString& spbh);

    QLabel* lbmain;
    QLabel* txtdqgh;
    QLineEdit* txtbh;
    QPushButton* cmdgetspbh;
    QLineEdit* txttxm;
    QLineEdit* txtspmc;
    QComboBox* cmblb;
    QLineEdit* txtggxh;
    QComboBox* cmbhjh;
    QLineEdit* txtlsj;
    QLineEdit* txtjhj;
    QLineEdit* txtpfj;
    QLineEdit* txtpfj2;
    QLineEdit* txtpfj3;
    QLineEdit* txtjqsl;
    QLineEdit* txtjqpjj;
    // These four arrays run in parallel: index i, from 0 to 2, stands for the same unit in each,
    // so a loop over units has to use one index for them all.
    QComboBox* cmbdw[3];
    QLineEdit* txtdwhs[3];
    QLineEdit* txtjhl[3];
    QLineEdit* txtthl[3];
    QTabWidget* SSTab1;
    QLineEdit* txtzhjhj;
    platform::FlexGrid* msfgys;
    platform::FlexGrid* msfkh;
    QLineEdit* txtzdkc;
    QLineEdit* txtzgkc;
    platform::FlexGrid* msfspkc;
    platform::FlexGrid* msfkh_his;
    platform::FlexGrid* msfgys_his;
    platform::FlexGrid* msf;          // 辅助查询表
    QCheckBox* chklock_dispsp;
    QPushButton* cmdclear;
    QPushButton* cmdclose;

    // 辅助查询表：0 按编号、1 按名称、2 按条形码；文字为空时只清空表格
    void load_msf(const QString& text, int mode);
    bool confirmClose() override;                   // 关闭按钮、Esc、标题栏的关闭都问

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void loadSteps();
    void clear_spxx();
    // Takes the whole record by const reference, so one loaded GoodsFile is the source for the
    // display and is not changed by it.
    void show_file(const masterdata::GoodsFile& f);
    void init_msf();
    void init_msfgys();
    void init_msfkh();
    void init_msfspkc();
    void init_msfkh_his();
    void init_msfgys_his();
    void cmdgetspbh_Click();
    void cmdclear_Click();
    void msf_DblClick();
    void setCodeBoxInUse(bool inUse);
};
