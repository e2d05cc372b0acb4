/*
 * Checks the structure of an SQLite file in two phases. page() takes the pages in ascending order
 * and stores compact facts about them: kind, children, key ranges, overflow chains and the
 * comparisons of neighbouring index entries. sound() then walks the trees, the overflow chains and
 * the free list over those facts, with one shared seen table in which a page may be claimed once.
 * Collation and column direction are known only in the second phase, so the first records the
 * comparison results and keeps the few records that must be compared again.
 */
#include "data/dbfile/btreecheck.h"
#include "data/dbfile/pagefile.h"

namespace {

using pagefile::kIndexInterior;
using pagefile::kIndexLeaf;
using pagefile::kTableInterior;
using pagefile::kTableLeaf;
// A limit on the depth of the walk; pages below it make the tree unsound.
constexpr int kMaxDepth = 40;
constexpr qint64 kLockByte = qint64(1) << 30;   // 锁字节所在的文件位置

quint32 be(const char* p, int bytes) { return pagefile::bigEndian(reinterpret_cast<const quint8*>(p), bytes); }

// p 处的变长整数，不读到 end 及以后；返回它的字节数，读不完时为 0
int varint(const char* p, const char* end, qint64* value)
{
    return pagefile::varint(reinterpret_cast<const quint8*>(p), reinterpret_cast<const quint8*>(end), value);
}

} // namespace

// Page numbers count from 1, so the tables have one spare slot; the start tables have two, because
// page n also writes entry n + 1. With 4096 usable bytes, a table leaf cell keeps up to 4061 bytes
// of content on the page and an index cell up to 1002. The range {0, -1} stands for a page without
// keys.
BtreeCheck::BtreeCheck(qint64 pageSize, qint64 pages, int reserved)
    : pageSize_(pageSize), pages_(pages), usable_(int(pageSize) - reserved), maxLeaf_(usable_ - 35),
      maxIndex_((usable_ - 12) * 64 / 255 - 23), kind_(size_t(pages) + 1, 0), cells_(size_t(pages) + 1, 0),
      keys_(size_t(pages) + 1, pagefile::RowidRange{0, -1}), next_(size_t(pages) + 1, 0), childStart_(size_t(pages) + 2, 0), overflowStart_(size_t(pages) + 2, 0),
      order_(size_t(pages) + 1, 0), keyStart_(size_t(pages) + 2, 0), pairStart_(size_t(pages) + 2, 0)
{
}

