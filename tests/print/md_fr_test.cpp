/*
 * Tests the lists of print field names and the tables built from them. A set_frzd function fills
 * the global list g_frmx_zd_mc, make_frb creates the tables with that list as their columns, and
 * the values follow through add_frhz_zd, add_frhz_values or an INSERT made by fr_insert_sql. The
 * list outlives each call, so the table tests set it before make_frb and do not rely on what an
 * earlier test left. The last test checks that an unusable data file is reported as a DaoError.
 */
#include "print/md_fr.h"
#include "platform/dao/dao.h"
#include "support/printers.h"
#include "support/tempfolder.h"
#include <gtest/gtest.h>
#include <QDir>

using testsupport::TempFolders;

namespace {

// The helpers keep no database open between calls: each asks open_prn_tempfile again and so reads
// the tables as they stand at that moment.
struct MdFrTest : ::testing::Test {
    TempFolders dirs;
    dao::Database db() { return open_prn_tempfile(); }
    QStringList columns(const QString& table) { return db().fieldNames(table); }
    QString type(const QString& table, const QString& column)
    {
        return db().scalar("SELECT type FROM pragma_table_info(?) WHERE name=?", {table, column}).toString();
    }
    long long count(const QString& table)
    {
        // A table name cannot be bound after FROM, so it is put into the text between double
        // quotes.
        return db().scalar("SELECT count(*) FROM \"" + table + "\"").toLong();
    }
};

} // namespace

TEST(FieldLists, EachKindHasItsNamesInOrder)
{
    struct Case {
        void (*set)();
        int count;
        QString first, at15, last;
    };
    const Case cases[] = {
        {set_frzd_bjq, 18, "序号", "单据_单位1", "单据_箱装比率"},
        {set_frzd_zcd, 25, "单据_序号", "单据_转出仓库", "单据_备注"},
        {set_frzd_jhd, 26, "单据_序号", "单据_存放仓库", "单据_备注"},
        {set_frzd_pfd, 27, "单据_序号", "单据_出货仓库", "单据_备注"},
    };
    for (const Case& c : cases) {
        // The setters run one after another on the same global list, so each must replace it:
        // appending would give 18 + 25 = 43 names in the second case.
        c.set();
        ASSERT_EQ(g_frmx_zd_mc.size(), c.count) << c.first.toStdString();
        EXPECT_EQ(g_frmx_zd_mc.first(), c.first);
        EXPECT_EQ(g_frmx_zd_mc[14], c.at15);
        EXPECT_EQ(g_frmx_zd_mc.last(), c.last);
        EXPECT_EQ(g_frmx_zd_mc[13], "商品_加权平均价");
        // removeDuplicates() returns how many entries it took out; 0 means that the names are
        // unique, as column names must be.
        EXPECT_EQ(g_frmx_zd_mc.removeDuplicates(), 0);
    }
    set_frzd_pfd();
    // Index 14 is where at15 was read above; 27 names less the first 14 leave the 13 listed here.
    EXPECT_EQ(g_frmx_zd_mc.mid(14),
              QStringList({"单据_出货仓库", "单据_客户商品编号", "单据_单位1", "单据_单位2", "单据_单位3", "单据_箱装比率",
                           "单据_数量1", "单据_数量2", "单据_数量3", "单据_数量小计", "单据_单价", "单据_金额", "单据_备注"}));
    set_frzd_jhd();
    EXPECT_EQ(g_frmx_zd_mc.mid(14),
              QStringList({"单据_存放仓库", "单据_单位1", "单据_单位2", "单据_单位3", "单据_箱装比率", "单据_数量1",
                           "单据_数量2", "单据_数量3", "单据_数量小计", "单据_单价", "单据_金额", "单据_备注"}));
    set_frzd_zcd();
    EXPECT_EQ(g_frmx_zd_mc.mid(14),
              QStringList({"单据_转出仓库", "单据_转入仓库", "单据_单位1", "单据_单位2", "单据_单位3", "单据_箱装比率",
                           "单据_数量1", "单据_数量2", "单据_数量3", "单据_数量小计", "单据_备注"}));

    // The argument counts the numbered columns after the serial number. They start at 000, so 101
    // gives 102 names and ends with 100.
    set_frzd_msf(3);
    EXPECT_EQ(g_frmx_zd_mc, QStringList({"单据_序号", "000", "001", "002"}));
    set_frzd_msf(101);
    EXPECT_EQ(g_frmx_zd_mc.size(), 102);
    EXPECT_EQ(g_frmx_zd_mc.last(), "100");
}

