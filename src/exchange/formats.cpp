/*
 * Defines which tables each kind of exchange file has, creates such files empty and checks them
 * when they are opened. Table definitions come from the main database's own statements where a
 * table exists there, and from the constants below where it does not. createStatements builds by
 * kind and tablesOf checks by kind, so a table added to one must be added to the other.
 */
#include "exchange/formats.h"
#include "data/db.h"
#include "data/schema.h"
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace exchange {

namespace {

const QString kChangeTable = QStringLiteral("更改记录表");

// 交换文件自己的表（主库里没有同名表）
const char* kChangeSql =
    "CREATE TABLE [更改记录表] ([id] INTEGER PRIMARY KEY AUTOINCREMENT, [项目] TEXT COLLATE NOCASE,"
    " [原编号] TEXT COLLATE NOCASE, [新编号] TEXT COLLATE NOCASE)";
const char* kWebSql[] = {
    "CREATE TABLE [类别] ([id] INTEGER PRIMARY KEY AUTOINCREMENT, [类别] TEXT COLLATE NOCASE, [类别层次] INTEGER)",
    "CREATE TABLE [产品信息] ([id] INTEGER PRIMARY KEY AUTOINCREMENT, [条形码] TEXT COLLATE NOCASE,"
    " [产品名称] TEXT COLLATE NOCASE, [产品编号] TEXT COLLATE NOCASE, [类别] TEXT COLLATE NOCASE,"
    " [规格型号] TEXT COLLATE NOCASE, [单位] TEXT COLLATE NOCASE, [库存量] TEXT COLLATE NOCASE)",
};
const char* kCopyLinesSql =
    "CREATE TABLE [单据] ([id] INTEGER PRIMARY KEY AUTOINCREMENT, [商品编号] TEXT COLLATE NOCASE,"
    " [数量1] REAL, [数量2] REAL, [数量3] REAL, [单价] REAL)";

// 主库建表语句里某张表的 CREATE TABLE（不带索引）
QString mainCreate(const QString& table)
{
    // The statement list is fetched once, at the first call, and reused for the rest of the run.
    static const QStringList all = schema::statements(QStringLiteral("main"));
    // The closing bracket is part of the search text, so [类别] cannot match a table whose name
    // merely begins with 类别.
    const QString head = QStringLiteral("CREATE TABLE [") + table + QStringLiteral("]");
    for (const QString& s : all)
        if (s.startsWith(head)) return s;
    throw dao::DaoError(dao::err::TableNotFound, QStringLiteral("主库结构里没有表 [%1]。").arg(table));
}

// 不写的字段在模板里取缺省值 0
QString withZeroDefaults(QString create, const QStringList& fields)
{
    // Only REAL columns are changed: "[总金额] REAL" becomes "[总金额] REAL DEFAULT 0". The name is
    // escaped because it goes into a pattern, and a field of another type keeps its definition.
    for (const QString& f : fields)
        create.replace(QRegularExpression(QStringLiteral("(\\[") + QRegularExpression::escape(f)
                                          + QStringLiteral("\\] REAL)")),
                       QStringLiteral("\\1 DEFAULT 0"));
    return create;
}

QStringList createStatements(FileKind kind)
{
    QStringList out;
    switch (kind) {
    case FileKind::FrontEnd:
        for (const QString& t : frontEndTables()) out << mainCreate(t);
        out << QString::fromUtf8(kChangeSql);
        break;
    case FileKind::BasicData:
        // The same exclusion list serves here and in the copying of rows, so the fields left out
        // of the INSERT are the ones that get a default.
        for (const QString& t : basicDataTables()) out << withZeroDefaults(mainCreate(t), basicDataExcluded(t));
        break;
    case FileKind::WebCatalogue:
        for (const char* s : kWebSql) out << QString::fromUtf8(s);
        break;
    case FileKind::Copy:
        for (const char* t : {"商品数量", "商品信息", "类别"}) out << mainCreate(QString::fromUtf8(t));
        out << QString::fromUtf8(kCopyLinesSql);
        break;
    }
    return out;
}

// openChecked looks only for the tables listed here; one that is left out would be missing from a
// file without notice.
QStringList tablesOf(FileKind kind)
{
    switch (kind) {
    case FileKind::FrontEnd: return frontEndTables() + QStringList{kChangeTable};
    case FileKind::BasicData: return basicDataTables();
    case FileKind::WebCatalogue: return {QStringLiteral("类别"), QStringLiteral("产品信息")};
    case FileKind::Copy:
        return {QStringLiteral("商品数量"), QStringLiteral("商品信息"), QStringLiteral("类别"), QStringLiteral("单据")};
    }
    return {};
}

[[noreturn]] void refuse(const QString& path, int number, const QString& why)
{
    throw dao::DaoError(number, QStringLiteral("文件 %1 %2").arg(QDir::toNativeSeparators(path), why));
}

} // namespace

const QStringList& frontEndTables()
{
    static const QStringList t = {
        "零售记录", "出入金记录", "转仓单", "盘点记录表", "进货总表", "批发总表", "业务员商品记录", "进货明细表",
        "批发明细表", "银行帐户", "客户信息", "供应商信息", "商品信息", "商品数量", "kv仓库", "业务员信息",
        "货架号信息", "仓库信息", "类别", "借进出单", "获赠赠送单", "存货调价单", "kv进货单价", "kv批发单价",
        "客户历史价格", "供应商历史价格", "组装信息表", "配套销售商品信息", "系统设置", "库存动态表",
    };
    return t;
}

const QStringList& basicDataTables()
{
    static const QStringList t = {
        "商品信息", "商品数量", "客户信息", "供应商信息", "类别", "kv仓库", "业务员信息", "货架号信息", "银行帐户",
        "仓库信息", "供应商历史价格", "客户历史价格", "kv进货单价", "kv批发单价", "组装信息表", "配套销售商品信息",
        "系统设置",
    };
    return t;
}

QStringList basicDataExcluded(const QString& table)
{
    // These fields still exist in the file's table; they are only left out when rows are written.
    if (table == QStringLiteral("客户信息"))
        return {"未分配款", "总收款", "总金额", "总去零金额", "期初应收款"};
    if (table == QStringLiteral("供应商信息"))
        return {"未分配款", "总付款", "总金额", "总去零金额", "期初应付款"};
    if (table == QStringLiteral("银行帐户")) return {"金额"};
    return {};
}

QString templateName(FileKind kind)
{
    switch (kind) {
    case FileKind::BasicData: return QStringLiteral("korvi_qt.mdb");
    case FileKind::WebCatalogue: return QStringLiteral("zx.mdb");
    case FileKind::Copy: return QStringLiteral("korvi_copy.cpy");
    case FileKind::FrontEnd: break;
    }
    return {};
}

void createFile(FileKind kind, const QString& path)
{
    // The statements are built before the file is created, so a table missing from the main
    // structure throws while nothing has been created yet.
    const QStringList statements = createStatements(kind);
    dao::Engine& eng = dao::DBEngine();
    dao::Database db = eng.createDatabase(path, dao::Engine::defaultConnect());
    eng.beginTrans();            // 一次提交：建几十张表不逐条落盘
    try {
        for (const QString& s : statements) db.execute(s);
        eng.commitTrans();
    } catch (...) {
        // The error goes on to the caller after the rollback, so a failed build is never taken for
        // a finished file.
        eng.rollback();
        throw;
    }
}

dao::Database openChecked(FileKind kind, const QString& path)
{
    // A folder of that name is refused as well, since isFile is true only for files.
    if (!QFileInfo(path).isFile()) refuse(path, dao::err::FileNotFound, QStringLiteral("不存在。"));
    dao::Database db;
    try {
        db = dao::DBEngine().openDatabase(path, false, false, dao::Engine::defaultConnect());
        // SQLite may not read a file until its first query, so an unreadable one can fail here
        // instead of at the open; both calls therefore stand in the same try.
        if (db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name='_dbpassword'"))
                .toLong() == 0)
            refuse(path, dao::err::Unrecognised, QStringLiteral("不是本系统的数据文件。"));
    } catch (const dao::DaoError& e) {
        // A description that already holds the path, as from the refuse above, passes unchanged;
        // others are wrapped once and keep their number.
        if (e.description().contains(QDir::toNativeSeparators(path))) throw;
        refuse(path, e.number(), QStringLiteral("不能打开：") + e.description());
    }
    const QStringList have = db.tableNames();
    for (const QString& t : tablesOf(kind)) {
        if (!have.contains(t, Qt::CaseInsensitive))
            refuse(path, dao::err::TableNotFound, QStringLiteral("缺少表 [%1]。").arg(t));
    }
    // The check runs one way: a field unknown to the main database is refused, while a field that
    // only the main database has is accepted here.
    if (kind == FileKind::FrontEnd) {
        dao::Database mainDb = openMain();
        for (const QString& t : frontEndTables()) {
            const QStringList mainFields = mainDb.fieldNames(t);
            for (const QString& f : db.fieldNames(t))
                if (!mainFields.contains(f, Qt::CaseInsensitive))
                    refuse(path, dao::err::FieldNotFound,
                           QStringLiteral("的表 [%1] 有主数据库没有的字段 [%2]。").arg(t, f));
        }
    }
    return db;
}

bool isPlainFileName(const QString& name)
{
    // Besides separators and wildcards this covers the colon, quotes, angle brackets, the bar and
    // control characters.
    static const QRegularExpression bad(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f\\x7f]"));
    // "a.b" passes; "a..b", ".", an empty name and "a.b " with its trailing space do not.
    return !name.isEmpty() && name != QLatin1String(".") && !name.contains(QLatin1String(".."))
        && !name.contains(bad) && name.trimmed() == name;
}

} // namespace exchange
