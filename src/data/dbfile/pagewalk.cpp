/*
 * Works out which pages of a possibly damaged database belong to which table or index, and records
 * rowid ranges it could not read as gaps. run fixes the order: trees, pages claimed twice, the
 * free list, lost leaves that could fill gaps, then overflow chains. Later stages skip pages that
 * earlier ones marked in taken_, free_ and orphan_, which are indexed by page number. Afterwards
 * callers can ask what is intact, list index entries, and read rows through record, which accepts
 * an overflow chain just where walkChains left it unshared or approved.
 */
#include "data/dbfile/pagewalk.h"
#include <QHashFunctions>
#include <algorithm>
#include <cstring>
#include <limits>
#include <tuple>
#include <unordered_map>

namespace pagefile {

namespace {

constexpr int kDeepest = 40;     // 再深的树只能是绕回来了

void mergeRanges(std::vector<RowidRange>& ranges)
{
    std::sort(ranges.begin(), ranges.end(), [](RowidRange a, RowidRange b) { return a.first < b.first; });
    std::vector<RowidRange> merged;
    for (const RowidRange& r : ranges) {
        // The comparison with the largest value comes first, because last + 1 would overflow
        // there.
        if (!merged.empty() && (merged.back().last == std::numeric_limits<qint64>::max() || merged.back().last + 1 >= r.first))
            merged.back().last = std::max(merged.back().last, r.last);
        else merged.push_back(r);
    }
    ranges.swap(merged);
}

// 链的最后一页有 SQLite 写的样子：记录在上面的 n 个字节不全是零，之后的都是零
bool endsAsWritten(const Page& page, qint64 n, int usable)
{
    const auto nonzero = [](quint8 b) { return b != 0; };
    // The first four bytes of an overflow page are the next page's number, so the data starts at
    // 4.
    const auto end = page.begin() + 4 + n;
    return std::none_of(end, page.begin() + usable, nonzero) && std::any_of(page.begin() + 4, end, nonzero);
}

} // namespace

// The vectors have one slot more than the file has pages, so a page number is the index and slot 0
// stays idle. The later ones take their size from taken_, so the class must declare taken_ before
// them.
PageWalk::PageWalk(const PageFile& file)
    : file_(file), taken_(size_t(file.pages()) + 1, 0), free_(taken_.size()), orphan_(taken_.size()), onPath_(taken_.size()),
      chained_(taken_.size(), 0), brokenChain_(taken_.size()), copiedTail_(taken_.size())
{
}

int PageWalk::addTable(quint32 root, int columns, int fewestColumns)
{
    Table t;
    t.root = root;
    t.columns = columns;
    // A row stored before a column was added has a shorter record, hence a lower bound beside
    // columns.
    t.fewest = std::max(1, fewestColumns);
    tables_.push_back(std::move(t));
    return int(tables_.size()) - 1;
}

int PageWalk::addIndex(quint32 root)
{
    Index i;
    i.root = root;
    indexes_.push_back(std::move(i));
    return int(indexes_.size()) - 1;
}

void PageWalk::run(const std::function<void(qint64 pagesRead)>& pagesRead)
{
    pagesRead_ = pagesRead;
    if (pagesRead_) read_.assign(taken_.size(), false);
    for (Table& t : tables_) walkTable(t, t.root, kAllRowids, 0);
    for (Index& i : indexes_) walkIndex(i, i.root, 0);
    // Comes before the merging because it adds gaps of its own; the merging in turn comes before
    // findOrphans, whose inGap needs sorted ranges.
    settleContested();
    for (Table& t : tables_) mergeRanges(t.gaps);
    walkFreeList();
    findOrphans();
    // Has to be last: untouched can refuse a page of a tree, the free list or a lost leaf only
    // after those have been marked.
    walkChains();
    // Clearing the callback also stops the counting in read for calls made after the walk.
    pagesRead_ = {};
    read_ = {};
}

bool PageWalk::read(quint32 pgno, Page& page)
{
    // A page visited by several stages counts once, so the reported number does not exceed the
    // pages in the file.
    if (pagesRead_ && pgno < read_.size() && !read_[pgno]) {
        read_[pgno] = true;
        if (++readCount_ % kReadBeat == 0) pagesRead_(readCount_);
    }
    return file_.read(pgno, page);
}

void PageWalk::walkTable(Table& t, quint32 pgno, RowidRange range, int depth)
{
    // No rowid can lie here, so nothing is lost. It happens when two interior keys are equal:
    // after key 7 the next child would get 8..7.
    if (range.empty()) return;
    Page page;
    BtreePage bp;
    // The bounds tests must come before onPath_[pgno], which is indexed with a number taken from
    // the file. A page rejected here costs the table the whole range its parent gave it.
    if (pgno < 1 || pgno > file_.pages() || depth > kDeepest || onPath_[pgno] || !read(pgno, page)
        || !bp.parse(page, pgno, file_.usable())) {
        t.gaps.push_back(range);
        return;
    }
    if (bp.type == kTableLeaf) {
        int columns = 0;
        if (!leafFits(t, page, bp, range, &columns)) {
            t.gaps.push_back(range);
            return;
        }
        // This counts claims instead of setting a flag, since settleContested looks for pages with
        // more than one. Stopping at 255 keeps the byte from wrapping to 0, which would mean
        // unclaimed.
        taken_[pgno] = quint8(std::min(taken_[pgno] + 1, 255));
        t.leaves.push_back({pgno, range, columns});
        t.rows += bp.cells;
        noteChains(pgno, page, bp);
        return;
    }
    // 内部页：各单元的 rowid 不降，都在 range 里
    std::vector<std::pair<quint32, qint64>> kids;
    // The loop stops at the first bad or misplaced cell. kids then falls short of bp.cells and the
    // page is rejected as a whole, because the ranges of its children could not be relied on.
    for (int i = 0; i < bp.cells && bp.type == kTableInterior; ++i) {
        quint32 child = 0;
        qint64 key = 0;
        if (!interiorCell(page, bp.cellAt(page, i), file_.usable(), &child, &key)
            || !keyInOrder(key, i, kids.empty() ? 0 : kids.back().second, range, false))
            break;
        kids.push_back({child, key});
    }
    if (bp.type != kTableInterior || int(kids.size()) != bp.cells) {
        t.gaps.push_back(range);
        return;
    }
    taken_[pgno] = quint8(std::min(taken_[pgno] + 1, 255));
    t.interiors.push_back({pgno, range});
    // Marks just the path from the root down to here. A loop is cut, while a page reached again
    // through another branch is still walked and counted twice.
    onPath_[pgno] = true;
    // Keys 10 and 20 under the range 1..100 give the children 1..10, 11..20 and 21..100.
    ChildRanges ranges(range);
    for (const auto& [child, key] : kids) walkTable(t, child, ranges.next(key), depth + 1);
    walkTable(t, bp.rightChild, ranges.rest(), depth + 1);
    onPath_[pgno] = false;
}

// 叶页的行都在父页给的范围里、rowid 不重复（次序乱了的叶页上的行都读得出，照样取，SQLite 的 recover 也取）、列数合得上
bool PageWalk::leafFits(const Table& t, const Page& page, const BtreePage& bp, RowidRange range, int* columns)
{
    rowids_.clear();
    bool ascending = true;
    for (int i = 0; i < bp.cells; ++i) {
        TableCell cell;
        if (!tableCell(page, bp.cellAt(page, i), file_.usable(), &cell)) return false;
        if (cell.rowid < range.first || cell.rowid > range.last) return false;
        ascending = ascending && (i == 0 || cell.rowid > rowids_.back());
        rowids_.push_back(cell.rowid);
        const int n = cellColumns(cell);
        // One row of the wrong width rejects the leaf. columns is raised to the widest row but not
        // reset, so the caller must start it at 0.
        if (n < t.fewest || n > t.columns) return false;
        *columns = std::max(*columns, n);
    }
    // Strictly ascending rowids cannot contain duplicates; otherwise they are sorted so that equal
    // ones become neighbours.
    if (ascending) return true;
    std::sort(rowids_.begin(), rowids_.end());
    return std::adjacent_find(rowids_.begin(), rowids_.end()) == rowids_.end();
}

int PageWalk::cellColumns(const TableCell& cell)
{
    qint64 avail = 0;
    const quint8* header = headerBytes(cell, &avail);
    return header ? recordColumns(header, avail, cell.size) : -1;
}

// 记录头伸到溢出页上时读出那一段（不查链，读行时才查）
const quint8* PageWalk::headerBytes(const TableCell& cell, qint64* avail)
{
    qint64 headerSize = 0;
    *avail = cell.localSize;
    if (varint(cell.local, cell.local + cell.localSize, &headerSize) == 0 || headerSize > cell.size) return nullptr;
    // A header that fits is read in place without copying. If it does not fit and there is no
    // overflow page, the short piece is returned and recordColumns answers -1 because the header
    // exceeds avail.
    if (headerSize <= cell.localSize || cell.overflow == 0) return cell.local;
    peek_.assign(reinterpret_cast<const char*>(cell.local), size_t(cell.localSize));
    Page page;
    // Each turn adds usable - 4 bytes, so the loop ends even if the chain runs in a circle.
    for (quint32 pgno = cell.overflow; qint64(peek_.size()) < headerSize;) {
        if (!read(pgno, page)) return nullptr;
        peek_.append(reinterpret_cast<const char*>(page.data()) + 4, size_t(file_.usable() - 4));
        pgno = bigEndian(page.data(), 4);
    }
    *avail = qint64(peek_.size());
    // Points into peek_, so it holds only until the next call that has to refill that buffer.
    return reinterpret_cast<const quint8*>(peek_.data());
}

void PageWalk::walkIndex(Index& index, quint32 pgno, int depth)
{
    Page page;
    BtreePage bp;
    if (pgno < 1 || pgno > file_.pages() || depth > kDeepest || onPath_[pgno] || !read(pgno, page)
        || !bp.parse(page, pgno, file_.usable()) || (bp.type != kIndexInterior && bp.type != kIndexLeaf)) {
        // An index has no gaps: one bad page makes it unsound. The walk still goes on with the
        // siblings, so that their pages count as taken.
        index.sound = false;
        return;
    }
    taken_[pgno] = quint8(std::min(taken_[pgno] + 1, 255));
    index.pages.push_back(pgno);
    // Interior index cells carry entries of their own, so they are counted along with those of the
    // leaves.
    index.entries += bp.cells;
    noteChains(pgno, page, bp);
    if (bp.type == kIndexLeaf) return;
    onPath_[pgno] = true;
    for (int i = 0; i < bp.cells; ++i) {
        const int at = bp.cellAt(page, i);
        // The four-byte child number would run past the usable part of the page.
        if (at + 4 > file_.usable()) index.sound = false;
        else walkIndex(index, bigEndian(page.data() + at, 4), depth + 1);
    }
    walkIndex(index, bp.rightChild, depth + 1);
    onPath_[pgno] = false;
}

// 两处都收了的页归一处：叶页归记录列数正合的表（都合或都不合时归先走的），内部页归先走的；
// 别处当它是坏页，它下面的叶页在那里也不算
void PageWalk::settleContested()
{
    std::unordered_map<quint32, int> owner;
    for (int ti = 0; ti < int(tables_.size()); ++ti) {
        const Table& t = tables_[size_t(ti)];
        // try_emplace leaves an existing owner in place, which is what gives an interior page to
        // the table walked first.
        for (const auto& [pgno, range] : t.interiors)
            if (taken_[pgno] > 1) owner.try_emplace(pgno, ti);
        for (const LeafRef& l : t.leaves) {
            if (taken_[l.page] < 2) continue;
            auto [it, added] = owner.try_emplace(l.page, ti);
            // Rows 12 columns wide move a leaf from a 15-column owner to a 12-column table; if the
            // owner has 12 columns too, it keeps the page.
            if (!added && l.columns == t.columns && tables_[size_t(it->second)].columns != l.columns) it->second = ti;
        }
    }
    if (owner.empty()) return;
    for (int ti = 0; ti < int(tables_.size()); ++ti) {
        Table& t = tables_[size_t(ti)];
        const auto lost = [&](quint32 pgno) {
            const auto it = owner.find(pgno);
            return it != owner.end() && it->second != ti;
        };
        std::vector<RowidRange> dropped;
        for (const auto& [pgno, range] : t.interiors)
            if (lost(pgno)) dropped.push_back(range);
        for (const LeafRef& l : t.leaves)
            if (lost(l.page)) dropped.push_back(l.range);
        if (dropped.empty()) continue;
        const auto within = [&](const LeafRef& l) {
            // A lost leaf lies inside its own dropped range, so this one test covers it as well as
            // the leaves below a lost interior page.
            return std::any_of(dropped.begin(), dropped.end(),
                               [&](RowidRange d) { return d.first <= l.range.first && l.range.last <= d.last; });
        };
        std::vector<LeafRef> kept;
        for (const LeafRef& l : t.leaves) {
            // Giving the claim back can bring the count down to 1, and tableIntact then accepts
            // the page for the table that kept it.
            if (within(l)) --taken_[l.page];
            else kept.push_back(l);
        }
        t.leaves.swap(kept);
        // Appended out of order; run merges the gaps straight after this method.
        t.gaps.insert(t.gaps.end(), dropped.begin(), dropped.end());
    }
}

// 空闲页表：主干页链与它们列的空闲页；链坏了就停在那里
void PageWalk::walkFreeList()
{
    Page page;
    // A trunk page holds the next trunk, a count and then four bytes per free page: 4096 usable
    // bytes leave room for 1022. A larger count means the page is no trunk page.
    const quint32 most = quint32(file_.usable() / 4 - 2);
    for (quint32 trunk = file_.firstTrunk(); trunk != 0;) {
        // The free_ test also ends a list that leads back to itself. Pages marked before the break
        // stay marked.
        if (trunk < 2 || trunk > file_.pages() || taken_[trunk] || free_[trunk] || !read(trunk, page)) return;
        const quint32 leaves = bigEndian(page.data() + 4, 4);
        if (leaves > most) return;
        free_[trunk] = true;
        for (quint32 i = 0; i < leaves; ++i) {
            const quint32 leaf = bigEndian(page.data() + 8 + 4 * i, 4);
            // A listed page that a tree has already claimed stays with the tree.
            if (leaf >= 2 && leaf <= file_.pages() && !taken_[leaf]) free_[leaf] = true;
        }
        trunk = bigEndian(page.data(), 4);
    }
}

bool PageWalk::untouched(quint32 pgno) const { return !taken_[pgno] && !free_[pgno] && !orphan_[pgno]; }

// 没有树也不在空闲页表里的表叶页：归缺口里的行最多、列数合得上的表；缺口里有它的行的表不止一张时留给调用方定
void PageWalk::findOrphans()
{
    // Without a gap there is no place for a lost leaf, and the scan of the file is saved.
    if (std::all_of(tables_.begin(), tables_.end(), [](const Table& t) { return t.gaps.empty(); })) return;
    Page page;
    std::vector<std::pair<qint64, int>> cells;     // rowid，列数
    std::vector<int> candidates;
    // Page 1 is the root of the schema table, so it cannot be a lost leaf.
    for (quint32 pgno = 2; pgno <= file_.pages(); ++pgno) {
        if (!untouched(pgno) || !read(pgno, page)) continue;
        BtreePage bp;
        if (page[0] != kTableLeaf || !bp.parse(page, pgno, file_.usable()) || bp.type != kTableLeaf) continue;
        cells.clear();
        bool sound = true;
        for (int i = 0; i < bp.cells && sound; ++i) {
            TableCell cell;
            // Stricter than leafFits: rowids must ascend, since no parent page gives a range to
            // test them against.
            sound = tableCell(page, bp.cellAt(page, i), file_.usable(), &cell) && (cells.empty() || cell.rowid > cells.back().first);
            if (sound) cells.push_back({cell.rowid, cellColumns(cell)});
        }
        if (!sound || cells.empty()) continue;
        const int widest = std::max_element(cells.begin(), cells.end(), [](auto a, auto b) { return a.second < b.second; })->second;
        int best = -1;
        qint64 bestRows = 0;
        candidates.clear();
        for (int ti = 0; ti < int(tables_.size()); ++ti) {
            const Table& t = tables_[size_t(ti)];
            if (t.gaps.empty() || std::any_of(cells.begin(), cells.end(), [&](auto c) { return c.second < t.fewest || c.second > t.columns; }))
                continue;
            // Counts the rows that fall into gaps; the others on the page do not rule the table
            // out.
            const qint64 rows = std::count_if(cells.begin(), cells.end(), [&](auto c) { return inGap(ti, c.first); });
            if (rows > 0) candidates.push_back(ti);
            const bool exact = widest == t.columns;
            // If two tables could take 30 rows each, rows 12 columns wide go to the one with 12
            // columns. With rows above 0 and equal to bestRows, best has been set, so the index is
            // valid.
            if (rows > bestRows || (rows > 0 && rows == bestRows && exact && tables_[size_t(best)].columns != widest)) {
                best = ti;
                bestRows = rows;
            }
        }
        if (best < 0) continue;
        // Set for undecided pages too, so that untouched keeps overflow chains off them.
        orphan_[pgno] = true;
        if (candidates.size() == 1) {
            tables_[size_t(best)].orphans.push_back(pgno);
            noteChains(pgno, page, bp, best);
            continue;
        }
        const auto first = std::find(candidates.begin(), candidates.end(), best);
        // Moves the best match to the front and leaves the others in table order.
        std::rotate(candidates.begin(), first, first + 1);
        // The page may be given to any of the candidates, so the chains each would need are noted.
        // A cell noted twice is reduced to one in walkChains.
        for (int ti : candidates) noteChains(pgno, page, bp, ti);
        strays_.push_back({pgno, candidates});
    }
}

void PageWalk::giveStray(quint32 page, int table)
{
    std::vector<quint32>& orphans = tables_[size_t(table)].orphans;
    // findOrphans scans upwards and so leaves the list in page order; inserting at this place
    // keeps it that way.
    orphans.insert(std::upper_bound(orphans.begin(), orphans.end(), page), page);
}

// 记下页上单元的溢出页链的头（读行时要读的：归表的没人走到的叶页上只是落在缺口里的行的）
void PageWalk::noteChains(quint32 pgno, const Page& page, const BtreePage& bp, int orphanOf)
{
    for (int i = 0; i < bp.cells; ++i) {
        TableCell cell;
        const int at = bp.cellAt(page, i);
        const bool read = bp.type == kTableLeaf ? tableCell(page, at, file_.usable(), &cell)
                                                : indexCell(page, at, file_.usable(), bp.interior(), &cell);
        // A negative orphanOf takes each readable cell with overflow. The hash of the local bytes,
        // seeded with the rowid, later lets walkChains recognise identical cells.
        if (read && cell.overflow && (orphanOf < 0 || inGap(orphanOf, cell.rowid)))
            starts_.push_back({pgno, i, cell.overflow, cell.size - cell.localSize,
                               qHashBits(cell.local, size_t(cell.localSize), size_t(cell.rowid))});
    }
}

// 走一条溢出页链上的 bytes 个字节：每一页（文件里的、读得出、不是树或空闲页表的页）交给 each(页号, 页, 这页上的字节数)，
// 它给 false 时停下。链走完了、最后一页的下一页指针也对时 true
template <typename Each>
bool PageWalk::followChain(quint32 first, qint64 bytes, Each each)
{
    const qint64 perPage = file_.usable() - 4;
    Page page;
    // bytes shrinks on each turn, so a circular chain ends too. With 4092 bytes per page, 10000
    // bytes are handed out as 4092, 4092 and 1816.
    for (quint32 pgno = first; pgno >= 2 && pgno <= file_.pages() && untouched(pgno) && read(pgno, page);) {
        const qint64 n = std::min(bytes, perPage);
        if (!each(pgno, page, n)) return false;
        bytes -= n;
        pgno = bigEndian(page.data(), 4);
        if (bytes == 0) return lastPointerFits(pgno);
    }
    return false;
}

// 走要读的各条溢出页链（每页只读一次），数每一页有几条链走到；一条链走出了文件、走到树或空闲页表的页上、
// 比记录短、最后一页指得不对，或有一页别的链（或它自己）也走到了（查不出链是它的），它的单元所在的页记为有断了的链
void PageWalk::walkChains()
{
    std::vector<bool> read(taken_.size());      // 读行时要读的页：各表的叶页与归它的没人走到的叶页，索引的各页
    for (const Table& t : tables_) {
        for (const LeafRef& l : t.leaves) read[l.page] = true;
        for (quint32 pgno : t.orphans) read[pgno] = true;
    }
    for (const StrayLeaf& s : strays_) read[s.page] = true;
    for (const Index& i : indexes_)
        for (quint32 pgno : i.pages) read[pgno] = true;
    // Cells on pages that settleContested took away must not count, or their chains would make
    // pages look shared that have just one real claimant.
    std::erase_if(starts_, [&](const ChainStart& s) { return !read[s.page]; });
    // 同一页走到了两次（两处收了它）时它的单元只算一次
    const auto key = [](const ChainStart& s) { return std::pair(s.page, s.cell); };
    std::sort(starts_.begin(), starts_.end(), [&](const ChainStart& a, const ChainStart& b) { return key(a) < key(b); });
    starts_.erase(std::unique(starts_.begin(), starts_.end(), [&](const ChainStart& a, const ChainStart& b) { return key(a) == key(b); }),
                  starts_.end());
    // 一字不差的两个单元（抄在别处的页上的与原来的）是同一行、走同一条链：链只走一次，抄的那个随原来的那个读得出或断了。
    // 哪个单元是表的由页定（别的表的页、停在改动之前的页）
    const auto same = [](const ChainStart& s) { return std::tuple(s.first, s.bytes, s.local); };
    // Puts identical cells side by side. The sort is stable after the one by page, so the cell on
    // the lowest page stands for its group.
    std::stable_sort(starts_.begin(), starts_.end(), [&](const ChainStart& a, const ChainStart& b) { return same(a) < same(b); });
    std::vector<std::pair<quint32, size_t>> twins;      // 抄的单元所在的页与原来的那个在 starts_ 里的序号
    std::vector<ChainStart> distinct;
    for (const ChainStart& s : starts_) {
        if (!distinct.empty() && same(distinct.back()) == same(s)) twins.push_back({s.page, distinct.size() - 1});
        else distinct.push_back(s);
    }
    // From here on a chain's position in starts_ is its number in twins, ends, tails, exact,
    // written and broken, so the order must not change again.
    starts_.swap(distinct);
    std::vector<quint32> pages;                  // 各条链走到的页，一条接一条
    std::vector<std::pair<size_t, bool>> ends;   // 每条链在 pages 里到哪里为止，它自己走得完
    std::vector<Tail> tails;
    for (const ChainStart& s : starts_) {
        qint64 left = s.bytes;
        quint32 before = 0;
        const bool whole = followChain(s.first, s.bytes, [&](quint32 pgno, const Page& page, qint64 n) {
            // A chain that meets a page twice raises this to 2 by itself, which makes the page
            // shared.
            chained_[pgno] = quint8(std::min(chained_[pgno] + 1, 255));
            pages.push_back(pgno);
            // ends.size() is the number of the current chain, as its entry is added after the
            // walk. before stays 0 when the chain has a single page.
            if ((left -= n) == 0 && bigEndian(page.data(), 4) == 0)
                tails.push_back({qHashBits(page.data(), size_t(file_.usable())), pgno, ends.size(), before});
            before = pgno;
            return true;
        });
        ends.push_back({pages.size(), whole});
    }
    // Needs starts_ still filled, because lastPageEnding goes back to the cell a chain came from.
    findCopiedTails(tails);
    // 与别的链共用页的链：长度正合记录（走完时最后一页的下一页指针是 0）的链，在它走到的共用页上只有它一条时，链是它的。
    // 正合的不止一条时（一条链的一页抄在了另一条链上，之后要的页一样多）：最后一页有它写的样子的只有它一条时是它的
    // （记录短些的那一行读到的页尾还有别的行的字节）；还分不出时几行都照链读，最后一页谁也担保不了（同抄过来的最后一页）
    const auto span = [&](size_t i) {
        // With ends at 3 and 5, chain 0 has pages[0] to pages[2] and chain 1 has pages[3] and
        // pages[4].
        const size_t from = i == 0 ? 0 : ends[i - 1].first;
        return std::pair(pages.begin() + std::ptrdiff_t(from), pages.begin() + std::ptrdiff_t(ends[i].first));
    };
    const auto shared = [&](size_t i) {
        const auto [from, to] = span(i);
        return std::any_of(from, to, [&](quint32 p) { return chained_[p] > 1; });
    };
    std::vector<bool> exact(starts_.size()), written(starts_.size());
    std::unordered_map<quint32, int> exactOn, writtenOn;      // 共用页上走到它的长度正合的链，其中最后一页有写的样子的
    const qint64 perPage = file_.usable() - 4;
    Page page;
    for (size_t i = 0; i < starts_.size(); ++i) {
        // Chains that are broken or share no page need no ruling; exact and written stay false for
        // them.
        if (!ends[i].second || !shared(i)) continue;
        const auto [from, to] = span(i);
        exact[i] = from != to && file_.read(*(to - 1), page) && bigEndian(page.data(), 4) == 0;
        if (!exact[i]) continue;
        // Gives the bytes on the last page as 1 to perPage: 5000 bytes at 4092 per page leave 908,
        // and 4092 give 4092 where a plain remainder would give 0.
        written[i] = endsAsWritten(page, (starts_[i].bytes - 1) % perPage + 1, file_.usable());
        for (auto p = from; p != to; ++p)
            if (chained_[*p] > 1) {
                // A chain that passes the page twice adds 2, so it does not count as the sole
                // claimant of it.
                ++exactOn[*p];
                writtenOn[*p] += written[i];
            }
    }
    std::vector<bool> broken(starts_.size());
    for (size_t i = 0; i < starts_.size(); ++i) {
        if (!ends[i].second) broken[i] = true;
        else if (shared(i)) {
            const auto [from, to] = span(i);
            // Say three chains cross a page, two of them exact and one of those two written:
            // exactOn is 2 and writtenOn 1. The written chain wins the page, and the other two end
            // up broken.
            const auto alone = [&](quint32 p) { return chained_[p] == 1 || exactOn[p] == 1 || (written[i] && writtenOn[p] == 1); };
            // No single winner, but no rival with a better case on the page either: this chain has
            // a written ending itself, or none of the exact ones there has.
            const auto tied = [&](quint32 p) { return chained_[p] == 1 || written[i] || writtenOn[p] == 0; };
            const bool owner = exact[i] && std::all_of(from, to, alone);
            if (owner || (exact[i] && std::all_of(from, to, tied))) owners_.push_back({starts_[i].first, starts_[i].bytes});
            else broken[i] = true;
            // The row can be read, but several rows claim these bytes, so readOverflow will not
            // vouch for the last page.
            if (!owner && !broken[i]) copiedTail_[*(to - 1)] = true;
        }
        // The mark is set on the page holding the cell, so a single broken chain makes
        // overflowSound false for its table or index.
        if (broken[i]) brokenChain_[starts_[i].page] = true;
    }
    for (const auto& [page, twin] : twins)
        if (broken[twin]) brokenChain_[page] = true;
    // readOverflow searches this list with binary_search, which needs it sorted.
    std::sort(owners_.begin(), owners_.end());
    starts_ = {};
}

// 一字不差的最后一页本身不说明什么：结尾一样的行（抄的单据、同样的备注与金额）的最后一页也一样。
// 抄过来的页上，两行读页上的字节的意思不一样（长短不同的文字、别的表的列），或跨到页上的那一列在页前面不一样
void PageWalk::findCopiedTails(std::vector<Tail>& tails)
{
    // The grouping below needs equal hashes to stand next to each other.
    std::sort(tails.begin(), tails.end());
    tails.erase(std::unique(tails.begin(), tails.end(), [](const Tail& a, const Tail& b) { return a.hash == b.hash && a.page == b.page; }),
                tails.end());      // 同一页（两条链共用）只比一次
    Page page, other;
    std::vector<bool> done(tails.size());
    std::vector<size_t> same;
    std::vector<Ending> endings;
    for (size_t i = 0; i + 1 < tails.size(); ++i) {
        // A hash that the next entry does not share has no partner left, so the page need not be
        // read.
        if (done[i] || tails[i + 1].hash != tails[i].hash || !file_.read(tails[i].page, page)) continue;
        same.assign(1, i);
        for (size_t j = i + 1; j < tails.size() && tails[j].hash == tails[i].hash; ++j)
            if (!done[j] && file_.read(tails[j].page, other) && std::memcmp(page.data(), other.data(), size_t(file_.usable())) == 0) {
                same.push_back(j);
                done[j] = true;
            }
        if (same.size() < 2) continue;
        endings.clear();
        for (size_t j : same) endings.push_back(lastPageEnding(tails[j], page));
        // 前面的字节与最长的那一段比：都与它的末尾一样时两两也一样
        const Ending& longest = *std::max_element(endings.begin(), endings.end(),
                                                  [](const Ending& a, const Ending& b) { return a.before.size() < b.before.size(); });
        const auto alike = [&](const Ending& e) {
            // An empty column list means the ending could not be read, and that counts as a
            // difference.
            return !e.columns.empty() && e.columns == endings.front().columns && longest.before.ends_with(e.before);
        };
        if (std::all_of(endings.begin(), endings.end(), alike)) continue;
        // Nothing tells the source from the copy here, so the whole group loses its standing.
        for (size_t j : same) copiedTail_[tails[j].page] = true;
    }
}

PageWalk::Ending PageWalk::lastPageEnding(const Tail& tail, const Page& last)
{
    const ChainStart& s = starts_[tail.chain];
    Page page;
    BtreePage bp;
    TableCell cell;
    if (!file_.read(s.page, page) || !bp.parse(page, s.page, file_.usable())) return {};
    const int at = bp.cellAt(page, s.cell);
    if (!(bp.type == kTableLeaf ? tableCell(page, at, file_.usable(), &cell) : indexCell(page, at, file_.usable(), bp.interior(), &cell)))
        return {};
    qint64 avail = 0;
    const quint8* header = headerBytes(cell, &avail);
    if (!header) return {};
    const qint64 perPage = file_.usable() - 4;
    const std::vector<qint64> spans = tailColumns(header, avail, cell.size, (s.bytes - 1) % perPage + 1);
    if (spans.empty()) return {};
    Ending e;
    const quint8* onPage = last.data() + 4;
    qint64 runIn = 0;       // 跨到页上的那一列在页前面的字节数
    for (size_t k = 0; k < spans.size(); k += 3) {
        // A column that began on an earlier page has a negative start; its part on this page
        // begins at 0.
        const qint64 kind = spans[k], from = std::max<qint64>(spans[k + 1], 0);
        qint64 to = spans[k + 2];
        if (kind == 12)
            while (to > from && onPage[to - 1] == 0) --to;      // 末尾补的零与记录之后的零一样
        // A text column running from -10 to 6 has ten bytes before this page. Kind -1, the record
        // header, is left out.
        if (kind >= 0 && spans[k + 1] < 0) runIn = -spans[k + 1];
        if (to > from) e.columns.insert(e.columns.end(), {kind, from, to});
    }
    if (e.columns.empty()) e.columns.push_back(0);      // 页上只有零：读得出头，与别的一样读
    if (runIn == 0) return e;
    // With no earlier overflow page, the preceding bytes are the end of the cell's local part.
    // cell.local points into page, so page must not be refilled before this copy.
    if (tail.before == 0) {
        const qint64 n = std::min<qint64>(runIn, cell.localSize);
        e.before.assign(reinterpret_cast<const char*>(cell.local + cell.localSize - n), size_t(n));
    } else if (file_.read(tail.before, page)) {
        // At most one page of preceding bytes is taken. Pieces of different length still compare,
        // because findCopiedTails tests with ends_with.
        const qint64 n = std::min(runIn, perPage);
        e.before.assign(reinterpret_cast<const char*>(page.data() + file_.usable() - n), size_t(n));
    }
    return e;
}

bool PageWalk::inGap(int table, qint64 rowid) const
{
    const std::vector<RowidRange>& gaps = tables_[size_t(table)].gaps;
    // Finds the first gap that starts after rowid. As the gaps are sorted and disjoint, only the
    // one before it can contain the rowid.
    auto it = std::upper_bound(gaps.begin(), gaps.end(), rowid, [](qint64 r, RowidRange g) { return r < g.first; });
    return it != gaps.begin() && std::prev(it)->last >= rowid;
}

bool PageWalk::tableIntact(int table) const
{
    const Table& t = tables_[size_t(table)];
    // A page still claimed twice fails the test for 1, so a disputed table does not pass as
    // intact.
    return t.gaps.empty() && t.orphans.empty() && std::all_of(t.leaves.begin(), t.leaves.end(), [&](const LeafRef& l) { return taken_[l.page] == 1; })
           && std::all_of(t.interiors.begin(), t.interiors.end(), [&](const auto& i) { return taken_[i.first] == 1; });
}

bool PageWalk::indexIntact(int index) const
{
    const Index& i = indexes_[size_t(index)];
    return i.sound && std::all_of(i.pages.begin(), i.pages.end(), [&](quint32 pgno) { return taken_[pgno] == 1; });
}

bool PageWalk::overflowSound(int table, const std::vector<int>& indexes) const
{
    const auto sound = [&](quint32 pgno) { return !brokenChain_[pgno]; };
    const std::vector<LeafRef>& leaves = tables_[size_t(table)].leaves;
    // Looks at the table's own leaves and the pages of the given indexes; orphans are not covered.
    return std::all_of(leaves.begin(), leaves.end(), [&](const LeafRef& l) { return sound(l.page); })
           && std::all_of(indexes.begin(), indexes.end(), [&](int i) {
                  const std::vector<quint32>& pages = indexes_[size_t(i)].pages;
                  return std::all_of(pages.begin(), pages.end(), sound);
              });
}

bool PageWalk::indexEntries(int index, const EntryFn& each)
{
    // In an intact index each page was claimed exactly once, so the descent cannot meet a page
    // twice.
    if (!indexIntact(index)) return false;
    std::vector<Field> fields;
    std::string payload;
    // fields and payload are reused from entry to entry, so the callback must copy what it wants
    // to keep.
    return entriesBelow(indexes_[size_t(index)].root, 0, each, fields, payload);
}

// 一页与它下面的各项：内部页每个单元先是它的左子页下面的项，再是它自己的
bool PageWalk::entriesBelow(quint32 pgno, int depth, const EntryFn& each, std::vector<Field>& fields, std::string& payload)
{
    Page page;
    BtreePage bp;
    if (depth > kDeepest || !file_.read(pgno, page) || !bp.parse(page, pgno, file_.usable())) return false;
    for (int c = 0; c < bp.cells; ++c) {
        TableCell cell;
        const int at = bp.cellAt(page, c);
        if (!indexCell(page, at, file_.usable(), bp.interior(), &cell)) return false;
        if (bp.interior() && !entriesBelow(bigEndian(page.data() + at, 4), depth + 1, each, fields, payload)) return false;
        const quint8* record = cell.local;
        if (cell.overflow) {
            if (!peekPayload(cell, payload)) return false;
            record = reinterpret_cast<const quint8*>(payload.data());
        }
        // A callback that returns false ends the walk, and the caller gets the same false as for a
        // damaged entry.
        if (!parseRecord(record, cell.size, fields) || !each(fields)) return false;
    }
    return !bp.interior() || entriesBelow(bp.rightChild, depth + 1, each, fields, payload);
}

// 单元的整个记录（页里的一段接上溢出页上的），链上的页不记为用过；链出了文件、比记录长时 false
bool PageWalk::peekPayload(const TableCell& cell, std::string& into) const
{
    into.assign(reinterpret_cast<const char*>(cell.local), size_t(cell.localSize));
    const qint64 each = file_.usable() - 4;
    Page page;
    quint32 pgno = cell.overflow;
    for (qint64 bytes = cell.size - cell.localSize; bytes > 0;) {
        if (pgno < 2 || pgno > file_.pages() || !file_.read(pgno, page)) return false;
        const qint64 n = std::min(bytes, each);
        into.append(reinterpret_cast<const char*>(page.data()) + 4, size_t(n));
        bytes -= n;
        pgno = bigEndian(page.data(), 4);
    }
    return lastPointerFits(pgno);
}

const quint8* PageWalk::record(const TableCell& cell, std::string& payload, LastPage* last)
{
    if (last) *last = {};
    // Without overflow the result points into the page the cell was parsed from and payload is
    // untouched; otherwise it points into payload. It is valid as long as that buffer is
    // unchanged.
    if (!cell.overflow) return cell.local;
    payload.assign(reinterpret_cast<const char*>(cell.local), size_t(cell.localSize));
    if (!readOverflow(cell.overflow, cell.size - cell.localSize, payload, last)) return nullptr;
    return reinterpret_cast<const quint8*>(payload.data());
}

// 读行时再走一遍链（walkChains 查过的），只走那时只有一条链走到的页，或与别的链共用、查出是这条链的页
bool PageWalk::readOverflow(quint32 first, qint64 bytes, std::string& into, LastPage* last)
{
    const size_t start = into.size();
    // The length is part of the key, so two rows that start on the same overflow page with
    // different lengths are told apart.
    const bool owner = std::binary_search(owners_.begin(), owners_.end(), std::pair(first, bytes));
    qint64 left = bytes;
    const bool whole = followChain(first, bytes, [&](quint32 pgno, const Page& page, qint64 n) {
        if ((left -= n) == 0 && last) {
            // Taken before the append, so it is the offset in the whole record where the last
            // page's bytes begin.
            last->from = qint64(into.size());
            last->vouched = bigEndian(page.data(), 4) == 0 && !copiedTail_[pgno] && endsAsWritten(page, n, file_.usable());
        }
        into.append(reinterpret_cast<const char*>(page.data()) + 4, size_t(n));
        return chained_[pgno] == 1 || owner;
    });
    // A page is appended before it is judged, so after a failure into is cut back to the length it
    // came in with.
    if (!whole) into.resize(start);
    return whole;
}

} // namespace pagefile
