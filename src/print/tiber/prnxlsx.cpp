/*
 * Writes a print job to one worksheet through libxlsxwriter. export_xlsx checks the row count,
 * lets Writer fill a temporary file and puts it over the target once the workbook has closed
 * without error. Writer goes strictly from top to bottom with one running row index, because in
 * constant-memory mode a finished row can't be revisited. Alignments, headings and widths are
 * therefore settled in a first pass over the data, and measuring uses the same value() and number
 * test as writing, so that the widths fit what is shown.
 */
#include "print/tiber/prnxlsx.h"
#include "print/tiber/prnrender.h"
#include "print/tiber/prnprogress.h"
#include "print/prn_progress.h"
#include "print/md_fr.h"
#include "print/tiber/replacefile.h"
#include <QFile>
#include <QMap>
#include <xlsxwriter.h>
#include <utility>
#include <vector>

namespace tiber {

namespace {

constexpr double kPixelsPerChar = 7.0;      // 表格软件的列宽单位约为 7 个像素
constexpr int kMaxText = 32767;             // 一个格子的最多字符
constexpr double kMaxColumnChars = 255;     // 表格软件的列宽上限（字符）
constexpr double kCellMarginChars = 2;      // 格子里文字两边的空白
constexpr double kSheetFontPt = 10;         // 这个字号的数字约一个列宽单位宽；更大的字按比例更宽

uint8_t xlsxAlign(Qt::Alignment a)
{
    if (a & Qt::AlignHCenter) return LXW_ALIGN_CENTER;
    if (a & Qt::AlignRight) return LXW_ALIGN_RIGHT;
    return LXW_ALIGN_LEFT;
}

// 格式按（对齐、加粗、字号、边框、数字格式）缓存
class Formats {
public:
    Formats(lxw_workbook* wb, QString family, double size) : wb_(wb), family_(family.toUtf8()), size_(size) {}
    double size() const { return size_; }
    lxw_format* get(uint8_t align, bool bold, double size, bool border, const QByteArray& num = {})
    {
        // A size of 0 stands for the base font size. The cache matters because each
        // workbook_add_format() call adds another format to the workbook, which owns the pointers
        // until it is closed.
        const QString key = QStringLiteral("%1|%2|%3|%4|%5").arg(align).arg(bold).arg(size).arg(border).arg(QString::fromLatin1(num));
        auto it = cache_.find(key);
        if (it != cache_.end()) return *it;
        lxw_format* f = workbook_add_format(wb_);
        format_set_font_name(f, family_.constData());
        format_set_font_size(f, size > 0 ? size : size_);
        format_set_align(f, align);
        // Horizontal and vertical alignment are separate settings of a format, so this second call
        // does not undo the first.
        format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
        if (bold) format_set_bold(f);
        if (border) format_set_border(f, LXW_BORDER_THIN);
        if (!num.isEmpty()) format_set_num_format(f, num.constData());
        cache_.insert(key, f);
        return f;
    }

private:
    lxw_workbook* wb_;
    QByteArray family_;
    double size_;
    QMap<QString, lxw_format*> cache_;
};

// Fills the sheet for one job. It keeps references to the job and template, which must outlive it,
// and run() is meant for one call, since headings, alignments and the row index only accumulate.
class Writer {
public:
    Writer(const JobData& job, const Template& t, lxw_workbook* wb, lxw_worksheet* ws)
        : job_(job), t_(t), ws_(ws), formats_(wb, t.fontFamily, font_size(job, t))
    {
    }

    lxw_error run()
    {
        // Must come first: the merged title lines need width(), and the rows below need aligns_
        // and heads_, which are filled here.
        columns();
        lines(t_.title);
        lines(t_.header);
        for (const QStringList& h : heads_) {
            // h.value(c) is empty past the end of a short heading row, which still gives a
            // bordered blank cell.
            for (int c = 0; c < width(); ++c) text(c, h.value(c), formats_.get(LXW_ALIGN_CENTER, true, 0, true));
            ++row_;
        }
        const int n = int(job_.rows.size());
        report(0, n, kPrnRows);
        // Stops at the first write error, as the file will be thrown away anyway.
        for (int r = 0; r < n && err_ == LXW_NO_ERROR; ++r) {
            for (int c = 0; c < width(); ++c) cell(c, value(r, c));
            ++row_;
            report(r + 1, n, kPrnRows);
        }
        lines(t_.footer);
        return err_;
    }

private:
    // At least 1, so that titles still have a column to go in when the template has no table.
    int width() const { return qMax(1, int(aligns_.size())); }

