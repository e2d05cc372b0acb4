// 档案页：商品的价格、库存（全部仓库或一个仓库，多单位或最小单位）、最低库存与包装；行可标记，
// 标记的行（或全部行）打印标价签；一行打开商品档案
#include "data/lists_ck.h"
#include "data/lists_lb.h"
#include "data/lookups.h"
#include "dialogs/frmgetsp.h"
#include "dialogs/frmsplb.h"
#include "common/combo.h"
#include "common/partnercheck.h"
#include "platform/grid/flexgrid.h"
#include "platform/numformat.h"
#include "platform/ui/prompt.h"
#include "query/frmfind.h"
#include "query/goods_units.h"
#include "query/price_labels.h"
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

namespace {

using report::Column;

class TabDa : public Tab {
public:
    explicit TabDa(frmfind* w) : Tab(w, QStringLiteral("档案"), QStringLiteral("档案查询清单")) {}

    QLineEdit *txtspmc, *txttxm, *txtspbh, *txtggxh, *txtsj1, *txtsj2;
    QComboBox *cmblb, *cmbck;
    QCheckBox *chkbjd, *chkkcslzero;
    QRadioButton *optdw0, *optdw1;
    QPushButton *cmdspxq, *cmdprn_bjq;

protected:
    void build() override
    {
        txtspmc = box("txtspmc", QStringLiteral("商品名称："), 1050, 150, 2030);
        txttxm = box("txttxm", QStringLiteral("条 形 码："), 1050, 540, 2030);
        txtspbh = box("txtspbh", QStringLiteral("商品编号："), 1050, 930, 1700);
        auto* get = picker("cmdgetspbh_da", 2780, 930);
        cmblb = combo("cmblb", QStringLiteral("类    别："), 1050, 1320, 1700, true);
        auto* getlb = picker("cmdgetsplb_da", 2780, 1320);
        txtggxh = box("txtggxh", QStringLiteral("规格型号："), 1050, 1710, 2030);
        cmbck = combo("cmbck", QStringLiteral("仓  库："), 4500, 150, 1700, true);
        txtsj1 = date_box("txtsj1", "imgsj1", QStringLiteral("最后进货时间：从"), 5100, 540, 1500);
        txtsj2 = date_box("txtsj2", "imgsj2", QStringLiteral("到"), 5100, 930, 1500);
        chkbjd = platform::addControl<QCheckBox>(page, "chkbjd", 3600, 1320, 2600, 300);
        chkbjd->setText(QStringLiteral("查询结果显示在表格末尾"));
        chkkcslzero = platform::addControl<QCheckBox>(page, "chkkcslzero", 3600, 1710, 2000, 300);
        chkkcslzero->setText(QStringLiteral("包括库存=0"));
        auto* frame = platform::addControl<QGroupBox>(page, "Frame1_0", 6300, 1320, 1500, 780);
        optdw0 = platform::addControl<QRadioButton>(frame, "optdw0", 100, 120, 1300, 270);
        optdw0->setText(QStringLiteral("多单位"));
        optdw1 = platform::addControl<QRadioButton>(frame, "optdw1", 100, 420, 1300, 270);
        optdw1->setText(QStringLiteral("最小单位"));
        optdw1->setChecked(true);
        cmdfind = button("cmdfind", QStringLiteral("查 询"), 8200, 150);
        cmdspxq = button("cmdspxq", QStringLiteral("商品详情"), 8200, 540);
        cmdprn = button("cmddaprn", QStringLiteral("打印、导出为文件"), 8200, 930, 1800);
        cmdprn_bjq = button("cmdprn_bjq", QStringLiteral("打印标价签"), 8200, 1320, 1800);
        place_grid("msfda", 2200);
        enable_marks();
        bind_cmb_auto(cmblb);
        bind_cmb_auto(cmbck);
        auto pick = [this] { frmgetsp::pick(w, QStringLiteral("档案查询")); };
        connect(get, &QToolButton::clicked, this, pick);
        on_double_click(txtspbh, pick);
        connect(getlb, &QToolButton::clicked, this, [this] { frmsplb::pick(w, QStringLiteral("档案查询")); });
        connect(cmdspxq, &QPushButton::clicked, this, [this] { detail(); });
        connect(msf, &platform::FlexGrid::doubleClicked, this, [this] { detail(); });
        connect(msf, &platform::FlexGrid::keyPress, this, [this](int key) {
            if (key == 13) detail();
        });
        connect(cmdprn_bjq, &QPushButton::clicked, this, [this] { labels(); });
    }

