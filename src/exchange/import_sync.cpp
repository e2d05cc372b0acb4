/*
 * Brings one main table into line with the same table in the imported file while touching as few
 * rows as it can. syncTable first picks out the cases where key matching cannot help and leaves
 * those to copyTable; otherwise loadRows puts the file's rows into a temp table on the main
 * connection, so that matching, updating, deleting and inserting are set-based SQL inside one
 * database. The temp table must be filled before fileKeysUnique looks at it, and it is dropped on
 * both ways out that follow.
 */
#include "exchange/import_sync.h"
#include "dialogs/proc_loader.h"
#include "platform/dao/batch.h"

namespace imp {

namespace {

const QString kRows = QStringLiteral("temp.[导入_文件行]");

struct Column {
    QString name, type;
    bool hasDefault = false;
};

std::vector<Column> mainColumns(Run& run, const QString& table)
{
    std::vector<Column> out;
    dao::Recordset rs = run.main.openRecordset(
        QStringLiteral("SELECT name,type,dflt_value,pk FROM pragma_table_info(?)"), dao::dbOpenSnapshot, {table});
    for (; !rs.eof(); rs.moveNext()) {
        // 自动编号不复制（copiedFields 略过 id），也不比
        if (rs.field(3).toLong() == 1 && rs.field(1).toString().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
            continue;
        out.push_back({rs.field(0).toString(), rs.field(1).toString(), !rs.field(2).isNull()});
    }
    return out;
}

// "m.[a]=t.[a] AND …"：主库的列在左，按它不分大小写的比较
QString sameKey(const QStringList& key)
{
    QStringList out;
    for (const QString& k : key) out << QStringLiteral("m.[%1]=t.[%1]").arg(k);
    return out.join(QStringLiteral(" AND "));
}

// 文件的行原样放进临时表（列的类型与主库的一样，存进去的值也就与存进主库的一样），rowid 是文件的次序
void loadRows(Run& run, const Keyed& spec, const QStringList& fields, const std::vector<Column>& columns, int total)
{
    QStringList defs;
    for (const QString& f : fields) {
        auto c = std::find_if(columns.begin(), columns.end(),
                              [&](const Column& c) { return c.name.compare(f, Qt::CaseInsensitive) == 0; });
        defs << QStringLiteral("[%1] %2").arg(f, c == columns.end() ? QString() : c->type);
    }
    // A temp table lives as long as its connection, so one left from an earlier call would clash
    // with this table's columns.
    run.main.execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(kRows));
    run.main.execute(QStringLiteral("CREATE TEMP TABLE %1 (%2)").arg(kRows, defs.join(',')));
    dao::Recordset rs = run.file.openRecordset(QStringLiteral("SELECT * FROM [%1] ORDER BY rowid").arg(spec.table),
                                               dao::dbOpenSnapshot);
    std::vector<int> at;
    for (const QString& f : fields) at.push_back(rs.fieldIndex(f));
    // The bare name reaches the temp table because SQLite searches temp before main.
    dao::BatchWrite rows(run.main, dao::BatchWrite::Insert, QStringLiteral("导入_文件行"), fields);
    run.proc->start(total, spec.caption);
    int i = 0;
    for (; !rs.eof(); rs.moveNext()) {
        run.proc->step(++i);
        rows.add(rs, at);
    }
    rows.flush();
}

// 文件的字段够按键对齐：键都在，文件没带的字段没有缺省值
bool keyedFieldsFit(const Keyed& spec, const QStringList& fields, const std::vector<Column>& columns)
{
    for (const QString& k : spec.key)
        if (!fields.contains(k, Qt::CaseInsensitive)) return false;
    // A plain insert would fill in the default for a field the file lacks, whereas key matching
    // writes Null there, so the two routes would give different rows.
    for (const Column& c : columns)
        if (c.hasDefault && !fields.contains(c.name, Qt::CaseInsensitive)) return false;
    return true;
}

// 文件的键不空不重（不分大小写）
bool fileKeysUnique(Run& run, const Keyed& spec)
{
    QStringList nulls, groups;
    for (const QString& k : spec.key) {
        nulls << QStringLiteral("[%1] IS NULL").arg(k);
        groups << QStringLiteral("[%1] COLLATE NOCASE").arg(k);
    }
    // NOCASE grouping makes "a1" and "A1" one group of two, which counts as a duplicate.
    const QString sql = QStringLiteral("SELECT EXISTS(SELECT 1 FROM %1 WHERE %2) OR EXISTS(SELECT 1 FROM %1 GROUP BY %3 "
                                       "HAVING count(*)>1)")
                            .arg(kRows, nulls.join(QStringLiteral(" OR ")), groups.join(','));
    return !run.main.scalar(sql).toBool();
}

// 没有可留的行：主库表里没有一行的第一个键（不分大小写）落在文件这个键最小与最大的之间（空表也是）。按键对齐
// 这时也是清空后按文件次序复制，直接复制省了临时表。只在主库这一列是 TEXT、文件里都是文字或 Null 时这样判断：
// 存进主库的就是文件里的值，范围不会因类型转换而偏。两端按字节取出、绑定（不经 QString：它会去掉开头的 U+FEFF、
// 换掉不合 UTF-8 的字节），在主库里再当文字比，与复制进去的行一字不差
bool nothingToKeep(Run& run, const Keyed& spec, const std::vector<Column>& columns)
{
    const QString& key = spec.key.first();
    auto c = std::find_if(columns.begin(), columns.end(),
                          [&](const Column& col) { return col.name.compare(key, Qt::CaseInsensitive) == 0; });
    if (c == columns.end() || c->type.compare(QLatin1String("TEXT"), Qt::CaseInsensitive) != 0) return false;
    dao::Recordset range = run.file.openRecordset(
        QStringLiteral("SELECT CAST(min([%1] COLLATE NOCASE) AS BLOB),CAST(max([%1] COLLATE NOCASE) AS BLOB),"
                       "count(*) FILTER (WHERE typeof([%1]) NOT IN ('text','null')) FROM [%2]")
            .arg(key, spec.table),
        dao::dbOpenSnapshot);
    if (range.field(2).toLong() > 0) return false;
    if (range.field(0).isNull()) return true;       // 键全是 Null：按键对齐不了，照旧复制
    // With file keys from B1 to B5 and main keys from A1 to A9 no row lies in between, so no key
    // can match. A main key inside the range need not equal a file key; it merely sends the table
    // down the matching route. The first key alone is enough, as a match needs the whole key.
    return !run.main
                .scalar(QStringLiteral("SELECT EXISTS(SELECT 1 FROM [%1] WHERE [%2] COLLATE NOCASE "
                                       "BETWEEN CAST(? AS TEXT) AND CAST(? AS TEXT))")
                            .arg(spec.table, key),
                        {range.field(0), range.field(1)})
                .toBool();
}

} // namespace

void syncTable(Run& run, const Keyed& spec)
{
    const QString& table = spec.table;
    const int total = int(run.file.scalar(QStringLiteral("SELECT count(*) FROM [%1]").arg(table)).toLong());
    // A file without rows leaves the main table as it is instead of emptying it.
    if (total == 0) return;
    const QStringList fields = copiedFields(run, table, IdRule::AnyCaseId);
    const std::vector<Column> columns = mainColumns(run, table);
    const CopySpec replaced{table, spec.caption, IdRule::AnyCaseId, QStringLiteral("DELETE FROM [%1]").arg(table)};
    // 按键对齐赢不了时（没有可留的行、文件的字段不够）直接复制：结果相同
    if (fields.isEmpty() || !keyedFieldsFit(spec, fields, columns) || nothingToKeep(run, spec, columns)) {
        copyTable(run, replaced);
        return;
    }
    loadRows(run, spec, fields, columns, total);
    QStringList fromRows;
    for (const QString& f : fields) fromRows << QStringLiteral("t.[%1]").arg(f);
    const QString matched = QStringLiteral("FROM %1 t JOIN [%2] m ON %3").arg(kRows, table, sameKey(spec.key));
    bool keyed = fileKeysUnique(run, spec);
    qint64 kept = 0, all = 0;
    if (keyed) {
        dao::Recordset rs = run.main.openRecordset(
            QStringLiteral("SELECT count(*),count(DISTINCT t.rowid) %1").arg(matched), dao::dbOpenSnapshot);
        kept = rs.field(0).toLong();
        // kept counts joined pairs and the second column counts file rows, so a file key that
        // meets two main rows gives 2 against 1 and turns matching off.
        keyed = kept == rs.field(1).toLong();       // 主库里一个键只一行
        all = run.main.scalar(QStringLiteral("SELECT count(*) FROM [%1]").arg(table)).toLong();
    }
    if (!keyed) {
        run.main.execute(QStringLiteral("DROP TABLE %1").arg(kRows));
        copyTable(run, replaced);
        return;
    }
    // With 100 main rows and 40 kept, 60 > 40 clears the table, and the INSERT below then adds
    // every file row; with 50 kept, 50 > 50 is false and rows are changed in place.
    if (all - kept > kept) {
        run.main.execute(replaced.mainDelete);
    } else {
        QStringList sets, same;
        for (const Column& c : columns) {
            if (fields.contains(c.name, Qt::CaseInsensitive)) {
                sets << QStringLiteral("[%1]=t.[%1]").arg(c.name);
                // IS treats two Nulls as equal where = would yield Null, and COLLATE BINARY lets a
                // change from "ab" to "AB" count as a difference even in a case-insensitive
                // column.
                same << QStringLiteral("m.[%1] IS t.[%1] COLLATE BINARY").arg(c.name);
            } else {
                // Gives the same result as a fresh insert that omits the field, since
                // keyedFieldsFit has ruled out defaults.
                sets << QStringLiteral("[%1]=NULL").arg(c.name);
                same << QStringLiteral("m.[%1] IS NULL").arg(c.name);
            }
        }
        // The NOT (...) part leaves out rows that already equal the file's, so they are not
        // written at all.
        run.main.execute(QStringLiteral("UPDATE [%1] AS m SET %2 FROM %3 t WHERE %4 AND NOT (%5)")
                             .arg(table, sets.join(','), kRows, sameKey(spec.key), same.join(QStringLiteral(" AND "))));
        // The update can alter a key only in letter case, so the case-insensitive join still finds
        // the same rows here.
        if (all > kept)
            run.main.execute(
                QStringLiteral("DELETE FROM [%1] WHERE rowid NOT IN (SELECT m.rowid %2)").arg(table, matched));
    }
    // Rows updated above or kept unchanged find their match and are skipped; the others go in by
    // temp rowid, which is the file's order.
    run.main.execute(QStringLiteral("INSERT INTO [%1] (%2) SELECT %3 FROM %4 t WHERE NOT EXISTS (SELECT 1 FROM [%1] m "
                                    "WHERE %5) ORDER BY t.rowid")
                         .arg(table, bracketed(fields), fromRows.join(','), kRows, sameKey(spec.key)));
    run.main.execute(QStringLiteral("DROP TABLE %1").arg(kRows));
    // Part of the import's transaction, so a rollback puts these rows back in the file.
    run.file.execute(QStringLiteral("DELETE FROM [%1]").arg(table));
}

} // namespace imp
