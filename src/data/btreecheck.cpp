/*
 * Checks the page structure of a SQLite file. page() must first be given the pages in ascending
 * order; it records each valid b-tree page's kind and children. sound() then walks the schema
 * tree, the given roots and the free list with one shared seen table, so a page claimed twice
 * fails the check.
 */
#include "data/btreecheck.h"

namespace {

constexpr quint8 kIndexInterior = 2, kTableInterior = 5, kIndexLeaf = 10, kTableLeaf = 13;
constexpr int kMaxDepth = 40;

quint32 be(const char* p, int bytes)
{
    quint32 v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | quint8(p[i]);
    return v;
}

} // namespace

BtreeCheck::BtreeCheck(qint64 pageSize, qint64 pages, int reserved)
    : pageSize_(pageSize), pages_(pages), usable_(int(pageSize) - reserved), kind_(size_t(pages) + 1, 0),
      childStart_(size_t(pages) + 2, 0)
{
}

void BtreeCheck::page(quint32 pgno, const char* bytes)
{
    // Starts with an empty child range. A page rejected below keeps kind 0, which walk() accepts
    // neither as leaf nor as interior.
    childStart_[pgno + 1] = quint32(children_.size());
    const int h = pgno == 1 ? 100 : 0;   // 第 1 页先是库头
    if (pgno == 1) {
        firstTrunk_ = be(bytes + 32, 4);
        freePages_ = be(bytes + 36, 4);
    }
    const quint8 type = quint8(bytes[h]);
    const bool interior = type == kIndexInterior || type == kTableInterior;
    if (!interior && type != kIndexLeaf && type != kTableLeaf) return;
    const int cells = int(be(bytes + h + 3, 2));
    // The field has 16 bits, so 65536 is stored as 0.
    const int content = be(bytes + h + 5, 2) == 0 ? 65536 : int(be(bytes + h + 5, 2));
    const int pointers = h + (interior ? 12 : 8);
    // The cell pointers must end before the content starts: a leaf with 10 cells on page 2 needs 8
    // + 20 = 28 bytes.
    if (quint8(bytes[h + 7]) > 60 || pointers + 2 * cells > content || content > usable_) return;
    const auto child = [&](quint32 n) { return n >= 2 && n <= pages_; };
    std::vector<quint32> kids;
    for (int i = 0; i < cells; ++i) {
        const int at = int(be(bytes + pointers + 2 * i, 2));
        if (at < content || at + (interior ? 4 : 2) > usable_) return;
        if (interior) {
            kids.push_back(be(bytes + at, 4));
            if (!child(kids.back())) return;
        }
    }
    if (interior) {
        // The rightmost child sits in the page header, not in a cell, so 3 cells mean 4 children.
        kids.push_back(be(bytes + h + 8, 4));
        if (!child(kids.back())) return;
    }
    kind_[pgno] = type;
    children_.insert(children_.end(), kids.begin(), kids.end());
    childStart_[pgno + 1] = quint32(children_.size());
}

bool BtreeCheck::walk(quint32 root, std::vector<bool>& seen) const
{
    if (root < 1 || root > pages_) return false;
    // The root's kind fixes the whole tree: an index page below a table root fails.
    const bool table = kind_[root] == kTableInterior || kind_[root] == kTableLeaf;
    const quint8 inner = table ? kTableInterior : kIndexInterior, leaf = table ? kTableLeaf : kIndexLeaf;
    std::vector<std::pair<quint32, int>> todo{{root, 0}};
    while (!todo.empty()) {
        const auto [n, depth] = todo.back();
        todo.pop_back();
        // seen stops loops as well as pages shared between trees.
        if (n < 1 || n > pages_ || seen[n] || depth > kMaxDepth) return false;
        seen[n] = true;
        if (kind_[n] == leaf) continue;
        if (kind_[n] != inner) return false;
        for (quint32 i = childStart_[n]; i < childStart_[n + 1]; ++i) todo.push_back({children_[i], depth + 1});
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
    // With 4096 usable bytes this is 1022.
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
    // The file header's count includes trunk pages, hence the 1 added for each.
    return counted == freePages_;
}

bool BtreeCheck::sound(const QList<quint32>& roots, const PageReader& read) const
{
    std::vector<bool> seen(size_t(pages_) + 1, false);
    // Page 1 is walked here, so roots must not list it again.
    if (!walk(1, seen)) return false;
    for (quint32 root : roots)
        if (!walk(root, seen)) return false;
    return freeListSound(seen, read);
}
