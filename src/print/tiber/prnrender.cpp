#include "print/tiber/prnrender.h"
#include "platform/grid/figurewidths.h"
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
#include <numeric>

namespace tiber {

namespace {

constexpr double kMinFontPt = 7;         // 表格缩小字体的下限（再小就难读了）
constexpr double kLabelShare = 0.4;      // 每页重复的行标题列最多占纸宽的比例

// 表格（表格打印、单据）的一列
struct Col {
    double want = 0;              // 要求的宽度（设备像素，原字号）
    double number = 0;            // 本列最宽的数（含边距，原字号）；数不折行、不省略
    QString widestNumber;         // 那个数：缩小字号后再量（字号不同，字宽不全按比例）
    double text = 0;              // 本列最宽的文字（含边距，原字号）
    int numberCells = 0, textCells = 0;   // 看起来是数的格与文字格各有几个
    Qt::Alignment align = Qt::AlignLeft;
    double width = 0;             // 排好的宽度（设备像素，排好的字号）
};

QString without_trailing_blanks(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace()) --end;
    return text.left(end);
}

// 格子里印的文字：去掉末尾的空白和打印窗口加在前面的一个空格，再前面的空格是缩进（如科目树），留着
QString cell_shown(const QString& text)
{
    const QString s = without_trailing_blanks(text);
    return s.startsWith(QLatin1Char(' ')) ? s.mid(1) : s;
}

// 按宽度折行：先在词间断，一个词放不下时在词中断。文字放得下时不折。第一行前面的缩进留着。
QStringList wrapped(const QString& text, const QFont& font, QPaintDevice* device, double width)
{
    if (text.isEmpty()) return {QString()};
    if (QFontMetricsF(font, device).horizontalAdvance(text) <= width) return {text};
    QTextLayout layout(text, font, device);
    QTextOption opt;
    opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(opt);
    layout.beginLayout();
    QStringList out;
    for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
        l.setLineWidth(qMax(1.0, width));
        const QString line = text.mid(l.textStart(), l.textLength());
        out << (out.isEmpty() ? without_trailing_blanks(line) : line.trimmed());
    }
    layout.endLayout();
    return out.isEmpty() ? QStringList{text} : out;
}

// 一次排版：dry 时只数页，不画
class Renderer {
public:
    Renderer(const JobData& job, const Template& t, QPrinter& printer, QPainter* painter)
        : job_(job), t_(t), printer_(printer), p_(painter)
    {
        const QRectF paint = printer.pageLayout().paintRectPixels(printer.resolution());
        width_ = paint.width();
        height_ = paint.height();
        dpmm_ = printer.resolution() / 25.4;
        base_ = QFont(t.fontFamily);
        base_.setPointSizeF(font_size(job, t));
        cellFont_ = base_;
        buildColumns();
        layoutColumns();
    }

    int run(int totalPages)
    {
        total_ = totalPages;
        page_ = 1;
        y_ = 0;
        bottom_ = height_ - linesHeight(t_.pageFooter);
        lines(t_.title, -1);
        lines(t_.header, -1);
        if (t_.table == Template::Labels) labels();
        else if (t_.table != Template::NoTable) table();
        for (const TextLine& l : t_.footer) {
            if (y_ + lineHeight(l, -1) > bottom_) nextPage();
            line(l, -1);
        }
        pageFooter();
        if (p_) report(page_, total_, kPrnPages);
        return page_;
    }

    double tableFontSize() const { return cellFont_.pointSizeF(); }
    int bandCount() const { return int(bands_.size()); }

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
    double lineHeight(const TextLine& l, int row, double width = -1) const
    {
        const QFont f = fontOf(l);
        return lineStep(f) * wrapped(lineText(l, row), f, &printer_, width < 0 ? width_ : width).size();
    }
    double linesHeight(const QList<TextLine>& ls) const
    {
        double h = 0;
        for (const TextLine& l : ls) h += lineHeight(l, -1);
        return h;
    }

    QString lookup(const QString& name, int row) const
    {
        if (name == QStringLiteral("页码")) return QString::number(page_);
        if (name == QStringLiteral("总页数")) return QString::number(total_);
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
        double keep = y_;
        y_ = bottom_;
        lines(t_.pageFooter, -1);
        y_ = keep;
    }

    void nextPage()
    {
        pageFooter();
        if (p_) report(page_, total_, kPrnPages);
        if (p_) printer_.newPage();
        ++page_;
        y_ = 0;
    }

    // ---- 表格 ----

