/*
 * Holds the controls of the settings dialog as public pointers, next to public handlers for their
 * actions, so that other code can read a control or run an action directly. Much of the work is
 * meant for free functions in this layer: staff edits go through the cached list g_ygxx and the
 * functions of staff_rights, and a restore goes through resume_sjk. The private build functions
 * split construction into one step per page.
 */
#pragma once
// 系统设置：六页——员工权限、公司信息、数据库（路径、备份与恢复）、其它设置、结帐（时钟）、网络设置。
// 只有一个实例，非模态。载入时读 [系统信息]、[后台系统设置] 与员工列表；“更 新”只保存公司信息、
// 路径与其它设置（员工与网络设置各有自己的按钮）。没有员工有“系统设置”权限时不让关。
// 别的过程载入它（不显示）后按 cmdbak 备份：备份的结果记在按钮的 kBackupOutcome 属性上（shell/backup.h）。
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimer;

namespace platform {
class Alive;
class FlexGrid;
}

class frmset : public QDialog {
    Q_OBJECT
public:
    frmset();

    // These pointers have no initialiser, so each one is indeterminate until construction assigns
    // it.
    QLabel* lbmain;
    QLabel* txtdqgh;
    QPushButton* cmdqtgx;
    QPushButton* cmdclose;
    QTabWidget* sstabset;
    // 员工权限
    platform::FlexGrid* msfyg;
    QLineEdit* txtgh;
    QLineEdit* txtxm;
    QLineEdit* txtghmm;              // 新员工的密码（掩住）
    // new_staff_password compares the two texts exactly, case included. Both empty means the
    // configured initial password is used.
    QLineEdit* txtghmm2;             // 再输入一次
    QLabel* Label6;
    QPushButton* cmdygzj;
    QPushButton* cmdyggg;
    QPushButton* cmdygsc;
    // Position carries the meaning: rights_string and rights_held pair entry k with
    // staff_rights()[k], so a box moved in this list would stand for another right.
    QList<QCheckBox*> rights;        // chkjrxt … chkhiderr，次序同 staff_rights()
    // 公司信息
    QLineEdit *txtgsmc, *txtgsdz, *txtlxr, *txtdh, *txtcz, *txtsj, *txtemail, *txthttp, *txtzh, *txtsh;
    QComboBox* cmbkhh;
    // 数据库
    QLineEdit* txtdbpath1;
    QPushButton* cmddbpath_find;
    QPushButton* cmddbpathtest;
    QLineEdit* txtdsg;
    QRadioButton *optbak_fg, *optbak_new;
    QPushButton* cmdbakpath_find;
    QPushButton* cmdbak;
    QPushButton* cmdresume;
    QLineEdit* txtcopyspxxpath;
    QRadioButton *optcopy_in_locate, *optcopy_in_remote;
    QLineEdit* txttoqtpath;
    QRadioButton *opttoqt_locate, *opttoqt_remote;
    QPushButton* cmdtoqt;
    QLineEdit* txtuseflagdbpath;
    QPushButton* cmdback_clearuse;
    // 其它设置
    QRadioButton *optdwdisprules_1, *optdwdisprules_2, *optdwdisprules_3;
    QCheckBox *chktscqysk, *chktscqyfk, *chktsqkcsx, *chktskcbzbj;
    // 结帐
    QLineEdit* txtjzrq;
    QPushButton* cmdstartjz;
    QPushButton* cmdjz;
    QPushButton* cmdyear_jc;
    QPushButton* cmdback_deljzjr;
    QPushButton* cmdback_cx_jzjr;
    QPushButton* cmdback_deldj;
    QLabel* lbsj_0;
    QLabel* lbsj_1;
    QTimer* Timersj;
    // 网络设置
    QLineEdit* txtsoftcode;
    QPushButton* cmdsoftcode;
    QRadioButton *optftp, *optemail;
    QLineEdit *txtftp_server_name, *txtftp_user_name, *txtftp_password_str, *txtftp_internet_default_ftp_port;
    QPushButton* cmdwlgx;

    void load_steps();
    void disp_xtxx();
    void msfyg_init();
    void fill_msfyg();

    void cmdqtgx_Click();
    void cmddbpathtest_Click();
    void cmddbpath_find_Click();
    void cmdbakpath_find_Click();
    void cmdbak_Click();
    // A true result from resume_sjk says that the program is ending, not that the restore
    // succeeded. Work that still needs the database cannot follow it.
    void cmdresume_Click();
    void msfyg_Click();
    void cmdygzj_Click();
    void cmdyggg_Click();
    void cmdygsc_Click();
    void Timersj_Timer();
    void cmdwlgx_Click();
    void cmdsoftcode_Click();
    void cmdtoqt_Click();
    void show_jzzt();
    void cmdyear_jc_Click();
    void cmdback_deldj_Click();

protected:
    // Qt sends this event for close() as well as for the title bar button, so a refusal here
    // covers both.
    void closeEvent(QCloseEvent* e) override;

private:
    void buildStaffTab(QWidget* tab);
    void buildCompanyTab(QWidget* tab);
    void buildPathTab(QWidget* tab);
    void buildOtherTab(QWidget* tab);
    void buildClosingTab(QWidget* tab);
    void buildNetworkTab(QWidget* tab);
    QString checkedRights() const;
    bool refuseStaff(const QString& action, int except);
    int staffAt(int row) const;
    void staffSaved(bool saved, bool endsProgram);
    void refillIfGone(const platform::Alive& alive, const QString& gh);
    void staffGone(const platform::Alive& alive, const QString& gone);
};
