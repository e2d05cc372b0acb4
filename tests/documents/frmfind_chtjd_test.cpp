// 存货调价单的查询与单据窗口：编号、日期范围（终止日整天）、累加查询、一张单据只列一次、找不到记录、
// 单击/Shift/Ctrl 标记、查看单据（负调价标红、缺商品的提示）、打印要先问、产品统计的标题
#include "common/dateformats.h"
#include "data/settings_htxtsz.h"
#include "documents/frmchtjd.h"
#include "documents/frmcptjb.h"
#include "documents/frmfind_chtjd.h"
#include "documents/stockdocs_windows.h"
#include "platform/grid/flexgrid.h"
#include "platform/window/registry.h"
#include "print/frmprn.h"
#include "stockdocs_fixture.h"
#include "support/widgets.h"
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

using namespace testsupport;

namespace {

// Runs the search window for stock price adjustments and the document window opened from it. The
// constructor registers the windows and inserts documents 121 to 126, one per day from 1 March
// 2026; 123 has two lines, the others one. Tests fill the search boxes through find, read the list
// back through numbers, then mark rows, open a document, print it or pass the list on to the goods
// statistics. Messages and dialogs are answered through the ui script, whose answers are queued
// before the action that needs them.
struct ChtjdTest : stockdocstest::StockDocsTest {
    ChtjdTest()
    {
        g_dj_xsd = "0.00";
        register_stockdocs_windows();
        goods("A", 0);
        goods("B", 0);
        const char* sql = "INSERT INTO [存货调价单] ([单据编号],[日期],[工号],[备注],[商品编号],[数量],[原加权价],[新加权价],"
                          "[调价金额],[合计数量],[合计调价金额]) VALUES (?,?,'ADMIN',?,?,?,?,?,?,?,?)";
        for (int no = 121; no <= 126; ++no) {
            // The day is the number minus 120, padded to two digits: 123 becomes 2026-03-03. The
            // time of 10:30 matters, since a search ending at midnight of its last day would lose
            // that day's document.
            const QString date = QStringLiteral("2026-03-%1 10:30:00").arg(no - 120, 2, 10, QLatin1Char('0'));
            const QString bz = QStringLiteral("备注%1").arg(no);
            if (no == 123) {
                // Both lines repeat the document totals 10 and 4.99 (5 - 0.01), as the table
                // stores them on each line. The list must therefore show the document once and not
                // add the totals up.
                exec(sql, {no, date, bz, "A", 10, 2, 2.5, 5, 10, 4.99});
                // The quantity is null here, which the document window has to show as an empty
                // cell and not as 0.
                exec(sql, {no, date, bz, "B", dao::Value(), 1, 0.99, -0.01, 10, 4.99});
            } else {
                exec(sql, {no, date, bz, "A", 1, 1, 2, 1, 1, 1});
            }
        }
    }
    static QStringList numbers(const frmfind_chtjd& w)
    {
        QStringList out;
        // Row 0 is the heading. Pairing the serial number with the document number shows that rows
        // are renumbered after each search.
        for (int r = 1; r < w.msf->rows(); ++r) out << w.msf->textMatrix(r, 0) + ":" + w.msf->textMatrix(r, 1);
        return out;
    }
    static void find(frmfind_chtjd& w, const QString& djbh, const QString& d1, const QString& d2)
    {
        w.txtdjbh->setText(djbh);
        w.txtzdrq->setText(d1);
        w.txtzdrq2->setText(d2);
        click(&w, "cmdfind");
    }
    static frmchtjd* openDocumentWindow()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<frmchtjd*>(w)) return d;
        return nullptr;
    }
};

