#include "data/schema.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace schema {

QStringList statements(const QString& database)
{
    QDir dir(QStringLiteral(":/schema/") + database);
    QStringList out;
    QStringList files = dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    for (const QString& name : files) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) continue;
        QString text = QString::fromUtf8(f.readAll());
        QString cur;
        for (const QString& line : text.split('\n')) {
            QString t = line.trimmed();
            if (t.startsWith(QLatin1String("--"))) continue;
            cur += line + '\n';
            if (t.endsWith(';')) {
                out << cur.trimmed();
                cur.clear();
            }
        }
        if (!cur.trimmed().isEmpty()) out << cur.trimmed();
    }
    return out;
}

void create(dao::Database& db, const QString& database)
{
    for (const QString& s : statements(database)) db.execute(s);
}

void addMissingIndexes(dao::Database& db, const QString& database, const QString& table)
{
    const QString on = QStringLiteral(" ON [%1] ").arg(table);
    for (const QString& s : statements(database))
        if ((s.startsWith(QLatin1String("CREATE INDEX IF NOT EXISTS ")) || s.startsWith(QLatin1String("CREATE UNIQUE INDEX IF NOT EXISTS ")))
            && s.contains(on))
            db.execute(s);
}

namespace {

// 表结构里建的表与索引的名称（小写）
QSet<QString> ownNames(const QString& database)
{
    static const QRegularExpression created(
        QStringLiteral("^CREATE\\s+(?:UNIQUE\\s+)?(?:TABLE|INDEX)\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?\\[([^\\]]+)\\]"),
        QRegularExpression::CaseInsensitiveOption);
    QSet<QString> names;
    for (const QString& s : statements(database)) {
        const auto m = created.match(s);
        if (m.hasMatch()) names.insert(m.captured(1).toLower());
    }
    return names;
}

} // namespace

const QStringList& formerIndexes()
{
    static const QStringList names{QStringLiteral("库存动态表_商品编号_日期")};
    return names;
}

QStringList foreignObjects(dao::Database& db, const QString& database)
{
    static const QRegularExpression monthTable(QStringLiteral("\\(\\d{4}年\\d{2}月\\)$"));
    QSet<QString> own = ownNames(database);
    for (const QString& name : formerIndexes()) own.insert(name.toLower());
    QStringList out;
    dao::Recordset rs = db.openRecordset(QStringLiteral("SELECT type, name FROM sqlite_master ORDER BY type, name"),
                                         dao::dbOpenSnapshot);
    for (; !rs.eof(); rs.moveNext()) {
        const QString type = rs.field(0).toString(), name = rs.field(1).toString();
        const bool internal = name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive)
            || name == QLatin1String("_dbpassword");
        const bool known = (type == QLatin1String("table") || type == QLatin1String("index"))
            && (internal || own.contains(name.toLower()) || (type == QLatin1String("table") && monthTable.match(name).hasMatch()));
        if (!known) out << type + ' ' + name;
    }
    return out;
}

void checkOwnObjects(dao::Database& db, const QString& database)
{
    const QStringList foreign = foreignObjects(db, database);
    if (foreign.isEmpty()) return;
    throw dao::DaoError(dao::err::Unrecognised, QStringLiteral("数据库 '%1' 里有本系统不建的对象（%2），不能使用。")
                                                    .arg(QFileInfo(db.path()).fileName(), foreign.join(QStringLiteral("、"))));
}

} // namespace schema