    report::Columns columns() const override
    {
        return {Column::number(QStringLiteral("序号"), 600),       Column::text(QStringLiteral("商品编号"), 1200),
                Column::text(QStringLiteral("商品名称"), 2800),    Column::text(QStringLiteral("规格型号"), 900),
                Column::text(QStringLiteral("类别"), 800),         Column::money(QStringLiteral("批发价"), 800, false),
                Column::money(QStringLiteral("批发价2"), 800, false), Column::money(QStringLiteral("批发价3"), 800, false),
                Column::money(QStringLiteral("零售价"), 800, false), Column::money(QStringLiteral("进货价"), 800, false),
                Column::number(QStringLiteral("库存数量"), 1500),  Column::number(QStringLiteral("最低库存"), 1200),
                Column::text(QStringLiteral("箱装(比率)"), 1300),  Column::text(QStringLiteral("条形码"), 1400),
                Column::text(QStringLiteral("货架号"), 800),       Column::money(QStringLiteral("最后进货价"), 1000, false),
                Column::date(QStringLiteral("最后进货时间"), 1800), Column::text(QStringLiteral("业务员"), 1000),
                Column::money(QStringLiteral("加权平均价"), 1000, false), Column::date(QStringLiteral("最后变更时间"), 1800)};
    }
    QList<int> left_aligned() const override { return {0, 15, 16, 19}; }
    bool append_mode() const override { return chkbjd->isChecked(); }

    void reset() override
    {
        for (QLineEdit* e : {txtspmc, txttxm, txtspbh, txtggxh}) e->clear();
        cmblb->clear();
        for (int i = 1; i <= g_splb.count(); ++i) cmblb->addItem(g_splb_mc(i));
        cmbck->clear();
        for (int i = 1; i <= g_ckxx.count(); ++i) cmbck->addItem(g_ck_mc(i));
        for (QComboBox* c : {cmblb, cmbck}) {
            c->setCurrentIndex(-1);
            c->setEditText(QString());
        }
        chkkcslzero->setChecked(true);
    }

    std::optional<Statement> statement() override
    {
        // 仓库资料里没有的仓库不查（不然列出全部商品，库存一格空着）
        const QString typed = cmbck->currentText();
        if (!typed.isEmpty() && !g_ckxx.findTyped(&Ck::mc, typed)) {
            refuse_not_on_file(cmbck, QStringLiteral("仓库"), typed);
            return std::nullopt;
        }
        if (append_mode()) clear_marks();
        return da_statement({.spmc = txtspmc->text(), .txm = txttxm->text(), .spbh = txtspbh->text(),
                             .lb = cmblb->currentText(), .ggxh = txtggxh->text(), .sj1 = txtsj1->text(),
                             .sj2 = txtsj2->text(), .ck = typed});
    }

    void fill(report::FillRun& run, dao::Recordset& rs) override
    {
        // 这次查询的选择与各列的位置只取一次，逐行按位置读
        warehouse_ = !cmbck->currentText().isEmpty();
        split_ = optdw0->isChecked();
        zeros_ = chkkcslzero->isChecked();
        units_ = rs.fieldIndex(QStringLiteral("q_商品编号"));
        for (size_t k = 0; k < kColumns.size(); ++k)
            at_[k] = k < size_t(K1) || warehouse_ ? rs.fieldIndex(QString::fromUtf8(kColumns[k])) : -1;
        Tab::fill(run, rs);
    }

    std::optional<report::Row> row(const dao::Recordset& rs) override
    {
        GoodsUnits g = goods_units(rs, units_);
        if (warehouse_) {   // 这个仓库的数量（行里别处不用全部仓库的数量）
            g.c1 = field(rs, K1).toMoney();
            g.c2 = field(rs, K2).toMoney();
            g.c3 = field(rs, K3).toMoney();
        }
        const QString stock = !g.present ? QString() : split_ ? g.split(g.total()) : g.smallest(g.total());
        if (!zeros_ && platform::leadingNumber(stock) == 0) return std::nullopt;
        const QString minimum = !g.present ? QString() : split_ ? g.split(g.minimum) : g.smallest(g.minimum);
        auto price = [&](Col c) { return stored_money(field(rs, c)); };
        auto date = [&](Col c, report::Row& r) {
            const dao::Value v = field(rs, c);
            r.date(v.isNull() ? QDate() : v.toDate(), stored_time_text(v));
        };
        const int n = next_number();
        report::Row r;
        r.number(dao::Money::fromInt(n), QString::number(n))
            .text(field(rs, Bh).toString())
            .text(field(rs, Mc).toString())
            .text(field(rs, Gg).toString())
            .text(get_splbmc(field(rs, Lb).toString()))
            .money(price(Pf1)).money(price(Pf2)).money(price(Pf3)).money(price(Ls1)).money(price(Jh1))
            .text(stock)
            .text(minimum)
            .text(packing_.of(g))
            .text(field(rs, Txm).toString())
            .text(field(rs, Hjh).toString())
            .money(field(rs, Zhjhj).toMoney());
        date(Zhjhsj, r);
        r.text(get_ywymc(field(rs, Ywy).toString())).money(field(rs, Jqpjj).toMoney());
        date(Zhbgsj, r);
        return r;
    }

