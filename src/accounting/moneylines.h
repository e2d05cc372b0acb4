/*
 * Declares two plain structs through which a window drives its line grid and its partner controls.
 * Neither keeps a copy of the entries: amounts are read from the grid and partner texts from the
 * boxes. The control pointers have no defaults, so the window sets those of MoneyLines before
 * init, while build creates those of PartnerBoxes.
 */
#pragma once
// 收款单、付款单、费用支出、其它收入共用的两样东西：
//   MoneyLines：三列的行表（0 帐户或类别，只从选择窗口来；1 摘要；2 金额）与合计框。金额格里放值（0 显示
//     为空），合计是各行的值之和，合计框只显示它。编辑框提交时按列写回：摘要照写；金额在没有帐户的行上作 0，
//     超出范围的不收（格与合计不动）；帐户列回车时以编辑框的文字调 pick（它写帐户格），之后帐户格空时金额离开合计；
//     别的键在编辑框空时清掉整行（帐户、摘要、金额）。
//   PartnerBoxes：单位类型的三个选项、名称与编号框、选择按钮：按类型填列表、离开或选中时查对键入的那个框
//     （另一个框只显示，common/partnercheck.h 的 TypedBoxes）、打开选择窗口（选来的算编号）。焦点移到类型的
//     选项上时不查对：换了类型，两个框清空重填。
#include "data/typed_partner.h"
#include "platform/dao/money.h"
#include <QString>
#include <functional>

class QComboBox;
class QLineEdit;
class QRadioButton;
class QToolButton;
class QWidget;
class TypedBoxes;
namespace platform {
class FlexGrid;
}

// 输入提示框的文字原样写进去，不补全（读回存过的单据时）
void set_text_plain(QComboBox* box, const QString& text);

struct MoneyLines {
    platform::FlexGrid* msf;
    QLineEdit* tt;
    QLineEdit* total;
    // The cell the editor was opened on, set by open and used by commit; it can differ from the
    // grid's current cell.
    int editRow = 0, editCol = 0;

    void init(const QString& firstHeader);
    void open(int keyCode);                                 // 格上按键，单击为 0
    void commit(int keyCode, const std::function<void(const QString& typed)>& pick);
    dao::Money amount(int row) const;
    void setAmount(int row, dao::Money v);                  // 并显示新的合计
    dao::Money sum() const;
};

struct PartnerBoxes {
    QRadioButton *optkh, *optgys, *optwldw;
    QComboBox *cmbdwmc, *cmbdwbh;
    QToolButton* cmdgetdw;
    // Created by build from the two boxes; checks, partner, show and pick depend on it.
    TypedBoxes* typed;          // 两个框里键入的是哪一个

    // 在 window 上建控件（位置为缇）；kinds 单位类型选项的位置，boxes 编号框在上、名称框在下
    void build(QWidget* window, int left, int top);
    QString dwlx() const;       // 客户、供应商、往来单位
    void fill();                // 按所选类型填两个列表，文字清空
    void checkName();           // 名称框是键入的框、不空时查对
    void checkCode();           // 编号框是键入的框、不空时查对
    lists::TypedPartner partner() const;        // 键入的框与它的文字
    void show(const lists::PartnerRow& row);    // 两个框显示认出的那一行
    void pick(QWidget* caller, const QString& context);
    // 名称框、编号框离开或在列表里选中一项时查对，然后 after；回车只 after
    void connectChecks(const std::function<void()>& after);
    void setPartner(const QString& dwlx, const QString& dwbh, const QString& dwmc);   // 原样写，不补全；算编号
    void setVisible(bool on);
};