    QString cell(int row, int i) const
    {
        if (t_.table == Template::Grid) return job_.rows[row].value(i + 1);
        return job_.value(t_.columns[i].field, row);
    }

    void buildColumns()
    {
        if (t_.table == Template::Grid) {
            const int n = job_.gridColumns();
            for (int i = 0; i < n; ++i) {
                Col c;
                c.want = (i < int(job_.widths.size()) ? grid_width_mm(job_.widths[i]) : 25) * dpmm_;
                const int a = i < int(job_.align.size()) ? job_.align[i] : -1;
                c.align = a < 0 ? Qt::AlignLeft : a > 0 ? Qt::AlignRight : Qt::AlignHCenter;
                cols_.push_back(c);
            }
            for (const QStringList& r : job_.fixRows) heads_ << r;
        } else if (t_.table == Template::Columns) {
            QStringList titles;
            for (const Column& tc : t_.columns) {
                Col c;
                c.want = tc.width * dpmm_;
                c.align = tc.align;
                cols_.push_back(c);
                titles << tc.title;
            }
            heads_ << titles;
        }
        if (cols_.empty()) return;
        // 量每列最宽的数与文字（原字号）
        const QFontMetricsF fm(base_, &printer_);
        const double pad = 2 * padding();
        for (int r = 0; r < int(job_.rows.size()); ++r)
            for (int i = 0; i < int(cols_.size()); ++i) {
                const QString s = cell_shown(cell(r, i));
                if (s.isEmpty()) continue;
                const double w = fm.horizontalAdvance(s) + pad;
                Col& c = cols_[size_t(i)];
                const bool number = platform::isFigureText(s);
                if (number && w > c.number) c.widestNumber = s;
                double& slot = number ? c.number : c.text;
                slot = qMax(slot, w);
                ++(number ? c.numberCells : c.textCells);
            }
    }

    double padding() const { return dpmm_ * 0.8; }

    // 一列在缩放 s 下至少要的宽度：数放得下；文字可以折行，至少放三个字
    double minWidth(const Col& c, double s) const
    {
        const double three = QFontMetricsF(base_, &printer_).horizontalAdvance(QStringLiteral("国国国")) + 2 * padding();
        return qMax(numberWidth(c, s), s * qMin(c.want, three));
    }
    double naturalWidth(const Col& c, double s) const { return qMax(s * c.want, numberWidth(c, s)); }
    // 本列最宽的数在缩放 s 下要的宽度（含边距）
    double numberWidth(const Col& c, double s) const
    {
        if (c.widestNumber.isEmpty()) return 0;
        QFont f = base_;
        f.setPointSizeF(base_.pointSizeF() * s);
        return qMax(s * c.number, QFontMetricsF(f, &printer_).horizontalAdvance(c.widestNumber) + 2 * padding());
    }

    // 列宽、字号与分段：先按纸宽缩小字体（不小于下限），再让文字列折行变窄，
    // 还放不下时把后面的列放到后面的页上，每页重复前面的行标题列
    void layoutColumns()
    {
        if (cols_.empty()) return;
        const double f0 = base_.pointSizeF();
        const double sMin = qMin(1.0, kMinFontPt / f0);
        double natural = 0;
        for (const Col& c : cols_) natural += naturalWidth(c, 1);
        double s = natural > width_ ? qMax(width_ / natural, sMin) : 1.0;
        for (Col& c : cols_) c.width = naturalWidth(c, s);
        double sum = natural * s;
        if (sum > width_ + 0.5) {
            // 文字列按可让出的宽度成比例变窄
            double slack = 0;
            for (const Col& c : cols_) slack += c.width - minWidth(c, s);
            const double cut = sum - width_;
            if (slack >= cut) {
                for (Col& c : cols_) c.width -= (c.width - minWidth(c, s)) * cut / slack;
                sum = width_;
            }
        }
        cellFont_.setPointSizeF(f0 * s);
        std::vector<int> all(cols_.size());
        std::iota(all.begin(), all.end(), 0);
        if (sum <= width_ + 0.5) {
            bands_.push_back(all);
            return;
        }
        // 分段：每段是行标题列加上放得下的后续列。行标题是第一列（编号，像数也算）
        // 和它后面多半是文字的一列（名称）
        std::vector<int> labels{0};
        if (cols_.size() > 2 && cols_[1].textCells > cols_[1].numberCells
            && cols_[0].width + cols_[1].width <= width_ * kLabelShare)
            labels.push_back(1);
        if (cols_[0].width > width_ * kLabelShare) {
            labels.clear();
        }
        double labelWidth = 0;
        for (int i : labels) labelWidth += cols_[size_t(i)].width;
        std::vector<int> band = labels;
        double used = labelWidth;
        for (int i = int(labels.size()); i < int(cols_.size()); ++i) {
            Col& c = cols_[size_t(i)];
            if (band.size() > labels.size() && used + c.width > width_) {
                bands_.push_back(band);
                band = labels;
                used = labelWidth;
            }
            c.width = qMin(c.width, width_ - used);    // 一列独占一页还放不下：这一列折行
            band.push_back(i);
            used += c.width;
        }
        bands_.push_back(band);
    }

