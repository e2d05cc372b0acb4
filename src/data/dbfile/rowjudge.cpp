/*
 * Judges rows read from a damaged database by checking them against indexes that can still be
 * read. The RowJudge constructor reduces each index to rowids and key hashes, and keeps the
 * largest group of indexes that hold the same rowids. compare then hashes a row's key the same way
 * and tallies agreement per index; settle must come after the rows, since it drops indexes by
 * those tallies. numbersOf and differences walk the surviving indexes again to get readable
 * values. The free functions use the same hashes to recognise rows and indexes that belong to
 * another table.
 */
#include "data/dbfile/rowjudge.h"
#include "platform/dao/money.h"
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

using pagefile::Field;

namespace {

// Each judging index owns one bit in the agree and disagree masks, which caps how many can judge.
constexpr size_t kMostJudging = 64;      // 不合的索引用一个 64 位的数记

// The result depends on the order of the calls, so entryKey and rowKey must feed the columns in
// the same index order.
quint64 mix(quint64 h, quint64 v) { return h ^ (v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2)); }

// The leading number is a tag for the kind of value (1 NULL, 2 other reals, 3 whole numbers, 4
// text, 5 BLOB), which keeps the number 1 and the text "1" apart.
quint64 intHash(qint64 v) { return mix(3, quint64(v)); }

// 一个值的散列：数按数值（REAL 列里整数值的实数在记录里可能存成整数），文字与 BLOB 按字节
quint64 valueHash(const Field& f)
{
    if (f.serial == 0) return 1;
    // Serial types 8 and 9 are the constants 0 and 1 with no stored bytes, so they count as
    // integers; 7 is the real.
    if (f.serial != 7 && f.serial <= 9) return intHash(pagefile::intValue(f));
    if (f.serial == 7) {
        const double d = pagefile::realValue(f);
        // A real 5.0 thus hashes like the integer 5. The bound keeps the cast within 64 bits, and
        // NaN and infinity fail the test and are hashed by their bits.
        if (d == std::trunc(d) && std::abs(d) < 9.2e18) return intHash(qint64(d));
        quint64 bits;
        std::memcpy(&bits, &d, sizeof bits);
        return mix(2, bits);
    }
    const std::string_view bytes(reinterpret_cast<const char*>(f.data), size_t(f.size));
    // std::hash is stable just within one run of the program, so these hashes must not be stored
    // and compared later.
    return mix(f.serial % 2 == 1 ? 4 : 5, std::hash<std::string_view>{}(bytes));
}

// With 32 bits left, different hashes prove that the keys differ, while equal ones make a match
// very likely but not certain.
quint32 fold(quint64 h) { return quint32(h ^ (h >> 32)); }

// 索引一项的键的散列（表达式的列不算）
quint32 entryKey(const std::vector<KeyColumn>& keys, const std::vector<Field>& fields)
{
    // Indexes fields by key position, so the caller must have checked that there are at least as
    // many fields as keys; readEntries does.
    quint64 h = 0;
    for (size_t j = 0; j < keys.size(); ++j)
        if (keys[j].column != -2) h = mix(h, valueHash(fields[j]));
    return fold(h);
}

