/*
 * Stores the grid with one string per row: first the end offset of each column's text, then all
 * the text, then records of raw values. A null string stands for a row with no text or values, so
 * blank rows cost little. Readers find a cell from the offsets, and writers must keep offsets,
 * text and records in step. Bulk-appended rows can point into shared blocks owned by the table,
 * which clear releases after the rows let go. Colours sit beside the string, and merged ranges are
 * worked out on request from equal neighbouring text.
 */
#include "platform/grid/gridtable.h"
#include <QVarLengthArray>
#include <algorithm>

namespace platform {

GridTable::GridTable()
{
    rows_.resize(2);
    // A negative width stands for the default, which colWidth puts in its place.
    colWidth_.assign(cols_, -1);
    colAlign_.assign(cols_, flexAlignGeneral);
}

// 行首：每列两个 QChar 记该列文字的结束位置（相对文字区开头）
int GridTable::cellEnd(const QString& s, int c)
{
    const QChar* p = s.constData() + 2 * c;
    return int(uint(p[0].unicode()) | (uint(p[1].unicode()) << 16));
}

namespace {

void writeCellEnd(QChar* row, int c, int end)
{
    // The low half goes first: 70000 is stored as 4464 and 1, since 65536 + 4464 = 70000.
    row[2 * c] = QChar(ushort(uint(end) & 0xFFFF));
    row[2 * c + 1] = QChar(ushort(uint(end) >> 16));
}

} // namespace

void GridTable::setCellEnd(QString& s, int c, int end) { writeCellEnd(s.data(), c, end); }

// The value records follow the header and the last column's end: 3 columns with 5 characters of
// text start them at 6 + 5 = 11.
int GridTable::valuesStart(const QString& s) const { return 2 * cols_ + (cols_ == 0 ? 0 : cellEnd(s, cols_ - 1)); }

// Steps by whole records from the first one, so characters inside a value are not taken for a
// column number.
int GridTable::findValue(const QString& s, int from, int c)
{
    for (int at = from; at + kValueChars <= int(s.size()); at += kValueChars)
        if (s[at].unicode() == c) return at;
    return -1;
}

// 列号一个 QChar，值四个（低位在前）
void GridTable::putValue(QChar* at, int c, qint64 raw)
{
    at[0] = QChar(ushort(c));
    // Going through unsigned keeps the bit pattern of negative values, which valueAt puts back
    // together.
    const quint64 u = quint64(raw);
    for (int k = 0; k < 4; ++k) at[1 + k] = QChar(ushort((u >> (16 * k)) & 0xFFFF));
}

qint64 GridTable::valueAt(const QChar* at)
{
    quint64 u = 0;
    for (int k = 0; k < 4; ++k) u |= quint64(at[1 + k].unicode()) << (16 * k);
    return qint64(u);
}

void GridTable::dropValue(Row& row, int c) const
{
    if (row.s.isNull()) return;
    const int at = findValue(row.s, valuesStart(row.s), c);
    if (at >= 0) row.s.remove(at, kValueChars);
}

// A cell runs from the previous column's end to its own: "ab", "" and "c" have the ends 2, 2 and
// 3. The view points into the row's storage, so it must not be used after the row changes.
QStringView GridTable::cellView(const Row& row, int c) const
{
    if (row.s.isNull()) return {};
    const int start = c == 0 ? 0 : cellEnd(row.s, c - 1);
    return QStringView(row.s.constData() + 2 * cols_ + start, cellEnd(row.s, c) - start);
}

QString GridTable::rowText(const Row& row, int c) const
{
    const QStringView v = cellView(row, c);
    return v.isEmpty() ? QString() : v.toString();
}

QString GridTable::text(int r, int c) const
{
    if (!inside(r, c)) return QString();
    return rowText(rows_[size_t(r)], c);
}

QStringView GridTable::textView(int r, int c) const
{
    return inside(r, c) ? cellView(rows_[size_t(r)], c) : QStringView();
}

void GridTable::setText(int r, int c, const QString& value)
{
    if (!inside(r, c)) return;
    // New text drops the cell's raw value. This comes first so that the lengths measured below
    // cover only the records that stay.
    dropValue(rows_[size_t(r)], c);
    QString& s = rows_[size_t(r)].s;
    if (s.isNull()) {
        if (value.isEmpty()) return;
        const int hdr = 2 * cols_;
        s = QString(hdr + value.size(), Qt::Uninitialized);
        // Columns before c end at 0 and are empty; c and those after it end at the text length,
        // which leaves the later ones empty.
        for (int k = 0; k < cols_; ++k) setCellEnd(s, k, k < c ? 0 : int(value.size()));
        std::copy(value.constData(), value.constData() + value.size(), s.data() + hdr);
        return;
    }
    const int hdr = 2 * cols_;
    const int start = c == 0 ? 0 : cellEnd(s, c - 1);
    const int end = cellEnd(s, c);
    // Changing "ab" to "abcd" gives 2, and the ends from c onward then move by 2.
    const int delta = int(value.size()) - (end - start);
    if (delta == 0) {
        // Equal length leaves every offset right, so only the characters change; data() detaches
        // first if the row points into a shared block.
        std::copy(value.constData(), value.constData() + value.size(), s.data() + hdr + start);
        return;
    }
    // 新串按需要的长度分配，不留余量；行尾带值的格跟着挪
    const int total = int(s.size());
    QString n(total + delta, Qt::Uninitialized);
    QChar* d = n.data();
    const QChar* o = s.constData();
    std::copy(o, o + hdr + start, d);
    std::copy(value.constData(), value.constData() + value.size(), d + hdr + start);
    std::copy(o + hdr + end, o + total, d + hdr + start + value.size());
    for (int k = c; k < cols_; ++k) setCellEnd(n, k, cellEnd(n, k) + delta);
    s = std::move(n);
}

void GridTable::addItem(const QString& tabbed, int index)
{
    if (index < 0 || index > rows()) index = rows();
    Row row;
    // 先找各字段的位置，再一次分配
    const QChar* p = tabbed.constData();
    const int n = int(tabbed.size());
    QVarLengthArray<std::pair<int, int>, 64> fields;   // 各列在 tabbed 里的起止
    int len = 0;
    // For "a\tb" and 3 columns the fields are (0,1) and (2,3), then pos is 4 and the loop stops.
    // Allowing pos == n keeps the empty field after a trailing tab. Fields past the last column
    // are ignored.
    for (int pos = 0, c = 0; c < cols_ && pos <= n; ++c) {
        int end = pos;
        while (end < n && p[end] != u'\t') ++end;
        fields.emplace_back(pos, end);
        len += end - pos;
        pos = end + 1;
    }
    if (len > 0) {
        const int hdr = 2 * cols_;
        row.s = QString(hdr + len, Qt::Uninitialized);
        QChar* d = row.s.data() + hdr;
        int at = 0;
        for (int c = 0; c < cols_; ++c) {
            if (c < int(fields.size())) {
                auto [a, b] = fields[c];
                std::copy(p + a, p + b, d + at);
                at += b - a;
            }
            // A column without a field repeats the previous end and so is empty.
            setCellEnd(row.s, c, at);
        }
    }
    rows_.insert(rows_.begin() + index, std::move(row));
}

QChar* GridTable::blockSpace(int n)
{
    constexpr int kBlock = 1 << 16;
    // Requests above 8192 characters get null and the caller allocates for itself. A block is thus
    // given up only when fewer than 8192 characters are left in it.
    if (n > kBlock / 8) return nullptr;
    if (blockFree_ < n) {
        // Older blocks stay in place because rows may still point into them.
        blocks_.push_back(std::make_unique_for_overwrite<char16_t[]>(kBlock));
        blockFree_ = kBlock;
    }
    // Free space lies at the end of the newest block, so its start is the block size less what is
    // free.
    QChar* at = reinterpret_cast<QChar*>(blocks_.back().get()) + (kBlock - blockFree_);
    blockFree_ -= n;
    return at;
}

// ends holds running end offsets into text, not lengths. With 2 columns, ends {2, 2, 5} uses 2
// characters of text and ignores the third entry. Values for columns outside the table are
// skipped.
void GridTable::appendRow(QStringView text, std::span<const int> ends, std::span<const std::pair<int, qint64>> values)
{
    Row row;
    const int n = std::min(int(ends.size()), cols_);
    const int len = n == 0 ? 0 : ends[size_t(n - 1)];
    Q_ASSERT(len <= text.size());
    const int kept = int(std::count_if(values.begin(), values.end(),
                                       [this](const auto& v) { return v.first >= 0 && v.first < cols_; }));
    if (len > 0 || kept > 0) {
        const int hdr = 2 * cols_;
        const int total = hdr + len + kValueChars * kept;
        // 先在大块里写好，再让行串指着它（QString 写时会先复制，所以只能在这之前写）
        QChar* start = blockSpace(total);
        if (!start) {
            row.s = QString(total, Qt::Uninitialized);
            start = row.s.data();
        }
        // Columns beyond those given end at len, which makes them empty.
        for (int c = 0; c < cols_; ++c) writeCellEnd(start, c, c < n ? ends[size_t(c)] : len);
        QChar* d = start + hdr;
        std::copy(text.data(), text.data() + len, d);
        d += len;
        for (const auto& [c, raw] : values)
            if (c >= 0 && c < cols_) {
                putValue(d, c, raw);
                d += kValueChars;
            }
        // fromRawData does not copy, so the block must outlive the string; a later write to the
        // string makes its own copy first. A row too big for a block already owns its memory and
        // skips this.
        if (row.s.isNull()) row.s = QString::fromRawData(start, total);
    }
    rows_.push_back(std::move(row));
}

void GridTable::removeItem(int index)
{
    if (index < 0 || index >= rows()) return;
    rows_.erase(rows_.begin() + index);
    if (fixedRows_ > rows()) fixedRows_ = rows();
    // Erasing the flag keeps later flags with their rows. The list can be shorter than the table,
    // hence the test.
    if (index < int(mergeRow_.size())) mergeRow_.erase(mergeRow_.begin() + index);
}

void GridTable::setRows(int n)
{
    n = std::max(n, 0);
    rows_.resize(size_t(n));
    if (fixedRows_ > n) fixedRows_ = n;
    if (int(mergeRow_.size()) > n) mergeRow_.resize(size_t(n));
}

// Needs both column counts because the header length, and with it every position in the string,
// depends on them. Text and values of removed columns are dropped.
void GridTable::resizeRow(Row& row, int oldCols, int newCols) const
{
    if (row.style) {
        // 颜色表空着表示这一行没设过颜色
        if (!row.style->back.empty()) row.style->back.resize(size_t(newCols), 0);
        if (!row.style->fore.empty()) row.style->fore.resize(size_t(newCols), 0);
    }
    if (row.s.isNull()) return;
    const int keep = std::min(oldCols, newCols);
    const int textLen = keep == 0 ? 0 : cellEnd(row.s, keep - 1);
    // 留下的列的值
    const int oldValues = 2 * oldCols + (oldCols == 0 ? 0 : cellEnd(row.s, oldCols - 1));
    int kept = 0;
    for (int at = oldValues; at + kValueChars <= int(row.s.size()); at += kValueChars)
        if (row.s[at].unicode() < newCols) ++kept;
    // With nothing left, the row goes back to the null string that marks it blank.
    if (textLen == 0 && kept == 0) {
        row.s = QString();
        return;
    }
    QString n(2 * newCols + textLen + kValueChars * kept, Qt::Uninitialized);
    // Added columns end where the kept text ends, so they start out empty.
    for (int c = 0; c < newCols; ++c) setCellEnd(n, c, c < keep ? cellEnd(row.s, c) : textLen);
    const QChar* src = row.s.constData() + 2 * oldCols;
    QChar* d = n.data() + 2 * newCols;
    d = std::copy(src, src + textLen, d);
    for (int at = oldValues; at + kValueChars <= int(row.s.size()); at += kValueChars)
        if (row.s[at].unicode() < newCols) d = std::copy(row.s.constData() + at, row.s.constData() + at + kValueChars, d);
    row.s = std::move(n);
}

void GridTable::setCols(int n)
{
    n = std::max(n, 0);
    if (n == cols_) return;
    // Every row is rebuilt together with the change of cols_, since cellView and valuesStart read
    // the strings by the current count.
    for (Row& row : rows_) resizeRow(row, cols_, n);
    cols_ = n;
    colWidth_.resize(size_t(n), -1);
    colAlign_.resize(size_t(n), flexAlignGeneral);
    if (int(mergeCol_.size()) > n) mergeCol_.resize(size_t(n));
    if (fixedCols_ > n) fixedCols_ = n;
}

void GridTable::setFixedRows(int n)
{
    n = std::max(n, 0);
    // Asking for more fixed rows than exist adds rows instead of limiting n.
    if (n > rows()) setRows(n);
    fixedRows_ = n;
}

void GridTable::setFixedCols(int n)
{
    n = std::max(n, 0);
    if (n > cols_) setCols(n);
    fixedCols_ = n;
}

// Empties text, values and colours but keeps the row and column counts, widths, alignments and
// merge flags.
void GridTable::clear()
{
    for (Row& row : rows_) {
        row.s = QString();
        row.style.reset();
    }
    // 没有行再指着大块了
    blocks_.clear();
    blockFree_ = 0;
}

int GridTable::colWidth(int c) const
{
    if (c < 0 || c >= cols_) return 0;
    return colWidth_[size_t(c)] < 0 ? kDefaultColWidth : colWidth_[size_t(c)];
}

void GridTable::setColWidth(int c, int twips)
{
    if (c >= 0 && c < cols_) colWidth_[size_t(c)] = twips;
}

int GridTable::colAlignment(int c) const
{
    return c >= 0 && c < cols_ ? colAlign_[size_t(c)] : flexAlignGeneral;
}

void GridTable::setColAlignment(int c, int code)
{
    // flexAlignGeneral is the highest code accepted; anything outside the range leaves the old
    // setting.
    if (c >= 0 && c < cols_ && code >= 0 && code <= flexAlignGeneral) colAlign_[size_t(c)] = code;
}

void GridTable::setValue(int r, int c, const QString& shown, qint64 raw)
{
    if (!inside(r, c)) return;
    Row& row = rows_[size_t(r)];
    // 文字已是这样时不重写（改文字会去掉这格的值）
    if (cellView(row, c) != shown) setText(r, c, shown);
    QString& s = row.s;
    // A value may sit in a cell with no text, so the row needs a header; zero ends make the
    // records start right after it.
    if (s.isNull()) s = QString(2 * cols_, QChar(0));   // 各列都空
    const int at = findValue(s, valuesStart(s), c);
    // A record already there is overwritten in place; otherwise a new one is added at the end,
    // which moves no text.
    if (at >= 0) {
        putValue(s.data() + at, c, raw);
        return;
    }
    const int old = int(s.size());
    s.resize(old + kValueChars);
    putValue(s.data() + old, c, raw);
}

bool GridTable::hasValue(int r, int c) const
{
    if (!inside(r, c)) return false;
    const QString& s = rows_[size_t(r)].s;
    return !s.isNull() && findValue(s, valuesStart(s), c) >= 0;
}

qint64 GridTable::value(int r, int c) const
{
    if (!inside(r, c)) return 0;
    const QString& s = rows_[size_t(r)].s;
    const int at = s.isNull() ? -1 : findValue(s, valuesStart(s), c);
    // A missing value and a stored zero both give 0; hasValue tells them apart.
    return at < 0 ? 0 : valueAt(s.constData() + at);
}

GridTable::RowStyle& GridTable::styleOf(Row& row)
{
    if (!row.style) row.style = std::make_unique<RowStyle>();
    return *row.style;
}

namespace {

QColor colourAt(const std::vector<QRgb>& colours, int c)
{
    // Zero means no colour, and a list still empty reads the same way.
    const QRgb v = size_t(c) < colours.size() ? colours[size_t(c)] : 0;
    return v ? QColor::fromRgb(v) : QColor();
}

// 第一次设颜色时才给这一行各列的颜色表
void putColour(std::vector<QRgb>& colours, int cols, int c, const QColor& color)
{
    if (colours.empty()) {
        if (!color.isValid()) return;
        colours.assign(size_t(cols), 0);
    }
    // Forcing full alpha keeps black (0xFF000000) distinct from the zero that means unset.
    colours[size_t(c)] = color.isValid() ? (color.rgb() | 0xFF000000u) : 0;
}

} // namespace

QColor GridTable::cellBackColor(int r, int c) const
{
    if (!inside(r, c) || !rows_[size_t(r)].style) return QColor();
    return colourAt(rows_[size_t(r)].style->back, c);
}

QColor GridTable::cellForeColor(int r, int c) const
{
    if (!inside(r, c) || !rows_[size_t(r)].style) return QColor();
    return colourAt(rows_[size_t(r)].style->fore, c);
}

void GridTable::setCellBackColor(int r, int c, const QColor& color)
{
    if (!inside(r, c)) return;
    Row& row = rows_[size_t(r)];
    // Clearing a colour on a row without a style has nothing to do, so none is created for it.
    if (!color.isValid() && !row.style) return;
    putColour(styleOf(row).back, cols_, c, color);
}

void GridTable::setCellForeColor(int r, int c, const QColor& color)
{
    if (!inside(r, c)) return;
    Row& row = rows_[size_t(r)];
    if (!color.isValid() && !row.style) return;
    putColour(styleOf(row).fore, cols_, c, color);
}

// The flag lists grow only as far as the highest index set, so a row or column past the end counts
// as off.
bool GridTable::mergeRow(int r) const { return r >= 0 && r < int(mergeRow_.size()) && mergeRow_[size_t(r)]; }
bool GridTable::mergeCol(int c) const { return c >= 0 && c < int(mergeCol_.size()) && mergeCol_[size_t(c)]; }

void GridTable::setMergeRow(int r, bool on)
{
    if (r < 0 || r >= rows()) return;
    if (int(mergeRow_.size()) <= r) mergeRow_.resize(size_t(r) + 1, false);
    mergeRow_[size_t(r)] = on;
}

void GridTable::setMergeCol(int c, bool on)
{
    if (c < 0 || c >= cols_) return;
    if (int(mergeCol_.size()) <= c) mergeCol_.resize(size_t(c) + 1, false);
    mergeCol_[size_t(c)] = on;
}

// Looks outward from the cell for equal text, so every cell of a run gets the same block. Empty
// cells do not merge. In a merging row, "A", "A", "B" gives columns 0..1 for either "A".
CellRange GridTable::mergedRange(int r, int c) const
{
    CellRange one{r, c, r, c};
    if (!mergeCells_ || !inside(r, c)) return one;
    const QString t = text(r, c);
    if (t.isEmpty()) return one;
    if (mergeRow(r)) {
        CellRange h = one;
        while (h.col1 > 0 && text(r, h.col1 - 1) == t) --h.col1;
        while (h.col2 < cols_ - 1 && text(r, h.col2 + 1) == t) ++h.col2;
        // A run across columns wins; the column is tried only when the row gave a single cell.
        if (!h.single()) return h;
    }
    if (mergeCol(c)) {
        // Vertical runs stay on their side of the fixed rows: with 2 fixed rows, equal text in
        // rows 1 and 2 does not join.
        const int top = r < fixedRows_ ? 0 : fixedRows_;
        const int bottom = r < fixedRows_ ? fixedRows_ - 1 : rows() - 1;
        CellRange v = one;
        while (v.row1 > top && text(v.row1 - 1, c) == t) --v.row1;
        while (v.row2 < bottom && text(v.row2 + 1, c) == t) ++v.row2;
        return v;
    }
    return one;
}

} // namespace platform
