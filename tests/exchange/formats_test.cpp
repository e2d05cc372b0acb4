// 交换文件的结构与 FORMATS.md 一致：每种文件的每张表、每个字段（次序也一样）。
#include "exchange/exchange_fixture.h"
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Compares the exchange files that createFile() makes with the tables listed in FORMATS.md.
// formatsDocument() finds the document from the path of this source file, documented() turns one
// section into table and field names, and the first test matches these with each kind of file. The
// second test compares the basic data tables with the main database.
QString formatsDocument()
{
    QString here = QString::fromUtf8(__FILE__);
    if (QFileInfo(here).isRelative())       // 相对于构建文件夹（测试程序在它的 tests 下）
        here = QCoreApplication::applicationDirPath() + QStringLiteral("/../") + here;
    QFile f(QFileInfo(here).absolutePath() + QStringLiteral("/../../src/exchange/FORMATS.md"));
    // A document that cannot be opened gives an empty string, which the test stops at before
    // comparing anything.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// 文档里某种文件的表：表名 → 字段名（按文档的次序）
QMap<QString, QStringList> documented(const QString& doc, int section)
{
    // Piece 0 is the text before the first heading, so section 0 is piece 1. A section that does
    // not exist gives an empty text and thus no tables.
    const QString part = doc.split(QStringLiteral("\n## ")).value(section + 1);
    static const QRegularExpression row(QStringLiteral("^\\| \\[([^\\]]+)\\] \\| (.+) \\|$"), QRegularExpression::MultilineOption);
    QMap<QString, QStringList> out;
    for (auto it = row.globalMatch(part); it.hasNext();) {
        const auto m = it.next();
        QStringList fields;
        // Only the word before the first space is the name: from "a TEXT, b" come a and b.
        for (const QString& f : m.captured(2).split(QStringLiteral(", "))) fields << f.section(' ', 0, 0);
        out.insert(m.captured(1), fields);
    }
    return out;
}

struct Formats : exchangetest::ExchangeTest {};

TEST_F(Formats, EveryFileKindMatchesItsDocument)
{
    using exchange::FileKind;
    const QString doc = formatsDocument();
    ASSERT_FALSE(doc.isEmpty());
    // The order must be that of the document's sections, since the index i picks both.
    const FileKind kinds[] = {FileKind::FrontEnd, FileKind::BasicData, FileKind::WebCatalogue, FileKind::Copy};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QString path = dbs.dirs().data() + QStringLiteral("/kind%1.mdb").arg(i);
        exchange::createFile(kinds[i], path);
        dao::Database db = exchange::openChecked(kinds[i], path);
        const auto tables = documented(doc, i);
        QStringList inFile = db.tableNames();
        // These two hold bookkeeping, not exchanged data; sqlite_sequence is SQLite's own table
        // for AUTOINCREMENT.
        inFile.removeAll(QStringLiteral("_dbpassword"));
        inFile.removeAll(QStringLiteral("sqlite_sequence"));
        // Compared as sets, so the order of tables is free, while the field lists below must agree
        // in order too.
        EXPECT_EQ(QSet<QString>(inFile.begin(), inFile.end()), QSet<QString>(tables.keyBegin(), tables.keyEnd()));
        for (auto t = tables.begin(); t != tables.end(); ++t) EXPECT_EQ(db.fieldNames(t.key()), t.value()) << t.key().toStdString();
    }
}

TEST_F(Formats, BasicDataTablesHoldTheMainFieldsWithZeroDefaultsForTheUnwritten)
{
    const QString path = dbs.dirs().data() + QStringLiteral("/korvi000.mdb");
    exchange::createFile(exchange::FileKind::BasicData, path);
    dao::Database db = open(path);
    dao::Database mainDb = openMain();
    for (const QString& t : exchange::basicDataTables()) {
        EXPECT_EQ(db.fieldNames(t), mainDb.fieldNames(t)) << t.toStdString();
        // SQLite reports a default as the text of its expression, and null if there is none, hence
        // the comparison with the string 0.
        for (const QString& f : exchange::basicDataExcluded(t))
            EXPECT_EQ(db.scalar(QStringLiteral("SELECT dflt_value FROM pragma_table_info(?) WHERE name=?"), {t, f}).toString(), "0")
                << f.toStdString();
    }
}

} // namespace