TEST(FieldLists, HeaderValueNamesOfEachJobKind)
{
    const QStringList company{"公司_名称", "公司_地址", "公司_联系人", "公司_电话", "公司_传真", "公司_手机",
                              "公司_email", "公司_http", "公司_帐号", "公司_税号", "公司_开户行"};
    EXPECT_EQ(frhz_names("标价签"), company);
    EXPECT_EQ(frhz_names("查询报表"), company + QStringList({"操作工号", "机器编号", "主标题", "副标题"}));
    EXPECT_EQ(frhz_names("转仓单"), company + QStringList({"单据编号", "制单日期", "制单工号", "单据备注", "机器编号"}));

    const QStringList pfd = frhz_names("批发单");
    // Company, customer and document names follow each other in this order, so the customer part
    // starts at 11 and the document part at 11 + 17 = 28.
    ASSERT_EQ(pfd.size(), 11 + 17 + 18);
    EXPECT_EQ(pfd.mid(11, 17),
              QStringList({"客户_编号", "客户_名称", "客户_类别", "客户_联系人", "客户_电话", "客户_手机", "客户_传真",
                           "客户_email", "客户_http", "客户_邮编", "客户_地址", "客户_开户行", "客户_帐号", "客户_税号",
                           "客户_欠款期限", "客户_欠款上限", "客户累计欠款"}));
    EXPECT_EQ(pfd.mid(28),
              QStringList({"单据编号", "退货", "作废", "单据类型", "客户流水号", "当日流水号", "收款期限", "制单日期",
                           "制单工号", "单据备注", "机器编号", "业务员", "银行帐户", "单据合计_小写金额",
                           "单据合计_大写金额", "已收款", "去零", "应收款"}));

    const QStringList jhd = frhz_names("进货单");
    // The same layout with 15 supplier names: they take indexes 11 to 25 and the document part
    // starts at 26.
    ASSERT_EQ(jhd.size(), 11 + 15 + 16);
    EXPECT_EQ(jhd[11], "供应商_编号");
    EXPECT_EQ(jhd[25], "供应商_付款期限");
    EXPECT_EQ(jhd.mid(26),
              QStringList({"单据编号", "退货", "作废", "供应商流水号", "当日流水号", "付款期限", "制单日期", "制单工号",
                           "单据备注", "机器编号", "银行帐户", "单据合计_小写金额", "单据合计_大写金额", "已付款", "去零",
                           "应付款"}));
}

TEST_F(MdFrTest, MakeFrbBuildsFiveTablesFromTheListAndRebuildsThemEmpty)
{
    set_frzd_msf(3);
    make_frb();
    dao::Database d = db();
    // This row and the header value below give the second make_frb something to clear; without
    // them the checks for empty tables would prove little.
    d.execute(fr_insert_sql(fr::mx), {1, "a", "b", "c"});
    add_frhz_zd("x", "主标题");
    make_frb();     // 第二次：各表各一张，空的
    EXPECT_EQ(columns(fr::mx), QStringList({"单据_序号", "000", "001", "002"}));
    EXPECT_EQ(type(fr::mx, "单据_序号"), "INTEGER");
    EXPECT_EQ(type(fr::mx, "001"), "TEXT");
    // The same column is TEXT in mx but REAL in mx_dq, and in mx_fixrows even the serial number is
    // REAL.
    EXPECT_EQ(type(fr::mx_dq, "001"), "REAL");
    EXPECT_EQ(type(fr::mx_fixrows, "单据_序号"), "REAL");
    for (const QString& t : {fr::mx, fr::mx_dq, fr::mx_k, fr::mx_fixrows}) {
        EXPECT_EQ(columns(t).size(), 4) << t.toStdString();
        EXPECT_EQ(count(t), 0) << t.toStdString();
    }
    // The header table starts with one placeholder column and a single row. Header values are
    // added later as further columns of that row, so its row count stays 1.
    EXPECT_EQ(columns(fr::hz), QStringList({"空值"}));
    EXPECT_EQ(count(fr::hz), 1);
    EXPECT_TRUE(d.tableExists(fr::cs));

    // 不先设字段名表：用上一次的
    set_frzd_bjq();
    make_frb();
    // The second call finds the list still in place, so the tables come out with the same 18
    // columns.
    make_frb();
    EXPECT_EQ(columns(fr::mx).first(), "序号");
    EXPECT_EQ(columns(fr::mx_k).size(), 18);
}

