#pragma once
// 毛利与采购报表测试的一套数据（2024 年 3 月为报表期间）。
// 商品 P1 苹果（个/盒/件，10 与 12）、P2 梨（斤）、P3 删除了的、P4 没有 [商品数量] 行、P5 卖出又全退回；
// 客户甲 K1、丁 K2；供应商乙 G1（类别 S1）、丙 G2（类别 S2，S1 的子类别）。
// 批发：101 销售（P1 两行、P2 一行，去零 10）、102 退货、103 作废、104 期初单（流水号 0）、四月的 105。
// 零售：小票 7 销售（P1、P2）、8 退货（P2）、9 与 10 是 P5 的销售与退货。
// 进货：201 进货、202 退货、203 调价、204 已付清（G2）、205 作废、206 期初单；付款、收款与去零记录。
// 各数在测试里按手算给出。
#include "data/lists_fixture.h"
#include "platform/grid/flexgrid.h"
#include "support/gridtext.h"
#include "reports/margin_sql.h"
#include "support/money.h"
#include <QLineEdit>

namespace margintest {

inline const margin::Period kMarch{QDate(2024, 3, 1), QDate(2024, 3, 31)};

// 报表窗口的期间设为 2024 年 3 月
template <class W>
void set_march(W* w)
{
    w->txtsj1->setText(QStringLiteral("2024年03月01日"));
    w->txtsj2->setText(QStringLiteral("2024年03月31日"));
}

struct MarginData : liststest::ListsTest {
    void SetUp() override;
    void TearDown() override;
    QString oldPattern;

    static void wholesale(int bh, const char* kh, int lsh, const char* rq, const char* je, const char* cb, const char* ql,
                          int th, const char* zt = "有效");
    static void wline(int bh, const char* sp, const char* ck, const char* qty, const char* price, const char* je,
                      const char* cb);
    static void retail(int djbh, const char* rq, const char* nr, const char* sp, const char* ck, const char* qty,
                       const char* price, const char* je, const char* cb, const char* hj, const char* hjcb);
    static void purchase(int bh, const char* gys, int lsh, const char* rq, const char* je, const char* yf, const char* ql,
                         const char* yingf, int th, const char* zt = "有效", const char* lx = "");
    static void pline(int bh, const char* sp, int c1, int c2, int c3, const char* qty, const char* price, const char* je);
};

} // namespace margintest
