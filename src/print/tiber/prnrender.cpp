/*
 * Lays out a job by its template on a printer's page and draws it. Renderer runs twice over the
 * same code: the first run has no painter and just moves y_ and the page counters, which yields
 * the page totals; the second run receives these totals and paints. Both runs must therefore
 * advance y_ by the same heights, whether or not anything is drawn. render() shares one
 * TableMeasures between them so that the table is measured once. The printer's page has to be set
 * up before a Renderer is built, because its constructor reads the printable area.
 */
#include "print/tiber/prnrender.h"
#include "print/tiber/prnbarcode.h"
#include "print/tiber/prnprogress.h"
#include "print/prn_progress.h"
#include "print/md_fr.h"
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QTextLayout>
#include <algorithm>

namespace tiber {

namespace {

constexpr double kMinFontPt = 7;         // 标签文字缩小字号的下限（再小就难读了）

// 按宽度折行：先在词间断，一个词放不下时在词中断。文字放得下时不折。第一行前面的缩进留着。
QStringList wrapped(const QString& text, const QFont& font, QPaintDevice* device, double width)
{
    // Empty text still gives one line, so a blank template line keeps its height.
    if (text.isEmpty()) return {QString()};
    if (QFontMetricsF(font, device).horizontalAdvance(text) <= width) return {text};
    QTextLayout layout(text, font, device);
    QTextOption opt;
    opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(opt);
    layout.beginLayout();
    QStringList out;
    for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
        // The floor of 1 keeps a zero or negative width away from the layout.
        l.setLineWidth(qMax(1.0, width));
        const QString line = text.mid(l.textStart(), l.textLength());
        // Later lines are trimmed at both ends, because blanks left at a break would push centred
        // or right-aligned text off its place.
        out << (out.isEmpty() ? without_trailing_blanks(line) : line.trimmed());
    }
    layout.endLayout();
    return out.isEmpty() ? QStringList{text} : out;
}

// 页数：横向分页时页码数的是行的页
struct PageCount {
    // A table of 3 row blocks that is 2 sheets wide gives 6 pages and 3 rowPages.
    int pages = 1;        // 纸的张数
    int rowPages = 1;     // 行的页数（横向只一页时同 pages）
};

// 折好的行 ls 留下 n 行（n ≥ 1）：最后一行放余下的文字，放不下的末尾省略成 "…"
QStringList cut_lines(const QString& text, const QStringList& ls, int n, const QFont& font, QPaintDevice* device,
                      double width)
{
    if (ls.size() <= n) return ls;
    QStringList out = ls.mid(0, qMax(0, n - 1));
    qsizetype at = 0;
    // The kept lines were trimmed, so their lengths do not add up to a position in the text; each
    // one is searched from the end of the one before. For "AA BB CC" folded into three lines and
    // cut to two, at stops at 2 behind "AA", and "BB CC" is shortened to the width.
    for (const QString& l : out) at = text.indexOf(l, at) + l.size();
    out << QFontMetricsF(font, device).elidedText(text.mid(at).trimmed(), Qt::ElideRight, width);
    return out;
}

// 一次排版：dry 时只数页，不画
class Renderer {
public:
    // Without a painter the object only counts pages. Without shared measures it uses its own,
    // which then last as long as the object.
    Renderer(const JobData& job, const Template& t, QPrinter& printer, QPainter* painter, TableMeasures* measures = nullptr)
        : job_(job), t_(t), printer_(printer), p_(painter), measures_(measures ? *measures : own_)
    {
        const QRectF paint = printer.pageLayout().paintRectPixels(printer.resolution());
        width_ = paint.width();
        height_ = paint.height();
        // The width is kept in millimetres as well, because columns are laid out in millimetres
        // while drawing uses printer pixels. dpmm_ converts between them: 600 dpi is about 23.6
        // pixels per millimetre.
        widthMm_ = printer.pageLayout().paintRect(QPageLayout::Millimeter).width();
        dpmm_ = printer.resolution() / 25.4;
        base_ = QFont(t.fontFamily);
        base_.setPointSizeF(font_size(job, t));
        textHeight_ = QFontMetricsF(base_, &printer_).height();
        // These pointers refer to objects owned by measures_ and end when its fonts are cleared.
        body_ = &measures_.text(table_font(t, base_.pointSizeF(), false));
        head_ = &measures_.text(table_font(t, base_.pointSizeF(), true), TextRole::Heading);
        buildColumns();
    }

