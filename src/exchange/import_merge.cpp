/*
 * Merges the file's customers, suppliers and bank accounts into the main rows with the same code
 * or name, ignoring case, and adds the sums that the document sections left in Run. Running
 * balances change only by these increments and are not copied from the file, so those sections
 * must have run before. A second pass covers partners and accounts that documents used but the
 * file does not list, with a set of applied keys preventing double additions. Main partners absent
 * from a non-empty file list are then deleted, or marked unused if something still refers to them.
 */
#include "exchange/import_merge.h"
#include "data/settings_xtxx.h"
#include "dialogs/proc_loader.h"
#include "exchange/import_copy.h"
#include <QSet>

namespace imp {

namespace {

// Works on its own copy of the list, so mergePartners can derive several field lists from the same
// one.
QStringList without(QStringList fields, const QStringList& held)
{
    fields.removeIf([&](const QString& f) { return held.contains(f, Qt::CaseInsensitive); });
    return fields;
}

// A kept name that the file lacks is not added, so the result still holds only columns the file
// really has.
QStringList only(QStringList fields, const QStringList& kept)
{
    fields.removeIf([&](const QString& f) { return !kept.contains(f, Qt::CaseInsensitive); });
    return fields;
}

dao::Params valuesOf(const dao::Recordset& rs, const QStringList& fields)
{
    dao::Params p;
    // One place more than the fields, for the rowid that updateRow appends.
    p.reserve(fields.size() + 1);
    for (const QString& f : fields) p.push_back(rs.field(f));
    return p;
}

// 文件行 rs 的 fields 加到主库 table；返回新行的 rowid
int64_t insertRow(Run& run, const QString& table, const QStringList& fields, dao::Params values)
{
    QStringList marks;
    for (int i = 0; i < fields.size(); ++i) marks << QStringLiteral("?");
    // SQL does not accept an empty column list, so a row without fields needs this form.
    if (fields.isEmpty())
        run.main.execute(QStringLiteral("INSERT INTO [%1] DEFAULT VALUES").arg(table));
    else
        run.main.execute(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)").arg(table, bracketed(fields), marks.join(',')),
                         values);
    // Refers to the latest insert on the connection, so it has to be read before another one runs.
    return run.main.lastInsertId();
}

// 按 rowid 改一行，内容（存进去的值，文字分大小写）已是这样时不写
void updateRow(Run& run, const QString& table, const QStringList& fields, dao::Params values, int64_t rowid)
{
    if (fields.isEmpty()) return;
    QStringList sets, same;
    for (int i = 0; i < fields.size(); ++i) {
        // Numbered parameters let one bound value serve both SET and the comparison. For fields a
        // and b: SET [a]=?1,[b]=?2 WHERE rowid=?3 AND NOT ([a] IS ?1 ... AND [b] IS ?2 ...).
        sets << QStringLiteral("[%1]=?%2").arg(fields[i]).arg(i + 1);
        // IS treats two Nulls as equal, whereas = would make the whole condition Null and suppress
        // the update. BINARY makes a change of letter case count as a change.
        same << QStringLiteral("[%1] IS ?%2 COLLATE BINARY").arg(fields[i]).arg(i + 1);
    }
    values.push_back(dao::Value(static_cast<long long>(rowid)));
    run.main.execute(QStringLiteral("UPDATE [%1] SET %2 WHERE rowid=?%3 AND NOT (%4)")
                         .arg(table, sets.join(','), QString::number(fields.size() + 1), same.join(QStringLiteral(" AND "))),
                     values);
}

// 主库里名称或编号相同（不分大小写）的第一行；没有时 0
int64_t findRow(Run& run, const QString& table, const QString& key, const QString& value)
{
    return run.main.scalar(QStringLiteral("SELECT rowid FROM [%1] WHERE [%2]=? COLLATE NOCASE ORDER BY rowid LIMIT 1")
                               .arg(table, key),
                           {value})
        .toLong();
}

struct Partners {
    const char* table;
    const char* code;
    const char* name;
    const char* received;       // 总收款 / 总付款
    const char* opening;        // 期初应收款 / 期初应付款
    const char* caption;
    const char* documents;      // 批发总表 / 进货总表
    const char* unitType;
    AmountList Run::*sums;
};

// The last value names the sum list that importHeaders filled for the same kind of partner.
const Partners kMergeCustomers{"客户信息", "客户编号", "客户", "总收款", "期初应收款", "客户信息", "批发总表", "客户",
                               &Run::customers};
const Partners kMergeSuppliers{"供应商信息", "供应商编号", "供应商", "总付款", "期初应付款", "供应商信息", "进货总表",
                               "供应商", &Run::suppliers};

QString u8(const char* s) { return QString::fromUtf8(s); }

// 主库行 p 的单位还被别的数据用着（单据、收付款、去零）或它有余额：不能删。编号为 Null 的行按空编号查
QString referenced(const Partners& p)
{
    // Refers to the alias p, so the returned condition fits only a statement that names the
    // partner table p.
    const QString code = QStringLiteral("coalesce(p.[%1],'') COLLATE NOCASE").arg(u8(p.code));
    // Contains three unnumbered parameters, each to be bound to the unit type. Without coalesce a
    // Null balance would make the condition Null, NOT of it would be Null too, and an unused
    // partner would not be deleted.
    return QStringLiteral("(EXISTS(SELECT 1 FROM [%1] d WHERE d.[%2]=%3)"
                          " OR EXISTS(SELECT 1 FROM [收款单] d WHERE d.[单位编号]=%3 AND d.[单位类型]=?)"
                          " OR EXISTS(SELECT 1 FROM [付款单] d WHERE d.[单位编号]=%3 AND d.[单位类型]=?)"
                          " OR EXISTS(SELECT 1 FROM [去零记录] d WHERE d.[单位编号]=%3 AND d.[单位类型]=?)"
                          " OR coalesce(p.[总金额],0)<>0 OR coalesce(p.[%4],0)<>0 OR coalesce(p.[总去零金额],0)<>0"
                          " OR coalesce(p.[未分配款],0)<>0 OR coalesce(p.[%5],0)<>0)")
        .arg(u8(p.documents), u8(p.code), code, u8(p.received), u8(p.opening));
}

// 文件里没有的单位（rowid 不在 matched 里）：没人用着、没有余额的删掉，其余标为不用（已是不用的不动）
void dropOthers(Run& run, const Partners& p, const QSet<int64_t>& matched)
{
    QStringList ids;
    ids.reserve(matched.size());
    for (int64_t id : matched) ids << QString::number(id);
    // The rowids travel as one bound JSON array such as [3,8], so their number is not held back by
    // the limit on SQL parameters.
    const QString json = '[' + ids.join(',') + ']', type = u8(p.unitType), table = u8(p.table);
    const QString others = QStringLiteral("p.rowid NOT IN (SELECT value FROM json_each(?))");
    // Runs before the update, which then only has to mark the rows that survived. The array is
    // bound first because its parameter comes first in the statement.
    run.main.execute(QStringLiteral("DELETE FROM [%1] AS p WHERE %2 AND NOT %3").arg(table, others, referenced(p)),
                     {json, type, type, type});
    // 留下的都是用着的
    run.main.execute(QStringLiteral("UPDATE [%1] AS p SET [使用]=0 WHERE %2 AND p.[使用] IS NOT 0").arg(table, others),
                     {json});
}

// Three steps in fixed order: merge the file rows, add the sums of partners the file does not
// list, then drop the rest. The sums are added even when the file has no partner rows.
void mergePartners(Run& run, const Partners& p)
{
    const QString table = u8(p.table), codeField = u8(p.code);
    const int total = int(run.file.scalar(QStringLiteral("SELECT count(*) FROM [%1]").arg(table)).toLong());
    const QStringList all = copiedFields(run, table, IdRule::AnyCaseId);
    // Balance columns that change only through apply; the file's values for them are left out of
    // both field lists.
    const QStringList running{QStringLiteral("总金额"), u8(p.received), QStringLiteral("总去零金额"),
                              QStringLiteral("未分配款")};
    // A new partner takes its opening balance from the file, whereas an existing one keeps its own
    // in either mode below.
    const QStringList forNew = without(all, running + QStringList{QStringLiteral("使用")});
    // With the setting at 1 an existing partner takes over the file's details; otherwise only its
    // code, in the file's spelling, and its category.
    const QStringList forFound = g_gx_khgysxx == 1
        ? without(all, running + QStringList{u8(p.opening), QStringLiteral("使用")})
        : only(all, {codeField, QStringLiteral("类别")});
    const QString addSums = QStringLiteral("UPDATE [%1] SET [总金额]=coalesce([总金额],0)+?, [%2]=coalesce([%2],0)+?,"
                                           " [总去零金额]=coalesce([总去零金额],0)+?, [使用]=1 WHERE rowid=?")
                                .arg(table, u8(p.received));
    const AmountList& sums = run.*p.sums;
    QSet<int64_t> matched;
    QSet<QString> applied;          // 已加过金额的编号（大写）
    // Total 100, rounding 1 and paid 60 add 100 to 总金额, 60 to the received or paid column and 1 to
    // 总去零金额. Without a sum it adds zeros, which still turns Null balances into 0 and sets 使用 to 1.
    auto apply = [&](const QString& code, int64_t rowid) {
        if (applied.contains(code.toUpper())) return;
        applied.insert(code.toUpper());
        const AmountList::Entry* e = sums.find(code);
        // 合计金额、去零、已收付款 → 总金额、总去零金额、总收付款
        const Money a0 = e ? e->a[0] : Money(), a1 = e ? e->a[1] : Money(), a2 = e ? e->a[2] : Money();
        run.main.execute(addSums, {a0, a2, a1, static_cast<long long>(rowid)});
    };

    if (total > 0) {
    dao::Recordset rs = run.file.openRecordset(QStringLiteral("SELECT * FROM [%1] ORDER BY rowid").arg(table),
                                               dao::dbOpenSnapshot);
    run.proc->start(total, u8(p.caption));
    int i = 0;
    for (; !rs.eof(); rs.moveNext()) {
        run.proc->step(++i);
        const QString code = text(rs, codeField);
        // Looks in the main table each time, so a second file row with the same code finds the row
        // just inserted and updates it.
        int64_t rowid = findRow(run, table, codeField, code);
        if (rowid == 0) {
            rowid = insertRow(run, table, forNew, valuesOf(rs, forNew));
            // The insert left these columns out, so they start from a definite 0 before apply adds
            // to them.
            run.main.execute(QStringLiteral("UPDATE [%1] SET [总金额]=0,[%2]=0,[总去零金额]=0,[未分配款]=0,[使用]=1"
                                            " WHERE rowid=?").arg(table, u8(p.received)),
                             {static_cast<long long>(rowid)});
        } else {
            updateRow(run, table, forFound, valuesOf(rs, forFound), rowid);
        }
        matched.insert(rowid);
        apply(code, rowid);
    }
    }
    // 本次单据用到而文件里没有的单位：金额照样加上，主库没有时建一行
    for (const AmountList::Entry& e : sums.entries()) {
        if (applied.contains(e.key.toUpper())) continue;
        int64_t rowid = findRow(run, table, codeField, e.key);
        // With nothing but the code known, it also serves as the name.
        if (rowid == 0)
            rowid = insertRow(run, table, {codeField, u8(p.name), QStringLiteral("使用")}, {e.key, e.key, 1});
        matched.insert(rowid);
        apply(e.key, rowid);
    }
    // An empty file list says nothing about which partners are gone; going on would delete or
    // disable every partner not used by this import.
    if (total == 0) return;
    // Comes after the second pass, so that partners added there are in matched and are kept.
    dropOthers(run, p, matched);
    run.file.execute(QStringLiteral("DELETE FROM [%1]").arg(table));
}

} // namespace

