#pragma once
// 索引 b 树的键的次序，照 SQLite 比较记录的规矩（sqlite3VdbeRecordCompare）：逐列比，NULL < 数（整数与实数按数值）
// < 文字 < BLOB；文字按列的排序规则（BINARY 逐字节，NOCASE 只把 ASCII 的大写字母当小写），DESC 的列反过来。
// 记录只有页里的开头一段（溢出的单元）时，要比到这段之外才分得出的算“分不出”；别的排序规则（RTRIM、自定义的）
// 比到文字时也分不出，库的文字不是 UTF-8 时 NOCASE 也分不出。分不出的从不算次序错了（备份不因它拒绝好的库）。
// 至多比前 16 列：前 16 列分出的先后照样算数，前 16 列都一样而后面还有列的算分不出（多于 16 列的索引只查前 16 列的次序）。
// 两条记录就地比：不先读出整个记录头，逐列读到分出先后的那一列为止；内容一样的列整段比过去。
#include <QtGlobal>
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace pagefile {

enum class Collation : quint8 { Binary, NoCase, Other };

// 一条记录：页里的开头 local 个字节（溢出的单元只有这一段），整个记录 size 个字节
struct Record {
    const quint8* data = nullptr;
    qint64 local = 0, size = 0;
};

// 比较的结果：sign 小于 0 时 a 在 b 前，0 相等（比到的列都一样），大于 0 在后，kUnknown 分不出，
// kCollated 要看排序规则（BINARY 与 NOCASE 分出的先后不一样），kPrefixEqual 前 kMost 列都一样、两边都还有列；
// field：分出先后的列（相等时是比了的列数）
struct KeyCompare {
    static constexpr int kUnknown = 2, kCollated = 3, kPrefixEqual = 4;
    static constexpr int kMost = 16;     // 至多比这么多列，多的不比
    static constexpr int kEvery = 1 << 30;   // 比的列数：有多少比多少（至多 kMost 列）
    int sign = kUnknown;
    int field = 0;
};

// 两条记录逐列比，至多 columns 列：第 i 列的文字按 collations[i]；collations 为空时还不知道排序规则（见 compareAnyCollation）。
// 比多于 kMost 列时前 kMost 列都一样、两边都还有列的是 kPrefixEqual
KeyCompare compareRecords(const Record& a, const Record& b, const Collation* collations, int columns, bool utf8);

// 一个记录头里各列的类型码与内容的起止（头一样的相邻各项共用，不逐项再读头）
class HeaderColumns {
public:
    bool known() const { return header_ > 0; }
    void forget() { header_ = 0; }
    // 读 r 的头；头坏了时没有列
    void read(const Record& r) { readFrom(r, 0); }
    // 读 r 的头，前 from 列与已读的一样（头的长度与前 from 列的类型码都一样）
    void readFrom(const Record& r, int from);
    // 内容的第 at 个字节（at 不在头里）所在的列；不在前 KeyCompare::kMost 列里时 -1
    int find(qint64 at) const
    {
        if (at < kMapped) return column_[at];
        for (int i = 0; i < count_; ++i)
            if (bound_[i + 1] > at) return i;
        return -1;
    }
    // 头的第 at 个字节（不是头的长度）是哪一列的类型码；不在前 KeyCompare::kMost 列里时 -1
    int findInHeader(qint64 at) const
    {
        for (int i = 0; i < count_; ++i)
            if (serialEnd_[i] > at) return i;
        return -1;
    }
    qint64 header() const { return header_; }
    // r 的头与读了的一样（只记得至多 kKept 个字节的头）
    bool sameHeader(const Record& r) const { return header_ > 0 && header_ <= kKept && r.local >= header_ && std::memcmp(head_, r.data, size_t(header_)) == 0; }
    qint64 serial(int i) const { return serial_[i]; }
    qint64 start(int i) const { return bound_[i]; }
    qint64 serialStart(int i) const { return i == 0 ? headerSize_ : serialEnd_[i - 1]; }

private:
    static constexpr int kMapped = 64;     // 记录的前这么多字节各在哪一列，查表
    static constexpr int kKept = 16;      // 头只记得这么多字节
    qint64 header_ = 0;
    int headerSize_ = 0;                   // 头的长度这个变长整数的字节数
    int count_ = 0;
    qint64 serial_[KeyCompare::kMost];     // 只用到 count_ 列，不先清零
    qint64 bound_[KeyCompare::kMost + 1];  // 第 i 列的内容从 bound_[i] 到 bound_[i + 1]
    qint64 serialEnd_[KeyCompare::kMost];  // 各列的类型码在头里的末尾
    qint8 column_[kMapped + 8];            // 一次写 8 个字节，多出的 8 个接着末一次写
    quint8 head_[kKept];                   // 头的字节
};

// 相邻各项的头：当前的，与之前不一样的那个（多半两种头交替出现，换回来时不再读）
class RecentHeaders {
public:
    RecentHeaders() = default;
    RecentHeaders(const RecentHeaders&) = delete;     // 指着自己的两份
    RecentHeaders& operator=(const RecentHeaders&) = delete;
    HeaderColumns& current() { return *current_; }
    void forget() { current_->forget(); }
    // 换成 r 的头：与之前那个一样时换回它，否则读 r 的头（前 from 列与当前的一样）
    void moveTo(const Record& r, int from)
    {
        if (!other_->sameHeader(r)) {
            *other_ = *current_;
            other_->readFrom(r, from);
        }
        std::swap(current_, other_);
    }

private:
    HeaderColumns slot_[2];
    HeaderColumns *current_ = &slot_[0], *other_ = &slot_[1];
};

// 头一样长、头的第 at 个字节起不同（compareAnyCollation）：之前各列的类型码两边一样，内容也在同样的位置，整段比过去；
// 都一样时比类型码不同的那一列。headers：当前是 a 的头，比完是 b 的头或没读过
KeyCompare compareFromHeader(const Record& a, const Record& b, qint64 at, bool utf8, RecentHeaders& headers);

// 备份查副本时每一对相邻的索引项都要比，下面几个写在这里让编译器内联
namespace recordbytes {

inline bool isText(qint64 serial) { return serial >= 13 && (serial & 1); }
inline quint8 lower(quint8 c) { return c >= 'A' && c <= 'Z' ? quint8(c + 32) : c; }

// a 与 b 的前 n 个字节里第一个不同的字节的位置；都一样时 n。room：a 与 b 起各读得多少字节（不小于 n）
[[gnu::always_inline]] inline qint64 firstDifferent(const quint8* a, const quint8* b, qint64 n, qint64 room = 0)
{
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
#ifdef __SSE2__
    // 一次比 16 个字节；读得到时不够 16 个的也一次比，多读的不算
    const auto differ = [a, b](qint64 at) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + at)), y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + at));
        return quint32(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y))) ^ 0xffffu;
    };
    if (room >= ((n + 15) & ~qint64(15)))
        for (qint64 p = 0;; p += 16) {
            if (p >= n) return n;
            if (const quint32 d = differ(p)) return std::min(n, p + __builtin_ctz(d));
        }
