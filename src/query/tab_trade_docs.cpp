// 批发单页与进货单页（一对双胞胎）：单据头一行一张，作废单据浅红字，最后一行是有效单据四个金额的和；
// 行可标记；查看单据只读打开单据窗口；更改备注只改这一张单据的 [备注]
#include "common/combo.h"
#include "common/numbers.h"
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "data/lists_yg.h"
#include "data/lists_ywy.h"
#include "data/lookups.h"
#include "dialogs/frmgetgys.h"
#include "dialogs/frmgetkh.h"
#include "documents/documents_windows.h"
#include "platform/dao/convention.h"
#include "platform/grid/flexgrid.h"
#include "platform/numformat.h"
#include "platform/ui/inputbox_answer.h"
#include "platform/ui/prompt.h"
#include "platform/window/alive.h"
#include "query/frmfind.h"
#include "query/query_tab.h"
#include "query/tabs.h"
#include "data/db.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace query {

namespace {

using report::Column;

// 一边的表、字段与页上的名称
struct DocSide {
    // Names are stored without brackets; f adds them when a statement is built.
    const char* table;
    const char* key;            // 单据编号
    const char* partner;        // 客户编号、供应商编号
    const char* lsh;            // 客户流水号、供应商流水号
    const char* term;           // 收款期限、付款期限
    const char* paid;           // 已收款、已付款
    const char* due;            // 应收款、应付款
    // code is handed to where_code with the partner text typed by the user, while name works the
    // other way and turns the stored partner code into the text shown in row.
    QString (*code)(const QString&);
    const QString& (*name)(const QString&);
};

const DocSide kSalesDocs{"批发总表", "批发单编号", "客户编号", "客户流水号", "收款期限", "已收款", "应收款",
                         get_khbh, get_khmc};
const DocSide kPurchaseDocs{"进货总表", "进货单编号", "供应商编号", "供应商流水号", "付款期限", "已付款", "应付款",
                            get_gysbh, get_gysmc};

const DocSide& doc_side_of(Side s) { return s == Side::Sales ? kSalesDocs : kPurchaseDocs; }

// Wraps a fixed table or field name for SQL, so 批发总表 becomes [批发总表]. It is meant for the constants
// in DocSide; values typed by the user go through the Statement calls or bound parameters.
QString f(const char* name) { return QLatin1Char('[') + QString::fromUtf8(name) + QLatin1Char(']'); }

// 语句选出的列的位置（doc_statement 按这个次序选）
enum DocField { kKey, kPartner, kLsh, kDrlsh, kDate, kTerm, kGh, kJqbh, kHjje, kPaid, kQl, kDue, kTh, kZt, kBz, kYwy };

// One class serves both pages, with side_ choosing titles, control names, the extra sales fields
// and the DocSide constants. row builds the cells of a document, added colours or sums the row
// once it is in the grid, and after_rows writes the totals. The grid also serves as the source for
// later actions: view and change_remark read the document number back from its key column.
class TabDocs : public Tab {
public:
    TabDocs(frmfind* w, Side side)
        : Tab(w, side == Side::Sales ? QStringLiteral("批发单") : QStringLiteral("进货单"),
              side == Side::Sales ? QStringLiteral("批发单查询清单") : QStringLiteral("进货单查询清单")),
          side_(side), d_(doc_side_of(side))
    {
    }

    // cmbywy and txtdjbh exist on the sales page only and stay null on the purchase page, so each
    // use has to be guarded by sales().
    QComboBox *cmbpartner, *cmbzdr, *cmbywy = nullptr;
    QLineEdit *txtlsh, *txtdrlsh, *txtsj1, *txtsj2, *txtdjbh = nullptr;
    QLineEdit* txtpartnercode;
    QCheckBox *chkyxdj, *chkzfdj, *chkzckd, *chkthkd;
    QPushButton *cmdckdj, *cmdchgbz;

protected:
    bool sales() const { return side_ == Side::Sales; }
    // 控件名：批发单页 pfd、进货单页 jhd，客户 kh、供应商 gys
    QByteArray n(const char* pattern) const
    {
        // %p and %k are replaced by side: "txt%p%kbh" becomes txtpfdkhbh for sales and txtjhdgysbh
        // for purchases. Callers use constData() on the temporary result, which is valid only
        // until the end of that full expression.
        return QString::fromLatin1(pattern)
            .replace(QLatin1String("%p"), sales() ? QLatin1String("pfd") : QLatin1String("jhd"))
            .replace(QLatin1String("%k"), sales() ? QLatin1String("kh") : QLatin1String("gys"))
            .toLatin1();
    }
    // The sales page has the extra 业务员 column at 14, which pushes the remark to 15 and the
    // document number to 16; on the purchase page they are 14 and 15. A change in columns() must
    // be carried over here.
    int key_col() const { return sales() ? 16 : 15; }
    int remark_col() const { return key_col() - 1; }

