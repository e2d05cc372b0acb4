#pragma once
// SQLite 库文件的 b 树与空闲页表的结构检查，按页顺序读一遍（备份读回副本时顺带做，不另读文件）：
// 每页记下它作为 b 树页是否完好（页头、单元指针在页内，溢出的单元的页内部分也在，内部页的子页号在文件里）、
// 单元数、内部页的子页、单元的溢出链（第一页与页数），表 b 树的页还有它的头一个与末一个键（键都读，要照次序：
// 内部页的不降，叶页的 rowid 严格升序，pagefile.h 的 keyInOrder）；索引 b 树的页里相邻的两项照 SQLite 比较记录的规矩比
// （recordorder.h）。这时还不知道页是哪个索引的，各列的排序规则与 DESC 也就不知道：先逐字节（BINARY）比，分出先后的列
// 是文字时再按 NOCASE 比这一列，结果一样（多半如此）时不论排序规则都是它，每页记下是哪一列、哪边在前；不一样的（大小写
// 不同、字母与符号；库的文字不是 UTF-8 时文字分出的都是）那两项留下，走树时照索引的各列再比。索引的叶页还留下头一项与末一项，内部页的每一项（子页的界）。
// 也记下每页开头的 4 个字节（溢出页的下一页）。
// 读完后从各个根页往下走，走到的页都要完好、种类与库结构说的相符（有 rowid 的表是表 b 树，索引与 WITHOUT ROWID
// 的表是索引 b 树；内部或叶）、不被走到两次；表 b 树的页的键都在父页给它的范围里（pagefile.h 的 ChildRanges）；
// 索引的页里各项照索引的排序规则与 DESC 严格升序，都在父页给它的两项之间（不含；RTRIM 与自定义的排序规则不查，多于 16 列的只比前 16 列）；
// 索引（部分索引除外）的项数与它的表的行数一样（SQLite 的检查也比这个）；
// 走到的页的溢出链沿链走，页数要对，链上的页也不被走到两次。
// 再从库头记的第一个空闲主干页沿主干链走：每个主干页与它列的空闲页都在文件里、不在任何树里、不出现两次，
// 合起来正是库头记的空闲页数（主干页另读，约每一千个空闲页读一页）。
// 最后每一页都要有着落：在树里、在溢出链上、在空闲页表里，或是指针映射页（自动整理的库）、锁字节页
// （文件 1 GiB 处的那页，SQLite 从不用它）。
// 坏了一页（磁盘坏了、网络复制坏了）的表或索引、换了位置的页或单元、坏了的空闲页表、谁也不用的页在这里查出来；
// 单元的内容（溢出页上的那段键也不读：只看页里的一段分不出先后时不算错）与指针映射页的内容不查。
#include "data/dbfile/pagefile.h"
#include "data/dbfile/recordorder.h"
#include <QList>
#include <QtGlobal>
#include <deque>
#include <functional>
#include <vector>

class BtreeCheck {
public:
    // 第 pgno 页的 pageSize 个字节；读不到时为 nullptr
    using PageReader = std::function<const char*(quint32 pgno)>;

    // 库结构（sqlite_master）里的一棵树
    struct Tree {
        quint32 root;
        bool rowids;          // 有 rowid 的表：表 b 树；否则（索引、WITHOUT ROWID 的表）索引 b 树
        int sameCount = -1;   // 项数应与 trees 里的第 sameCount 棵（它的表）一样：不是部分索引的索引
        pagefile::KeyOrder order = {};   // 索引 b 树的键的次序
    };

