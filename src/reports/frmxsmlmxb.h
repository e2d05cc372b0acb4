/*
 * Declares the records for one document and for one product, the query that fills them and the
 * window that lists them. GoodsDocList owns the documents in a single vector, and each GoodsDocs
 * only views its stretch of it, so a view is valid only while the list lives and its vector is not
 * resized.
 */
#pragma once
// 销售毛利明细表 frmxsmlmxb：期间里每个商品的每张批发单与每张零售小票一行（数量、售价、单位成本、金额、
// 成本、毛利、毛利率），商品先有标题行、后有小计行，最后合计。退货单的数照存的正数显示，小计与合计里减去。
// 没有 [商品数量] 行的商品单位为空，照常列出。
#include "reportframe/report_window.h"
#include "reports/frmxsmlhzb.h"
#include <span>
#include <vector>

namespace margin {

struct MarginDoc {
    bool retail = false;
    QString kind;               // 销售 / 退货（零售为小票第一行的内容）
    QString date;               // 显示的日期（date_shown）
    QString customer;           // 客户编号（零售为空）
    qint64 number = 0;          // 批发单编号或小票号
    qint64 drlsh = 0, khlsh = 0;
    // Returns keep their stored sign here. Only margin() allows for the direction, so code that
    // adds up the other figures has to negate returns itself.
    dao::Money price, qty, amount, cost;
    bool isReturn() const { return kind == QStringLiteral("退货"); }
    // 退货：成本 − 金额
    dao::Money margin() const { return isReturn() ? cost - amount : amount - cost; }
};

struct GoodsDocs {
    QString code, name, unit;           // unit：单位1
    std::span<const MarginDoc> docs;    // 批发单按编号，再零售小票按号（在 GoodsDocList::docs 里）
};
// 只能移动：goods 的 docs 指着本身的 docs，复制出来的会指着原来的
struct GoodsDocList {
    std::vector<MarginDoc> docs;        // 各商品的单据按商品的次序接在一起，行按内存的次序走
    std::vector<GoodsDocs> goods;

    GoodsDocList() = default;
    // Moving a vector hands over its buffer, so the spans in goods still point at the right
    // documents.
    GoodsDocList(GoodsDocList&&) = default;
    GoodsDocList& operator=(GoodsDocList&&) = default;
    GoodsDocList(const GoodsDocList&) = delete;
    GoodsDocList& operator=(const GoodsDocList&) = delete;
};

// 期间里有单据的商品（删除的不算），按类别、商品编号
GoodsDocList goods_docs(dao::Database& db, const Period& p, const GoodsFilter& f);

} // namespace margin

class frmxsmlmxb : public report::ReportWindow {
    Q_OBJECT
public:
    explicit frmxsmlmxb(QWidget* parent = nullptr);
    margin::GoodsBoxes goods;
    QComboBox* cmbck;

protected:
    report::Columns grid_columns() const override;
    void fill(report::FillRun& run) override;
};
