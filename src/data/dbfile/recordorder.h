#pragma once
// 索引 b 树的键的次序，照 SQLite 比较记录的规矩（sqlite3VdbeRecordCompare）：逐列比，NULL < 数（整数与实数按数值）
// < 文字 < BLOB；文字按列的排序规则（BINARY 逐字节，NOCASE 只把 ASCII 的大写字母当小写），DESC 的列反过来。
// 记录只有页里的开头一段（溢出的单元）时，要比到这段之外才分得出的算“分不出”；别的排序规则（RTRIM、自定义的）
// 比到文字时也分不出，库的文字不是 UTF-8 时 NOCASE 也分不出。分不出的从不算次序错了（备份不因它拒绝好的库）。
// 两条记录就地比：不先读出整个记录头，逐列读到分出先后的那一列为止。
#include <QtGlobal>
#include <algorithm>
#include <cstring>
#include <vector>

namespace pagefile {

enum class Collation : quint8 { Binary, NoCase, Other };

// 一条记录：页里的开头 local 个字节（溢出的单元只有这一段），整个记录 size 个字节
struct Record {
    const quint8* data = nullptr;
    qint64 local = 0, size = 0;
};

// 比较的结果：sign 小于 0 时 a 在 b 前，0 相等（比到的列都一样），大于 0 在后，kUnknown 分不出，
// kCollated 要看排序规则（BINARY 与 NOCASE 分出的先后不一样）；field：分出先后的列（相等时是比了的列数）
struct KeyCompare {
    static constexpr int kUnknown = 2, kCollated = 3;
    static constexpr int kMost = 16;     // 至多比这么多列，多的不比
    int sign = kUnknown;
    int field = 0;
};

// 两条记录逐列比，至多 columns 列：第 i 列的文字按 collations[i]
KeyCompare compareRecords(const Record& a, const Record& b, const Collation* collations, int columns, bool utf8);

// 一个记录头里各列的类型码与内容的起止（头一样的相邻各项共用，不逐项再读头）
class HeaderColumns {
public:
    bool known() const { return header_ > 0; }
    void forget() { header_ = 0; }
    // 读 r 的头；头坏了时没有列
    void read(const Record& r);
    // 内容的第 at 个字节所在的列；不在前 KeyCompare::kMost 列里时 -1
    int find(qint64 at) const
    {
        if (at < kMapped) return column_[at];
        for (int i = 0; i < count_; ++i)
            if (start_[i + 1] > at) return i;
        return -1;
    }
    qint64 serial(int i) const { return serial_[i]; }
    qint64 start(int i) const { return start_[i]; }

private:
    static constexpr int kMapped = 64;     // 记录的前这么多字节各在哪一列，查表
    qint64 header_ = 0;
    int count_ = 0;
    qint64 serial_[KeyCompare::kMost];     // 只用到 count_ 列，不先清零
    qint64 start_[KeyCompare::kMost + 1];
    qint8 column_[kMapped];
};

// 备份查副本时每一对相邻的索引项都要比，下面几个写在这里让编译器内联
namespace recordbytes {

inline bool isText(qint64 serial) { return serial >= 13 && (serial & 1); }
inline quint8 lower(quint8 c) { return c >= 'A' && c <= 'Z' ? quint8(c + 32) : c; }

// a 与 b 的前 n 个字节里第一个不同的字节的位置；都一样时 n
inline qint64 firstDifferent(const quint8* a, const quint8* b, qint64 n)
{
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
    if (n < 8) {
        qint64 p = 0;
        while (p < n && a[p] == b[p]) ++p;
        return p;
    }
    for (qint64 p = 0;; p += 8) {
        const qint64 from = std::min(p, n - 8);     // 最后一段与前一段叠着
        quint64 x, y;
        std::memcpy(&x, a + from, 8);
        std::memcpy(&y, b + from, 8);
        if (x != y) return from + __builtin_ctzll(x ^ y) / 8;
        if (from == n - 8) return n;
    }
}

// 头一样的两条记录在第一个不同的字节 at 分出的先后（at 在类型码 serial、从 start 起的那一列里，之前的字节两边相同）：
// 同样长的整数、BLOB、文字由这个字节分出；文字按 NOCASE 比这个字节分出的先后不一样时 kCollated。
// 别的（实数、只差大小写、NUL 之后）kUnknown
inline int byFirstDifference(const Record& a, const Record& b, qint64 serial, qint64 start, qint64 at, bool utf8)
{
    const quint8 x = a.data[at], y = b.data[at];
    if (serial >= 1 && serial <= 6) {
        const bool signedByte = at == start;     // 整数的头一个字节带符号
        return (signedByte ? qint8(x) < qint8(y) : x < y) ? -1 : 1;
    }
    if (serial < 12) return KeyCompare::kUnknown;
    const int byBinary = x < y ? -1 : 1;
    if (!isText(serial)) return byBinary;
    if (!utf8) return KeyCompare::kCollated;
    if (x == 0 || lower(x) == lower(y) || (at > start && std::memchr(a.data + start, 0, size_t(at - start)))) return KeyCompare::kUnknown;
    return (lower(x) < lower(y) ? -1 : 1) == byBinary ? byBinary : KeyCompare::kCollated;
}

} // namespace recordbytes

// 还不知道排序规则时比两条记录：文字的列按 BINARY 与 NOCASE 比都一样时是那个结果，不一样时 kCollated。
// 多半两条记录的头一样，第一个不同的字节就分出先后，不再逐列比。columns：没读过或是 a 的头；比完是 b 的头或没读过
[[gnu::always_inline]] inline KeyCompare compareAnyCollation(const Record& a, const Record& b, bool utf8, HeaderColumns& columns)
{
    const qint64 n = std::min(a.local, b.local);
    const qint64 at = recordbytes::firstDifferent(a.data, b.data, n);
    const qint64 header = a.local > 0 && a.data[0] < 0x80 ? a.data[0] : 0;      // 头的长度多半只占一个字节
    if (header == 0 || at < header || header > n) {
        columns.forget();
        return compareRecords(a, b, nullptr, KeyCompare::kMost, utf8);
    }
    // 头两边一样（连同头的长度）：找出第一个不同的字节所在的列
    if (!columns.known()) columns.read(a);
    if (at < n)
        if (const int i = columns.find(at); i >= 0)
            if (const int s = recordbytes::byFirstDifference(a, b, columns.serial(i), columns.start(i), at, utf8); s != KeyCompare::kUnknown)
                return {s, i};
    return compareRecords(a, b, nullptr, KeyCompare::kMost, utf8);
}

// 一个索引的键怎么排：比的各列的排序规则与 DESC 的列
struct KeyOrder {
    std::vector<Collation> collations;     // 空：不查次序（表 b 树）
    quint32 desc = 0;
    // 查得了次序：列不多于 KeyCompare::kMost，都是 BINARY 或 NOCASE
    bool checked() const
    {
        return !collations.empty() && collations.size() <= size_t(KeyCompare::kMost)
               && std::find(collations.begin(), collations.end(), Collation::Other) == collations.end();
    }
    // a 在 b 之前（严格）或分不出
    bool before(const Record& a, const Record& b, bool utf8) const;
};

} // namespace pagefile
