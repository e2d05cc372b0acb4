#pragma once
// 修复时自己走坏了的库的各棵 b 树，定下哪一页属于哪张表。一页只在它那棵树前后一致的地方算作表的：
// 只走到一次、是表的页（内部页或叶页）、rowid 在父页给的范围里（内部页的不降；叶页的不重复，次序乱了也取）、记录的列数不多于表的列数、
// 不少于表最早的样子的列数（ALTER TABLE ADD COLUMN 之前写的行列数少）。不一致的页当作坏页，它该有的 rowid 范围记为缺口。
// 两棵树都指到同一页时归记录列数正合的那张表。
// 树与空闲页表都走不到的表叶页（坏了的内部页原来指向的叶页）里，rowid 落在某张表的缺口里、列数合得上的行，
// 归那张表（SQLite 的 recover 也这样找回它们）。溢出页链在读行时查：链上的页都在文件里、不是树或空闲页表的页、
// 没有被别的链用过、链长与记录的长度相符（最后一页的下一页指针 SQLite 不看：不是 0 时只要是文件里的页号也算完好）。
#include "data/dbfile/pagefile.h"
#include <string>
#include <vector>

namespace pagefile {

// 索引的一项：它指的 rowid 与键的第一列（要时）
struct IndexEntry {
    qint64 rowid = 0;
    qint64 serial = 0;      // 第一列的类型码（见 Field）
    std::string key;        // 第一列的内容
};

struct LeafRef {
    quint32 page;
    RowidRange range;
    int columns;            // 这页上的记录最多的列数
};

class PageWalk {
public:
    explicit PageWalk(const PageFile& file);
    // 一张有 rowid 的表：根页、它的列数与记录至少的列数；给出表的序号
    int addTable(quint32 root, int columns, int fewestColumns = 1);
    int addIndex(quint32 root);
    // 走所有的树与空闲页表，再找没有树走到的叶页
    void run();

    // 表的完好叶页（按 rowid 的次序）、缺口（排好、合并过）、归它的没人走到的叶页
    const std::vector<LeafRef>& leaves(int table) const { return tables_[size_t(table)].leaves; }
    const std::vector<RowidRange>& gaps(int table) const { return tables_[size_t(table)].gaps; }
    const std::vector<quint32>& orphans(int table) const { return tables_[size_t(table)].orphans; }
    bool inGap(int table, qint64 rowid) const;
    // 第 n 个索引的树走下来一致
    bool indexSound(int index) const { return indexes_[size_t(index)].sound; }
    // 表的树整棵完好：没有缺口、没有归它的没人走到的叶页、每页只有这棵树收了
    bool tableIntact(int table) const;
    // 索引的树完好，每页只有它收了
    bool indexIntact(int index) const;
    qint64 rows(int table) const { return tables_[size_t(table)].rows; }          // 完好叶页上的行
    qint64 entries(int index) const { return indexes_[size_t(index)].entries; }   // 索引的各页上的项
    // 表与这些索引的所有溢出页链都完好时记下链上的页（别的链再用到它们算断了）并给出 true；
    // 有一条断了时什么也不记。releaseOverflow 放掉记下的页
    bool claimOverflow(int table, const std::vector<int>& indexes);
    void releaseOverflow(int table);

    // 完好的索引（indexIntact）的各项，按页的次序；有一项不是 keys 列的键加 rowid 时 false。
    // withKey：也给出键的第一列。溢出页只读不记（整表复制时还要认领它们）
    bool indexEntries(int index, int keys, bool withKey, std::vector<IndexEntry>& out);

    // 记录在溢出页上的 bytes 个字节接到 into 后面，链上的页记为用过；链断了时 false（into 不变）
    bool readOverflow(quint32 first, qint64 bytes, std::string& into);

private:
    struct Table {
        quint32 root = 0;
        int columns = 0, fewest = 1;
        std::vector<LeafRef> leaves;
        std::vector<std::pair<quint32, RowidRange>> interiors;
        std::vector<RowidRange> gaps;
        std::vector<quint32> orphans;
        qint64 rows = 0;
        std::vector<quint32> claimed;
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
    void walkIndex(Index& index, quint32 pgno, int depth);
    void settleContested();
    void walkFreeList();
    void findOrphans();
    bool untouched(quint32 pgno) const;
    bool followChain(quint32 first, qint64 bytes, std::string* into, std::vector<quint32>& chain);
    bool claimIndexChains(const Index& index, std::vector<quint32>& chain);
    bool peekPayload(const TableCell& cell, std::string& into) const;
    bool lastPointerFits(quint32 next) const { return next == 0 || next <= file_.pages(); }

    const PageFile& file_;
    std::vector<Table> tables_;
    std::vector<Index> indexes_;
    std::vector<quint8> taken_;          // 几棵树（几处）收了这一页
    std::vector<bool> free_, overflow_, orphan_, onPath_;
    std::string peek_;
    std::vector<qint64> rowids_;         // leafFits 查一页的 rowid 用
};

} // namespace pagefile
