#include "data/dbfile/recordorder.h"
#include "data/dbfile/pagefile.h"
#include <cmath>
#include <cstring>

namespace pagefile {

namespace {

constexpr int kUnknown = KeyCompare::kUnknown, kCollated = KeyCompare::kCollated;

// 类型码的大类：0 NULL，1 数，2 文字，3 BLOB
int typeClass(qint64 serial)
{
    if (serial == 0) return 0;
    if (serial < 12) return 1;
    return serial & 1 ? 2 : 3;
}

bool isText(qint64 serial) { return serial >= 13 && (serial & 1); }

int sign(qint64 v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

// 整数与实数按数值比（SQLite 的 sqlite3IntFloatCompare）
int intFloat(qint64 i, double r)
{
    if (std::isnan(r)) return kUnknown;
    if (r < -9223372036854775808.0) return 1;
    if (r >= 9223372036854775808.0) return -1;
    const qint64 y = qint64(r);
    if (i != y) return i < y ? -1 : 1;
    const double s = double(i);
    return s < r ? -1 : s > r ? 1 : 0;
}

quint8 lower(quint8 c) { return c >= 'A' && c <= 'Z' ? quint8(c + 32) : c; }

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
        if (n == 0 || header < n || header > std::min(r.local, r.size)) bad_ = true;
        else {
            p_ = n;
            header_ = body_ = header;
        }
    }
    // 下一列；头读完了或坏了（类型码不对、内容超出记录）时 false
    bool next(Column& c)
    {
        static constexpr qint8 fixed[12] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0, -1, -1};
        if (bad_ || p_ >= header_) return false;
        qint64 serial = r_.data[p_];
        int m = 1;
        if (serial >= 0x80 && (m = varint(r_.data + p_, r_.data + header_, &serial)) == 0) return fail();
        if (serial < 0 || (serial < 12 && fixed[serial] < 0)) return fail();
        const qint64 len = serial < 12 ? fixed[serial] : (serial - 12) / 2;
        c = {serial, body_, len};
        p_ += m;
        body_ += len;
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
    return {r.data + std::min(c.at, r.local), std::clamp<qint64>(r.local - c.at, 0, c.len), c.len};
}

// BINARY 与 BLOB：memcmp，一样时短的在前
int binary(Bytes a, Bytes b)
{
    const qint64 common = std::min(a.len, b.len), have = std::min({common, a.have, b.have});
    if (have > 0)
        if (const int c = std::memcmp(a.p, b.p, size_t(have))) return sign(c);
    if (have < common) return kUnknown;
    return sign(a.len - b.len);
}

// NOCASE（SQLite 的 sqlite3StrNICmp，在 a 的 NUL 处停），一样时比长度
int noCase(Bytes a, Bytes b)
{
    const qint64 common = std::min(a.len, b.len);
    for (qint64 k = 0; k < common; ++k) {
        if (k >= a.have || k >= b.have) return kUnknown;
        if (a.p[k] == 0) {
            if (b.p[k] != 0) return -1;
            break;
        }
        if (lower(a.p[k]) != lower(b.p[k])) return lower(a.p[k]) < lower(b.p[k]) ? -1 : 1;
    }
    return sign(a.len - b.len);
}

// 两边的一列；文字按 collation（NOCASE 只比得了 UTF-8 的）
int compareColumn(const Record& a, const Column& ca, const Record& b, const Column& cb, Collation collation, bool utf8)
{
    const qint64 sa = ca.serial, sb = cb.serial;
    const int ta = typeClass(sa), tb = typeClass(sb);
    if (ta != tb) return ta < tb ? -1 : 1;
    const Bytes x = bytesOf(a, ca), y = bytesOf(b, cb);
    switch (ta) {
    case 0: return 0;
    case 1: {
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
            return c == kUnknown ? c : -c;
        }
        return intFloat(intValue(fa), realValue(fb));
    }
    case 2:
        if (collation == Collation::Other || (!utf8 && collation != Collation::Binary)) return kUnknown;
        return collation == Collation::NoCase ? noCase(x, y) : binary(x, y);
    default: return binary(x, y);
    }
}