    // 一行格子在一段里折好的行
    std::vector<QStringList> rowLines(const QStringList& texts, const std::vector<int>& band, const QFont& f) const
    {
        std::vector<QStringList> out;
        out.reserve(band.size());
        for (int i : band) {
            const QString s = cell_shown(texts.value(i));
            const double inner = cols_[size_t(i)].width - 2 * padding();
            out.push_back(platform::isFigureText(s) ? QStringList{s} : wrapped(s, f, &printer_, inner));
        }
        return out;
    }
    double cellStep() const { return QFontMetricsF(cellFont_, &printer_).height() * 1.15; }
    double rowHeight(const std::vector<QStringList>& ls) const
    {
        qsizetype n = 1;
        for (const QStringList& l : ls) n = qMax(n, l.size());
        return cellStep() * double(n) + QFontMetricsF(cellFont_, &printer_).height() * 0.4;
    }
    // 一行在所有段里最高的高度：各段同一些行在同一页上
    double rowHeightAll(const QStringList& texts, bool head) const
    {
        QFont f = cellFont_;
        f.setBold(head);
        double h = 0;
        for (const auto& band : bands_) h = qMax(h, rowHeight(rowLines(texts, band, f)));
        return h;
    }

    void cells(const QStringList& texts, const std::vector<int>& band, bool head, double h)
    {
        if (!p_) return;
        QFont f = cellFont_;
        f.setBold(head);
        p_->setFont(f);
        p_->setPen(QPen(Qt::black, dpmm_ * 0.15));
        const std::vector<QStringList> ls = rowLines(texts, band, f);
        double x = 0;
        for (size_t k = 0; k < band.size(); ++k) {
            const Col& c = cols_[size_t(band[k])];
            const QRectF box(x, y_, c.width, h);
            p_->drawRect(box);
            drawWrapped(box.adjusted(padding(), 0, -padding(), 0), ls[k], head ? Qt::AlignHCenter : c.align,
                        cellStep());
            x += c.width;
        }
    }

    QStringList rowTexts(int r) const
    {
        QStringList texts;
        for (int i = 0; i < int(cols_.size()); ++i) texts << cell(r, i);
        return texts;
    }

    void table()
    {
        if (cols_.empty()) return;
        std::vector<double> headH;
        double headSum = 0;
        for (const QStringList& h : heads_) {
            headH.push_back(rowHeightAll(h, true));
            headSum += headH.back();
        }
        const int n = int(job_.rows.size());
        const double top = y_;
        // 分页：各段用同样的行块
        std::vector<std::pair<int, int>> blocks;   // [起, 止)
        std::vector<double> heights(static_cast<size_t>(n));
        {
            double y = top + headSum;
            int start = 0;
            for (int r = 0; r < n; ++r) {
                heights[size_t(r)] = rowHeightAll(rowTexts(r), false);
                if (r > start && y + heights[size_t(r)] > bottom_) {
                    blocks.push_back({start, r});
                    start = r;
                    y = headSum;
                }
                y += heights[size_t(r)];
            }
            blocks.push_back({start, n});
        }
        for (size_t b = 0; b < blocks.size(); ++b) {
            for (size_t k = 0; k < bands_.size(); ++k) {
                if (b > 0 || k > 0) nextPage();
                if (b == 0 && k > 0) {            // 第一块的各段都从标题下开始
                    lines(t_.title, -1);
                    lines(t_.header, -1);
                }
                for (int i = 0; i < int(heads_.size()); ++i) {
                    cells(heads_[i], bands_[k], true, headH[size_t(i)]);
                    y_ += headH[size_t(i)];
                }
                for (int r = blocks[b].first; r < blocks[b].second; ++r) {
                    if (p_) cells(rowTexts(r), bands_[k], false, heights[size_t(r)]);
                    y_ += heights[size_t(r)];
                }
            }
        }
    }

