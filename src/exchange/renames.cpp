/*
 * Replays code changes recorded in a data file against the main database. Constant Step tables say
 * which fields of which tables hold a kind of code, and applyStep works through one of them: read
 * the changes, update the listed tables and the monthly ones, delete the records, commit. The
 * public functions differ only in the Step they pass. A new table that stores one of these codes
 * needs an entry in the matching Step, or its rows keep the old code.
 */
#include "exchange/renames.h"
#include "data/db.h"
#include <QRegularExpression>
#include <vector>

namespace {

// 一组表里的一个编号字段；partner 为真时只改 [单位类型] 为这一类的行
struct Group {
    const char* field;
    std::vector<const char*> tables;
    bool partner = false;
};

struct Step {
    const char* kind;               // 项目
    // Prefix 结存( and month 2024年03月 give the table 结存(2024年03月).
    const char* monthPrefix;        // 月结存表名的前缀，后接 "月份)"
    std::vector<Group> groups;      // 第一组之后接各结帐月的月结存表
};

// A table with the code in two fields appears in two groups, as 组装信息表 does, because a group yields
// updates of a single field.
const Step kProducts{"商品", "结存(",
    {{"商品编号", {"kv仓库", "kv进货单价", "kv批发单价", "进货明细表", "库存动态表", "零售记录", "盘点记录表",
                   "批发明细表", "商品数量", "商品信息", "业务员商品记录", "转仓单", "库存变更表", "临时表_已预组装数",
                   "借进出单", "存货调价单", "获赠赠送单", "客户历史价格", "供应商历史价格", "配套销售商品信息"}},
     {"配套商品编号", {"配套销售商品信息"}},
     {"商品编号", {"组装信息表"}},
     {"组装商品编号", {"组装信息表"}}}};

const Step kWarehouses{"仓库", "结存(",
    {{"仓库", {"kv仓库", "仓库信息", "库存动态表", "零售记录", "盘点记录表", "批发明细表", "转仓单", "借进出单",
               "获赠赠送单"}},
     {"分发仓库", {"进货明细表"}},
     {"转仓仓库", {"转仓单"}}}};

// 按 [单位类型] 区分客户与供应商的表
const std::vector<const char*> kPartnerTables = {"费用支出", "付款单", "其它收入", "去零记录", "收款单", "借进出单",
                                                 "获赠赠送单"};

const Step kCustomers{"客户", "应收款(",
    {{"客户编号", {"kv批发单价", "客户信息", "批发总表", "客户历史价格"}},
     {"单位编号", kPartnerTables, true},
     {"明细科目", {"记帐凭证"}, true}}};

const Step kSuppliers{"供应商", "应付款(",
    {{"供应商编号", {"kv进货单价", "供应商信息", "进货总表", "供应商历史价格"}},
     {"单位编号", kPartnerTables, true},
     {"明细科目", {"记帐凭证"}, true}}};

struct Change {
    dao::Value from, to;
};

// 结帐月的月结存表名；月份文字来自数据，只收 "YYYY年MM月"
QStringList monthTables(dao::Database& db, const QString& prefix)
{
    // Table names cannot be bound as parameters, so this pattern decides which month texts get
    // into the SQL; one that fails it aborts the step.
    static const QRegularExpression month(QStringLiteral("^\\d{4}年\\d{2}月$"));
    QStringList out;
    dao::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT [结帐月份] FROM [结帐月份] WHERE [删除]=0 ORDER BY [结帐月份]"), dao::dbOpenSnapshot);
    for (; !rs.eof(); rs.moveNext()) {
        const QString m = rs.field(0).toString();
        if (!month.match(m).hasMatch())
            throw dao::DaoError(dao::err::TableNotFound, QStringLiteral("结帐月份 \"%1\" 不是一个月份。").arg(m));
        out << prefix + m + ')';
    }
    return out;
}

void applyStep(const Step& step, const QString& path)
{
    const QString kind = QString::fromUtf8(step.kind);
    dao::Engine& eng = dao::DBEngine();
    // Remembered so that a failure rolls back the levels opened here and leaves a surrounding
    // transaction of the caller open.
    const int base = eng.transactionLevel();
    eng.beginTrans();
    try {
        dao::Database file = eng.openDatabase(path, false, false, dao::Engine::defaultConnect());
        dao::Database mainDb;
        std::vector<Change> changes;
        // Order matters for chains: A to B followed by B to C turns rows with A into C, while the
        // reverse order would leave them at B.
        dao::Recordset rs = file.openRecordset(
            QStringLiteral("SELECT [原编号],[新编号] FROM [更改记录表] WHERE [项目]=? ORDER BY [id]"),
            dao::dbOpenSnapshot, {kind});
        for (; !rs.eof(); rs.moveNext()) {
            Change c{rs.field(0), rs.field(1)};
            if (c.from.isNull() || c.to.isNull())
                throw dao::DaoError(94, QStringLiteral("[更改记录表] 里有没有原编号或新编号的%1更改。").arg(kind));
            changes.push_back(c);
        }
        rs.close();
        if (!changes.empty()) {
            mainDb = openMain();
            const QStringList months = monthTables(mainDb, QString::fromUtf8(step.monthPrefix));
            for (size_t g = 0; g < step.groups.size(); ++g) {
                const Group& group = step.groups[g];
                QStringList tables;
                for (const char* t : group.tables) tables << QString::fromUtf8(t);
                // The monthly tables are updated through the first group's field, so they join
                // that group alone.
                if (g == 0) tables += months;
                const QString field = QString::fromUtf8(group.field);
                QString sql = QStringLiteral("UPDATE [%1] SET [%2]=? WHERE [%2]=?");
                if (group.partner) sql += QStringLiteral(" AND [单位类型]=?");
                for (const QString& table : tables) {
                    const QString statement = sql.arg(table, field);
                    for (const Change& c : changes) {
                        dao::Params params{c.to, c.from};
                        // Partner tables mix customers and suppliers, so the same code may stand
                        // for one of each; the third parameter limits the update to this kind.
                        if (group.partner) params.push_back(kind);
                        mainDb.execute(statement, params);
                    }
                }
            }
            file.execute(QStringLiteral("DELETE FROM [更改记录表] WHERE [项目]=?"), {kind});
        }
        // 主库先提交：两次提交之间中断时，更改已在主库、文件里的更改记录还在，再导入时再做一遍；
        // 反过来记录删了、主库没改，更改就丢了
        eng.commitTrans(mainDb);
    } catch (...) {
        while (eng.transactionLevel() > base) eng.rollback();
        throw;
    }
}

} // namespace

void chg_spbh(const QString& path) { applyStep(kProducts, path); }
void chg_khbh(const QString& path) { applyStep(kCustomers, path); }
void chg_gysbh(const QString& path) { applyStep(kSuppliers, path); }
void chg_ckbh(const QString& path) { applyStep(kWarehouses, path); }