// (rowid, 键的散列) 的散列，加起来与次序无关：各位都要搅匀（splitmix64 的收尾）
quint64 pairHash(qint64 rowid, quint32 key)
{
    // The rowid is mixed in together with the key, so the same keys attached to swapped rowids
    // give another sum in KeyDigest.
    quint64 z = quint64(rowid) * 0x9e3779b97f4a7c15ULL + key;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// SQLite 比较两个值的次序：NULL、数、文字（按排序规则）、BLOB
int rank(qint64 serial) { return serial == 0 ? 0 : serial <= 9 ? 1 : serial % 2 == 1 ? 2 : 3; }

// Comparing instead of subtracting avoids overflow for values far apart, such as the smallest and
// largest qint64.
template <typename T>
int sign(T a, T b) { return (a > b) - (a < b); }

int compareValues(const Field& a, const Field& b, KeyColumn::Collation collation)
{
    const int ra = rank(a.serial), rb = rank(b.serial);
    if (ra != rb) return sign(ra, rb);
    if (ra == 0) return 0;
    if (ra == 1) {
        // Two integers are compared exactly, without passing through floating point.
        if (a.serial != 7 && b.serial != 7) return sign(pagefile::intValue(a), pagefile::intValue(b));
        // A double has 53 bits of precision and would turn 9007199254740993 into 9007199254740992.
        // Where long double has a 64-bit mantissa, as with GCC on x86, it holds every qint64
        // exactly.
        const auto value = [](const Field& f) { return f.serial == 7 ? (long double)pagefile::realValue(f) : (long double)pagefile::intValue(f); };
        return sign(value(a), value(b));
    }
    qint64 na = a.size, nb = b.size;
    // RTRIM ignores trailing spaces, so "ab  " equals "ab"; BLOBs keep theirs.
    if (ra == 2 && collation == KeyColumn::RTrim) {
        while (na > 0 && a.data[na - 1] == ' ') --na;
        while (nb > 0 && b.data[nb - 1] == ' ') --nb;
    }
    const qint64 n = std::min(na, nb);
    if (ra == 2 && collation == KeyColumn::NoCase) {
        const auto lower = [](quint8 c) { return c >= 'A' && c <= 'Z' ? quint8(c + 32) : c; };
        for (qint64 i = 0; i < n; ++i)
            if (lower(a.data[i]) != lower(b.data[i])) return sign(lower(a.data[i]), lower(b.data[i]));
    } else if (const int r = n > 0 ? std::memcmp(a.data, b.data, size_t(n)) : 0) {
        return r < 0 ? -1 : 1;
    }
    // With the shared part equal the shorter value comes first: "ab" before "abc".
    return sign(na, nb);
}

// 索引的项一项跟着一项：键（按各列的排序规则与升降）升序，键相同时 rowid 升序。
// 排序规则认不得（别的程序的、UTF-16 的库里不是 BINARY 的）时不查
class EntryOrder {
public:
    EntryOrder(const std::vector<KeyColumn>& keys, int encoding) : keys_(keys), prev_(keys.size())
    {
        // Encoding 1 is UTF-8. BINARY compares bytes and so can be checked in any encoding, while
        // NOCASE and RTRIM look at single bytes here and need UTF-8.
        checked_ = std::all_of(keys.begin(), keys.end(), [&](const KeyColumn& k) {
            return k.collation == KeyColumn::Binary || (encoding == 1 && k.collation != KeyColumn::Other);
        });
    }
    bool follows(const std::vector<Field>& fields, qint64 rowid)
    {
        if (!checked_) return true;
        // The first entry has no predecessor; -1 skips the loop and lets it pass.
        int order = first_ ? -1 : 0;
        for (size_t j = 0; j < keys_.size() && order == 0; ++j) {
            const Field before{prev_[j].first, reinterpret_cast<const quint8*>(prev_[j].second.data()), qint64(prev_[j].second.size())};
            // For a DESC column the sign is flipped, so a negative order means "correctly before"
            // in both directions.
            order = compareValues(before, fields[j], keys_[j].collation) * (keys_[j].desc ? -1 : 1);
        }
        // Equal keys need a strictly larger rowid: 7 after 7 is refused just like 6 after 7.
        if (order > 0 || (order == 0 && rowid_ >= rowid)) return false;
        for (size_t j = 0; j < keys_.size(); ++j) {
            prev_[j].first = fields[j].serial;
            // The bytes are copied so that the next comparison does not depend on the earlier
            // entry's field pointers still being valid.
            prev_[j].second.assign(reinterpret_cast<const char*>(fields[j].data), size_t(fields[j].size));
        }
        rowid_ = rowid;
        first_ = false;
        return true;
    }

private:
    // Held by reference, so the key list must outlive the EntryOrder.
    const std::vector<KeyColumn>& keys_;
    std::vector<std::pair<qint64, std::string>> prev_;
    qint64 rowid_ = 0;
    bool first_ = true, checked_ = true;
};

// 按键的次序读索引的各项：每项都要是这个索引的样子（键的列数加整数的 rowid）、跟在前一项之后，交给 each 它的 rowid、
// 键的散列与各列。有一项不对时 false
template <typename Each>
bool readEntries(pagefile::PageWalk& walk, const JudgingIndex& index, int encoding, Each each)
{
    EntryOrder order(index.keys, encoding);
    return walk.indexEntries(index.number, [&](const std::vector<Field>& f) {
        // Comes first because the order check and entryKey index the fields by key position.
        if (f.size() != index.keys.size() + 1) return false;
        const Field& last = f.back();
        // An index entry ends with the rowid, which must be an integer: NULL, a real, text or a
        // BLOB means this is not such an entry.
        if (last.serial < 1 || last.serial > 9 || last.serial == 7) return false;
        const qint64 rowid = pagefile::intValue(last);
        if (!order.follows(f, rowid)) return false;
        // Entries are handed over before the rest of the index is known to be good, so a caller
        // must discard what it gathered when the result is false.
        each(rowid, entryKey(index.keys, f), f);
        return true;
    });
}

// 读出的一个索引：项的 rowid 与键的散列，按 rowid 排好
struct ReadIndex {
    JudgingIndex index;
    std::vector<std::pair<qint64, quint32>> entries;
};

bool sameRows(const ReadIndex& a, const ReadIndex& b)
{
    // Compares rowids and their count, not the key hashes, because different indexes of one table
    // have different keys. Both lists must be sorted by rowid.
    return std::equal(a.entries.begin(), a.entries.end(), b.entries.begin(), b.entries.end(),
                      [](const auto& x, const auto& y) { return x.first == y.first; });
}

} // namespace

