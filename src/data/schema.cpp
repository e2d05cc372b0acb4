#include "data/schema.h"
#include <QDir>
#include <QHash>
#include <sqlite3.h>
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

const QStringList& formerIndexStatements()
{
    static const QStringList statements{
        QStringLiteral("CREATE INDEX [库存动态表_商品编号_日期] ON [库存动态表] ([商品编号], [日期])")};
    return statements;
}

const QStringList& formerIndexes()
{
    static const QStringList names = [] {
        QStringList out;
        for (const QString& s : formerIndexStatements()) out << s.section('[', 1, 1).section(']', 0, 0);
        return out;
    }();
    return names;
}

const QList<LaterField>& laterFields()
{
    static const QList<LaterField> fields = [] {
        QList<LaterField> out;
        auto add = [&](const char* database, const char* table, std::initializer_list<const char*> names) {
            for (const char* n : names)
                out.append({QString::fromLatin1(database), QString::fromUtf8(table), QString::fromUtf8(n)});
        };
        add("sys", "系统信息", {"备份方式", "复制书籍信息类型", "公告信息1", "公告信息2", "公告信息3"});
        for (const char* t : {"后台系统设置", "系统设置"})
            add("main", t, {"数据传送方式", "ftp服务器", "ftp用户", "ftp密码", "ftp端口"});
        add("main", "系统设置", {"零售更改单价", "条码称识别码", "条码称编号位数", "条码称金额位数", "条码称取值", "软件编号"});
        add("main", "结帐月份", {"年结存"});
        add("main", "库存动态表", {"实际金额", "id"});
        add("main", "零售记录", {"时间time", "合计金额", "单位1", "单位2", "单位3"});
        add("main", "出入金记录", {"时间time"});
        for (const char* t : {"盘点记录表", "借进出单", "转仓单", "存货调价单", "获赠赠送单"}) add("main", t, {"机器编号"});
        add("main", "转仓单", {"成本价", "id"});
        add("main", "盘点记录表", {"商品备注", "工号"});
        add("main", "kv批发单价", {"id"});
        return out;
    }();
    return fields;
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

namespace {

// 一条语句的各行（每行各列的文字）；参数是绑定的名称
QList<QStringList> pragmaRows(sqlite3* db, const char* sql, const QString& name = {})
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        throw dao::DaoError(dao::err::Unrecognised, QString::fromUtf8(sqlite3_errmsg(db)));
    const QByteArray bound = name.toUtf8();
    if (!name.isNull()) sqlite3_bind_text(st, 1, bound.constData(), int(bound.size()), SQLITE_STATIC);
    QList<QStringList> out;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        QStringList row;
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
        out << row;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) throw dao::DaoError(dao::err::Unrecognised, QString::fromUtf8(sqlite3_errmsg(db)));
    return out;
}

// 表与索引的定义，按名称（小写）：列的类型、排序规则、非空、主键、自动编号；索引的表、唯一、部分、各列
struct Definitions {
    QHash<QString, QHash<QString, QString>> columns;     // 表 → 列 → 定义
    QHash<QString, QString> constraints;                // 表 → 表定义里的唯一约束
    QHash<QString, QString> indexes;                    // 索引 → 定义
};

QString indexColumns(sqlite3* db, const QString& index)
{
    QStringList cols;
    for (const QStringList& r : pragmaRows(db, "SELECT name, \"desc\", coll FROM pragma_index_xinfo(?1) WHERE key=1", index))
        cols << r[0].toLower() + ' ' + r[1] + ' ' + r[2].toUpper();
    return cols.join(',');
}

// names：要看的表与索引（小写）
Definitions definitionsOf(sqlite3* db, const QSet<QString>& names)
{
    Definitions d;
    for (const QStringList& t : pragmaRows(db, "SELECT name FROM sqlite_master WHERE type='table'")) {
        const QString table = t[0];
        if (!names.contains(table.toLower())) continue;
        QHash<QString, QString>& columns = d.columns[table.toLower()];
        const QByteArray tableName = table.toUtf8();
        for (const QStringList& c : pragmaRows(db, "SELECT name FROM pragma_table_xinfo(?1)", table)) {
            const char* type = nullptr;
            const char* coll = nullptr;
            int notNull = 0, pk = 0, autoinc = 0;
            sqlite3_table_column_metadata(db, "main", tableName.constData(), c[0].toUtf8().constData(), &type, &coll,
                                          &notNull, &pk, &autoinc);
            columns.insert(c[0].toLower(), QStringLiteral("%1|%2|%3|%4|%5")
                                               .arg(QString::fromUtf8(type).toUpper(), QString::fromUtf8(coll).toUpper())
                                               .arg(notNull).arg(pk).arg(autoinc));
        }
        QStringList constraints;
        for (const QStringList& i : pragmaRows(db, "SELECT name, \"unique\", partial, origin FROM pragma_index_list(?1)", table)) {
            const QString form = i[1] + '|' + i[2] + '|' + indexColumns(db, i[0]);
            if (i[3] == QLatin1String("c")) {
                if (names.contains(i[0].toLower())) d.indexes.insert(i[0].toLower(), table.toLower() + '|' + form);
            } else {
                constraints << form;
            }
        }
        constraints.sort();
        d.constraints.insert(table.toLower(), constraints.join(';'));
    }
    return d;
}

