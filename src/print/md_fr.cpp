/*
 * Builds the print database that the print program reads. A set_frzd_* call first fills the shared
 * list g_frmx_zd_mc; make_frb then recreates the tables from that list, and fr_insert_sql builds
 * matching insert statements from it. Header values follow through add_frhz_values, which adds one
 * column per name to the single row of fr表_hz. The list must not change between make_frb and the
 * inserts, or statements and tables no longer agree.
 */
#include "print/md_fr.h"
#include "print/prn_job.h"
#include "data/settings_xtxx.h"
#include "platform/folders.h"
#include <QFileInfo>
#include <sqlite3.h>

QStringList g_frmx_zd_mc;

namespace {

// 四种单据列表共同的前 14 个名称（标价签的第一个是“序号”）
QStringList goodsBlock(const QString& first)
{
    // The order counts: it becomes the column order in the tables and the order of the values in
    // each insert. These 14 names plus the 4 of units() give the 18 of set_frzd_bjq.
    return {first, QStringLiteral("商品_商品编号"), QStringLiteral("商品_条形码"), QStringLiteral("商品_商品名称"),
            QStringLiteral("商品_规格型号"), QStringLiteral("商品_类别"), QStringLiteral("商品_零售价"),
            QStringLiteral("商品_批发价1"), QStringLiteral("商品_批发价2"), QStringLiteral("商品_批发价3"),
            QStringLiteral("商品_进货价"), QStringLiteral("商品_货架号"), QStringLiteral("商品_最后进货价"),
            QStringLiteral("商品_加权平均价")};
}

// Built on first use and then shared by reference, as is quantities().
const QStringList& units()
{
    static const QStringList u{QStringLiteral("单据_单位1"), QStringLiteral("单据_单位2"), QStringLiteral("单据_单位3"),
                               QStringLiteral("单据_箱装比率")};
    return u;
}

const QStringList& quantities()
{
    static const QStringList q{QStringLiteral("单据_数量1"), QStringLiteral("单据_数量2"), QStringLiteral("单据_数量3"),
                               QStringLiteral("单据_数量小计")};
    return q;
}

// 列：名称与类型；第一列的类型单给
void createTable(dao::Database& db, const QString& table, const QString& firstType, const QString& otherType)
{
    // The columns differ from one kind of job to the next, so emptying the old table would not do;
    // it is dropped and created anew.
    db.execute(QStringLiteral("DROP TABLE IF EXISTS ") + dao::quoteName(table));
    QStringList cols;
    for (int i = 0; i < g_frmx_zd_mc.size(); ++i)
        cols << dao::quoteName(g_frmx_zd_mc[i]) + ' ' + (i == 0 ? firstType : otherType);
    db.execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(dao::quoteName(table), cols.join(',')));
}

// NOCASE makes comparisons on these columns ignore the case of ASCII letters.
const QString kText = QStringLiteral("TEXT COLLATE NOCASE");

} // namespace

QString prn_tempfile_path() { return platform::programFile(QStringLiteral("prn_tempfile.mdb")); }

