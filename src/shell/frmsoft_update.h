/*
 * Declares the upgrade window, which is driven through the callbacks from watch, and the version
 * text used in its title.
 */
#pragma once
// 升级时的提示窗口：“软件正在升级，请稍侯。。。”与正在做的那一步，标题是新版本号。从升级的第一组显示到第二组做完。
// 不能关（升级中关掉它没有意义）；每一步开始时、步骤中 SQLite 读库文件时（最多每 50 毫秒）处理事件（不处理键盘与鼠标），
// 窗口画得出来。这时处理的事件不能用正在升级的库
#include "shell/upgrade.h"
#include <QDialog>
#include <QElapsedTimer>

class QLabel;

class frmsoft_update : public QDialog {
    Q_OBJECT
public:
    explicit frmsoft_update(QWidget* parent = nullptr);
    // 显示出来，等到窗口系统让它画（最多等一秒）
    void showPainted();
    // 升级用的 UpgradeWatch：窗口上写正在做的一步，步骤中处理事件
    UpgradeWatch watch();

protected:
    void closeEvent(QCloseEvent* e) override;
    // Empty so that Escape, which QDialog turns into reject, does not hide the window.
    void reject() override {}

private:
    // Cheap to call often: it returns at once when events were processed less than 50 ms ago.
    void pump();

    QLabel* lblstep_;
    QElapsedTimer sincePump_;
};

// 版本号 "主.次(00).修订(000)"，取自程序的版本（QCoreApplication::applicationVersion）
QString soft_version_text();
