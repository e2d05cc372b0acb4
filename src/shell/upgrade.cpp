/*
 * Brings the system and main SQLite databases up to the structure the program expects, in small
 * steps that look for what is lacking before they add it, so an upgrade that stopped halfway can
 * be run again. A step body receives a StepWork: with probe off it changes the database, with
 * probe on it only notes what is lacking. step() opens a database exclusively for one body and
 * turns a DaoError into a message and 0. runSteps() walks a step table through step(),
 * firstUndone() probes the same tables at a normal start, and upgrade_main_copy() runs the main
 * table on a database its caller has already opened.
 */
#include "shell/upgrade.h"
#include "data/db.h"
#include "data/kjkm_builtin.h"
#include "data/schema.h"
#include "platform/dao/dao.h"
#include "platform/dao/holdvfs.h"
#include "platform/ui/prompt.h"
#include "platform/window/cursor.h"
#include "shell/procedures.h"
#include <QDir>
#include <QHash>
#include <span>
#include <vector>

namespace {

using Fill = std::function<void(dao::Database&)>;

// 自动编号字段不能 ALTER 加上：照原表的定义建一张带它的新表，按原来的行序抄过去
// （编号从 1 起依次给），换掉原表并建回它的索引
void rebuildWithCounter(dao::Database& db, const schema::LaterField& counter)
{
    // The statements below drop and rename tables, so this must run inside the caller's
    // transaction; addField() opens one around it. A failure between DROP and RENAME would
    // otherwise leave the data only under the work name.
    const QString& table = counter.table;
    const QString create = db.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type='table' AND name=?"),
                                     {table}).toString();
    // The index definitions are read before the drop, because DROP TABLE removes the indexes along
    // with the table. Indexes that SQLite makes itself for UNIQUE or PRIMARY KEY have a NULL sql;
    // they are skipped here and come back with the copied table definition.
    QStringList indexes;
    dao::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT sql FROM sqlite_master WHERE type='index' AND tbl_name=? AND sql IS NOT NULL"),
        dao::dbOpenSnapshot, {table});
    for (; !rs.eof(); rs.moveNext()) indexes << rs.field(0).toString();
    rs.close();

    // This list holds the old fields only. The counter is left out of the INSERT, so SQLite
    // numbers the rows itself in the order the SELECT delivers them.
    const QString columns = QLatin1Char('[') + db.fieldNames(table).join(QStringLiteral("], [")) + QLatin1Char(']');
    const QString work = table + QStringLiteral("_升级");
    // Everything after the first "(" of the old definition is kept, its closing ")" included, and
    // the counter goes in front. "CREATE TABLE [T] ([a] TEXT)" becomes "CREATE TABLE [T_升级]
    // (counter, [a] TEXT)", so the old types, defaults and constraints survive.
    db.execute(QStringLiteral("CREATE TABLE [%1] (%2, %3").arg(work, schema::laterColumn(counter), create.mid(create.indexOf('(') + 1)));
    db.execute(QStringLiteral("INSERT INTO [%1] (%2) SELECT %2 FROM [%3] ORDER BY rowid").arg(work, columns, table));
    db.execute(QStringLiteral("DROP TABLE [%1]").arg(table));
    db.execute(QStringLiteral("ALTER TABLE [%1] RENAME TO [%2]").arg(work, table));
    // The indexes come last: their SQL names the original table, which exists under that name
    // again only after the rename.
    for (const QString& index : indexes) db.execute(index);
}

// 一步的库与做法：补上缺的；probe 时只看缺不缺（只读表结构与很小的设置表，不读大表），什么也不改
struct StepWork {
    // With probe left out the work is real; only firstUndone() passes true.
    explicit StepWork(dao::Database& db, bool probe = false) : db(db), probe(probe) {}
    dao::Database& db;
    bool probe;
    QString lacking;        // probe 时看到的第一样缺的（“缺 …”）

    // 缺了 what（lacks）而该补时为真；probe 时只记下它
    bool toAdd(bool lacks, const QString& what)
    {
        // Later finds do not overwrite the first one. The body goes on after it, since each
        // toAdd() answers false in a probe and the writing branch is skipped.
        if (lacks && probe && lacking.isEmpty()) lacking = what;
        return lacks && !probe;
    }
};

