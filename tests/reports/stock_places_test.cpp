// 商品货位表（一个仓库、各仓库并排、全部仓库合计；类别小计；成本单价）与盘点盈亏报告表（两头整天、
// 仓库、盘盈与盘亏、多单位时原库存量照存的各单位）。
#include "reports/frmpdykbgb.h"
#include "reports/frmsphwb.h"
#include "reports/stock_fixture.h"
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

using namespace stocktest;

using StockPlaces = StockData;

TEST_F(StockPlaces, WarehouseTotalWithCategorySubtotals)
{
    frmsphwb w;
    EXPECT_EQ(w.cmbck->currentText(), "仓库合计");
    w.cmdref_Click();
    EXPECT_EQ(w.msf->cols(), 9);
    EXPECT_EQ(w.msf->textMatrix(0, 6), "仓库合计");
    // Subtotals follow the goods' own category: 梨 in 进口 gets its own, although 进口 lies under 水果.
    // The running number skips these rows, so 枣 on row 5 is number 3.
    EXPECT_EQ(column(w.msf, 2), (QStringList{"苹果", "类别小计", "梨", "类别小计", "枣", "桃", "类别小计", "合 计"}));
    EXPECT_EQ(cells(w.msf, 1), (QStringList{"1", "A1", "苹果", "大", "水果", "5.00", "18个", "90.00", "1箱x12盒x10个"}));
    EXPECT_EQ(cells(w.msf, 2, 2, 6), (QStringList{"类别小计", "", "水果", "", "18", "90.00"}));
    // 没有 [商品数量] 行：数量空、金额 0；成本为 0 时用进货价1
    EXPECT_EQ(cells(w.msf, 5, 0, 8), (QStringList{"3", "A3", "枣", "", "杂货", "3.00", "", "0.00"}));
    EXPECT_EQ(cells(w.msf, 6, 0, 8), (QStringList{"4", "A4", "桃", "", "杂货", "2.00", "-5只", "-10.00"}));
    // The quantity is 18 + 16 - 5 = 29 and the amount 90 + 64 + 0 - 10 = 144. Negative stock
    // lowers both.
    EXPECT_EQ(cells(w.msf, 8, 2, 6), (QStringList{"合 计", "", "", "", "29", "144.00"}));
    // 小计与合计行从第 1 列着色，第 0 列不着色
    for (auto [row, colour] : {std::pair{2, report::kSubtotalColour}, std::pair{8, report::kTotalColour}}) {
        EXPECT_FALSE(w.msf->cellBackColor(row, 0).isValid()) << row;
        EXPECT_EQ(w.msf->cellBackColor(row, 1), colour) << row;
        EXPECT_EQ(w.msf->cellBackColor(row, 8), colour) << row;
    }
}

TEST_F(StockPlaces, EveryWarehouseSideBySideAndOneWarehouse)
{
    frmsphwb w;
    w.chklbtotal->setChecked(false);
    w.cmbck->setEditText(QStringLiteral("所有仓库"));
    w.cmdref_Click();
    EXPECT_EQ(cells(w.msf, 0, 6),
              (QStringList{"主仓", "金额", "分仓", "金额", "合计数量", "合计金额", "箱装比率"}));
    EXPECT_EQ(cells(w.msf, 1, 6, 6), (QStringList{"15个", "75.00", "3个", "15.00", "18个", "90.00"}));
    // The warehouses give 15 + 19 = 34, yet the total column says 29: it also takes in the -5 of
    // A4, which stands in no warehouse. The amounts differ by its 10 in the same way, 154 against
    // 144.
    EXPECT_EQ(cells(w.msf, 5, 6, 6), (QStringList{"15", "75.00", "19", "79.00", "29", "144.00"}));
    w.cmbck->setEditText(QStringLiteral("分仓"));
    w.optdw.optdw0->setChecked(true);
    w.cmdref_Click();
    EXPECT_EQ(w.msf->textMatrix(0, 6), "分仓");
    EXPECT_EQ(column(w.msf, 6), (QStringList{"3个", "16斤", "", "", "19"}));
}

TEST_F(StockPlaces, NothingFoundSaysSo)
{
    frmsphwb w;
    w.txtspmc->setText(QStringLiteral("没有"));
    // The expected message has to be announced before the click that brings it up.
    ui.expectBox(QStringLiteral("找不到记录！"));
    w.cmdref_Click();
    EXPECT_EQ(w.msf->rows(), 1);
}

TEST_F(StockPlaces, GainAndLossPerGoodsWithTotals)
{
    frmpdykbgb w;
    set_period(&w, "2024年04月01日", "2024年04月12日");
    w.cmdref_Click();
    // A1 两个仓库的行合在一起：20 → 18（结束那天 10:00 也算）
    EXPECT_EQ(cells(w.msf, 1), (QStringList{"A1", "苹果", "大", "20个", "18个", "", "", "2个", "10.00", "1箱x12盒x10个"}));
    EXPECT_EQ(cells(w.msf, 2, 0, 9), (QStringList{"A2", "梨", "", "16斤", "18斤", "2斤", "8.00", "", ""}));
    EXPECT_EQ(cells(w.msf, 3), (QStringList{"A3", "枣", "", "6", "5", "", "", "1", "5.00", ""}));
    // Gains and losses are summed apart and not netted: 8.00 gained, and 10.00 + 5.00 = 15.00
    // lost. Quantities get no total.
    EXPECT_EQ(cells(w.msf, 4), (QStringList{"合 计", "", "", "", "", "", "8.00", "", "15.00", ""}));
    // 多单位：原库存量与盘点数量照存的各单位，差再拆
    w.optdw.optdw0->setChecked(true);
    w.cmdref_Click();
    // The stored units are added one by one and not carried over: 10 个 from 分仓 and 1 盒 from 主仓
    // read 1盒10个, not 2盒.
    EXPECT_EQ(cells(w.msf, 1, 3, 5), (QStringList{"1盒10个", "1盒8个", "", "", "2个"}));
    // 一个仓库
    w.optdw.optdw1->setChecked(true);
    w.cmbck->setEditText(QStringLiteral("主仓"));
    w.cmdref_Click();
    EXPECT_EQ(column(w.msf, 0), (QStringList{"A1", "A3", "合 计"}));
    // A counted item without any difference keeps its row, with the gain and loss columns blank.
    EXPECT_EQ(cells(w.msf, 1, 3, 6), (QStringList{"10个", "10个", "", "", "", ""}));
}

TEST_F(StockPlaces, GainAndLossRefusesBadDatesAndSaysWhenNothingWasCounted)
{
    frmpdykbgb w;
    ui.expectBox(QStringLiteral("请先输入需汇总的时间段。"));
    w.cmdref_Click();
    // Ending a day earlier drops batch 601, counted on 4-12 at 10:00, and A1 with it. Batches 602
    // and 603 of 4-11 stay.
    set_period(&w, "2024年04月01日", "2024年04月11日");
    w.cmdref_Click();
    EXPECT_EQ(column(w.msf, 0), (QStringList{"A2", "A3", "合 计"}));
    set_period(&w, "2024年06月01日", "2024年06月30日");
    ui.expectBox(QStringLiteral("无盘点记录。"));
    w.cmdref_Click();
    // The rows of the previous run must be gone as well, not just the message shown.
    EXPECT_EQ(w.msf->rows(), 1);
}