// a 与 b 的前 n 个字节里第一个不同的字节的位置；都一样时 n
qint64 firstDifferentByte(const quint8* a, const quint8* b, qint64 n)
{
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
    const auto differ = [a, b](qint64 p) {      // p 起的 8 个字节里第一个不同的，都一样时 8
        quint64 x, y;
        std::memcpy(&x, a + p, 8);
        std::memcpy(&y, b + p, 8);
        return x == y ? 8 : __builtin_ctzll(x ^ y) / 8;
    };
    if (n < 8) {
        qint64 p = 0;
        while (p < n && a[p] == b[p]) ++p;
        return p;
    }
    for (qint64 p = 0; p < n; p += 8) {
        const qint64 from = std::min(p, n - 8);     // 最后一段与前一段叠着
        if (const int d = differ(from); d < 8) return from + d;
    }
    return n;
}

// 头一样的两条记录在第一个不同的字节 at 分出的先后（at 在类型码 serial、从 start 起的那一列里，之前的字节两边相同）：同样长的整数、BLOB、文字
// 由这个字节分出；文字按 NOCASE 比这个字节分出的先后不一样时 kCollated。别的（实数、只差大小写、NUL 之后）kUnknown
int byFirstDifference(const Record& a, const Record& b, qint64 serial, qint64 start, qint64 at, bool utf8)
{
    const qint64 s = serial;
    if (s >= 1 && s <= 6) {
        const bool signedByte = at == start;     // 整数的头一个字节带符号
        const int x = signedByte ? int(qint8(a.data[at])) : int(a.data[at]), y = signedByte ? int(qint8(b.data[at])) : int(b.data[at]);
        return x < y ? -1 : 1;
    }
    if (s < 12) return kUnknown;
    const int byBinary = a.data[at] < b.data[at] ? -1 : 1;
    if (!isText(s)) return byBinary;
    if (!utf8) return kCollated;
    if (a.data[at] == 0 || (at > start && std::memchr(a.data + start, 0, size_t(at - start)))) return kUnknown;
    const quint8 x = lower(a.data[at]), y = lower(b.data[at]);
    if (x == y) return kUnknown;
    return (x < y ? -1 : 1) == byBinary ? byBinary : kCollated;
}

} // namespace

KeyCompare compareRecords(const Record& a, const Record& b, const Collation* collations, int columns, bool utf8)
{
    KeyCompare r;
    Columns x(a), y(b);
    Column ca{}, cb{};
    int i = 0;
    for (; i < std::min(columns, int(KeyCompare::kMost)) && x.next(ca) && y.next(cb); ++i) {
        int s = compareColumn(a, ca, b, cb, collations ? collations[i] : Collation::Binary, utf8);
        if (s == 0) continue;
        if (!collations && s != kUnknown && isText(ca.serial) && isText(cb.serial)
            && compareColumn(a, ca, b, cb, Collation::NoCase, utf8) != s)
            s = kCollated;
        r.sign = s;
        r.field = i;
        return r;
    }
    if (x.bad() || y.bad()) return r;
    r.sign = 0;      // 比到的列都一样
    r.field = i;
    return r;
}

void HeaderColumns::read(const Record& r)
{
    Columns x(r);
    header_ = x.header();
    count_ = 0;
    for (Column c{}; count_ < KeyCompare::kMost && x.next(c); ++count_) {
        serial_[count_] = c.serial;
        end_[count_] = c.at + c.len;
    }
    if (x.bad()) count_ = 0;
}

KeyCompare compareAnyCollation(const Record& a, const Record& b, bool utf8, HeaderColumns& columns)
{
    const qint64 n = std::min(a.local, b.local);
    const qint64 at = firstDifferentByte(a.data, b.data, n);
    const qint64 header = a.local > 0 && a.data[0] < 0x80 ? a.data[0] : 0;      // 头的长度多半只占一个字节
    if (header == 0 || at < header || header > n) {
        columns.forget();
        return compareRecords(a, b, nullptr, KeyCompare::kMost, utf8);
    }
    // 头两边一样（连同头的长度）：找出第一个不同的字节所在的列
    if (!columns.known()) columns.read(a);
    if (at < n)
        if (const int i = columns.find(at); i >= 0)
            if (const int s = byFirstDifference(a, b, columns.serial(i), columns.start(i), at, utf8); s != kUnknown) return {s, i};
    return compareRecords(a, b, nullptr, KeyCompare::kMost, utf8);
}

bool KeyOrder::before(const Record& a, const Record& b, bool utf8) const
{
    const KeyCompare r = compareRecords(a, b, collations.data(), int(collations.size()), utf8);
    if (r.sign == KeyCompare::kUnknown) return true;
    if (r.sign == 0) return false;
    return (desc >> r.field & 1) ? r.sign > 0 : r.sign < 0;
}

} // namespace pagefile
