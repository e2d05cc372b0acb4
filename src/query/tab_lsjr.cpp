// 零售页：前台的零售记录，每行带商品资料（没有时“找不到”），退货行浅红，最后一行是净数量与净金额
#include "common/numbers.h"
#include "data/units.h"
#include "dialogs/frmgetsp.h"
#include "platform/grid/flexgrid.h"
#include "query/frmfind.h"
#include "query/query_tab.h"
#include "query/tabs.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <array>

namespace query {

namespace {

using report::Column;

// Searches the retail records and lists them with a net total at the foot. statement() turns the
// input boxes into SQL through lsjr_statement; fill() clears the sums and looks up the column
// positions; row() then formats a record, added() books it into the sums and after_rows() writes
// them out. row() and added() read through at_, so they depend on fill() having run for the same
// recordset.
class TabLsjr : public Tab {
public:
    explicit TabLsjr(frmfind* w) : Tab(w, QStringLiteral("零售"), QStringLiteral("零售查询清单")) {}

    // Assigned in build(); reset() and statement() dereference them, so build() has to come first.
    QLineEdit *txtlsjrdjbh, *txtlsjrspbh, *txtlsjrspmc, *txtlsjrsj1, *txtlsjrsj2;
    QComboBox* cmblsjrywlx;

protected:
    void build() override
    {
        txtlsjrdjbh = box("txtlsjrdjbh", QStringLiteral("单据编号："), 1050, 150, 1700);
        txtlsjrspbh = box("txtlsjrspbh", QStringLiteral("商品编号："), 1050, 540, 1700);
        auto* get = picker("cmdgetspbh_lsjr", 2780, 540);
        txtlsjrspmc = box("txtlsjrspmc", QStringLiteral("商品名称："), 1050, 930, 2030);
        txtlsjrsj1 = date_box("txtlsjrsj1", "imglsjrsj1", QStringLiteral("时  间：从"), 4500, 150);
        txtlsjrsj2 = date_box("txtlsjrsj2", "imglsjrsj2", QStringLiteral("到"), 4500, 540);
        cmblsjrywlx = combo("cmblsjrywlx", QStringLiteral("业务类型："), 4500, 930, 1700, false);
        cmdfind = button("cmdlsjrfind", QStringLiteral("查 询"), 7000, 150);
        cmdprn = button("cmdlsjrprn", QStringLiteral("打印、导出为文件"), 7000, 930, 1800);
        place_grid("MSFLSJR", 1500);
        // Shared by the picker button and the double click on the code box, so both open the same
        // goods dialog.
        auto pick = [this] { frmgetsp::pick(w, QStringLiteral("零售记录查询")); };
        QObject::connect(get, &QToolButton::clicked, this, pick);
        on_double_click(txtlsjrspbh, pick);
    }

    report::Columns columns() const override
    {
        // row() appends its cells in exactly this order, and after_rows() counts on 数量 being
        // column 8 and 金额 column 9. Adding or moving a column means changing all three.
        return {Column::number(QStringLiteral("序号"), 600), Column::text(QStringLiteral("业务类型"), 900),
                Column::text(QStringLiteral("单据编号"), 1200), Column::text(QStringLiteral("商品编号"), 1200),
                Column::text(QStringLiteral("条形码"), 1400), Column::text(QStringLiteral("商品名称"), 4000),
                Column::text(QStringLiteral("规格型号"), 900), Column::money(QStringLiteral("单价"), 900, false),
                Column::number(QStringLiteral("数量"), 1200), Column::money(QStringLiteral("金额"), 1000, false),
                Column::text(QStringLiteral("工号"), 1000), Column::text(QStringLiteral("机器编号"), 1000),
                Column::date(QStringLiteral("时间"), 1800)};
    }
    // Column 0 is 序号, a number column that is to be left-aligned all the same.
    QList<int> left_aligned() const override { return {0}; }

    void reset() override
    {
        for (QLineEdit* e : {txtlsjrspmc, txtlsjrspbh, txtlsjrsj1, txtlsjrsj2, txtlsjrdjbh}) e->clear();
        cmblsjrywlx->clear();
        cmblsjrywlx->addItems({QStringLiteral("销售"), QStringLiteral("退货")});
        // Adding items to an empty combo box makes Qt select the first one, 销售. Going back to -1
        // leaves currentText() empty, so a fresh page does not filter by type.
        cmblsjrywlx->setCurrentIndex(-1);
    }

    std::optional<Statement> statement() override
    {
        return lsjr_statement({.spbh = txtlsjrspbh->text(), .ywlx = cmblsjrywlx->currentText(),
                               .djbh = txtlsjrdjbh->text(), .sj1 = txtlsjrsj1->text(), .sj2 = txtlsjrsj2->text(),
                               .spmc = txtlsjrspmc->text()});
    }

    void fill(report::FillRun& run, dao::Recordset& rs) override
    {
        // The sums are members and outlive a search; without this reset a second search would add
        // to the totals of the first. It has to happen before the base class starts adding rows.
        qty_ = {};
        amount_ = {};
        // Positions belong to one recordset, so they are looked up again for every search. Index k
        // stands for the same column in kColumns, at_ and Col.
        for (size_t k = 0; k < kColumns.size(); ++k) at_[k] = rs.fieldIndex(QString::fromUtf8(kColumns[k]));
        Tab::fill(run, rs);
    }

