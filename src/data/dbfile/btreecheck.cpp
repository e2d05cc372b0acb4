#include "data/dbfile/btreecheck.h"
#include "data/dbfile/pagefile.h"

namespace {

using pagefile::kIndexInterior;
using pagefile::kIndexLeaf;
using pagefile::kTableInterior;
using pagefile::kTableLeaf;
constexpr int kMaxDepth = 40;
constexpr qint64 kLockByte = qint64(1) << 30;   // 锁字节所在的文件位置

quint32 be(const char* p, int bytes) { return pagefile::bigEndian(reinterpret_cast<const quint8*>(p), bytes); }

// p 处的变长整数，不读到 end 及以后；返回它的字节数，读不完时为 0
int varint(const char* p, const char* end, qint64* value)
{
    return pagefile::varint(reinterpret_cast<const quint8*>(p), reinterpret_cast<const quint8*>(end), value);
}

} // namespace

BtreeCheck::BtreeCheck(qint64 pageSize, qint64 pages, int reserved)
    : pageSize_(pageSize), pages_(pages), usable_(int(pageSize) - reserved), maxLeaf_(usable_ - 35),
      maxIndex_((usable_ - 12) * 64 / 255 - 23), kind_(size_t(pages) + 1, 0), cells_(size_t(pages) + 1, 0),
      keys_(size_t(pages) + 1, pagefile::RowidRange{0, -1}), next_(size_t(pages) + 1, 0), childStart_(size_t(pages) + 2, 0), overflowStart_(size_t(pages) + 2, 0)
{
}

// 页里 at 处的单元：内部页的子页号在文件里；内容放不下、有溢出链的单元连同溢出页号在可用区里，溢出链记下来。
// 表 b 树的单元的键（内部页的键；叶页的 rowid 在 key 给了时）放进 key
template <quint8 Type>
inline bool BtreeCheck::cell(const char* bytes, int at, std::vector<quint32>& kids, qint64* key)
{
    const char* const end = bytes + usable_;
    const char* p = bytes + at;
    if constexpr (Type == kIndexInterior || Type == kTableInterior) {
        const quint32 child = be(p, 4);
        if (child < 2 || child > pages_) return false;
        kids.push_back(child);
        p += 4;
        if constexpr (Type == kTableInterior) return varint(p, end, key) != 0;   // 子页号与键，没有内容
        if (p >= end) return false;
    }
    qint64 payload = quint8(*p);
    int n = 1;
    if (payload >= 0x80 && (n = varint(p, end, &payload)) == 0) return false;
    if constexpr (Type == kTableLeaf)
        if (key && varint(p + n, end, key) == 0) return false;
    const qint64 maxLocal = Type == kTableLeaf ? maxLeaf_ : maxIndex_;
    if (payload >= 0 && payload <= maxLocal) return true;
    p += n;
    if constexpr (Type == kTableLeaf) {
        qint64 rowid = 0;
        if ((n = varint(p, end, &rowid)) == 0) return false;
        p += n;
    }
    // 页里留多少，其余在溢出链上
    const qint64 u = usable_, size = payload;
    if (size < 0 || size > 0x7fffffff) return false;
    const qint64 local = pagefile::localPayload(size, usable_, Type == kTableLeaf);
    if (p - bytes + local + 4 > u) return false;
    overflows_.push_back({be(p + local, 4), quint32((size - local + u - 5) / (u - 4))});
    return true;
}

