/*
 * Declares the product picker, which overrides the row hooks of RecordPicker as well as query in
 * order to keep a running stock total.
 */
#pragma once
// 商品选择窗口“商品查询”：按类别（连同下面各层）或某个字段找商品，列出库存与最后进货价，
// 最后一行是库存合计；把选中商品的编号写回调用窗口（只交编号）。没有浏览方式。约定见 recordpicker.h。
#include "dialogs/recordpicker.h"
#include "platform/dao/money.h"

extern QString g_getsp_sc_lbbh;       // 上次选中商品时树上选中的类别

class frmgetsp : public dialogs::RecordPicker {
    Q_OBJECT
public:
    explicit frmgetsp(QWidget* parent = nullptr);

    void disp_spmc(bool f) { disp(f); }

    static void pick(QWidget* caller, const QString& context);

protected:
    std::optional<dialogs::PickQuery> query(bool f) override;
    QString rowText(int n, const dao::Recordset& rs) override;
    // Resets the total for each new listing; without it a second search would add to the first
    // one's sum.
    void beforeRows() override { stockSum_ = {}; }
    void afterRows() override;
    // Left empty on purpose of the override: the base version of this step does not run for
    // products.
    void afterListing() override {}

private:
    dao::Money stockSum_;
};

dialogs::PickTable frmgetsp_contexts();
