/*
 * Turns a grid and the user's choices into job data, then either stores that data in the print
 * database or works out how many sheets it takes. prn_work_table narrows the grid to the chosen
 * columns, msf_prn_job converts its rows to strings with alignment and widths, and
 * msf_prn_job_rows cuts a built job down to fewer rows. write_msf_prn_rows stores such a job,
 * while prn_width_advice plans one several times through prn_sheets, sharing one measures object.
 * Data rows carry a sequence number at index 0, so column i sits at i + 1; header rows, alignments
 * and widths have no such shift.
 */
#include "print/frmprn_data.h"
#include "print/md_fr.h"
#include "print/prn_mb.h"
#include "print/tiber/prncolumns.h"
#include "print/tiber/prnjobdata.h"
#include "print/tiber/prnrender.h"
#include "print/tiber/prntemplate.h"
#include "print/tiber/tiber.h"
#include "platform/grid/gridtable.h"
#include <algorithm>
#include <cmath>

// Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
long whole_number(double v) { return long(std::nearbyint(v)); }

long prn_col_width(int twips, double gridFont, double printFont)
{
    if (gridFont <= 0) gridFont = printFont;
    const long m = whole_number(twips / gridFont * printFont / kTwipsPerMm + 0.5);
    return whole_number(0.5 + kWidthValuesPerMm * double(m));
}

// Groups the codes the same way as prn_cell_text; keep the two in step, or the padding space ends
// up on the wrong side of the text.
int prn_align(int code)
{
    if (code >= 3 && code <= 5) return 0;
    if (code >= 6 && code <= 8) return 1;
    if (code == 9) return 0;
    return -1;
}

// The space keeps text off the cell border on the side it is aligned to. An empty cell with a code
// outside 3 to 9 therefore becomes one space, not an empty string.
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

// Accepts single numbers and ranges from 1 to n: "1-3,5," with n = 10 gives 1, 2, 3, 5. Order and
// duplicates stay as typed, and a reversed range such as "5-3" adds nothing and raises no message.
// One bad part discards all rows gathered so far, so a non-empty message always comes with empty
// rows. Empty text gives neither rows nor message.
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
            // Checking inside the loop ends a huge range at its first value beyond n, so
            // "1-999999999" never fills the list.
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
            // The test comes before rounding, so 0.6 is refused here although it would round to 1;
            // range ends are rounded first.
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

// The order matters: msf_prn_job pairs these values with the names from frhz_names by position
// alone.
QStringList msf_prn_hz_values(const QString& maintitle, const QString& sectitle, const QString& staffNo)
{
    return frhz_gs_values() + QStringList{staffNo, QString(), maintitle, sectitle};
}

// Copies header rows too, so a row index in the source grid means the same row in the result,
// while column p is now the source column cols[p].
platform::GridTable prn_work_table(const platform::GridTable& src, const QList<int>& cols)
{
    platform::GridTable work;
    work.setCols(cols.size());
    work.setRows(0);
    for (int p = 0; p < cols.size(); ++p) {
        work.setColWidth(p, src.colWidth(cols[p]));
        work.setColAlignment(p, src.colAlignment(cols[p]));
    }
    // 一行的格子首尾相接，一次加进去
    QString line;
    std::vector<int> ends(size_t(cols.size()));
    for (int r = 0; r < src.rows(); ++r) {
        line.clear();
        for (int p = 0; p < cols.size(); ++p) {
            line += src.textView(r, cols[p]);
            // Each entry is the running end offset of its cell: "ab", "" and "c" give the line
            // "abc" with ends 2, 2, 3.
            ends[size_t(p)] = int(line.size());
        }
        work.appendRow(line, ends, {});
    }
    work.setFixedRows(src.fixedRows());
    return work;
}