// 页里 at 处的单元：内部页的子页号在文件里；内容放不下、有溢出链的单元连同溢出页号在可用区里，溢出链记下来。
// 表 b 树的单元的键（内部页的键、叶页的 rowid）放进 key，索引 b 树的单元的记录（页里的那段）放进 record
template <quint8 Type>
inline bool BtreeCheck::cell(const char* bytes, int at, std::vector<quint32>& kids, qint64* key, pagefile::Record* record)
{
    // The reserved bytes at the end of the page are not part of the cell area.
    const char* const end = bytes + usable_;
    const char* p = bytes + at;
    if constexpr (Type == kIndexInterior || Type == kTableInterior) {
        const quint32 child = be(p, 4);
        // Page 1 is the root of the schema table, so it cannot be a child.
        if (child < 2 || child > pages_) return false;
        kids.push_back(child);
        p += 4;
        if constexpr (Type == kTableInterior) return varint(p, end, key) != 0;   // 子页号与键，没有内容
        if (p >= end) return false;
    }
    // 记录的长度多半只占一两个字节，表的叶页的 rowid 一到三个
    qint64 payload = quint8(*p);
    int n = 1;
    if (payload >= 0x80) {
        // Fast path for two-byte lengths: 0x81 0x05 gives (1 << 7) | 5 = 133. Longer ones go
        // through the general reader.
        if (p + 1 < end && quint8(p[1]) < 0x80) {
            payload = ((payload & 0x7f) << 7) | quint8(p[1]);
            n = 2;
        } else if ((n = varint(p, end, &payload)) == 0) return false;
    }
    if constexpr (Type == kTableLeaf) {
        const auto q = reinterpret_cast<const quint8*>(p + n);
        // The short forms below look at up to three bytes, so they are used when three are
        // available; near the end of the area varint does the bounds checks. For example, 0x82
        // 0x10 gives 2 * 128 + 16 = 272.
        const bool room = p + n + 3 <= end;
        if (room && q[0] < 0x80) *key = q[0];
        else if (room && q[1] < 0x80) *key = (qint64(q[0] & 0x7f) << 7) | q[1];
        else if (room && q[2] < 0x80) *key = (qint64(q[0] & 0x7f) << 14) | (qint64(q[1] & 0x7f) << 7) | q[2];
        else if (varint(p + n, end, key) == 0) return false;
    }
    const qint64 maxLocal = Type == kTableLeaf ? maxLeaf_ : maxIndex_;
    if (payload >= 0 && payload <= maxLocal) {
        if constexpr (Type == kIndexLeaf || Type == kIndexInterior)
            *record = {reinterpret_cast<const quint8*>(p + n), std::min<qint64>(payload, end - p - n), payload};
        return true;
    }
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
    // The four bytes after the local part hold the first overflow page number and must fit in the
    // usable area too.
    if (p - bytes + local + 4 > u) return false;
    if constexpr (Type == kIndexLeaf || Type == kIndexInterior) *record = {reinterpret_cast<const quint8*>(p), local, size};
    // An overflow page spends 4 bytes on the link, so it carries u - 4. The division rounds up:
    // with u = 4096 and 5000 bytes left over, (5000 + 4091) / 4092 = 2 pages.
    overflows_.push_back({be(p + local, 4), quint32((size - local + u - 5) / (u - 4))});
    return true;
}

// 种类 Type 的页的各单元（单元指针从 pointers 起，count 个，都指在 content 之后）；表 b 树的页的键照次序，
// keys 得到头一个与末一个；索引 b 树的页里相邻两项比过记在 order_，要留的项留下
template <quint8 Type>
bool BtreeCheck::cells(const char* bytes, int pointers, int count, int content, std::vector<quint32>& kids, pagefile::RowidRange* keys,
                       PageOrder* order)
{
    constexpr bool table = Type == kTableInterior || Type == kTableLeaf;
    qint64 key = 0, prev = 0;
    pagefile::Record record[2] = {};
    // Two slots are swapped by pointer, so the previous entry stays at hand without being copied.
    pagefile::Record *cur = &record[0], *before = &record[1];
    pagefile::RecentHeaders headers;     // 前一项的头里的各列
    const quint8* const end = reinterpret_cast<const quint8*>(bytes) + usable_;
    PageOrder seen = 0;
    // An entry that takes part in two postponed comparisons, with the one before and the one
    // after, is kept once and its index reused.
    quint32 keptBefore = 0;      // 为再比留下的前一项：pairKeys_ 里的位置加一，0 没有留
    for (int i = 0; i < count; ++i) {
        const int at = int(be(bytes + pointers + 2 * i, 2));
        // The pointer is range-checked before cell reads there; a cell needs at least the four
        // bytes left by usable_ - 4.
        if (at < content || at > usable_ - 4 || !cell<Type>(bytes, at, kids, &key, cur)) return false;
        if constexpr (table) {
            if (!pagefile::keyInOrder(key, i, prev, pagefile::kAllRowids, Type == kTableLeaf)) return false;
            if (i == 0) keys->first = key;
            prev = key;
        } else {
            quint32 kept = 0;
            if (i > 0 && orderPair(*before, *cur, headers, end, seen)) {
                if (keptBefore == 0) keptBefore = keep(*before, pairKeys_) + 1;
                kept = keep(*cur, pairKeys_) + 1;
                pairs_.push_back({keptBefore - 1, kept - 1});
            }
            keptBefore = kept;
            // Interior entries are all kept because they bound the child pages. Of a leaf, the
            // first and last are enough to compare it with its parent's bounds.
            if (Type == kIndexInterior || i == 0) keep(*cur, keySpans_);
            std::swap(cur, before);
        }
        // Index pages store a 0 here, which keeps childKeys_ in step with children_, entry for
        // entry.
        if constexpr (Type == kTableInterior || Type == kIndexInterior) childKeys_.push_back(key);
    }
    if (table && count > 0) keys->last = prev;
    if constexpr (Type == kIndexLeaf)
        if (count > 1) keep(*before, keySpans_);     // 叶页的末一项
    *order = seen;
    return true;
}

