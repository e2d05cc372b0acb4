#pragma once
// 索引 b 树的键的次序，照 SQLite 比较记录的规矩（sqlite3VdbeRecordCompare）：逐列比，NULL < 数（整数与实数按数值）
// < 文字 < BLOB；文字按列的排序规则（BINARY 逐字节，NOCASE 只把 ASCII 的大写字母当小写），DESC 的列反过来。
// 记录只有页里的开头一段（溢出的单元）时，要比到这段之外才分得出的算“分不出”；别的排序规则（RTRIM、自定义的）
// 比到文字时也分不出，库的文字不是 UTF-8 时 NOCASE 也分不出。分不出的从不算次序错了（备份不因它拒绝好的库）。
// 两条记录就地比：不先读出整个记录头，逐列读到分出先后的那一列为止。
#include <QtGlobal>
#include <algorithm>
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

// 一个记录头里各列的类型码与内容的末尾（头一样的相邻各项共用，不逐项再读头）
class HeaderColumns {
public:
    bool known() const { return header_ > 0; }
    void forget() { header_ = 0; }
    // 读 r 的头；头坏了时没有列
    void read(const Record& r);
    // 内容的第 at 个字节所在的列；不在前 KeyCompare::kMost 列里时 -1
    int find(qint64 at) const
    {
        for (int i = 0; i < count_; ++i)
            if (end_[i] > at) return i;
        return -1;
    }
    qint64 serial(int i) const { return serial_[i]; }
    qint64 start(int i) const { return i == 0 ? header_ : end_[i - 1]; }

private:
    qint64 header_ = 0;
    int count_ = 0;
    qint64 serial_[KeyCompare::kMost];     // 只用到 count_ 列，不先清零
    qint64 end_[KeyCompare::kMost];
};

// 还不知道排序规则时比两条记录：文字的列按 BINARY 与 NOCASE 比都一样时是那个结果，不一样时 kCollated。
// 多半两条记录的头一样，第一个不同的字节就分出先后，不再逐列比。columns：没读过或是 a 的头；比完是 b 的头或没读过
KeyCompare compareAnyCollation(const Record& a, const Record& b, bool utf8, HeaderColumns& columns);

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
