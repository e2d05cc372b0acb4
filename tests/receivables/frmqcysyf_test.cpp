// 期初应收应付窗口：金额作为值在格里（千位分隔的金额格式下照值存、超出范围的在格上就不收）、表头排序
// 决定期初单据的编号次序；F9、Esc 每按一次只问一次；结帐之后只能看；接收外部文件只填客户、供应商两页，
// 读不成时一格也不改；打印与日历真的模态显示
#include "platform/grid/flexgrid.h"
#include "platform/numformat.h"
#include "platform/window/keys.h"
#include "qcysyf_fixture.h"
#include "receivables/frmqcysyf.h"
#include "support/widgets.h"
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <memory>

namespace {

using namespace qcysyf_test;
using namespace testsupport;

// Drives the opening-balance window through its key handlers, headers and buttons, then compares
// the grid texts with the totals stored in the database. The base fixture is set up before the
// window is created, so the window finds its data. Typing into a cell takes two Return keys: the
// first opens the editor on the current cell, the second commits the text. Expected message boxes
// and answers are registered before the action that raises them.
struct OpeningWindow : Opening {
    std::unique_ptr<frmqcysyf> w;
    void SetUp() override
    {
        Opening::SetUp();
        w = std::make_unique<frmqcysyf>();
        // The unique_ptr owns the window. If closing deleted it as well, it would be freed twice,
        // and the visibility check after closing would read a dead object.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->txtdqgh->setText("E1");
        w->txtsj1->setText("2006年01月01日");
    }
    // 在格上打字并按回车提交
    void type(frmqcysyf::Tab& tab, int r, int c, const QString& text)
    {
        tab.msf->setRow(r);
        tab.msf->setCol(c);
        w->msf_KeyDown(tab, platform::vbKeyReturn);
        // On a cell that may not be edited the editor stays hidden, and typing into it would prove
        // nothing.
        ASSERT_FALSE(tab.t->isHidden());
        tab.t->setText(text);
        w->t_KeyDown(tab, platform::vbKeyReturn);
    }
};

TEST_F(OpeningWindow, TypedAmountsAreSavedAsValuesUnderAGroupedPatternInTheSortedOrder)
{
    g_dj_xsd = QStringLiteral("#,##0.00");
    EXPECT_EQ(w->SSTab1->currentIndex(), 2);
    EXPECT_EQ(gridRows(*w->msfkh), (QList<QStringList>{{"1", "甲", "K1", "100"}, {"2", "乙", "K2", "0"}, {"3", "丙", "k3", "0"}}));
    EXPECT_EQ(gridRow(*w->msfwldw, 1), (QStringList{"1", "丁", "W1", "20", "10"}));

    type(w->kh, 1, 3, "12345.678");
    // The cell shows two decimals, but the value behind it stays 12345.678, as the saved total
    // shows further down.
    EXPECT_EQ(w->msfkh->textMatrix(1, 3), "12,345.68");
    // Committing moves the selection down to the next row.
    EXPECT_EQ(w->msfkh->row(), 2);
    type(w->kh, 3, 3, "7");
    ui.expectBox(platform::kTypedOutOfRange);
    type(w->kh, 2, 3, "100000000000");          // 一千亿：不收，格不动
    EXPECT_EQ(w->msfkh->textMatrix(2, 3), "0");
    // The sort goes by value. As text, "12,345.68" would come before "7" and K1 would not end up
    // last.
    clickHeader(*w->msfkh, 3);                  // 按金额排：K2 0、k3 7、K1 12345.678
    EXPECT_EQ(gridRows(*w->msfkh).value(2).value(2), "K1");

    ui.expectBox("操作成功！");
    click(w.get(), "cmdkhchg");
    // The document numbers follow the sorted grid: k3 gets 9000001 and K1 gets 9000002. K2 has
    // amount 0 and gets no document.
    EXPECT_EQ(scalar("SELECT group_concat([批发单编号] || [客户编号] || '=' || [合计金额]) FROM [批发总表] WHERE [客户流水号]=0")
                  .toString(),
              "9000001k3=7.0,9000002K1=12345.678");
    EXPECT_EQ(kh("K1"), "12745.678/12345.678");     // 500 − 100 + 12345.678

    // A typed thousands separator is accepted, and 1,500 is saved as 1500 while the first amount
    // stays 20.
    type(w->wldw, 1, 4, "1,500");               // 往来单位第二个金额列
    EXPECT_EQ(w->msfwldw->textMatrix(1, 4), "1,500.00");
    ui.expectBox("操作成功！");
    click(w.get(), "cmdwldwchg");
    EXPECT_EQ(wldw("W1"), "50.0/20.0/1520.0/1500.0");
}

TEST_F(OpeningWindow, F9OrEscAsksOncePerKeyStrokeWherever)
{
    w->show();
    // A key pressed in a child widget can also reach the window around it. If both handled it, the
    // question would come twice for one stroke.
    const struct {
        const char* name;
        int key;
        QWidget* target;
    } cases[] = {{"F9 on the grid", Qt::Key_F9, w->msfkh->view()},
                 {"F9 in the cell editor", Qt::Key_F9, w->t3},
                 {"Esc on the date box", Qt::Key_Escape, w->txtsj1},
                 {"F9 on the window", Qt::Key_F9, w.get()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Forgets the boxes of the previous case, so that texts() below counts only those of this
        // key stroke. Answering No keeps the window open for the next case.
        ui.clear();
        ui.expectBox("你确认要退出当前窗口吗？", ui::vbNo);
        pressKey(c.target, c.key);              // 按下与松开
        EXPECT_EQ(ui.texts(), QStringList{"你确认要退出当前窗口吗？"});
        EXPECT_TRUE(w->isVisible());
    }
    ui.expectBox("你确认要退出当前窗口吗？", ui::vbYes);
    pressKey(w->msfgys->view(), Qt::Key_F9);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(OpeningWindow, AfterTheFirstClosingNothingCanBeEditedOrSaved)
{
    closeFirstMonth();
    ui.expectBox(kQcClosed);
    w->closingTest();
    for (QPushButton* b : {w->cmdkhchg, w->cmdgyschg, w->cmdwldwchg}) EXPECT_FALSE(b->isEnabled());
    EXPECT_TRUE(w->cmdkhprn->isEnabled());
    w->msfkh->setRow(1);
    w->msfkh->setCol(3);
    // The same key that opens the editor in the other tests must leave it hidden once the month is
    // closed.
    w->msf_KeyDown(w->kh, platform::vbKeyReturn);
    EXPECT_TRUE(w->t1->isHidden());
}

TEST_F(OpeningWindow, ImportFillsCustomerAndSupplierCellsOnlyWhenTheWholeFileReads)
{
    // The columns are code, name, two customer amounts and two supplier amounts. K1 matches by
    // code although the name differs: 100 + 20.5 = 120.5. The third row would also fit K1, but its
    // 999 is ignored because the first match stands. G1 receives 300 + 1 = 301.
    const std::vector<BtypeRow> file{{"K1", "别人", "100", "20.5", "", ""},
                                     {"Z9", "乙", "", "", "", ""},         // 按名称找到、金额空：0
                                     {"k1", "甲", "999", "", "", ""},      // K1 已由上一行找到
                                     {"G1", "", "", "", "300", "1"}};
    // Records the path handed to the reader; while it is empty, the reader has not been called.
    QString opened;
    auto reader = [&](const QString& path) {
        opened = path;
        return file;
    };
    w->readBtype = reader;
    ui.answerText({}, ui::vbCancel);            // 取消：什么也不做
    w->cmdfromgjp_Click();
    EXPECT_TRUE(opened.isEmpty());

    w->readBtype = [](const QString&) -> std::vector<BtypeRow> { throw dao::DaoError(3078, "找不到输入表或查询“btype”。"); };
    ui.answerText("/tmp/x.mdb").expectBox("ERR:找不到输入表");
    w->cmdfromgjp_Click();
    w->readBtype = [](const QString&) { return std::vector<BtypeRow>{{"K2", "", "1e15", "", "", ""}}; };
    ui.answerText("/tmp/x.mdb").expectBox("ERR:");
    w->cmdfromgjp_Click();                      // 金额超出范围：整个不收
    // Checked after a cancelled, a failed and an out-of-range import: none of them may have
    // changed a cell.
    EXPECT_EQ(gridRows(*w->msfkh), (QList<QStringList>{{"1", "甲", "K1", "100"}, {"2", "乙", "K2", "0"}, {"3", "丙", "k3", "0"}}));

    w->readBtype = reader;
    ui.answerText("/tmp/btype.mdb").expectBox("接收数据操作成功！");
    w->cmdfromgjp_Click();
    EXPECT_EQ(opened, "/tmp/btype.mdb");
    EXPECT_EQ(w->msfkh->textMatrix(1, 3), "120.50");
    EXPECT_EQ(w->msfkh->textMatrix(2, 3), "0.00");
    // k3 does not occur in the file, so its cell keeps the old text "0", whereas K2 was written
    // and shows "0.00".
    EXPECT_EQ(w->msfkh->textMatrix(3, 3), "0");
    // The row of G1 is looked up by its code, as the test does not rely on the order of the
    // suppliers.
    EXPECT_EQ(w->msfgys->cellMoney(w->msfgys->textMatrix(1, 2) == "G1" ? 1 : 2, 3), m("301"));
    EXPECT_EQ(gridRow(*w->msfwldw, 1), (QStringList{"1", "丁", "W1", "20", "10"}));
    EXPECT_EQ(kh("K1"), "500.0/100.0");         // 只填表格，不存
}

TEST_F(OpeningWindow, PrintAndCalendarRunAsRealModalWindows)
{
    w->show();
    // The callback is registered first because the click does not return until the modal window
    // has closed.
    ui.runModal([this](QWidget* f) {
        ui.answer(ui::vbYes);                   // 你确认要退出当前窗口吗？
        pressWindowKey(f, Qt::Key_Escape);
    });
    click(w.get(), "cmdwldwprn");
    ui.runModal([](QWidget* f) { click(f, "cmdexit"); });
    click(w.get(), "imgsj1");
    EXPECT_EQ(ui.shown().size(), 3);          // 打印窗口、它关闭时问的、日历
    EXPECT_EQ(ui.lastText(), "frmdate");
    EXPECT_TRUE(w->isVisible());
}

} // namespace
