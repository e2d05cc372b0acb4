/*
 * Declares the intake window, with its controls and button handlers public and the two intakes
 * reachable only through cmdin_Click.
 */
#pragma once
// 接收前台数据 frmindata：从本地的文件夹或远程服务器按序号逐个导入前台导出的数据文件，
// 显示并保存接收的设置，可打开网络设置。正常收完后重新载入缓存的列表并关掉自己。
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmindata : public QWidget {
    Q_OBJECT
public:
    explicit frmindata(QWidget* parent = nullptr);

    QLabel* lbmain;
    QRadioButton* optin_locate;
    QRadioButton* optin_remote;
    QLineEdit* txtinpath;
    QPushButton* cmdnetset;
    QPushButton* cmdin;
    QPushButton* cmdclose;
    QPushButton* cmdsave;
    QRadioButton* optqtykc;
    QRadioButton* optqtwkc;
    QCheckBox* chkupdate_kh_gys_info;

    // Overwrites what the controls show with the global settings, so unsaved input is lost.
    void load_set();
    void cmdin_Click();
    void cmdsave_Click();
    void cmdnetset_Click();

private:
    void trimPath();
    // Both intakes return false when nothing was started or the work stopped early.
    bool localIntake();
    bool remoteIntake();
};
