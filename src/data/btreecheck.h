#pragma once
// SQLite 库文件的 b 树与空闲页表的结构检查，按页顺序读一遍（备份读回副本时顺带做，不另读文件）：
// 每页记下它作为 b 树页是否完好（页头、单元指针都在页内，内部页的子页号在文件里）与内部页的子页；
// 读完后从各个根页往下走，走到的页都要完好、种类与根页相符（表或索引，内部或叶）、不被走到两次。
// 再从库头记的第一个空闲主干页沿主干链走：每个主干页与它列的空闲页都在文件里、不在任何树里、不出现两次，
// 合起来正是库头记的空闲页数（主干页另读，约每一千个空闲页读一页）。
// 坏了一页（磁盘坏了、网络复制坏了）的表或索引、坏了的空闲页表在这里查出来；溢出页与指针映射页不查。
#include <QList>
#include <QtGlobal>
#include <functional>
#include <vector>

class BtreeCheck {
public:
    // 第 pgno 页的 pageSize 个字节；读不到时为 nullptr
    using PageReader = std::function<const char*(quint32 pgno)>;

    BtreeCheck(qint64 pageSize, qint64 pages, int reserved);
    // 第 pgno 页（从 1 数起）的 pageSize 个字节；按页号顺序给
    void page(quint32 pgno, const char* bytes);
    // roots：表与索引的根页（sqlite_master 的 rootpage）；第 1 页（sqlite_master）总要查。
    // 树的种类（表或索引）看根页本身；空闲页表的主干页用 read 读
    bool sound(const QList<quint32>& roots, const PageReader& read) const;
    qint64 pageSize() const { return pageSize_; }

private:
    bool walk(quint32 root, std::vector<bool>& seen) const;
    bool freeListSound(std::vector<bool>& seen, const PageReader& read) const;

    qint64 pageSize_, pages_;
    int usable_;
    quint32 firstTrunk_ = 0, freePages_ = 0;   // 库头记的第一个空闲主干页与空闲页数
    std::vector<quint8> kind_;            // 完好的 b 树页的种类（2、5、10、13），否则 0
    std::vector<quint32> childStart_;     // 第 n 页的子页在 children_ 里从 childStart_[n] 到 childStart_[n+1]
    std::vector<quint32> children_;
};
