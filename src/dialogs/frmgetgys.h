/*
 * Declares the supplier picker, which adds to RecordPicker just its own query, context table and
 * remembered category.
 */
#pragma once
// 供应商选择窗口“供应商查询”：与客户选择窗口同一设计（recordpicker.h），换成 [供应商信息]；
// 主窗口的“供应商查询”以浏览方式打开它。
#include "dialogs/recordpicker.h"

extern QString g_getgys_sc_lbbh;      // 上次选中供应商时树上选中的类别

class frmgetgys : public dialogs::RecordPicker {
    Q_OBJECT
public:
    explicit frmgetgys(QWidget* parent = nullptr);

    // Forwards to the shared disp; f has the same meaning as in query.
    void disp_gysmc(bool f) { disp(f); }

    static bool pick(QWidget* caller, const QString& context);   // 选中了一行、已写回时为真

protected:
    std::optional<dialogs::PickQuery> query(bool f) override;
};

dialogs::PickTable frmgetgys_contexts();