#endif
    qint64 p = 0;
    quint64 x, y;
    for (; p + 8 <= n; p += 8) {
        std::memcpy(&x, a + p, 8);
        std::memcpy(&y, b + p, 8);
        if (x != y) return p + __builtin_ctzll(x ^ y) / 8;
    }
    while (p < n && a[p] == b[p]) ++p;
    return p;
}

// p 的前 n 个字节里有 0；room：从 p 起读得多少字节（不小于 n）
[[gnu::always_inline]] inline bool hasZero(const quint8* p, qint64 n, qint64 room)
{
    constexpr quint64 ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    const auto zero = [](quint64 w) { return ((w - ones) & ~w & highs) != 0; };
    quint64 w;
    if (n < 8) {
        if (room < 8) return std::memchr(p, 0, size_t(n)) != nullptr;
        std::memcpy(&w, p, 8);
        return zero(w | (~quint64(0) << (8 * n)));     // 多读的字节当作不是 0
    }
    for (qint64 k = 0;; k += 8) {
        const qint64 from = std::min(k, n - 8);
        std::memcpy(&w, p + from, 8);
        if (zero(w)) return true;
        if (from == n - 8) return false;
    }
}

// 文字从 p 起的前 d 个字节两边一样，第 d 个字节 x、y 不同：BINARY 与 NOCASE 分出的先后一样时是它，不一样时 kCollated；
// NOCASE 要往后比才分得出（只差大小写、之前有 NUL）时 kUnknown。库的文字不是 UTF-8 时 NOCASE 分不出：kCollated
[[gnu::always_inline]] inline int textByByte(const quint8* p, qint64 d, qint64 room, quint8 x, quint8 y, bool utf8)
{
    if (!utf8) return KeyCompare::kCollated;
    const quint8 u = lower(x), v = lower(y);
    if (u == v || hasZero(p, d, room)) return KeyCompare::kUnknown;
    const int byBinary = x < y ? -1 : 1;
    return (u < v ? -1 : 1) == byBinary ? byBinary : KeyCompare::kCollated;
}

