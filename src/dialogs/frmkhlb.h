/*
 * Binds CategoryPicker to the customer tree; pick allocates a new dialog per call and passes it to
 * open.
 */
#pragma once
// 客户类别选择窗口“客户类别”：见 categorypicker.h。
#include "dialogs/categorypicker.h"

class frmkhlb : public dialogs::CategoryPicker {
    Q_OBJECT
public:
    explicit frmkhlb(QWidget* parent = nullptr);

    static void pick(QWidget* caller, const QString& context) { open(new frmkhlb, caller, context); }
};

dialogs::PickTable frmkhlb_contexts();