    PageCount run(const PageCount& total)
    {
        total_ = total;
        page_ = rowPage_ = part_ = 1;
        y_ = 0;
        // The room for the page footer is worked out once, with the values of the first page, and
        // then applies to all sheets.
        bottom_ = height_ - linesHeight(t_.pageFooter);
        lines(t_.title, -1);
        lines(t_.header, -1);
        if (t_.table == Template::Labels) labels();
        else if (t_.table != Template::NoTable) table();
        for (const TextLine& l : t_.footer) {
            // A footer line moves to the next sheet as a whole; its wrapped lines are not split
            // between two sheets.
            if (y_ + lineHeight(l, -1) > bottom_) nextPage();
            line(l, -1);
        }
        // nextPage() finishes the sheet it leaves, so the last sheet has to get its footer and its
        // progress report here.
        pageFooter();
        if (p_) report(page_, total_.pages, kPrnPages);
        return {page_, rowPage_};
    }

    const ColumnLayout& layout() const { return layout_; }
    const std::vector<int>& rowLines() const { return rowLines_; }

private:
    QFont fontOf(const TextLine& l) const
    {
        QFont f = base_;
        if (l.size > 0) f.setPointSizeF(l.size);
        f.setBold(l.bold);
        return f;
    }
    double lineStep(const QFont& f) const { return QFontMetricsF(f, &printer_).height() * 1.25; }
    QString lineText(const TextLine& l, int row) const
    {
        return expand(l.text, [&](const QString& n) { return lookup(n, row); });
    }
    // 一行文字折行后的高度
    double lineHeight(const TextLine& l, int row) const
    {
        const QFont f = fontOf(l);
        return lineStep(f) * wrapped(lineText(l, row), f, &printer_, width_).size();
    }
    double linesHeight(const QList<TextLine>& ls) const
    {
        double h = 0;
        for (const TextLine& l : ls) h += lineHeight(l, -1);
        return h;
    }

    QString lookup(const QString& name, int row) const
    {
        // These names win over job values of the same name. When the table is wider than the
        // paper, the page number counts row pages and the part tells the sheets apart: with 2
        // parts and 3 row pages, sheet 4 shows page 2 of 3 and part 2/2.
        const bool across = layout_.across() > 1;
        if (name == QStringLiteral("页码")) return QString::number(across ? rowPage_ : page_);
        if (name == QStringLiteral("总页数")) return QString::number(across ? total_.rowPages : total_.pages);
        if (name == QStringLiteral("分页"))
            return across ? QStringLiteral("（%1/%2）").arg(part_).arg(layout_.across()) : QString();
        return job_.value(name, row);
    }

    // 在 box 里画折好行的文字（垂直居中）
    void drawWrapped(const QRectF& box, const QStringList& ls, Qt::Alignment align, double step)
    {
        double y = box.top() + (box.height() - step * ls.size()) / 2;
        for (const QString& s : ls) {
            p_->drawText(QRectF(box.left(), y, box.width(), step), int(align | Qt::AlignVCenter), s);
            y += step;
        }
    }

    void line(const TextLine& l, int row)
    {
        const QFont f = fontOf(l);
        const QStringList ls = wrapped(lineText(l, row), f, &printer_, width_);
        const double h = lineStep(f) * ls.size();
        // Only drawing depends on the painter; y_ moves on in both runs, or the page totals would
        // not match the painted pages.
        if (p_) {
            p_->setFont(f);
            drawWrapped(QRectF(0, y_, width_, h), ls, l.align, lineStep(f));
        }
        y_ += h;
    }
    void lines(const QList<TextLine>& ls, int row)
    {
        for (const TextLine& l : ls) line(l, row);
    }

