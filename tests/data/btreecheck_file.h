/*
 * Runs BtreeCheck over a database held in memory. The file's own header supplies the page size and
 * reserved bytes, every whole page is fed in ascending order, and only then are the trees judged,
 * with pages fetched again by number.
 */
#pragma once
// 整个库文件（读进内存的字节）交给 b 树与空闲页表的检查，照备份读回副本时那样按页顺序给
#include "data/dbfile/btreecheck.h"
#include <QByteArray>
#include <QList>

namespace btreetest {

inline quint32 be32(const QByteArray& file, qint64 at)
{
    quint32 v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | quint8(file[at + i]);
    return v;
}

inline void setBe32(QByteArray& file, qint64 at, quint32 v)
{
    for (int i = 3; i >= 0; --i, v >>= 8) file[at + i] = char(v & 0xff);
}

// 库头记的页大小
inline qint64 pageSizeOf(const QByteArray& file)
{
    const quint32 size = (quint32(quint8(file[16])) << 8) | quint8(file[17]);
    // A stored 1 means 65536, which does not fit the two-byte field.
    return size == 1 ? 65536 : size;
}

inline bool checks(const QByteArray& file, const QList<BtreeCheck::Tree>& trees)
{
    const qint64 pageSize = pageSizeOf(file), pages = file.size() / pageSize;
    BtreeCheck check(pageSize, pages, quint8(file[20]));
    for (qint64 n = 0; n < pages; ++n) check.page(quint32(n + 1), file.constData() + n * pageSize);
    return check.sound(trees, [&](quint32 pgno) -> const char* {
        // Pages count from 1, so page 1 starts at offset 0; number 0 or one past the end gives
        // null.
        return pgno >= 1 && pgno <= pages ? file.constData() + (pgno - 1) * pageSize : nullptr;
    });
}

} // namespace btreetest
