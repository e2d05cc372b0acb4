/*
 * Declares the assembly preview window: an input line feeds the product list, the list feeds the
 * preview, and the results go to a tree and a table. The private state covers the quantity edit in
 * progress, the numbering of tree nodes and the first show.
 */
#pragma once
// 组装预览：列出要组装的商品与数量，选一个仓库（或所有仓库），预览按组装信息表分解的需求：
// 需求树（“报表格式_树状”）与结果表（“报表格式_表格”），打印商品清单与结果表。只读主库；
// 分配用的临时数是本窗口这次预览私有的。主窗口的子窗口，只有一个，最大化打开。
#include "platform/window/childwindow.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace platform {
class FlexGrid;
}

class frmzzyl : public platform::ChildWindow {
    Q_OBJECT
public:
    explicit frmzzyl(QWidget* parent = nullptr);

    // 编号框的按键：回车把编号的商品写进输入行（商品选择窗口也这样调用）；其他键不理
    Q_INVOKABLE void txtbh_zzsp_KeyDown(int KeyCode, int Shift);

    QLabel* lbmain;
    platform::FlexGrid* msfzzspqd;
    QLineEdit* txtbh_zzsp;
    QPushButton* cmdgetspbh_spzz;
    QLineEdit* txtsl_zzsp;
    QPushButton* cmdaddzzsp;
    QPushButton* cmddelzzsp;
    QPushButton* cmdclearzzsp;
    QComboBox* cmbck;
    QCheckBox* chknodisp;
    QPushButton* cmdyl;
    QPushButton* cmdzzspqd_prn;
    QTabWidget* SSTab1;
    QTreeWidget* tv;
    platform::FlexGrid* msf;
    QPushButton* cmdprn;
    QLineEdit* t3;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;

private:
    void buildControls();
    void msfzzspqd_init();
    void msfyl_init();
    void set_zzsp_row(const QStringList& product);
    void cmdgetspbh_spzz_Click();
    void cmdaddzzsp_Click();
    void cmddelzzsp_Click();
    void msfzzspqd_edit();
    void t3_commit();
    void cmdyl_Click();
    void print(platform::FlexGrid* grid, const QString& title);

    // Row whose quantity t3 is editing; set when the box opens and used by t3_commit even if the
    // current row has changed since.
    int editRow_ = 0;
    // Last number given to a tree node; it keeps rising for as long as the window exists.
    int nodeKey_ = 0;
    bool shown_ = false;
};