    void build() override
    {
        cmbpartner = combo(n("cmb%p%k").constData(), sales() ? QStringLiteral("客 户：") : QStringLiteral("供应商："), 1400, 150,
                           2300, true, 1300);
        auto* get = picker(n("cmdget%k_%p").constData(), 3730, 150);
        // Holds the partner code beside the visible name. When it is not empty, doc_statement
        // filters by this exact code and ignores the text in cmbpartner.
        txtpartnercode = code_box(n("txt%p%kbh").constData(), cmbpartner);
        txtlsh = box(n("txt%p%klsh").constData(), sales() ? QStringLiteral("客户流水号：") : QStringLiteral("供应商流水号："), 1400,
                     540, 1700, 1300);
        txtdrlsh = box(n("txt%pdrlsh").constData(), QStringLiteral("当日流水号："), 1400, 930, 1700, 1300);
        txtsj1 = date_box(n("txt%psj1").constData(), n("img%psj1").constData(), QStringLiteral("日 期：从"), 5100, 150);
        txtsj2 = date_box(n("txt%psj2").constData(), n("img%psj2").constData(), QStringLiteral("到"), 5100, 540);
        cmbzdr = combo(n("cmb%pzdr").constData(), QStringLiteral("制单人："), 5100, 930, 1700, true);
        if (sales()) {
            txtdjbh = box("txtpfd_djbh", QStringLiteral("单据编号："), 1400, 1320, 1700, 1300);
            cmbywy = combo("txtpfd_ywy", QStringLiteral("业务员："), 5100, 1320, 1700, true);
        }
        label(QStringLiteral("单据状态："), 100, 1740, 1300);
        auto check = [this](const char* pattern, const QString& text, int left) {
            auto* c = platform::addControl<QCheckBox>(page, n(pattern).constData(), left, 1740, 1200, 300);
            c->setText(text);
            return c;
        };
        chkyxdj = check("chk%pyxdj", QStringLiteral("有效单据"), 1400);
        chkzfdj = check("chk%pzfdj", QStringLiteral("作废单据"), 2650);
        chkzckd = check("chk%pzckd", QStringLiteral("正常开单"), 3900);
        chkthkd = check("chk%pthkd", QStringLiteral("退货开单"), 5150);
        cmdfind = button(n("cmd%pfind").constData(), QStringLiteral("查 询"), 7700, 150, 1300);
        cmdckdj = button(n("cmd%pckdj").constData(), QStringLiteral("查看单据"), 7700, 540, 1300);
        cmdchgbz = button(n("cmd%p_chgbz").constData(), QStringLiteral("更改备注"), 7700, 930, 1300);
        cmdprn = button(n("cmd%pprn").constData(), QStringLiteral("打印、导出为文件"), 7700, 1320, 1800);
        place_grid(n("msf%p").constData(), 2250);
        enable_marks();
        bind_cmb_auto(cmbpartner);
        connect(get, &QToolButton::clicked, this, [this] {
            if (sales()) frmgetkh::pick(w, QStringLiteral("批发单查询"));
            else frmgetgys::pick(w, QStringLiteral("进货单查询"));
        });
        connect(cmdckdj, &QPushButton::clicked, this, [this] { view(); });
        connect(msf, &platform::FlexGrid::doubleClicked, this, [this] { view(); });
        connect(cmdchgbz, &QPushButton::clicked, this, [this] { change_remark(); });
    }

