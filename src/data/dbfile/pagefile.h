#pragma once
// 不经 SQLite 直接按页读库文件（修复坏了的库时用）：页大小、每页末尾保留的字节、文字编码取自库头；
// 读不到的页（页号超出文件、读时出错、修复自己补上的零页）当作坏页。还有文件格式里 b 树页、单元、变长整数与记录的解读。
#include <QString>
#include <QtGlobal>
#include <limits>
#include <vector>

namespace pagefile {

using Page = std::vector<quint8>;

constexpr quint8 kIndexInterior = 2, kTableInterior = 5, kIndexLeaf = 10, kTableLeaf = 13;

class PageFile {
public:
    // 打不开或库头不是 SQLite 的时 ok() 为 false。readable 不小于 0 时文件只有前这么多字节是它自己的，
    // 之后的页是补上的（cutshort.h），读不出
    explicit PageFile(const QString& path, qint64 readable = -1);
    ~PageFile();
    PageFile(const PageFile&) = delete;
    PageFile& operator=(const PageFile&) = delete;

    bool ok() const { return fd_ >= 0 && pageSize_ > 0; }
    int pageSize() const { return pageSize_; }
    int usable() const { return usable_; }
    quint32 pages() const { return pages_; }
    int encoding() const { return encoding_; }      // 1 UTF-8，2 UTF-16le，3 UTF-16be
    int schemaFormat() const { return schemaFormat_; }  // 库头的表结构格式：4 起 SQLite 把整数 0、1 存成没有字节的类型 8、9
    quint32 firstTrunk() const { return firstTrunk_; }
    // 第 pgno 页（从 1 数起）读进 into；不在文件里或读不出时 false
    bool read(quint32 pgno, Page& into) const;

private:
    int fd_ = -1;
    int pageSize_ = 0, usable_ = 0, encoding_ = 1, schemaFormat_ = 0;
    quint32 pages_ = 0, readable_ = 0, firstTrunk_ = 0;
};

// 库头（前 100 字节）记的文件大小：页大小乘页数。SQLite 只在页数不是 0、且“有效版本号”等于修改计数时信库头的页数
// （否则按文件的大小）：那时与页大小不对时为 -1
qint64 sizeInHeader(const quint8* head);

// 这几个小函数每个单元都要用几次（备份读回副本时逐页查），写在这里让编译器内联

// 从 p 读一个变长整数（至多 9 字节），给出用了几个字节；越过 end 时 0
inline int varint(const quint8* p, const quint8* end, qint64* v)
{
    const qint64 avail = end - p;
    const int most = avail > 8 ? 8 : int(avail);     // 离 end 远时不逐字节查 end
    quint64 x = 0;
    for (int i = 0; i < most; ++i) {
        x = (x << 7) | (p[i] & 0x7f);
        if (p[i] < 0x80) {
            *v = qint64(x);
            return i + 1;
        }
    }
    if (avail < 9) return 0;
    *v = qint64((x << 8) | p[8]);
    return 9;
}

// 类型码对应的内容长度；10、11 不用（坏了）时 -1
inline qint64 serialSize(qint64 serial)
{
    static constexpr qint8 fixed[12] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0, -1, -1};
    if (serial < 0) return -1;
    if (serial < 12) return fixed[serial];
    return (serial - 12) / 2;
}

inline quint32 bigEndian(const quint8* p, int bytes)
{
    quint32 v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
    return v;
}

// 记录有 size 个字节的单元在页里留多少字节（其余在溢出页上）；tableLeaf：表的叶页，否则索引页的
inline qint64 localPayload(qint64 size, int usable, bool tableLeaf)
{
    const qint64 most = tableLeaf ? usable - 35 : qint64(usable - 12) * 64 / 255 - 23;
    if (size <= most) return size;
    const qint64 least = (qint64(usable - 12) * 32 / 255) - 23;
    const qint64 k = least + (size - least) % (usable - 4);
    return k <= most ? k : least;
}