    void pageFooter()
    {
        // line() draws at y_, so y_ is moved to the footer's place for a moment and then put back
        // for the caller.
        double keep = y_;
        y_ = bottom_;
        lines(t_.pageFooter, -1);
        y_ = keep;
    }

    // 下一张纸：part 为横向的第几部分；表格以外换页时是新的一页行
    void nextPage(int rowPage = 0, int part = 1)
    {
        // The footer comes before the counters change, so it carries the number of the sheet being
        // finished.
        pageFooter();
        if (p_) report(page_, total_.pages, kPrnPages);
        if (p_) printer_.newPage();
        ++page_;
        // Zero means one row page further. table() passes the number itself, because the sheets
        // that lie side by side share one row page.
        rowPage_ = rowPage > 0 ? rowPage : rowPage_ + 1;
        part_ = part;
        y_ = 0;
    }

    // ---- 表格 ----

    // 格子的文字（印出的是它的 cell_shown）
    QString rawCell(int row, int i) const
    {
        // Field 0 of a grid row is the row number, so printed column i is field i + 1.
        if (t_.table == Template::Grid) return job_.rows[size_t(row)].value(i + 1);
        // Goes by field name, so a name that is not a detail field can still be filled from the
        // header values or the parameters.
        return job_.value(t_.columns[i].field, row);
    }
    QString cell(int row, int i) const { return cell_shown(rawCell(row, i)); }

    void buildColumns()
    {
        std::vector<double> want;
        if (t_.table == Template::Grid) {
            const int n = job_.gridColumns();
            // A job without detail fields makes gridColumns() return -1, which must not become a
            // huge size.
            want.assign(size_t(std::max(n, 0)), 0);
            for (int i = 0; i < n; ++i) {
                // Columns without an alignment entry are set to the left.
                const int a = i < int(job_.align.size()) ? job_.align[size_t(i)] : -1;
                align_.push_back(a < 0 ? Qt::AlignLeft : a > 0 ? Qt::AlignRight : Qt::AlignHCenter);
            }
            for (const QStringList& r : job_.fixRows) heads_ << r;
        } else if (t_.table == Template::Columns) {
            QStringList titles;
            for (const Column& tc : t_.columns) {
                want.push_back(tc.width);
                align_.push_back(tc.align);
                titles << tc.title;
            }
            heads_ << titles;
        }
        // Templates without a table, and label templates, stop here with an empty layout_, so
        // across() is 0 and page numbers count sheets.
        if (want.empty()) return;
        const int rows = int(job_.rows.size());
        // The stored table is found by the body font alone. One TableMeasures may therefore be
        // shared only between runs over the same rows, columns and headings, and new_job() has to
        // come before another job.
        const TableMeasures::Table* table = measures_.table(body_->font());
        if (!table) {
            MeasuredCells cells = measured_cells(int(want.size()), rows, [&](int r, int c) { return rawCell(r, c); }, *body_);
            std::vector<ColumnNeed> needs = measure_columns(heads_, cells, *body_, *head_);
            table = &measures_.keep(body_->font(), {std::move(cells), std::move(needs)});
        }
        // The widths wished for by the template are filled into a copy, so the stored needs stay
        // independent of them.
        std::vector<ColumnNeed> needs = table->needs;
        for (size_t i = 0; i < needs.size(); ++i) needs[i].want = want[i];
        layout_ = layout_columns(needs, widthMm_);
        rowLines_.resize(size_t(rows));
        // Takes the largest line count over all parts, so a row is equally tall on each of the
        // sheets that lie side by side.
        for (int r = 0; r < rows; ++r) rowLines_[size_t(r)] = row_lines(layout_, table->cells.row(r), *body_);
    }

