/*
 * Reads a SQLite file straight from disk, page by page, and decodes its B-tree pages, cells and
 * records. PageFile takes the layout from the 100-byte header; BtreePage::parse has to accept a
 * page before cellAt and the cell functions are used on it, and the record functions take apart
 * the payload found there. Cells and fields point into the caller's buffer and last no longer than
 * it does. Damage shows as a false, -1 or empty result.
 */
#include "data/dbfile/pagefile.h"
#include "platform/newfile.h"
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace pagefile {

qint64 sizeInHeader(const quint8* head)
{
    // A stored 1 stands for 65536, which does not fit into two bytes.
    const quint32 size = bigEndian(head + 16, 2) == 1 ? 65536 : bigEndian(head + 16, 2);
    const quint32 pages = bigEndian(head + 28, 4);
    // size & (size - 1) is zero for powers of two: 4096 & 4095 is 0, while 4608 & 4607 is 4096.
    if (size < 512 || (size & (size - 1)) != 0 || pages == 0 || bigEndian(head + 24, 4) != bigEndian(head + 92, 4)) return -1;
    return qint64(size) * pages;
}

PageFile::PageFile(const QString& path, qint64 readable)
{
    fd_ = platform::openRegular(path).release();
    // pageSize_ is assigned last, so each early return leaves it 0 and ok() false.
    if (fd_ < 0) return;
    quint8 head[100];
    struct stat st {};
    if (::pread(fd_, head, sizeof head, 0) != qint64(sizeof head) || ::fstat(fd_, &st) != 0
        || std::memcmp(head, "SQLite format 3", 16) != 0)
        return;
    const quint32 size = bigEndian(head + 16, 2);
    const int pageSize = size == 1 ? 65536 : int(size);
    // At least 480 bytes must stay usable: a 512-byte page may reserve 32 bytes but not 33.
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0 || head[20] > pageSize - 480) return;
    usable_ = pageSize - head[20];
    encoding_ = int(bigEndian(head + 56, 4));
    // An impossible encoding is read as UTF-8, so one damaged header field does not stop the
    // reading.
    if (encoding_ < 1 || encoding_ > 3) encoding_ = 1;
    schemaFormat_ = int(bigEndian(head + 44, 4));
    firstTrunk_ = bigEndian(head + 32, 4);
    // 文件里有的页（库头记的页数可能是坏的，以文件为准）
    pages_ = quint32(std::min<qint64>(st.st_size / pageSize, 0xfffffffe));
    readable_ = readable < 0 ? pages_ : quint32(std::min<qint64>(readable / pageSize, pages_));     // 只剩一部分的页也是补的
    pageSize_ = pageSize;
}

PageFile::~PageFile()
{
    if (fd_ >= 0) ::close(fd_);
}

