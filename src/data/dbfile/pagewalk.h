#pragma once
// 修复时自己走坏了的库的各棵 b 树，定下哪一页属于哪张表。一页只在它那棵树前后一致的地方算作表的：
// 只走到一次、是表的页（内部页或叶页）、rowid 在父页给的范围里（内部页的不降；叶页的不重复，次序乱了也取）、记录的列数不多于表的列数、
// 不少于表最早的样子的列数（ALTER TABLE ADD COLUMN 之前写的行列数少）。不一致的页当作坏页，它该有的 rowid 范围记为缺口。
// 两棵树都指到同一页时归记录列数正合的那张表。
// 树与空闲页表都走不到的表叶页（坏了的内部页原来指向的叶页）里，rowid 落在某张表的缺口里、列数合得上的行，
// 归那张表（SQLite 的 recover 也这样找回它们）；几张表都合得上时由调用方按表的索引定下归哪张（strays、giveStray）。溢出页链在这之后一起走一遍（只读链上的页）：链上的页都读得出、
// 不是树或空闲页表的页、只有这一条链走到、链长与记录的长度相符（最后一页的下一页指针 SQLite 不看：不是 0 时
// 只要是文件里的页号也算完好）。两条链走到同一页时，长度与记录正合（走完时最后一页的下一页指针是 0）的只有一条的，
// 链是它的，别的行算坏了；都合时最后一页有 SQLite 写的样子（记录之后都是零）的只有一条的，链是它的；
// 还分不出时（分不出哪条是原来的，哪行的内容是别的行的）两行都照链读，最后一页谁也担保不了（record 的 LastPage）。
// 都不合时两行都算坏了。
// 两条链的最后一页一字不差、页上的字节在两行里的意思却不一样（一页抄在了另一页上）时，两条链的最后一页都看不出是它
// 自己的（record 的 LastPage）：两行的记录头把页上同一个不是零的字节放在不同的列、不同的类型里，或一行当作值另一行
// 当作记录之后；文字与 BLOB 是一样的字节，文字末尾补的零与记录之后的零也一样。意思一样时再看跨到这一页上的那一列：
// 结尾真一样的两行这一列的值也一样，它在前一页上（或单元在页里的部分里）的字节也一样；抄过来的页接不上它。
#include "data/dbfile/pagefile.h"
#include <functional>
#include <string>
#include <vector>

namespace pagefile {

// 没有树走到、几张表都可能是它的主人的叶页：tables 里先是缺口里的行最多（一样多时列数正合）的
struct StrayLeaf {
    quint32 page;
    std::vector<int> tables;
};

struct LeafRef {
    quint32 page;
    RowidRange range;
    int columns;            // 这页上的记录最多的列数
};

class PageWalk {
public:
    explicit PageWalk(const PageFile& file);
    const PageFile& file() const { return file_; }
    // 一张有 rowid 的表：根页、它的列数与记录至少的列数；给出表的序号
    int addTable(quint32 root, int columns, int fewestColumns = 1);
    int addIndex(quint32 root);
    // 走所有的树与空闲页表，再找没有树走到的叶页。pagesRead 给了时每读过 kReadBeat 页报一次读过了文件的几页
    // （一页只数一次，不多于文件的页数）
    static constexpr qint64 kReadBeat = 1024;
    void run(const std::function<void(qint64 pagesRead)>& pagesRead = {});

    // 表的完好叶页（按 rowid 的次序）、缺口（排好、合并过）、归它的没人走到的叶页
    const std::vector<LeafRef>& leaves(int table) const { return tables_[size_t(table)].leaves; }
    const std::vector<RowidRange>& gaps(int table) const { return tables_[size_t(table)].gaps; }
    const std::vector<quint32>& orphans(int table) const { return tables_[size_t(table)].orphans; }
    bool inGap(int table, qint64 rowid) const;
    // run 之后：几张表都可能是它的主人的没人走到的叶页；读行之前每页由 giveStray 归一张表（它的 orphans）
    const std::vector<StrayLeaf>& strays() const { return strays_; }
    void giveStray(quint32 page, int table);
    // 第 n 个索引的树走下来一致
    bool indexSound(int index) const { return indexes_[size_t(index)].sound; }
    // 表的树整棵完好：没有缺口、没有归它的没人走到的叶页、每页只有这棵树收了
    bool tableIntact(int table) const;
    // 索引的树完好，每页只有它收了
    bool indexIntact(int index) const;
    qint64 rows(int table) const { return tables_[size_t(table)].rows; }          // 完好叶页上的行
    qint64 entries(int index) const { return indexes_[size_t(index)].entries; }   // 索引的各页上的项
    // 表的完好叶页上与这些索引的各页上的溢出页链都完好
    bool overflowSound(int table, const std::vector<int>& indexes) const;

    // 完好的索引（indexIntact）的各项按键的次序（树的中序）交给 each：记录的各列（只在这次调用里有效）。
    // 有一项读不出或 each 给出 false 时停下，给出 false
    using EntryFn = std::function<bool(const std::vector<Field>&)>;
    bool indexEntries(int index, const EntryFn& each);

