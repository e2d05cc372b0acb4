// 综合查询的收款单页与付款单页：过滤（单位种类与名称、整天的日期、期初建帐行）、单位名称列、
// 单位种类选项、来源单据的打开（备注开头的种类词，只开一个窗口）、钻取
#include "accounting/accounting_fixture.h"
#include "accounting/frmjzpz.h"
#include "common/finddrill.h"
#include "data/settings_htxtsz.h"
#include "documents/documents_windows.h"
#include "documents/frmpf.h"
#include "platform/window/registry.h"
#include "query/frmfind.h"
#include "query/ledger_tab.h"
#include "query/query_windows.h"
#include "query/source_doc.h"
#include "query_grid_helpers.h"
#include "support/widgets.h"
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>

using namespace testsupport;
using querytest::col;
using querytest::open_windows;
using query::frmfind;

namespace {

// Setup for the receipt and payment pages: both tables are filled with a row for each case to be
// told apart, and the tests query them through ledger_statement or through the window itself.
struct LedgerTabs : accounting_test::Chart {
    void SetUp() override
    {
        Chart::SetUp();
        g_dj_xsd = QStringLiteral("0.00");
        register_query_windows();
        // The view button opens windows such as frmpf, so the document windows have to be
        // registered as well as the query ones.
        register_documents_windows();
        // 编号、日期、单位编号、单位类型、金额、备注、单据类型、单据号
        exec("INSERT INTO [收款单]([收款单编号],[日期],[单位编号],[单位类型],[收款金额],[备注],[单据类型],[单据号],[银行帐户]) VALUES "
             "(1,'2024-03-01 00:00:00','K1','客户',100,'批发单：前台收款','应收款','0000005','现金'),"
             "(2,'2024-03-02 00:00:00',NULL,'客户',1,'收款单：','应收款','',''),"
             "(3,'2024-03-31 15:00:00','','零售',30,'零售：前台收款','零售','',''),"
             "(4,'2024-04-01 00:00:00','W1','往来单位',4,'记帐凭证：房租','应收款','0000057',''),"
             "(5,'2024-01-01 00:00:00','','','500','','现金银行期初建帐','','现金'),"
             "(6,'2024-03-05 00:00:00','XX','零售',6,'收款单：','零售','','')");
        // Rows 2 to 4 all have an empty partner code and type and differ in their document type,
        // which the partner name column is tested against.
        exec("INSERT INTO [付款单]([付款单编号],[日期],[单位编号],[单位类型],[付款金额],[备注],[单据类型],[单据号]) VALUES "
             "(1,'2024-03-01 00:00:00','G1','供应商',70,'进货单：前台付款','应付款','0000009'),"
             "(2,'2024-03-02 00:00:00','','',20,'费用支出：水费','费用支出','0000003'),"
             "(3,'2024-03-03 00:00:00','','',8,'记帐凭证：','记帐凭证','0000057'),"
             "(4,'2024-01-01 00:00:00','','',1,'','现金银行期初建帐','')");
    }
    void TearDown() override { querytest::delete_child_windows(); }