    double padding() const { return dpmm_ * kCellPaddingMm; }
    double cellStep() const { return textHeight_ * kCellLineStep; }
    double rowHeight(int lines) const
    {
        // One line takes 1.55 times the text height (1.15 + 0.4), two lines take 2.7 times.
        return cellStep() * lines + textHeight_ * kCellRowPadding;
    }

    void cells(const QStringList& texts, const std::vector<int>& page, bool head, double h)
    {
        if (!p_) return;
        TextMeasure& m = head ? *head_ : *body_;
        p_->setFont(m.font());
        p_->setPen(QPen(Qt::black, dpmm_ * 0.15));
        double x = 0;
        for (int i : page) {
            const double w = layout_.widths[size_t(i)] * dpmm_;
            const QRectF box(x, y_, w, h);
            p_->drawRect(box);
            // The text gets the column width less both margins: a 20 mm column leaves 18.4 mm.
            // Wrapping works in millimetres, the box around it in pixels.
            const QStringList ls = m.wrap(texts.value(i), layout_.widths[size_t(i)] - 2 * kCellPaddingMm);
            drawWrapped(box.adjusted(padding(), 0, -padding(), 0), ls, head ? Qt::AlignHCenter : align_[size_t(i)],
                        cellStep());
            x += w;
        }
    }

    QStringList rowTexts(int r) const
    {
        QStringList texts;
        for (int i = 0; i < int(align_.size()); ++i) texts << cell(r, i);
        return texts;
    }

    void table()
    {
        if (align_.empty()) return;
        std::vector<double> headH;
        double headSum = 0;
        for (const QStringList& h : heads_) {
            std::vector<int> ids;
            for (const QString& s : h) ids.push_back(head_->id(cell_shown(s)));
            // Computed over all columns, so a heading row has one height on all sheets, and
            // headSum can be used for each block.
            headH.push_back(rowHeight(row_lines(layout_, ids, *head_)));
            headSum += headH.back();
        }
        const int n = int(job_.rows.size());
        // 分页：横向各页用同样的行块
        std::vector<std::pair<int, int>> blocks;   // [起, 止)
        {
            // The first block starts below the title and header, later blocks at the top of a
            // sheet. With y_ 200, headings 100, rows of 300 and bottom_ 1000, rows 0 and 1 end at
            // 900, row 2 would reach 1200, so the first block is [0, 2) and row 2 starts at 100 on
            // the next sheet.
            double y = y_ + headSum;
            int start = 0;
            for (int r = 0; r < n; ++r) {
                const double h = rowHeight(rowLines_[size_t(r)]);
                // The test r > start gives a row taller than the sheet a block of its own instead
                // of producing an empty block before it.
                if (r > start && y + h > bottom_) {
                    blocks.push_back({start, r});
                    start = r;
                    y = headSum;
                }
                y += h;
            }
            // Added even when there are no rows: the block [0, 0) still prints the headings.
            blocks.push_back({start, n});
        }
        const int firstRowPage = rowPage_;
        for (size_t b = 0; b < blocks.size(); ++b) {
            for (size_t k = 0; k < layout_.pages.size(); ++k) {
                // All parts of one block come out before the next block starts. The row page is
                // counted from the page where the table began, so it is the same for each part.
                if (b > 0 || k > 0) nextPage(firstRowPage + int(b), int(k) + 1);
                // The first block was sized for the room left below the title and header.
                // Repeating them on its other parts keeps the rows at the same height on each
                // sheet, so the sheets can be laid side by side.
                if (b == 0 && k > 0) {            // 第一块的各部分都从标题下开始
                    lines(t_.title, -1);
                    lines(t_.header, -1);
                }
                for (int i = 0; i < int(heads_.size()); ++i) {
                    QStringList shown;
                    for (const QString& s : heads_[i]) shown << cell_shown(s);
                    cells(shown, layout_.pages[k], true, headH[size_t(i)]);
                    y_ += headH[size_t(i)];
                }
                for (int r = blocks[b].first; r < blocks[b].second; ++r) {
                    const double h = rowHeight(rowLines_[size_t(r)]);
                    // The texts are put together only for painting; counting needs just the stored
                    // line counts.
                    if (p_) cells(rowTexts(r), layout_.pages[k], false, h);
                    y_ += h;
                }
            }
        }
    }