    void columns()
    {
        QList<double> chars;
        if (t_.table == Template::Grid) {
            for (int c = 0; c < job_.gridColumns(); ++c) {
                // In the job data a negative number means left, 0 centre and a positive number
                // right. A column without an entry counts as -1 and goes left.
                int a = c < int(job_.align.size()) ? job_.align[c] : -1;
                aligns_ << (a < 0 ? Qt::AlignLeft : a > 0 ? Qt::AlignRight : Qt::AlignHCenter);
                // A column without a width takes 100 pixels, about 14.3 sheet characters.
                chars << (c < int(job_.widths.size()) ? job_.widths[c] : 100) / kPixelsPerChar;
            }
            for (const QStringList& r : job_.fixRows) heads_ << r;
        } else if (t_.table == Template::Columns) {
            QStringList titles;
            for (const Column& col : t_.columns) {
                aligns_ << col.align;
                // Millimetres are turned into the width units used by the job data first, then
                // into sheet characters.
                chars << col.width * kWidthValuesPerMm / kPixelsPerChar;
                titles << col.title;
            }
            heads_ << titles;
        } else if (t_.table == Template::Labels) {
            // Labels are not laid out as on paper: each label line becomes a column and each
            // detail row one sheet row, with no heading row.
            for (const TextLine& l : t_.labelLines) {
                aligns_ << l.align;
                chars << 20;
            }
        }
        // Needs heads_ and aligns_ complete, since headings are measured too and right alignment
        // decides what is shown as a number.
        widen(chars);
        for (int c = 0; c < chars.size(); ++c) worksheet_set_column(ws_, c, c, chars[c], nullptr);
    }

    // 列不比它里面最宽的格子（表头行在内）窄：量写进去的文字，写成数的量按数字格式显示的文字
    void widen(QList<double>& chars) const
    {
        // Widest text per column in sheet characters; 0 means the column is empty and keeps its
        // report width.
        QList<double> widest(chars.size(), 0.0);
        auto note = [&](int c, const QString& shown) { widest[c] = qMax(widest[c], sheet_chars(shown)); };
        for (const QStringList& h : heads_)
            for (int c = 0; c < chars.size(); ++c) note(c, h.value(c));
        for (int r = 0; r < int(job_.rows.size()); ++r)
            for (int c = 0; c < chars.size(); ++c) note(c, shown(c, value(r, c)));
        // Below 10 pt the scale stays 1. At 14 pt it is 1.4, so a widest text of 20 characters
        // needs 20 * 1.4 + 2 = 30, and a column of 14.3 grows to 30.
        const double scale = qMax(1.0, formats_.size() / kSheetFontPt);
        for (int c = 0; c < chars.size(); ++c)
            if (widest[c] > 0) chars[c] = qMin(kMaxColumnChars, qMax(chars[c], widest[c] * scale + kCellMarginChars));
    }

    // 明细格子显示的文字：写成数的按它的数字格式（"0.0%" 把数乘 100，带 "%"）
    QString shown(int c, const QString& s) const
    {
        double v;
        QByteArray num;
        if (!asNumber(c, s, &v, &num)) return s;
        const bool percent = num.endsWith('%');
        if (percent) num.chop(1);
        const int dot = int(num.indexOf('.'));
        // The decimals are the characters after the point in the format. "0.00" has its point at 1
        // and length 4, giving 2. "0.0%" loses its percent sign and gives 1, so 0.537 is shown as
        // "53.7%".
        const QString figure = QString::number(percent ? v * 100 : v, 'f', dot < 0 ? 0 : int(num.size()) - dot - 1);
        return percent ? figure + u'%' : figure;
    }

    QString value(int r, int c) const
    {
        switch (t_.table) {
        // The first entry of a grid detail row is not exported, so sheet column 0 takes entry 1.
        // The heading rows from fixRows are not shifted.
        case Template::Grid: return job_.rows[r].value(c + 1);
        case Template::Columns: return job_.value(t_.columns[c].field, r);
        case Template::Labels:
            return expand(t_.labelLines[c].text, [&](const QString& n) { return job_.value(n, r); });
        default: return {};
        }
    }

    void keep(lxw_error e)
    {
        // Keeps the first error, which is the one reported.
        if (err_ == LXW_NO_ERROR) err_ = e;
    }

    void text(int c, const QString& s, lxw_format* f)
    {
        // A blank cell still carries its format, so the border stays closed around empty cells.
        if (s.isEmpty()) {
            keep(worksheet_write_blank(ws_, row_, c, f));
            return;
        }
        // Longer text is cut because the library would refuse it with an error, and that would end
        // the export.
        keep(worksheet_write_string(ws_, row_, c, s.left(kMaxText).toUtf8().constData(), f));
    }