TEST_F(ChtjdTest, QueryFiltersAndCumulativeMode)
{
    frmfind_chtjd w;
    // The box starts out with today's date, so a search for the March documents has to replace it;
    // find sets all three boxes for that reason.
    EXPECT_EQ(w.txtzdrq->text(), long_date_text(QDate::currentDate()));
    find(w, "", "2026年03月01日", "2026年03月06日");
    EXPECT_EQ(numbers(w), (QStringList{"1:0000121", "2:0000122", "3:0000123", "4:0000124", "5:0000125", "6:0000126"}));
    EXPECT_EQ(gridRow(*w.msf, 3), (QStringList{"3", "0000123", "10", "4.99", "ADMIN", "2026-03-03 10:30:00", "备注123"}));

    struct Case {
        const char* name;
        bool cumulative;
        QString djbh, d1, d2;
        QStringList rows;
        bool notFound;
    } cases[] = {
        {"编号", false, "124", "", "", {"1:0000124"}, false},
        {"累加：接着编号", true, "122", "", "", {"1:0000124", "2:0000122"}, false},
        {"累加：找不到时原有的行留着", true, "abc", "", "", {"1:0000124", "2:0000122"}, true},
        {"终止日包含那一整天", false, "", "2026-03-02", "2026年03月03日", {"1:0000122", "2:0000123"}, false},
        {"不是日期的框不加条件", false, "", "不是日期", "2026年03月01日", {"1:0000121"}, false},
        {"终止日早于起始日", false, "", "2026年03月05日", "2026年03月04日", {}, true},
    };
    // The order of the cases matters, since one window serves them all. The cumulative search for
    // 122 is appended after the 124 left by the case before, and the failed search for abc must
    // leave those two rows alone.
    for (const Case& c : cases) {
        w.chkljcx->setChecked(c.cumulative);
        ui.clear();
        // An answer is queued just for the cases that end in a message; the others must finish
        // with no box shown.
        if (c.notFound) ui.answer(ui::vbOK);
        find(w, c.djbh, c.d1, c.d2);
        EXPECT_EQ(numbers(w), c.rows) << c.name;
        EXPECT_EQ(ui.texts(), c.notFound ? QStringList{"找不到记录！"} : QStringList{}) << c.name;
    }
}

TEST_F(ChtjdTest, ShiftAndCtrlClicksMarkRows)
{
    frmfind_chtjd w;
    find(w, "", "2026年03月01日", "2026年03月06日");
    clickCell(*w.msf, 3, 2);
    // Shift extends from the last clicked row, marking 3 to 6; the Ctrl click then takes row 4 out
    // again, which leaves 3, 5 and 6, or 001011.
    clickCell(*w.msf, 6, 2, Qt::ShiftModifier);
    clickCell(*w.msf, 4, 2, Qt::ControlModifier);
    QString marks;
    for (int r = 1; r <= 6; ++r) marks += w.marked(r) ? '1' : '0';
    EXPECT_EQ(marks, "001011");
    EXPECT_EQ(w.msf->cellBackColor(5, 1), QColor(192, 192, 255));
    EXPECT_NE(w.msf->cellBackColor(4, 1), QColor(192, 192, 255));
    clickCell(*w.msf, 2, 2);                    // 单击：只标这一行
    marks.clear();
    for (int r = 1; r <= 6; ++r) marks += w.marked(r) ? '1' : '0';
    EXPECT_EQ(marks, "010000");
}

// 点在最后一行下面或最后一列右边不是哪一行：标记不变（也不动上次单击的行）
TEST_F(ChtjdTest, AClickBesideTheRowsChangesNoMark)
{
    frmfind_chtjd w;
    w.show();
    w.resize(2400, 800);            // 表格比它的各列宽，右边留着空处
    // Lets the show and resize take effect first, so the clicks land on the final layout.
    QApplication::processEvents();
    find(w, "", "2026年03月01日", "2026年03月06日");
    for (const BesideClick& c : kBesideClicks) {
        // The plain click on row 2 drops the marks of the round before and Ctrl adds row 5. Each
        // round thus starts from 010010, and the click beside the rows must leave exactly that.
        SCOPED_TRACE(c.name);
        systemClickCell(*w.msf, 2, 2);
        systemClickCell(*w.msf, 5, 2, Qt::ControlModifier);
        systemClickBeside(*w.msf, c.where, 5, c.keys);
        QString marks;
        for (int r = 1; r <= 6; ++r) marks += w.marked(r) ? '1' : '0';
        EXPECT_EQ(marks, "010010");
        EXPECT_EQ(w.msf->cellBackColor(5, 1), QColor(192, 192, 255));
    }
}

