/*
 * Decides whether a front-end data file has already been imported, from its digest, its own import
 * notes and its documents, and words the message for a repeat.
 */
#include "exchange/dupcheck.h"
#include "data/db.h"
#include "exchange/formats.h"
#include "exchange/imported_files.h"
#include "platform/ui/prompt.h"
#include <QDir>

namespace {

struct NumberedTable {
    const char* table;
    const char* number;
};

const NumberedTable kTested[] = {
    {"零售记录", "单据编号"}, {"出入金记录", "单据编号"}, {"转仓单", "转仓单编号"},
    {"盘点记录表", "盘点编号"}, {"进货总表", "进货单编号"}, {"批发总表", "批发单编号"},
};

bool documentsImported(dao::Database& file, dao::Database& main)
{
    // For example, if the file's first 零售记录 row has number 1001 and the main database holds 1001,
    // the whole file counts as imported.
    for (const NumberedTable& t : kTested) {
        const QString table = QString::fromUtf8(t.table), number = QString::fromUtf8(t.number);
        // 第一行按存放次序，不排序、不筛选
        dao::Recordset first = file.openRecordset(
            QStringLiteral("SELECT [%1] FROM [%2] ORDER BY rowid LIMIT 1").arg(number, table), dao::dbOpenSnapshot);
        // An empty table proves nothing either way, so the next one decides.
        if (first.eof()) continue;
        const dao::Value n = first.field(0);
        if (n.isNull())
            throw dao::DaoError(94, QStringLiteral("无效使用 Null：[%1] 第一行没有 [%2]，查不出是否导入过。").arg(table, number));
        const dao::Value found =
            main.scalar(QStringLiteral("SELECT 1 FROM [%1] WHERE [%2]=? LIMIT 1").arg(table, number), {n});
        // The query selects the constant 1, so Null here can only mean that no row matched.
        if (!found.isNull()) return true;
    }
    return false;
}

} // namespace

bool qtsj_imported(dao::Database& file, dao::Database& main, const QByteArray& arrived)
{
    // The documents come last: their test can throw on a Null number, and is reached only when
    // both other tests find nothing.
    return imp::isImported(main, arrived) || imp::carriesImported(file, main) || documentsImported(file, main);
}

bool check_qtsj_cf(const QString& path, const QByteArray& arrived)
{
    dao::CallContext noRetry(false);
    dao::Database file = exchange::openChecked(exchange::FileKind::FrontEnd, path);
    dao::Database mainDb = openMain();
    return qtsj_imported(file, mainDb, arrived);
}

void show_qtsj_imported(const QString& path)
{
    ui::msgbox(QStringLiteral("导入文件:") + QDir::toNativeSeparators(path)
                   + QStringLiteral(" 已导入过,请检查是否是重复的导入.") + '\r' + QStringLiteral("系统将不导入此文件."),
               ui::vbOKOnly);
}