TEST_F(MdFrTest, HeaderValuesKeepTheFirstValueAndTheirTextAsItIs)
{
    set_frzd_zcd();
    make_frb();
    // The value comes first and the column name second. The next call uses the same name again and
    // must change neither the columns nor the stored value.
    add_frhz_zd("O'Brien \"引号\" 公司", "公司_名称");
    add_frhz_zd("第二个", "公司_名称");
    add_frhz_zd("", "机器编号");
    add_frhz_zd("'); DROP TABLE [参数]; --", "单据备注");
    EXPECT_EQ(columns(fr::hz), QStringList({"空值", "公司_名称", "机器编号", "单据备注"}));
    dao::Recordset rs = db().openRecordset("SELECT * FROM [fr表_hz]", dao::dbOpenSnapshot);
    EXPECT_EQ(rs.field("公司_名称").toString(), "O'Brien \"引号\" 公司");
    // An empty value has to be stored as empty text, not as null.
    EXPECT_TRUE(rs.field("机器编号").isText());
    EXPECT_EQ(rs.field("机器编号").toString(), "");
    // The quote in this value would end a string literal if it were pasted into the SQL text, so
    // it must come back character for character.
    EXPECT_EQ(rs.field("单据备注").toString(), "'); DROP TABLE [参数]; --");
    EXPECT_TRUE(db().tableExists(fr::cs));
    EXPECT_EQ(count(fr::hz), 1);
}

TEST_F(MdFrTest, DocumentJobWritesLinesAndLeavesGridTablesEmpty)
{
    set_frzd_pfd();
    make_frb();
    QStringList values = frhz_gs_values();
    ASSERT_EQ(values.size(), 11);
    // add_frhz_values expects one value for each name of the job kind. The 11 company values are
    // therefore filled up with empty ones to 46; a list that is too short throws, as checked
    // below.
    values += QStringList(frhz_names("批发单").size() - 11, QString());
    add_frhz_values("批发单", values);
    // mid(1) skips the placeholder column that make_frb created.
    EXPECT_EQ(columns(fr::hz).mid(1), frhz_names("批发单"));
    EXPECT_THROW(add_frhz_values("批发单", {"太少"}), dao::DaoError);

    // One value for each of the 27 columns set by set_frzd_pfd; the first is replaced by a number
    // because the serial column is an INTEGER.
    dao::Params line(27, QString("值'"));
    line[0] = 1;
    db().execute(fr_insert_sql(fr::mx), line);
    EXPECT_EQ(count(fr::mx), 1);
    EXPECT_EQ(db().scalar("SELECT [单据_备注] FROM [fr表_mx]").toString(), "值'");
    for (const QString& t : {fr::mx_dq, fr::mx_k, fr::mx_fixrows}) {
        EXPECT_EQ(columns(t).size(), 27);
        EXPECT_EQ(count(t), 0);
    }
}

TEST_F(MdFrTest, UnusablePrintDataFileRaisesAnEngineError)
{
    QDir(dirs.program()).mkdir("prn_tempfile.mdb");     // 同名的文件夹：打不开也建不成
    set_frzd_msf(1);
    EXPECT_THROW(make_frb(), dao::DaoError);
    EXPECT_THROW(add_frhz_zd("a", "b"), dao::DaoError);
}
