// 出入金页：前台的出入金记录，最后一行是出金与入金的和
#include "common/numbers.h"
#include "platform/grid/flexgrid.h"
#include "query/frmfind.h"
#include "query/query_tab.h"
#include "query/tabs.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace query {

namespace {

using report::Column;

class TabCrjjr : public Tab {
public:
    explicit TabCrjjr(frmfind* w) : Tab(w, QStringLiteral("出入金"), QStringLiteral("出入金记录查询清单")) {}

    QComboBox* cmbcrjjrlx;
    QLineEdit *txtcrjjrdjbh, *txtcrjjrsj1, *txtcrjjrsj2;

protected:
    void build() override
    {
        cmbcrjjrlx = combo("cmbcrjjrlx", QStringLiteral("类   型："), 1050, 150, 1700, false);
        txtcrjjrdjbh = box("txtcrjjrdjbh", QStringLiteral("单据编号："), 1050, 540, 1700);
        txtcrjjrsj1 = date_box("txtcrjjrsj1", "imgcrjjrsj1", QStringLiteral("时 间：从"), 4500, 150);
        txtcrjjrsj2 = date_box("txtcrjjrsj2", "imgcrjjrsj2", QStringLiteral("到"), 4500, 540);
        cmdfind = button("cmdcrjjrfind", QStringLiteral("查 询"), 7000, 150);
        cmdprn = button("cmdcrjjrprn", QStringLiteral("打印、导出为文件"), 7000, 930, 1800);
        place_grid("msfcrjjr", 1500);
    }

    report::Columns columns() const override
    {
        return {Column::number(QStringLiteral("序号"), 750), Column::number(QStringLiteral("单据编号"), 1500),
                Column::text(QStringLiteral("类型"), 1200), Column::money(QStringLiteral("出金"), 1000),
                Column::money(QStringLiteral("入金"), 1000), Column::text(QStringLiteral("工号"), 1200),
                Column::date(QStringLiteral("时间"), 2100), Column::text(QStringLiteral("机器编号"), 1200)};
    }
    QList<int> left_aligned() const override { return {0, 1}; }

    void reset() override
    {
        txtcrjjrdjbh->clear();
        cmbcrjjrlx->clear();
        cmbcrjjrlx->addItems({QStringLiteral("入金"), QStringLiteral("出金"), QStringLiteral("销售"),
                              QStringLiteral("退货"), QStringLiteral("系统入金")});
        cmbcrjjrlx->setCurrentIndex(-1);
        txtcrjjrsj1->clear();
        txtcrjjrsj2->clear();
    }

    std::optional<Statement> statement() override
    {
        return crjjr_statement({.lx = cmbcrjjrlx->currentText(), .djbh = txtcrjjrdjbh->text(),
                                .sj1 = txtcrjjrsj1->text(), .sj2 = txtcrjjrsj2->text()});
    }

    std::optional<report::Row> row(const dao::Recordset& rs) override
    {
        const int n = next_number();
        const qint64 djbh = rs.field(QStringLiteral("单据编号")).toLong();
        auto amount = [&](const char* f) { return stored_money(rs.field(QString::fromUtf8(f))); };
        report::Row r;
        r.number(dao::Money::fromInt(n), QString::number(n))
            .number(dao::Money::fromInt(djbh), djbh_text(djbh))
            .text(rs.field(QStringLiteral("内容")).toString())
            .money(amount("出金"))
            .money(amount("入金"))
            .text(rs.field(QStringLiteral("工号")).toString())
            .date(rs.field(QStringLiteral("时间")).toDate(),
                  day_and_time(rs.field(QStringLiteral("时间")), rs.field(QStringLiteral("时间time"))))
            .text(rs.field(QStringLiteral("机器编号")).toString());
        return r;
    }

    void after_rows() override
    {
        dao::Money out, in;
        for (int r = 1; r < msf->rows(); ++r) {
            if (fixed_.isFixed(r)) continue;
            out += msf->cellMoney(r, 3);
            in += msf->cellMoney(r, 4);
        }
        report::Row t;
        t.blank().blank().text(QStringLiteral("合计")).money(out).money(in);
        add_total(t, report::kTotalColour);
    }
};

} // namespace

Statement crjjr_statement(const CrjjrFilter& f)
{
    Statement s;
    s.sql = QStringLiteral("SELECT * FROM [出入金记录]");
    s.where_like(QStringLiteral("[内容]"), f.lx, false)
        .and_number(QStringLiteral("[单据编号]"), f.djbh)
        .and_days(QStringLiteral("[时间]"), f.sj1, f.sj2)
        .add(QStringLiteral(" ORDER BY [时间]"));
    return s;
}

std::unique_ptr<Tab> make_tab_crjjr(frmfind* w) { return std::make_unique<TabCrjjr>(w); }

} // namespace query