    void labels()
    {
        const double w = t_.labelWidth * dpmm_, h = t_.labelHeight * dpmm_;
        const int perPage = t_.labelColumns * t_.labelRows;
        const double top = y_;
        for (int r = 0; r < int(job_.rows.size()); ++r) {
            int k = r % perPage;
            if (r > 0 && k == 0) nextPage();
            const double x = (k % t_.labelColumns) * w;
            const double y = (r < perPage ? top : 0) + (k / t_.labelColumns) * h;
            if (p_) label(r, QRectF(x, y, w, h));
            y_ = y + h;
        }
    }

    // 一张标签：文字行折行；含 [..条形码] 的行画成条形码
    void label(int r, const QRectF& box)
    {
        p_->setPen(QPen(Qt::lightGray, dpmm_ * 0.1));
        p_->drawRect(box);
        p_->save();
        p_->setClipRect(box);
        const QRectF in = box.adjusted(dpmm_ * 2, dpmm_ * 1.5, -dpmm_ * 2, -dpmm_ * 1.5);
        double ly = in.top();
        for (const TextLine& l : t_.labelLines) {
            const QString text = lineText(l, r).trimmed();
            p_->setPen(Qt::black);
            if (l.text.contains(QStringLiteral("条形码]")) && !text.isEmpty()) {
                const double bh = qMax(in.bottom() - ly, dpmm_ * 8);
                const QRectF area(in.left(), ly, in.width(), qMin(bh, dpmm_ * 16));
                draw_barcode(*p_, text, area);
                ly += area.height();
                continue;
            }
            const QFont f = fontOf(l);
            p_->setFont(f);
            const QStringList ls = wrapped(text, f, &printer_, in.width());
            const double h = lineStep(f) * ls.size();
            drawWrapped(QRectF(in.left(), ly, in.width(), h), ls, l.align, lineStep(f));
            ly += h;
        }
        p_->restore();
    }

    const JobData& job_;
    const Template& t_;
    QPrinter& printer_;
    QPainter* p_;
    QFont base_, cellFont_;
    double width_ = 0, height_ = 0, dpmm_ = 1, y_ = 0, bottom_ = 0;
    int page_ = 1, total_ = 1;
    std::vector<Col> cols_;
    std::vector<std::vector<int>> bands_;
    QList<QStringList> heads_;
};

} // namespace

double grid_width_mm(double widthValue) { return widthValue / kWidthValuesPerMm; }

double font_size(const JobData& job, const Template& t)
{
    double s = t.fontSize == QLatin1String("job") ? job.param(QStringLiteral("打印表格_字体大小")).toDouble()
                                                   : t.fontSize.toDouble();
    return s > 0 ? s : 10;
}

void setup_page(const JobData& job, const Template& t, QPrinter& printer)
{
    if (t.pageWidth > 0 && t.pageHeight > 0)
        printer.setPageSize(QPageSize(QSizeF(t.pageWidth, t.pageHeight), QPageSize::Millimeter));
    else if (t.paper == QLatin1String("A5"))
        printer.setPageSize(QPageSize(QPageSize::A5));
    else if (t.paper == QLatin1String("B5"))
        printer.setPageSize(QPageSize(QPageSize::B5));
    else if (t.paper == QLatin1String("Letter"))
        printer.setPageSize(QPageSize(QPageSize::Letter));
    else
        printer.setPageSize(QPageSize(QPageSize::A4));
    bool landscape = t.orientation == QLatin1String("landscape")
        || (t.orientation == QLatin1String("job") && job.param(QStringLiteral("打印表格_纸张排列")) == QStringLiteral("横向"));
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(t.margin, t.margin, t.margin, t.margin), QPageLayout::Millimeter);
}

TableFit table_fit(const JobData& job, const Template& t, QPrinter& printer)
{
    Renderer r(job, t, printer, nullptr);
    return {r.tableFontSize(), r.bandCount()};
}

int render(const JobData& job, const Template& t, QPrinter& printer)
{
    report(0, 0, kPrnPages);
    const int pages = Renderer(job, t, printer, nullptr).run(1);
    report(0, pages, kPrnPages);
    QPainter painter(&printer);
    try {
        Renderer(job, t, printer, &painter).run(pages);
    } catch (const Cancelled&) {
        printer.abort();   // 打印机上不出半个任务
        throw;
    }
    return pages;
}

int print_job(const JobData& job, const Template& t, QPrinter& printer)
{
    setup_page(job, t, printer);
    return render(job, t, printer);
}

} // namespace tiber