// 头一样的两条记录在第一个不同的字节 at 分出的先后（at 在类型码 serial、从 start 起的那一列里，之前的字节两边相同）：
// 同样长的整数、BLOB、文字由这个字节分出；文字见 textByByte。实数 kUnknown
[[gnu::always_inline]] inline int byFirstDifference(const Record& a, const Record& b, qint64 serial, qint64 start, qint64 at, bool utf8)
{
    const quint8 x = a.data[at], y = b.data[at];
    if (serial >= 1 && serial <= 6) {
        const bool signedByte = at == start;     // 整数的头一个字节带符号
        return (signedByte ? qint8(x) < qint8(y) : x < y) ? -1 : 1;
    }
    if (serial < 12) return KeyCompare::kUnknown;
    if (!isText(serial)) return x < y ? -1 : 1;
    return textByByte(a.data + start, at - start, a.local - start, x, y, utf8);
}

} // namespace recordbytes

// 还不知道排序规则时比两条记录：文字的列按 BINARY 与 NOCASE 比都一样时是那个结果，不一样时 kCollated。
// 多半两条记录的头一样，第一个不同的字节就分出先后，不再逐列比。headers：当前的没读过或是 a 的头；比完是 b 的头或没读过
// room：a 与 b 起各读得到多少字节（不小于两边页里的字节时读得快些）
[[gnu::always_inline]] inline KeyCompare compareAnyCollation(const Record& a, const Record& b, bool utf8, RecentHeaders& headers, qint64 room)
{
    HeaderColumns& columns = headers.current();
    const qint64 n = std::min(a.local, b.local);
    const qint64 at = recordbytes::firstDifferent(a.data, b.data, n, room);
    const qint64 header = at > 0 ? a.data[0] : 0;      // 头的长度多半只占一个字节；两边一样长
    if (header == 0 || header >= 0x80 || header > n) {
        columns.forget();
        return compareRecords(a, b, nullptr, KeyCompare::kEvery, utf8);
    }
    if (!columns.known()) columns.read(a);
    if (at < header) return compareFromHeader(a, b, at, utf8, headers);
    // 头两边一样：找出第一个不同的字节所在的列
    if (at < n)
        if (const int i = columns.find(at); i >= 0)
            if (const int s = recordbytes::byFirstDifference(a, b, columns.serial(i), columns.start(i), at, utf8); s != KeyCompare::kUnknown)
                return {s, i};
    return compareRecords(a, b, nullptr, KeyCompare::kEvery, utf8);
}

// 一个索引的键怎么排：比的各列的排序规则与 DESC 的列
struct KeyOrder {
    std::vector<Collation> collations;     // 空：不查次序（表 b 树）
    quint32 desc = 0;
    // 查得了次序：有列，都是 BINARY 或 NOCASE（多于 KeyCompare::kMost 列的只查前这么多列）
    bool checked() const
    {
        return !collations.empty() && std::find(collations.begin(), collations.end(), Collation::Other) == collations.end();
    }
    // a 在 b 之前（严格）或分不出
    bool before(const Record& a, const Record& b, bool utf8) const;
};

} // namespace pagefile
