/*
 * Holds what the program knows about its own database layout, and compares real databases with it.
 * The SQL resources, split by statements(), serve both to create tables and indexes and to build a
 * Reference: the schema is run in an in-memory database and its sqlite_master is read back in
 * normalised form. examine() walks a database's sqlite_master against that Reference, the month
 * table definitions and the fields added by upgrades, and sorts what differs into foreign and
 * redefined objects. checkOwnObjects and checkProgramTables turn such results into exceptions,
 * while other functions return them as lists.
 */
#include "data/schema.h"
#include "data/schema_definition.h"
#include "platform/dao/password.h"
#include <QDir>
#include <QHash>
#include <sqlite3.h>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace schema {

// Reads the files in name order, so the file names decide which statements run first. A statement
// ends at a line whose last character is ';', so a semicolon in the middle of a line does not
// split, and one at the end of a line inside a string or trigger body would.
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
            // Only whole comment lines are dropped. A comment after the ';' on the same line would
            // hide the end of the statement and join it to the next one.
            if (t.startsWith(QLatin1String("--"))) continue;
            cur += line + '\n';
            if (t.endsWith(';')) {
                out << cur.trimmed();
                cur.clear();
            }
        }
        // The last statement of a file may lack its ';'. cur starts empty for each file, so a
        // statement cannot run over into the next file.
        if (!cur.trimmed().isEmpty()) out << cur.trimmed();
    }
    return out;
}

void create(dao::Database& db, const QString& database)
{
    // This runs the IF NOT EXISTS statements too, so a database created here has the on-demand
    // tables and later indexes from the start.
    for (const QString& s : statements(database)) db.execute(s);
}

namespace {

// 用到时才建的表的语句
bool onDemand(const QString& statement) { return statement.startsWith(QLatin1String("CREATE TABLE IF NOT EXISTS [")); }

} // namespace

QStringList onDemandTables(const QString& database)
{
    QStringList out;
    // The name is the text between the first '[' and the ']' after it: "CREATE TABLE IF NOT EXISTS
    // [abc] (" gives abc.
    for (const QString& s : statements(database))
        if (onDemand(s)) out << s.section('[', 1, 1).section(']', 0, 0);
    return out;
}

void createOnDemand(dao::Database& db, const QString& database, const QString& table)
{
    // The closing bracket is part of the prefix, so asking for ab does not find [abc]. The
    // comparison is case-sensitive, so table must be spelt as in the schema.
    const QString head = QStringLiteral("CREATE TABLE IF NOT EXISTS [%1]").arg(table);
    const QStringList all = statements(database);
    const auto create = std::find_if(all.cbegin(), all.cend(), [&](const QString& s) { return s.startsWith(head); });
    if (create == all.cend()) throw dao::DaoError(dao::err::TableNotFound, QStringLiteral("表结构里没有 [%1]。").arg(table));
    db.execute(*create);
    // IF NOT EXISTS makes the call repeatable: an existing table is left as it is, and indexes it
    // lacks are still added.
    addMissingIndexes(db, database, table);
}

namespace {

// 表结构里 table 上带 IF NOT EXISTS 的索引的语句
QStringList laterIndexStatements(const QString& database, const QString& table)
{
    // The brackets and the spaces around them keep other tables' names from matching; in return,
    // an index statement must be written in exactly this form to be found.
    const QString on = QStringLiteral(" ON [%1] ").arg(table);
    QStringList out;
    for (const QString& s : statements(database))
        if ((s.startsWith(QLatin1String("CREATE INDEX IF NOT EXISTS ")) || s.startsWith(QLatin1String("CREATE UNIQUE INDEX IF NOT EXISTS ")))
            && s.contains(on))
            out << s;
    return out;
}

} // namespace

void addMissingIndexes(dao::Database& db, const QString& database, const QString& table)
{
    for (const QString& s : laterIndexStatements(database, table)) db.execute(s);
}

