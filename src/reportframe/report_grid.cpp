#include "reportframe/report_grid.h"
#include "data/settings_htxtsz.h"
#include "platform/grid/flexgrid.h"
#include "platform/numformat.h"
#include <QCollator>
#include <algorithm>

namespace report {

const QColor kTotalColour(0x80, 0x80, 0xFF);
const QColor kSubtotalColour(0xC0, 0xC0, 0xFF);

QString money_text(dao::Money v) { return platform::formatNumber(v, g_dj_xsd); }

dao::Money date_value(const QDate& d)
{
    static const QDate base(1899, 12, 30);
    return dao::Money::fromRaw(base.daysTo(d) * dao::Money::Scale);
}

Row& Row::text(const QString& s)
{
    cells_ << s;
    return *this;
}

Row& Row::money(dao::Money v) { return number(v, money_text(v)); }

Row& Row::money(const std::optional<dao::Money>& v) { return v ? money(*v) : blank(); }

Row& Row::number(dao::Money v, const QString& shown)
{
    values_.emplace_back(int(cells_.size()), v);
    cells_ << shown;
    return *this;
}

Row& Row::date(const QDate& d, const QString& shown)
{
    if (!d.isValid()) return text(shown);
    return number(date_value(d), shown);
}

Row& Row::blank() { return text(QString()); }

int header_rows(const Columns& cols)
{
    return std::any_of(cols.begin(), cols.end(), [](const Column& c) { return !c.title2.isEmpty(); }) ? 2 : 1;
}

void set_header(platform::FlexGrid* grid, const Columns& cols)
{
    const int headers = header_rows(cols);
    grid->setRedraw(false);
    grid->setRows(headers);
    grid->setFixedRows(headers);
    grid->setFixedCols(0);
    grid->setCols(int(cols.size()));
    grid->clear();
    for (int c = 0; c < cols.size(); ++c) {
        grid->setColWidth(c, cols[c].width);
        grid->setTextMatrix(0, c, cols[c].title);
        if (headers > 1) grid->setTextMatrix(1, c, cols[c].title2);
        const bool right = cols[c].kind == Kind::Money || cols[c].kind == Kind::Number;
        grid->setColAlignment(c, right ? platform::flexAlignRightTop : platform::flexAlignLeftTop);
    }
    grid->setRedraw(true);
}

void append_row(platform::FlexGrid* grid, const Row& row)
{
    grid->addItem(row.cells().join(QLatin1Char('\t')));
    const int r = grid->rows() - 1;
    for (const auto& [c, v] : row.values()) grid->setCellMoney(r, c, v, row.cells().value(c));
}

bool RowMarks::isFixed(int row) const { return std::find(fixed_.begin(), fixed_.end(), row) != fixed_.end(); }

void colour_row(platform::FlexGrid* grid, int row, const QColor& colour)
{
    for (int c = 0; c < grid->cols(); ++c) grid->setCellBackColor(row, c, colour);
}

void append_fixed(platform::FlexGrid* grid, RowMarks& marks, const Row& row, const QColor& colour)
{
    append_row(grid, row);
    const int r = grid->rows() - 1;
    marks.markFixed(r);
    if (colour.isValid()) colour_row(grid, r, colour);
}

namespace {

void append_sum(platform::FlexGrid* grid, const Columns& cols, RowMarks& marks, const QString& label, int from,
                const QColor& colour, int labelCol)
{
    Row total;
    for (int c = 0; c < cols.size(); ++c) {
        if (c == labelCol) {
            total.text(label);
            continue;
        }
        if (!cols[c].summed) {
            total.blank();
            continue;
        }
        dao::Money sum;
        for (int r = from; r < grid->rows(); ++r)
            if (!marks.isFixed(r)) sum += grid->cellMoney(r, c);
        cols[c].kind == Kind::Money ? total.money(sum) : total.number(sum, platform::formatNumber(sum, QStringLiteral("0.####")));
    }
    append_fixed(grid, marks, total, colour);
}

} // namespace

void append_total(platform::FlexGrid* grid, const Columns& cols, RowMarks& marks, const QString& label,
                  const QColor& colour, int labelCol)
{
    append_sum(grid, cols, marks, label, grid->fixedRows(), colour, labelCol);
    grid->setRow(grid->rows() - 1);
}

void append_subtotal(platform::FlexGrid* grid, const Columns& cols, RowMarks& marks, const QString& label)
{
    int from = grid->fixedRows();
    for (int r : marks.fixed()) from = std::max(from, r + 1);
    append_sum(grid, cols, marks, label, from, kSubtotalColour, 0);
}

void sort_by_column(platform::FlexGrid* grid, const Columns& cols, const RowMarks& marks, int col, bool descending)
{
    if (col < 0 || col >= grid->cols()) return;
    const platform::GridTable& t = grid->table();
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    auto key = [&](int r, int c) -> double {
        if (t.hasValue(r, c)) return double(t.value(r, c)) / dao::Money::Scale;
        return platform::leadingNumber(t.textView(r, c));
    };
    auto less = [&](int a, int b) {
        for (int c = col; c < grid->cols(); ++c) {
            const bool text = c >= cols.size() || cols[c].kind == Kind::Text;
            int d = 0;
            if (text) {
                d = collator.compare(t.textView(a, c), t.textView(b, c));
            } else {
                const double x = key(a, c), y = key(b, c);
                d = x < y ? -1 : x > y ? 1 : 0;
            }
            if (d != 0) return descending ? d > 0 : d < 0;
        }
        return false;
    };
    // 固定行之间的每一段各自排
    int start = grid->fixedRows();
    for (int r = start; r <= grid->rows(); ++r) {
        if (r == grid->rows() || marks.isFixed(r)) {
            if (r - 1 > start) grid->sortWith(start, r - 1, less);
            start = r + 1;
        }
    }
    grid->setCol(col);
}

std::optional<int> data_row(const platform::FlexGrid* grid, const RowMarks& marks, int keyCol)
{
    const int r = grid->row();
    if (r < grid->fixedRows() || r >= grid->rows() || marks.isFixed(r)) return std::nullopt;
    if (grid->textMatrix(r, keyCol).trimmed().isEmpty()) return std::nullopt;
    return r;
}

} // namespace report