    void labels()
    {
        const double w = t_.labelWidth * dpmm_, h = t_.labelHeight * dpmm_;
        // Both counts must be at least 1, since the loop divides by perPage and by labelColumns.
        const int perPage = t_.labelColumns * t_.labelRows;
        const double top = y_;
        for (int r = 0; r < int(job_.rows.size()); ++r) {
            int k = r % perPage;
            if (r > 0 && k == 0) nextPage();
            const double x = (k % t_.labelColumns) * w;
            // The title takes room on the first sheet only; later sheets start at the top edge.
            // With 3 columns and 8 rows, record 28 has k = 4 and lands in column 1, row 1 of the
            // second sheet, both counted from 0.
            const double y = (r < perPage ? top : 0) + (k / t_.labelColumns) * h;
            if (p_) label(r, QRectF(x, y, w, h));
            // Leaves y_ at the lower edge of the latest label, so footer lines follow below the
            // last row of labels.
            y_ = y + h;
        }
    }

    static bool barcodeLine(const TextLine& l) { return l.text.contains(QStringLiteral("条形码]")); }

    // 条形码的高度：每行文字只占一行时留给它的（8 到 16 毫米），每张标签都一样
    double labelBarcodeHeight(double inner) const
    {
        double text = 0;
        int codes = 0;
        for (const TextLine& l : t_.labelLines) {
            if (barcodeLine(l)) ++codes;
            else text += lineStep(fontOf(l));
        }
        // With 27 mm inside and 15 mm of text, one barcode gets 12 mm; two would get 6 mm each and
        // are raised to 8. Without barcode lines the height is 0.
        return codes ? qBound(dpmm_ * 8, (inner - text) / codes, dpmm_ * 16) : 0;
    }

    // One text line of a label with its final font and folds, so that label() can draw it without
    // measuring again.
    struct LabelText {
        QString text;
        QFont font;
        QStringList lines;
    };

    // 文字行放进 budget 高：折了行放不下时，折了行的行先缩小字号（字大的先，不小于 kMinFontPt），
    // 再从最后一个折了行的行起少折一行，末行放不下的省略成 "…"
    std::vector<LabelText> fitLabelText(int r, double width, double budget) const
    {
        std::vector<LabelText> out;
        for (const TextLine& l : t_.labelLines) {
            // Barcode lines get no entry, so the result follows the order of the text lines alone;
            // label() depends on this when it pairs them up.
            if (barcodeLine(l)) continue;
            LabelText t{lineText(l, r).trimmed(), fontOf(l), {}};
            t.lines = wrapped(t.text, t.font, &printer_, width);
            out.push_back(t);
        }
        auto height = [&] {
            double h = 0;
            for (const LabelText& t : out) h += lineStep(t.font) * double(t.lines.size());
            return h;
        };
        // Half a pixel of tolerance keeps rounding from shrinking text that fits. The loop ends
        // because each round lowers a font size towards kMinFontPt, removes a line, or breaks out.
        while (height() > budget + 0.5) {
            LabelText* big = nullptr;
            for (LabelText& t : out)
                if (t.lines.size() > 1 && t.font.pointSizeF() > kMinFontPt && (!big || t.font.pointSizeF() > big->font.pointSizeF()))
                    big = &t;
            if (big) {
                // A 10 pt line goes to 9.5, 9 and so on, for at most six steps down to 7. As soon
                // as it fits on one line it is no longer picked, and the next folded line gets its
                // turn.
                big->font.setPointSizeF(qMax(kMinFontPt, big->font.pointSizeF() - 0.5));
                big->lines = wrapped(big->text, big->font, &printer_, width);
                continue;
            }
            LabelText* last = nullptr;
            for (LabelText& t : out)
                if (t.lines.size() > 1) last = &t;
            // When nothing is folded any more, the texts stay as they are even if they exceed the
            // budget; the clip in label() bounds what is seen.
            if (!last) break;
            // The line picked has at least two lines, so cut_lines() gets the n of at least 1 that
            // it needs.
            last->lines = cut_lines(last->text, last->lines, int(last->lines.size()) - 1, last->font, &printer_, width);
        }
        return out;
    }

