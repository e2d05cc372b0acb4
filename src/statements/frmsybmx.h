/*
 * Declares the ledger window. Its controls are public because the opener puts the account name,
 * its code and the month into them before calling get_mx, which receives just the opening amount
 * and the class as arguments.
 */
#pragma once
// 记帐科目明细帐：损益表一行（txtkmmc 的文字为名称，Tag 为科目编号）在 txtsj1 的月份里的期初与每一笔
// （sybmx.h），逐行余额；“查看单据”只读打开当前行的单据。损益表的“明细”每按一次新开一个。
// 刷新不了（数据库错误）时按约定提示，表格只有表头。
#include "platform/dao/money.h"
#include "platform/window/childwindow.h"

class QLineEdit;
class QPushButton;
namespace platform {
class FlexGrid;
}

class frmsybmx : public platform::ChildWindow {
    Q_OBJECT
public:
    explicit frmsybmx(QWidget* parent = nullptr);

    QLabel* lbmain;
    QLineEdit* txtsj1;
    QLineEdit* txtkmmc;
    QPushButton* cmddj;
    QPushButton* cmdprn;
    platform::FlexGrid* msf;

    // je：期初（之前的累计）；lb："收入类" 或 "支出类"（支出类的凭证借方为增加）
    void get_mx(dao::Money je, const QString& lb);
    void cmddj_Click();
    void cmdprn_Click();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void msf_mx_init();
};