// 表 b 树（有 rowid 的表）的键的次序，修复走树与备份查副本共用：
// 一页里的键（叶页的 rowid、内部页的键）都在父页给它的范围里，叶页的严格升序，内部页的不降（修复取叶页上的行时
// 不要求升序，只要不重复：pagewalk.h）；
// 内部页的第 i 个子页的范围从前一个键之后（第一个子页从父页给的范围的开头）到它自己的键，最右子页到父页给的范围的末尾
struct RowidRange {
    qint64 first, last;     // 含两端
    bool empty() const { return first > last; }
};
constexpr RowidRange kAllRowids{std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()};

// 第 i 个键 key 跟在前一个键 prev 之后
inline bool keyInOrder(qint64 key, int i, qint64 prev, RowidRange range, bool leaf)
{
    return key >= range.first && key <= range.last && (i == 0 || (leaf ? key > prev : key >= prev));
}

// 依次给出内部页各子页的范围：next 按单元的次序给键，rest 是最右子页的
class ChildRanges {
public:
    explicit ChildRanges(RowidRange parent) : from_(parent.first), last_(parent.last) {}
    RowidRange next(qint64 key)
    {
        const RowidRange r{from_, key};
        if (key == std::numeric_limits<qint64>::max()) done_ = true;   // 再往后没有 rowid 了
        else from_ = key + 1;
        return r;
    }
    RowidRange rest() const { return done_ ? RowidRange{0, -1} : RowidRange{from_, last_}; }

private:
    qint64 from_, last_;
    bool done_ = false;
};

// b 树页的页头：种类、单元数、单元指针、内部页的最右子页
struct BtreePage {
    quint8 type = 0;
    int cells = 0;
    int header = 0;          // 页头在页里的位置（第 1 页在库头之后）
    quint32 rightChild = 0;
    // 页头合理、单元指针都落在内容区里（usable 之内）时 true
    bool parse(const Page& page, quint32 pgno, int usable);
    bool interior() const { return type == kTableInterior || type == kIndexInterior; }
    int cellAt(const Page& page, int i) const;
};

// 表的叶页单元：记录的长度、rowid、页里的那一段、第一个溢出页
struct TableCell {
    qint64 rowid = 0;
    qint64 size = 0;
    const quint8* local = nullptr;
    int localSize = 0;
    quint32 overflow = 0;    // 0：没有溢出页
};
// 第 at 字节起的单元；越出页时 false
bool tableCell(const Page& page, int at, int usable, TableCell* cell);
// 索引页单元（叶页或内部页）里的记录：长度、页里的字节数、第一个溢出页
bool indexCell(const Page& page, int at, int usable, bool interior, TableCell* cell);
// 内部页单元：左子页与它的最大 rowid
bool interiorCell(const Page& page, int at, int usable, quint32* child, qint64* key);

// 记录的一列：类型码（0 NULL、1-6 整数、7 实数、8/9 常数 0/1、偶数 BLOB、奇数文字）与内容
struct Field {
    qint64 serial = 0;
    const quint8* data = nullptr;
    qint64 size = 0;
};
// 记录头：列数与各列内容的长度合起来正是记录的长度时 true；fields 指向 p 里的内容
bool parseRecord(const quint8* p, qint64 size, std::vector<Field>& fields);
// 只看记录头（头在 p 的前 avail 个字节里）：列数；头坏了或不在 avail 里时 -1
int recordColumns(const quint8* p, qint64 avail, qint64 size);
// 记录的最后 n 个字节里有哪些列（记录头落在那里时也算）：每列三个数，类型（整数的类型码、7 实数、12 文字或 BLOB：
// 页上一样的字节，记录头 -1）与它在这一段里的起止（从段首数起；前面的页上起头的列从负数起）。头坏了或不在 avail 里时空
std::vector<qint64> tailColumns(const quint8* p, qint64 avail, qint64 size, qint64 n);
qint64 intValue(const Field& f);
double realValue(const Field& f);

} // namespace pagefile