TEST_F(ChtjdTest, OpensTheDocumentPrintsAfterTheQuestionAndTotalsTheList)
{
    frmfind_chtjd w;
    w.txtdqgh->setText("ADMIN");
    // These two days leave 123 and 124 in the list, so row 1 is the document with two lines.
    find(w, "", "2026年03月03日", "2026年03月04日");
    doubleClickCell(*w.msf, 1, 2);
    frmchtjd* d = openDocumentWindow();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->txtdjbh->text(), "0000123");
    EXPECT_EQ(d->txtrq->text(), "2026年03月03日");
    EXPECT_FALSE(d->txtbz->isEnabled());
    EXPECT_EQ(d->txtdqgh->text(), "ADMIN");
    // The amounts before and after follow from the quantity: 10 × 2.00 = 20.00 and 10 × 2.50 =
    // 25.00. With the null quantity both are 0.00. An empty row closes the grid.
    EXPECT_EQ(gridRows(*d->msf), (QList<QStringList>{
                                     {"1", "A", "名称A", "规格A", "个", "10", "2.00", "2.50", "5.00", "20.00", "25.00"},
                                     {"2", "B", "名称B", "规格B", "个", "", "1.00", "0.99", "-0.01", "0.00", "0.00"},
                                     {"", "", "", "", "", "", "", "", "", "", ""}}));
    EXPECT_EQ(d->msf->cellBackColor(2, 1), QColor(255, 128, 128));
    EXPECT_EQ(d->msf->cellBackColor(1, 1), QColor(255, 255, 255));

    ui.answer(ui::vbNo);
    click(d, "cmdprn");
    EXPECT_EQ(ui.texts(), QStringList{"你确认要打印此单据吗？"});
    QString title;
    ui.answer(ui::vbYes).answerModal([&](QWidget* p) {
        title = static_cast<frmprn*>(p)->txtmaintitle->text();
        return 0;
    });
    click(d, "cmdprn");
    EXPECT_EQ(title, "存货调价单");
    d->close();
    delete d;

    click(&w, "cmdtj");
    auto* tj = qobject_cast<frmcptjb*>(platform::loadedWindow("frmcptjb"));
    ASSERT_NE(tj, nullptr);
    EXPECT_EQ(tj->lbmain->text(), "查询存货调价单商品统计");
    // The statistics cover both listed documents, not just the opened one: quantity 10 + 1 = 11,
    // the null adding nothing, and amount 5 - 0.01 + 1 = 5.99.
    EXPECT_EQ(gridRow(*tj->msf, tj->msf->rows() - 1), (QStringList{"3", "合计", "", "", "", "11", "5.99"}));
    tj->close();
}

TEST_F(ChtjdTest, DocumentWithUnknownGoodsStopsWithAMessageAndUnknownNumberIsEmpty)
{
    exec("INSERT INTO [存货调价单] ([单据编号],[日期],[商品编号],[数量],[调价金额]) "
         "VALUES (127,'2026-03-07 00:00:00','A',1,1),(127,'2026-03-07 00:00:00','ZZ',1,1)");
    frmchtjd d;
    ui.answer(ui::vbOK);
    d.msf_load(127);
    EXPECT_EQ(ui.texts(), QStringList{"不能找到商品：ZZ 的信息！"});
    EXPECT_EQ(d.msf->textMatrix(1, 1), "A");
    // Goods ZZ are missing from the goods table, so after the message its row stays empty while
    // the line before it remains.
    EXPECT_EQ(d.msf->textMatrix(2, 1), "");
    d.msf_load(999);
    EXPECT_EQ(d.txtdjbh->text(), "0000999");
    // An unknown number still appears in the number box, and the grid falls back to the heading
    // and one empty row, with nothing left from 127.
    EXPECT_EQ(d.msf->rows(), 2);
}

} // namespace