    // 一张标签：条形码行画成条形码，高度每张一样；文字行折行，放不下时缩小或截短
    void label(int r, const QRectF& box)
    {
        p_->setPen(QPen(Qt::lightGray, dpmm_ * 0.1));
        // The frame is drawn before the clip is set, because half of its pen lies outside the box
        // and would be cut away.
        p_->drawRect(box);
        p_->save();
        p_->setClipRect(box);
        const QRectF in = box.adjusted(dpmm_ * 2, dpmm_ * 1.5, -dpmm_ * 2, -dpmm_ * 1.5);
        const double codeH = labelBarcodeHeight(in.height());
        double budget = in.height();
        for (const TextLine& l : t_.labelLines)
            if (barcodeLine(l) && !lineText(l, r).trimmed().isEmpty()) budget -= codeH;
        const std::vector<LabelText> texts = fitLabelText(r, in.width(), budget);
        size_t k = 0;
        double ly = in.top();
        for (const TextLine& l : t_.labelLines) {
            p_->setPen(Qt::black);
            if (barcodeLine(l)) {
                const QString code = lineText(l, r).trimmed();
                if (code.isEmpty()) continue;
                p_->setFont(fontOf(l));
                draw_barcode(*p_, code, QRectF(in.left(), ly, in.width(), codeH));
                ly += codeH;
                continue;
            }
            // k counts text lines alone, in step with fitLabelText(); the barcode branch must
            // leave it unchanged.
            const LabelText& t = texts[k++];
            p_->setFont(t.font);
            const double h = lineStep(t.font) * double(t.lines.size());
            drawWrapped(QRectF(in.left(), ly, in.width(), h), t.lines, l.align, lineStep(t.font));
            ly += h;
        }
        p_->restore();
    }

    const JobData& job_;
    const Template& t_;
    QPrinter& printer_;
    QPainter* p_;
    TableMeasures own_;
    // Refers either to the caller's object or to own_, so a copied Renderer would still point into
    // the one it was copied from.
    TableMeasures& measures_;
    QFont base_;
    TextMeasure* body_ = nullptr;
    TextMeasure* head_ = nullptr;
    double width_ = 0, height_ = 0, widthMm_ = 0, dpmm_ = 1, y_ = 0, bottom_ = 0;
    double textHeight_ = 0;               // 表格字体的字高（打印机上）
    int page_ = 1, rowPage_ = 1, part_ = 1;
    PageCount total_;
    std::vector<Qt::Alignment> align_;
    QList<QStringList> heads_;
    ColumnLayout layout_;
    std::vector<int> rowLines_;
};

} // namespace

double font_size(const Template& t, double jobSize)
{
    // Zero, negative or unreadable sizes end up as 10 pt, for example "job" when the job has no
    // size parameter.
    const double s = t.fontSize == QLatin1String("job") ? jobSize : t.fontSize.toDouble();
    return s > 0 ? s : 10;
}

double font_size(const JobData& job, const Template& t)
{
    return font_size(t, job.param(QStringLiteral("打印表格_字体大小")).toDouble());
}

QFont table_font(const Template& t, double size, bool head)
{
    QFont f(t.fontFamily);
    f.setPointSizeF(size);
    f.setBold(head);
    return f;
}