// 表里没有这个字段时加上（定义照升级补的字段表）并写起始值；两者在一个事务里，失败时字段也不留下
void addField(StepWork& w, const QString& table, const QString& field, const Fill& fill = {})
{
    // The field must be listed among the later fields of the schema, since its type and definition
    // come from there and not from the caller. Without a fill the new field keeps whatever its
    // column definition gives to existing rows.
    dao::Database& db = w.db;
    if (!w.toAdd(!db.fieldExists(table, field), QStringLiteral("缺 [%1].%2").arg(table, field))) return;
    const schema::LaterField& later = schema::laterField(table, field);
    dao::Engine& engine = dao::DBEngine();
    engine.beginTrans();
    try {
        // SQLite's ALTER TABLE cannot add a PRIMARY KEY column, so a counter takes the way through
        // a new table and any other type a plain ADD COLUMN.
        if (later.type == schema::FieldType::Counter)
            rebuildWithCounter(db, later);
        else
            db.execute(QStringLiteral("ALTER TABLE [%1] ADD COLUMN %2").arg(table, schema::laterColumn(later)));
        // The fill runs before the commit. If it throws, the field disappears too, and the next
        // upgrade finds it lacking and tries again; a field left without its starting values would
        // look finished to fieldExists().
        if (fill) fill(db);
        engine.commitTrans();
    } catch (...) {
        // Catches every exception, not only DaoError, so that no transaction stays open. The
        // rethrow lets step() or upgrade_main_copy() decide what happens next.
        engine.rollback();
        throw;
    }
}

// 第一行的字段（表是空的时 3021）
Fill firstRow(const QString& table, const QString& field, const dao::Value& value)
{
    // Captures by value, because the lambda is called later, from inside addField(), when it must
    // not depend on references to the arguments given here.
    return [=](dao::Database& db) {
        dao::Recordset rs = db.openRecordset(table, dao::dbOpenTable);
        rs.moveFirst();
        rs.edit();
        rs.setField(field, value);
        rs.update();
    };
}

// Gives the same starting value to all rows. On an empty table the UPDATE touches nothing and
// succeeds, whereas firstRow() fails there. The table and field names are put into the SQL text
// because a parameter can stand only for a value.
Fill everyRow(const QString& table, const QString& field, const dao::Value& value)
{
    return [=](dao::Database& db) {
        db.execute(QStringLiteral("UPDATE [%1] SET [%2]=?").arg(table, field), {value});
    };
}

// 步骤中 SQLite 每读一次库文件调用 busy（看着一个连接，出作用域时不再看）
class StepReadsWatch {
public:
    // With an empty busy the pointer stays null, and neither the constructor nor the destructor
    // touches the connection.
    StepReadsWatch(dao::Database& db, const std::function<void()>& busy) : db_(busy ? db.raw() : nullptr)
    {
        if (db_) dao::holdvfs::watchReads(db_, busy);
    }
    ~StepReadsWatch()
    {
        // An empty function ends the watch. The connection must still be open at this point, so
        // the watcher has to be declared after its Database, as step() does; locals are destroyed
        // in reverse order.
        if (db_) dao::holdvfs::watchReads(db_, {});
    }
    // A copy would hold the same connection, and its destructor would end the watch while the
    // first object still needs it.
    StepReadsWatch(const StepReadsWatch&) = delete;
    StepReadsWatch& operator=(const StepReadsWatch&) = delete;

private:
    sqlite3* db_;
};

// 一个步骤：沙漏，独占打开，任何错误都显示 "ERR:" 消息并返回 0（error 得到错误号）
int step(bool sysDb, void (*body)(StepWork&), int* error = nullptr, const std::function<void()>& busy = {})
{
    platform::WaitCursor hourglass;
    try {
        // Opened inside the try, so a failure to get exclusive access is reported like a failure
        // of the body. Each step has its own connection, which closes when the block is left.
        dao::Database db = sysDb ? openSys(true) : openMain(true);
        StepReadsWatch watching(db, busy);
        StepWork w(db);
        body(w);
        return 1;
    } catch (const dao::DaoError& e) {
        // The hourglass goes before the message box appears, otherwise the wait cursor would still
        // show while the user has to answer.
        hourglass.release();
        ui::msgbox(dao::generalMessage(e), ui::vbCritical, QStringLiteral("提示"));
        // Written only on failure; runSteps() starts from 0 and uses the number to recognise the
        // one error it may pass over.
        if (error) *error = e.number();
        return 0;
    }
}

const QString kXtxx = QStringLiteral("系统信息");

