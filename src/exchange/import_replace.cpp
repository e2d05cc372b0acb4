/*
 * Replaces tables of the main database with the rows of the import file, driven by two lists that
 * are worked through in order. replace picks the way for each entry: alignment by key where a key
 * is given, otherwise a copy with or without emptying the table first. Categories and system
 * settings have rules of their own and do not go through the lists.
 */
#include "exchange/import_replace.h"
#include "exchange/import_copy.h"
#include "exchange/import_sync.h"
#include "dialogs/proc_loader.h"

namespace imp {

namespace {

// emptied has no effect on an entry with a key, because replace returns after syncTable before
// reading it.
struct Replaced {
    const char* table;
    const char* caption;
    bool emptied;           // 复制前清空主库的表
    QStringList key = {};   // 有唯一键的表按键对齐（syncTable），只动不同的行
};

// 次序即导入的次序
const Replaced kMasters[] = {
    {"商品信息", "商品信息", true, kGoodsKey},
    {"商品数量", "商品数量", true, kGoodsKey},
    {"kv仓库", "仓库", true, kGoodsWarehouseKey},
    {"业务员信息", "业务员信息", true}, {"货架号信息", "货架号信息", true}, {"仓库信息", "仓库信息", true},
};

const Replaced kSecondary[] = {
    {"借进出单", "借进出单", true},         {"获赠赠送单", "获赠赠送单", true},
    {"存货调价单", "存货调价单", false},    {"kv进货单价", "进货价格", true},
    {"kv批发单价", "批发价格", true},       {"客户历史价格", "客户历史价格", true},
    {"供应商历史价格", "供应商历史价格", true}, {"组装信息表", "组装信息", true},
    {"配套销售商品信息", "配套销售商品信息", true},
};

// 后台自己维护的四棵树
const QString kOwnTrees = QStringLiteral("('费用支出','其它收入','会计科目','往来单位')");

void replace(Run& run, const Replaced& r)
{
    const QString table = QString::fromUtf8(r.table);
    if (!r.key.isEmpty()) {
        syncTable(run, {table, QString::fromUtf8(r.caption), r.key});
        return;
    }
    CopySpec spec{table, QString::fromUtf8(r.caption), IdRule::AnyCaseId};
    if (r.emptied) spec.mainDelete = QStringLiteral("DELETE FROM [%1]").arg(table);
    copyTable(run, spec);
}

} // namespace

void import_spxx(Run& run)
{
    for (const Replaced& r : kMasters) replace(run, r);
}

void import_lb(Run& run)
{
    CopySpec spec{QStringLiteral("类别"), QStringLiteral("类别"), IdRule::AnyCaseId};
    spec.mainDelete = QStringLiteral("DELETE FROM [类别] WHERE [项目] NOT IN ") + kOwnTrees;
    spec.order = QStringLiteral("[id]");
    // The coalesce lets file rows without a 项目 through: NULL NOT IN (...) is NULL in SQL, and the
    // filter would drop them.
    spec.filter = QStringLiteral("coalesce([项目],'') NOT IN ") + kOwnTrees;
    copyTable(run, spec);
}

void import_secondary(Run& run)
{
    for (const Replaced& r : kSecondary) replace(run, r);
}

void import_xtsz(Run& run)
{
    const QString table = QStringLiteral("系统设置");
    dao::Recordset rs = run.file.openRecordset(QStringLiteral("SELECT * FROM [系统设置] ORDER BY rowid"), dao::dbOpenSnapshot);
    if (rs.eof()) return;
    const QStringList fields = copiedFields(run, table, IdRule::AnyCaseId);
    // The row with the lowest rowid is the one rewritten. An empty main table gives NULL here, and
    // the section fails instead of inserting a row.
    const dao::Value first = run.main.scalar(QStringLiteral("SELECT min(rowid) FROM [系统设置]"));
    if (first.isNull())
        throw dao::DaoError(dao::err::NoCurrentRow, QStringLiteral("主数据库的 [系统设置] 没有行。"));
    run.proc->start(int(run.file.scalar(QStringLiteral("SELECT count(*) FROM [系统设置]")).toLong()),
                    QStringLiteral("系统信息"));
    run.proc->step(1);
    if (!fields.isEmpty()) {
        QStringList sets;
        dao::Params values;
        for (const QString& f : fields) {
            sets << '[' + f + "]=?";
            values.push_back(rs.field(f));
        }
        // The rowid goes in last, to match the final placeholder after those of the SET list.
        values.push_back(first);
        run.main.execute(QStringLiteral("UPDATE [系统设置] SET %1 WHERE rowid=?").arg(sets.join(',')), values);
    }
    rs.close();
    // Only the first file row has been used; any further rows are deleted unread.
    run.file.execute(QStringLiteral("DELETE FROM [系统设置]"));
}

void import_kcdt(Run& run) { copyJournal(run); }

} // namespace imp