    // 记录里最后一个溢出页上的那一段：从记录的第 from 个字节起（没有溢出页时 -1）。vouched：那一页有 SQLite 写的样子
    // ——下一页指针是 0、不是整页的零、记录之后的页尾是零（SQLite 写的页上那里总是零；不是零时是别的链更长的最后一页
    // 换了过来）、不是抄过来的（与别的链的最后一页一字不差，两行的各列在上面的起止却不一样）。不是时那一页上的值要由
    // 值判断；是时仍可能是别的链的最后一页换了过来，只有跨到页首的文字接不上时看得出（RowJudge::content）
    struct LastPage {
        qint64 from = -1;
        bool vouched = true;
    };
    // 表的单元的整个记录：页里的一段，有溢出页时接上链上的（放在 payload 里）。链断了时 nullptr。last 给了时得到
    // 最后一个溢出页的样子
    const quint8* record(const TableCell& cell, std::string& payload, LastPage* last = nullptr);

private:
    struct Table {
        quint32 root = 0;
        int columns = 0, fewest = 1;
        std::vector<LeafRef> leaves;
        std::vector<std::pair<quint32, RowidRange>> interiors;
        std::vector<RowidRange> gaps;
        std::vector<quint32> orphans;
        qint64 rows = 0;
    };
    struct Index {
        quint32 root = 0;
        bool sound = true;
        std::vector<quint32> pages;
        qint64 entries = 0;
    };

    void walkTable(Table& t, quint32 pgno, RowidRange range, int depth);
    bool leafFits(const Table& t, const Page& page, const BtreePage& bp, RowidRange range, int* columns);
    int cellColumns(const TableCell& cell);
    // 单元的记录头在哪里、有多长（avail）：在页里，或伸到溢出页上时读出的那一段（peek_）；读不出时 nullptr
    const quint8* headerBytes(const TableCell& cell, qint64* avail);
    void walkIndex(Index& index, quint32 pgno, int depth);
    void settleContested();
    void walkFreeList();
    void findOrphans();
    bool untouched(quint32 pgno) const;
    void noteChains(quint32 pgno, const Page& page, const BtreePage& bp, int orphanOf = -1);
    void walkChains();
    template <typename Each>
    bool followChain(quint32 first, qint64 bytes, Each each);
    bool peekPayload(const TableCell& cell, std::string& into) const;
    // 记录在溢出页上的 bytes 个字节接到 into 后面；链断了时 false（into 不变）。last 见 record
    bool readOverflow(quint32 first, qint64 bytes, std::string& into, LastPage* last);
    // 下一页指针是 0 的最后一页：整页的散列、页号、它的链（starts_ 里的序号）、链上它前面的一页（没有时 0）
    struct Tail {
        size_t hash;
        quint32 page;
        size_t chain;
        quint32 before;
        auto operator<=>(const Tail&) const = default;
    };
    // walkChains 里：与别的链的最后一页一字不差、两行读它的意思不一样或跨到它上面的那一列在它前面不一样的最后一页
    // 记为 copiedTail_
    void findCopiedTails(std::vector<Tail>& tails);
    // 链的主人怎样读它的最后一页（page）：页上各列的类型与起止（tailColumns，文字与 BLOB 末尾的零不算），
    // 跨到页上的那一列在页前面的字节（至多一页）。记录头读不出时 columns 空
    struct Ending {
        std::vector<qint64> columns;
        std::string before;
    };
    Ending lastPageEnding(const Tail& tail, const Page& page);
    bool entriesBelow(quint32 pgno, int depth, const EntryFn& each, std::vector<Field>& fields, std::string& payload);
    bool lastPointerFits(quint32 next) const { return next == 0 || next <= file_.pages(); }
    // 读一页；run 给了 pagesRead 时数读过的页
    bool read(quint32 pgno, Page& page);

    const PageFile& file_;
    std::vector<Table> tables_;
    std::vector<Index> indexes_;
    std::vector<StrayLeaf> strays_;
    std::vector<quint8> taken_;          // 几棵树（几处）收了这一页
    std::vector<bool> free_, orphan_, onPath_;
    // 溢出页链的头：单元所在的页与它在页里的序号，第一个溢出页，溢出页上的字节数，单元在页里的部分（连同 rowid）的散列
    struct ChainStart {
        quint32 page;
        int cell;
        quint32 first;
        qint64 bytes;
        size_t local;
    };
    std::vector<ChainStart> starts_;
    std::vector<quint8> chained_;        // 几条溢出页链（几处）走到这一页
    std::vector<bool> brokenChain_;      // 这一页上有单元的溢出页链断了
    std::vector<bool> copiedTail_;       // 谁也担保不了的链的最后一页：抄过来的（findCopiedTails），分不出是谁的链共用的
    std::vector<std::pair<quint32, qint64>> owners_;    // 与别的链共用页、查出是它的链：第一页与字节数（排好）
    std::string peek_;
    std::vector<qint64> rowids_;         // leafFits 查一页的 rowid 用
    std::function<void(qint64)> pagesRead_;
    std::vector<bool> read_;             // run 里读过的页
    qint64 readCount_ = 0;
};

} // namespace pagefile
