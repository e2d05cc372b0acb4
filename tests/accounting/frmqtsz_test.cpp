// 费用支出与其它收入窗口：新单据、从会计科目窗口选类别、保存后重置、现金费用、查看锁定、
// 红冲读回（金额取负，存的单位与经办人原样，不补全）
#include "accounting/frmkjkmlb.h"
#include "accounting/frmqtsz.h"
#include "accounting_fixture.h"
#include "common/dateformats.h"
#include "platform/grid/flexgrid.h"
#include "platform/window/keys.h"
#include "platform/window/tree.h"
#include "support/widgets.h"
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

using namespace platform;

// One set of helpers serves both windows: w holds whichever is open through the base class, and
// the tests work on its grid, editor and partner controls.
struct QtszWindow : accounting_test::Chart {
    std::unique_ptr<frmqtsz> w;
    void SetUp() override
    {
        Chart::SetUp();
        // Different starting numbers for the two kinds of document show which counter a window
        // uses: 0000012 for an expense, 0000040 for other income.
        exec("UPDATE [后台编号表] SET [新费用支出单编号]=12, [新其它收入单编号]=40");
        exec("UPDATE [银行帐户] SET [默认付款帐户]=1 WHERE [名称]='工行'");
        exec("INSERT INTO [员工信息]([工号],[姓名],[密码],[权限]) VALUES ('01','张三','x','')");
        // The bank and employee lists are kept in memory, so they are reloaded after the writes
        // above and before a window fills its combo boxes from them.
        ASSERT_TRUE(load_yhzh() && load_ygxx());
    }
    template <class W>
    W* open()
    {
        // The new window is built before reset destroys the former one. The unique_ptr owns it, so
        // deletion on close is turned off to avoid deleting it twice. The derived pointer is
        // returned for calls that the base class lacks.
        auto* win = new W;
        w.reset(win);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->txtdqgh->setText("ADMIN");
        return win;
    }
    void type(int row, int col, const QString& text, int commitKey = vbKeyReturn)
    {
        w->msf->setRow(row);
        w->msf->setCol(col);
        w->msf_KeyDown(vbKeyReturn);
        w->tt->setText(text);
        w->tt_KeyDown(commitKey);
    }
    // 类别格上回车：会计科目窗口里选编号为 code 的科目（空为不选就关掉）
    void pickCategory(int row, const QString& code)
    {
        // The handler must be queued before type(), because the picker opens modally inside that
        // call. The cell's own text is typed back, so a change in the cell comes from the pick.
        ui.answerModal([code](QWidget* win) {
            auto* picker = qobject_cast<frmkjkmlb*>(win);
            if (!code.isEmpty()) {
                picker->tv->setCurrentItem(findCodeNode(picker->tv, code));
                picker->tv_pick();
            }
            return 0;
        });
        type(row, 0, w->msf->textMatrix(row, 0));
    }
};

TEST_F(QtszWindow, ExpenseEntrySaveAndReset)
{
    open<frmfyzc>();
    EXPECT_EQ(w->txtstdjbh->text(), "0000012");
    EXPECT_EQ(w->cmbyhzh->currentText(), "工行");
    EXPECT_EQ(testsupport::gridRow(*w->msf, 0), (QStringList{"费用类别", "摘要", "金额"}));
    // A new document has a heading row and 49 rows for entries. A loaded one has only as many rows
    // as it needs.
    EXPECT_EQ(w->msf->rows(), 50);

    pickCategory(1, "K-GDZC");                   // 不在费用合计下：不给
    EXPECT_TRUE(w->msf->textMatrix(1, 0).isEmpty());
    pickCategory(1, "K-FZ");
    EXPECT_EQ(w->msf->textMatrix(1, 0), "房租");
    type(1, 1, "一月");
    type(1, 2, "300");
    EXPECT_EQ(w->txthjje->text(), "300.00");
    w->dw.optgys->click();
    w->dw.cmbdwbh->setEditText("G1");
    w->dw.checkCode();
    EXPECT_EQ(w->dw.cmbdwmc->currentText(), "丙");

    ui.answer(ui::vbOK);
    w->cmdok->click();
    EXPECT_EQ(ui.lastText(), "费用支出增加成功！");
    // The grid shows the name 房租, but the table stores the code K-FZ. The joined text reads 12,
    // K-FZ, G1, 供应商, 工行.
    EXPECT_EQ(scalar("SELECT [系统单据号] || [费用类别] || [单位编号] || [单位类型] || [银行帐户] FROM [费用支出]").toString(),
              "12K-FZG1供应商工行");
    // The 300 is taken from the account even though this leaves it at minus 100, so an overdraft
    // does not stop the save.
    EXPECT_EQ(money("银行帐户", "金额", "名称", "工行"), m("-100"));
    // 重来：下一个号，类型还是供应商
    EXPECT_EQ(w->txtstdjbh->text(), "0000013");
    EXPECT_TRUE(w->txthjje->text().isEmpty());
    EXPECT_TRUE(w->dw.optgys->isChecked());
    EXPECT_TRUE(w->dw.cmbdwbh->currentText().isEmpty());
    EXPECT_EQ(w->cmbyhzh->currentText(), "工行");
}

