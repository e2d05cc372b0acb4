// 转仓页：一张转仓单一行（单据头取它的第一行），查看单据打开转仓单窗口
#include "common/numbers.h"
#include "documents/frmzcd.h"
#include "platform/grid/flexgrid.h"
#include "platform/numformat.h"
#include "platform/window/registry.h"
#include "query/frmfind.h"
#include "query/query_tab.h"
#include "query/tabs.h"
#include <QLineEdit>
#include <QPushButton>

namespace query {

namespace {

using report::Column;

// Lists transfer documents one per row and opens the selected one in its own window. statement
// passes the number and date range to zcjr_statement, whose SQL reduces the several stored lines
// of a document to one record, and row turns that record into cells. view later reads the document
// number back from column 1 of the grid, so columns, row and view must agree on that position.
class TabZcjr : public Tab {
public:
    explicit TabZcjr(frmfind* w) : Tab(w, QStringLiteral("转仓"), QStringLiteral("转仓单查询清单")) {}

    QLineEdit *txtzcjrdjbh, *txtzcjrsj1, *txtzcjrsj2;
    QPushButton* cmdzcjrckdj;

protected:
    void build() override
    {
        txtzcjrdjbh = box("txtzcjrdjbh", QStringLiteral("单据编号："), 1050, 150, 1700);
        txtzcjrsj1 = date_box("txtzcjrsj1", "imgzcjrsj1", QStringLiteral("时间：从"), 4500, 150);
        txtzcjrsj2 = date_box("txtzcjrsj2", "imgzcjrsj2", QStringLiteral("到"), 4500, 540);
        cmdfind = button("cmdzcjrfind", QStringLiteral("查 询"), 7000, 150);
        cmdzcjrckdj = button("cmdzcjrckdj", QStringLiteral("查看单据"), 7000, 540);
        cmdprn = button("cmdzcjrprn", QStringLiteral("打印、导出为文件"), 8100, 540, 1800);
        place_grid("msfzcd", 1200);
        connect(cmdzcjrckdj, &QPushButton::clicked, this, [this] { view(); });
        connect(msf, &platform::FlexGrid::doubleClicked, this, [this] { view(); });
    }

    report::Columns columns() const override
    {
        return {Column::number(QStringLiteral("序号"), 750), Column::number(QStringLiteral("单据编号"), 2100),
                Column::text(QStringLiteral("开单人"), 1200), Column::date(QStringLiteral("时间"), 2100),
                Column::text(QStringLiteral("机器编号"), 1000), Column::number(QStringLiteral("备注"), 3000)};
    }
    QList<int> left_aligned() const override { return {1, 3, 5}; }
    QString none_message() const override { return {}; }

    void reset() override
    {
        for (QLineEdit* e : {txtzcjrdjbh, txtzcjrsj1, txtzcjrsj2}) e->clear();
    }

    std::optional<Statement> statement() override
    {
        return zcjr_statement({.djbh = txtzcjrdjbh->text(), .sj1 = txtzcjrsj1->text(), .sj2 = txtzcjrsj2->text()});
    }

    std::optional<report::Row> row(const dao::Recordset& rs) override
    {
        const int n = next_number();
        const qint64 djbh = rs.field(QStringLiteral("转仓单编号")).toLong();
        // The time is kept as a Value so that a null can be told apart: the cell then gets an
        // empty date, while the text shown comes from stored_time_text.
        const dao::Value sj = rs.field(QStringLiteral("时间"));
        report::Row r;
        r.number(dao::Money::fromInt(n), QString::number(n))
            .number(dao::Money::fromInt(djbh), djbh_text(djbh))
            .text(rs.field(QStringLiteral("工号")).toString())
            .date(sj.isNull() ? QDate() : sj.toDate(), stored_time_text(sj))
            .text(rs.field(QStringLiteral("机器编号")).toString())
            .text(rs.field(QStringLiteral("备注")).toString());
        return r;
    }

private:
    void view()
    {
        if (w->filling()) return;
        const int r = msf->row();
        // Row 0 holds the headings, and the current row can lie outside the grid when nothing is
        // listed; both cases end here without opening a window.
        if (r < 1 || r >= msf->rows()) return;
        msf->setCol(1);
        // row wrote this cell with djbh_text, so the number is parsed from the displayed text.
        const long no = long(platform::leadingNumber(msf->textMatrix(r, 1)));
        const QString gh = w->txtdqgh->text();
        // The number and the operator text are captured by value, so the callback does not depend
        // on this tab or its grid. The cast skips the setup if the window is of another type.
        platform::openWindow(QStringLiteral("frmzcd"), platform::Raise::Yes, [no, gh](QWidget* v) {
            if (auto* z = qobject_cast<frmzcd*>(v)) {
                z->msf_load(no);
                z->txtdqgh->setText(gh);
            }
        });
    }
};

} // namespace

Statement zcjr_statement(const ZcjrFilter& f)
{
    // 一张单据的几行单据头相同：取符合条件的最小 id 那一行
    Statement inner;
    inner.sql = QStringLiteral("SELECT min([id]) FROM [转仓单]");
    // No warehouse is being searched for; the call comes first because the conditions after it are
    // and_ calls that extend an existing one.
    inner.where_like(QStringLiteral("[仓库]"), QString(), false)
        .and_number(QStringLiteral("[转仓单编号]"), f.djbh)
        .and_days(QStringLiteral("[时间]"), f.sj1, f.sj2)
        .add(QStringLiteral(" GROUP BY [转仓单编号]"));
    // The search conditions apply inside the inner query, before grouping. If document 3 has lines
    // with id 7, 8 and 9 and all match, only id 7 reaches the outer query, which then reads the
    // header fields from that line.
    Statement s;
    s.sql = QStringLiteral("SELECT [转仓单编号], [工号], [时间], [机器编号], [备注] FROM [转仓单] WHERE [id] IN (") +
            inner.sql + QStringLiteral(") ORDER BY [转仓单编号]");
    // The inner SQL is embedded with its placeholders and the outer text adds none, so the inner
    // parameters fit unchanged. Leaving out this copy would leave those placeholders without
    // values.
    s.params = inner.params;
    return s;
}

std::unique_ptr<Tab> make_tab_zcjr(frmfind* w) { return std::make_unique<TabZcjr>(w); }

} // namespace query
