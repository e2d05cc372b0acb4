/*
 * Copies the rows of the main database into a basic data file that already has its tables. The
 * tables go one after another inside one guarded write: rows are read from a snapshot and inserted
 * by parameter, without id and the fields that basicDataExcluded names.
 */
#include "exchange/basicdata.h"
#include "data/db.h"
#include "data/settings_htxtsz.h"
#include "dialogs/proc_loader.h"
#include "exchange/formats.h"
#include "exchange/templates.h"
#include "platform/ui/prompt.h"

namespace {

QString sourceOf(const QString& table)
{
    // SQL's <> is not true for NULL, so rows with a NULL [项目] are left out too.
    if (table == QStringLiteral("类别"))
        return QStringLiteral("SELECT * FROM [类别] WHERE [项目]<>'会计科目' AND [项目]<>'往来单位' ORDER BY [id]");
    return QStringLiteral("SELECT * FROM [%1] ORDER BY rowid").arg(table);
}

void copyTable(dao::Database& mainDb, dao::Database& file, const QString& table)
{
    dao::Recordset rs = mainDb.openRecordset(sourceOf(table), dao::dbOpenSnapshot);
    if (rs.eof()) return;
    const QStringList excluded = exchange::basicDataExcluded(table);
    QStringList fields;
    QList<int> columns;
    for (int i = 0; i < rs.fieldCount(); ++i) {
        const QString name = rs.fieldName(i);
        if (name.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0 || excluded.contains(name)) continue;
        fields << name;
        columns << i;
    }
    // fields and values grow in the same order, so an index in one fits the other; -1 means there
    // is no number to replace.
    const int softwareNo = table == QStringLiteral("系统设置") ? int(fields.indexOf(QStringLiteral("软件编号"))) : -1;
    const QString sql = exchange::insertSql(table, fields);
    dialogs::proc_rows(rs, {}, [&](int) {
        dao::Params values;
        for (int c : columns) values.push_back(rs.field(c));
        // The row carries the current g_rj_bh, whatever number the main database has stored.
        if (softwareNo >= 0) values[softwareNo] = g_rj_bh;
        file.execute(sql, values);
    });
}

} // namespace

bool make_qt_jcsj(const QString& path, const QString& gh)
{
    Q_UNUSED(gh);
    const bool ok = dao::guarded(dao::Writes, [&] {
        dao::Database file = exchange::openChecked(exchange::FileKind::BasicData, path);
        dao::Database mainDb = openMain();
        for (const QString& table : exchange::basicDataTables()) copyTable(mainDb, file, table);
    });
    if (ok) ui::msgbox(QStringLiteral("生成数据操作成功！"), ui::vbOKOnly, QStringLiteral("提示"));
    return ok;
}
