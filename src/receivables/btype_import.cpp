/*
 * Reads the [btype] table of an Access file through libmdb and matches its rows to the partners
 * shown in a grid. read_btype_mdb opens the file, sets the text conversion, finds the table, binds
 * six columns to buffers and copies each fetched row out as text. btype_amounts then works on
 * those rows alone, without the file, and turns text into money only for matched rows. Failures in
 * either half leave as DaoError, and the smart pointers release the libmdb objects on the way out.
 */
#include "receivables/btype_import.h"
#include "platform/dao/error.h"
#include "platform/numformat.h"
#include <QFileInfo>
#include <QHash>
#include <mdbtools.h>
#include <memory>

using dao::DaoError;
using dao::Money;

namespace {

struct MdbClose {
    void operator()(MdbHandle* h) const { mdb_close(h); }
};
struct TableFree {
    void operator()(MdbTableDef* t) const { mdb_free_tabledef(t); }
};

// The order is a contract: position f selects the buffer in bound, and v[0] to v[5] fill BtypeRow
// by position. Swapping two names here would silently swap two fields.
const char* const kFields[] = {"USERCODE", "FULLNAME", "TTL008", "TTL00800", "TTL009", "TTL00900"};

// The returned entry belongs to the catalog inside mdb, so the caller must not free it and may use
// it only while the handle is open.
MdbCatalogEntry* find_table(MdbHandle* mdb, const char* name)
{
    if (!mdb_read_catalog(mdb, MDB_TABLE)) throw DaoError(dao::err::Damaged, QStringLiteral("数据库文件已损坏，读不出表的目录。"));
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (e->object_type == MDB_TABLE && QString::fromUtf8(e->object_name).compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return e;
    }
    throw DaoError(dao::err::TableNotFound, QStringLiteral("找不到输入表或查询“%1”。").arg(QLatin1String(name)));
}

// Jet 3 文件的文字是本机代码页的字节，不带代码页：按中文（CP936）读，换成 UTF-8（Jet 4 的文字是 Unicode）
void read_jet3_as_chinese(MdbHandle* mdb)
{
    // Has to run before the catalog is read, because table and column names pass through the same
    // converters as the data.
    if (!IS_JET3(mdb)) return;
    mdb_iconv_close(mdb);
    mdb->iconv_in = iconv_open("UTF-8", "CP936");
    mdb->iconv_out = iconv_open("CP936", "UTF-8");
    if (mdb->iconv_in == iconv_t(-1) || mdb->iconv_out == iconv_t(-1))
        throw DaoError(dao::err::Unrecognised, QStringLiteral("读不了中文（CP936）的文字。"));
}

Money amount(const QString& text)
{
    const auto v = platform::parseTyped(text);
    // Out of range text becomes an error instead of zero, so a bad amount stops the whole import.
    if (!v) throw DaoError(dao::err::Overflow, QStringLiteral("溢出：[btype] 的金额“%1”超出范围。").arg(text));
    return *v;
}

} // namespace

std::vector<BtypeRow> read_btype_mdb(const QString& path)
{
    // Tested first so that a wrong path reports FileNotFound, while a file that libmdb cannot open
    // reports Unrecognised.
    if (!QFileInfo(path).isFile()) throw DaoError(dao::err::FileNotFound, QStringLiteral("找不到文件“%1”。").arg(path));
    std::unique_ptr<MdbHandle, MdbClose> mdb(mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS));
    if (!mdb) throw DaoError(dao::err::Unrecognised, QStringLiteral("不可识别的数据库格式“%1”。").arg(path));
    read_jet3_as_chinese(mdb.get());
    MdbCatalogEntry* entry = find_table(mdb.get(), "btype");
    // Declared after mdb and therefore destroyed before it, so the table definition is freed while
    // its handle is still open.
    std::unique_ptr<MdbTableDef, TableFree> table(mdb_read_table(entry));
    if (!table || !mdb_read_columns(table.get()))
        throw DaoError(dao::err::Damaged, QStringLiteral("数据库文件已损坏，读不出表 [btype] 的字段。"));

    constexpr int n = int(std::size(kFields));
    // The copies share one buffer until the non-const data() below detaches them, which gives
    // every column its own memory. libmdb keeps those pointers, so the arrays must not be resized
    // or reassigned before the last fetch.
    std::vector<QByteArray> bound(n, QByteArray(MDB_BIND_SIZE, '\0'));
    std::vector<int> lengths(n, 0);
    for (int f = 0; f < n; ++f) {
        int col = -1;
        for (unsigned c = 0; c < table->num_cols; ++c) {
            auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, c));
            if (QString::fromUtf8(column->name).compare(QLatin1String(kFields[f]), Qt::CaseInsensitive) == 0) col = int(c);
        }
        if (col < 0) throw DaoError(dao::err::FieldNotFound, QStringLiteral("在此集合中找不到此项。（[btype].%1）").arg(QLatin1String(kFields[f])));
        // libmdb counts bound columns from 1, hence col + 1.
        mdb_bind_column(table.get(), col + 1, bound[size_t(f)].data(), &lengths[size_t(f)]);
    }
    std::vector<BtypeRow> rows;
    mdb_rewind_table(table.get());
    while (mdb_fetch_row(table.get())) {
        QString v[n];
        // The length matters, since the buffer may still hold the tail of a longer value from an
        // earlier row.
        for (int f = 0; f < n; ++f) v[f] = QString::fromUtf8(bound[size_t(f)].constData(), lengths[size_t(f)]);
        rows.push_back({v[0], v[1], v[2], v[3], v[4], v[5]});
    }
    return rows;
}

std::vector<std::optional<Money>> btype_amounts(const std::vector<BtypeRow>& btype, const std::vector<QcysyfRow>& partners,
                                                bool payables)
{
    // 编号、名称（大写）到表里第一行的位置
    QHash<QString, int> byCode, byName;
    // Walks backwards because insert overwrites: if rows 2 and 5 share a code, 5 is stored first
    // and then replaced by 2, leaving the first row in the table.
    for (int i = int(btype.size()) - 1; i >= 0; --i) {
        byCode.insert(btype[size_t(i)].code.toUpper(), i);
        byName.insert(btype[size_t(i)].name.toUpper(), i);
    }
    std::vector<std::optional<Money>> found;
    found.reserve(partners.size());
    for (const QcysyfRow& p : partners) {
        const int c = byCode.value(p.bh.toUpper(), -1), m = byName.value(p.mc.toUpper(), -1);
        // The earlier row wins when code and name hit different rows: c = 4 and m = 2 gives 2.
        // With one miss the other is used, and two misses leave -1.
        const int i = c < 0 ? m : m < 0 ? c : std::min(c, m);
        if (i < 0) {
            // An empty entry keeps the result the same length as partners, so index i still names
            // the same partner.
            found.emplace_back();
            continue;
        }
        const BtypeRow& r = btype[size_t(i)];
        found.emplace_back(payables ? amount(r.ttl009) + amount(r.ttl00900) : amount(r.ttl008) + amount(r.ttl00800));
    }
    return found;
}