    std::optional<report::Row> row(const dao::Recordset& rs) override
    {
        const int n = next_number();
        report::Row r;
        r.number(dao::Money::fromInt(n), QString::number(n)).text(field(rs, Nr).toString())
            .text(djbh_text(field(rs, Djbh).toLong()));
        // The LEFT JOIN leaves g_商品编号 null when the goods record is gone. Both branches append
        // four cells (code, barcode, name, model); a different number would shift everything from
        // 单价 onwards.
        if (field(rs, Gbh).isNull()) {
            for (int k = 0; k < 4; ++k) r.text(QStringLiteral("找不到"));
        } else {
            for (Col c : {Gbh, Gtxm, Gmc, Ggg}) r.text(field(rs, c).toString());
        }
        // The units come from the retail record itself through r.*, not from the goods table, so
        // the quantity text can be built even when the goods are not found.
        const QStringList units{field(rs, Dw1).toString(), field(rs, Dw2).toString(), field(rs, Dw3).toString()};
        const dao::Value sj = field(rs, Sj);
        r.money(field(rs, Dj).toMoney())
            .text(make_dwsl(units, field(rs, Sl1).toMoney(), field(rs, Sl2).toMoney(), field(rs, Sl3).toMoney()))
            .money(stored_money(field(rs, Je)))
            .text(field(rs, Gh).toString())
            .text(field(rs, Jqbh).toString())
            .date(sj.toDate(), day_and_time(sj, field(rs, Sjtime)));
        return r;
    }

    void added(const dao::Recordset& rs) override
    {
        const QString nr = field(rs, Nr).toString();
        const dao::Money q = field(rs, Slxj).toMoney(), a = field(rs, Je).toMoney();
        const bool sale = nr == QStringLiteral("销售");
        // 销售 counts as plus and any other type as minus: a sale of 5 for 50 and a return of 2 for
        // 20 leave 3 and 30 in the total row.
        qty_ += sale ? q : -q;
        amount_ += sale ? a : -a;
        // Colours the last grid row, which relies on the record's row having just been appended
        // when this is called.
        if (nr == QStringLiteral("退货")) report::colour_row(msf, msf->rows() - 1, kReturnColour);
    }

    void after_rows() override
    {
        report::Row t;
        t.blank().text(QStringLiteral("合计"));
        // Column 0 is blank and column 1 holds 合计; six blanks fill columns 2 to 7, so the two sums
        // land in columns 8 and 9.
        for (int c = 2; c < 8; ++c) t.blank();
        t.number(qty_, dwsl_text(qty_)).money(amount_);
        add_total(t, report::kTotalColour);
    }

private:
    // 行里读的列：每次查询按名字找一次位置，逐行按位置读
    enum Col { Nr, Djbh, Gbh, Gtxm, Gmc, Ggg, Dw1, Dw2, Dw3, Dj, Sl1, Sl2, Sl3, Slxj, Je, Gh, Jqbh, Sj, Sjtime, ColCount };
    // The names must stand in the order of Col. A wrong order compiles and silently reads the
    // wrong field, and a name too few leaves a null pointer at the end.
    static constexpr std::array<const char*, ColCount> kColumns{
        "内容", "单据编号", "g_商品编号", "g_条形码", "g_商品名称", "g_规格型号", "单位1", "单位2", "单位3", "单价",
        "数量1", "数量2", "数量3", "数量小计", "金额", "工号", "机器编号", "时间", "时间time"};
    dao::Value field(const dao::Recordset& rs, Col c) const { return rs.field(at_[c]); }

    std::array<int, ColCount> at_{};
    dao::Money qty_, amount_;
};

} // namespace

Statement lsjr_statement(const LsjrFilter& f)
{
    Statement s;
    // r.* already brings a 商品编号, so the goods columns get a g_ prefix to stay distinct. The LEFT
    // JOIN keeps sales whose goods record no longer exists.
    s.sql = QStringLiteral("SELECT r.*, g.[商品编号] AS [g_商品编号], g.[条形码] AS [g_条形码], g.[商品名称] AS [g_商品名称], "
                           "g.[规格型号] AS [g_规格型号] FROM [零售记录] r LEFT JOIN [商品信息] g ON g.[商品编号]=r.[商品编号]");
    s.where_like(QStringLiteral("r.[商品编号]"), f.spbh, true)
        .and_equal(QStringLiteral("r.[内容]"), f.ywlx)
        .and_number(QStringLiteral("r.[单据编号]"), f.djbh)
        .and_days(QStringLiteral("r.[时间]"), f.sj1, f.sj2);
    // The name is looked up in the goods table, not in the sale. Once a name is given, records
    // without a goods record drop out, while an empty name keeps them.
    if (!f.spmc.isEmpty()) {
        s.add(QStringLiteral(" AND r.[商品编号] IN (SELECT [商品编号] FROM [商品信息] WHERE [商品名称] LIKE ? ESCAPE '\\')"));
        // Parameters are matched by position, so the value is pushed right after its question mark
        // is added and before anything else can add another.
        s.params.push_back(jet_like(f.spmc, true));
    }
    s.add(QStringLiteral(" ORDER BY r.[单据编号]"));
    return s;
}

std::unique_ptr<Tab> make_tab_lsjr(frmfind* w) { return std::make_unique<TabLsjr>(w); }

} // namespace query
