#include "data/schema.h"
#include <QDir>
#include <QFile>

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
    const QString head = QStringLiteral("CREATE INDEX IF NOT EXISTS ");
    const QString on = QStringLiteral(" ON [%1] ").arg(table);
    for (const QString& s : statements(database))
        if (s.startsWith(head) && s.contains(on)) db.execute(s);
}

} // namespace schema
