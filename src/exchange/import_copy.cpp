/*
 * Moves rows from the file's tables into the main database tables of the same name, and turns raw
 * cell values into amounts, document numbers and dates, throwing an error that names table, field
 * and value when one does not fit. copyTable drives a section: it checks the fields, inserts in
 * batches, passes each row to the section's callback and finally empties the file table. Callbacks
 * read values through the helpers here and queue stock rows with addMovement, in a batch that
 * lives in Run until flushMovements writes it out. Run also carries the date cache and the sets of
 * logged document numbers from one section to the next.
 */
#include "exchange/import_copy.h"
#include "dialogs/proc_loader.h"
#include "platform/dao/batch.h"
#include <cmath>

namespace imp {

namespace {

constexpr int kTypeMismatch = 13;
constexpr double kMoneyLimit = 922337203685477.0;   // 货币类型的范围

[[noreturn]] void badValue(const QString& table, const QString& field, const dao::Value& v, const QString& why)
{
    QString shown = v.toString();
    if (shown.size() > 40) shown = shown.left(40) + QStringLiteral("…");
    throw dao::DaoError(kTypeMismatch, QStringLiteral("类型不符：表 [%1] 字段 [%2] 的值 '%3' %4")
                                          .arg(table, field, shown, why));
}

// 主库 [更改导入日期] 里 table 已记着的单据号：每次导入每张表只读一遍（表上没有索引，逐行查是平方的）
QSet<int>& loggedDocuments(Run& run, const QString& table)
{
    // logClosedMonth adds the numbers it logs to this same set, so the cached copy stays in step
    // with the table. The reference points into run.closedLogged and is kept only while one table
    // is handled.
    auto it = run.closedLogged.find(table);
    if (it != run.closedLogged.end()) return *it;
    QSet<int>& numbers = run.closedLogged[table];
    dao::Recordset rs = run.main.openRecordset(
        QStringLiteral("SELECT [单据号] FROM [更改导入日期] WHERE [表名]=? AND [单据号] IS NOT NULL"), dao::dbOpenSnapshot, {table});
    for (; !rs.eof(); rs.moveNext()) numbers.insert(int(rs.field(0).toLong()));
    return numbers;
}

} // namespace

// An empty list gives an empty string, which cannot serve as a column list; insertRow therefore
// treats that case separately.
QString bracketed(const QStringList& fields)
{
    QStringList out;
    for (const QString& f : fields) out << '[' + f + ']';
    return out.join(',');
}

QStringList copiedFields(Run& run, const QString& table, IdRule rule)
{
    const QStringList mainFields = run.main.fieldNames(table);
    if (mainFields.isEmpty())
        throw dao::DaoError(dao::err::TableNotFound, QStringLiteral("主数据库没有表 [%1]。").arg(table));
    QStringList out;
    for (const QString& f : run.file.fieldNames(table)) {
        // A file column spelled "ID" is copied under ExactId but skipped under AnyCaseId; "id" is
        // skipped under both.
        if (rule == IdRule::ExactId ? f == QLatin1String("id") : f.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
            continue;
        auto it = std::find_if(mainFields.begin(), mainFields.end(),
                               [&](const QString& m) { return m.compare(f, Qt::CaseInsensitive) == 0; });
        if (it == mainFields.end())
            throw dao::DaoError(dao::err::FieldNotFound,
                                QStringLiteral("文件的表 [%1] 有主数据库没有的字段 [%2]。").arg(table, f));
        out << f;       // 与主库的写法只差大小写
    }
    return out;
}

// The count ignores spec.filter. With 10 rows of which 4 match, the progress total is 10, 4 rows
// are copied, all 10 are deleted from the file and 10 is returned.
int copyTable(Run& run, const CopySpec& spec, const std::function<void(const dao::Recordset&)>& perRow,
              const std::function<void()>& after)
{
    const QString where = spec.filter.isEmpty() ? QString() : QStringLiteral(" WHERE ") + spec.filter;
    const int total = int(run.file.scalar(QStringLiteral("SELECT count(*) FROM [%1]").arg(spec.table)).toLong());
    // Leaving here also skips mainDelete and after, so an empty file table does not wipe what the
    // main table holds.
    if (total == 0) return 0;
    // The field check comes before mainDelete, so an unknown field throws while the main rows are
    // still there.
    const QStringList fields = copiedFields(run, spec.table, spec.id);
    if (!spec.mainDelete.isEmpty()) run.main.execute(spec.mainDelete);
    dao::Recordset rs = run.file.openRecordset(
        QStringLiteral("SELECT * FROM [%1]%2 ORDER BY %3").arg(spec.table, where, spec.order), dao::dbOpenSnapshot);
    std::vector<int> columns;
    // Batch values go by position, so columns must keep the same order as fields.
    for (const QString& f : fields) columns.push_back(rs.fieldIndex(f));
    dao::BatchWrite rows(run.main, dao::BatchWrite::Insert, spec.table, fields);
    run.proc->start(total, spec.caption);
    int i = 0;
    for (; !rs.eof(); rs.moveNext()) {
        run.proc->step(++i);
        // A table with nothing but a skipped id column inserts no rows, yet perRow still sees each
        // one.
        if (!fields.isEmpty()) rows.add(rs, columns);
        if (perRow) perRow(rs);
    }
    rs.close();
    // Writes the last partial batch. It has to precede after, which may count on the complete
    // table, and the DELETE, so that a failed write throws while the file rows still exist.
    rows.flush();
    if (after) after();
    run.file.execute(QStringLiteral("DELETE FROM [%1]").arg(spec.table));
    return total;
}

// Must run before copyTable, which empties the table read here. With a cutoff of 1 March, a row
// from 29 February 23:50 is logged and one from 1 March is not. A date SQLite cannot read compares
// as Null and is left out.
void logClosedMonth(Run& run, const QString& table, const QString& dateField, const QString& numberField,
                    bool oncePerDocument)
{
    if (!run.cutoff) return;
    dao::Recordset rs = run.file.openRecordset(
        QStringLiteral("SELECT [%1],[%2] FROM [%3] WHERE date([%2])<? ORDER BY rowid").arg(numberField, dateField, table),
        dao::dbOpenSnapshot, {run.cutoff->toString(Qt::ISODate)});
    if (rs.eof()) return;
    QSet<int>* logged = oncePerDocument ? &loggedDocuments(run, table) : nullptr;
    const QString insert = QStringLiteral("INSERT INTO [更改导入日期] ([表名],[单据号],[时间]) VALUES (?,?,?)");
    for (; !rs.eof(); rs.moveNext()) {
        const int number = docNumber(rs, table, numberField);
        if (logged && logged->contains(number)) continue;
        run.closedMonthDocs += run.main.execute(insert, {table, number, rs.field(1)});
        if (logged) logged->insert(number);
    }
}

Money money(const dao::Recordset& rs, const QString& table, const QString& field)
{
    return money(rs.field(field), table, field);
}

// The double serves only to check the range when the value is an integer or text; the result is
// then built from the integer or the text itself, so "0.1" does not pass through binary rounding.
// Empty text and "1,000" are not numbers here and throw.
Money money(const dao::Value& v, const QString& table, const QString& field)
{
    if (v.isNull()) return {};
    double d = 0;
    if (v.isInt() || v.isDouble()) {
        d = v.toDouble();
    } else {
        bool ok = false;
        d = v.toString().trimmed().toDouble(&ok);
        if (!ok) badValue(table, field, v, QStringLiteral("不是数。"));
    }
    // Text such as "inf" or "nan" parses without error, so finiteness needs its own test.
    if (!std::isfinite(d) || std::fabs(d) >= kMoneyLimit) badValue(table, field, v, QStringLiteral("超出金额的范围。"));
    if (v.isInt()) return Money::fromInt(v.toLong());
    return v.isText() ? Money::fromString(v.toString().trimmed()) : Money::fromDouble(d);
}

int docNumber(const dao::Recordset& rs, const QString& table, const QString& field)
{
    return docNumber(rs.field(field), table, field);
}

// Accepts 12, " 12 " and 12.0, all giving 12, and rejects 12.5, Null and whatever does not fit in
// 32 bits.
int docNumber(const dao::Value& v, const QString& table, const QString& field)
{
    if (v.isNull()) badValue(table, field, v, QStringLiteral("是空的，须有单据号。"));
    bool ok = v.isInt();
    qint64 n = v.toLong();
    if (!ok && v.isText()) n = v.toString().trimmed().toLongLong(&ok);
    if (!ok && v.isDouble()) ok = v.toDouble() == std::floor(v.toDouble()) && std::fabs(v.toDouble()) < 2147483648.0;
    if (!ok || n < INT32_MIN || n > INT32_MAX) badValue(table, field, v, QStringLiteral("不是单据号。"));
    return int(n);
}

const Date& dateOf(Run& run, const dao::Recordset& rs, const QString& table, const QString& field)
{
    return dateOf(run, rs.field(field), table, field);
}

const Date& dateOf(Run& run, const dao::Value& v, const QString& table, const QString& field)
{
    const QString key = v.isText() ? v.toString() : QString();
    // Compares buffer address and length, not characters. lastDateText keeps its buffer alive, so
    // an equal address means the same text; a miss merely falls through to the lookup by content.
    if (run.lastDate && v.isText() && key.constData() == run.lastDateText.constData() && key.size() == run.lastDateText.size())
        return *run.lastDate;
    auto it = run.dates.constFind(key);
    if (it == run.dates.constEnd()) {
        const QDateTime d = v.isText() ? dao::Value::parseDate(key) : QDateTime();
        if (!d.isValid()) badValue(table, field, v, QStringLiteral("不是日期。"));
        it = run.dates.insert(key, {d, dao::Value(d)});
    }
    run.lastDateText = key;
    // Set again after each insertion, because growing the cache may move its entries. Callers take
    // the member they need at once and do not hold the reference.
    run.lastDate = &*it;
    return *it;
}

QString text(const dao::Recordset& rs, const QString& field)
{
    return rs.field(field).toString();
}

void addMovement(Run& run, const Movement& m)
{
    static const QString transfer = QStringLiteral("转仓");
    if (!run.movements) {
        static const QStringList fields{QStringLiteral("商品编号"), QStringLiteral("数量"), QStringLiteral("仓库"),
                                        QStringLiteral("日期"),     QStringLiteral("金额"), QStringLiteral("业务"),
                                        QStringLiteral("单据编号"), QStringLiteral("实际金额")};
        // The batch is created on the first movement. Its field list and the values passed to add
        // below must stay in the same order.
        run.movements =
            std::make_unique<dao::BatchWrite>(run.main, dao::BatchWrite::Insert, QStringLiteral("库存动态表"), fields);
    }
    run.movements->add({m.spbh, m.sl, m.ck, m.rq, m.je, m.yw, m.djbh, m.sjje});
    if (run.stockChanges && m.yw != transfer) run.stockChanges->add(m.spbh, m.ck, m.sl);
}

void flushMovements(Run& run)
{
    if (run.movements) run.movements->flush();
}

// These rows bypass addMovement, so they do not count towards stockChanges. The queue is not
// flushed here either: flushMovements has to come first for the file's own rows to land last.
void copyJournal(Run& run)
{
    copyTable(run, {QStringLiteral("库存动态表"), QStringLiteral("库存动态")});
}

} // namespace imp