// 相邻两项不论排序规则（BINARY 或 NOCASE）比出的先后记进 order；两种排序规则比出的不一样时给出 true（要照索引的排序规则再比）
inline bool BtreeCheck::orderPair(const pagefile::Record& prev, const pagefile::Record& cur, pagefile::RecentHeaders& headers, const quint8* end,
                                  PageOrder& order) const
{
    using pagefile::KeyCompare;
    const KeyCompare r = pagefile::compareAnyCollation(prev, cur, utf8_, headers, end - std::max(prev.data, cur.data));
    if (r.sign == KeyCompare::kCollated) return true;
    if (r.sign == 0) order |= kEqual;
    else if (r.sign == KeyCompare::kPrefixEqual) order |= kEqualPrefix;
    else if (r.sign != KeyCompare::kUnknown) order |= quint64(1) << (2 * r.field + (r.sign > 0));
    return false;
}

quint32 BtreeCheck::keep(const pagefile::Record& r, std::deque<pagefile::Record>& into)
{
    // The bytes are copied because the record points into the caller's page, while the walk needs
    // it after all pages have been given.
    into.push_back({keyBytes_.add(r.data, r.local), r.local, r.size});
    return quint32(into.size() - 1);
}

const quint8* BtreeCheck::KeyBytes::add(const quint8* data, qint64 n)
{
    // A block is not enlarged once in use, since kept records point into it. A key that does not
    // fit starts a new block, sized to the key if it is larger than kBlock.
    if (blocks_.empty() || used_ + size_t(n) > blocks_.back().size()) {
        blocks_.emplace_back(std::max(kBlock, size_t(n)));
        used_ = 0;
    }
    quint8* to = blocks_.back().data() + used_;
    std::copy_n(data, n, to);
    used_ += size_t(n);
    return to;
}

void BtreeCheck::KeyBytes::rollback(Mark m)
{
    // Drops the blocks added since the mark and frees the tail of the last remaining one; records
    // kept since then must be dropped with it.
    blocks_.resize(m.blocks);
    used_ = m.used;
}