    report::Columns columns() const override
    {
        report::Columns c{Column::number(QStringLiteral("序号"), 650),
                          Column::text(sales() ? QStringLiteral("客户") : QStringLiteral("供应商"), 3000),
                          Column::number(QStringLiteral("流水号"), 1000),
                          Column::number(QStringLiteral("当日流水号"), 1000),
                          Column::money(QStringLiteral("合计金额"), 1000, false),
                          Column::money(sales() ? QStringLiteral("实收款") : QStringLiteral("实付款"), 1000, false),
                          Column::money(sales() ? QStringLiteral("去零金额") : QStringLiteral("去零"), 1000, false),
                          Column::money(sales() ? QStringLiteral("应收款") : QStringLiteral("应付款"), 1000, false),
                          Column::text(sales() ? QStringLiteral("收款期限") : QStringLiteral("付款期限"), 1200),
                          Column::text(QStringLiteral("日期"), 1200),
                          Column::text(QStringLiteral("制单人"), 800),
                          Column::text(QStringLiteral("机号"), 800),
                          Column::text(QStringLiteral("开单"), 800),
                          Column::text(QStringLiteral("状态"), 800)};
        if (sales()) c << Column::text(QStringLiteral("业务员"), 800);
        c << Column::text(QStringLiteral("备注"), 1000) << Column::number(QStringLiteral("单据编号"), 1000);
        return c;
    }
    // The two serial numbers and the document number are numeric columns but are shown
    // left-aligned like text.
    QList<int> left_aligned() const override { return {2, 3, key_col()}; }
    QString none_message() const override { return {}; }

    void reset() override
    {
        if (sales()) refill(cmbpartner, g_khxx.count(), g_kh_mc);
        else refill(cmbpartner, g_gysxx.count(), g_gys_mc);
        refill(cmbzdr, g_ygxx.count(), g_yg_gh);
        for (QLineEdit* e : {txtlsh, txtdrlsh, txtsj1, txtsj2}) e->clear();
        // With all four boxes ticked, doc_statement adds no condition on status or returns, so a
        // reset page lists every kind of document.
        for (QCheckBox* c : {chkyxdj, chkzfdj, chkzckd, chkthkd}) c->setChecked(true);
        if (sales()) {
            txtdjbh->clear();
            refill(cmbywy, g_ywyxx.count(), g_ywy_mc);
        }
    }

    std::optional<Statement> statement() override
    {
        const TradeDocFilter f{.partner = cmbpartner->currentText(), .partnerCode = txtpartnercode->text(), .lsh = txtlsh->text(), .drlsh = txtdrlsh->text(),
                    .sj1 = txtsj1->text(), .sj2 = txtsj2->text(), .valid = chkyxdj->isChecked(),
                    .invalid = chkzfdj->isChecked(), .sale = chkzckd->isChecked(), .ret = chkthkd->isChecked(),
                    .zdr = cmbzdr->currentText(),
                    .djbh = sales() ? txtdjbh->text() : QString(),
                    .ywy = sales() ? cmbywy->currentText() : QString()};
        return doc_statement(side_, f);
    }

    void fill(report::FillRun& run, dao::Recordset& rs) override
    {
        // The sums must be cleared before the base fill, because added accumulates into them and a
        // second query would otherwise start from the first one's totals.
        for (dao::Money& s : sums_) s = {};
        Tab::fill(run, rs);
    }

    std::optional<report::Row> row(const dao::Recordset& rs) override
    {
        const int n = next_number();
        auto serial = [&](report::Row& r, DocField field) {
            const dao::Value v = rs.field(field);
            // A missing serial number becomes a blank cell, since converting the null would show a
            // number the document does not have.
            if (v.isNull()) r.blank();
            else r.number(dao::Money::fromInt(v.toLong()), djbh_text(v.toLong()));
        };
        auto text = [&](DocField field) { return rs.field(field).toString(); };
        report::Row r;
        r.number(dao::Money::fromInt(n), QString::number(n)).text(d_.name(text(kPartner)));
        serial(r, kLsh);
        serial(r, kDrlsh);
        // These four amounts land in columns 4 to 7, where added reads them back and after_rows
        // places their totals. Moving them means changing all three places.
        for (DocField a : {kHjje, kPaid, kQl, kDue}) r.money(stored_money(rs.field(a)));
        r.text(stored_time_text(rs.field(kTerm)))
            .text(stored_time_text(rs.field(kDate)))
            .text(text(kGh))
            .text(text(kJqbh))
            .text(rs.field(kTh).toLong() == 1 ? QStringLiteral("退货") : QStringLiteral("正常"))
            .text(text(kZt));
        if (sales()) r.text(get_ywymc(text(kYwy)));
        // The key is written as plain digits, unlike the serial numbers, which go through
        // djbh_text. document_number later parses this cell to find the document again.
        const qint64 no = rs.field(kKey).toLong();
        r.text(text(kBz)).number(dao::Money::fromInt(no), QString::number(no));
        return r;
    }