QStringList missingIndexes(dao::Database& db, const QString& database, const QString& table)
{
    QStringList out;
    for (const QString& s : laterIndexStatements(database, table)) {
        const QString name = s.section('[', 1, 1).section(']', 0, 0);
        // scalar gives null when no row is found, which here means the index is absent. Names are
        // compared without case, as SQLite does for ASCII letters.
        if (db.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='index' AND name=? COLLATE NOCASE"), {name}).isNull())
            out << name;
    }
    return out;
}

// Definitions that are accepted in a "main" database but not demanded: referenceOf adds them to
// the known indexes and leaves them out of requiredIndexes.
const QStringList& formerIndexStatements()
{
    static const QStringList statements{
        QStringLiteral("CREATE INDEX [库存动态表_商品编号_日期] ON [库存动态表] ([商品编号], [日期])")};
    return statements;
}

const QStringList& formerIndexes()
{
    // Built once, on first use; callers get a reference to a list that is not changed afterwards.
    static const QStringList names = [] {
        QStringList out;
        for (const QString& s : formerIndexStatements()) out << s.section('[', 1, 1).section(']', 0, 0);
        return out;
    }();
    return names;
}

// Fields a database may lack without being rejected. tableDifferences ignores their absence and
// their position, and fewestColumns leaves them out of its count, so adding an entry here loosens
// both for that field.
const QList<LaterField>& laterFields()
{
    static const QList<LaterField> fields = [] {
        using T = FieldType;
        QList<LaterField> out;
        auto add = [&](const char* database, const char* table, T type, std::initializer_list<const char*> names) {
            for (const char* n : names)
                out.append({QString::fromLatin1(database), QString::fromUtf8(table), QString::fromUtf8(n), type});
        };
        add("sys", "系统信息", T::Text, {"备份方式", "复制书籍信息类型", "公告信息1", "公告信息2", "公告信息3"});
        for (const char* t : {"后台系统设置", "系统设置"}) {
            add("main", t, T::Long, {"数据传送方式", "ftp端口"});
            add("main", t, T::Text, {"ftp服务器", "ftp用户", "ftp密码"});
        }
        add("main", "系统设置", T::Long, {"零售更改单价", "条码称编号位数", "条码称金额位数", "条码称取值"});
        add("main", "系统设置", T::Text, {"条码称识别码", "软件编号"});
        add("main", "结帐月份", T::Long, {"年结存"});
        add("main", "库存动态表", T::Currency, {"实际金额"});
        add("main", "零售记录", T::DateTime, {"时间time"});
        add("main", "零售记录", T::Currency, {"合计金额"});
        add("main", "零售记录", T::Text, {"单位1", "单位2", "单位3"});
        add("main", "出入金记录", T::DateTime, {"时间time"});
        for (const char* t : {"盘点记录表", "借进出单", "转仓单", "存货调价单", "获赠赠送单"}) add("main", t, T::Text, {"机器编号"});
        add("main", "转仓单", T::Currency, {"成本价"});
        add("main", "盘点记录表", T::Text, {"商品备注", "工号"});
        for (const char* t : {"转仓单", "kv批发单价", "库存动态表"}) add("main", t, T::Counter, {"id"});
        return out;
    }();
    return fields;
}

// Table and field must match in case as well. The reference points into the static list, so it
// stays valid; an unknown pair throws FieldNotFound.
const LaterField& laterField(const QString& table, const QString& field)
{
    for (const LaterField& f : laterFields())
        if (f.table == table && f.field == field) return f;
    throw dao::DaoError(dao::err::FieldNotFound, QStringLiteral("[%1].[%2] 不是升级补的字段。").arg(table, field));
}

QString laterColumn(const LaterField& f)
{
    // Indexed by the numeric value of FieldType, so the entries must stay in the order of its
    // enumerators, and a new enumerator needs an entry here.
    static const char* const types[] = {"TEXT COLLATE NOCASE", "INTEGER", "REAL", "TEXT", "INTEGER PRIMARY KEY AUTOINCREMENT"};
    return QStringLiteral("[%1] %2").arg(f.field, QLatin1String(types[int(f.type)]));
}

QString monthTableStatement(const MonthTable& table, const QString& name)
{
    return QStringLiteral("CREATE TABLE [%1] (%2)").arg(name, QString::fromUtf8(table.columns));
}

// Accepts a kind from kMonthTables followed by a four-digit year and a two-digit month in ASCII
// parentheses; months run from 01 to 12, so 00 and 13 do not match. The kinds go into the pattern
// unescaped and must hold no regex metacharacters.
std::optional<MonthTableName> monthTableName(const QString& name)
{
    static const QRegularExpression re = [] {
        QStringList kinds;
        for (const MonthTable& t : kMonthTables) kinds << QString::fromUtf8(t.kind);
        return QRegularExpression(QStringLiteral("^(%1)\\((\\d{4}年(?:0[1-9]|1[0-2])月)\\)$").arg(kinds.join('|')));
    }();
    const QRegularExpressionMatch m = re.match(name);
    if (!m.hasMatch()) return std::nullopt;
    // The loop needs no bound: the pattern was built from these same kinds, so a match is one of
    // them.
    int kind = 0;
    while (QString::fromUtf8(kMonthTables[kind].kind) != m.captured(1)) ++kind;
    return MonthTableName{kind, m.captured(2)};
}

namespace {

// 本版本与旧版本建的库在 sqlite_master 里的样子，名称都是小写
struct Reference {
    QHash<QString, TableDefinition> tables;          // 表结构的表、数据库密码的表、SQLite 自己的表
    QStringList programTables;                       // 表结构建的表：库里都要有
    QHash<QString, QSet<QString>> indexes;           // 索引 → 规范化的定义（本版本的，旧版本的）
    QHash<QString, QString> requiredIndexes;         // 不带 IF NOT EXISTS 建的索引 → 它的表：旧库也有
    QHash<QString, QHash<QString, QString>> later;   // 表 → 升级补的字段 → 升级加上它的定义（规范化）
};

// 表结构（与旧版本的索引、数据库密码、ANALYZE 的表）建在一个内存库里，读它的 sqlite_master
const Reference& referenceOf(const QString& database)
{
    // Building a Reference means running the whole schema, so it is done once per database name
    // and kept for later calls.
    static QHash<QString, Reference> cache;
    auto it = cache.find(database);
    if (it != cache.end()) return *it;
    Reference ref;
    sqlite3* mem = nullptr;
    sqlite3_open_v2(":memory:", &mem, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    QStringList sql;
    // Only CREATE statements matter for comparing definitions; statements that fill in data are
    // left out.
    for (const QString& s : statements(database))
        if (s.startsWith(QLatin1String("CREATE "), Qt::CaseInsensitive)) sql << s;
    if (database == QLatin1String("main")) sql << formerIndexStatements();
    for (const QString& s : sql) sqlite3_exec(mem, s.toUtf8().constData(), nullptr, nullptr, nullptr);
    dao::storePasswordHash(mem, QString());
    // ANALYZE makes SQLite create its statistics table, so a database that has been analysed is
    // not reported as holding a foreign table.
    sqlite3_exec(mem, "ANALYZE", nullptr, nullptr, nullptr);

    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(mem, "SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL", -1, &st, nullptr);
    const auto text = [&](int c) { return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))); };
    while (sqlite3_step(st) == SQLITE_ROW) {
        const QString name = text(1).toLower();
        if (text(0) == QLatin1String("index")) {
            ref.indexes[name].insert(normalisedSql(text(2)));
        } else if (const auto table = parseTable(text(2))) {
            ref.tables.insert(name, *table);
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(mem);

    // Matches only when the index name follows INDEX directly, so statements with IF NOT EXISTS
    // are not required. Group 1 is the index, group 2 its table.
    static const QRegularExpression required(QStringLiteral("^CREATE (?:UNIQUE )?INDEX \\[([^\\]]+)\\] ON \\[([^\\]]+)\\]"));
    // The else belongs to the inner if: a statement that is not a required index is tried as a
    // table, and counts as a program table unless it is one created on demand.
    for (const QString& s : sql)
        if (const auto m = required.match(s); m.hasMatch() && !formerIndexStatements().contains(s))
            ref.requiredIndexes.insert(m.captured(1).toLower(), m.captured(2).toLower());
        else if (const auto table = parseTable(s); table && !onDemand(s))
            ref.programTables << table->name;
    for (const LaterField& f : laterFields())
        if (f.database == database) ref.later[f.table.toLower()].insert(f.field.toLower(), normalisedSql(laterColumn(f)));
    return *cache.insert(database, std::move(ref));
}

// 表约束、右括号之后的部分在消息里的样子：关键字大写
QString shownPart(const QString& normalised)
{
    return normalised.isEmpty() ? QString() : QString(normalised).remove(QLatin1Char('"')).toUpper();
}

// 一张表的定义与本系统的不同之处：字段名（小写），表约束的第一个词，右括号之后的部分
QStringList tableDifferences(const TableDefinition& own, const TableDefinition& found, const QHash<QString, QString>& later)
{
    // Order is compared without the later fields, because an upgrade appends them at the end while
    // the schema may have them elsewhere.
    QStringList differ, ownOrder, foundOrder;
    QHash<QString, QString> ownColumns;
    for (const TableDefinition::Column& c : own.columns) {
        ownColumns.insert(c.name, c.definition);
        if (!later.contains(c.name)) ownOrder << c.name;
    }
    QSet<QString> seen;
    for (const TableDefinition::Column& c : found.columns) {
        seen.insert(c.name);
        // A later field passes with either the definition in the schema or the one from
        // laterColumn, since a database may have got it either way. A field the schema does not
        // know always differs.
        const auto mine = ownColumns.constFind(c.name);
        if (mine == ownColumns.cend() || (*mine != c.definition && later.value(c.name) != c.definition))
            differ << c.name;
        else if (!later.contains(c.name))
            foundOrder << c.name;
    }
    for (const TableDefinition::Column& c : own.columns)
        if (!seen.contains(c.name) && !later.contains(c.name)) differ << c.name;
    // With no difference so far, both lists hold the same fields, so foundOrder[k] is in range.
    // Own order a, b, c against found a, c, b reports b and c.
    if (differ.isEmpty())      // 字段都对，次序不同
        for (qsizetype k = 0; k < ownOrder.size(); ++k)
            if (foundOrder[k] != ownOrder[k]) differ << foundOrder[k];
    // Constraints are compared in both directions regardless of order, so an extra one and a
    // missing one are both reported.
    for (const QString& c : found.constraints + own.constraints)
        if (!own.constraints.contains(c) || !found.constraints.contains(c)) differ << shownPart(c).section(' ', 0, 0);
    // When the found table has no options, the ones it lacks are shown, so the message is not left
    // empty.
    if (found.options != own.options) differ << shownPart(found.options.isEmpty() ? own.options : found.options);
    differ.removeDuplicates();
    differ.sort();
    return differ;
}

// 名称是结帐的月表时它那一种的定义
const TableDefinition* monthTableOf(const QString& name)
{
    // Parsed once and kept in the order of kMonthTables, so the kind from monthTableName is also
    // the index here. The result of parseTable is dereferenced unchecked: each entry of
    // kMonthTables must parse.
    static const auto definitions = [] {
        std::vector<TableDefinition> out;
        for (const MonthTable& t : kMonthTables) out.push_back(*parseTable(monthTableStatement(t, QString::fromUtf8(t.kind))));
        return out;
    }();
    const std::optional<MonthTableName> m = monthTableName(name);
    return m ? &definitions[size_t(m->kind)] : nullptr;
}

// foreign holds objects whose name the program does not know; redefined holds known names with
// another definition, and required indexes that are absent.
struct Findings {
    QStringList foreign, redefined;
};

Findings examine(dao::Database& db, const QString& database)
{
    const Reference& ref = referenceOf(database);
    Findings out;
    QSet<QString> tables, indexes;
    dao::Recordset rs = db.openRecordset(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY type, name"),
                                         dao::dbOpenSnapshot);
    for (; !rs.eof(); rs.moveNext()) {
        const QString type = rs.field(0).toString(), name = rs.field(1).toString(), sql = rs.field(2).toString();
        const QString key = name.toLower();
        if (type == QLatin1String("table")) {
            tables.insert(key);
            const auto program = ref.tables.constFind(key);
            // The fixed schema is looked up first, by lower-case name; only then is the name tried
            // as a month table.
            const TableDefinition* own = program != ref.tables.cend() ? &*program : monthTableOf(name);
            if (!own) {
                out.foreign << type + ' ' + name;
                continue;
            }
            // A known table whose definition cannot be parsed cannot be compared, so it counts as
            // redefined.
            const std::optional<TableDefinition> found = parseTable(sql);
            if (!found) {
                out.redefined << QStringLiteral("table ") + key;
                continue;
            }
            const QStringList differ = tableDifferences(*own, *found, ref.later.value(key));
            if (!differ.isEmpty()) out.redefined << QStringLiteral("table %1（%2）").arg(key, differ.join(QStringLiteral("、")));
        } else if (type == QLatin1String("index")) {
            if (rs.field(2).isNull()) continue;     // 表定义里的约束建的：SQLite 自己对着表定义
            indexes.insert(key);
            const auto own = ref.indexes.constFind(key);
            if (own == ref.indexes.cend())
                out.foreign << type + ' ' + name;
            else if (!own->contains(normalisedSql(sql)))
                out.redefined << QStringLiteral("index ") + key;
        } else {
            // Whatever is neither a table nor an index, such as a view or trigger, is foreign
            // whatever its name.
            out.foreign << type + ' ' + name;
        }
    }
    // Runs after the loop because it needs the complete sets. An index is missed only if its table
    // is there; an absent table is left to checkProgramTables.
    for (auto i = ref.requiredIndexes.cbegin(); i != ref.requiredIndexes.cend(); ++i)
        if (!indexes.contains(i.key()) && tables.contains(i.value())) out.redefined << QStringLiteral("index ") + i.key();
    // The entries from requiredIndexes come in hash order, so sorting keeps the messages stable;
    // foreign already follows the query's order.
    out.redefined.sort();
    return out;
}

} // namespace

QStringList foreignObjects(dao::Database& db, const QString& database) { return examine(db, database).foreign; }

std::optional<int> fewestColumns(const QString& database, const QString& table)
{
    // Counts the fields a table must have even before any upgrade: ten fields in the schema, two
    // of them later ones, give 8. Month tables have no later fields, so all of theirs count. An
    // unknown table gives nullopt.
    const Reference& ref = referenceOf(database);
    const QString key = table.toLower();
    const auto program = ref.tables.constFind(key);
    const TableDefinition* own = program != ref.tables.cend() ? &*program : monthTableOf(table);
    if (!own) return std::nullopt;
    const QHash<QString, QString> later = ref.later.value(key);
    return int(std::count_if(own->columns.begin(), own->columns.end(), [&](const TableDefinition::Column& c) { return !later.contains(c.name); }));
}

QStringList redefinedObjects(dao::Database& db, const QString& database) { return examine(db, database).redefined; }

// Returns quietly when nothing differs; otherwise one exception names both kinds of findings, so
// the user sees them together.
void checkOwnObjects(dao::Database& db, const QString& database)
{
    const Findings found = examine(db, database);
    QStringList parts;
    if (!found.foreign.isEmpty()) parts << QStringLiteral("本系统不建的对象（%1）").arg(found.foreign.join(QStringLiteral("、")));
    if (!found.redefined.isEmpty()) parts << QStringLiteral("定义与本系统不同的对象（%1）").arg(found.redefined.join(QStringLiteral("、")));
    if (parts.isEmpty()) return;
    throw dao::DaoError(dao::err::Unrecognised, QStringLiteral("数据库 '%1' 里有%2，不能使用。")
                                                    .arg(QFileInfo(db.path()).fileName(), parts.join(QStringLiteral("，还有"))));
}

void checkProgramTables(dao::Database& db, const QString& database)
{
    QSet<QString> tables;
    for (const QString& name : db.tableNames()) tables.insert(name.toLower());
    QStringList missing;
    // programTables leaves out tables created on demand, and month tables are not in it, so
    // neither is ever reported as missing. Its names are lower case, hence the lowering above.
    for (const QString& table : referenceOf(database).programTables)
        if (!tables.contains(table)) missing << table;
    if (missing.isEmpty()) return;
    missing.sort();
    throw dao::DaoError(dao::err::Unrecognised, QStringLiteral("数据库 '%1' 缺了本系统的表（%2），不能使用。")
                                                    .arg(QFileInfo(db.path()).fileName(), missing.join(QStringLiteral("、"))));
}

} // namespace schema