void BtreeCheck::page(quint32 pgno, const char* bytes)
{
    // The end positions are written before any return, so a page that is not a sound b-tree page
    // gets empty ranges. The start of a range is the end written by the page before, which is why
    // pages must come in order.
    childStart_[pgno + 1] = quint32(children_.size());
    overflowStart_[pgno + 1] = quint32(overflows_.size());
    keyStart_[pgno + 1] = quint32(keySpans_.size());
    pairStart_[pgno + 1] = quint32(pairs_.size());
    // Read whatever the page type, because an overflow page cannot be told apart here; the value
    // matters only when a chain reaches this page.
    next_[pgno] = be(bytes, 4);
    const int h = pgno == 1 ? 100 : 0;   // 第 1 页先是库头
    if (pgno == 1) {
        firstTrunk_ = be(bytes + 32, 4);
        freePages_ = be(bytes + 36, 4);
        autoVacuum_ = be(bytes + 52, 4) != 0;
        // In the library header 1 means UTF-8 and 0 that no encoding is set yet. This must be
        // known before the entries of the first index page are compared.
        utf8_ = be(bytes + 56, 4) <= 1;
    }
    const quint8 type = quint8(bytes[h]);
    const bool interior = type == kIndexInterior || type == kTableInterior;
    if (!interior && type != kIndexLeaf && type != kTableLeaf) return;
    const int cellCount = int(be(bytes + h + 3, 2));
    // The field has two bytes, so a content start of 65536 is stored as 0.
    const int content = be(bytes + h + 5, 2) == 0 ? 65536 : int(be(bytes + h + 5, 2));
    const int pointers = h + (interior ? 12 : 8);
    // The format allows at most 60 fragmented free bytes. The pointer array must end before the
    // cell content, which also keeps the pointer reads inside the page.
    if (quint8(bytes[h + 7]) > 60 || pointers + 2 * cellCount > content || content > usable_) return;
    std::vector<quint32> kids;
    // The sizes are remembered because cells appends to the shared lists before the whole page is
    // known to be sound.
    const size_t keysFrom = childKeys_.size(), spansFrom = keySpans_.size();
    const KeyBytes::Mark bytesFrom = keyBytes_.mark();
    const size_t pairsFrom = pairs_.size(), pairKeysFrom = pairKeys_.size();
    pagefile::RowidRange keys{0, -1};
    PageOrder order = 0;
    bool ok = type == kTableLeaf        ? cells<kTableLeaf>(bytes, pointers, cellCount, content, kids, &keys, &order)
              : type == kIndexLeaf      ? cells<kIndexLeaf>(bytes, pointers, cellCount, content, kids, &keys, &order)
              : type == kTableInterior  ? cells<kTableInterior>(bytes, pointers, cellCount, content, kids, &keys, &order)
                                        : cells<kIndexInterior>(bytes, pointers, cellCount, content, kids, &keys, &order);
    if (ok && interior) {
        // The rightmost child is in the page header and has no key of its own; the 0 added below
        // fills its place in childKeys_.
        kids.push_back(be(bytes + h + 8, 4));
        childKeys_.push_back(0);
        ok = kids.back() >= 2 && kids.back() <= pages_;
    }
    if (!ok) {
        // Everything the page appended is taken back, so the ranges written at the top stay empty
        // and the next page starts at the right positions. kind_ stays 0, and a walk that arrives
        // here fails.
        overflows_.resize(overflowStart_[pgno + 1]);
        childKeys_.resize(keysFrom);
        keySpans_.resize(spansFrom);
        keyBytes_.rollback(bytesFrom);
        pairs_.resize(pairsFrom);
        pairKeys_.resize(pairKeysFrom);
        return;
    }
    kind_[pgno] = type;
    cells_[pgno] = quint16(cellCount);
    keys_[pgno] = keys;
    order_[pgno] = order;
    // The children are added last, from a local list, so there is nothing to undo for them on
    // failure.
    children_.insert(children_.end(), kids.begin(), kids.end());
    childStart_[pgno + 1] = quint32(children_.size());
    overflowStart_[pgno + 1] = quint32(overflows_.size());
    keyStart_[pgno + 1] = quint32(keySpans_.size());
    pairStart_[pgno + 1] = quint32(pairs_.size());
}

// 溢出链：页在文件里、没被走到过，正好 pages 页，最后一页的下一页是 0
bool BtreeCheck::chainSound(const Overflow& chain, std::vector<bool>& seen) const
{
    quint32 left = chain.pages;
    for (quint32 n = chain.first; n != 0; n = next_[n]) {
        // The bounds test comes before seen[n] and next_[n] are indexed. A loop, or a page shared
        // with another chain, shows up as already seen.
        if (left == 0 || n > pages_ || seen[n]) return false;
        seen[n] = true;
        --left;
    }
    return left == 0;
}

namespace {

// Stands for a missing bound, as at the root or at the outer edges of the tree.
constexpr quint32 kNoKey = 0xffffffff;

// 照索引的次序，页里相邻两项的比较（BtreeCheck::PageOrder）哪些是错的：两项一样、在 DESC 的列上前一项在前、
// 在别的列上在后、分出先后的列不是比的列（WITHOUT ROWID 的表只比主键的列）；前 16 列一样的，比的列不多于 16 列时
quint64 wrongOrder(const pagefile::KeyOrder& order, quint64 equal, quint64 equalPrefix)
{
    const int columns = int(order.collations.size());
    // An equal prefix proves a duplicate only if the index compares no more columns than the
    // prefix covers.
    quint64 wrong = equal | (columns <= pagefile::KeyCompare::kMost ? equalPrefix : 0);
    for (int k = 0; k < pagefile::KeyCompare::kMost; ++k) {
        const bool desc = (order.desc >> k) & 1;
        // With two columns, the second DESC, column 0 contributes bit 1 and column 1 bit 2. From
        // column 2 on both bits are wrong, since those columns must not decide the order.
        wrong |= k >= columns ? quint64(3) << (2 * k) : quint64(1) << (2 * k + (desc ? 0 : 1));
    }
    return wrong;
}

} // namespace

