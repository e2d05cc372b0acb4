#pragma once
// 删除后台单据：一段已结帐的日期里一类（或一个单位的、或全部）单据；下面列出删除记录。
// 固定大小的对话框，一个实例，非模态。删除本身在 back_deldj.h。
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class FlexGrid;
}

class frmback_deldj : public QDialog {
    Q_OBJECT
public:
    frmback_deldj();

    QLabel* lbmain;
    QLabel* txtdqgh;
    QLineEdit* txtsj1;
    QLineEdit* txtsj2;
    QComboBox* cmbdelitem;
    QComboBox* cmbdwbh;
    QPushButton* cmddel;
    QPushButton* cmdref;
    QPushButton* cmdclose;
    platform::FlexGrid* msf;

    void scdj_init();
    void msfscjl_init();
    void cmbdelitem_LostFocus();    // 单位编号框随删除项目
    void cmdref_Click();            // 列出删除记录
    void cmddel_Click();
};

namespace closing {
// 设置窗口的“删除单据”：工号有“删除后台单据”权限时打开窗口，没有时转到登录窗口再授权
void open_back_deldj(const QString& staff);
}