RowJudge::RowJudge(pagefile::PageWalk& walk, std::vector<JudgingIndex> indexes, std::vector<ColumnRule> columns, int rowidColumn,
                   int encoding, const std::function<void(qint64)>& progress)
    : walk_(walk), encoding_(encoding), columns_(std::move(columns)), rowidColumn_(rowidColumn),
      zeroOneTyped_(walk.file().schemaFormat() >= 4)
{
    qint64 entries = 0;
    // 编号列的索引先读，最合适的在前：读得出的第一个说出编号
    std::stable_sort(indexes.begin(), indexes.end(), [](const JudgingIndex& a, const JudgingIndex& b) {
        return !a.numberColumn.isEmpty() && (b.numberColumn.isEmpty() || a.numberRank < b.numberRank);
    });
    // Taken from the best candidate before it is read, so rowNumber can use the row's own column
    // even if this index turns out unreadable.
    if (!indexes.empty() && !indexes.front().numberColumn.isEmpty()) {
        rowNumberColumn_ = indexes.front().numberColumn;
        rowNumberAt_ = indexes.front().keys.front().column;
    }
    std::vector<ReadIndex> read;
    for (const JudgingIndex& index : indexes) {
        ReadIndex r{index, {}};
        r.entries.reserve(size_t(walk.entries(index.number)));
        const bool whole = readEntries(walk, index, encoding, [&](qint64 rowid, quint32 key, const std::vector<Field>&) {
            r.entries.push_back({rowid, key});
            // The count runs on across all the indexes, and progress may be an empty function.
            if (++entries % kReadBeat == 0 && progress) progress(entries);
        });
        if (!whole) continue;
        std::sort(r.entries.begin(), r.entries.end());
        // A table row has one entry in such an index, so a repeated rowid rules the index out.
        // Sorting has put repeats side by side.
        if (std::adjacent_find(r.entries.begin(), r.entries.end(), [](const auto& x, const auto& y) { return x.first == y.first; })
            != r.entries.end())
            continue;
        // Thanks to the sort above, the first readable index here is also the best ranked one.
        if (!index.numberColumn.isEmpty() && numberColumn_.isEmpty()) {
            numberColumn_ = index.numberColumn;
            numberIndex_ = index.number;
        }
        read.push_back(std::move(r));
    }
    // 含的 rowid 相同的最多的一组索引判断
    size_t best = read.size(), most = 0;
    bool tie = false;
    for (size_t i = 0; i < read.size(); ++i) {
        // Each index counts itself, so same is at least 1 and best is set before the tie test uses
        // it. Three indexes with rowids A and two with B choose A.
        const size_t same = size_t(std::count_if(read.begin(), read.end(), [&](const ReadIndex& r) { return sameRows(r, read[i]); }));
        if (same > most) {
            best = i;
            most = same;
            // A larger group cancels a tie found among smaller ones.
            tie = false;
        } else if (same == most && !sameRows(read[i], read[best])) {
            tie = true;
        }
    }
    bool namedJudges = false;
    // With a tie or no readable index, nothing is chosen: rowids_ and judging_ stay empty, holds
    // is false and compare gives no verdict.
    if (best < read.size() && !tie) {
        for (const auto& e : read[best].entries) rowids_.push_back(e.first);
        for (ReadIndex& r : read) {
            if (judging_.size() == kMostJudging || !sameRows(r, read[best])) continue;
            namedJudges = namedJudges || r.index.number == numberIndex_;
            Judging j{r.index, {}};
            j.bit = int(judging_.size());
            j.keys.reserve(r.entries.size());
            // keys runs parallel to rowids_, so one position from find serves all the judging
            // indexes.
            for (const auto& e : r.entries) j.keys.push_back(e.second);
            judging_.push_back(std::move(j));
        }
    }
    // numbersOf looks for the number index among the judging ones, so an index left out of that
    // group cannot name rows.
    if (!namedJudges) {
        numberColumn_.clear();
        numberIndex_ = -1;
    }
}

