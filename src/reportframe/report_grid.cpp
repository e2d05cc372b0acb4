/*
 * Builds report grids out of packed rows and sums, sorts and reads them back. Row collects texts
 * and values, append_row hands them to the grid, and the total and subtotal functions add up the
 * stored values rather than the shown text. RowMarks records which rows are sums; adding up,
 * sorting and drill-down consult it, so it must be kept in step with the grid's rows.
 */
#include "reportframe/report_grid.h"
#include "data/settings_htxtsz.h"
#include "platform/grid/flexgrid.h"
#include "platform/numformat.h"
#include <QCollator>
#include <QHash>
#include <algorithm>
#include <numeric>

namespace report {

// The &H colours in the header are in blue-green-red order, so &HFF8080 becomes red 80, green 80,
// blue FF.
const QColor kTotalColour(0x80, 0x80, 0xFF);
const QColor kSubtotalColour(0xC0, 0xC0, 0xFF);

QStringView money_shown(dao::Money v, platform::NumberText& out) { return platform::formatNumber(v, g_dj_xsd, out); }

QString money_text(dao::Money v)
{
    // The formatted view depends on this local buffer, so the text is copied into a QString before
    // returning.
    platform::NumberText shown;
    return money_shown(v, shown).toString();
}

dao::Money date_value(const QDate& d)
{
    static const QDate base(1899, 12, 30);
    // Day numbers are stored as whole Money units: 1900-01-01 is day 2, so its raw value is 2 *
    // Scale.
    return dao::Money::fromRaw(base.daysTo(d) * dao::Money::Scale);
}

Row& Row::text(QStringView s)
{
    text_.append(s.data(), s.size());
    // Only the end of a cell is kept; its start is the end of the cell before. Cells "AB", blank
    // and "C" give ends 2, 2, 3.
    ends_.append(int(text_.size()));
    return *this;
}

Row& Row::money(dao::Money v)
{
    platform::NumberText shown;
    return number(v, money_shown(v, shown));
}

Row& Row::money(const std::optional<dao::Money>& v) { return v ? money(*v) : blank(); }

Row& Row::number(dao::Money v, QStringView shown)
{
    // size() is still the index of the cell being added; after text() it would already point to
    // the next column.
    values_.append({size(), v});
    return text(shown);
}

Row& Row::date(const QDate& d, QStringView shown)
{
    // An invalid date gets no value, only its text, so sorting falls back to a number at the start
    // of that text.
    if (!d.isValid()) return text(shown);
    return number(date_value(d), shown);
}

Row& Row::blank()
{
    ends_.append(int(text_.size()));
    return *this;
}

int header_rows(const Columns& cols)
{
    return std::any_of(cols.begin(), cols.end(), [](const Column& c) { return !c.title2.isEmpty(); }) ? 2 : 1;
}

// Data rows are dropped here but RowMarks is not touched; the caller resets it, or old row numbers
// would mark new data rows as fixed.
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

void append_row(platform::FlexGrid* grid, const Row& row) { grid->appendRow(row.packed(), row.ends(), row.values()); }

void RowMarks::markFixed(int row)
{
    // Keeps the list ascending and free of duplicates, which the binary searches rely on: marking
    // 7 in {5, 9} gives {5, 7, 9}.
    const auto at = std::lower_bound(fixed_.begin(), fixed_.end(), row);
    if (at == fixed_.end() || *at != row) fixed_.insert(at, row);
}

bool RowMarks::isFixed(int row) const { return std::binary_search(fixed_.begin(), fixed_.end(), row); }

void colour_row(platform::FlexGrid* grid, int row, const QColor& colour, int firstCol)
{
    for (int c = firstCol; c < grid->cols(); ++c) grid->setCellBackColor(row, c, colour);
}

void append_fixed(platform::FlexGrid* grid, RowMarks& marks, const Row& row, const QColor& colour, int firstCol)
{
    append_row(grid, row);
    const int r = grid->rows() - 1;
    marks.markFixed(r);
    if (colour.isValid()) colour_row(grid, r, colour, firstCol);
}

namespace {

void append_sum(platform::FlexGrid* grid, const Columns& cols, RowMarks& marks, const QString& label, int from,
                const QColor& colour, int labelCol)
{
    // 一遍走过 from 起的行，跳过固定行（固定行按行号排着）
    std::vector<dao::Money> sums(size_t(cols.size()));
    const std::vector<int>& fixed = marks.fixed();
    auto next = std::lower_bound(fixed.begin(), fixed.end(), from);
    for (int r = from; r < grid->rows(); ++r) {
        // next moves along with r, so fixed rows are skipped without a search per row.
        if (next != fixed.end() && *next == r) {
            ++next;
            continue;
        }
        grid->table().forEachValue(r, [&](int c, qint64 raw) {
            // Values in undeclared columns, in columns not marked summed and in the label column
            // are left out.
            if (c < cols.size() && cols[c].summed && c != labelCol) sums[size_t(c)] += dao::Money::fromRaw(raw);
        });
    }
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
        const dao::Money sum = sums[size_t(c)];
        cols[c].kind == Kind::Money ? total.money(sum) : total.number(sum, platform::formatNumber(sum, QStringLiteral("0.####")));
    }
    append_fixed(grid, marks, total, colour);
}

} // namespace

