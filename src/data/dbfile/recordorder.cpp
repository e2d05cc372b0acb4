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
    if (serial == 0) return 0;
    if (serial < 12) return 1;
    return serial & 1 ? 2 : 3;
}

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
        if (bad_ || p_ >= header_) return false;
        qint64 serial = r_.data[p_];
        int m = 1;
        if (serial >= 0x80 && (m = varint(r_.data + p_, r_.data + header_, &serial)) == 0) return fail();
        const qint64 len = serialSize(serial);
        if (len < 0) return fail();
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
    start_[0] = header_;
    for (Column c{}; count_ < KeyCompare::kMost && x.next(c); ++count_) {
        serial_[count_] = c.serial;
        start_[count_ + 1] = c.at + c.len;
    }
    if (x.bad()) count_ = 0;
    std::fill_n(column_, kMapped, -1);
    for (int i = 0; i < count_; ++i)
        std::fill(column_ + std::min<qint64>(start_[i], kMapped), column_ + std::min<qint64>(start_[i + 1], kMapped), qint8(i));
}

bool KeyOrder::before(const Record& a, const Record& b, bool utf8) const
{
    const KeyCompare r = compareRecords(a, b, collations.data(), int(collations.size()), utf8);
    if (r.sign == KeyCompare::kUnknown) return true;
    if (r.sign == 0) return false;
    return (desc >> r.field & 1) ? r.sign > 0 : r.sign < 0;
}

} // namespace pagefile