size_t RowJudge::find(qint64 rowid) const
{
    // Rows often arrive in rowid order, so the last hit and its successor are tried before the
    // binary search. A miss returns rowids_.size().
    for (size_t at = near_; at < std::min(near_ + 2, rowids_.size()); ++at)
        if (rowids_[at] == rowid) return near_ = at;
    const auto it = std::lower_bound(rowids_.begin(), rowids_.end(), rowid);
    if (it == rowids_.end() || *it != rowid) return rowids_.size();
    return near_ = size_t(it - rowids_.begin());
}

bool RowJudge::holds(qint64 rowid) const { return find(rowid) < rowids_.size(); }

namespace {

// 合法的 UTF-8（没有过长的编码、代理项）且没有 NUL
bool plainUtf8(const quint8* p, qint64 n)
{
    constexpr quint64 kHigh = 0x8080808080808080ULL, kOnes = 0x0101010101010101ULL;
    const quint8* end = p + n;
    while (p < end) {
        // 八个字节一起：都是 ASCII 时只看有没有零字节
        quint64 w;
        while (end - p >= 8 && (std::memcpy(&w, p, 8), (w & kHigh) == 0)) {
            // This expression is non-zero exactly when one of the eight bytes is zero.
            if ((w - kOnes) & ~w & kHigh) return false;
            p += 8;
        }
        if (p == end) break;
        const quint8 c = *p;
        if (c < 0x80) {
            if (c == 0) return false;
            ++p;
            continue;
        }
        const int len = (c & 0xe0) == 0xc0 ? 2 : (c & 0xf0) == 0xe0 ? 3 : (c & 0xf8) == 0xf0 ? 4 : 0;
        if (len == 0 || end - p < len) return false;
        // Strips the length bits from the lead byte: E4 B8 AD has length 3, keeps 4 from E4 and
        // builds up to 0x4E2D.
        quint32 cp = c & (0x7f >> len);
        for (int i = 1; i < len; ++i) {
            if ((p[i] & 0xc0) != 0x80) return false;
            cp = (cp << 6) | (p[i] & 0x3f);
        }
        static constexpr quint32 kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        // kLeast holds the smallest code point that needs each length, so C0 80, which decodes to
        // 0, is refused as overlong.
        if (cp < kLeast[len] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
        p += len;
    }
    return true;
}

// Money 放得下的最大的数
constexpr double kMoneyBound = double(std::numeric_limits<int64_t>::max()) / dao::Money::Scale;

} // namespace

bool possibleValue(const ColumnRule& rule, const Field& f, int encoding)
{
    if (!rule.ours) return true;
    // Text is checked in UTF-8 databases; in other encodings it passes unchecked.
    if (f.serial >= 13 && f.serial % 2 == 1) return encoding != 1 || plainUtf8(f.data, f.size);
    if (rule.real && f.serial >= 1 && f.serial <= 9) {
        const double v = f.serial == 7 ? pagefile::realValue(f) : double(pagefile::intValue(f));
        return std::abs(v) < kMoneyBound;      // NaN、无穷也不是
    }
    return true;
}

namespace {

// 文字 f 在第 at 个字节（最后一页的页首）接不上：前面的页上的那段是合法的 UTF-8，它最后一个字到 at 还没完、之后的字节
// 却不是它的后半，或它的字都完了、页首却是半个字的后半。这一页不是接着前一页写的
bool brokenAt(const Field& f, qint64 at)
{
    // Steps back over at most three continuation bytes to the lead byte of the last character
    // before the joint. For E4 B8 | AD with at 2, lead ends at 0 and len is 3.
    qint64 lead = at;
    while (lead > 0 && at - lead < 3 && (f.data[lead - 1] & 0xc0) == 0x80) --lead;
    // No lead byte before the joint means that nothing can be concluded.
    if (lead == 0) return false;
    const quint8 c = f.data[--lead];
    const qint64 len = c < 0x80 ? 1 : (c & 0xe0) == 0xc0 ? 2 : (c & 0xf0) == 0xe0 ? 3 : (c & 0xf8) == 0xf0 ? 4 : 0;
    // If the earlier pages are already invalid, the fault is not pinned on the joint.
    if (len == 0 || !plainUtf8(f.data, lead)) return false;
    // The character crosses the joint: E4 B8 | AD is whole, while E4 B8 | 41 is broken.
    if (lead + len > at) return lead + len > f.size || !plainUtf8(f.data + lead, len);
    return lead + len == at && plainUtf8(f.data + lead, len) && (f.data[at] & 0xc0) == 0x80;
}

} // namespace

bool RowJudge::storedBySqlite(const ColumnRule& rule, const Field& f) const
{
    // From schema format 4 on, SQLite stores 0 and 1 as serial types 8 and 9, so a 0 or 1 with
    // bytes of its own was not written by it. The mask clears the lowest bit, leaving zero for
    // just these two values.
    if (f.serial >= 1 && f.serial <= 6) return !zeroOneTyped_ || (pagefile::intValue(f) & ~qint64(1)) != 0;
    // SQLite stores a real 0.0 in a numeric column as an integer, so eight zero bytes here point
    // to a blank page. Negative zero has its sign bit set and passes.
    if (f.serial == 7 && rule.numeric) return std::any_of(f.data, f.data + 8, [](quint8 b) { return b != 0; });
    return true;
}

RowJudge::Content RowJudge::content(const pagefile::PageWalk::LastPage& last, const quint8* record, const std::vector<Field>& fields) const
{
    // A negative offset means there is no last page to doubt.
    if (last.from < 0) return Content::Sound;
    const quint8* tail = record + last.from;
    const size_t n = std::min(fields.size(), columns_.size());
    // Compares pointers, so the fields must point into the very record passed in.
    const auto onLastPage = [&](const Field& f) { return f.size > 0 && f.data + f.size > tail; };   // 之前的：结构担保了它
    bool vouched = last.vouched;
    // One value that SQLite would not have stored withdraws the vouching for the whole last page,
    // and the stricter checks below then apply.
    for (size_t i = 0; i < n && vouched; ++i) vouched = !onLastPage(fields[i]) || storedBySqlite(columns_[i], fields[i]);
    for (size_t i = 0; i < n; ++i) {
        const Field& f = fields[i];
        if (!onLastPage(f)) continue;
        // Without vouching, an impossible value proves damage; if all are possible, the row is
        // still just Doubtful.
        if (!vouched && !possibleValue(columns_[i], f, encoding_)) return Content::Damaged;
        const bool text = f.serial >= 13 && f.serial % 2 == 1;
        if (vouched && columns_[i].ours && encoding_ == 1 && text && f.data < tail && brokenAt(f, tail - f.data))
            return Content::Doubtful;
    }
    return vouched ? Content::Sound : Content::Doubtful;
}

bool RowJudge::fits(const std::vector<Field>& fields) const
{
    // A row may be shorter than the column list, since SQLite leaves old rows unchanged when a
    // column is added; the absent columns are not held against it.
    const size_t n = std::min(fields.size(), columns_.size());
    for (size_t i = 0; i < n; ++i) {
        const qint64 serial = fields[i].serial;
        if (int(i) == rowidColumn_) {
            // SQLite stores NULL for a column that is an alias of the rowid, so any other content
            // rules the row out.
            if (serial != 0) return false;
        } else if (serial == 0 ? columns_[i].notNull : serial <= 9 && columns_[i].textOnly) {
            return false;
        }
    }
    return true;
}

std::optional<quint32> rowKey(const std::vector<KeyColumn>& keys, int rowidColumn, qint64 rowid, const std::vector<Field>& fields)
{
    // Must mirror entryKey step by step, or intact rows would count as disagreeing. An index
    // column beyond the end of the row gives no key, so compare leaves that index out.
    quint64 h = 0;
    for (const KeyColumn& k : keys) {
        if (k.column == -2) continue;
        // The row holds NULL for a rowid alias while the index holds the number, so the rowid
        // itself is hashed.
        if (k.column == -1 || k.column == rowidColumn) h = mix(h, intHash(rowid));
        else if (size_t(k.column) < fields.size()) h = mix(h, valueHash(fields[size_t(k.column)]));
        else return std::nullopt;
    }
    return fold(h);
}

void KeyDigest::add(qint64 rowid, quint32 key)
{
    ++count;
    // Unsigned addition wraps and ignores order, so rows in table order and entries in index order
    // reach the same sum.
    sum += pairHash(rowid, key);
}

std::optional<KeyDigest> indexDigest(pagefile::PageWalk& walk, const JudgingIndex& index, int encoding)
{
    KeyDigest d;
    if (!readEntries(walk, index, encoding, [&](qint64 rowid, quint32 key, const std::vector<Field>&) { d.add(rowid, key); }))
        return std::nullopt;
    return d;
}

bool RowJudge::Agreement::foreign(quint64 judging) const
{
    // The mask removes indexes that settle rejected. With agree 0011, disagree 1100 and mask 0111,
    // it is 1 against 2, so the row is not foreign; a tie is not foreign either.
    const int against = std::popcount(disagree & judging);
    return against > std::popcount(agree & judging);
}

RowJudge::Agreement RowJudge::compare(qint64 rowid, const std::vector<Field>& fields)
{
    Agreement a;
    const size_t at = find(rowid);
    // A rowid unknown to the indexes gives an empty verdict and leaves the tallies alone.
    if (at == rowids_.size()) return a;
    for (Judging& j : judging_) {
        const std::optional<quint32> key = rowKey(j.index.keys, rowidColumn_, rowid, fields);
        if (!key) continue;
        if (*key == j.keys[at]) {
            ++j.agree;
            a.agree |= quint64(1) << j.bit;
        } else {
            ++j.disagree;
            a.disagree |= quint64(1) << j.bit;
        }
    }
    return a;
}

quint64 RowJudge::settle(bool rowsRead, const std::function<bool(int index)>& foreign)
{
    // When the rows were read and no index agreed with a single one, the indexes may be the
    // strangers. They are all dropped if the callback confirms it for each of them.
    const auto agreesWithNone = [](const Judging& j) { return j.agree == 0; };
    if (rowsRead && !judging_.empty() && std::all_of(judging_.begin(), judging_.end(), agreesWithNone)
        && std::all_of(judging_.begin(), judging_.end(), [&](const Judging& j) { return foreign(j.index.number); })) {
        foreignIndexes_ = true;
        judging_.clear();
        numberColumn_.clear();
        numberIndex_ = -1;
        return 0;
    }
    // Worked out before the loop below removes the very indexes it looks at.
    distrusted_ = !judging_.empty() && std::all_of(judging_.begin(), judging_.end(), [](const Judging& j) { return j.agree == 0 && j.disagree > 0; });
    quint64 kept = 0;
    std::vector<Judging> left;
    for (Judging& j : judging_) {
        // A tie stays, including an index that was never compared (0 to 0).
        if (j.disagree > j.agree) {
            if (j.index.number == numberIndex_) {
                numberColumn_.clear();
                numberIndex_ = -1;
            }
            continue;
        }
        // Bits are not renumbered after a removal, so masks returned earlier by compare still fit
        // the surviving indexes.
        kept |= quint64(1) << j.bit;
        left.push_back(std::move(j));
    }
    judging_.swap(left);
    return kept;
}

QString valueText(const Field& f, int encoding)
{
    if (f.serial == 0) return QStringLiteral("空");
    if (f.serial == 7) return QString::number(pagefile::realValue(f), 'g', 15);
    if (f.serial < 12) return QString::number(pagefile::intValue(f));
    // An even serial type from 12 up is a BLOB and has no text form.
    if (f.serial % 2 == 0) return {};
    if (encoding <= 1) return QString::fromUtf8(reinterpret_cast<const char*>(f.data), int(f.size));
    QString text(int(f.size / 2), Qt::Uninitialized);
    for (int i = 0; i < text.size(); ++i) {
        const quint8 a = f.data[2 * i], b = f.data[2 * i + 1];
        // Encoding 2 has the low byte first: 2D 4E becomes 0x4E2D. An odd last byte is dropped by
        // the halved size.
        text[i] = QChar(encoding == 2 ? quint16(a | b << 8) : quint16(b | a << 8));
    }
    return text;
}

namespace {

// 编号的样子：整数照单据编号补足 7 位
QString numberText(const Field& f, int encoding)
{
    if (f.serial == 0) return {};
    // 123 becomes 0000123; longer numbers are not cut.
    if (f.serial != 7 && f.serial < 12) return QString::number(pagefile::intValue(f)).rightJustified(7, QLatin1Char('0'));
    return valueText(f, encoding);
}

} // namespace

QString RowJudge::rowNumber(qint64 rowid, const std::vector<Field>& fields) const
{
    // A rowid alias is NULL inside the row, so the number must come from the rowid.
    if (rowNumberAt_ == -1 || (rowNumberAt_ >= 0 && rowNumberAt_ == rowidColumn_))
        return QString::number(rowid).rightJustified(7, QLatin1Char('0'));
    if (rowNumberAt_ == -2) return QString::number(rowid);
    if (rowNumberAt_ < 0 || size_t(rowNumberAt_) >= fields.size()) return {};
    return numberText(fields[size_t(rowNumberAt_)], encoding_);
}

QHash<qint64, QString> RowJudge::numbersOf(const std::vector<qint64>& rowids) const
{
    QHash<qint64, QString> numbers;
    if (numberIndex_ < 0 || rowids.empty()) return numbers;
    for (const Judging& j : judging_) {
        if (j.index.number != numberIndex_) continue;
        readEntries(walk_, j.index, encoding_, [&](qint64 rowid, quint32, const std::vector<Field>& f) {
            // The binary search requires rowids in ascending order.
            if (!std::binary_search(rowids.begin(), rowids.end(), rowid)) return;
            // The number is the first key column of the number index.
            if (const QString n = numberText(f.front(), encoding_); !n.isEmpty()) numbers.insert(rowid, n);
        });
    }
    return numbers;
}

QHash<qint64, RowJudge::Difference> RowJudge::differences(const std::vector<ReadRow>& rows, const std::vector<quint64>& disagree) const
{
    QHash<qint64, Difference> found;
    std::vector<Field> fields;
    for (const Judging& j : judging_) {
        QHash<qint64, Difference> of;       // 与这个索引不合、与它前面的都合的行
        for (size_t i = 0; i < rows.size(); ++i) {
            // rows and disagree run in parallel, and disagree[i] is the mask that compare gave for
            // rows[i]. A row is explained by the first judging index that contradicts it.
            const quint64 against = disagree[i] & (quint64(1) << j.bit);
            if (!against || found.contains(rows[i].rowid)
                || !pagefile::parseRecord(reinterpret_cast<const quint8*>(rows[i].record.data()), qint64(rows[i].record.size()), fields))
                continue;
            QStringList columns, values;
            for (size_t c = 0; c < j.index.keys.size(); ++c) {
                const int at = j.index.keys[c].column;
                // Expression columns are skipped here and again in the walk below, so names, row
                // values and index values stay aligned.
                if (at == -2) continue;
                columns << j.index.names.value(qsizetype(c));
                if (at == -1 || at == rowidColumn_) values << QString::number(rows[i].rowid);
                else values << (size_t(at) < fields.size() ? valueText(fields[size_t(at)], encoding_) : QString());
            }
            of.insert(rows[i].rowid, {columns.join(QStringLiteral("、")), values.join(QStringLiteral("、")), {}});
        }
        if (of.isEmpty()) continue;
        readEntries(walk_, j.index, encoding_, [&](qint64 rowid, quint32, const std::vector<Field>& f) {
            const auto it = of.find(rowid);
            if (it == of.end()) return;
            QStringList values;
            for (size_t c = 0; c < j.index.keys.size(); ++c)
                if (j.index.keys[c].column != -2) values << valueText(f[c], encoding_);
            it->inIndex = values.join(QStringLiteral("、"));
        });
        // Merged after the walk, so later indexes skip these rows.
        found.insert(of);
    }
    return found;
}

namespace {

// 整个记录（各列的类型与值）的散列
quint64 recordHash(const std::vector<Field>& fields)
{
    quint64 h = fields.size();
    // Stricter than valueHash alone: the serial type counts too, so a whole number stored as a
    // real differs from the same integer.
    for (const Field& f : fields) h = mix(mix(h, quint64(f.serial)), valueHash(f));
    return h;
}

} // namespace

std::vector<bool> ownedElsewhere(pagefile::PageWalk& walk, const std::vector<KnownTable>& tables, int table,
                                 const std::vector<ReadRow>& rows, int encoding)
{
    std::vector<bool> owned(rows.size());
    std::vector<std::vector<Field>> fields(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        if (!pagefile::parseRecord(reinterpret_cast<const quint8*>(rows[i].record.data()), qint64(rows[i].record.size()), fields[i]))
            fields[i].clear();
    for (const KnownTable& t : tables) {
        if (t.number == table || t.judging.empty()) continue;
        // Built without indexes, this judge serves just for fits.
        const RowJudge shape(walk, {}, t.columns, t.rowidColumn, encoding);
        std::vector<size_t> left;       // 还可能是这张表的行
        for (size_t i = 0; i < rows.size(); ++i)
            if (!owned[i] && int(fields[i].size()) >= t.fewest && fields[i].size() <= t.columns.size() && shape.fits(fields[i]))
                left.push_back(i);
        // Matching the shape alone proves nothing; at least one index must have been read before a
        // row counts as owned.
        bool read = false;      // 读得出的索引有过一个
        for (const JudgingIndex& index : t.judging) {
            if (left.empty()) break;
            // Several candidate rows can carry the same rowid, so each rowid maps to a list.
            QHash<qint64, std::vector<size_t>> byRowid;
            for (size_t i : left) byRowid[rows[i].rowid].push_back(i);
            std::vector<size_t> held;
            const bool whole = readEntries(walk, index, encoding, [&](qint64 rowid, quint32 key, const std::vector<Field>&) {
                const auto it = byRowid.constFind(rowid);
                if (it == byRowid.cend()) return;
                for (size_t i : *it)
                    if (rowKey(index.keys, t.rowidColumn, rowid, fields[i]) == key) held.push_back(i);
            });
            if (!whole) continue;       // 坏了的索引不算
            // Narrows the candidates index by index: a row must be found in all the readable ones.
            left = held;
            read = true;
        }
        if (read)
            for (size_t i : left) owned[i] = true;
    }
    return owned;
}

bool heldByAnotherIndex(pagefile::PageWalk& walk, const std::vector<KnownTable>& tables, int table, int index)
{
    std::vector<quint64> entries;
    size_t width = 0;
    // An empty index is refused, as it would count as contained in any other.
    if (!walk.indexEntries(index, [&](const std::vector<Field>& f) {
            entries.push_back(recordHash(f));
            width = f.size();
            return true;
        })
        || entries.empty())
        return false;
    std::sort(entries.begin(), entries.end());
    // found is measured against distinct hashes, so repeats must go first.
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    for (const KnownTable& t : tables) {
        if (t.number == table) continue;
        for (int other : t.indexes) {
            std::vector<bool> seen(entries.size());
            size_t found = 0;
            walk.indexEntries(other, [&](const std::vector<Field>& f) {
                if (f.size() != width) return false;      // 别的样子的索引
                const quint64 h = recordHash(f);
                const auto it = std::lower_bound(entries.begin(), entries.end(), h);
                // seen stops a repeated entry in the other index from being counted twice. With 3
                // distinct hashes, an index of 10 entries that includes them reaches 3 and
                // matches.
                if (it != entries.end() && *it == h && !seen[size_t(it - entries.begin())]) {
                    seen[size_t(it - entries.begin())] = true;
                    ++found;
                }
                // Ends the walk once everything is found; the walk's own result is ignored because
                // found alone decides.
                return found < entries.size();
            });
            if (found == entries.size()) return true;
        }
    }
    return false;
}
