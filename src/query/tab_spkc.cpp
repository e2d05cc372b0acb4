// 商品库存页：库存、比最低库存缺少的数量与最低库存，按最小单位或拆成三单位；可只列缺货的商品
#include "data/lists_lb.h"
#include "data/lookups.h"
#include "data/units.h"
#include "dialogs/frmgetsp.h"
#include "dialogs/frmsplb.h"
#include "query/frmfind.h"
#include "query/goods_units.h"
#include "query/query_tab.h"
#include "query/tabs.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <array>

namespace query {

// Lists stock per product next to its minimum and the amount it falls short. TabSpkc::statement
// turns the search controls into SQL through spkc_statement; fill then records the display options
// and column positions before the base fill runs, and row relies on them. For each record row gets
// the quantity texts from spkc_texts, and it drops the record when only short products are wanted
// and the shortage text is empty.
SpkcTexts spkc_texts(const GoodsUnits& g, bool split)
{
    SpkcTexts t;
    // 最低库存拆成三单位，减去库存（小单位不够时向大单位借）
    dao::Money m = g.minimum, m1, m2, m3;
    conv_dwsl(m, g.f1, g.f2, g.f3, m1, m2, m3);
    // g is const, so the subtraction works on copies and g.c1 to g.c3 still hold the real stock
    // for the text below. Afterwards m1 to m3 hold the difference instead of the minimum.
    dao::Money s1 = g.c1, s2 = g.c2, s3 = g.c3;
    calc_dwsl_ce(m1, m2, m3, g.f1, g.f2, g.f3, s1, s2, s3);
    // Folds the three-unit difference back into smallest units: with f1 = 10 and f2 = 5, a
    // difference of 3, 2 and 1 gives 3 + 20 + 50 = 73.
    dao::Money shortage = m1 + m2 * g.f1 + m3 * g.f1 * g.f2;
    // Stock at or above the minimum is no shortage: a minimum of 20 against a stock of 25 gives
    // -5, which becomes 0.
    if (shortage <= dao::Money()) shortage = dao::Money();
    if (split) {
        t.stock = make_dwsl(g.units, g.c1, g.c2, g.c3);
        // Tests the clamped total and not m1 to m3, which can still hold a surplus. The text has
        // to be empty here because row uses isEmpty to drop products that are not short.
        t.shortage = shortage.isZero() ? QString() : make_dwsl(g.units, m1, m2, m3);
        t.minimum = g.split(g.minimum);
    } else {
        t.stock = g.smallest(g.total());
        t.shortage = g.smallest(shortage);
        t.minimum = g.smallest(g.minimum);
    }
    return t;
}

namespace {

using report::Column;

class TabSpkc : public Tab {
public:
    explicit TabSpkc(frmfind* w) : Tab(w, QStringLiteral("商品库存"), QStringLiteral("商品库存查询清单")) {}

    QLineEdit *txtspkcspmc, *txtspkctxm, *txtspkcspbh;
    QComboBox* cmbspkclb;
    QCheckBox* chkspkcqssp;
    QRadioButton *optspkcdw0, *optspkcdw1;

protected:
    void build() override
    {
        txtspkcspmc = box("txtspkcspmc", QStringLiteral("商品名称："), 1050, 150, 2030);
        txtspkctxm = box("txtspkctxm", QStringLiteral("条 形 码："), 1050, 540, 2030);
        txtspkcspbh = box("txtspkcspbh", QStringLiteral("商品编号："), 1050, 930, 1700);
        auto* get = picker("cmdgetspbh_spkc", 2780, 930);
        cmbspkclb = combo("cmbspkclb", QStringLiteral("类    别："), 1050, 1320, 1700, true);
        auto* getlb = picker("cmdgetsplb_spkc", 2780, 1320);
        chkspkcqssp = platform::addControl<QCheckBox>(page, "chkspkcqssp", 4000, 150, 3200, 300);
        chkspkcqssp->setText(QStringLiteral("显示库存低于最低库存量的商品"));
        auto* frame = platform::addControl<QGroupBox>(page, "Frame1_4", 4000, 540, 3000, 800);
        optspkcdw0 = platform::addControl<QRadioButton>(frame, "optspkcdw0", 100, 150, 2800, 270);
        optspkcdw0->setText(QStringLiteral("数量显示（多单位）"));
        optspkcdw1 = platform::addControl<QRadioButton>(frame, "optspkcdw1", 100, 450, 2800, 270);
        optspkcdw1->setText(QStringLiteral("数量显示（最小单位）"));
        // Smallest unit is the starting choice. reset leaves both radio buttons alone, so the
        // user's choice survives a reset.
        optspkcdw1->setChecked(true);
        cmdfind = button("cmdspkcfind", QStringLiteral("查 询"), 7500, 150);
        cmdprn = button("cmdspkcprn", QStringLiteral("打印、导出为文件"), 7500, 930, 1800);
        place_grid("msfspkc", 1800);
        enable_marks();
        auto pick = [this] { frmgetsp::pick(w, QStringLiteral("商品库存查询")); };
        connect(get, &QToolButton::clicked, this, pick);
        on_double_click(txtspkcspbh, pick);
        connect(getlb, &QToolButton::clicked, this, [this] { frmsplb::pick(w, QStringLiteral("商品库存")); });
    }

