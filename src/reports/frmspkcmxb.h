/*
 * Carries stock movements from the query to the report window: a goods item owns a list of
 * entries, and an entry keeps the quantity to display apart from the amounts it adds to the
 * subtotal, so the two can differ.
 */
#pragma once
// 商品库存明细表 frmspkcmxb：期间里有库存动态的每个商品，先一行商品的标题，再它的每张单据一行（进货、批发、
// 零售小票、盘点批次、转出与转入的转仓单，各按单据合计成一行；只记在库存动态表里的期初建帐、借进、借出、
// 获赠、赠送与存货调价单各记录一行），按日期排；再一行小计（数量入、出），最后合计。期间按整天算。
// 单据按钮（或双击）打开当前行的单据。
#include "reports/stock_period_window.h"
#include <vector>

namespace stock {

struct LedgerEntry {
    QString kind;               // 业务类型
    dao::Value date;
    QString name;               // 名称
    QString nameSerial;         // 名称流水号（已格式化，可空）
    QString serial;             // 当日流水号（已格式化，可空）
    dao::Money qty;             // 显示的数量
    // Picks the display column only; the subtotal is fed by addIn and addOut, so a change here
    // does not move it.
    bool in = true;             // 在 数量(入) 一列
    bool smallest = false;      // 总按最小单位显示（存货调价单）
    qint64 number = 0;          // 单据编号；0 为没有（只记在动态表里的）
    dao::Money addIn, addOut;   // 加到小计的入与出
};

struct GoodsLedger {
    Goods goods;
    std::vector<LedgerEntry> entries;   // 按种类的次序（进货、批发、零售、盘点、转出、转入、动态表的六种）
};

// 期间里有库存动态的商品（按编号），各自的单据行；没有单据行的商品不在里面
std::vector<GoodsLedger> stock_ledger(dao::Database& db, const SummaryFilter& f);

} // namespace stock

class frmspkcmxb : public stock::PeriodWindow {
    Q_OBJECT
public:
    explicit frmspkcmxb(QWidget* parent = nullptr);
    QPushButton* cmddj;

    void cmddj_Click();

protected:
    report::Columns grid_columns() const override;
    void fill(report::FillRun& run) override;
};
