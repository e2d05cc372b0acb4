#pragma once
// 现金银行日记帐汇总表：起止日期，刷新（xjyhrjz.h），打印、导出
#include "platform/window/childwindow.h"

class QLineEdit;
class QPushButton;
namespace platform {
class FlexGrid;
}

class frmxjyhrjzhzb : public platform::ChildWindow {
    Q_OBJECT
public:
    explicit frmxjyhrjzhzb(QWidget* parent = nullptr);

    QLineEdit* txtsj1;
    QLineEdit* txtsj2;
    QPushButton* cmdref;
    QPushButton* cmdprn;
    platform::FlexGrid* msf;

    void cmdref_Click();
    void cmdprn_Click();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void msfhz_init();
};