// 零时刻：日期的零点 1899-12-30 00:00:00
dao::Value zeroTime() { return dao::Value(QDateTime(QDate(1899, 12, 30), QTime(0, 0))); }

// 实际金额：每个批发动态行对上它自己的批发明细行（同一单据、同一商品，优先同仓库同数量，
// 每行明细只用一次），取明细的金额，符号随动态行的数量（销售为负，退货为正）；对不上的留空
void fill_sjje(dao::Database& db)
{
    // One wholesale detail line. The used flag keeps two movements of the same goods in one
    // document from taking the same amount.
    struct Line {
        QString spbh, ck;
        dao::Money sl, je;
        bool used = false;
    };
    // Groups the detail lines by document number, so each movement searches only its own document.
    // Codes are turned to upper case on both sides, which makes the comparison ignore case.
    QHash<qint64, std::vector<Line>> lines;
    dao::Recordset mx = db.openRecordset(
        QStringLiteral("SELECT [批发单编号], [商品编号], [仓库], [数量小计], [金额] FROM [批发明细表] ORDER BY rowid"),
        dao::dbOpenSnapshot);
    for (; !mx.eof(); mx.moveNext())
        lines[mx.field(0).toLong()].push_back(
            {mx.field(1).toString().toUpper(), mx.field(2).toString().toUpper(), mx.field(3).toMoney(), mx.field(4).toMoney()});
    mx.close();

    // The amounts are collected first and written after the recordset is closed, so the table is
    // not updated while it is being read.
    std::vector<std::pair<qint64, dao::Money>> amounts;   // rowid, 实际金额
    dao::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT rowid, [单据编号], [商品编号], [仓库], [数量] FROM [库存动态表] WHERE [业务]=? ORDER BY rowid"),
        dao::dbOpenSnapshot, {QStringLiteral("批发")});
    for (; !rs.eof(); rs.moveNext()) {
        auto it = lines.find(rs.field(1).toLong());
        if (it == lines.end()) continue;
        const QString spbh = rs.field(2).toString().toUpper(), ck = rs.field(3).toString().toUpper();
        const dao::Money sl = rs.field(4).toMoney();
        // Compared without its sign, because a sale is stored as a negative movement while the
        // detail quantity it is matched with is positive.
        const dao::Money size = sl < dao::Money() ? -sl : sl;
        Line* best = nullptr;
        int bestRank = 3;
        for (Line& l : *it) {
            if (l.used || l.spbh != spbh) continue;
            // Rank 0 is the same warehouse and quantity, 1 the same warehouse only, 2 another
            // warehouse. For a movement of -5 in A with unused lines A/3/30 and B/5/50, the ranks
            // are 1 and 2, so the first line wins and the result is -30.
            const int rank = l.ck != ck ? 2 : l.sl != size ? 1 : 0;
            // The strict comparison keeps the earlier line among equals, which is the one with the
            // lower rowid.
            if (rank < bestRank) { best = &l; bestRank = rank; }
            if (rank == 0) break;
        }
        if (!best) continue;
        best->used = true;
        // A quantity of exactly 0 takes the second branch and gets the negated amount.
        amounts.emplace_back(rs.field(0).toLong(), sl > dao::Money() ? best->je : -best->je);
    }
    rs.close();
    for (const auto& [rowid, je] : amounts)
        db.execute(QStringLiteral("UPDATE [库存动态表] SET [实际金额]=? WHERE rowid=?"), {je, rowid});
}

// 零售单的合计金额：同一单据（同一收款机）各行金额之和，写到它的每一行
void fill_ls_hjje(dao::Database& db)
{
    // IS lets rows without a machine number match each other, where = would give NULL and no sum.
    // Two rows of 10 and 15 in one document both receive 25.
    db.execute(QStringLiteral("UPDATE [零售记录] SET [合计金额]=(SELECT sum(r.[金额]) FROM [零售记录] r "
                              "WHERE r.[单据编号]=[零售记录].[单据编号] AND r.[机器编号] IS [零售记录].[机器编号])"));
}