// Unlike partners, accounts missing from the file are neither deleted nor marked, and none is
// created for a name that only documents mention.
void import_yhzh(Run& run)
{
    const QString table = QStringLiteral("银行帐户"), name = QStringLiteral("名称");
    const int total = int(run.file.scalar(QStringLiteral("SELECT count(*) FROM [银行帐户]")).toLong());
    QSet<QString> applied;
    if (total > 0) {
        // 余额只按增量动：文件里的 金额 不复制
        const QStringList fields = without(copiedFields(run, table, IdRule::AnyCaseId), {QStringLiteral("金额")});
        dao::Recordset rs = run.file.openRecordset(QStringLiteral("SELECT * FROM [银行帐户] ORDER BY rowid"), dao::dbOpenSnapshot);
        run.proc->start(total, table);
        int i = 0;
        for (; !rs.eof(); rs.moveNext()) {
            run.proc->step(++i);
            const QString account = text(rs, name);
            int64_t rowid = findRow(run, table, name, account);
            if (rowid == 0) {
                rowid = insertRow(run, table, fields, valuesOf(rs, fields));
                run.main.execute(QStringLiteral("UPDATE [银行帐户] SET [金额]=0 WHERE rowid=?"), {static_cast<long long>(rowid)});
            } else {
                updateRow(run, table, fields, valuesOf(rs, fields), rowid);
            }
            // A repeated name has already had its fields updated above; only the amount must not
            // be added again.
            if (applied.contains(account.toUpper())) continue;
            applied.insert(account.toUpper());
            if (const AmountList::Entry* e = run.banks.find(account))
                run.main.execute(QStringLiteral("UPDATE [银行帐户] SET [金额]=coalesce([金额],0)+? WHERE rowid=?"),
                                 {e->a[0], static_cast<long long>(rowid)});
        }
        rs.close();
        run.file.execute(QStringLiteral("DELETE FROM [银行帐户]"));
    }
    // 文件里没有、主库里有的帐户：本次的金额照样加上；两边都没有的帐户收付了钱：导入失败
    for (const AmountList::Entry& e : run.banks.entries()) {
        // Accounts whose receipts and payments cancel out, such as +100 and -100, need no update
        // and may therefore be unknown without failing the import.
        if (applied.contains(e.key.toUpper()) || e.a[0] == Money()) continue;
        const int64_t rowid = findRow(run, table, name, e.key);
        if (rowid == 0)
            throw dao::DaoError(dao::err::NoCurrentRow,
                                QStringLiteral("单据的收付款用到银行帐户“%1”，主数据库与文件里都没有这个帐户。").arg(e.key));
        run.main.execute(QStringLiteral("UPDATE [银行帐户] SET [金额]=coalesce([金额],0)+? WHERE rowid=?"),
                         {e.a[0], static_cast<long long>(rowid)});
    }
}

void import_khxx(Run& run) { mergePartners(run, kMergeCustomers); }
void import_gysxx(Run& run) { mergePartners(run, kMergeSuppliers); }

} // namespace imp