bool BtreeCheck::keyBefore(const pagefile::Record* a, const pagefile::Record* b, const pagefile::KeyOrder& order) const
{
    // A missing bound restricts nothing.
    if (!a || !b) return true;
    return order.before(*a, *b, utf8_);
}

// 一棵树：种类照库结构；表 b 树的页的键在父页给的范围里，索引 b 树的页的项照次序、在父页给的两项之间。
// entries：表的行数（叶页的单元），索引的项数（所有单元）
bool BtreeCheck::walk(const Tree& tree, std::vector<bool>& seen, qint64* entries) const
{
    const quint8 inner = tree.rowids ? kTableInterior : kIndexInterior, leaf = tree.rowids ? kTableLeaf : kIndexLeaf;
    // The order is examined for index trees whose key order can be checked; for others the
    // structure alone is tested.
    const bool ordered = !tree.rowids && tree.order.checked();
    const quint64 wrong = wrongOrder(tree.order, kEqual, kEqualPrefix);
    const auto key = [&](quint32 i) { return i == kNoKey ? nullptr : &keySpans_[i]; };
    // 页里的项照次序：不论排序规则的比较记在 order_ 里，别的照索引的排序规则再比
    const auto inOrder = [&](quint32 n) {
        // The recorded bits settle most of it with one mask; the full comparison runs just for the
        // pairs that depend on collation.
        if (order_[n] & wrong) return false;
        for (quint32 i = pairStart_[n]; i < pairStart_[n + 1]; ++i)
            if (!keyBefore(&pairKeys_[pairs_[i].first], &pairKeys_[pairs_[i].second], tree.order)) return false;
        return true;
    };
    struct Todo {
        quint32 page;
        int depth;
        pagefile::RowidRange range;
        quint32 lower, upper;     // 索引 b 树：父页给的界（keySpans_ 里的项），kNoKey 没有
    };
    // An explicit stack replaces recursion. Pages are taken in no particular key order, which is
    // fine because the bounds travel with each entry.
    std::vector<Todo> todo{{tree.root, 0, pagefile::kAllRowids, kNoKey, kNoKey}};
    *entries = 0;
    while (!todo.empty()) {
        const auto [n, depth, range, lower, upper] = todo.back();
        todo.pop_back();
        // The number is tested before it indexes seen. A page reached twice, from this tree or an
        // earlier one, ends the walk.
        if (n < 1 || n > pages_ || seen[n] || depth > kMaxDepth) return false;
        seen[n] = true;
        if (kind_[n] != leaf && kind_[n] != inner) return false;
        if (tree.rowids && !keys_[n].empty() && (keys_[n].first < range.first || keys_[n].last > range.last)) return false;
        const quint32 firstKey = keyStart_[n], endKey = keyStart_[n + 1];
        // Beyond the order inside the page, its first entry must follow the lower bound and its
        // last must precede the upper one, which ties neighbouring pages together.
        if (ordered && firstKey < endKey
            && (!inOrder(n) || !keyBefore(key(lower), key(firstKey), tree.order) || !keyBefore(key(endKey - 1), key(upper), tree.order)))
            return false;
        // Interior cells of a table only repeat rowids for navigation, whereas those of an index
        // are entries themselves and count.
        if (kind_[n] == leaf || !tree.rowids) *entries += cells_[n];
        for (quint32 i = overflowStart_[n]; i < overflowStart_[n + 1]; ++i)
            if (!chainSound(overflows_[i], seen)) return false;
        if (kind_[n] == leaf) continue;
        pagefile::RowidRange childRange = pagefile::kAllRowids;
        pagefile::ChildRanges ranges(range);
        for (quint32 i = childStart_[n]; i < childStart_[n + 1]; ++i) {
            const quint32 k = i - childStart_[n];       // 第 k 个单元的子页；最后是最右子页
            const bool rightmost = i + 1 == childStart_[n + 1];
            // ranges carries state from child to child, so next must be called in key order, with
            // rest for the last child.
            if (tree.rowids) childRange = rightmost ? ranges.rest() : ranges.next(childKeys_[i]);
            // With three entries kept at 10, 11 and 12, the four children lie between lower and
            // 10, 10 and 11, 11 and 12, and 12 and upper.
            const quint32 below = k == 0 ? lower : firstKey + k - 1, above = rightmost ? upper : firstKey + k;
            const bool keyed = ordered && firstKey + k <= endKey;
            todo.push_back({children_[i], depth + 1, childRange, keyed ? below : kNoKey, keyed ? above : kNoKey});
        }
    }
    return true;
}

