#pragma once
// 整个检查主库时显示的小窗口（上次没有正常结束时，检查大的库要好一阵）：为什么检查、检查到哪里了。
// 不能关；进度更新时处理事件（不处理键盘与鼠标），窗口画得出来
#include "platform/window/cursor.h"
#include <QDialog>

class QProgressBar;

class frmcheckdb : public QDialog {
public:
    explicit frmcheckdb(QWidget* parent = nullptr);
    void setProgress(int percent);

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override {}

private:
    QProgressBar* bar_;
    platform::EventPump pump_{50};
};
