#include "print/frmprn_data.h"
#include "print/md_fr.h"
#include "print/prn_mb.h"
#include "print/tiber/prncolumns.h"
#include "print/tiber/prnrender.h"
#include "print/tiber/prntemplate.h"
#include "print/tiber/tiber.h"
#include "platform/grid/gridtable.h"
#include <cmath>

long whole_number(double v) { return long(std::nearbyint(v)); }

long prn_col_width(int twips, double gridFont, double printFont)
{
    if (gridFont <= 0) gridFont = printFont;
    const long m = whole_number(twips / gridFont * printFont / kTwipsPerMm + 0.5);
    return whole_number(0.5 + kWidthValuesPerMm * double(m));
}

int prn_align(int code)
{
    if (code >= 3 && code <= 5) return 0;
    if (code >= 6 && code <= 8) return 1;
    if (code == 9) return 0;
    return -1;
}

QString prn_cell_text(const QString& text, int code)
{
    if (code >= 6 && code <= 8) return text + ' ';
    if ((code >= 3 && code <= 5) || code == 9) return text;
    return ' ' + text;
}

QList<int> prn_visible_cols(const platform::GridTable& grid)
{
    QList<int> cols;
    for (int c = 0; c < grid.cols(); ++c)
        if (grid.colWidth(c) > 15) cols << c;
    return cols;
}

PrnRowList prn_parse_rows(const QString& text, int n)
{
    PrnRowList out;
    if (text.isEmpty()) return out;
    QStringList parts = text.split(',');
    if (parts.size() > 1 && parts.last().isEmpty()) parts.removeLast();   // 末尾的逗号不算一段
    const QString tooMany = QStringLiteral("不能超过表格的总行数(%1)").arg(n);
    for (const QString& part : parts) {
        const int dash = part.indexOf('-');
        if (dash >= 0) {
            const long first = whole_number(platform::leadingNumber(part.left(dash)));
            const long last = whole_number(platform::leadingNumber(part.mid(dash + 1)));
            for (long v = first; v <= last; ++v) {
                if (v <= 0 || v > n) {
                    out.rows.clear();
                    out.message = QStringLiteral("打印范围录入有误：") + part + '\r'
                        + (v <= 0 ? QStringLiteral("不能小于等于0") : tooMany);
                    return out;
                }
                out.rows.push_back(int(v));
            }
        } else {
            const double v = platform::leadingNumber(part);
            if (v < 1 || v > n) {
                out.rows.clear();
                out.message = QStringLiteral("打印行范围录入有误：") + part + '\r'
                    + (v < 1 ? QStringLiteral("不能小于1") : tooMany);
                return out;
            }
            out.rows.push_back(int(whole_number(v)));
        }
    }
    return out;
}

QStringList msf_prn_hz_values(const QString& maintitle, const QString& sectitle, const QString& staffNo)
{
    return frhz_gs_values() + QStringList{staffNo, QString(), maintitle, sectitle};
}

void write_msf_prn_rows(const platform::GridTable& work, const std::vector<int>& rows, bool forExport,
                        double gridFont, double printFont)
{
    const int cols = work.cols();
    dao::Database db = open_prn_tempfile();
    dao::Engine& eng = dao::DBEngine();
    // 一个事务里写完：逐行提交的话十万行要很久（出错时整批撤销，任务本来就失败）
    eng.beginTrans();
    try {
        const QString mx = fr_insert_sql(fr::mx);
        dao::Params p(size_t(cols) + 1);
        for (size_t f = 0; f < rows.size(); ++f) {
            p[0] = int(f + 1);
            for (int i = 0; i < cols; ++i) {
                const QString t = work.text(rows[f], i);
                p[size_t(i) + 1] = forExport ? t : prn_cell_text(t, work.colAlignment(i));
            }
            db.execute(mx, p);
        }
        const QString fix = fr_insert_sql(fr::mx_fixrows);
        for (int r = 0; r < work.fixedRows(); ++r) {
            p[0] = r;
            for (int i = 0; i < cols; ++i) p[size_t(i) + 1] = work.text(r, i);
            db.execute(fix, p);
        }
        p[0] = 0;
        for (int i = 0; i < cols; ++i) p[size_t(i) + 1] = prn_align(work.colAlignment(i));
        db.execute(fr_insert_sql(fr::mx_dq), p);
        p[0] = 100;
        for (int i = 0; i < cols; ++i) p[size_t(i) + 1] = prn_col_width(work.colWidth(i), gridFont, printFont);
        db.execute(fr_insert_sql(fr::mx_k), p);
        eng.commitTrans();
    } catch (...) {
        eng.rollback();
        throw;
    }
}

tiber::ColumnNeed prn_col_need(const platform::GridTable& grid, int col, double gridFont, double printFont,
                               const tiber::Template& t)
{
    const double size = tiber::font_size(t, double(whole_number(printFont)));
    tiber::TextMeasure body(tiber::table_font(t, size, false)), head(tiber::table_font(t, size, true));
    QList<QStringList> heads;
    for (int r = 0; r < grid.fixedRows(); ++r) heads << QStringList{grid.text(r, col)};
    const int code = grid.colAlignment(col), first = grid.fixedRows();
    const double want = tiber::grid_width_mm(double(prn_col_width(grid.colWidth(col), gridFont, printFont)));
    return tiber::measure_columns({want}, heads, grid.rows() - first,
                                  [&](int r, int) { return tiber::cell_shown(prn_cell_text(grid.text(first + r, col), code)); },
                                  body, head)
        .front();
}

int prn_pages_across(const std::vector<tiber::ColumnNeed>& cols, const tiber::Template& t, bool landscape)
{
    const double paper = tiber::page_layout(t, landscape).paintRect(QPageLayout::Millimeter).width();
    return tiber::layout_columns(cols, paper).across();
}

tiber::Template prn_report_template()
{
    tiber::Template t;
    t.orientation = QStringLiteral("job");
    t.fontSize = QStringLiteral("job");
    QString name, error;
    try {
        name = prn_mb_file(QStringLiteral("查询报表"));
    } catch (const dao::DaoError&) {
        return t;
    }
    const QString path = tiber::template_path(name, &error);
    if (path.isEmpty()) return t;
    const tiber::Template chosen = tiber::read_template(path, &error);
    return error.isEmpty() ? chosen : t;
}