bool PageFile::read(quint32 pgno, Page& into) const
{
    if (pgno < 1 || pgno > readable_) return false;
    into.resize(size_t(pageSize_));
    qint64 done = 0;
    // pread may deliver less than asked, hence the loop. End of file or an error ends in false
    // with into partly filled.
    while (done < pageSize_) {
        const ssize_t n = ::pread(fd_, into.data() + done, size_t(pageSize_ - done), off_t(pgno - 1) * pageSize_ + done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

bool BtreePage::parse(const Page& page, quint32 pgno, int usable)
{
    // Page 1 has its B-tree header after the 100-byte file header, yet its cell offsets still
    // count from the start of the page.
    header = pgno == 1 ? 100 : 0;
    const quint8* h = page.data() + header;
    type = h[0];
    if (type != kIndexInterior && type != kTableInterior && type != kIndexLeaf && type != kTableLeaf) return false;
    cells = int(bigEndian(h + 3, 2));
    const int content = bigEndian(h + 5, 2) == 0 ? 65536 : int(bigEndian(h + 5, 2));
    const int pointers = header + (interior() ? 12 : 8);
    // This also bounds cellAt: the pointer array ends at or before the content area, which lies
    // within usable. A leaf with 10 cells needs 8 + 20 = 28 bytes.
    if (pointers + 2 * cells > content || content > usable) return false;
    rightChild = interior() ? bigEndian(h + 8, 4) : 0;
    for (int i = 0; i < cells; ++i) {
        const int at = cellAt(page, i);
        if (at < content || at >= usable) return false;
    }
    return true;
}

int BtreePage::cellAt(const Page& page, int i) const
{
    // Does no checking itself; i must be below cells on a page that passed the pointer check in
    // parse.
    return int(bigEndian(page.data() + header + (interior() ? 12 : 8) + 2 * i, 2));
}

bool tableCell(const Page& page, int at, int usable, TableCell* cell)
{
    const quint8* p = page.data() + at;
    const quint8* end = page.data() + usable;
    const int a = varint(p, end, &cell->size);
    if (a == 0 || cell->size < 0) return false;
    const int b = varint(p + a, end, &cell->rowid);
    if (b == 0) return false;
    // With 4096 usable bytes a record of up to 4061 stays in the page. One of 5000 keeps 489 +
    // 4511 % 4092 = 908 bytes here, and the other 4092 fill one overflow page.
    const qint64 local = localPayload(cell->size, usable, true);
    cell->local = p + a + b;
    cell->localSize = int(local);
    const bool spills = local < cell->size;
    // A spilling cell has four more bytes after its local part, the number of the first overflow
    // page.
    if (cell->local + local + (spills ? 4 : 0) > end) return false;
    cell->overflow = spills ? bigEndian(cell->local + local, 4) : 0;
    return true;
}

bool indexCell(const Page& page, int at, int usable, bool interior, TableCell* cell)
{
    // An interior cell starts with its four-byte left child, so p may already lie past end before
    // the varint is read.
    const quint8* p = page.data() + at + (interior ? 4 : 0);
    const quint8* end = page.data() + usable;
    if (p >= end) return false;
    const int a = varint(p, end, &cell->size);
    if (a == 0 || cell->size < 0) return false;
    const qint64 local = localPayload(cell->size, usable, false);
    cell->rowid = 0;
    cell->local = p + a;
    cell->localSize = int(local);
    const bool spills = local < cell->size;
    if (cell->local + local + (spills ? 4 : 0) > end) return false;
    cell->overflow = spills ? bigEndian(cell->local + local, 4) : 0;
    return true;
}

bool interiorCell(const Page& page, int at, int usable, quint32* child, qint64* key)
{
    if (at + 4 >= usable) return false;
    *child = bigEndian(page.data() + at, 4);
    return varint(page.data() + at + 4, page.data() + usable, key) != 0;
}

namespace {

// 记录头：各列的类型码，头的长度；坏了时 false
template <typename Each>
bool readHeader(const quint8* p, qint64 avail, qint64 size, Each each)
{
    qint64 headerSize = 0;
    const int n = varint(p, p + std::min(avail, size), &headerSize);
    // The header must lie within the avail bytes at p; the column contents need not.
    if (n == 0 || headerSize < n || headerSize > size || headerSize > avail) return false;
    qint64 body = 0;
    for (qint64 at = n; at < headerSize;) {
        qint64 serial = 0;
        const int m = varint(p + at, p + headerSize, &serial);
        const qint64 len = serialSize(serial);
        if (m == 0 || len < 0) return false;
        each(serial, headerSize + body, len);
        body += len;
        at += m;
    }
    // Types 1 and 23 take 1 + 5 bytes after a 3-byte header, so the record must be exactly 9 bytes
    // long.
    return headerSize + body == size;
}

} // namespace

bool parseRecord(const quint8* p, qint64 size, std::vector<Field>& fields)
{
    fields.clear();
    return readHeader(p, size, size, [&](qint64 serial, qint64 at, qint64 len) { fields.push_back({serial, p + at, len}); });
}

int recordColumns(const quint8* p, qint64 avail, qint64 size)
{
    int columns = 0;
    return readHeader(p, avail, size, [&](qint64, qint64, qint64) { ++columns; }) ? columns : -1;
}

std::vector<qint64> tailColumns(const quint8* p, qint64 avail, qint64 size, qint64 n)
{
    const qint64 from = size - n;
    std::vector<qint64> spans;
    const auto add = [&](qint64 kind, qint64 at, qint64 len) {
        // Spans count from the start of the tail: with size 100 and n 30, a 20-byte column at 60
        // is reported as -10 to 10.
        if (len > 0 && at + len > from) spans.insert(spans.end(), {kind, at - from, at + len - from});
    };
    bool first = true;
    const bool read = readHeader(p, avail, size, [&](qint64 serial, qint64 at, qint64 len) {
        // The first column starts where the header ends, so its offset gives the header's length.
        if (first) add(-1, 0, at);
        first = false;
        add(serial < 12 ? serial : 12, at, len);
    });
    if (!read) spans.clear();
    return spans;
}

qint64 intValue(const Field& f)
{
    // Types 8 and 9 have no bytes, so data must not be touched for them.
    if (f.serial == 8) return 0;
    if (f.serial == 9) return 1;
    qint64 v = (f.data[0] & 0x80) ? -1 : 0;     // 大端、带符号
    // Starting from -1 extends the sign: the single byte 0xFE becomes -2.
    for (qint64 i = 0; i < f.size; ++i) v = qint64(quint64(v) << 8) | f.data[i];
    return v;
}

double realValue(const Field& f)
{
    quint64 bits = 0;
    // Needs a type 7 field, whose eight bytes are a big-endian double.
    for (int i = 0; i < 8; ++i) bits = (bits << 8) | f.data[i];
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

} // namespace pagefile
