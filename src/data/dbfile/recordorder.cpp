/*
 * Orders two index records the way SQLite sorts keys, working with whatever bytes lie on the page
 * when the rest has gone to overflow pages. compareRecords walks both headers in step and hands
 * each pair of columns to compareColumn; compareFromHeader reaches the deciding column sooner
 * through offsets cached by HeaderColumns and falls back to compareRecords. A negative sign puts a
 * first, and two special results mean that bytes are missing or that the collation decides.
 * KeyOrder::before turns the result into a yes or no, using the index's collations and descending
 * bits.
 */
#include "data/dbfile/recordorder.h"
#include "data/dbfile/pagefile.h"
#include <cmath>
#include <cstring>

namespace pagefile {

namespace {

constexpr int kUnknown = KeyCompare::kUnknown, kCollated = KeyCompare::kCollated;
using recordbytes::isText;
using recordbytes::lower;

// 类型码的大类：0 NULL，1 数，2 文字，3 BLOB
int typeClass(qint64 serial)
{
    // The class numbers are themselves the sort order, so compareColumn can compare them directly.
    // Serial 12 is an empty BLOB and 13 an empty text.
    if (serial == 0) return 0;
    if (serial < 12) return 1;
    return serial & 1 ? 2 : 3;
}

int sign(qint64 v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

// 整数与实数按数值比（SQLite 的 sqlite3IntFloatCompare）
int intFloat(qint64 i, double r)
{
    if (std::isnan(r)) return kUnknown;
    // Both range checks must precede the cast, because converting an out-of-range double to qint64
    // is undefined. The lower bound itself fits, the upper one (2^63) does not, hence < and >=.
    if (r < -9223372036854775808.0) return 1;
    if (r >= 9223372036854775808.0) return -1;
    const qint64 y = qint64(r);
    if (i != y) return i < y ? -1 : 1;
    // The cast dropped the fraction, so equal whole parts need a second look: 5 against 5.5 gives
    // -1, -5 against -5.5 gives 1.
    const double s = double(i);
    return s < r ? -1 : s > r ? 1 : 0;
}

// 记录里的一列：类型码、内容的位置与长度
struct Column {
    qint64 serial, at, len;
};

// 依次读记录头里的各列（读到哪列算到哪列）
class Columns {
public:
    explicit Columns(const Record& r) : r_(r)
    {
        qint64 header = 0;
        const int n = varint(r.data, r.data + std::min(r.local, r.size), &header);
        // The size counts its own varint, so it can't be below n. A header running past the local
        // bytes is treated as bad too, since its serials couldn't all be read.
        if (n == 0 || header < n || header > std::min(r.local, r.size)) bad_ = true;
        else {
            p_ = n;
            header_ = body_ = header;
        }
    }
    // 下一列；头读完了或坏了（类型码不对、内容超出记录）时 false
    bool next(Column& c)
    {
        if (bad_ || p_ >= header_) return false;
        qint64 serial = r_.data[p_];
        int m = 1;
        if (serial >= 0x80 && (m = varint(r_.data + p_, r_.data + header_, &serial)) == 0) return fail();
        const qint64 len = serialSize(serial);
        if (len < 0) return fail();
        c = {serial, body_, len};
        p_ += m;
        body_ += len;
        // The limit is the full record size, not the local part: a column on an overflow page is
        // still returned, and bytesOf then cuts it to what is present.
        return body_ <= r_.size || fail();
    }
    bool bad() const { return bad_; }
    qint64 header() const { return header_; }

private:
    bool fail()
    {
        bad_ = true;
        return false;
    }

    const Record& r_;
    qint64 p_ = 0, header_ = 0, body_ = 0;
    bool bad_ = false;
};

// 一列的内容：记录里有的字节（溢出的单元只有开头一段）与它的长度
struct Bytes {
    const quint8* p;
    qint64 have, len;
};

Bytes bytesOf(const Record& r, const Column& c)
{
    // With 100 local bytes, a 30-byte column at 90 has 10 bytes here; one at 120 has none, and its
    // pointer is held at the local end.
    return {r.data + std::min(c.at, r.local), std::clamp<qint64>(r.local - c.at, 0, c.len), c.len};
}

// NOCASE（SQLite 的 sqlite3StrNICmp，在 a 的 NUL 处停），一样时比长度
int noCase(Bytes a, Bytes b)
{
    const qint64 common = std::min(a.len, b.len);
    for (qint64 k = 0; k < common; ++k) {
        if (k >= a.have || k >= b.have) return kUnknown;
        // After a NUL in both texts the remaining bytes are ignored and the lengths decide: a
        // 4-byte text sorts before a 5-byte one whatever follows the NUL.
        if (a.p[k] == 0) {
            if (b.p[k] != 0) return -1;
            break;
        }
        if (lower(a.p[k]) != lower(b.p[k])) return lower(a.p[k]) < lower(b.p[k]) ? -1 : 1;
    }
    return sign(a.len - b.len);
}

// 数：整数与实数按数值
int numbers(qint64 sa, Bytes x, qint64 sb, Bytes y)
{
    if (x.have < x.len || y.have < y.len) return kUnknown;
    const Field fa{sa, x.p, x.len}, fb{sb, y.p, y.len};
    if (sa != 7 && sb != 7) {
        const qint64 va = intValue(fa), vb = intValue(fb);
        return va < vb ? -1 : va > vb ? 1 : 0;
    }
    if (sa == 7 && sb == 7) {
        const double va = realValue(fa), vb = realValue(fb);
        return va < vb ? -1 : va > vb ? 1 : 0;
    }
    if (sa == 7) {
        const int c = intFloat(intValue(fb), realValue(fa));
        // The arguments were swapped, so the sign is turned back; kUnknown is a marker and must
        // pass through unchanged.
        return c == kUnknown ? c : -c;
    }
    return intFloat(intValue(fa), realValue(fb));
}

// 两边的一列，文字按 collation；collation 为空时是还不知道排序规则：文字按 BINARY 与 NOCASE 比都一样时是那个结果，
// 不一样时 kCollated。NOCASE 只比得了 UTF-8 的
int compareColumn(const Record& a, const Column& ca, const Record& b, const Column& cb, const Collation* collation, bool utf8)
{
    const qint64 sa = ca.serial, sb = cb.serial;
    const int ta = typeClass(sa), tb = typeClass(sb);
    if (ta != tb) return ta < tb ? -1 : 1;
    if (ta == 0) return 0;
    // Placed after the class checks, so a text against a number or two NULLs still get an answer
    // under a collation that can't be computed here.
    if (ta == 2 && collation && (*collation == Collation::Other || (!utf8 && *collation == Collation::NoCase))) return kUnknown;
    const Bytes x = bytesOf(a, ca), y = bytesOf(b, cb);
    if (ta == 1) return numbers(sa, x, sb, y);
    // 文字与 BLOB：一样的开头一段整段比过去，之后第一个不同的字节或长度分出先后
    const qint64 common = std::min(x.len, y.len), have = std::min({common, x.have, y.have});
    const qint64 d = recordbytes::firstDifferent(x.p, y.p, have);
    if (d == have && have < common)      // 要比页里没有的字节；NOCASE 在 NUL 处停了的分得出
        return ta == 2 && collation && *collation == Collation::NoCase ? noCase(x, y) : kUnknown;
    const int byBinary = d < have ? (x.p[d] < y.p[d] ? -1 : 1) : sign(x.len - y.len);
    if (ta == 3 || byBinary == 0 || (collation && *collation == Collation::Binary)) return byBinary;
    if (!utf8) return kCollated;     // 还不知道排序规则时
    // NOCASE：多半第一个不同的字节就分出，只差大小写、之前有 NUL 时逐字节比
    const int quick = d < have ? recordbytes::textByByte(x.p, d, a.local - ca.at, x.p[d], y.p[d], utf8) : byBinary;
    // If one text is a prefix of the other, quick is already the length result, which NOCASE would
    // give as well.
    if (quick == byBinary || (!collation && quick == kCollated)) return quick;
    const int byNoCase = noCase(x, y);
    if (collation) return byNoCase;
    // "B" against "a" is -1 by bytes but 1 under NOCASE, so the answer depends on the collation.
    return byNoCase == byBinary ? byBinary : kCollated;
}

} // namespace

KeyCompare compareRecords(const Record& a, const Record& b, const Collation* collations, int columns, bool utf8)
{
    Columns x(a), y(b);
    Column ca{}, cb{};
    int i = 0;
    for (; i < std::min(columns, int(KeyCompare::kMost)) && x.next(ca) && y.next(cb); ++i)
        if (const int s = compareColumn(a, ca, b, cb, collations ? &collations[i] : nullptr, utf8)) return {s, i};
    // Checked after the loop, so a difference found in an earlier column stands even if a later
    // part of a header is damaged.
    if (x.bad() || y.bad()) return {};
    if (i == KeyCompare::kMost && columns > i && x.next(ca) && y.next(cb)) return {KeyCompare::kPrefixEqual, i};
    return {0, i};     // 比到的列都一样
}

// With from above 0 the offsets of the earlier columns are kept from the previous read, so r must
// have the same header size and the same serials before that column.
void HeaderColumns::readFrom(const Record& r, int from)
{
    const qint64 avail = std::min(r.local, r.size);
    count_ = 0;
    headerSize_ = varint(r.data, r.data + avail, &header_);
    if (headerSize_ == 0 || header_ < headerSize_ || header_ > avail) {
        header_ = 0;
        return;
    }
    bound_[0] = header_;
    qint64 p = serialStart(from), body = bound_[from];
    for (count_ = from; p < header_ && count_ < KeyCompare::kMost; ++count_) {
        qint64 serial = r.data[p];
        int m = 1;
        if (serial >= 0x80 && (m = varint(r.data + p, r.data + header_, &serial)) == 0) break;
        const qint64 len = serialSize(serial);
        if (len < 0 || (body += len) > r.size) break;
        p += m;
        serial_[count_] = serial;
        bound_[count_ + 1] = body;
        serialEnd_[count_] = p;
    }
    // Stopping at kMost columns is fine; stopping earlier with header bytes left means a serial
    // failed, and then no column is kept.
    if (count_ < KeyCompare::kMost && p < header_) count_ = 0;     // 头坏了
    if (header_ <= kKept) std::memcpy(head_, r.data, size_t(header_));
    // 各列的字节在哪一列：一列一列往后，一次写 8 个字节（写过了头的由下一列盖上），之后的 -1
    const auto fill = [this](qint64 from, qint64 to, quint64 byte) {
        // A 3-byte column at 10 fills 10 to 17, and the next column overwrites from 13. The last
        // write can run 7 bytes past kMapped, so column_ needs that spare room.
        for (qint64 k = from; k < std::min<qint64>(to, kMapped); k += 8) std::memcpy(column_ + k, &byte, 8);
    };
    constexpr quint64 ones = 0x0101010101010101ull;
    for (int i = from; i < count_; ++i) fill(bound_[i], bound_[i + 1], quint64(i) * ones);
    fill(bound_[count_], kMapped, ~quint64(0));
}

// The cached header must be that of a, and at is where b's header departs from it. Columns before
// j share their serials and so their offsets, which lets one byte scan cover them all; if they
// match, column j decides, with b's serial read at the same position.
KeyCompare compareFromHeader(const Record& a, const Record& b, qint64 at, bool utf8, RecentHeaders& headers)
{
    const HeaderColumns& columns = headers.current();
    const int j = columns.findInHeader(at);
    const qint64 same = j < 0 ? 0 : columns.start(j), n = std::min(a.local, b.local);
    KeyCompare r{kUnknown, -1};
    if (j >= 0 && same <= n) {
        const qint64 header = columns.header(), d = header + recordbytes::firstDifferent(a.data + header, b.data + header, same - header, n - header);
        if (d < same) {
            const int i = columns.find(d);
            r = {recordbytes::byFirstDifference(a, b, columns.serial(i), columns.start(i), d, utf8), i};
        } else {
            qint64 serial = 0;
            const qint64 p = columns.serialStart(j);
            if (varint(b.data + p, b.data + header, &serial) > 0 && serialSize(serial) >= 0) {
                const Column ca{columns.serial(j), same, columns.start(j + 1) - same}, cb{serial, same, serialSize(serial)};
                if (cb.at + cb.len <= b.size) r = {compareColumn(a, ca, b, cb, nullptr, utf8), j};
            }
        }
    }
    // Equal is not final here: column j may hold 1 as an integer in one record and as a real in
    // the other, and later columns then decide.
    if (r.sign == kUnknown || r.sign == 0) r = compareRecords(a, b, nullptr, KeyCompare::kEvery, utf8);
    // The cache moves on to b, reusing what precedes column j, so a run of calls should pass each
    // b as the next a.
    if (j >= 0) headers.moveTo(b, j);
    else headers.forget();
    return r;
}

bool KeyOrder::before(const Record& a, const Record& b, bool utf8) const
{
    // UTF-8 的库多半不论排序规则都分得出：比到索引的列之后才分出的是索引的列都一样
    const int columns = int(collations.size());
    KeyCompare r;
    if (utf8) {
        RecentHeaders headers;
        r = compareAnyCollation(a, b, utf8, headers, 0);
        if (r.sign == KeyCompare::kPrefixEqual && columns <= KeyCompare::kMost) r.sign = 0;
        else if (r.sign != 0 && r.sign != KeyCompare::kUnknown && r.sign != KeyCompare::kCollated && r.field >= columns) r.sign = 0;
    }
    if (r.sign == KeyCompare::kUnknown || r.sign == KeyCompare::kCollated) r = compareRecords(a, b, collations.data(), columns, utf8);
    // An undecidable pair counts as being in order, while equal keys give false.
    if (r.sign == KeyCompare::kUnknown || r.sign == KeyCompare::kPrefixEqual) return true;
    if (r.sign == 0) return false;
    // A set bit reverses its column: with desc binary 10, a larger value in field 1 puts a first.
    return (desc >> r.field & 1) ? r.sign > 0 : r.sign < 0;
}

} // namespace pagefile
