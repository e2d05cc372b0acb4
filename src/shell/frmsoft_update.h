#pragma once
// 升级时的提示窗口：“软件正在升级，请稍侯。。。”，标题是新版本号。从升级的第一组显示到第二组做完。
#include <QDialog>

class frmsoft_update : public QDialog {
    Q_OBJECT
public:
    explicit frmsoft_update(QWidget* parent = nullptr);
};

// 版本号 "主.次(00).修订(000)"，取自程序的版本（QCoreApplication::applicationVersion）
QString soft_version_text();