QPageLayout page_layout(const Template& t, bool landscape)
{
    QPageSize size(QPageSize::A4);
    // A custom size needs both sides above zero and then wins over the named paper. A paper name
    // not listed here leaves A4.
    if (t.pageWidth > 0 && t.pageHeight > 0) size = QPageSize(QSizeF(t.pageWidth, t.pageHeight), QPageSize::Millimeter);
    else if (t.paper == QLatin1String("A5")) size = QPageSize(QPageSize::A5);
    else if (t.paper == QLatin1String("B5")) size = QPageSize(QPageSize::B5);
    else if (t.paper == QLatin1String("Letter")) size = QPageSize(QPageSize::Letter);
    // The caller's landscape flag counts only when the template leaves the orientation to the job.
    const bool across = t.orientation == QLatin1String("landscape") || (t.orientation == QLatin1String("job") && landscape);
    return QPageLayout(size, across ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(t.margin, t.margin, t.margin, t.margin), QPageLayout::Millimeter);
}

void setup_page(const JobData& job, const Template& t, QPrinter& printer)
{
    // Has to run before a Renderer is built for this printer, as pdf_plan() and print_job() do.
    const QPageLayout l = page_layout(t, job.param(QStringLiteral("打印表格_纸张排列")) == QStringLiteral("横向"));
    printer.setPageSize(l.pageSize());
    printer.setPageOrientation(l.orientation());
    printer.setPageMargins(l.margins(), l.units());
}

TextMeasure& TableMeasures::text(const QFont& font, TextRole role)
{
    std::unique_ptr<TextMeasure>& m = fonts_[{font.key(), role}];
    // Cells and headings fold differently, so the role is part of the key. The object lives on the
    // heap, so its address holds while further fonts are added, until new_job() clears them.
    if (!m) m = std::make_unique<TextMeasure>(font, role);
    return *m;
}

void TableMeasures::new_job()
{
    constexpr size_t kKeptFonts = 8;      // 四个字号的正文与表头
    // Tables go first and in every case: they hold ids issued by the measures in fonts_, which
    // would mean nothing once those are gone. Fonts may stay for the next job, as their widths
    // depend on the text and not on the job. No Renderer may be using this object at the time.
    tables_.clear();
    if (fonts_.size() > kKeptFonts) fonts_.clear();
}

TableMeasures::Table* TableMeasures::table(const QFont& body)
{
    // Null means that this font has not been measured yet; the caller then measures and hands the
    // result to keep().
    const auto it = tables_.find(body.key());
    return it == tables_.end() ? nullptr : &it->second;
}

TableMeasures::Table& TableMeasures::keep(const QFont& body, Table table)
{
    return tables_[body.key()] = std::move(table);
}

TablePlan table_plan(const JobData& job, const Template& t, QPrinter& printer, TableMeasures* measures)
{
    // The null painter makes this a counting run: nothing is drawn and no progress is reported.
    Renderer r(job, t, printer, nullptr, measures);
    const PageCount count = r.run({});
    return {r.layout(), r.rowLines(), count.rowPages, count.pages};
}

TablePlan pdf_plan(const JobData& job, const Template& t, TableMeasures* measures)
{
    // Serves only as a page to measure on; no painter is opened on it.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    setup_page(job, t, printer);
    return table_plan(job, t, printer, measures);
}

int render(const JobData& job, const Template& t, QPrinter& printer)
{
    report(0, 0, kPrnPages);
    TableMeasures measures;
    const TablePlan plan = table_plan(job, t, printer, &measures);
    const PageCount count{plan.pages, plan.rowPages};
    // Reported before the painter exists, so a cancel that arrives during the counting stops the
    // job before printing has begun.
    report(0, count.pages, kPrnPages);
    QPainter painter(&printer);
    try {
        // Uses the measures of the counting run, so layout and row heights come out the same and
        // the totals match.
        Renderer(job, t, printer, &painter, &measures).run(count);
    } catch (const Cancelled&) {
        // The painter is declared outside the try block and is still active here, so the abort
        // comes before its destructor would finish the job.
        printer.abort();   // 打印机上不出半个任务
        throw;
    }
    return count.pages;
}

int print_job(const JobData& job, const Template& t, QPrinter& printer)
{
    // The page comes first: render() computes widths and page breaks from the printer's printable
    // area.
    setup_page(job, t, printer);
    return render(job, t, printer);
}

} // namespace tiber