    report::Columns columns() const override
    {
        // These thirteen columns must match the chain of cells in row one for one; adding or
        // moving a column means changing both, and left_aligned refers to them by position.
        return {Column::number(QStringLiteral("序号"), 600),         Column::text(QStringLiteral("商品编号"), 1200),
                Column::text(QStringLiteral("条形码"), 1400),        Column::text(QStringLiteral("商品名称"), 2800),
                Column::text(QStringLiteral("规格型号"), 900),       Column::text(QStringLiteral("类别"), 900),
                Column::number(QStringLiteral("库存数量"), 1200),    Column::number(QStringLiteral("缺少数量"), 1200),
                Column::number(QStringLiteral("最低库存量"), 1200),  Column::number(QStringLiteral("箱装比率"), 1400),
                Column::date(QStringLiteral("最后进货时间"), 1000),  Column::text(QStringLiteral("最后进货价"), 1000),
                Column::money(QStringLiteral("加权平均价"), 1000, false)};
    }
    QList<int> left_aligned() const override { return {0, 9}; }

    void reset() override
    {
        for (QLineEdit* e : {txtspkcspmc, txtspkctxm, txtspkcspbh}) e->clear();
        chkspkcqssp->setChecked(false);
        cmbspkclb->clear();
        // g_splb is counted from 1, so the loop runs up to and including count().
        for (int i = 1; i <= g_splb.count(); ++i) cmbspkclb->addItem(g_splb_mc(i));
        // Adding the first item to an empty combo box selects it. Without clearing the index and
        // the text, statement would read that category from currentText and filter by it after
        // each reset.
        cmbspkclb->setCurrentIndex(-1);
        cmbspkclb->setEditText(QString());
    }

    std::optional<Statement> statement() override
    {
        return spkc_statement({.spmc = txtspkcspmc->text(), .txm = txtspkctxm->text(), .spbh = txtspkcspbh->text(),
                               .lb = cmbspkclb->currentText(), .shortOnly = chkspkcqssp->isChecked()});
    }

    void fill(report::FillRun& run, dao::Recordset& rs) override
    {
        // 这次查询的选择与各列的位置只取一次，逐行按位置读
        split_ = optspkcdw0->isChecked();
        shortOnly_ = chkspkcqssp->isChecked();
        // The unit columns come after g.*, so their position depends on how many columns the
        // product table has and is looked up by name for each result.
        units_ = rs.fieldIndex(QStringLiteral("q_商品编号"));
        for (size_t k = 0; k < kColumns.size(); ++k) at_[k] = rs.fieldIndex(QString::fromUtf8(kColumns[k]));
        Tab::fill(run, rs);
    }

    std::optional<report::Row> row(const dao::Recordset& rs) override
    {
        const GoodsUnits g = goods_units(rs, units_);
        const SpkcTexts t = spkc_texts(g, split_);
        if (shortOnly_ && t.shortage.isEmpty()) return std::nullopt;
        // The number is taken only once the row is certain to be kept, so dropped products leave
        // no gaps in the sequence.
        const int n = next_number();
        const dao::Value last = field(rs, Zhjhsj);
        const QDate lastDay = last.isNull() ? QDate() : last.toDate();
        // A null, an invalid date and 1978-01-01 all count as no purchase date and give an empty
        // cell.
        const bool noDate = !lastDay.isValid() || lastDay == QDate(1978, 1, 1);
        report::Row r;
        r.number(dao::Money::fromInt(n), QString::number(n))
            .text(field(rs, Bh).toString())
            .text(field(rs, Txm).toString())
            .text(field(rs, Mc).toString())
            .text(field(rs, Gg).toString())
            .text(get_splbmc(field(rs, Lb).toString()))
            .text(t.stock)
            .text(t.shortage)
            .text(t.minimum)
            .text(packing_.of(g))
            .date(noDate ? QDate() : lastDay, noDate ? QString() : stored_time_text(last))
            .money(field(rs, Zhjhj).toMoney())
            .money(field(rs, Jqpjj).toMoney());
        return r;
    }

private:
    // 行里读的列
    enum Col { Bh, Txm, Mc, Gg, Lb, Zhjhsj, Zhjhj, Jqpjj, ColCount };
    // The names must stay in the order of enum Col, because fill stores each position under its
    // index here and field looks it up by the enum value.
    static constexpr std::array<const char*, ColCount> kColumns{"商品编号", "条形码", "商品名称", "规格型号", "类别",
                                                                "最后进货时间", "最后进货价", "加权平均价"};
    dao::Value field(const dao::Recordset& rs, Col c) const { return rs.field(at_[c]); }

    std::array<int, ColCount> at_{};
    int units_ = -1;
    bool split_ = false, shortOnly_ = false;
    PackingTexts packing_;
};

} // namespace

Statement spkc_statement(const SpkcFilter& f)
{
    Statement s;
    s.sql = QStringLiteral("SELECT g.*, ") + goods_units_columns() + QStringLiteral(" FROM [商品信息] g") +
            goods_units_join(QStringLiteral("g.[商品编号]"));
    s.where_like(QStringLiteral("g.[商品名称]"), f.spmc, true)
        .and_like(QStringLiteral("g.[条形码]"), f.txm, true)
        .and_like(QStringLiteral("g.[商品编号]"), f.spbh, true)
        .and_category(QStringLiteral("g.[类别]"), f.lb);
    // The SQL keeps products with a nonzero minimum and a smaller total: with conversions 10 and
    // 5, quantities 3, 2 and 1 make 73, which passes for a minimum of 80. row tests the computed
    // shortage again under the same option.
    if (f.shortOnly)
        s.add(QStringLiteral(" AND g.[商品编号] IN (SELECT [商品编号] FROM [商品数量] WHERE [最低库存1]<>0"
                             " AND ([数量1]+[数量2]*[单位1换算]+[数量3]*[单位1换算]*[单位2换算])<[最低库存1])"));
    s.add(QStringLiteral(" ORDER BY +g.[类别], g.[商品编号]"));   // "+"：读一遍再排，不按类别索引逐行回表
    return s;
}

std::unique_ptr<Tab> make_tab_spkc(frmfind* w) { return std::make_unique<TabSpkc>(w); }

} // namespace query
