/*
 * State and operations of one partner group inside a window. build has to run first, because fill,
 * show and lock work on the widgets it creates; the lists stay empty until fill runs or a kind is
 * clicked.
 */
#pragma once
// 借进出单与获赠赠送单窗口的往来单位一组控件：单位类型（客户/供应商）、名称框、编号框（都带输入提示）、
// 选择按钮。名称与编号经缓存列表互相对上；编号框的文字是窗口用的单位。
// 可输入时（查询窗口）：键入的框（common/partnercheck.h 的 TypedBoxes）离开到同一窗口的另一个控件时、
// 在列表里选中一项时查对；单位类型与单击选择按钮不引起查对。
#include <QString>

class QComboBox;
class QPushButton;
class QRadioButton;
class QWidget;
class TypedBoxes;

struct PartnerGroup {
    QRadioButton* optkh = nullptr;
    QRadioButton* optgys = nullptr;
    QComboBox* cmbdwmc = nullptr;
    QComboBox* cmbdwbh = nullptr;
    QPushButton* cmdgetdw = nullptr;
    // Null after a non-interactive build; settle then answers true.
    TypedBoxes* typed = nullptr;      // 可输入时

    // 在 window 上建控件（左上角 left, top，缇）；context 是选择窗口的情境
    void build(QWidget* window, int left, int top, const QString& context, bool interactive);
    void fill();                      // 清空两个框，放进所选类型的全部名称与编号
    void lock();                      // 查看单据时全部不可用
    void show(const QString& kind, const QString& code);   // 单据的单位：选类型，写编号与缓存的名称
    // 查询之前：框里的单位不在所选类型的资料里时提示、焦点回到框里、为假（settle_partner）
    bool settle() const;
};

// 仓库框：缓存的仓库名称；批发默认的（最后一个）为框的文字，没有时为空
void fill_warehouses(QComboBox* cmbck);
