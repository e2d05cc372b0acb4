/*
 * Seeds the database with a small set of customers, documents and tickets, and reads report
 * columns back for the sales report tests. SetUp writes the rows in one transaction, then loads
 * the customer and category lists from them, registers the report windows and sets the staff
 * number. A test may add rows afterwards through the static helpers, before it refreshes a window.
 * The amount format and the staff number are global state, which TearDown puts back. Expected
 * totals in the tests depend on these rows, so a new March row here changes them.
 */
#pragma once
// 销售报表测试的一套数据（2024 年 3 月为报表的期间）：
// 客户 K01 甲（类别 批发 01）、K02 乙（批发 下面的 大户 0101）、K03 丙（零散 02）；
// K01：3 月 5 日的销售 1001（500，收 200，应收 300，机器 01）、3 月 8 日的退货 1005（−100）、作废的 200、
// 3 月 1 日的期初单据 300（两个流水号为 0，应收 300）；K02：3 月 5 日的销售 1002（80，收 78，去零 2，机器 02）；
// 零售单 15（3 月 6 日，两行销售 30 与 20）、16（3 月 7 日，一行退货 10），都在机器 01；
// K01 的去零记录 5（3 月）。4 月 5 日是日报表那一天的单据（见 april_day）。
#include "data/lists_fixture.h"
#include "data/lists_kh.h"
#include "data/lists_lb.h"
#include "data/settings_htxtsz.h"
#include "platform/grid/flexgrid.h"
#include "platform/window/staff.h"
#include "reports/reports_windows.h"
#include "support/money.h"

namespace salestest {

// 表格第 c 列，表头以下
inline QStringList column(const platform::FlexGrid& grid, int c)
{
    // Row 0 is the header and is skipped, so entry i of the result belongs to grid row i + 1.
    QStringList out;
    for (int r = 1; r < grid.rows(); ++r) out << grid.textMatrix(r, c);
    return out;
}

struct Sales : liststest::ListsTest {
    void SetUp() override
    {
        // The expected cell texts such as "1,260.00" depend on this global format, so it is fixed
        // here and the former value kept for TearDown.
        old_ = g_dj_xsd;
        g_dj_xsd = QStringLiteral("#,##0.00");
        dao::DBEngine().beginTrans();
        exec("INSERT INTO [类别]([类别],[类别编号],[类别层次],[项目]) VALUES ('批发','01',1,'客户'),"
             "('大户','0101',2,'客户'),('零散','02',1,'客户')");
        exec("INSERT INTO [客户信息]([客户],[客户编号],[类别]) VALUES ('甲','K01','01'),('乙','K02','0101'),"
             "('丙','K03','02')");
        wholesale(1001, "K01", 12, 3, "2024-03-05 00:00:00", "500", "200", "0", "300", 0, "01", "300");
        // A return carries th = 1 and negative amounts and cost.
        wholesale(1005, "K01", 13, 2, "2024-03-08 00:00:00", "-100", "-100", "0", "0", 1, "01", "-60");
        wholesale(1006, "K01", 14, 5, "2024-03-10 00:00:00", "200", "0", "0", "200", 0, "01", "100", "作废");
        wholesale(1007, "K01", 0, 0, "2024-03-01 00:00:00", "300", "0", "0", "300", 0, "01", "0");
        wholesale(1002, "K02", 1, 4, "2024-03-05 00:00:00", "80", "78", "2", "0", 0, "02", "50");
        retail(15, "2024-03-06 10:00:00", "销售", "30", "18");
        retail(15, "2024-03-06 10:00:00", "销售", "20", "12");
        retail(16, "2024-03-07 11:00:00", "退货", "10", "6");
        exec("INSERT INTO [去零记录]([日期],[单位类型],[单位编号],[去零金额]) VALUES ('2024-03-20 00:00:00','客户','K01',5)");
        dao::DBEngine().commitTrans();
        // The lists are read after the commit, so they contain the customers and categories just
        // written. If the first load fails, the second is not tried and SetUp stops before
        // registering windows.
        ASSERT_TRUE(load_khxx() && load_khlb());
        register_reports_windows();
        platform::setMainStaffNumber(QStringLiteral("E1"));
    }
    void TearDown() override
    {
        platform::setMainStaffNumber(QString());
        g_dj_xsd = old_;
    }

    static void wholesale(int bh, const char* kh, int khlsh, int drlsh, const char* rq, const char* je,
                          const char* ysk, const char* ql, const char* yskx, int th, const char* jq, const char* cb,
                          const char* zt = "有效")
    {
        // Nothing is derived: paid, rounding and receivable are stored as given, so the caller
        // must make them fit the amount, as in 80 = 78 + 2 + 0. The staff number is fixed to E1.
        exec("INSERT INTO [批发总表]([批发单编号],[客户编号],[客户流水号],[当日流水号],[日期],[合计金额],[已收款],[去零],"
             "[应收款],[退货],[机器编号],[合计成本价],[状态],[工号]) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,'E1')",
             {bh, kh, khlsh, drlsh, rq, m(je), m(ysk), m(ql), m(yskx), th, jq, m(cb), zt});
    }
    static void retail(int djbh, const char* sj, const char* nr, const char* je, const char* cb, const char* jq = "01")
    {
        // One call writes one line; calls with the same number make up one ticket. A return is
        // marked by its content text and keeps a positive amount, unlike a wholesale return.
        exec("INSERT INTO [零售记录]([单据编号],[时间],[内容],[金额],[成本价],[机器编号]) VALUES (?,?,?,?,?,?)",
             {djbh, sj, nr, m(je), m(cb), jq});
    }
    // 日报表那一天（4 月 5 日）：K01 销售 500 与退货 −100（当日流水号 5）、作废 200、期初 300；K02 销售 80；
    // 零售单 25（30 与 20）、26（退货 10）
    static void april_day()
    {
        // Counted sales are 500 + 80 + 50 = 630 and returns 100 + 10 = 110, the same totals as in
        // March.
        wholesale(2001, "K01", 12, 3, "2024-04-05 00:00:00", "500", "0", "0", "500", 0, "01", "0");
        wholesale(2002, "K01", 13, 5, "2024-04-05 00:00:00", "-100", "0", "0", "-100", 1, "01", "0");
        wholesale(2003, "K01", 14, 6, "2024-04-05 00:00:00", "200", "0", "0", "200", 0, "01", "0", "作废");
        wholesale(2004, "K01", 0, 0, "2024-04-05 00:00:00", "300", "0", "0", "300", 0, "01", "0");
        wholesale(2005, "K02", 2, 4, "2024-04-05 00:00:00", "80", "0", "0", "80", 0, "02", "0");
        retail(25, "2024-04-05 09:00:00", "销售", "30", "0");
        retail(25, "2024-04-05 09:00:00", "销售", "20", "0");
        retail(26, "2024-04-05 10:00:00", "退货", "10", "0", "02");
    }

private:
    QString old_;
};

} // namespace salestest