    // 明细格子的格式按列缓存（数的格式再按小数位数与是否百分数）
    lxw_format* cellFormat(int c, const QByteArray& num)
    {
        // This table spares building the string key of Formats::get() for each detail cell.
        if (int(cellFormats_.size()) <= c) cellFormats_.resize(size_t(c) + 1);
        auto& byDecimals = cellFormats_[size_t(c)];
        // 文字为 0；数为格式的长度乘 2，百分数再加 1（"0" 为 2，"0.0%" 为 9，"0.00" 为 8）
        const size_t k = num.isEmpty() ? 0 : size_t(num.size()) * 2 + (num.endsWith('%') ? 1 : 0);
        // Slots not used yet stay null and are filled on demand. The index is unambiguous because
        // numeric_cell() yields one format per length with a percent sign and one without: "0%" is
        // 5 and "0.0" is 6.
        if (byDecimals.size() <= k) byDecimals.resize(k + 1, nullptr);
        if (!byDecimals[k]) byDecimals[k] = formats_.get(xlsxAlign(aligns_.value(c)), false, 0, true, num);
        return byDecimals[k];
    }

    // 数的列（靠右）里看起来是数的文字写成数
    bool asNumber(int c, const QString& s, double* v, QByteArray* num) const
    {
        // Alignment is what separates amounts from codes: the same digits in a left-aligned column
        // stay text.
        return (aligns_.value(c) & Qt::AlignRight) && numeric_cell(s, v, num);
    }

    void cell(int c, const QString& s)
    {
        double v;
        QByteArray num;
        if (asNumber(c, s, &v, &num))
            keep(worksheet_write_number(ws_, row_, c, v, cellFormat(c, num)));
        else
            text(c, s, cellFormat(c, {}));
    }

    // 标题、表头与表尾行：跨全部列合并
    void lines(const QList<TextLine>& ls)
    {
        for (const TextLine& l : ls) {
            const QString s = expand(l.text, [&](const QString& n) { return job_.value(n); });
            lxw_format* f = formats_.get(xlsxAlign(l.align), l.bold, l.size, false);
            // The library refuses to merge a range of a single cell, so a one-column sheet writes
            // the text directly.
            if (width() > 1)
                keep(worksheet_merge_range(ws_, row_, 0, row_, width() - 1, s.left(kMaxText).toUtf8().constData(), f));
            else
                text(0, s, f);
            ++row_;
        }
    }

    const JobData& job_;
    const Template& t_;
    lxw_worksheet* ws_;
    Formats formats_;
    QList<Qt::Alignment> aligns_;
    QList<QStringList> heads_;
    // Indexed by column, then by the number computed in cellFormat(). The formats belong to the
    // workbook.
    std::vector<std::vector<lxw_format*>> cellFormats_;
    // The next row to write; it only goes up, as constant-memory mode requires.
    lxw_row_t row_ = 0;
    lxw_error err_ = LXW_NO_ERROR;
};

} // namespace

double sheet_chars(QStringView text)
{
    double n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t u = text[i].unicode();
        // A surrogate pair is one character and is counted once. "单号A1" gives 2 + 2 + 1 + 1 = 6.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            u = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        n += wide_char(u) ? 2 : 1;
    }
    return n;
}

