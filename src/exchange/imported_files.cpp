/*
 * Recognises files that were imported before by what they contain. fileDigest hashes the bytes,
 * isImported looks a digest up, and recordImported goes through the same lookup before it stores
 * one. carriesImported covers a file whose content has changed since: it compares the digests
 * noted inside the file with those in the main database.
 */
#include "exchange/imported_files.h"
#include "data/schema.h"
#include "platform/newfile.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sodium.h>

namespace imp {

namespace {

const QString kTable = QStringLiteral("导入文件记录");

} // namespace

QByteArray fileDigest(const QString& path)
{
    QFile f;
    if (!platform::openRegular(f, path)) {       // 名字上换成的链接、FIFO 不读、不等
        // Taken at once, as later calls may overwrite errno.
        const int e = errno;
        const QString kind = platform::notOwnFileKind(e, nullptr);
        throw dao::DaoError(dao::err::FileAccess, QStringLiteral("读不了文件 '%1'：%2").arg(QDir::toNativeSeparators(path),
                                                                                          kind.isEmpty() ? platform::errorText(e) : "那里是" + kind));
    }
    crypto_generichash_state st;
    crypto_generichash_init(&st, nullptr, 0, crypto_generichash_BYTES);
    // Reading in 1 MiB pieces keeps memory use flat whatever the size of the file.
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = f.read(chunk.data(), chunk.size());
        if (n < 0)
            throw dao::DaoError(dao::err::FileAccess, QStringLiteral("读不了文件 '%1'：%2").arg(QDir::toNativeSeparators(path), f.errorString()));
        if (n == 0) break;
        crypto_generichash_update(&st, reinterpret_cast<const unsigned char*>(chunk.constData()), size_t(n));
    }
    QByteArray out(crypto_generichash_BYTES, '\0');
    crypto_generichash_final(&st, reinterpret_cast<unsigned char*>(out.data()), size_t(out.size()));
    // The default length is 32 bytes, so the result is 64 lowercase hex digits, and this text is
    // what the table stores and compares.
    return out.toHex();
}

bool isImported(dao::Database& main, const QByteArray& digest)
{
    // Without this test the query on an older database would fail on a missing table.
    if (!main.tableExists(kTable)) return false;
    return !main.scalar(QStringLiteral("SELECT 1 FROM [导入文件记录] WHERE [文件摘要]=? LIMIT 1"),
                        {QString::fromLatin1(digest)}).isNull();
}

void recordImported(dao::Database& db, const QString& path, const QByteArray& digest)
{
    schema::createOnDemand(db, QStringLiteral("main"), kTable);     // 旧库里没有时建（与新库的一样）
    if (isImported(db, digest)) return;
    db.execute(QStringLiteral("INSERT INTO [导入文件记录]([文件名],[文件摘要],[导入时间]) VALUES (?,?,?)"),
                 {QFileInfo(path).fileName(), QString::fromLatin1(digest),
                  dao::Value::dateText(QDateTime::currentDateTime())});
}

bool carriesImported(dao::Database& file, dao::Database& main)
{
    if (!file.tableExists(kTable)) return false;
    dao::Recordset rs = file.openRecordset(QStringLiteral("SELECT [文件摘要] FROM [导入文件记录]"), dao::dbOpenSnapshot);
    for (; !rs.eof(); rs.moveNext())
        if (isImported(main, rs.field(0).toString().toLatin1())) return true;
    return false;
}

} // namespace imp
