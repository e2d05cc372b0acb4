// 结过帐之后，每种有存盘的单据窗口都不收已结帐月份里的日期：按窗口的存盘按钮，说“单据日期必须在结帐月份
// 之后”，什么也不写。（进货单、转仓单等导入的单据在后台只看不改，没有存盘。）
#include "accounting/frmjzpz.h"
#include "accounting/frmqtsz.h"
#include "accounting/frmskfkd.h"
#include "accounting/moneylines.h"
#include "closing_fixture.h"
#include "documents/frmpf.h"
#include "fixtures/lockholder.h"
#include "platform/grid/flexgrid.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using closingtest::Closing;

// The last day of February in a leap year, so the refusal is tested right at the end of the closed
// month.
const QString kFeb = QStringLiteral("2024年02月29日");

// 表头文字是 header 的那一列
int column(const platform::FlexGrid& g, const char* header)
{
    for (int c = 0; c < g.cols(); ++c)
        if (g.textMatrix(0, c) == QString::fromUtf8(header)) return c;
    // The failure is recorded but the search still returns a usable column, so the test goes on
    // and can report further problems.
    ADD_FAILURE() << "no column " << header;
    return 0;
}

// Cells are addressed by heading text instead of position, so a moved column does not disturb the
// tests. The amount is stored both as a Money value and as the text shown in the cell.
void line(platform::FlexGrid& g, int row, std::initializer_list<std::pair<const char*, const char*>> texts,
          const char* moneyHeader, const char* amount)
{
    for (const auto& [h, t] : texts) g.setTextMatrix(row, column(g, h), QString::fromUtf8(t));
    g.setCellMoney(row, column(g, moneyHeader), m(amount), QString::fromUtf8(amount));
}

// 收款单、付款单、费用支出、其它收入：客户甲，现金，一行 5 元
template <class W>
std::unique_ptr<QWidget> partnerDocument(const char* accountHeader)
{
    auto w = std::make_unique<W>();
    // The window belongs to the unique_ptr. If closing also deleted it, it would be destroyed
    // twice.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->txtdqgh->setText("E1");
    w->txtsj1->setText(kFeb);
    w->dw.optkh->click();
    w->dw.cmbdwmc->setEditText("甲");
    w->dw.cmbdwbh->setEditText("K1");
    line(*w->msf, 1, {{accountHeader, "现金"}, {"摘要", "a"}}, "金额", "5");
    return w;
}

TEST_F(Closing, EveryDocumentWindowRefusesADateInAClosedMonth)
{
    ASSERT_TRUE(close(2024, 2, false));
    struct Case {
        const char* name;
        // A function, not a finished window, so each window is created only after February has
        // been closed and lives for one round of the loop.
        std::function<std::unique_ptr<QWidget>()> open;
        bool askFirst;              // 先问“你确认要增加单据吗？”
        const char* table;          // 存了会多出行的表
    };
    const Case cases[] = {
        {"收款单", [] { return partnerDocument<frmskd>("银行帐户"); }, false, "收款单"},
        {"付款单", [] { return partnerDocument<frmfkd>("银行帐户"); }, true, "付款单"},
        {"费用支出",
         [] {
             auto w = partnerDocument<frmfyzc>("费用类别");
             // The account box is a member of the shared base class frmqtsz, and the helper
             // returns a plain QWidget, hence the cast.
             static_cast<frmqtsz*>(w.get())->cmbyhzh->setCurrentText("现金");
             return w;
         },
         false, "费用支出"},
        {"其它收入",
         [] {
             auto w = partnerDocument<frmqtsr>("收入类别");
             static_cast<frmqtsz*>(w.get())->cmbyhzh->setCurrentText("现金");
             return w;
         },
         false, "其它收入"},
        {"记帐凭证",
         [] {
             auto w = std::make_unique<frmjzpz>();
             w->setAttribute(Qt::WA_DeleteOnClose, false);
             w->txtdqgh->setText("E1");
             w->txtsj1->setText(kFeb);
             // Debit and credit are both 5, so the voucher balances and the date is what remains
             // to be refused.
             line(*w->msf, 1, {{"摘要", "a"}, {"总帐科目", "现金"}, {"明细科目", "现金"}}, "借方", "5");
             line(*w->msf, 2, {{"摘要", "b"}, {"总帐科目", "费用合计"}, {"明细科目", "工资"}}, "贷方", "5");
             return std::unique_ptr<QWidget>(std::move(w));
         },
         true, "记帐凭证"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Counted anew for each table, as the fixture may already hold rows in it.
        const long long before = rows(QString::fromUtf8(c.table));
        std::unique_ptr<QWidget> w = c.open();
        // Answers are used in order, so the confirmation has to be queued before the refusal.
        // Windows without this flag must refuse the date before asking anything; an unexpected
        // question would show up here.
        if (c.askFirst) ui.answer(ui::vbYes);
        ui.expectBox(QStringLiteral("单据日期必须在结帐月份之后，请查对！"));
        // Found by object name because the cases only share the type QWidget.
        w->findChild<QPushButton*>(QStringLiteral("cmdok"))->click();
        EXPECT_EQ(ui.pending(), 0);
        EXPECT_EQ(rows(QString::fromUtf8(c.table)), before);
    }

    // 批发单：二月的一张改业务员，存盘时在事务里查单据日期
    frmpf pf;
    // Loads the existing document number 2, so this part covers changing a saved document, not
    // adding one.
    pf.msf_load(2);
    pf.Form_Activate();
    pf.txtywy->setEditText(QStringLiteral("王五"));
    ui.answer(ui::vbYes).expectBox(QStringLiteral("单据日期必须在结帐月份之后，请查对！"));
    pf.cmdsave_Click();
    EXPECT_EQ(ui.pending(), 0);
    // The salesperson is still null in the database, so the change made in the window did not get
    // through.
    EXPECT_TRUE(scalar("SELECT [业务员] FROM [批发总表] WHERE [批发单编号]=2").isNull());
}

// 收款单先查日期再问“你确认要增加单据吗？”：问的时候别的电脑结了二月，保存在事务里再查，不存
TEST_F(Closing, AReceiptConfirmedWhileAnotherWorkstationClosesItsMonthIsNotSaved)
{
    // February is still open when the window is filled, so the first date check passes and the
    // confirmation is reached, unlike in the test above.
    const long long before = rows(QStringLiteral("收款单"));
    std::unique_ptr<QWidget> w = partnerDocument<frmskd>("银行帐户");
    // The other process writes while the question is on screen, that is, after the first date
    // check and before the save. The row is already there when Yes is returned, so only a second
    // check can notice it.
    ui.answerWith([](const ui::Prompt& p) {
        EXPECT_EQ(p.text, QStringLiteral("你确认要增加单据吗？"));
        fixtures::otherProcess(mainDbPath(), {"INSERT INTO [结帐月份]([结帐月份],[删除],[年结存]) VALUES ('2024年02月',0,0)"});
        return ui::Answer{ui::vbYes, {}};
    });
    ui.expectBox(QStringLiteral("单据日期必须在结帐月份之后，请查对！"));
    w->findChild<QPushButton*>(QStringLiteral("cmdok"))->click();
    EXPECT_EQ(ui.pending(), 0);
    EXPECT_EQ(rows(QStringLiteral("收款单")), before);
}

} // namespace