TEST_F(QtszWindow, CashExpenseHasNoPartner)
{
    auto* f = open<frmfyzc>();
    // The lock fixes the account to cash and hides the partner fields, and both the save and the
    // reset after it have to respect that.
    f->xjfy_lock();
    EXPECT_EQ(w->windowTitle(), "现金费用");
    EXPECT_EQ(w->cmbyhzh->currentText(), "现金");
    EXPECT_FALSE(w->cmbyhzh->isEnabled());
    EXPECT_TRUE(w->dw.cmbdwbh->isHidden());
    pickCategory(1, "K-FZ");
    type(1, 2, "40");
    ui.answer(ui::vbOK);
    w->cmdok->click();
    EXPECT_EQ(ui.lastText(), "费用支出增加成功！");
    // Joining with NULL gives NULL in SQL, so the result "//现金" also proves that the partner code
    // and type are stored as empty strings.
    EXPECT_EQ(scalar("SELECT [单位编号] || '/' || [单位类型] || '/' || [银行帐户] FROM [费用支出]").toString(), "//现金");
    EXPECT_EQ(w->cmbyhzh->currentText(), "现金");
}

TEST_F(QtszWindow, ViewLocksAndReversalKeepsStoredTexts)
{
    // 存的单位编号“K”与经办人“张”是列表里“K1”“张三”的开头：读回时不补全
    exec("INSERT INTO [其它收入]([日期],[经办人],[合计金额],[单据号],[系统单据号],[备注],[收入类别],[摘要],[金额],"
         "[单位编号],[单位类型],[银行帐户]) VALUES "
         "('2006-01-05 00:00:00','张',100,'D-7',5,'租金','K-FZ','a',60,'K','客户','现金'),"
         "('2006-01-05 00:00:00','张',100,'D-7',5,'租金','K-FW','b',40,'K','客户','现金')");
    open<frmqtsr>();
    w->msf_load(5);
    w->lock_all();
    EXPECT_EQ(w->txtstdjbh->text(), "0000005");
    // The heading and the two stored lines make three rows. Category codes are turned back into
    // names, so K-FW appears as 房屋.
    EXPECT_EQ(w->msf->rows(), 3);
    EXPECT_EQ(testsupport::gridRow(*w->msf, 2), (QStringList{"房屋", "b", "40.00"}));
    EXPECT_FALSE(w->cmdok->isEnabled());
    // Return would normally open the editor on this cell. After the lock it stays hidden.
    w->msf->setRow(1);
    w->msf->setCol(1);
    w->msf_KeyDown(vbKeyReturn);
    EXPECT_TRUE(w->tt->isHidden());

    open<frmqtsr>();
    w->hc_load(5);
    EXPECT_EQ(w->lbhc->text(), ":红冲:");
    // The reversal negates the total of 100 and each line, so 60 becomes -60.00. It is a new
    // document and takes the next number, 40, instead of the stored 5.
    EXPECT_EQ(w->txthjje->text(), "-100.00");
    EXPECT_EQ(testsupport::gridRow(*w->msf, 1), (QStringList{"房租", "a", "-60.00"}));
    EXPECT_EQ(w->txtstdjbh->text(), "0000040");
    EXPECT_EQ(w->dw.cmbdwbh->currentText(), "K");
    EXPECT_EQ(w->cmbjbr->currentText(), "张");
    EXPECT_EQ(w->txtbz->text(), "租金");
    EXPECT_TRUE(w->dw.optkh->isChecked());
    EXPECT_TRUE(ui.shown().isEmpty());
}

} // namespace