void zcd_dysz(StepWork& w)
{
    dao::Database& db = w.db;
    // The scalar is null when no row matches, so this checks for the row itself and not for its
    // contents; a row the user has changed is left alone.
    const dao::Value found = db.scalar(QStringLiteral("SELECT 1 FROM [转仓单打印设置] WHERE [项目]=?"), {QStringLiteral("序号")});
    if (!w.toAdd(found.isNull(), QStringLiteral("缺 [转仓单打印设置] 的“序号”行"))) return;
    db.execute(QStringLiteral("INSERT INTO [转仓单打印设置] ([项目], [行打打印名称], [行打宽度], [行打对齐], [行打打印], "
                              "[行打顺序], [行打分隔线], [页打打印名称], [页打宽度], [页打对齐], [页打打印], [页打顺序], "
                              "[打印方式], [单据名称]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {QStringLiteral("序号"), QStringLiteral("序号"), 6, 0, 1, 23, 1, QStringLiteral("序号"), 3, 0, 1, 23,
                QStringLiteral("页打"), QStringLiteral("转 仓 单")});
}

void zd_bffs(StepWork& w)
{
    addField(w, kXtxx, QStringLiteral("备份方式"), everyRow(kXtxx, QStringLiteral("备份方式"), QStringLiteral("覆盖")));
}

void zd_fzsjlx(StepWork& w)
{
    addField(w, kXtxx, QStringLiteral("复制书籍信息类型"), firstRow(kXtxx, QStringLiteral("复制书籍信息类型"), QStringLiteral("本地")));
}

void zd_ggxx(StepWork& w)
{
    // Each field is checked and committed by itself. If the second one fails, the first stays and
    // is skipped on the next run.
    for (const char* f : {"公告信息1", "公告信息2", "公告信息3"}) {
        const QString field = QString::fromUtf8(f);
        addField(w, kXtxx, field, everyRow(kXtxx, field, QString()));
    }
}

void zd_ftp(StepWork& w)
{
    for (const char* t : {"后台系统设置", "系统设置"}) {
        const QString table = QString::fromUtf8(t);
        addField(w, table, QStringLiteral("数据传送方式"),
                 firstRow(table, QStringLiteral("数据传送方式"), 1));
        addField(w, table, QStringLiteral("ftp服务器"));
        addField(w, table, QStringLiteral("ftp用户"));
        addField(w, table, QStringLiteral("ftp密码"));
        addField(w, table, QStringLiteral("ftp端口"));
    }
}

void zd_lsggdj(StepWork& w)
{
    const QString t = QStringLiteral("系统设置");
    addField(w, t, QStringLiteral("零售更改单价"), firstRow(t, QStringLiteral("零售更改单价"), 0));
}

void zd_njc(StepWork& w)
{
    addField(w, QStringLiteral("结帐月份"), QStringLiteral("年结存"));
}

void zd_sjje(StepWork& w)
{
    addField(w, QStringLiteral("库存动态表"), QStringLiteral("实际金额"), fill_sjje);
}

void zd_tmc(StepWork& w)
{
    const QString t = QStringLiteral("系统设置");
    addField(w, t, QStringLiteral("条码称识别码"), firstRow(t, QStringLiteral("条码称识别码"), "0"));
    addField(w, t, QStringLiteral("条码称编号位数"), firstRow(t, QStringLiteral("条码称编号位数"), 6));
    addField(w, t, QStringLiteral("条码称金额位数"), firstRow(t, QStringLiteral("条码称金额位数"), 5));
    addField(w, t, QStringLiteral("条码称取值"), firstRow(t, QStringLiteral("条码称取值"), 0));
}

void zd_ls_sj(StepWork& w)
{
    const QString t = QStringLiteral("零售记录");
    addField(w, t, QStringLiteral("时间time"), everyRow(t, QStringLiteral("时间time"), zeroTime()));
}

void zd_crj_sj(StepWork& w)
{
    const QString t = QStringLiteral("出入金记录");
    addField(w, t, QStringLiteral("时间time"), everyRow(t, QStringLiteral("时间time"), zeroTime()));
}

void zd_jqbh(StepWork& w)
{
    for (const char* t : {"盘点记录表", "借进出单", "转仓单", "存货调价单", "获赠赠送单"}) {
        const QString table = QString::fromUtf8(t);
        addField(w, table, QStringLiteral("机器编号"),
                 everyRow(table, QStringLiteral("机器编号"), QStringLiteral("01")));
    }
}