// The entries of rows are row indexes in work, header rows counted, and must exist there. Sequence
// numbers restart at 1 whatever rows were picked. Export keeps the bare text, while printing adds
// the alignment space.
tiber::JobData msf_prn_job(const platform::GridTable& work, const std::vector<int>& rows, bool forExport,
                           double gridFont, double printFont, const QStringList& hzValues)
{
    const int cols = work.cols();
    tiber::JobData job;
    job.fields << QStringLiteral("单据_序号");
    for (int i = 0; i < cols; ++i) job.fields << QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
    job.rows.reserve(rows.size());
    for (size_t f = 0; f < rows.size(); ++f) {
        QStringList r;
        r.reserve(cols + 1);
        r << QString::number(f + 1);
        for (int i = 0; i < cols; ++i) {
            const QString t = work.text(rows[f], i);
            r << (forExport ? t : prn_cell_text(t, work.colAlignment(i)));
        }
        job.rows.push_back(std::move(r));
    }
    for (int r = 0; r < work.fixedRows(); ++r) {
        QStringList texts;
        for (int i = 0; i < cols; ++i) texts << work.text(r, i);
        job.fixRows.push_back(texts);
    }
    for (int i = 0; i < cols; ++i) {
        job.align.push_back(prn_align(work.colAlignment(i)));
        job.widths.push_back(double(prn_col_width(work.colWidth(i), gridFont, printFont)));
    }
    job.hzNames = frhz_names(QStringLiteral("查询报表"));
    // Stops at the shorter list, so names without a value are left out of job.hz.
    for (int i = 0; i < job.hzNames.size() && i < hzValues.size(); ++i) job.hz.insert(job.hzNames[i], hzValues[i]);
    return job;
}

// The picks are zero-based positions in all.rows, not grid rows. Picks 4 and 7 come out numbered 1
// and 2; headers, widths and the rest are kept.
tiber::JobData msf_prn_job_rows(const tiber::JobData& all, const std::vector<int>& picks)
{
    tiber::JobData job = all;
    job.rows.clear();
    job.rows.reserve(picks.size());
    for (size_t f = 0; f < picks.size(); ++f) {
        QStringList r = all.rows[size_t(picks[f])];
        r[0] = QString::number(f + 1);
        job.rows.push_back(std::move(r));
    }
    return job;
}

void write_msf_prn_rows(const platform::GridTable& work, const std::vector<int>& rows, bool forExport,
                        double gridFont, double printFont)
{
    const tiber::JobData job = msf_prn_job(work, rows, forExport, gridFont, printFont);
    const int cols = work.cols();
    dao::Database db = open_prn_tempfile();
    dao::Engine& eng = dao::DBEngine();
    // 一个事务里写完：逐行提交的话十万行要很久（出错时整批撤销，任务本来就失败）
    eng.beginTrans();
    try {
        const QString mx = fr_insert_sql(fr::mx);
        // One parameter array serves all four inserts: slot 0 takes the row's number and the
        // column values follow, so every slot must be overwritten before each execute.
        dao::Params p(size_t(cols) + 1);
        for (const QStringList& r : job.rows) {
            p[0] = r[0].toInt();
            for (int i = 0; i < cols; ++i) p[size_t(i) + 1] = r[i + 1];
            db.execute(mx, p);
        }
        const QString fix = fr_insert_sql(fr::mx_fixrows);
        for (size_t r = 0; r < job.fixRows.size(); ++r) {
            p[0] = int(r);
            for (int i = 0; i < cols; ++i) p[size_t(i) + 1] = job.fixRows[r][i];
            db.execute(fix, p);
        }
        p[0] = 0;
        for (int i = 0; i < cols; ++i) p[size_t(i) + 1] = job.align[size_t(i)];
        db.execute(fr_insert_sql(fr::mx_dq), p);
        p[0] = 100;
        for (int i = 0; i < cols; ++i) p[size_t(i) + 1] = long(job.widths[size_t(i)]);
        db.execute(fr_insert_sql(fr::mx_k), p);
        eng.commitTrans();
    } catch (...) {
        eng.rollback();
        // Rethrown after the rollback so the caller learns that nothing was stored.
        throw;
    }
}

