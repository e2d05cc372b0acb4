/*
 * Declares the common base of the statement windows: public controls and click handlers, with
 * protected helpers through which a derived window fills the month box and the grid.
 */
#pragma once
// 资产负债表与损益表两个窗口的底子：标题 lbmain、工号，月份框（打开时为本月）与日历图片（选的日子改写成
// “年月”，不刷新），刷新与打印按钮，月结才勾的隐藏框 chkfirst_jz，表格 msf；改变大小时表格跟着窗口；
// 打印把表格（隐藏的编号列除外）交给打印窗口，副标题为“月份：”加月份框的文字。
#include "platform/dao/money.h"
#include "platform/window/childwindow.h"
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;
namespace platform {
class FlexGrid;
}

class StatementWindow : public platform::ChildWindow {
    Q_OBJECT
public:
    QLabel* lbmain;
    QLineEdit* txtsj1;
    QToolButton* imgsj1;
    QPushButton* cmdref;
    QPushButton* cmdprn;
    QCheckBox* chkfirst_jz;
    platform::FlexGrid* msf;

    void imgsj1_Click();
    void cmdprn_Click();

protected:
    // The constructor is protected, so the class serves only as a base. cmdprnLeft, in twips, lets
    // each derived window put the print button where its own layout has room.
    StatementWindow(const QString& name, const QString& title, int cmdprnLeft, QWidget* parent);
    void resizeEvent(QResizeEvent* e) override;

    void set_dqyf();                // 月份框：本月
    // 表头：texts 与 widths（缇）一列一个，right 里的列靠右，其余靠左
    void init_grid(const QStringList& texts, const QList<int>& widths, const QList<int>& right);
    // 金额格：有值时放值与按 g_dj_xsd 的文字，没有值时空
    void set_money(int r, int c, const std::optional<dao::Money>& value);
    // 利润给不给当前员工看：工号（大写）在员工列表里且没有“隐藏利润”权限
    static bool lr_visible();
    // 利润格：看得到时同 set_money，否则放“利润已隐藏”（不放金额）
    void set_profit(int r, int c, const std::optional<dao::Money>& value, bool visible);

private:
    // Kept because the print window needs the title again long after construction.
    QString title_;
};
