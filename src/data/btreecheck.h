#pragma once
// SQLite 库文件的 b 树结构检查，按页顺序读一遍就够（备份读回副本时顺带做，不另读文件）：
// 每页记下它作为 b 树页是否完好（页头、单元指针都在页内，内部页的子页号在文件里）与内部页的子页；
// 读完后从各个根页往下走，走到的页都要完好、种类与根页相符（表或索引，内部或叶）、不被走到两次。
// 坏了一页（磁盘坏了、网络复制坏了）的表或索引在这里查出来；溢出页与空闲页不查。
#include <QList>
#include <QtGlobal>
#include <vector>

class BtreeCheck {
public:
    BtreeCheck(qint64 pageSize, qint64 pages, int reserved);
    // 第 pgno 页（从 1 数起）的 pageSize 个字节；按页号顺序给
    void page(quint32 pgno, const char* bytes);
    // roots：表与索引的根页（sqlite_master 的 rootpage）；第 1 页（sqlite_master）总要查。
    // 树的种类（表或索引）看根页本身
    bool sound(const QList<quint32>& roots) const;
    qint64 pageSize() const { return pageSize_; }

private:
    bool walk(quint32 root, std::vector<bool>& seen) const;

    qint64 pageSize_, pages_;
    int usable_;
    std::vector<quint8> kind_;            // 完好的 b 树页的种类（2、5、10、13），否则 0
    std::vector<quint32> childStart_;     // 第 n 页的子页在 children_ 里从 childStart_[n] 到 childStart_[n+1]
    std::vector<quint32> children_;
};