dao::Database open_prn_tempfile()
{
    const QString path = prn_tempfile_path();
    // Must be tested before opening, because createDatabase makes the file. The same answer
    // decides below whether the 参数 table still has to be created.
    const bool exists = QFileInfo::exists(path);
    dao::Database db = exists ? dao::DBEngine().openDatabase(path, false, false, dao::Engine::defaultConnect())
                              : dao::DBEngine().createDatabase(path, dao::Engine::defaultConnect());
    // 每个任务重建的临时数据：不等磁盘同步（否则每条语句一次同步，表头值就要一秒多）
    sqlite3_exec(db.raw(), "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    if (!exists)
        db.execute(QStringLiteral("CREATE TABLE %1 (%2 %3, %4 %3)")
                       .arg(dao::quoteName(fr::cs), dao::quoteName(QStringLiteral("参数名")), kText, dao::quoteName(QStringLiteral("值"))));
    return db;
}

void set_frzd_msf(int gridCols)
{
    g_frmx_zd_mc = QStringList{QStringLiteral("单据_序号")};
    // Pads the column index with zeros to three digits. With gridCols = 3 the list is 单据_序号, 000,
    // 001, 002, so there is one field more than grid columns; with 0 only the first remains.
    for (int c = 0; c < gridCols; ++c) g_frmx_zd_mc << QStringLiteral("%1").arg(c, 3, 10, QLatin1Char('0'));
}

void set_frzd_bjq() { g_frmx_zd_mc = goodsBlock(QStringLiteral("序号")) + units(); }

void set_frzd_zcd()
{
    g_frmx_zd_mc = goodsBlock(QStringLiteral("单据_序号"))
        + QStringList{QStringLiteral("单据_转出仓库"), QStringLiteral("单据_转入仓库")} + units() + quantities()
        + QStringList{QStringLiteral("单据_备注")};
}

void set_frzd_jhd()
{
    g_frmx_zd_mc = goodsBlock(QStringLiteral("单据_序号")) + QStringList{QStringLiteral("单据_存放仓库")} + units()
        + quantities() + QStringList{QStringLiteral("单据_单价"), QStringLiteral("单据_金额"), QStringLiteral("单据_备注")};
}

void set_frzd_pfd()
{
    g_frmx_zd_mc = goodsBlock(QStringLiteral("单据_序号"))
        + QStringList{QStringLiteral("单据_出货仓库"), QStringLiteral("单据_客户商品编号")} + units() + quantities()
        + QStringList{QStringLiteral("单据_单价"), QStringLiteral("单据_金额"), QStringLiteral("单据_备注")};
}

// Needs the field list set beforehand, since four of the five tables take their columns from it.
// The busy test comes before the database is opened, so a refused call changes nothing.
void make_frb()
{
    // 打印程序还在读上一个任务的数据：不动它
    if (prn_job_running()) throw dao::DaoError(dao::err::TableLocked, prn_busy_message());
    dao::Database db = open_prn_tempfile();
    createTable(db, fr::mx, QStringLiteral("INTEGER"), kText);
    // Alignment and width rows hold only numbers, so every column is REAL. In the header row table
    // only the first column is a number and the rest are text.
    createTable(db, fr::mx_dq, QStringLiteral("REAL"), QStringLiteral("REAL"));
    createTable(db, fr::mx_k, QStringLiteral("REAL"), QStringLiteral("REAL"));
    createTable(db, fr::mx_fixrows, QStringLiteral("REAL"), kText);
    db.execute(QStringLiteral("DROP TABLE IF EXISTS ") + dao::quoteName(fr::hz));
    db.execute(QStringLiteral("CREATE TABLE %1 (%2 %3)").arg(dao::quoteName(fr::hz), dao::quoteName(fr::hz_first), kText));
    // This row has to exist before add_frhz_zd runs: that function only updates, and on an empty
    // table its values would be lost without an error.
    db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES ('')").arg(dao::quoteName(fr::hz), dao::quoteName(fr::hz_first)));
}

// Adds the column and then fills it in the one existing row. The names are read from the table on
// each call, so a column added by an earlier call is noticed too.
void add_frhz_zd(const QString& value, const QString& name)
{
    dao::Database db = open_prn_tempfile();
    // 引擎的列名不分大小写，比较也不分
    for (const QString& f : db.fieldNames(fr::hz))
        if (f.compare(name, Qt::CaseInsensitive) == 0) return;
    db.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(dao::quoteName(fr::hz), dao::quoteName(name), kText));
    // No WHERE is needed because the table has one row. The value is bound as a parameter, so
    // quotes in it cannot break the statement.
    db.execute(QStringLiteral("UPDATE %1 SET %2=?").arg(dao::quoteName(fr::hz), dao::quoteName(name)), {value});
}

