#pragma once
// 库存报表测试的一套数据，报表期间 2024-04-03 到 2024-04-30，各数在测试里按手算给出。
// 仓库 主仓、分仓；类别 水果 C1（子类别 进口 C11）、杂货 C2。
// 商品 A1 苹果（个/盒/箱，10、12，C1）、A2 梨（斤，C11）、A3 枣（没有 [商品数量] 行，C2）、A4 桃（只，换算为 Null，C2）。
// 一月结过帐（月结存 A1 主仓 70 个 350 元），二、三月没有结帐；一月二十五日又补了一笔 −1（结帐后改的，
// 所以从头算的期初比从月结存算的少 1 个 5 元）。A1 的动态：1-05 +100、1-20 −30、1-25 −1、2-10 +50、3-01 −20、
// 4-02 +10（期初到此）；期间里 4-03 08:00 进货 12、4-05 批发 5、4-06 10:00 零售 2、4-10 09:00 转仓 10（主仓→分仓，
// 单上两行 6 与 4）、4-12 10:00 盘点批次 601（分仓 10→8，主仓一行不变）、4-15 获赠 3、4-16 借出 −4、4-20 存货调价单
// 数量 0 金额 5、4-30 23:00 赠送 −1；5-01 进货 100 在期间外。
// A2：3-15 进货 20（分仓），4-08 零售 4，4-09 一笔数量为空、金额 2 的动态；盘点批次 602（4-11，16→18，成本价 8）。
// A3：4-04 进货 6；盘点批次 603（4-11，6→5，成本价 −5）。盘点批次各有它们的库存动态。
#include "data/lists_fixture.h"
#include "platform/grid/flexgrid.h"
#include "support/gridtext.h"
#include "support/money.h"
#include <QLineEdit>

namespace stocktest {

inline const QDate kFrom(2024, 4, 3), kTo(2024, 4, 30);

// 窗口的两个日期框写上期间
template <class W>
void set_period(W* w, const char* from = "2024年04月03日", const char* to = "2024年04月30日")
{
    w->txtsj1->setText(QString::fromUtf8(from));
    w->txtsj2->setText(QString::fromUtf8(to));
}

struct StockData : liststest::ListsTest {
    void SetUp() override;
    void TearDown() override;
    QString oldPattern;
    int oldCost = 0;

    static void journal(const char* date, const char* sp, const char* ck, const char* qty, const char* je,
                        const char* kind);
    // 一月的月结存连同 [结帐月份] 一起去掉
    static void drop_closing();
};

} // namespace stocktest