// Takes the job by value because it overwrites the direction and font parameters; the caller's job
// stays usable for the next combination.
PrnSheets prn_sheets(tiber::JobData job, const tiber::Template& t, bool landscape, long fontSize,
                     tiber::TableMeasures& measures)
{
    job.params[QStringLiteral("打印表格_纸张排列")] = landscape ? QStringLiteral("横向") : QStringLiteral("纵向");
    job.params[QStringLiteral("打印表格_字体大小")] = QString::number(fontSize);
    const tiber::TablePlan plan = tiber::pdf_plan(job, t, &measures);
    QStringList repeated;
    for (int c : plan.columns.repeatedColumns())
        repeated << (job.fixRows.empty() ? QString() : tiber::cell_shown(job.fixRows.back().value(c)));
    // Counts rows that need more than one line, however many lines each takes.
    const auto wrapped = std::count_if(plan.lines.begin(), plan.lines.end(), [](int n) { return n > 1; });
    return {plan.columns.across(), repeated, plan.pages, int(wrapped)};
}

QString prn_width_advice(const tiber::JobData& job, const tiber::Template& t, bool landscape, long fontSize,
                         tiber::TableMeasures& measures)
{
    measures.new_job();
    const PrnSheets now = prn_sheets(job, t, landscape, fontSize, measures);
    QString text;
    if (now.across <= 1) {
        text = QStringLiteral("打印宽度：所选的列一页宽放得下");
    } else {
        text = QStringLiteral("打印宽度：所选的列要分 %1 页宽打印").arg(now.across);
        if (!now.repeated.isEmpty())
            text += QStringLiteral("，每张重复“%1”").arg(now.repeated.join(QStringLiteral("”“")));
    }
    if (now.wrapped > 0) text += QStringLiteral("，%1 行印成两行").arg(now.wrapped);
    text += QStringLiteral("，共 %1 张纸。").arg(now.sheets);
    if (now.across <= 1 && now.wrapped == 0) return text;
    // 两个方向，现在的字号与小两号的字号（字号至少 5）
    struct Option {
        bool landscape;
        long font;
        int sheets;
    };
    std::vector<Option> options;
    QStringList said;
    for (long f : {fontSize, fontSize - 2}) {
        if (f < 5) continue;
        int counts[2];
        for (bool l : {false, true}) {
            // The current combination was already planned above, so its count is reused. The bool
            // doubles as index: 0 is portrait, 1 is landscape.
            counts[l] = l == landscape && f == fontSize ? now.sheets : prn_sheets(job, t, l, f, measures).sheets;
            options.push_back({l, f, counts[l]});
        }
        said << QStringLiteral("字体 %1：纵向 %2 张，横向 %3 张").arg(f).arg(counts[0]).arg(counts[1]);
    }
    text += said.join(QStringLiteral("；")) + QStringLiteral("。");
    // On a tie min_element keeps the earliest option, so the current font wins over the smaller
    // one, and portrait over landscape.
    const auto best = std::min_element(options.begin(), options.end(),
                                       [](const Option& a, const Option& b) { return a.sheets < b.sheets; });
    // Past this line the best option uses strictly fewer sheets than now, so it differs in
    // direction or font and the list of changes cannot be empty. With 8 sheets now in portrait at
    // font 10 and 3 in landscape at font 8, both changes are named.
    if (best->sheets >= now.sheets) return text + QStringLiteral("可少选几列。");
    QStringList change;
    if (best->landscape != landscape) change << (best->landscape ? QStringLiteral("横向") : QStringLiteral("纵向"));
    if (best->font != fontSize) change << QStringLiteral("字体 %1").arg(best->font);
    return text + QStringLiteral("可改%1，省纸。").arg(change.join(QStringLiteral("、")));
}

// Falls back to the default template when the database lookup throws a DaoError, no path is found,
// or reading reports an error; a template read with an error is dropped whole.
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
