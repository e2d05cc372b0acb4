/*
 * Implements the page shared by receipts and payments, with the differences read from a
 * LedgerKind. The partner option decides which names the combo box offers; statement() gathers the
 * boxes and ledger_statement() turns them into SQL. row() formats a record into ten cells, and
 * view_source() later reads two of them back to open the document behind the row. Column positions
 * are therefore shared knowledge between columns(), grid_init(), row() and view_source().
 */
#include "query/ledger_tab.h"
#include "common/combo.h"
#include "common/numbers.h"
#include "dialogs/frmgetgys.h"
#include "dialogs/frmgetkh.h"
#include "dialogs/frmgetwldw.h"
#include "platform/grid/flexgrid.h"
#include "platform/numformat.h"
#include "platform/window/controls.h"
#include "query/frmfind.h"
#include "query/query_tab.h"
#include "query/source_doc.h"
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace query {

namespace {

using report::Column;

// Keeps a reference to the LedgerKind, so that object must outlive the page. The base class is
// initialised from the parameter k because k_ is not yet bound at that point.
class LedgerTab : public Tab {
public:
    LedgerTab(const LedgerKind& k, frmfind* w)
        : Tab(w, QString::fromUtf8(k.caption), k.printTitle), k_(k)
    {
    }

protected:
    void build() override
    {
        auto name = [this](const char* pattern) { return QString::fromUtf8(pattern).arg(QLatin1String(k_.tag)).toUtf8(); };
        label(QStringLiteral("单位名称："), 150, 150);
        const char* kinds[] = {"opt%1_kh", "opt%1_gys", "opt%1_wldw"};
        const QString captions[] = {QStringLiteral("客户"), QStringLiteral("供应商"), QStringLiteral("其它往来单位")};
        // 选项按文字的宽度排开，“其它往来单位”在日期的标签之前结束
        const int lefts[] = {1050, 1900, 2950}, widths[] = {800, 1000, 1450};
        auto* group = new QButtonGroup(page);
        for (int i = 0; i < 3; ++i) {
            opts_[i] = platform::addControl<QRadioButton>(page, name(kinds[i]).constData(), lefts[i], 150, widths[i], 300);
            opts_[i]->setText(captions[i]);
            // The button ids 0, 1 and 2 follow the order of PartnerKind, as does the opts_ array
            // that kind() and reset() index.
            group->addButton(opts_[i], i);
            // A change of option fires toggled twice, once for the button going off and once for
            // the one going on; acting only on the latter loads the list once.
            connect(opts_[i], &QRadioButton::toggled, this, [this](bool on) {
                if (on) load_names();
            });
        }
        cmbdw_ = combo(name("cmb%1dw").constData(), QString(), 1050, 540, 2700, true);
        bind_cmb_auto(cmbdw_);
        dwbh_ = code_box(name("txt%1dwbh").constData(), cmbdw_);
        auto* get = picker(k_.pickerName, 3780, 540);
        connect(get, &QToolButton::clicked, this, [this] { pick(); });
        sj1_ = date_box(name("txt%1sj1").constData(), name("img%1sj1").constData(), k_.dateTitle + QStringLiteral("：从"),
                        5700, 150, 1200);
        sj2_ = date_box(name("txt%1sj2").constData(), name("img%1sj2").constData(), QStringLiteral("到"), 5700, 540, 1200);
        cmdfind = button(name("cmd%1find").constData(), QStringLiteral("查 询"), 8000, 150);
        auto* view = button(name("cmd%1ckdj").constData(), QStringLiteral("查看单据"), 8000, 540);
        cmdprn = button(name("cmd%1prn").constData(), QStringLiteral("打印、导出为文件"), 9100, 540, 1800);
        place_grid(name("msf%1").constData(), k_.gridTop);
        connect(view, &QPushButton::clicked, this, [this] { view_source(); });
    }

    report::Columns columns() const override
    {
        // Positions are used elsewhere: column 2 (单据号) and column 9 (备注) by view_source(), column
        // 8 (the date) by grid_init(). Inserting a column means adjusting those and the cells in
        // row().
        return {Column::number(QStringLiteral("序号"), 700),
                Column::number(k_.numberField, 1200),
                Column::number(QStringLiteral("单据号"), k_.djhWidth),
                Column::text(QStringLiteral("单位名称"), 1500),
                Column::money(k_.amountField, 1500, false),
                Column::text(k_.accountTitle, 1500),
                Column::text(QStringLiteral("单据类型"), 1500),
                Column::text(QStringLiteral("经手人"), 1500),
                Column::date(k_.dateTitle, 1500),
                Column::text(QStringLiteral("备注"), 2500)};
    }
    QList<int> left_aligned() const override { return {0, 1, 2}; }

    void grid_init() override
    {
        Tab::grid_init();
        // Set after the base call so that the base's column setup cannot override the centred
        // date.
        msf->setColAlignment(8, platform::flexAlignCenterTop);
    }

    void reset() override
    {
        // setChecked() on a button that is already checked emits no signal, so the names are
        // loaded directly in that case. Otherwise the toggled handler loads them.
        QRadioButton* first = opts_[int(k_.initialKind)];
        if (first->isChecked()) load_names();
        else first->setChecked(true);
        sj1_->clear();
        sj2_->clear();
    }

    std::optional<Statement> statement() override
    {
        return ledger_statement(k_, {.kind = kind(), .dw = cmbdw_->currentText(), .sj1 = sj1_->text(), .sj2 = sj2_->text(),
                                 .dwbh = dwbh_->text()});
    }

    std::optional<report::Row> row(const dao::Recordset& rs) override
    {
        const int n = next_number();
        const qint64 no = rs.field(k_.numberField).toLong();
        const dao::Value je = rs.field(k_.amountField);
        const dao::Value rq = rs.field(QStringLiteral("日期"));
        const QString djlx = rs.field(QStringLiteral("单据类型")).toString();
        const QString dwbh = rs.field(QStringLiteral("单位编号")).toString();
        report::Row r;
        r.number(dao::Money::fromInt(n), QString::number(n))
            .number(dao::Money::fromInt(no), djbh_text(no))
            .text(rs.field(QStringLiteral("单据号")).toString())
            .text(partner_name(rs.field(QStringLiteral("单位类型")).toString(), dwbh, k_.noKindName(dwbh, djlx)))
            .money(je.isNull() ? std::nullopt : std::optional(je.toMoney()))
            .text(rs.field(QStringLiteral("银行帐户")).toString())
            .text(djlx)
            .text(rs.field(QStringLiteral("经手人")).toString())
            .date(rq.isNull() ? QDate() : rq.toDate(), stored_time_text(rq))
            .text(rs.field(QStringLiteral("备注")).toString());
        return r;
    }

private:
    PartnerKind kind() const
    {
        // With neither the second nor the third option checked the result is 0, Customer.
        const int i = opts_[1]->isChecked() ? 1 : opts_[2]->isChecked() ? 2 : 0;
        return PartnerKind(i);
    }

    void load_names()
    {
        cmbdw_->clear();
        cmbdw_->addItems(partner_names(kind()));
        // Filling an empty combo box makes Qt select its first entry. Without clearing both the
        // index and the edit text, that name would become a filter the user never chose, since
        // statement() reads currentText().
        cmbdw_->setCurrentIndex(-1);
        cmbdw_->clearEditText();
    }

    void pick()
    {
        if (w->filling()) return;
        switch (kind()) {
        case PartnerKind::Customer: frmgetkh::pick(w, k_.pickContext); break;
        case PartnerKind::Supplier: frmgetgys::pick(w, k_.pickContext); break;
        case PartnerKind::Other: frmgetwldw::pick(w, k_.pickContext); break;
        }
    }

    // 当前行的来源单据：备注开头的种类词与单据号开头的数
    void view_source()
    {
        // Events still run during a fill, so the grid may be changing; the request is dropped
        // rather than queued.
        if (w->filling()) return;
        const auto r = report::data_row(msf, fixed_, 1);
        if (!r) return;
        // Both values come from displayed text: the 备注 cell gives the kind of document, the
        // leading digits of the 单据号 cell its number.
        open_source(source_kind(msf->textMatrix(*r, 9)), long(platform::leadingNumber(msf->textMatrix(*r, 2))),
                    w->txtdqgh->text());
    }

    const LedgerKind& k_;
    QRadioButton* opts_[3] = {};
    QComboBox* cmbdw_ = nullptr;
    QLineEdit *sj1_ = nullptr, *sj2_ = nullptr, *dwbh_ = nullptr;
};

} // namespace

// Picks exactly one partner condition, in order of priority: a code from a drill, then no
// restriction beyond a non-Null code, then the code looked up from the name. With dwbh "K01" and a
// name in dw, the name is ignored. The later conditions extend this WHERE clause, so the partner
// condition must come first.
Statement ledger_statement(const LedgerKind& k, const LedgerFilter& f)
{
    Statement s;
    s.sql = QStringLiteral("SELECT * FROM [%1]").arg(k.table);
    if (!f.dwbh.isEmpty()) s.where_equal(QStringLiteral("[单位编号]"), f.dwbh);
    else if (f.dw.isEmpty()) s.where_like(QStringLiteral("[单位编号]"), QString(), false);
    else s.where_equal(QStringLiteral("[单位编号]"), partner_code(f.kind, f.dw));
    s.and_days(QStringLiteral("[日期]"), f.sj1, f.sj2);
    if (k.skipOpening) {
        s.add(QStringLiteral(" AND [单据类型]<>?"));
        // Pushed right after its placeholder and after and_days(), because parameters bind by
        // position.
        s.params.push_back(QStringLiteral("现金银行期初建帐"));
    }
    s.add(QStringLiteral(" ORDER BY [%1]").arg(k.numberField));
    return s;
}

std::unique_ptr<Tab> make_ledger_tab(const LedgerKind& k, frmfind* w) { return std::make_unique<LedgerTab>(k, w); }

} // namespace query
