// 盘点页：盘点记录，每行带商品资料、单位与包装（商品不在时这些格空，照样列出）
#include "common/numbers.h"
#include "data/lists_ck.h"
#include "data/units.h"
#include "dialogs/frmgetsp.h"
#include "query/frmfind.h"
#include "query/goods_units.h"
#include "query/query_tab.h"
#include "query/tabs.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace query {

namespace {

using report::Column;

// Lists stocktaking records with their goods data, units and packing. statement() passes the five
// inputs to pdjr_statement, whose aliases and unit columns row() reads back by name. Nothing is
// summed, so the base class fill is used unchanged and the page keeps no state between rows.
class TabPdjr : public Tab {
public:
    explicit TabPdjr(frmfind* w) : Tab(w, QStringLiteral("盘点"), QStringLiteral("盘点记录查询清单")) {}

    QComboBox* cmbpdjrck;
    QLineEdit *txtpdjrpdpc, *txtpdjrtxm, *txtpdjrspbh, *txtpdjrspmc;

protected:
    void build() override
    {
        cmbpdjrck = combo("cmbpdjrck", QStringLiteral("盘点仓库："), 1050, 150, 1700, true);
        txtpdjrpdpc = box("txtpdjrpdpc", QStringLiteral("盘点批次："), 1050, 540, 1700);
        txtpdjrtxm = box("txtpdjrtxm", QStringLiteral("条 形 码："), 4500, 150, 1700);
        txtpdjrspbh = box("txtpdjrspbh", QStringLiteral("商品编号："), 4500, 540, 1700);
        auto* get = picker("cmdgetspbh_pdjr", 6230, 540);
        txtpdjrspmc = box("txtpdjrspmc", QStringLiteral("商品名称："), 4500, 930, 2030);
        cmdfind = button("cmdpdjrfind", QStringLiteral("查 询"), 7000, 150);
        cmdprn = button("cmdpdjrprn", QStringLiteral("打印、导出为文件"), 7000, 930, 1800);
        place_grid("msfpdjr", 1500);
        // Shared by the picker button and the double click on the code box.
        auto pick = [this] { frmgetsp::pick(w, QStringLiteral("盘点记录查询")); };
        connect(get, &QToolButton::clicked, this, pick);
        on_double_click(txtpdjrspbh, pick);
    }

    report::Columns columns() const override
    {
        // Fourteen columns, filled by position in row(); left_aligned() also refers to them by
        // index, so a moved column has to be followed in both places.
        return {Column::number(QStringLiteral("序号"), 750),       Column::number(QStringLiteral("盘点批次"), 900),
                Column::text(QStringLiteral("仓库"), 1200),        Column::text(QStringLiteral("商品编号"), 1200),
                Column::text(QStringLiteral("商品名称"), 3500),    Column::text(QStringLiteral("规格型号"), 1300),
                Column::number(QStringLiteral("盘点前数量"), 1300), Column::number(QStringLiteral("盘点数"), 1300),
                Column::text(QStringLiteral("盘点方式"), 900),     Column::date(QStringLiteral("盘点时间"), 1800),
                Column::text(QStringLiteral("货架号"), 1200),      Column::text(QStringLiteral("箱装(比率)"), 1200),
                Column::text(QStringLiteral("机器编号"), 1000),    Column::number(QStringLiteral("备注"), 1200)};
    }
    // Indexes 1, 9 and 13 are 盘点批次, 盘点时间 and 备注.
    QList<int> left_aligned() const override { return {1, 9, 13}; }
    QString none_message() const override { return QStringLiteral("找不到盘点记录！"); }

    void reset() override
    {
        cmbpdjrck->clear();
        // The warehouse list counts from 1, so the loop runs up to and including count().
        for (int i = 1; i <= g_ckxx.count(); ++i) cmbpdjrck->addItem(g_ck_mc(i));
        // Adding to an empty combo box selects its first entry, so the selection and the edit text
        // are both cleared; otherwise a fresh page would filter by the first warehouse.
        cmbpdjrck->setCurrentIndex(-1);
        cmbpdjrck->setEditText(QString());
        for (QLineEdit* e : {txtpdjrspmc, txtpdjrspbh, txtpdjrtxm, txtpdjrpdpc}) e->clear();
    }

