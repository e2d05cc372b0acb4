#include "exchange/dupcheck.h"
#include "data/db.h"
#include "exchange/formats.h"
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

} // namespace

QtsjCheck check_qtsj_cf(const QString& path)
{
    dao::CallContext noRetry(false);
    try {
        dao::Database file = exchange::openChecked(exchange::FileKind::FrontEnd, path);
        dao::Database mainDb = openMain();
        for (const NumberedTable& t : kTested) {
            const QString table = QString::fromUtf8(t.table), number = QString::fromUtf8(t.number);
            // 第一行按存放次序，不排序、不筛选
            dao::Recordset first = file.openRecordset(
                QStringLiteral("SELECT [%1] FROM [%2] ORDER BY rowid LIMIT 1").arg(number, table), dao::dbOpenSnapshot);
            if (first.eof()) continue;
            const dao::Value found =
                mainDb.scalar(QStringLiteral("SELECT 1 FROM [%1] WHERE [%2]=? LIMIT 1").arg(table, number),
                              {first.field(0)});
            if (!found.isNull()) return QtsjImported;
        }
        return QtsjNew;
    } catch (const dao::DaoError& e) {
        ui::msgbox(dao::generalMessage(e), ui::vbCritical | ui::vbOKOnly, QStringLiteral("提示"));
        return QtsjFailed;
    }
}

void show_qtsj_imported(const QString& path)
{
    ui::msgbox(QStringLiteral("导入文件:") + QDir::toNativeSeparators(path)
                   + QStringLiteral(" 已导入过,请检查是否是重复的导入.") + '\r' + QStringLiteral("系统将不导入此文件."),
               ui::vbOKOnly);
}
