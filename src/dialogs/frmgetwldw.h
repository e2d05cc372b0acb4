/*
 * Adapts the shared record picker to one more table by overriding its query step; disp_wldwmc
 * passes its flag to the inherited disp, and callers enter through the static pick.
 */
#pragma once
// 其它往来单位选择窗口“其它往来单位查询”：与客户选择窗口同一设计（recordpicker.h），换成
// [往来单位信息]；树上的类别只列它自己的往来单位（不含下面各层）。
// 主窗口的“其它往来单位查询”以浏览方式打开它。
#include "dialogs/recordpicker.h"

extern QString g_getwldw_sc_lbbh;     // 上次选中往来单位时树上选中的类别

class frmgetwldw : public dialogs::RecordPicker {
    Q_OBJECT
public:
    explicit frmgetwldw(QWidget* parent = nullptr);

    void disp_wldwmc(bool f) { disp(f); }

    static bool pick(QWidget* caller, const QString& context);   // 选中了一行、已写回时为真

protected:
    std::optional<dialogs::PickQuery> query(bool f) override;
};

dialogs::PickTable frmgetwldw_contexts();