bool wide_char(char32_t u)
{
    // 东亚文字里占两格的（全角）：谚文字母、中日韩符号与文字、谚文音节、兼容汉字、竖排与全角形式、补充平面的汉字
    static constexpr std::pair<char32_t, char32_t> kWide[] = {
        {0x1100, 0x115F}, {0x2E80, 0x303E}, {0x3041, 0x33FF}, {0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, {0xA000, 0xA4CF},
        {0xAC00, 0xD7A3}, {0xF900, 0xFAFF}, {0xFE30, 0xFE4F}, {0xFF00, 0xFF60}, {0xFFE0, 0xFFE6}, {0x20000, 0x3FFFD},
    };
    // Both bounds of a range belong to it.
    for (const auto& [first, last] : kWide)
        if (u >= first && u <= last) return true;
    return false;
}

// Accepts only text that the returned format shows again as it was. Both outputs are meaningful
// only when the result is true.
bool numeric_cell(const QString& text, double* value, QByteArray* format)
{
    // -?(0|[1-9][0-9]*)(\.[0-9]+)?%?，整数与小数合计不超过 15 位
    const QChar* p = text.constData();
    const bool percent = text.endsWith(u'%');
    const int n = int(text.size()) - (percent ? 1 : 0);
    int i = (n > 0 && p[0] == u'-') ? 1 : 0;
    const int intStart = i;
    while (i < n && p[i].isDigit() && p[i].unicode() < 128) ++i;
    const int intDigits = i - intStart;
    // A leading zero marks a code: "007" stays text, while "0" and "0.5" pass.
    if (intDigits == 0 || (intDigits > 1 && p[intStart] == u'0')) return false;
    int decimals = 0;
    if (i < n && p[i] == u'.') {
        ++i;
        const int start = i;
        while (i < n && p[i].isDigit() && p[i].unicode() < 128) ++i;
        decimals = i - start;
        // "5." is refused, because no format built here would show the bare point.
        if (decimals == 0) return false;
    }
    // i != n catches leftovers such as "12a" or "1,000". A double holds 15 decimal digits
    // reliably, so "123456789012.3456" with 12 + 4 = 16 digits stays text.
    if (i != n || intDigits + decimals > 15) return false;
    bool ok = false;
    // 百分数：小数点左移两位再读，得到离它最近的数（53.7% 读作 0.537，不是 53.7 / 100）
    *value = percent ? (text.left(n) + QStringLiteral("e-2")).toDouble(&ok) : text.toDouble(&ok);
    if (!ok) return false;
    *format = decimals ? "0." + QByteArray(decimals, '0') : QByteArray("0");
    // "53.7%" has one decimal, so its format becomes "0.0%".
    if (percent) *format += '%';
    return true;
}

// Must agree with what Writer::run() writes: one row for each text line and detail row, the
// fixRows headings for a grid, and one title row for template columns. A change there has to be
// repeated here, or the limit check goes wrong.
qint64 xlsx_sheet_rows(const JobData& job, const Template& t)
{
    qint64 n = t.title.size() + t.header.size() + t.footer.size() + qint64(job.rows.size());
    if (t.table == Template::Grid) n += qint64(job.fixRows.size());
    else if (t.table == Template::Columns) n += 1;
    return n;
}

QString xlsx_error_text(int e)
{
    switch (e) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED: return QStringLiteral("内存不够");
    case LXW_ERROR_CREATING_XLSX_FILE:
        return QStringLiteral("不能建立文件（文件夹不存在、没有写的权限，或文件正被别的程序打开）");
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE: return QStringLiteral("不能建立或读临时文件（临时文件夹满了或不能写）");
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_PARAMETER_ERROR:
    case LXW_ERROR_ZIP_BAD_ZIP_FILE:
    case LXW_ERROR_ZIP_INTERNAL_ERROR:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE: return QStringLiteral("写压缩的文件内容出错（磁盘满了或不能写）");
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED: return QStringLiteral("格子里的文字太长");
    case LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE: return QStringLiteral("超出了工作表的行数或列数");
    default: return QStringLiteral("写电子表格文件出错（代码 %1）").arg(e);
    }
}

bool export_xlsx(const JobData& job, const Template& t, const QString& path, QString* error)
{
    const qint64 rows = xlsx_sheet_rows(job, t);
    // Checked before a file is created, so an export that is too long leaves no trace.
    if (rows > LXW_ROW_MAX) {
        *error = QStringLiteral("要导出 %1 行，超过了电子表格一页最多 %2 行，没有导出；请少选一些行再导出")
                     .arg(rows)
                     .arg(LXW_ROW_MAX);
        return false;
    }
    ReplaceFile out(path);
    // Stands as the result when the temporary file or the workbook can't be created.
    lxw_error e = LXW_ERROR_CREATING_XLSX_FILE;
    lxw_workbook_options opts{};
    // Finished rows go to a temporary file instead of staying in memory, at the price of writing
    // rows in order.
    opts.constant_memory = LXW_TRUE;
    const QByteArray file = QFile::encodeName(out.tempPath());
    lxw_workbook* wb = out.ok() ? workbook_new_opt(file.constData(), &opts) : nullptr;
    if (wb) {
        lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
        e = Writer(job, t, wb, ws).run();
        // Closing writes the file and frees the workbook, so it is done after a failed run too;
        // the sheet and format pointers are dead from here on.
        const lxw_error closed = workbook_close(wb);
        // An error from writing takes precedence over one from closing.
        if (e == LXW_NO_ERROR) e = closed;
    }
    // Without a commit, the destructor of out removes the temporary file and the target stays as
    // it was.
    if (e == LXW_NO_ERROR && !out.commit()) e = LXW_ERROR_CREATING_XLSX_FILE;
    if (e != LXW_NO_ERROR) {
        *error = QStringLiteral("写文件 %1 出错：%2").arg(path, xlsx_error_text(e));
        return false;
    }
    return true;
}

} // namespace tiber