    void added(const dao::Recordset& rs) override
    {
        // The row just added is taken to be the last one in the grid, so this must run before
        // another row or the total is appended.
        const int last = msf->rows() - 1;
        if (rs.field(kZt).toString() == QStringLiteral("作废")) {
            // Colouring starts at column 1, so the sequence number keeps its normal colour. The
            // return below also keeps void documents out of the totals: valid 100, void 50 and
            // valid 30 sum to 130.
            for (int c = 1; c < msf->cols(); ++c) msf->setCellForeColor(last, c, kVoidColour);
            return;
        }
        // The amounts come from the grid cells at columns 4 to 7, in the order 合计金额, paid, 去零,
        // due.
        for (int i = 0; i < 4; ++i) sums_[i] += msf->cellMoney(last, 4 + i);
    }

    // 合计行：有效单据四个金额的和（进货单固定两位小数）
    void after_rows() override
    {
        report::Row t;
        // Columns 0 to 3 are blank, the sums fill 4 to 7 and the loop below blanks the rest, so
        // the total row has one cell per column: 4 + 4 + 9 on the sales page and 4 + 4 + 8 on the
        // purchase page.
        for (int c = 0; c < 4; ++c) t.blank();
        for (const dao::Money& s : sums_) {
            if (sales()) t.money(s);
            else t.number(s, platform::formatNumber(s, QStringLiteral("0.00")));
        }
        for (int c = 8; c < msf->cols(); ++c) t.blank();
        add_total(t, QColor());
    }

private:
    std::optional<int> document_row() const { return report::data_row(msf, fixed_, key_col()); }
    qint64 document_number(int row) const { return qint64(platform::leadingNumber(msf->textMatrix(row, key_col()))); }

    void view()
    {
        // While a query is filling the grid, its rows are still changing, so no document is opened
        // from it.
        if (w->filling()) return;
        const auto r = document_row();
        if (!r) return;
        msf->setCol(key_col());
        const long no = long(document_number(*r));
        if (sales()) show_pfd(no, w->txtdqgh->text());
        else show_jhd(no, w->txtdqgh->text());
    }

    // 格里显示着第 no 号单据的数据行；没有时 0
    int shown_row(qint64 no) const
    {
        // The total row has a blank key cell, so the trim test keeps it from being compared as a
        // document number.
        for (int r = msf->fixedRows(); r < msf->rows(); ++r)
            if (!fixed_.isFixed(r) && !msf->textMatrix(r, key_col()).trimmed().isEmpty() && document_number(r) == no) return r;
        return 0;
    }

    // 取消时、问的时候窗口被关掉了不改；单据已不在时提示，格里留着原来的备注。改的是问的那一张（按单号），
    // 改好后写进格里现在显示它的那一行（问的时候格可能重新列过）
    void change_remark()
    {
        if (w->filling()) return;
        const auto r = document_row();
        if (!r) return;
        const qint64 no = document_number(*r);
        std::optional<QString> answer;
        const auto ask = [&] {
            // The box starts with the present remark. Cancelling gives no value, whereas an empty
            // answer is a real value and clears the remark.
            answer = ui::inputbox_answer(QStringLiteral("更改备注"), QStringLiteral("更改备注"), msf->textMatrix(*r, remark_col()));
            return answer.has_value();
        };
        if (!platform::agreedWhileOpen(msf, ask)) return;
        // The result has three cases: no value means the write failed and the method stops, 0
        // means no record has this number, and any other count means the remark was stored.
        const auto changed = set_doc_remark(side_, no, *answer);
        if (!changed) return;
        if (*changed == 0) {
            ui::msgbox(QStringLiteral("找不到第 %1 号单据，它可能已被删除，备注没有更改。").arg(djbh_text(no)),
                       ui::vbOKOnly | ui::vbExclamation, QStringLiteral("提示"));
            return;
        }
        // If a new listing no longer contains the document, shown_row gives 0 and the grid stays
        // as it is, although the database has been updated.
        if (const int shown = shown_row(no)) msf->setTextMatrix(shown, remark_col(), *answer);
    }