void zd_qtzd(StepWork& w)
{
    const QString ls = QStringLiteral("零售记录");
    // Only the total needs working out from existing rows; the fields added after it get no
    // starting value.
    addField(w, ls, QStringLiteral("合计金额"), fill_ls_hjje);
    for (const char* f : {"单位1", "单位2", "单位3"}) addField(w, ls, QString::fromUtf8(f));
    addField(w, QStringLiteral("转仓单"), QStringLiteral("成本价"));
    addField(w, QStringLiteral("盘点记录表"), QStringLiteral("商品备注"));
    addField(w, QStringLiteral("盘点记录表"), QStringLiteral("工号"));
    addField(w, QStringLiteral("系统设置"), QStringLiteral("软件编号"));
}

void zd_id(StepWork& w)
{
    for (const char* t : {"转仓单", "kv批发单价", "库存动态表"})
        addField(w, QString::fromUtf8(t), QStringLiteral("id"));
}

// 用到时才建的表（导入时建的 [导入文件记录]）：旧库还没有时建上，连同索引
void b_yd(StepWork& w)
{
    const QString main = QStringLiteral("main");
    for (const QString& table : schema::onDemandTables(main)) {
        const bool there = w.db.tableExists(table);
        // Indexes are looked up only for a table that exists. For a missing table the list is
        // empty and the first half of the condition below decides.
        const QStringList missing = there ? schema::missingIndexes(w.db, main, table) : QStringList();
        const QString what = there ? QStringLiteral("缺 %1 索引").arg(missing.value(0)) : QStringLiteral("缺 [%1]").arg(table);
        if (w.toAdd(!there || !missing.isEmpty(), what))
            schema::createOnDemand(w.db, main, table);
    }
}

// 补的是行（科目表里的内建科目）：probe 不看
void kjkm_nj(StepWork& w)
{
    // Leaves before the transaction starts, so a probe neither writes nor reports anything for
    // this step.
    if (w.probe) return;
    dao::Database& db = w.db;
    dao::Engine& engine = dao::DBEngine();
    engine.beginTrans();
    try {
        add_builtin_kjkm(db);
        engine.commitTrans();
    } catch (...) {
        engine.rollback();
        throw;
    }
}

// 表上缺了表结构里的（IF NOT EXISTS）索引时补上
void addIndexes(StepWork& w, const QString& table)
{
    // value(0) yields an empty string for an empty list, so the label can be built even when
    // nothing is missing; toAdd() then ignores it.
    const QStringList missing = schema::missingIndexes(w.db, QStringLiteral("main"), table);
    if (w.toAdd(!missing.isEmpty(), QStringLiteral("缺 %1 索引").arg(missing.value(0))))
        schema::addMissingIndexes(w.db, QStringLiteral("main"), table);
}

void sy_kcdt(StepWork& w)
{
    addIndexes(w, QStringLiteral("库存动态表"));
    // Here the test is turned round: an old index that is still present counts as unfinished work.
    // The drop follows addIndexes(), so if building the new indexes fails, the old ones are still
    // there.
    for (const QString& name : schema::formerIndexes()) {
        const bool there = !w.db.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='index' AND name=?"), {name}).isNull();
        if (w.toAdd(there, QStringLiteral("旧索引 %1 还在").arg(name))) w.db.execute(QStringLiteral("DROP INDEX [%1]").arg(name));
    }
}

// 工号有重复时 /u 也不建这个索引（库照样能用）：probe 不看
void sy_yggh(StepWork& w)
{
    if (w.probe) return;
    dao::Database& db = w.db;
    // Duplicates are looked for beforehand so that the message can name them. Rows without a
    // number are left out of the check, since a unique index in SQLite accepts several NULLs.
    QStringList taken;
    dao::Recordset rs = db.openRecordset(QStringLiteral("SELECT [工号] FROM [员工信息] WHERE [工号] IS NOT NULL "
                                                        "GROUP BY [工号] HAVING count(*)>1 ORDER BY [工号]"),
                                         dao::dbOpenSnapshot);
    for (; !rs.eof(); rs.moveNext()) taken << QStringLiteral("“%1”").arg(rs.field(0).toString());
    rs.close();
    if (!taken.isEmpty())
        throw dao::DaoError(dao::err::DuplicateKey,
                            QStringLiteral("员工信息里有重复的工号：%1。没有建工号的唯一索引，也没有删除任何员工；"
                                           "请在系统设置里改正后再升级。").arg(taken.join(QStringLiteral("、"))));
    schema::addMissingIndexes(db, QStringLiteral("main"), QStringLiteral("员工信息"));
}

void sy_qcdj(StepWork& w)
{
    for (const char* t : {"批发总表", "进货总表", "收款单"}) addIndexes(w, QString::fromUtf8(t));
}