    BtreeCheck(qint64 pageSize, qint64 pages, int reserved);
    // 第 pgno 页（从 1 数起）的 pageSize 个字节；按页号顺序给
    void page(quint32 pgno, const char* bytes);
    // trees：表与索引；第 1 页（sqlite_master）总要查。空闲页表的主干页用 read 读
    bool sound(const QList<Tree>& trees, const PageReader& read) const;
    qint64 pageSize() const { return pageSize_; }

private:
    struct Overflow {
        quint32 first, pages;   // 溢出链的第一页与页数
    };
    // 留下的项的字节，一块一块地放：块不搬动，不像一个 vector 那样长大时先要两倍的内存
    class KeyBytes {
    public:
        struct Mark {
            size_t blocks, used;
        };
        const quint8* add(const quint8* data, qint64 n);
        Mark mark() const { return {blocks_.size(), used_}; }
        void rollback(Mark m);      // 丢掉 m 之后放的
    private:
        static constexpr size_t kBlock = size_t(1) << 20;
        std::vector<std::vector<quint8>> blocks_;
        size_t used_ = 0;           // 最后一块用了的字节
    };
    // 一页上不论排序规则结果都一样的相邻两项：第 k 列分出先后、前一项在前时第 2k 位，在后时第 2k+1 位；两项一样时 kEqual，
    // 前 16 列一样、之后还有列时 kEqualPrefix
    using PageOrder = quint64;
    static constexpr quint64 kEqual = quint64(1) << 32, kEqualPrefix = quint64(1) << 33;
    template <quint8 Type>
    bool cell(const char* bytes, int at, std::vector<quint32>& kids, qint64* key, pagefile::Record* record);
    template <quint8 Type>
    bool cells(const char* bytes, int pointers, int count, int content, std::vector<quint32>& kids, pagefile::RowidRange* keys,
               PageOrder* order);
    [[gnu::always_inline]] bool orderPair(const pagefile::Record& prev, const pagefile::Record& cur, pagefile::RecentHeaders& headers,
                                         const quint8* end, PageOrder& order) const;
    quint32 keep(const pagefile::Record& r, std::deque<pagefile::Record>& into);
    bool keyBefore(const pagefile::Record* a, const pagefile::Record* b, const pagefile::KeyOrder& order) const;
    bool walk(const Tree& tree, std::vector<bool>& seen, qint64* entries) const;
    bool chainSound(const Overflow& chain, std::vector<bool>& seen) const;
    bool freeListSound(std::vector<bool>& seen, const PageReader& read) const;
    void markUnusedByDesign(std::vector<bool>& seen) const;

    qint64 pageSize_, pages_;
    int usable_;
    qint64 maxLeaf_, maxIndex_;    // 表的叶页、索引页的单元在页里最多留的内容字节（多了才有溢出链；算一次，不逐个单元算）
    quint32 firstTrunk_ = 0, freePages_ = 0;   // 库头记的第一个空闲主干页与空闲页数
    bool autoVacuum_ = false;                  // 库头记着最大的根页：有指针映射页
    bool utf8_ = true;                         // 库的文字是 UTF-8（NOCASE 只比得了 UTF-8 的）
    std::vector<quint8> kind_;            // 完好的 b 树页的种类（2、5、10、13），否则 0
    std::vector<quint16> cells_;          // 完好的 b 树页的单元数
    std::vector<pagefile::RowidRange> keys_;   // 表 b 树的页里头一个与末一个键（没有单元时是空的范围）
    std::vector<quint32> next_;           // 每页开头的 4 个字节（溢出页的下一页）
    std::vector<quint32> childStart_;     // 第 n 页的子页在 children_ 里从 childStart_[n] 到 childStart_[n+1]
    std::vector<quint32> children_;
    std::vector<qint64> childKeys_;       // 与 children_ 一一对应：表 b 树内部页的单元的键（最右子页与索引页的为 0）
    std::vector<quint32> overflowStart_;  // 第 n 页的溢出链在 overflows_ 里，同上
    std::vector<Overflow> overflows_;
    std::vector<PageOrder> order_;        // 索引 b 树的页里相邻两项的比较
    std::vector<quint32> keyStart_;       // 第 n 页留下的项在 keySpans_ 里，同上：索引的叶页头一项与末一项，内部页每一项
    std::deque<pagefile::Record> keySpans_;   // 字节在 keyBytes_ 里；deque 长大时不搬动已有的
    std::vector<quint32> pairStart_;      // 第 n 页上要照排序规则再比的相邻两项在 pairs_ 里，同上
    std::vector<std::pair<quint32, quint32>> pairs_;   // pairKeys_ 里的两项
    std::deque<pagefile::Record> pairKeys_;
    KeyBytes keyBytes_;
};
