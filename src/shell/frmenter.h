#pragma once
// 登录与再授权“[权限验证]”。目的放在 cmdok 的 Tag（platform/window/tag.h）：
//   "进入系统"（启动时，模态）、"系统设置"、"销售收款"、"采购付款"、"删除后台单据"（再授权，非模态：
//   成功后用授权人的工号打开对应的窗口）、"清空数据"、"整理数据"（只要工号与密码对）。
// 窗口只有一个：再授权时它还开着就换上新的目的再用。
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmenter : public QDialog {
    Q_OBJECT
public:
    // 载入：已开着的那个，或者新建一个（重读员工列表，填工号列表）
    static frmenter* load();
    // 启动的登录：模态；成功时主窗口的当前工号已写好，为真
    static bool login();
    // 再授权与数据维护：载入、设目的、非模态显示（raise 时前置）
    static frmenter* ask(const QString& purpose, bool raise);
    // 用备份恢复坏了的主库之前的登录（模态，另一个窗口，不是 load 的那个）：目的 "系统设置"，员工在主库的员工表里找，
    // 读不出、没有人有系统设置权限时在备份 backup 的员工表里找（login.h 的 check_restore_login）。通过时给出工号；“退 出”时为空
    static QString authorise_restore(const QString& backup);

    QString purpose() const;
    void setPurpose(const QString& purpose);

    // 用空数据库 korvi_back_EMP.mdb 换掉主数据库（只留下软件编号），然后结束程序
    void clear_all_data();

    QComboBox* txtgh;
    QLineEdit* txtmm;
    QPushButton* cmdok;
    QPushButton* cmdggmm;
    QPushButton* cmdclose;
    QLabel* lbfirst;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;   // 回车当 Tab；离开工号框
    void closeEvent(QCloseEvent* e) override;                  // 卸载：下次载入是新窗口
    void keyPressEvent(QKeyEvent* e) override;                 // Esc 按“退 出”

private:
    explicit frmenter(const QString& restoreBackup = {});
    void cmdok_Click();
    void cmdclose_Click();
    void cmdggmm_Click();
    void txtgh_LostFocus();
    void openTarget(const QString& window, const QString& gh);

    QString restoreBackup_;     // 恢复前的登录：备份文件
    QString authorised_;
};

// 目的对应的窗口（"系统设置" → frmset ...）；没有窗口的目的为空
QString frmenter_target(const QString& purpose);