// 种类 Type 的页的各单元（单元指针从 pointers 起，count 个，都指在 content 之后）；表 b 树的页的键照次序，
// keys 得到头一个与末一个。叶页只读头一个与末一个 rowid（每行都读要多花一倍的功夫），内部页的键都读
template <quint8 Type>
bool BtreeCheck::cells(const char* bytes, int pointers, int count, int content, std::vector<quint32>& kids, pagefile::RowidRange* keys)
{
    constexpr bool table = Type == kTableInterior || Type == kTableLeaf;
    qint64 key = 0, prev = 0;
    int keyed = 0;     // 读了的键
    for (int i = 0; i < count; ++i) {
        const int at = int(be(bytes + pointers + 2 * i, 2));
        const bool wanted = table && (Type == kTableInterior || i == 0 || i == count - 1);
        if (at < content || at > usable_ - 4 || !cell<Type>(bytes, at, kids, wanted ? &key : nullptr)) return false;
        if (wanted) {
            if (!pagefile::keyInOrder(key, keyed, prev, pagefile::kAllRowids, Type == kTableLeaf)) return false;
            if (keyed++ == 0) keys->first = key;
            prev = key;
        }
        if constexpr (Type == kTableInterior || Type == kIndexInterior) childKeys_.push_back(key);
    }
    if (keyed > 0) keys->last = prev;
    return true;
}

void BtreeCheck::page(quint32 pgno, const char* bytes)
{
    childStart_[pgno + 1] = quint32(children_.size());
    overflowStart_[pgno + 1] = quint32(overflows_.size());
    next_[pgno] = be(bytes, 4);
    const int h = pgno == 1 ? 100 : 0;   // 第 1 页先是库头
    if (pgno == 1) {
        firstTrunk_ = be(bytes + 32, 4);
        freePages_ = be(bytes + 36, 4);
        autoVacuum_ = be(bytes + 52, 4) != 0;
    }
    const quint8 type = quint8(bytes[h]);
    const bool interior = type == kIndexInterior || type == kTableInterior;
    if (!interior && type != kIndexLeaf && type != kTableLeaf) return;
    const int cellCount = int(be(bytes + h + 3, 2));
    const int content = be(bytes + h + 5, 2) == 0 ? 65536 : int(be(bytes + h + 5, 2));
    const int pointers = h + (interior ? 12 : 8);
    if (quint8(bytes[h + 7]) > 60 || pointers + 2 * cellCount > content || content > usable_) return;
    std::vector<quint32> kids;
    const size_t keysFrom = childKeys_.size();
    pagefile::RowidRange keys{0, -1};
    bool ok = type == kTableLeaf        ? cells<kTableLeaf>(bytes, pointers, cellCount, content, kids, &keys)
              : type == kIndexLeaf      ? cells<kIndexLeaf>(bytes, pointers, cellCount, content, kids, &keys)
              : type == kTableInterior  ? cells<kTableInterior>(bytes, pointers, cellCount, content, kids, &keys)
                                        : cells<kIndexInterior>(bytes, pointers, cellCount, content, kids, &keys);
    if (ok && interior) {
        kids.push_back(be(bytes + h + 8, 4));
        childKeys_.push_back(0);
        ok = kids.back() >= 2 && kids.back() <= pages_;
    }
    if (!ok) {
        overflows_.resize(overflowStart_[pgno + 1]);
        childKeys_.resize(keysFrom);
        return;
    }
    kind_[pgno] = type;
    cells_[pgno] = quint16(cellCount);
    keys_[pgno] = keys;
    children_.insert(children_.end(), kids.begin(), kids.end());
    childStart_[pgno + 1] = quint32(children_.size());
    overflowStart_[pgno + 1] = quint32(overflows_.size());
}

// 溢出链：页在文件里、没被走到过，正好 pages 页，最后一页的下一页是 0
bool BtreeCheck::chainSound(const Overflow& chain, std::vector<bool>& seen) const
{
    quint32 left = chain.pages;
    for (quint32 n = chain.first; n != 0; n = next_[n]) {
        if (left == 0 || n > pages_ || seen[n]) return false;
        seen[n] = true;
        --left;
    }
    return left == 0;
}

