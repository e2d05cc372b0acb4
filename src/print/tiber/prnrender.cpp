#include "print/tiber/prnrender.h"
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

namespace tiber {

namespace {

// 表格（表格打印、单据）的一列
struct Col {
    double width;                 // 设备像素
    Qt::Alignment align;
};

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
        buildColumns();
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
            if (y_ + lineHeight(l) > bottom_) nextPage(false);
            line(l, -1);
        }
        pageFooter();
        return page_;
    }

private:
    QFont fontOf(const TextLine& l) const
    {
        QFont f = base_;
        if (l.size > 0) f.setPointSizeF(l.size);
        f.setBold(l.bold);
        return f;
    }
    double lineHeight(const TextLine& l) const { return QFontMetricsF(fontOf(l), &printer_).height() * 1.25; }
    double linesHeight(const QList<TextLine>& ls) const
    {
        double h = 0;
        for (const TextLine& l : ls) h += lineHeight(l);
        return h;
    }
    double rowHeight() const { return QFontMetricsF(base_, &printer_).height() * 1.5; }

    QString lookup(const QString& name, int row) const
    {
        if (name == QStringLiteral("页码")) return QString::number(page_);
        if (name == QStringLiteral("总页数")) return QString::number(total_);
        return job_.value(name, row);
    }

    void line(const TextLine& l, int row)
    {
        const double h = lineHeight(l);
        if (p_) {
            p_->setFont(fontOf(l));
            p_->drawText(QRectF(0, y_, width_, h), int(l.align | Qt::AlignVCenter),
                         expand(l.text, [&](const QString& n) { return lookup(n, row); }));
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

    void nextPage(bool tableHead)
    {
        pageFooter();
        if (p_) printer_.newPage();
        ++page_;
        y_ = 0;
        if (tableHead) head();
    }

    void buildColumns()
    {
        if (t_.table == Template::Grid) {
            const int n = job_.gridColumns();
            for (int i = 0; i < n; ++i) {
                double mm = i < int(job_.widths.size()) ? grid_width_mm(job_.widths[i]) : 25;
                int a = i < int(job_.align.size()) ? job_.align[i] : -1;
                cols_.push_back({mm * dpmm_, a < 0 ? Qt::AlignLeft : a > 0 ? Qt::AlignRight : Qt::AlignHCenter});
            }
            for (const QStringList& r : job_.fixRows) heads_ << r;
        } else if (t_.table == Template::Columns) {
            QStringList titles;
            for (const Column& c : t_.columns) {
                cols_.push_back({c.width * dpmm_, c.align});
                titles << c.title;
            }
            heads_ << titles;
        }
        // 比纸宽时按比例缩到纸宽
        double sum = 0;
        for (const Col& c : cols_) sum += c.width;
        if (sum > width_)
            for (Col& c : cols_) c.width *= width_ / sum;
    }

    QString cell(int row, int i) const
    {
        if (t_.table == Template::Grid) return job_.rows[row].value(i + 1);
        return job_.value(t_.columns[i].field, row);
    }

    // 一行格子；head 时加粗居中
    void cells(const QStringList& texts, bool head)
    {
        const double h = rowHeight();
        if (p_) {
            QFont f = base_;
            f.setBold(head);
            p_->setFont(f);
            p_->setPen(QPen(Qt::black, dpmm_ * 0.15));
            const QFontMetricsF fm(f, &printer_);
            const double pad = dpmm_ * 0.8;
            double x = 0;
            for (int i = 0; i < int(cols_.size()); ++i) {
                const QRectF box(x, y_, cols_[i].width, h);
                p_->drawRect(box);
                const QRectF in = box.adjusted(pad, 0, -pad, 0);
                const QString text = fm.elidedText(texts.value(i), Qt::ElideRight, in.width());
                p_->drawText(in, int((head ? Qt::AlignHCenter : cols_[i].align) | Qt::AlignVCenter), text);
                x += cols_[i].width;
            }
        }
        y_ += h;
    }

    void head()
    {
        for (const QStringList& r : heads_) cells(r, true);
    }

    void table()
    {
        head();
        const int n = int(cols_.size());
        for (int r = 0; r < int(job_.rows.size()); ++r) {
            if (y_ + rowHeight() > bottom_) nextPage(true);
            QStringList texts;
            for (int i = 0; i < n; ++i) texts << cell(r, i);
            cells(texts, false);
        }
    }

    void labels()
    {
        const double w = t_.labelWidth * dpmm_, h = t_.labelHeight * dpmm_;
        const int perPage = t_.labelColumns * t_.labelRows;
        const double top = y_;
        for (int r = 0; r < int(job_.rows.size()); ++r) {
            int k = r % perPage;
            if (r > 0 && k == 0) nextPage(false);
            const double x = (k % t_.labelColumns) * w;
            const double y = (r < perPage ? top : 0) + (k / t_.labelColumns) * h;
            if (p_) {
                p_->setPen(QPen(Qt::lightGray, dpmm_ * 0.1));
                p_->drawRect(QRectF(x, y, w, h));
                double ly = y + dpmm_ * 1.5;
                for (const TextLine& l : t_.labelLines) {
                    const double lh = lineHeight(l);
                    p_->setPen(Qt::black);
                    p_->setFont(fontOf(l));
                    p_->drawText(QRectF(x + dpmm_ * 2, ly, w - dpmm_ * 4, lh), int(l.align | Qt::AlignVCenter),
                                 expand(l.text, [&](const QString& n) { return lookup(n, r); }));
                    ly += lh;
                }
            }
            y_ = y + h;
        }
    }

    const JobData& job_;
    const Template& t_;
    QPrinter& printer_;
    QPainter* p_;
    QFont base_;
    double width_ = 0, height_ = 0, dpmm_ = 1, y_ = 0, bottom_ = 0;
    int page_ = 1, total_ = 1;
    std::vector<Col> cols_;
    QList<QStringList> heads_;
};

} // namespace

double grid_width_mm(double widthValue) { return widthValue / 3.77668; }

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

int render(const JobData& job, const Template& t, QPrinter& printer)
{
    const int pages = Renderer(job, t, printer, nullptr).run(1);
    QPainter painter(&printer);
    Renderer(job, t, printer, &painter).run(pages);
    return pages;
}

int print_job(const JobData& job, const Template& t, QPrinter& printer)
{
    setup_page(job, t, printer);
    return render(job, t, printer);
}

} // namespace tiber