// Starts with the 11 company names and appends those of the job kind: 查询报表 comes to 15 names, 转仓单
// to 16, 进货单 to 42 and 批发单 to 46. Callers pass values by position, so inserting or moving a name
// here means changing the matching value list as well.
QStringList frhz_names(const QString& jobKind)
{
    QStringList n{QStringLiteral("公司_名称"), QStringLiteral("公司_地址"), QStringLiteral("公司_联系人"),
                  QStringLiteral("公司_电话"), QStringLiteral("公司_传真"), QStringLiteral("公司_手机"),
                  QStringLiteral("公司_email"), QStringLiteral("公司_http"), QStringLiteral("公司_帐号"),
                  QStringLiteral("公司_税号"), QStringLiteral("公司_开户行")};
    // 客户与供应商块：前缀 + 名称
    auto partner = [](const QString& p, const QStringList& tail) {
        // Puts the prefix and an underscore before 14 common names and the extra ones in tail, as
        // in 客户_编号. The prefix also keeps 供应商_付款期限 apart from the plain 付款期限 of the same 进货单 job.
        QStringList out;
        for (const QString& t : QStringList{QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("类别"),
                                            QStringLiteral("联系人"), QStringLiteral("电话"), QStringLiteral("手机"),
                                            QStringLiteral("传真"), QStringLiteral("email"), QStringLiteral("http"),
                                            QStringLiteral("邮编"), QStringLiteral("地址"), QStringLiteral("开户行"),
                                            QStringLiteral("帐号"), QStringLiteral("税号")} + tail)
            out << p + '_' + t;
        return out;
    };
    if (jobKind == QStringLiteral("查询报表")) {
        n << QStringLiteral("操作工号") << QStringLiteral("机器编号") << QStringLiteral("主标题") << QStringLiteral("副标题");
    } else if (jobKind == QStringLiteral("批发单")) {
        n << partner(QStringLiteral("客户"), {QStringLiteral("欠款期限"), QStringLiteral("欠款上限")})
          << QStringLiteral("客户累计欠款") << QStringLiteral("单据编号") << QStringLiteral("退货") << QStringLiteral("作废")
          << QStringLiteral("单据类型") << QStringLiteral("客户流水号") << QStringLiteral("当日流水号")
          << QStringLiteral("收款期限") << QStringLiteral("制单日期") << QStringLiteral("制单工号")
          << QStringLiteral("单据备注") << QStringLiteral("机器编号") << QStringLiteral("业务员")
          << QStringLiteral("银行帐户") << QStringLiteral("单据合计_小写金额") << QStringLiteral("单据合计_大写金额")
          << QStringLiteral("已收款") << QStringLiteral("去零") << QStringLiteral("应收款");
    } else if (jobKind == QStringLiteral("进货单")) {
        n << partner(QStringLiteral("供应商"), {QStringLiteral("付款期限")}) << QStringLiteral("单据编号")
          << QStringLiteral("退货") << QStringLiteral("作废") << QStringLiteral("供应商流水号")
          << QStringLiteral("当日流水号") << QStringLiteral("付款期限") << QStringLiteral("制单日期")
          << QStringLiteral("制单工号") << QStringLiteral("单据备注") << QStringLiteral("机器编号")
          << QStringLiteral("银行帐户") << QStringLiteral("单据合计_小写金额") << QStringLiteral("单据合计_大写金额")
          << QStringLiteral("已付款") << QStringLiteral("去零") << QStringLiteral("应付款");
    } else if (jobKind == QStringLiteral("转仓单")) {
        n << QStringLiteral("单据编号") << QStringLiteral("制单日期") << QStringLiteral("制单工号")
          << QStringLiteral("单据备注") << QStringLiteral("机器编号");
    }
    return n;
}

QStringList frhz_gs_values()
{
    // Matched to names by position alone, so this order and the start of frhz_names must change
    // together.
    return {g_gs_mc, g_gs_dz, g_gs_lxr, g_gs_dh, g_gs_cz, g_gs_sj, g_gs_email, g_gs_wz, g_gs_zh, g_gs_sh, g_gs_khh};
}

void add_frhz_values(const QString& jobKind, const QStringList& values)
{
    const QStringList names = frhz_names(jobKind);
    // Checked before the first write, so a wrong count leaves fr表_hz as it was. For 转仓单, 15 values
    // would be refused because 16 are needed.
    if (names.size() != values.size())
        throw dao::DaoError(dao::err::TooFewParameters,
                            QStringLiteral("表头值个数不符：%1 需要 %2 个，给了 %3 个。")
                                .arg(jobKind).arg(names.size()).arg(values.size()));
    for (int i = 0; i < names.size(); ++i) add_frhz_zd(values[i], names[i]);
}

// Gives one column and one question mark per field, in list order. After set_frzd_msf(2) that is
// three of each: 单据_序号, 000 and 001. Values must be bound in the same order.
QString fr_insert_sql(const QString& table)
{
    QStringList cols, marks;
    for (const QString& n : g_frmx_zd_mc) {
        cols << dao::quoteName(n);
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(dao::quoteName(table), cols.join(','), marks.join(','));
}