// 主干页：下一个主干页、它列的空闲页数、空闲页号（最多 usable/4 - 2 个）
bool BtreeCheck::freeListSound(std::vector<bool>& seen, const PageReader& read) const
{
    // Free pages are claimed in the same seen table as the trees, so a page that is both free and
    // in use is found here.
    const auto take = [&](quint32 n) {
        if (n < 2 || n > pages_ || seen[n]) return false;
        seen[n] = true;
        return true;
    };
    // A trunk page has two four-byte fields before its list, so 4096 usable bytes hold at most
    // 1022 numbers. The count is tested against this before the list is read.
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
        // The next trunk number is taken while bytes is still the current page, before read is
        // called again.
        trunk = be(bytes, 4);
    }
    return counted == freePages_;
}

// 按设计不用的页先记上：锁字节页；自动整理的库的指针映射页（第 2 页起每 usable/5 + 1 页一页，
// 落在锁字节页上的挪到下一页）。树或空闲页表再走到它们就是坏了
void BtreeCheck::markUnusedByDesign(std::vector<bool>& seen) const
{
    // With 4096-byte pages this is 1073741824 / 4096 + 1 = page 262145.
    const qint64 lockPage = kLockByte / pageSize_ + 1;
    if (lockPage <= pages_) seen[size_t(lockPage)] = true;
    if (!autoVacuum_) return;
    // With 4096 usable bytes the step is 820, giving map pages 2, 822, 1642 and so on.
    const qint64 every = usable_ / 5 + 1;
    for (qint64 map = 2; map <= pages_; map += every) {
        // The shift applies to this one page; the loop itself goes on from the unshifted position.
        const qint64 n = map == lockPage ? map + 1 : map;
        if (n <= pages_) seen[size_t(n)] = true;
    }
}

bool BtreeCheck::sound(const QList<Tree>& trees, const PageReader& read) const
{
    std::vector<bool> seen(size_t(pages_) + 1, false);
    markUnusedByDesign(seen);
    qint64 schemaRows = 0;
    // The schema tree starts at page 1 and is walked first; its row count is not compared with
    // anything.
    if (!walk({1, true}, seen, &schemaRows)) return false;
    std::vector<qint64> entries(size_t(trees.size()));
    for (int i = 0; i < trees.size(); ++i)
        if (!walk(trees[i], seen, &entries[size_t(i)])) return false;
    // A second pass, because sameCount may point to a tree later in the list whose entries are not
    // counted until all walks are done.
    for (int i = 0; i < trees.size(); ++i) {
        const int table = trees[i].sameCount;
        if (table >= 0 && table < trees.size() && entries[size_t(i)] != entries[size_t(table)]) return false;
    }
    if (!freeListSound(seen, read)) return false;
    // Pages claimed twice have failed already, so passing this loop means each page of the file
    // has exactly one use.
    for (qint64 n = 1; n <= pages_; ++n)
        if (!seen[size_t(n)]) return false;   // 谁也不用的页（SQLite：“never used”）
    return true;
}
