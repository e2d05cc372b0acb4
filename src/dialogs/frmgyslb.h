/*
 * Binds CategoryPicker to the supplier tree; pick allocates a new dialog per call and passes it to
 * open.
 */
#pragma once
// 供应商类别选择窗口“供应商类别”：见 categorypicker.h。
#include "dialogs/categorypicker.h"

class frmgyslb : public dialogs::CategoryPicker {
    Q_OBJECT
public:
    explicit frmgyslb(QWidget* parent = nullptr);

    static void pick(QWidget* caller, const QString& context) { open(new frmgyslb, caller, context); }
};

dialogs::PickTable frmgyslb_contexts();
