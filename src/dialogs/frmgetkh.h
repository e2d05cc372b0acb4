/*
 * Declares the customer picker; callers use pick and get true back when a row was chosen, so they
 * can tell a choice from a cancelled window.
 */
#pragma once
// 客户选择窗口“客户查询”：按类别（连同下面各层）或某个字段里的文字找客户，把名称与编号写回调用窗口；
// 主窗口的“客户查询”以浏览方式打开它（全部字段，可打印，不写回）。约定见 recordpicker.h。
#include "dialogs/recordpicker.h"

extern QString g_getkh_sc_lbbh;       // 上次选中客户时树上选中的类别

class frmgetkh : public dialogs::RecordPicker {
    Q_OBJECT
public:
    explicit frmgetkh(QWidget* parent = nullptr);

    void disp_khmc(bool f) { disp(f); }

    // 调用窗口打开它：情境 context（见 frmgetkh_contexts），返回时已关掉
    static bool pick(QWidget* caller, const QString& context);   // 选中了一行、已写回时为真

protected:
    std::optional<dialogs::PickQuery> query(bool f) override;
};

dialogs::PickTable frmgetkh_contexts();
