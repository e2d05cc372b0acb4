/*
 * Declares the deletion dialog and the function that opens it after checking the right. The
 * controls are public members, and the handlers read kind, dates and staff number straight from
 * them instead of keeping copies. The only other state is dw.
 */
#pragma once
// 删除后台单据：一段已结帐的日期（键入或从日历选）里一类（或一个单位的、或全部）单据；下面列出删除记录，
// 可打印、导出。单位的名称框与编号框经缓存列表互相对上，也可从选择窗口选；用户最后键入的那个框说的是哪一个单位，
// 选择窗口选来的算编号。
// 固定大小的对话框，一个实例，非模态。删除本身在 back_deldj.h。
#include "platform/window/askingdialog.h"

class QComboBox;
// Forward declarations are enough here because the class holds only pointers; code that uses the
// controls includes their own headers.
class TypedBoxes;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace platform {
class FlexGrid;
}

class frmback_deldj : public platform::AskingDialog {
    Q_OBJECT
public:
    frmback_deldj();

    QLabel* lbmain;
    QLabel* txtdqgh;
    QLineEdit* txtsj1;
    QLineEdit* txtsj2;
    QToolButton* imgsj1;
    QToolButton* imgsj2;
    QComboBox* cmbdelitem;
    QComboBox* cmbdwbh;
    QComboBox* cmbdwmc;
    QToolButton* cmdgetdw;
    QPushButton* cmddel;
    QPushButton* cmdref;
    QPushButton* cmdprn;
    QPushButton* cmdclose;         // Esc 按它（问过再关）
    platform::FlexGrid* msf;
    TypedBoxes* dw;                 // 单位的两个框里键入的是哪一个

    // Needs the controls and dw to exist, because filling the item box calls cmbdelitem_LostFocus.
    void scdj_init();
    void msfscjl_init();
    void cmbdelitem_LostFocus();    // 单位的两个框随删除项目
    void check_dw(bool byName);     // 按名称框（或编号框）的文字查对，填另一个框
    void check_typed_dw(bool byName);   // 离开、选了键入的那个框时查对；另一个框只显示，不查对
    void cmdgetdw_Click();          // 所选单位类型的选择窗口
    void cmdref_Click();            // 列出删除记录
    void cmddel_Click();
    bool confirmClose() override;   // 关闭按钮、Esc、标题栏的关闭都问
};

namespace closing {
// 设置窗口的“删除单据”：工号有“删除后台单据”权限时打开窗口，没有时转到登录窗口再授权
void open_back_deldj(const QString& staff);
}