void append_total(platform::FlexGrid* grid, const Columns& cols, RowMarks& marks, const QString& label,
                  const QColor& colour, int labelCol)
{
    // Starts below the header and skips subtotals, so amounts already in a subtotal are not
    // counted twice.
    append_sum(grid, cols, marks, label, grid->fixedRows(), colour, labelCol);
    grid->setRow(grid->rows() - 1);
}

// With one header row, a fixed row 4 and data in rows 5 to 7, only rows 5 to 7 are added. The new
// subtotal becomes row 8 and the next group starts at 9.
void append_subtotal(platform::FlexGrid* grid, const Columns& cols, RowMarks& marks, const QString& label)
{
    // 表头行以下、最后一个固定行（合计、小计，按行号排着）以后
    const int from = std::max(grid->fixedRows(), marks.fixed().empty() ? 1 : marks.fixed().back() + 1);
    append_sum(grid, cols, marks, label, from, kSubtotalColour, 0);
}

namespace {

// 排序的键：每行每列只取一次（数按值；文字按排序键排出的名次，同样的文字只取一次排序键），比较时只比取好的键
class SortKeys {
public:
    SortKeys(const platform::GridTable& t, const Columns& cols, int col) : t_(t), from_(col)
    {
        collator_.setCaseSensitivity(Qt::CaseInsensitive);
        for (int c = col; c < t.cols(); ++c) {
            // Columns beyond the declared ones are compared as text.
            const bool text = c >= cols.size() || cols[c].kind == Kind::Text;
            keys_.push_back({text, {}});
        }
    }

    // 甲行比乙行：负、零、正
    int compare(int a, int b, int c)
    {
        Key& k = keys_[size_t(c - from_)];
        // Keys of a column are filled on the first comparison that reaches it, so columns to the
        // right cost nothing until there is a tie.
        if (k.keys.empty()) k.text ? fillRanks(k, c) : fillNumbers(k, c);
        const double x = k.keys[size_t(a)], y = k.keys[size_t(b)];
        return x < y ? -1 : x > y ? 1 : 0;
    }

private:
    struct Key {
        bool text;
        std::vector<double> keys;   // 各行的键：数列是值，文字列是名次
    };

    void fillNumbers(Key& k, int c)
    {
        k.keys.resize(size_t(t_.rows()));
        // The raw value is divided by Scale to be on the same footing as numbers read from the
        // text of cells without a value.
        for (int r = 0; r < t_.rows(); ++r)
            k.keys[size_t(r)] = t_.hasValue(r, c) ? double(t_.value(r, c)) / dao::Money::Scale
                                                  : platform::leadingNumber(t_.textView(r, c));
    }

    // 不同的文字各取一次排序键，按排序键排好，排序键相同的同一个名次
    void fillRanks(Key& k, int c)
    {
        // The keys are views into the table's own text, so the table must not change while this
        // map is in use.
        QHash<QStringView, int> seen;
        std::vector<QCollatorSortKey> distinct;
        std::vector<int> of(size_t(t_.rows()));
        for (int r = 0; r < t_.rows(); ++r) {
            const QStringView s = t_.textView(r, c);
            auto it = seen.constFind(s);
            if (it == seen.constEnd()) {
                it = seen.insert(s, int(distinct.size()));
                distinct.push_back(collator_.sortKey(s.toString()));
            }
            of[size_t(r)] = *it;
        }
        std::vector<int> order(distinct.size());
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](int x, int y) { return distinct[size_t(x)].compare(distinct[size_t(y)]) < 0; });
        std::vector<int> rank(distinct.size());
        // r grows only when the sort key changes. For rows "b", "A", "a", "B", with equal keys for
        // the two cases, the ranks are 1, 0, 0, 1.
        for (size_t i = 0, r = 0; i < order.size(); ++i) {
            if (i > 0 && distinct[size_t(order[i - 1])].compare(distinct[size_t(order[i])]) != 0) ++r;
            rank[size_t(order[i])] = int(r);
        }
        k.keys.resize(of.size());
        for (size_t r = 0; r < of.size(); ++r) k.keys[r] = rank[size_t(of[r])];
    }

    const platform::GridTable& t_;
    const int from_;
    QCollator collator_;
    std::vector<Key> keys_;
};

} // namespace

void sort_by_column(platform::FlexGrid* grid, const Columns& cols, const RowMarks& marks, int col, bool descending)
{
    if (col < 0 || col >= grid->cols()) return;
    // Keys are held by row number. Sorting one segment leaves the rows of later segments in place,
    // so their keys still fit when their turn comes.
    SortKeys keys(grid->table(), cols, col);
    auto less = [&](int a, int b) {
        for (int c = col; c < grid->cols(); ++c) {
            const int d = keys.compare(a, b, c);
            // A tie moves on to the next column, and descending reverses the later columns too.
            if (d != 0) return descending ? d > 0 : d < 0;
        }
        return false;
    };
    // 固定行之间的每一段各自排
    int start = grid->fixedRows();
    // Runs one past the last row to close the final segment. With one header row, fixed row 4 and
    // 8 rows in total, the segments are 1 to 3 and 5 to 7; a segment of one row is skipped.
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
    // A key of blanks counts as empty, so rows without a key cannot be drilled into.
    if (grid->textMatrix(r, keyCol).trimmed().isEmpty()) return std::nullopt;
    return r;
}

} // namespace report
