/*
 * Collects the values of a document for printing, writes them to the print database and starts the
 * print job. goods_print, print_qty and print_line build one detail row, and trade_print_rows
 * repeats this for a grid. partner_print supplies header values. run_doc_print calls the given
 * fill function to get header and rows, and starts the job only if everything was written.
 */
#include "documents/doc_print.h"
#include "data/db.h"
#include "data/lookups.h"
#include "data/settings_htxtsz.h"
#include "data/units.h"
#include "documents/doc_units.h"
#include "platform/grid/flexgrid.h"
#include "platform/numformat.h"
#include "platform/window/cursor.h"
#include "print/md_fr.h"
#include "print/prn_job.h"

namespace {

QString price(const dao::Value& v) { return platform::formatNumber(v.toMoney(), g_dj_xsd); }

} // namespace

GoodsPrint goods_print(dao::Database& db, const QString& code)
{
    GoodsPrint g;
    dao::Recordset s = db.openRecordset(QStringLiteral("select * from [商品信息] where [商品编号]=?"),
                                        dao::dbOpenSnapshot, {code});
    dao::Recordset u = db.openRecordset(QStringLiteral("select * from [商品数量] where [商品编号]=?"),
                                        dao::dbOpenSnapshot, {code});
    // Both records are needed. If either is missing, found stays false and the lists stay empty,
    // so test found before using them.
    if (s.eof() || u.eof()) return g;
    g.found = true;
    // These values are later bound by position, so adding, dropping or moving one shifts
    // everything after it in the detail row.
    g.block = QStringList{code,
                          s["条形码"].toString(),
                          s["商品名称"].toString(),
                          s["规格型号"].toString(),
                          get_splbmc(s["类别"].toString()),
                          price(u["零售价1"]),
                          price(u["批发价1"]),
                          price(u["批发价2"]),
                          price(u["批发价3"]),
                          price(u["进货价1"]),
                          s["货架号"].toString(),
                          price(s["最后进货价"]),
                          price(s["加权平均价"])};
    g.units = QStringList{u["单位1"].toString(), u["单位2"].toString(), u["单位3"].toString(), get_spbz(code)};
    g.f1 = u["单位1换算"].toMoney();
    g.f2 = u["单位2换算"].toMoney();
    return g;
}

QStringList print_qty(dao::Money q1, dao::Money q2, dao::Money q3, dao::Money f1, dao::Money f2)
{
    return {dwsl_text(q1), dwsl_text(q2), dwsl_text(q3), dwsl_text(total_sl(f1, f2, q1, q2, q3))};
}

dao::Params print_line(long no, const GoodsPrint& g, const QStringList& middle, const QStringList& qty,
                       const QStringList& tail)
{
    // The parts follow in a fixed order that must match the columns of the insert in
    // run_doc_print.
    dao::Params p{qint64(no)};
    for (const QStringList& part : {g.block, middle, g.units, qty, tail})
        for (const QString& v : part) p.emplace_back(v);
    return p;
}

void trade_print_rows(dao::Database& db, const platform::FlexGrid* msf, const TradePrintCols& cols,
                      std::vector<dao::Params>& rows)
{
    const DocValueCols& v = cols.values;
    for (int r = 1; r <= msf->rows() - 2; ++r) {
        const GoodsPrint g = goods_print(db, msf->textMatrix(r, cols.spbh));
        // A skipped line leaves a gap in the printed numbers, as the number comes from the grid
        // and is not counted here.
        if (!g.found) continue;
        const auto value = [&](int c) { return msf->cellMoney(r, c); };
        QStringList middle;
        for (int c : cols.middle) middle << msf->textMatrix(r, c);
        // The conversion factors come from the grid, not from g.f1 and g.f2, so the total follows
        // the document even if the goods record has changed since.
        rows.push_back(print_line(msf->textMatrix(r, cols.xh).toLong(), g, middle,
                                  print_qty(value(v.sl1), value(v.sl2), value(v.sl3), value(v.hs1), value(v.hs2)),
                                  {platform::formatNumber(value(v.dj), g_dj_xsd),
                                   platform::formatNumber(value(v.je), g_dj_xsd), msf->textMatrix(r, cols.bz)}));
    }
}

QStringList partner_print(dao::Database& db, const QString& p, const QString& code, const QStringList& tail,
                          const std::function<QString(const QString&)>& categoryName, dao::Recordset* row)
{
    // The category field has no prefix in its name, unlike the others.
    const QStringList fields{p + "编号", p, "类别", p + "联系人", p + "电话", p + "手机", p + "传真", p + "email",
                             p + "http", p + "邮编", p + "地址", p + "开户行1", p + "帐号1", p + "税号"};
    dao::Recordset own;
    // When the caller passes a recordset, the query result is left in it, so further fields can be
    // read without a second query. It may be at the end if no row matched.
    dao::Recordset& rs = row ? *row : own;
    rs = db.openRecordset(QStringLiteral("select * from [%1信息] where [%1编号]=?").arg(p), dao::dbOpenSnapshot, {code});
    QStringList out;
    if (rs.eof()) {
        out << code;
        // Blanks keep the length the same as for a found partner: 14 fields and 2 in tail give 16
        // values, so later header values stay in place.
        for (int i = 1; i < fields.size() + tail.size(); ++i) out << QString();
        return out;
    }
    for (const QString& f : fields + tail)
        out << (f == QStringLiteral("类别") ? categoryName(rs[f].toString()) : rs[f].toString());
    return out;
}

void run_doc_print(const QString& kind, void (*set_frzd)(),
                   const std::function<void(dao::Database&, QStringList&, std::vector<dao::Params>&)>& fill,
                   bool showDialog, bool showPrinterDialog, long rowCount)
{
    // Checked first, so that a refused job does not touch the print data.
    if (prn_busy_refused()) return;
    const bool written = dao::guarded(dao::Writes, [&] {
        platform::WaitCursor wait;
        QStringList header = frhz_gs_values();
        std::vector<dao::Params> rows;
        dao::Database main = openMain();
        // Runs before the print tables are prepared, so a read error here ends the job with
        // nothing written.
        fill(main, header, rows);
        // The field names must be set before the tables and the insert statement that rely on
        // them.
        set_frzd();
        make_frb();
        add_frhz_values(kind, header);
        dao::Database prn = open_prn_tempfile();
        const QString insert = fr_insert_sql(fr::mx);
        for (const dao::Params& r : rows) prn.execute(insert, r);
    });
    if (!written) {
        // Without this the next print job would start with the action left over from this one.
        g_cl_fs.clear();   // 任务到此结束
        return;
    }
    if (g_cl_fs == QStringLiteral("修改")) showDialog = showPrinterDialog = false;
    QString k = kind;
    prn_fr_start(k, showDialog, showPrinterDialog, rowCount);
}