    void added(const dao::Recordset& rs) override
    {
        if (field(rs, Sy).toLong() == 1) msf->setCellBackColor(msf->rows() - 1, 0, kInUseColour);
    }

    void after_find() override
    {
        if (msf->rows() == 1) msf->setRows(2);   // 一行也没列出时留一个空行
    }

private:
    void detail()
    {
        if (w->filling()) return;
        const int r = msf->row();
        if (r < 1 || r >= msf->rows()) return;
        msf->setCol(1);
        open_goods(msf->textMatrix(r, 1));
    }

    void labels()
    {
        if (w->filling()) return;
        const int answer = ui::msgbox(QStringLiteral("您现在确认要开始打印商品的价格标签吗?\r\r是：打印表格中的所有行\r\r"
                                                     "否：打印表格中的选择行\r\r取消：不打印"),
                                      ui::vbYesNoCancel, QStringLiteral("提示"));
        if (answer == ui::vbCancel) return;
        QList<LabelRow> rows;
        for (int r = 1; r < msf->rows(); ++r)
            if (answer == ui::vbYes || msf->cellBackColor(r, 1) == kMarkColour)
                rows << LabelRow{int(platform::leadingNumber(msf->textMatrix(r, 0))), msf->textMatrix(r, 1)};
        fr_prn_bjq(true, false, rows);
    }

    // 行里读的列（仓库的三个计数只在选了仓库时有）
    enum Col { Bh, Mc, Gg, Lb, Pf1, Pf2, Pf3, Ls1, Jh1, Txm, Hjh, Zhjhj, Zhjhsj, Ywy, Jqpjj, Zhbgsj, Sy, K1, K2, K3, ColCount };
    static constexpr std::array<const char*, ColCount> kColumns{
        "商品编号", "商品名称", "规格型号", "类别", "q_批发价1", "q_批发价2", "q_批发价3", "q_零售价1", "q_进货价1", "条形码",
        "货架号", "最后进货价", "最后进货时间", "业务员", "加权平均价", "最后变更时间", "使用", "k_数量1", "k_数量2", "k_数量3"};
    dao::Value field(const dao::Recordset& rs, Col c) const { return rs.field(at_[c]); }

    std::array<int, ColCount> at_{};
    int units_ = -1;
    bool warehouse_ = false, split_ = false, zeros_ = true;
    PackingTexts packing_;
};

} // namespace

Statement da_statement(const DaFilter& f)
{
    Statement s;
    s.sql = QStringLiteral("SELECT g.*, ") + goods_units_columns() +
            QStringLiteral(", q.[批发价1] AS [q_批发价1], q.[批发价2] AS [q_批发价2], q.[批发价3] AS [q_批发价3], "
                           "q.[零售价1] AS [q_零售价1], q.[进货价1] AS [q_进货价1]");
    if (!f.ck.isEmpty())
        s.sql += QStringLiteral(", k.[数量1] AS [k_数量1], k.[数量2] AS [k_数量2], k.[数量3] AS [k_数量3]");
    s.sql += QStringLiteral(" FROM [商品信息] g") + goods_units_join(QStringLiteral("g.[商品编号]"));
    if (!f.ck.isEmpty()) {
        s.sql += QStringLiteral(" LEFT JOIN [kv仓库] k ON k.[商品编号]=g.[商品编号] AND k.[仓库]=?");
        s.params.push_back(f.ck);
    }
    s.where_like(QStringLiteral("g.[商品名称]"), f.spmc, true)
        .and_like(QStringLiteral("g.[条形码]"), f.txm, true)
        .and_like(QStringLiteral("g.[商品编号]"), f.spbh, true)
        .and_category(QStringLiteral("g.[类别]"), f.lb)
        .and_like(QStringLiteral("g.[规格型号]"), f.ggxh, true)
        .and_instants(QStringLiteral("g.[最后进货时间]"), f.sj1, f.sj2)
        .add(QStringLiteral(" ORDER BY +g.[类别], g.[商品编号]"));   // "+"：读一遍再排，不按类别索引逐行回表
    return s;
}

std::unique_ptr<Tab> make_tab_da(frmfind* w) { return std::make_unique<TabDa>(w); }

} // namespace query
