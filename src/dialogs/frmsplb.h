/*
 * Binds CategoryPicker to the product tree; pick allocates a new dialog per call and passes it to
 * open.
 */
#pragma once
// 商品类别选择窗口“商品类别”：见 categorypicker.h。
#include "dialogs/categorypicker.h"

class frmsplb : public dialogs::CategoryPicker {
    Q_OBJECT
public:
    explicit frmsplb(QWidget* parent = nullptr);

    static void pick(QWidget* caller, const QString& context) { open(new frmsplb, caller, context); }
};

dialogs::PickTable frmsplb_contexts();