    static frmfind* window() { return static_cast<frmfind*>(platform::loadWindow(QStringLiteral("frmfind"))); }
    // Runs the statement built for one kind of ledger and returns its document numbers in the
    // order they come. The number column has a different name in each table, so it is taken from
    // the kind.
    static QStringList numbers(const query::LedgerKind& k, const query::LedgerFilter& f)
    {
        const query::Statement s = query::ledger_statement(k, f);
        QStringList out;
        dao::Recordset rs = openMain().openRecordset(s.sql, dao::dbOpenSnapshot, s.params);
        for (; !rs.eof(); rs.moveNext()) out << rs.field(k.numberField).toString();
        return out;
    }
};

TEST_F(LedgerTabs, FiltersChooseTheirRows)
{
    using query::PartnerKind;
    // The kind is held by reference to query::kSkd or query::kFkd, so a case compares no copy of
    // it.
    struct Case {
        const char* name;
        const query::LedgerKind& k;
        query::LedgerFilter f;
        QStringList rows;
    } cases[] = {
        {"all but a Null code and the opening rows", query::kSkd, {}, {"1", "3", "4", "6"}},
        {"customer name, any case", query::kSkd, {.dw = "甲"}, {"1"}},
        {"other partner by its own lookup", query::kSkd, {.kind = PartnerKind::Other, .dw = "丁"}, {"4"}},
        {"name of another kind finds the empty code", query::kSkd, {.kind = PartnerKind::Supplier, .dw = "甲"}, {"3"}},
        {"last day counted whole", query::kSkd, {.sj1 = "2024-03-01", .sj2 = "2024年03月31日"}, {"1", "3", "6"}},
        {"only the end date", query::kSkd, {.sj2 = "2024-03-05"}, {"1", "6"}},
        {"a date that is not a date adds nothing", query::kSkd, {.sj1 = "2024年13月01日"}, {"1", "3", "4", "6"}},
        {"payments keep the opening rows", query::kFkd, {}, {"1", "2", "3", "4"}},
        {"supplier payments", query::kFkd, {.kind = PartnerKind::Supplier, .dw = "丙"}, {"1"}},
    };
    // Receipt 2 never appears because its partner code is Null, and receipt 5 because it is an
    // opening row. A name unknown to the chosen kind gives an empty code: 甲 is no supplier, so
    // receipt 3 with its empty code is found. Receipt 3 is dated 15:00 on 31 March and still falls
    // within an end date of that day.
    for (const Case& c : cases) EXPECT_EQ(numbers(c.k, c.f), c.rows) << c.name;
}

TEST_F(LedgerTabs, NamesFollowThePartnerKindAndTheOptionsStartAsTheTabsExpect)
{
    frmfind* w = window();
    // 载入时：收款单页选中客户、列客户名称；付款单页选中供应商
    EXPECT_TRUE(control<QRadioButton>(w, "optskd_kh")->isChecked());
    // The two pages each keep their own choice of partner kind, so both can have an option checked
    // at once.
    EXPECT_TRUE(control<QRadioButton>(w, "optfkd_gys")->isChecked());
    auto* cmbskddw = control<QComboBox>(w, "cmbskddw");
    EXPECT_EQ(cmbskddw->itemText(0), "甲");
    click(w, "cmdskdfind");
    const auto& g = *control<platform::FlexGrid>(w, "msfskd");
    // The header and receipts 1, 3, 4 and 6, in that order; the row numbers below follow from
    // this.
    ASSERT_EQ(g.rows(), 5);                                 // 没有合计行
    // A date at midnight is shown without its time, while receipt 3 below keeps its 15:00:00.
    EXPECT_EQ(gridRow(g, 1), (QStringList{"1", "0000001", "0000005", "甲", "100.00", "现金", "应收款", "", "2024-03-01",
                                          "批发单：前台收款"}));
    EXPECT_EQ(g.textMatrix(2, 3), "");                      // 零售：单位编号本身（空）
    EXPECT_EQ(g.textMatrix(3, 3), "丁");
    // XX is in no partner list, so the code itself is shown.
    EXPECT_EQ(g.textMatrix(4, 3), "XX");
    EXPECT_EQ(g.textMatrix(2, 8), "2024-03-31 15:00:00");
    clickHeader(*control<platform::FlexGrid>(w, "msfskd"), 4);   // 金额按数
    // Sorted as text, 100.00 would come first; sorted as numbers it comes last.
    EXPECT_EQ(col(g, 4), (QStringList{"4.00", "6.00", "30.00", "100.00"}));

    click(w, "cmdfkdfind");
    const auto& f = *control<platform::FlexGrid>(w, "msffkd");
    // G1 becomes 丙. The expense and the opening row show <现金费用>, while the voucher row, whose code
    // and type are just as empty, stays blank.
    EXPECT_EQ(col(f, 3), (QStringList{"丙", "<现金费用>", "", "<现金费用>"}));

    // 收款单页换成供应商：单位框清空、换成供应商名称；付款单页不变
    cmbskddw->setEditText("甲");
    // A name was typed first so that the clearing can be seen. The option is clicked rather than
    // checked from code, since Qt emits clicked for the former and not for setChecked.
    control<QRadioButton>(w, "optskd_gys")->click();
    EXPECT_EQ(cmbskddw->currentText(), "");
    EXPECT_EQ(cmbskddw->count(), 1);
    EXPECT_EQ(cmbskddw->itemText(0), "丙");
    EXPECT_TRUE(control<QRadioButton>(w, "optfkd_gys")->isChecked());
}

TEST_F(LedgerTabs, SourceKindIsTheLeadingWordOfTheRemark)
{
    using query::SourceKind;
    // The pairs cover a second kind word later in the text, a word that is no source kind, and a
    // kind word that does not open the remark. 记帐凭证：付进货单：款 is a voucher, and 收款单：批发单 is nothing at
    // all.
    const std::pair<const char*, SourceKind> cases[] = {
        {"批发单：前台收款", SourceKind::Pfd},   {"进货单：前台付款", SourceKind::Jhd},
        {"记帐凭证：付进货单：款", SourceKind::Jzpz}, {"费用支出：", SourceKind::Fyzc},
        {"其它收入：其它收入", SourceKind::Qtsr}, {"收款单：批发单", SourceKind::None},
        {"零售：前台收款", SourceKind::None},   {"前台批发单收款", SourceKind::None},
        {"", SourceKind::None},
    };
    for (const auto& [remark, kind] : cases) EXPECT_EQ(query::source_kind(QString::fromUtf8(remark)), kind) << remark;
}

TEST_F(LedgerTabs, ViewOpensOneWindowOfTheRowsKind)
{
    frmfind* w = window();
    w->txtdqgh->setText("E7");
    click(w, "cmdskdfind");
    auto& g = *control<platform::FlexGrid>(w, "msfskd");
    // Selects the row before pressing, as the button acts on the current row.
    auto view = [&](int row) {
        g.setRow(row);
        click(w, "cmdskdckdj");
    };
    // Grid rows 1, 3 and 4 are receipts 1, 4 and 6, because receipts 2 and 5 are not listed.
    view(1);                                                // 批发单 5
    auto pf = open_windows<frmpf>();
    // Stops the test before pf[0] is read from an empty list.
    ASSERT_EQ(pf.size(), 1);
    EXPECT_EQ(pf[0]->lbmain->text(), "商品批发单");
    EXPECT_EQ(pf[0]->txtdqgh->text(), "E7");
    view(3);                                                // 记帐凭证 57（不在：空的凭证窗口）
    view(3);
    EXPECT_EQ(open_windows<frmjzpz>().size(), 2);           // 每次新开
    EXPECT_EQ(open_windows<frmpf>().size(), 1);             // 种类词只认开头的一个
    view(4);                                                // 收款单：什么也不开
    EXPECT_EQ(open_windows<frmjzpz>().size(), 2);
    EXPECT_EQ(open_windows<frmpf>().size(), 1);
}

TEST_F(LedgerTabs, DrillChoosesTheKindBeforeTheNameAndListsThatPartner)
{
    frmfind* w = window();
    // Left in the payment page on purpose, to see whether a later drill that does not mention it
    // still applies it.
    setText(w, "txtfkdsj1", "2024-03-02");
    // The option comes before the name in the list, because choosing a partner kind empties the
    // name box; the other way round the name would be lost. Receipt 4 is dated 1 April and is
    // included by the end date of that day.
    find_drill(10, {{"optskd_wldw", "1"}, {"cmbskddw", "丁"}, {"txtskdsj1", ""}, {"txtskdsj2", "2024-04-01"}}, "E9");
    EXPECT_EQ(w->SSTab1->currentIndex(), 10);
    EXPECT_EQ(col(*control<platform::FlexGrid>(w, "msfskd"), 1), (QStringList{"0000004"}));
    find_drill(11, {{"optfkd_gys", "1"}, {"cmbfkddw", "丙"}}, "E9");
    // The payment to 丙 is dated 1 March, before the start date of 2 March still in the box, so
    // nothing is listed until that box is emptied.
    EXPECT_EQ(col(*control<platform::FlexGrid>(w, "msffkd"), 1), QStringList{});   // 留着的起始日期也算
    setText(w, "txtfkdsj1", "");
    find_drill(11, {{"optfkd_gys", "1"}, {"cmbfkddw", "丙"}}, "E9");
    EXPECT_EQ(col(*control<platform::FlexGrid>(w, "msffkd"), 1), (QStringList{"0000001"}));
}

} // namespace