// 升级的一步：过程名、补的是什么、做法
using Body = void (*)(StepWork&);
// One table entry. The two texts are UTF-8 and go into the label shown to the user; body is also
// compared by address in mayBeLeftOut().
struct Step {
    const char* name;
    const char* what;
    Body body;
};

// 第一组（系统数据库）与第二组（主数据库）的步骤，按次序
const Step kSysSteps[] = {
    {"add_zcd_dysz", "[转仓单打印设置] 的“序号”行", zcd_dysz},
    {"add_zd_bffs", "[系统信息].备份方式", zd_bffs},
    {"add_zd_fzsjlx", "[系统信息].复制书籍信息类型", zd_fzsjlx},
    {"add_zd_ggxx", "[系统信息].公告信息1..3", zd_ggxx},
};
// The order matters for cost: the counter step rebuilds [库存动态表] and its existing indexes, so the
// new indexes on that table come after it and are built only once.
const Step kMainSteps[] = {
    {"add_zd_ftp", "数据传送方式与 ftp 字段", zd_ftp},
    {"add_zd_lsggdj", "[系统设置].零售更改单价", zd_lsggdj},
    {"add_zd_njc", "[结帐月份].年结存", zd_njc},
    {"add_zd_sjje", "[库存动态表].实际金额", zd_sjje},
    {"add_zd_tmc", "[系统设置] 的条码称字段", zd_tmc},
    {"add_zd_ls_sj", "[零售记录].时间time", zd_ls_sj},
    {"add_zd_crj_sj", "[出入金记录].时间time", zd_crj_sj},
    {"add_zd_jqbh", "单据表的机器编号", zd_jqbh},
    {"add_zd_qtzd", "前台送来的字段", zd_qtzd},
    {"add_zd_id", "[转仓单]、[kv批发单价]、[库存动态表] 的自动编号 id", zd_id},
    {"b_yd", "用到时才建的表", b_yd},
    {"add_kjkm_nj", "内建会计科目", kjkm_nj},
    {"add_sy_kcdt", "[库存动态表] 的索引", sy_kcdt},
    {"add_sy_yggh", "[员工信息] 工号的唯一索引", sy_yggh},
    {"add_sy_qcdj", "期初单据的索引", sy_qcdj},
};

// 工号有重复时不建工号的唯一索引：库照样能用，升级接着做
bool mayBeLeftOut(Body body, int error) { return body == sy_yggh && error == dao::err::DuplicateKey; }

// 消息与升级窗口上的一步：过程名与补的是什么
QString stepLabel(const Step& s) { return QStringLiteral("%1（%2）").arg(QString::fromUtf8(s.name), QString::fromUtf8(s.what)); }

// 依次做一组步骤，在第一个没做成的停下：返回它的过程名与补的是什么；都做成时为空
QString runSteps(bool sysDb, std::span<const Step> steps, const UpgradeWatch& watch)
{
    for (const Step& s : steps) {
        // The label is announced before the work starts, so the window names the step that is
        // running, not the last one finished.
        if (watch.step) watch.step(stepLabel(s));
        int error = 0;
        // With duplicate staff numbers step() has already shown its message and returned 0, yet
        // the loop continues with the next step.
        if (!step(sysDb, s.body, &error, watch.busy) && !mayBeLeftOut(s.body, error)) return stepLabel(s);
    }
    return {};
}

// 一组步骤里第一个没做完的：probe 各步，给出它的过程名与补的是什么、缺的第一样；都做完时为空
std::pair<QString, QString> firstUndone(dao::Database& db, std::span<const Step> steps)
{
    for (const Step& s : steps) {
        // A new StepWork for each step, so what is found lacking belongs to the step whose label
        // is returned with it.
        StepWork w(db, true);
        s.body(w);
        if (!w.lacking.isEmpty()) return {stepLabel(s), w.lacking};
    }
    return {};
}

} // namespace

