#include "query/price_labels.h"
#include "data/db.h"
#include "data/lookups.h"
#include "platform/dao/convention.h"
#include "platform/ui/prompt.h"
#include "platform/window/cursor.h"
#include "print/md_fr.h"
#include "print/prn_job.h"
#include "query/goods_units.h"
#include "reportframe/report_grid.h"

namespace query {

QStringList bjq_values(const LabelRow& row)
{
    if (row.spbh.isEmpty()) return {};
    dao::Database db = openMain();
    dao::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT g.*, ") + goods_units_columns() +
            QStringLiteral(", q.[零售价1] AS [q_零售价1], q.[批发价1] AS [q_批发价1], q.[批发价2] AS [q_批发价2], "
                           "q.[批发价3] AS [q_批发价3], q.[进货价1] AS [q_进货价1] FROM [商品信息] g") +
            goods_units_join(QStringLiteral("g.[商品编号]")) + QStringLiteral(" WHERE g.[商品编号]=?"),
        dao::dbOpenSnapshot, {row.spbh});
    if (rs.eof()) return {};
    const GoodsUnits g = goods_units(rs);
    auto text = [&](const char* f) { return rs.field(QString::fromUtf8(f)).toString(); };
    auto price = [&](const char* f) { return report::money_text(rs.field(QString::fromUtf8(f)).toMoney()); };
    return {QString::number(row.xh), row.spbh, text("条形码"), text("商品名称"), text("规格型号"),
            get_splbmc(text("类别")), price("q_零售价1"), price("q_批发价1"), price("q_批发价2"), price("q_批发价3"),
            price("q_进货价1"), text("货架号"), price("最后进货价"), price("加权平均价"),
            g.units[0], g.units[1], g.units[2], g.packing()};
}

bool fr_prn_bjq(bool disp, bool printerDialog, const QList<LabelRow>& rows)
{
    if (prn_busy_refused()) return false;
    int skipped = 0;
    bool written = false;
    {
        platform::WaitCursor wait;
        written = dao::guarded(dao::Reads, [&] {
            set_frzd_bjq();
            make_frb();
            const QStringList names = frhz_names(QStringLiteral("标价签")), values = frhz_gs_values();
            for (int k = 0; k < names.size() && k < values.size(); ++k) add_frhz_zd(values[k], names[k]);
            dao::Database prn = open_prn_tempfile();
            const QString insert = fr_insert_sql(fr::mx);
            for (const LabelRow& row : rows) {
                const QStringList v = bjq_values(row);
                if (v.isEmpty()) {
                    ++skipped;
                    continue;
                }
                dao::Params p{row.xh};
                for (int c = 1; c < v.size(); ++c) p.push_back(v[c]);
                prn.execute(insert, p);
            }
        });
    }
    if (!written) return false;
    if (skipped > 0)
        ui::msgbox(QStringLiteral("有 %1 行没有商品（或商品已不在商品档案里），不打印它们的标价签。").arg(skipped),
                   ui::vbOKOnly | ui::vbInformation, QStringLiteral("提示"));
    QString kind = QStringLiteral("标价签");
    return prn_fr_start(kind, disp, printerDialog, 0);
}

} // namespace query
