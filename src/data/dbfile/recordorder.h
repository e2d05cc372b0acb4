#pragma once
// 索引 b 树的键的次序，照 SQLite 比较记录的规矩（sqlite3VdbeRecordCompare）：逐列比，NULL < 数（整数与实数按数值）
// < 文字 < BLOB；文字按列的排序规则（BINARY 逐字节，NOCASE 只把 ASCII 的大写字母当小写），DESC 的列反过来。
// 记录只有页里的开头一段（溢出的单元）时，要比到这段之外才分得出的算“分不出”；别的排序规则（RTRIM、自定义的）
// 比到文字时也分不出。分不出的从不算次序错了（备份不因它拒绝好的库）。
#include <QtGlobal>
#include <algorithm>
#include <vector>

namespace pagefile {

enum class Collation : quint8 { Binary, NoCase, Other };

// 记录头读出的各列（至多 kMost 列，多的不比）：类型码与内容在记录里的位置
class RecordFields {
public:
    static constexpr int kMost = 16;
    // data 里是记录的开头 local 个字节，整个记录 size 个字节；头坏了或不全在 local 里时 false
    bool parse(const quint8* data, qint64 local, qint64 size);
    // 同上；记录头与 like（读好了的）的一字不差时照搬它的各列，不再逐个读类型码
    bool parse(const quint8* data, qint64 local, qint64 size, const RecordFields& like);
    int count() const { return count_; }
    bool isText(int i) const { return serial_[i] >= 13 && (serial_[i] & 1); }

private:
    friend struct RecordCompare;
    const quint8* data_ = nullptr;
    qint64 local_ = 0, size_ = 0;
    int header_ = 0, count_ = 0;
    qint64 serial_[kMost];     // 只用到 count_ 列，不先清零
    qint64 at_[kMost], len_[kMost];
};

// 比较的结果：sign 小于 0 时 a 在 b 前，0 相等（比到的列都一样），大于 0 在后，kUnknown 分不出；
// field：分出先后的列（相等时是比了的列数）
struct KeyCompare {
    static constexpr int kUnknown = 2;
    int sign = kUnknown;
    int field = 0;
};

struct RecordCompare {
    // 从第 from 列起逐列比 columns 列（from 之前的列两边字节相同）：第 i 列的文字按 collationOf(i)
    template <typename CollationOf>
    static KeyCompare compare(const RecordFields& a, const RecordFields& b, int from, int columns, CollationOf collationOf, bool utf8);
    // 两条记录头一样时，内容里第一个不同的字节所在的列（之前的列字节相同，怎么比都相等），at 得到那个字节的位置；
    // 头不一样时 0，at 得到 -1
    static int firstDifferent(const RecordFields& a, const RecordFields& b, qint64* at = nullptr);
    // 头一样、第一个不同的字节 at 在第 i 列里：同样长的整数、文字（BINARY）、BLOB 由这个字节分出先后；别的 kUnknown
    static int byByte(const RecordFields& a, const RecordFields& b, int i, qint64 at);
    // 同上，文字按 NOCASE：这个字节之前没有 NUL、它的小写两边不同时由它分出；别的 kUnknown
    static int byByteNoCase(const RecordFields& a, const RecordFields& b, int i, qint64 at);
    // 两边的第 i 列；文字按 collation
    static int field(const RecordFields& a, const RecordFields& b, int i, Collation collation, bool utf8);
};

template <typename CollationOf>
KeyCompare RecordCompare::compare(const RecordFields& a, const RecordFields& b, int from, int columns, CollationOf collationOf, bool utf8)
{
    KeyCompare r;
    const int n = std::min({a.count_, b.count_, columns});
    for (int i = from; i < n; ++i) {
        const int s = field(a, b, i, collationOf(i), utf8);
        if (s != 0) {
            r.sign = s;
            r.field = i;
            return r;
        }
    }
    r.sign = 0;      // 比到的列都一样
    r.field = n;
    return r;
}

// 一个索引的键怎么排：比的各列的排序规则与 DESC 的列
struct KeyOrder {
    std::vector<Collation> collations;     // 空：不查次序（表 b 树）
    quint32 desc = 0;
    // 查得了次序：列不多于 RecordFields::kMost，都是 BINARY 或 NOCASE
    bool checked() const
    {
        return !collations.empty() && collations.size() <= size_t(RecordFields::kMost)
               && std::find(collations.begin(), collations.end(), Collation::Other) == collations.end();
    }
    // a 在 b 之前（严格）或分不出
    bool before(const RecordFields& a, const RecordFields& b, bool utf8) const;
};

} // namespace pagefile