    std::optional<Statement> statement() override
    {
        return pdjr_statement({.ck = cmbpdjrck->currentText(), .pdpc = txtpdjrpdpc->text(), .txm = txtpdjrtxm->text(),
                               .spbh = txtpdjrspbh->text(), .spmc = txtpdjrspmc->text()});
    }

    std::optional<report::Row> row(const dao::Recordset& rs) override
    {
        const int n = next_number();
        const qint64 pc = rs.field(QStringLiteral("盘点编号")).toLong();
        const GoodsUnits g = goods_units(rs);
        // Builds one quantity text from three fields that share a prefix: 盘点前数量 reads 盘点前数量1,
        // 盘点前数量2 and 盘点前数量3, one per unit. Used for the count before and the count found, so both
        // are written in the same units.
        auto counts = [&](const char* prefix) {
            const QString p = QString::fromUtf8(prefix);
            return make_dwsl(g.units, rs.field(p + '1').toMoney(), rs.field(p + '2').toMoney(), rs.field(p + '3').toMoney());
        };
        const dao::Value sj = rs.field(QStringLiteral("盘点时间"));
        report::Row r;
        r.number(dao::Money::fromInt(n), QString::number(n))
            .number(dao::Money::fromInt(pc), djbh_text(pc))
            .text(rs.field(QStringLiteral("仓库")).toString())
            .text(rs.field(QStringLiteral("商品编号")).toString())
            .text(rs.field(QStringLiteral("g_商品名称")).toString())
            .text(rs.field(QStringLiteral("g_规格型号")).toString())
            .text(counts("盘点前数量"))
            .text(counts("盘点数量"))
            .text(rs.field(QStringLiteral("盘点方式")).toString())
            .date(sj.isNull() ? QDate() : sj.toDate(), stored_time_text(sj))
            .text(rs.field(QStringLiteral("g_货架号")).toString())
            .text(g.packing())
            .text(rs.field(QStringLiteral("机器编号")).toString())
            .text(rs.field(QStringLiteral("商品备注")).toString());
        return r;
    }
};

} // namespace

// Builds the stocktaking query. Warehouse and batch are tested on the record itself, barcode, code
// and name on the goods table through a subquery.
Statement pdjr_statement(const PdjrFilter& f)
{
    Statement s;
    s.sql = QStringLiteral("SELECT p.*, g.[商品名称] AS [g_商品名称], g.[规格型号] AS [g_规格型号], g.[货架号] AS [g_货架号], ") +
            goods_units_columns() +
            QStringLiteral(" FROM [盘点记录表] p LEFT JOIN [商品信息] g ON g.[商品编号]=p.[商品编号]") +
            goods_units_join(QStringLiteral("p.[商品编号]"));
    s.where_like(QStringLiteral("p.[仓库]"), f.ck, false).and_number(QStringLiteral("p.[盘点编号]"), f.pdpc);
    // Without a goods condition the subquery is left out, so records whose goods no longer exist
    // stay in the list; any one of the three conditions removes them.
    if (!f.txm.isEmpty() || !f.spmc.isEmpty() || !f.spbh.isEmpty()) {
        Statement goods;
        goods.sql = QStringLiteral("SELECT [商品编号] FROM [商品信息]");
        // The name is matched by pattern, barcode and code must be equal.
        goods.where_like(QStringLiteral("[商品名称]"), f.spmc, true)
            .and_equal(QStringLiteral("[条形码]"), f.txm)
            .and_equal(QStringLiteral("[商品编号]"), f.spbh);
        s.add(QStringLiteral(" AND p.[商品编号] IN (") + goods.sql + QStringLiteral(")"));
        // The question marks of the subquery follow those of the outer conditions, so its values
        // are appended after them: warehouse, batch, name, barcode, code.
        s.params.insert(s.params.end(), goods.params.begin(), goods.params.end());
    }
    // Within a batch the id decides, which gives records of the same batch a fixed order.
    s.add(QStringLiteral(" ORDER BY p.[盘点编号], p.[id]"));
    return s;
}

std::unique_ptr<Tab> make_tab_pdjr(frmfind* w) { return std::make_unique<TabPdjr>(w); }

} // namespace query
