#include "data/dbfile/recordorder.h"
#include "data/dbfile/pagefile.h"
#include <algorithm>
#include <cmath>
#include <cstring>

namespace pagefile {

namespace {

constexpr int kUnknown = KeyCompare::kUnknown;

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

quint8 lower(quint8 c) { return c >= 'A' && c <= 'Z' ? quint8(c + 32) : c; }

// 一列的内容：记录里有的字节（溢出的单元只有开头一段）与它的长度
struct Bytes {
    const quint8* p;
    qint64 have, len;
};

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

} // namespace

bool RecordFields::parse(const quint8* data, qint64 local, qint64 size)
{
    static constexpr qint8 fixed[12] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0, -1, -1};
    data_ = data;
    local_ = std::min(local, size);
    size_ = size;
    count_ = 0;
    qint64 header = 0;
    const int n = varint(data, data + local_, &header);
    if (n == 0 || header < n || header > local_) return false;
    header_ = int(header);
    qint64 body = header;
    for (qint64 at = n; at < header && count_ < kMost;) {
        qint64 serial = 0;
        const int m = varint(data + at, data + header, &serial);
        if (m == 0 || serial < 0 || (serial < 12 && fixed[serial] < 0)) return false;
        const qint64 len = serial < 12 ? fixed[serial] : (serial - 12) / 2;
        serial_[count_] = serial;
        at_[count_] = body;
        len_[count_] = len;
        ++count_;
        body += len;
        at += m;
    }
    return body <= size;
}

bool RecordFields::parse(const quint8* data, qint64 local, qint64 size, const RecordFields& like)
{
    if (like.count_ == 0 || like.size_ != size || std::min(local, size) < like.header_
        || std::memcmp(data, like.data_, size_t(like.header_)) != 0)
        return parse(data, local, size);
    data_ = data;
    local_ = std::min(local, size);
    size_ = size;
    header_ = like.header_;
    count_ = like.count_;
    std::copy_n(like.serial_, count_, serial_);
    std::copy_n(like.at_, count_, at_);
    std::copy_n(like.len_, count_, len_);
    return true;
}

int RecordCompare::firstDifferent(const RecordFields& a, const RecordFields& b, qint64* at)
{
    if (at) *at = -1;
    if (a.header_ != b.header_ || std::memcmp(a.data_, b.data_, size_t(a.header_)) != 0) return 0;
    const qint64 end = std::min(a.local_, b.local_);
    qint64 p = a.header_;
    for (quint64 x, y; p + 8 <= end; p += 8) {      // 一次比 8 个字节
        std::memcpy(&x, a.data_ + p, 8);
        std::memcpy(&y, b.data_ + p, 8);
        if (x != y) break;
    }
    while (p < end && a.data_[p] == b.data_[p]) ++p;
    if (at) *at = p < end ? p : -1;
    for (int i = 0; i < a.count_; ++i)
        if (a.at_[i] + a.len_[i] > p) return i;
    return a.count_;
}

int RecordCompare::byByte(const RecordFields& a, const RecordFields& b, int i, qint64 at)
{
    const qint64 serial = a.serial_[i];
    if (at < 0 || i >= a.count_ || serial == 7 || serial == 0 || (serial >= 8 && serial < 12)) return kUnknown;
    const bool signedByte = serial < 7 && at == a.at_[i];      // 整数的头一个字节带符号
    const int x = signedByte ? int(qint8(a.data_[at])) : int(a.data_[at]), y = signedByte ? int(qint8(b.data_[at])) : int(b.data_[at]);
    return x < y ? -1 : 1;
}

int RecordCompare::byByteNoCase(const RecordFields& a, const RecordFields& b, int i, qint64 at)
{
    if (at < 0 || i >= a.count_ || !a.isText(i)) return kUnknown;
    const qint64 from = a.at_[i];
    if (at > from && std::memchr(a.data_ + from, 0, size_t(at - from))) return kUnknown;
    const quint8 x = lower(a.data_[at]), y = lower(b.data_[at]);
    if (x == y || a.data_[at] == 0) return kUnknown;
    return x < y ? -1 : 1;
}

int RecordCompare::field(const RecordFields& a, const RecordFields& b, int i, Collation collation, bool utf8)
{
    const qint64 sa = a.serial_[i], sb = b.serial_[i];
    const int ca = typeClass(sa), cb = typeClass(sb);
    if (ca != cb) return ca < cb ? -1 : 1;
    const auto bytes = [i](const RecordFields& r) {
        return Bytes{r.data_ + std::min(r.at_[i], r.local_), std::clamp<qint64>(r.local_ - r.at_[i], 0, r.len_[i]), r.len_[i]};
    };
    const Bytes x = bytes(a), y = bytes(b);
    switch (ca) {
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

bool KeyOrder::before(const RecordFields& a, const RecordFields& b, bool utf8) const
{
    const KeyCompare r = RecordCompare::compare(a, b, RecordCompare::firstDifferent(a, b), int(collations.size()),
                                                [this](int i) { return collations[size_t(i)]; }, utf8);
    if (r.sign == KeyCompare::kUnknown) return true;
    if (r.sign == 0) return false;
    return (desc >> r.field & 1) ? r.sign > 0 : r.sign < 0;
}

} // namespace pagefile