// 本版本与旧版本建的定义：表结构（与旧版本的索引）建在一个内存库里读出
const Definitions& ownDefinitions(const QString& database)
{
    static QHash<QString, Definitions> cache;
    auto it = cache.find(database);
    if (it != cache.end()) return *it;
    sqlite3* mem = nullptr;
    sqlite3_open_v2(":memory:", &mem, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    QStringList sql;
    for (const QString& s : statements(database))
        if (s.startsWith(QLatin1String("CREATE "), Qt::CaseInsensitive)) sql << s;
    if (database == QLatin1String("main")) sql << formerIndexStatements();
    for (const QString& s : sql) sqlite3_exec(mem, s.toUtf8().constData(), nullptr, nullptr, nullptr);
    Definitions d = definitionsOf(mem, ownNames(database) + [] {
        QSet<QString> former;
        for (const QString& n : formerIndexes()) former.insert(n.toLower());
        return former;
    }());
    sqlite3_close(mem);
    return *cache.insert(database, std::move(d));
}

} // namespace

QStringList redefinedObjects(dao::Database& db, const QString& database)
{
    const Definitions& own = ownDefinitions(database);
    QSet<QString> names = ownNames(database);
    for (const QString& n : formerIndexes()) names.insert(n.toLower());
    const Definitions found = definitionsOf(db.raw(), names);
    QSet<QString> later;
    for (const LaterField& f : laterFields())
        if (f.database == database) later.insert(f.table.toLower() + '|' + f.field.toLower());

    QStringList out;
    for (auto t = own.columns.cbegin(); t != own.columns.cend(); ++t) {
        const auto have = found.columns.constFind(t.key());
        if (have == found.columns.cend()) continue;         // 缺了的表：打开或检查时另有说法
        QStringList differ;
        for (auto c = have->cbegin(); c != have->cend(); ++c)
            if (t->value(c.key()) != c.value()) differ << c.key();
        for (auto c = t->cbegin(); c != t->cend(); ++c)
            if (!have->contains(c.key()) && !later.contains(t.key() + '|' + c.key())) differ << c.key();
        if (found.constraints.value(t.key()) != own.constraints.value(t.key())) differ << QStringLiteral("UNIQUE");
        differ.sort();
        if (!differ.isEmpty()) out << QStringLiteral("table %1（%2）").arg(t.key(), differ.join(QStringLiteral("、")));
    }
    for (auto i = found.indexes.cbegin(); i != found.indexes.cend(); ++i)
        if (own.indexes.value(i.key()) != i.value()) out << QStringLiteral("index ") + i.key();
    for (const QString& s : statements(database)) {
        if (!s.startsWith(QLatin1String("CREATE INDEX [")) && !s.startsWith(QLatin1String("CREATE UNIQUE INDEX ["))) continue;
        const QString name = s.section('[', 1, 1).section(']', 0, 0).toLower();      // 带 IF NOT EXISTS 的旧库可以没有
        const QString table = own.indexes.value(name).section('|', 0, 0);
        if (!found.indexes.contains(name) && found.columns.contains(table)) out << QStringLiteral("index ") + name;
    }
    out.sort();
    return out;
}

void checkOwnObjects(dao::Database& db, const QString& database)
{
    QStringList parts;
    const QStringList foreign = foreignObjects(db, database);
    if (!foreign.isEmpty()) parts << QStringLiteral("本系统不建的对象（%1）").arg(foreign.join(QStringLiteral("、")));
    const QStringList redefined = redefinedObjects(db, database);
    if (!redefined.isEmpty()) parts << QStringLiteral("定义与本系统不同的对象（%1）").arg(redefined.join(QStringLiteral("、")));
    if (parts.isEmpty()) return;
    throw dao::DaoError(dao::err::Unrecognised, QStringLiteral("数据库 '%1' 里有%2，不能使用。")
                                                    .arg(QFileInfo(db.path()).fileName(), parts.join(QStringLiteral("，还有"))));
}

} // namespace schema
