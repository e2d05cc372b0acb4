// 综合查询的费用支出、其它收入与记帐凭证页：过滤（系统单据号、单据号、整天的日期、隐藏红冲单据与 Null 备注）、
// 单位名称列、红字与合计行（不参加排序）、查看、复制与红冲（新窗口；已红冲过的与红冲单不再红冲）
#include "accounting/accounting_fixture.h"
#include "accounting/frmjzpz.h"
#include "accounting/frmqtsz.h"
#include "accounting/qtsz.h"
#include "accounting/voucher.h"
#include "data/settings_htxtsz.h"
#include "platform/grid/flexgrid.h"
#include "platform/window/registry.h"
#include "platform/window/tag.h"
#include "query/doc_tab.h"
#include "query/frmfind.h"
#include "query/query_windows.h"
#include "query_grid_helpers.h"
#include "support/widgets.h"
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <functional>

using namespace testsupport;
using querytest::col;
using querytest::open_windows;
using query::frmfind;

namespace {

const QColor kRed(255, 0, 0);

// Shared setup for the expense, other income and voucher pages. Tests write documents through the
// saving functions or plain INSERTs, then work the real frmfind window and compare grid texts, so
// numbers, padding and totals are checked as a user sees them.
struct DocTabs : accounting_test::Chart {
    void SetUp() override
    {
        Chart::SetUp();
        // The format is a global, so it is set again for every test; expected texts such as 80.00
        // are compared as strings and need exactly two decimals.
        g_dj_xsd = QStringLiteral("0.00");
        register_query_windows();
    }
    // Windows opened by the buttons stay open after a click. They are deleted here, or the next
    // test would count them in open_windows.
    void TearDown() override { querytest::delete_child_windows(); }