// These functions run a single step on its own, with the same bodies as the tables above. They
// pass neither busy nor an error pointer, so 0 does not tell duplicate staff numbers from another
// failure.
int add_zcd_dysz() { return step(true, zcd_dysz); }
int add_zd_bffs() { return step(true, zd_bffs); }
int add_zd_fzsjlx() { return step(true, zd_fzsjlx); }
int add_zd_ggxx() { return step(true, zd_ggxx); }
int add_zd_ftp() { return step(false, zd_ftp); }
int add_zd_lsggdj() { return step(false, zd_lsggdj); }
int add_zd_njc() { return step(false, zd_njc); }
int add_zd_sjje() { return step(false, zd_sjje); }
int add_zd_tmc() { return step(false, zd_tmc); }
int add_zd_ls_sj() { return step(false, zd_ls_sj); }
int add_zd_crj_sj() { return step(false, zd_crj_sj); }
int add_zd_jqbh() { return step(false, zd_jqbh); }
int add_zd_qtzd() { return step(false, zd_qtzd); }
int add_zd_id() { return step(false, zd_id); }
int add_kjkm_nj() { return step(false, kjkm_nj); }
int add_sy_kcdt() { return step(false, sy_kcdt); }
int add_sy_yggh() { return step(false, sy_yggh); }
int add_sy_qcdj() { return step(false, sy_qcdj); }

bool is_update_mode(const QStringList& args)
{
    return args.contains(QStringLiteral("/u")) || args.contains(QStringLiteral("/U"));
}

QString upgrade_sys_db(const UpgradeWatch& watch)
{
    const QString failed = runSteps(true, kSysSteps, watch);
    // Runs only when all system steps succeeded; its own outcome does not enter the returned text.
    if (failed.isEmpty()) shell::callProcedure(QStringLiteral("make_prn_mbb"));
    return failed;
}

QString upgrade_main_db(const UpgradeWatch& watch) { return runSteps(false, kMainSteps, watch); }

namespace {

bool foundComplete(bool sysDb)
{
    QString file;
    std::pair<QString, QString> undone;
    // The results are copied out of the lambda, so the database is already closed when the message
    // box below waits for the user.
    const bool read = dao::guarded(dao::Reads, [&] {
        dao::Database db = sysDb ? openSys() : openMain();
        undone = sysDb ? firstUndone(db, kSysSteps) : firstUndone(db, kMainSteps);
        file = QStringLiteral("%1 '%2'").arg(sysDb ? QStringLiteral("系统数据库") : QStringLiteral("主数据库"),
                                             QDir::toNativeSeparators(db.path()));
    });
    if (read && undone.first.isEmpty()) return true;
    // This message is only for a database that could be read but lacks something. After a failed
    // read the code goes straight to ending the program.
    if (read)
        ui::msgbox(QStringLiteral("%1还没有升级完：%2（升级的 %3这一步）。也许上次以 /u 启动的升级没有做完"
                                  "（被结束、死机或断电），或者这是旧版本的数据库。\r\r本系统现在结束，数据库没有改动。"
                                  "请以 /u 启动本系统，升级会做完。")
                       .arg(file, undone.second, undone.first),
                   ui::vbOKOnly | ui::vbCritical, ui::kPromptTitle);
    ui::endProgramInOrder(1);
    return false;
}

} // namespace

bool upgrade_sys_found_complete() { return foundComplete(true); }
bool upgrade_main_found_complete() { return foundComplete(false); }

bool upgrade_stopped(const QString& failed)
{
    // failed is the label that runSteps() returned. The function always gives false, so a caller
    // can pass its result straight on.
    ui::msgbox(QStringLiteral("升级没有做完：%1这一步没有做成，数据库里留着在它之前的各步补上的。\r\r"
                              "本系统现在结束。请再以 /u 启动本系统，升级会接着做完。").arg(failed),
               ui::vbOKOnly | ui::vbCritical, ui::kPromptTitle);
    ui::endProgramInOrder(1);
    return false;
}

QString upgrade_main_copy(dao::Database& db)
{
    QString leftOut;
    dao::Engine& engine = dao::DBEngine();
    engine.beginTrans();
    try {
        // Bodies are called directly and not through step(), which would open the program's own
        // main database and show message boxes. Steps that begin a transaction of their own do so
        // inside the outer one.
        for (const Step& s : kMainSteps) {
            try {
                StepWork w(db);
                s.body(w);
            } catch (const dao::DaoError& e) {
                // Any other error leaves the loop and undoes all steps. The duplicate check in
                // sy_yggh() throws before it creates anything, so the work of the earlier steps
                // stays valid and the last step still runs.
                if (!mayBeLeftOut(s.body, e.number())) throw;
                leftOut = dao::generalMessage(e);
            }
        }
        engine.commitTrans(db);
    } catch (...) {
        engine.rollback();
        throw;
    }
    return leftOut;
}