    const Side side_;
    // Refers to kSalesDocs or kPurchaseDocs, which last as long as the program.
    const DocSide& d_;
    dao::Money sums_[4];
};

} // namespace

Statement doc_statement(Side side, const TradeDocFilter& flt)
{
    const DocSide& d = doc_side_of(side);
    Statement s;
    // The order of these fields must equal enum DocField, since row and added read by position.
    // 业务员 comes last, so leaving it out for purchases shifts nothing, and kYwy may be read on the
    // sales side only.
    s.sql = QStringLiteral("SELECT %1, %2, %3, [当日流水号], [日期], %4, [工号], [机器编号], [合计金额], %5, [去零], %6, "
                           "[退货], [状态], [备注]%7 FROM %8")
                .arg(f(d.key), f(d.partner), f(d.lsh), f(d.term), f(d.paid), f(d.due),
                     side == Side::Sales ? QStringLiteral(", [业务员]") : QString(), f(d.table));
    // A known code is matched directly; otherwise the typed name is resolved through d.code.
    // Either branch comes first because everything after it is appended as an AND condition.
    if (flt.partnerCode.isEmpty()) s.where_code(f(d.partner), flt.partner, d.code);
    else s.where_equal(f(d.partner), flt.partnerCode);
    s.and_positive(f(d.lsh), flt.lsh)
        .and_positive(QStringLiteral("[当日流水号]"), flt.drlsh)
        .and_days(QStringLiteral("[日期]"), flt.sj1, flt.sj2);
    // Each unticked box excludes its own kind. Unticking only 有效单据 adds [状态]<>'有效' and leaves the
    // void ones; unticking both status boxes leaves neither kind.
    if (!flt.valid) s.add(QStringLiteral(" AND [状态]<>'有效'"));
    if (!flt.invalid) s.add(QStringLiteral(" AND [状态]<>'作废'"));
    // 退货 is 0 for normal documents and 1 for returns, so an unticked box removes the matching
    // value.
    if (!flt.sale) s.add(QStringLiteral(" AND [退货]<>0"));
    if (!flt.ret) s.add(QStringLiteral(" AND [退货]<>1"));
    s.and_equal(QStringLiteral("[工号]"), flt.zdr);
    if (side == Side::Sales) {
        s.and_number(f(d.key), flt.djbh);
        if (!flt.ywy.isEmpty()) {
            s.add(QStringLiteral(" AND [业务员]=?"));
            // The value must be added right after its question mark, because parameters are bound
            // in the order in which they appear in the SQL.
            s.params.push_back(get_ywybh(flt.ywy));
        }
    }
    s.add(QStringLiteral(" ORDER BY ") + f(d.key));
    return s;
}

std::optional<int> set_doc_remark(Side side, qint64 number, const QString& remark)
{
    const DocSide& d = doc_side_of(side);
    int changed = 0;
    const bool ok = dao::guarded(dao::Writes, [&] {
        // Only the table and field names are put into the text; remark and number are bound in
        // that order. The assigned count reaches the caller, who uses 0 to detect a document that
        // no longer exists.
        changed = openMain().execute(QStringLiteral("UPDATE %1 SET [备注]=? WHERE %2=?").arg(f(d.table), f(d.key)),
                                     {remark, number});
    });
    // A failed write is reported as no value, which keeps it distinct from an update that matched
    // nothing.
    if (!ok) return std::nullopt;
    return changed;
}

std::unique_ptr<Tab> make_tab_pfd(frmfind* w) { return std::make_unique<TabDocs>(w, Side::Sales); }
std::unique_ptr<Tab> make_tab_jhd(frmfind* w) { return std::make_unique<TabDocs>(w, Side::Purchase); }

} // namespace query