    // The cast is unchecked: it relies on the name frmfind being registered in SetUp for this very
    // class.
    static frmfind* window() { return static_cast<frmfind*>(platform::loadWindow(QStringLiteral("frmfind"))); }
    // act 新开的唯一一个 W 窗口；没有或不止一个时为空
    template <class W>
    static W* opened_by(const std::function<void()>& act)
    {
        // The windows already showing are noted first, so that one left open by an earlier step of
        // the same test is not taken for the new one.
        const QList<W*> before = open_windows<W>();
        act();
        QList<W*> added;
        for (W* x : open_windows<W>())
            if (!before.contains(x)) added << x;
        return added.size() == 1 ? added[0] : nullptr;
    }
    // 当前行放在 row，按 button
    static void press_on(frmfind* w, const char* grid, int row, const char* button)
    {
        // The row has to be set before the click, because the page's buttons work on the grid's
        // current row.
        control<platform::FlexGrid>(w, grid)->setRow(row);
        click(w, button);
    }
    // Saves an expense of two lines and returns its system number, or 0 when saving fails. The
    // second line is fixed at 50, so expense("水费", "300") is listed with a total of 350.00.
    static int expense(const char* bz, const char* amount)
    {
        Qtsz d;
        d.rq = "2024年03月05日";
        d.gh = "ADMIN";
        d.jbr = "张三";
        d.yhzh = "现金";
        d.withPartner = false;
        d.bz = QString::fromUtf8(bz);
        d.lines = {{"房租", "a", m(amount)}, {"房屋", "b", m("50")}};
        return save_qtsz(kFyzc, d).value_or(0);
    }
    // Saves a voucher whose two lines carry the same amount on opposite sides, so it balances for
    // whatever amount is passed. Returns the system number, or 0 when saving fails, which the
    // callers' ASSERT_EQ then catches.
    static int voucher(const char* bz, const char* amount)
    {
        Jzpz v;
        v.rq = "2024年03月06日";
        v.gh = "ADMIN";
        v.jbr = "张三";
        v.djh = "V-1";
        v.bz = QString::fromUtf8(bz);
        v.lines = {{"付房租", "费用合计", "房租", m(amount), m("0"), ""}, {"现金", "资产类", "现金", m("0"), m(amount), ""}};
        return save_jzpz(v).value_or(0);
    }
};

TEST_F(DocTabs, FiltersChooseTheirDocuments)
{
    // Document 1 has two rows, to show that lines are folded into one result. Document 3 has a
    // Null handler and so is missing from every expected list. Documents 2 and 123 carry the
    // reversal mark in their remarks, and document 1 has a Null remark, which a bare NOT LIKE in
    // SQL would drop.
    exec("INSERT INTO [记帐凭证]([系统单据号],[经办人],[日期],[单据号],[备注],[借方合计金额],[贷方合计金额]) VALUES "
         "(1,'张','2024-03-01 00:00:00','A-1',NULL,5,5),(1,'张','2024-03-01 00:00:00','A-1',NULL,5,5),"
         "(2,'张','2024-03-31 00:00:00','A-2',':红冲:',6,6),(3,NULL,'2024-03-02 00:00:00','A-3','',7,7),"
         "(123,'李','2024-04-01 00:00:00','B','x红冲:0000002:红冲:',6,6)");
    // Filter fields not named in a case keep their defaults. A number box holding abc must find
    // nothing rather than everything, while an impossible date such as month 13 is ignored and
    // leaves the list as it was.
    struct Case {
        const char* name;
        query::DocFilter f;
        QStringList docs;
    } cases[] = {
        {"each document once, none without a handler", {}, {"1", "2", "123"}},
        {"system number with leading zeros", {.stdjh = "0000123"}, {"123"}},
        {"system number box without a number", {.stdjh = "abc"}, {}},
        {"user number matched whole", {.djh = "A-1"}, {"1"}},
        {"user number not matched in part", {.djh = "A"}, {}},
        {"reversed pair hidden, Null remark kept", {.hideReversed = true}, {"1"}},
        {"last day counted whole", {.sj1 = "2024-03-31", .sj2 = "2024年03月31日"}, {"2"}},
        {"a date that is not a date adds nothing", {.sj1 = "2005年13月01日"}, {"1", "2", "123"}},
    };
    // The lists are compared in order, so the cases also fix the order in which the documents come
    // back.
    for (const Case& c : cases) {
        const query::Statement s = query::doc_statement(QStringLiteral("记帐凭证"), c.f);
        QStringList got;
        dao::Recordset rs = openMain().openRecordset(s.sql, dao::dbOpenSnapshot, s.params);
        for (; !rs.eof(); rs.moveNext()) got << rs.field(QStringLiteral("系统单据号")).toString();
        EXPECT_EQ(got, c.docs) << c.name;
    }
}

TEST_F(DocTabs, PartnerNamesOfTheTwinTabs)
{
    // Both tables get the same three rows, so any difference between the two grids comes from the
    // page and not from the data.
    for (const char* table : {"费用支出", "其它收入"})
        exec(QStringLiteral("INSERT INTO [%1]([系统单据号],[经办人],[日期],[合计金额],[单位类型],[单位编号],[银行帐户]) VALUES "
                            "(1,'张','2024-03-01 00:00:00',10,'','Z9','现金'),(2,'张','2024-03-01 00:00:00',20,'客户','K1','工行'),"
                            "(3,'张','2024-03-01 00:00:00',30,'往来单位','W1','工行')")
                 .arg(QString::fromUtf8(table)));
    frmfind* w = window();
    click(w, "cmdfyzcfind");
    click(w, "cmdqtsrfind");
    const auto& fy = *control<platform::FlexGrid>(w, "msffyzc");
    const auto& sr = *control<platform::FlexGrid>(w, "msfqtsr");
    // Row 1 has no partner type but has the code Z9: the expense page shows <现金费用>, the income
    // page the bare code. K1 and W1 are turned into names on both. The last, empty text belongs to
    // the total row.
    EXPECT_EQ(col(fy, 4), (QStringList{"<现金费用>", "甲", "丁", ""}));
    EXPECT_EQ(col(sr, 4), (QStringList{"Z9", "甲", "丁", ""}));
    // The total is 10 + 20 + 30 = 60.00.
    EXPECT_EQ(gridRow(sr, 4), (QStringList{"", " 合  计 ", "", "", "", "60.00", "", "", ""}));
    EXPECT_EQ(fy.textMatrix(0, 6), "支出帐户");
    EXPECT_EQ(sr.textMatrix(0, 6), "收款帐户");
}

TEST_F(DocTabs, VoucherReversedFromTheTabSwapsSidesAndIsNotReversedTwice)
{
    // The numbers 57 and 58 are used in the expected texts below, so the test stops here if the
    // fixture's numbering differs.
    ASSERT_EQ(voucher("房租", "80"), 57);
    ASSERT_EQ(voucher("", "20"), 58);
    frmfind* w = window();
    w->txtdqgh->setText("E7");
    click(w, "cmdjzpzfind");
    auto& g = *control<platform::FlexGrid>(w, "msfjzpz");
    // Four rows: the header, two vouchers and the total.
    ASSERT_EQ(g.rows(), 4);
    EXPECT_EQ(gridRow(g, 1), (QStringList{"1", "2024年03月06日", "0000057", "V-1", "80.00", "80.00", "张三", "房租"}));

    frmjzpz* hc = opened_by<frmjzpz>([&] { press_on(w, "msfjzpz", 1, "cmdhcjzpz"); });
    ASSERT_TRUE(hc);
    // A voucher is reversed by swapping sides: the 80.00 entered in the fourth column now stands
    // in the fifth, and no amount turns negative.
    EXPECT_EQ(gridRow(*hc->msf, 1).mid(0, 5), (QStringList{"付房租", "费用合计", "房租", "0.00", "80.00"}));
    EXPECT_EQ(hc->lbhc->text(), ":红冲:");
    // The tag carries the number of the original, and the remark box already names it as 0000057.
    // The mark :红冲: at the end of the remark is not there yet; it appears once the voucher is
    // saved.
    EXPECT_EQ(platform::tagOf(hc->lbhc), "57");
    EXPECT_EQ(hc->txtbz->text(), "房租红冲:0000057");
    // The operator code typed in the query window is handed on to the window it opens.
    EXPECT_EQ(hc->txtdqgh->text(), "E7");
    // The answers are queued before the click, because saving asks twice: first Yes, then OK.
    ui.answer(ui::vbYes).answer(ui::vbOK);
    hc->cmdok_Click();
    EXPECT_EQ(ui.lastText(), "记帐凭证增加成功！");
    // A voucher has several rows. DISTINCT gives a single text only if every row of the original
    // received the mark.
    EXPECT_EQ(scalar("SELECT group_concat(DISTINCT [备注]) FROM [记帐凭证] WHERE [系统单据号]=57").toString(), "房租:红冲:");
    EXPECT_EQ(scalar("SELECT group_concat(DISTINCT [备注]) FROM [记帐凭证] WHERE [系统单据号]=59").toString(),
              "房租红冲:0000057:红冲:");

    click(w, "cmdjzpzfind");
    ASSERT_EQ(g.rows(), 5);
    // Voucher 57 and its reversal 59, in rows 1 and 3, are red, but the running number in column 0
    // is not. Voucher 58 in row 2 keeps its colour.
    EXPECT_EQ(g.cellForeColor(1, 7), kRed);
    EXPECT_EQ(g.cellForeColor(3, 1), kRed);
    EXPECT_NE(g.cellForeColor(1, 0), kRed);
    EXPECT_NE(g.cellForeColor(2, 1), kRed);
    // Each side adds up to 80 + 20 + 80 = 180.00.
    EXPECT_EQ(gridRow(g, 4).mid(1, 5), (QStringList{" 合  计 ", "", "", "180.00", "180.00"}));
    clickHeader(g, 4);                                          // 合计行不参加排序
    // After this sort row 1 is voucher 58, rows 2 and 3 are the reversed pair and row 4 is the
    // total. The row numbers used below depend on it.
    EXPECT_EQ(col(g, 4), (QStringList{"20.00", "80.00", "80.00", "180.00"}));

    // 原单与红冲单都不能再红冲：提示，不开窗口；合计行上什么也不做
    for (int row : {2, 3}) {
        // Forgets the earlier messages, so the comparison sees just the one given for this row.
        ui.clear();
        press_on(w, "msfjzpz", row, "cmdhcjzpz");
        EXPECT_EQ(ui.texts(), QStringList{"这张单据已经红冲过，或本身就是红冲单据，不能再红冲！"}) << row;
    }
    press_on(w, "msfjzpz", 4, "cmdhcjzpz");
    press_on(w, "msfjzpz", 4, "cmdjzpzckdj");
    EXPECT_EQ(open_windows<frmjzpz>().size(), 1);                // 开着的只有存过的那个红冲窗口
    setChecked(w, "chkhide_hc_jzpz", true);
    click(w, "cmdjzpzfind");
    // Hiding removes both 57 and 59, leaving 58 and the blank number cell of the total row.
    EXPECT_EQ(col(g, 2), (QStringList{"0000058", ""}));
}

TEST_F(DocTabs, ExpenseViewCopyAndReversalOpenNewWindows)
{
    ASSERT_EQ(expense("水费", "300"), 1);
    frmfind* w = window();
    w->SSTab1->setCurrentIndex(12);
    click(w, "cmdfyzcfind");
    auto& g = *control<platform::FlexGrid>(w, "msffyzc");
    // The header, one expense and the total.
    ASSERT_EQ(g.rows(), 3);
    EXPECT_EQ(gridRow(g, 1), (QStringList{"1", "2024年03月05日", "0000001", "", "<现金费用>", "350.00", "现金", "张三", "水费"}));

    frmfyzc* view = opened_by<frmfyzc>([&] { doubleClickCell(g, 1, 3); });   // 双击：查看，锁住
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->cmdok->isEnabled());
    EXPECT_EQ(view->txtstdjbh->text(), "0000001");
    // A copy can be saved and carries no reversal mark, unlike the locked view and the reversal.
    frmfyzc* copy = opened_by<frmfyzc>([&] { press_on(w, "msffyzc", 1, "cmdcopyqtzc"); });
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->cmdok->isEnabled());
    EXPECT_EQ(gridRow(*copy->msf, 1), (QStringList{"房租", "a", "300.00"}));
    EXPECT_TRUE(copy->lbhc->text().isEmpty());

    frmfyzc* hc = opened_by<frmfyzc>([&] { press_on(w, "msffyzc", 1, "cmdhcqtzc"); });
    ASSERT_TRUE(hc);
    // An expense has no two sides to swap, so its reversal negates the amounts: 300.00 becomes
    // -300.00.
    EXPECT_EQ(gridRow(*hc->msf, 1), (QStringList{"房租", "a", "-300.00"}));
    EXPECT_EQ(hc->txtbz->text(), "水费红冲:0000001");
    ui.answer(ui::vbOK);
    hc->cmdok->click();
    EXPECT_EQ(ui.lastText(), "费用支出增加成功！");
    EXPECT_EQ(scalar("SELECT group_concat(DISTINCT [备注]) FROM [费用支出] WHERE [系统单据号]=1").toString(), "水费:红冲:");
    EXPECT_EQ(scalar("SELECT group_concat(DISTINCT [备注]) FROM [费用支出] WHERE [系统单据号]=2").toString(),
              "水费红冲:0000001:红冲:");

    click(w, "cmdfyzcfind");
    // Rows 1 and 2 are the expense and its reversal, row 3 the total: 350.00 - 350.00 = 0.00.
    EXPECT_EQ(g.textMatrix(3, 5), "0.00");                       // 红冲的一对相互抵消
    ui.clear();
    press_on(w, "msffyzc", 2, "cmdhcqtzc");
    EXPECT_EQ(ui.texts(), QStringList{"这张单据已经红冲过，或本身就是红冲单据，不能再红冲！"});
    // The view, the copy and the reversal; the refused press opened nothing.
    EXPECT_EQ(open_windows<frmfyzc>().size(), 3);
}

} // namespace