// 一棵树：种类照库结构；表 b 树的页的键在父页给的范围里。entries：表的行数（叶页的单元），索引的项数（所有单元）
bool BtreeCheck::walk(const Tree& tree, std::vector<bool>& seen, qint64* entries) const
{
    const quint8 inner = tree.rowids ? kTableInterior : kIndexInterior, leaf = tree.rowids ? kTableLeaf : kIndexLeaf;
    struct Todo {
        quint32 page;
        int depth;
        pagefile::RowidRange range;
    };
    std::vector<Todo> todo{{tree.root, 0, pagefile::kAllRowids}};
    *entries = 0;
    while (!todo.empty()) {
        const auto [n, depth, range] = todo.back();
        todo.pop_back();
        if (n < 1 || n > pages_ || seen[n] || depth > kMaxDepth) return false;
        seen[n] = true;
        if (kind_[n] != leaf && kind_[n] != inner) return false;
        if (tree.rowids && !keys_[n].empty() && (keys_[n].first < range.first || keys_[n].last > range.last)) return false;
        if (kind_[n] == leaf || !tree.rowids) *entries += cells_[n];
        for (quint32 i = overflowStart_[n]; i < overflowStart_[n + 1]; ++i)
            if (!chainSound(overflows_[i], seen)) return false;
        if (kind_[n] == leaf) continue;
        pagefile::ChildRanges ranges(range);
        for (quint32 i = childStart_[n]; i < childStart_[n + 1]; ++i)
            todo.push_back({children_[i], depth + 1, i + 1 < childStart_[n + 1] ? ranges.next(childKeys_[i]) : ranges.rest()});
    }
    return true;
}

// 主干页：下一个主干页、它列的空闲页数、空闲页号（最多 usable/4 - 2 个）
bool BtreeCheck::freeListSound(std::vector<bool>& seen, const PageReader& read) const
{
    const auto take = [&](quint32 n) {
        if (n < 2 || n > pages_ || seen[n]) return false;
        seen[n] = true;
        return true;
    };
    const quint32 most = quint32(usable_ / 4 - 2);
    qint64 counted = 0;
    for (quint32 trunk = firstTrunk_; trunk != 0;) {
        if (!take(trunk)) return false;     // 链绕回来时主干页第二次出现
        const char* bytes = read(trunk);
        if (!bytes) return false;
        const quint32 leaves = be(bytes + 4, 4);
        if (leaves > most) return false;
        for (quint32 i = 0; i < leaves; ++i)
            if (!take(be(bytes + 8 + 4 * i, 4))) return false;
        counted += 1 + qint64(leaves);
        trunk = be(bytes, 4);
    }
    return counted == freePages_;
}

// 按设计不用的页先记上：锁字节页；自动整理的库的指针映射页（第 2 页起每 usable/5 + 1 页一页，
// 落在锁字节页上的挪到下一页）。树或空闲页表再走到它们就是坏了
void BtreeCheck::markUnusedByDesign(std::vector<bool>& seen) const
{
    const qint64 lockPage = kLockByte / pageSize_ + 1;
    if (lockPage <= pages_) seen[size_t(lockPage)] = true;
    if (!autoVacuum_) return;
    const qint64 every = usable_ / 5 + 1;
    for (qint64 map = 2; map <= pages_; map += every) {
        const qint64 n = map == lockPage ? map + 1 : map;
        if (n <= pages_) seen[size_t(n)] = true;
    }
}

bool BtreeCheck::sound(const QList<Tree>& trees, const PageReader& read) const
{
    std::vector<bool> seen(size_t(pages_) + 1, false);
    markUnusedByDesign(seen);
    qint64 schemaRows = 0;
    if (!walk({1, true}, seen, &schemaRows)) return false;
    std::vector<qint64> entries(size_t(trees.size()));
    for (int i = 0; i < trees.size(); ++i)
        if (!walk(trees[i], seen, &entries[size_t(i)])) return false;
    for (int i = 0; i < trees.size(); ++i) {
        const int table = trees[i].sameCount;
        if (table >= 0 && table < trees.size() && entries[size_t(i)] != entries[size_t(table)]) return false;
    }
    if (!freeListSound(seen, read)) return false;
    for (qint64 n = 1; n <= pages_; ++n)
        if (!seen[size_t(n)]) return false;   // 谁也不用的页（SQLite：“never used”）
    return true;
}