// 收款单、付款单页：控件互不重叠，标签与选项的文字放得下（“其它往来单位”曾压在“收款日期：从”下面）
TEST_F(LedgerTabs, NoControlOfTheReceiptAndPaymentTabsOverlapsAnotherOrCutsItsText)
{
    frmfind* w = window();
    // The window is shown so that the pages are laid out before their sizes are measured.
    w->show();
    auto* tabs = control<QTabWidget>(w, "SSTab1");
    for (const char* tab : {"收款单", "付款单"}) {
        SCOPED_TRACE(tab);
        int t = 0;
        while (t < tabs->count() && tabs->tabText(t) != tab) ++t;
        // When no tab has this title t ends equal to the count, and widget(t) would be null.
        ASSERT_LT(t, tabs->count());
        tabs->setCurrentIndex(t);
        // Lets the page switch and its layout take effect before geometry is read.
        QApplication::processEvents();
        QList<QWidget*> controls;
        // geometry() is relative to the parent, so rectangles can be compared only between
        // children of the same page. Hidden controls and the grids are left out.
        for (QWidget* c : tabs->widget(t)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!c->isHidden() && !qobject_cast<platform::FlexGrid*>(c)) controls << c;
        auto named = [](const QWidget* c) { return (c->objectName() + ' ' + c->property("text").toString()).toStdString(); };
        for (int i = 0; i < controls.size(); ++i) {
            const QWidget* a = controls[i];
            if (qobject_cast<const QLabel*>(a) || qobject_cast<const QRadioButton*>(a)) {
                // A width below the size hint means that the text is cut off.
                EXPECT_LE(a->sizeHint().width(), a->width()) << named(a);
            }
            // Starting at i + 1 compares each pair once and never a control with itself.
            // Rectangles that merely touch do not intersect.
            for (int j = i + 1; j < controls.size(); ++j) {
                EXPECT_FALSE(a->geometry().intersects(controls[j]->geometry())) << named(a) << " / " << named(controls[j]);
            }
        }
    }
}
