// 借进出单与获赠赠送单：查询的种类、仓库（带撇号）与往来单位条件、一张单据一行、往来单位一组的列表与校验、
// 单据窗口（负数量标红、单位、合计金额）、下一个单据编号
#include "data/lists_ck.h"
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "data/settings_htxtsz.h"
#include "documents/frmfind_jjcd.h"
#include "documents/frmjjcd.h"
#include "documents/stockdocs_windows.h"
#include "platform/grid/flexgrid.h"
#include "stockdocs_fixture.h"
#include "support/widgets.h"
#include <QApplication>
#include <QFocusEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace testsupport;

namespace {

// Covers borrowing and gift documents from search to viewer. The constructor fills warehouses,
// customers, suppliers and document lines, then loads the partner and warehouse lists into globals
// that the windows read; the destructor empties them again so that the next test does not inherit
// them. One test drives the search conditions, one the partner group of code and name boxes, and
// one the locked viewer opened by a double click.
struct JjcdTest : stockdocstest::StockDocsTest {
    JjcdTest()
    {
        g_dj_xsd = "0.00";
        register_stockdocs_windows();
        exec("DELETE FROM [仓库信息]");
        // The doubled quote is SQL escaping; the stored name is 老王's. It lets a search show that a
        // quote in a warehouse name is handled as data.
        exec("INSERT INTO [仓库信息] ([仓库],[仓库编号],[批发默认仓库]) VALUES ('一仓','01',1),('老王''s','02',0)");
        exec("INSERT INTO [客户信息] ([客户编号],[客户]) VALUES ('K2','乙客户'),('K1','甲客户')");
        exec("INSERT INTO [供应商信息] ([供应商编号],[供应商]) VALUES ('G1','甲供应商')");
        // The lists are read from the tables, so loading comes after the inserts above.
        load_ckxx();
        load_khxx();
        load_gysxx();
        goods("A", 0);
        goods("B", 0);
        const char* jj = "INSERT INTO [借进出单] ([单据编号],[单据类型],[日期],[工号],[单位类型],[单位编号],[仓库],[商品编号],"
                         "[数量],[单价],[金额],[合计数量]) VALUES (?,?,'2026-03-01 09:00:00','ADMIN',?,?,?,?,?,?,?,?)";
        // Document 1 has lines of 2.5 and -2, and both carry the document total 0.5. The second
        // line has a null amount, to be shown as an empty cell.
        exec(jj, {1, "借进单", "客户", "K1", "一仓", "A", 2.5, 4, 10, 0.5});
        exec(jj, {1, "借进单", "客户", "K1", "一仓", "B", -2, 1, dao::Value(), 0.5});
        exec(jj, {2, "借进还出单", "供应商", "G1", "老王's", "A", 1, 1, 1, 1});
        exec(jj, {3, "借出单", "客户", "K2", "一仓", "A", 1, 1, 1, 1});
        // NONE is in no customer row, so the document must still be listed, only without a partner
        // name.
        exec(jj, {4, "借进单", "客户", "NONE", "一仓", "A", 1, 1, 1, 1});
        // 28 is the highest gift number here, which makes 29 the next one a new window offers.
        exec("INSERT INTO [获赠赠送单] ([单据编号],[单据类型],[日期],[单位类型],[单位编号],[仓库],[商品编号],[数量],[单价],"
             "[金额],[合计数量],[合计金额]) VALUES (27,'商品赠送单','2026-03-01 09:00:00','供应商','G1','一仓','A',1,10.5,10.5,2,14.5),"
             "(27,'商品赠送单','2026-03-01 09:00:00','供应商','G1','一仓','B',1,4,4,2,14.5),"
             "(28,'商品获赠单','2026-03-01 09:00:00','客户','K1','一仓','A',1,1,1,1,1)");
    }
    ~JjcdTest() override
    {
        g_ckxx.clear();
        g_khxx.clear();
        g_gysxx.clear();
    }
    static QStringList listed(const frmfind_jjcd& w, int col = 2)
    {
        QStringList out;
        for (int r = 1; r < w.msf->rows(); ++r) out << w.msf->textMatrix(r, col);
        return out;
    }
};

TEST_F(JjcdTest, QueryKeepsTheFamilyWarehouseAndPartner)
{
    frmfind_jjcd w;
    w.lbmain->setText("借进单");
    EXPECT_EQ(w.cmbck->currentText(), "一仓");          // 批发默认仓库
    w.txtzdrq->setText("2026年03月01日");
    w.txtzdrq2->setText("2026年03月01日");
    struct Case {
        const char* name;
        QString family, warehouse;
        bool supplier;
        QString code;
        QStringList docs;
    } cases[] = {
        {"借进：一张单据一行", "借进单", "一仓", false, "", {"0000001", "0000004"}},
        {"仓库名带撇号", "借进单", "老王's", false, "", {"0000002"}},
        {"不限仓库", "借进单", "", false, "", {"0000001", "0000002", "0000004"}},
        {"客户编号", "借进单", "", false, "K1", {"0000001"}},
        {"供应商编号", "借进单", "", true, "G1", {"0000002"}},
        {"借出", "借出单", "", false, "", {"0000003"}},
    };
    // The family 借进单 also takes in its returns: document 2 is a 借进还出单 and is listed, while the 借出单
    // with number 3 is not.
    for (const Case& c : cases) {
        w.lbmain->setText(c.family);
        (c.supplier ? w.partner.optgys : w.partner.optkh)->click();
        w.partner.cmbdwbh->setCurrentText(c.code);
        w.cmbck->setCurrentText(c.warehouse);
        click(&w, "cmdfind");
        EXPECT_EQ(listed(w), c.docs) << c.name;
    }
    // 编号里的引号是值：没有这个单位，不查
    const PartnerFilter quoted{"借进单", "", "客户", "K1' OR '1'='1"};
    const DocQuery q = jjcd_query(false, quoted, "", "", "");
    // Counting over the built query shows how many rows it would list. Pasted into the SQL text,
    // this code would make the condition true for other documents; bound as a parameter it matches
    // none.
    EXPECT_EQ(openMain().scalar("SELECT count(*) FROM (" + q.sql + ")", q.params).toLong(), 0);
    w.lbmain->setText("借进单");
    w.partner.optkh->click();
    w.cmbck->setCurrentText("");
    click(&w, "cmdfind");
    EXPECT_EQ(gridRow(*w.msf, 1), (QStringList{"1", "借进单", "0000001", "客户", "甲客户", "一仓", "0.5", "ADMIN",
                                               "2026-03-01 09:00:00", ""}));
    EXPECT_EQ(w.msf->textMatrix(3, 4), "");              // 不在列表里的编号：名称空
}

TEST_F(JjcdTest, PartnerGroupListsAndValidates)
{
    frmfind_jjcd w(true);
    auto items = [](QComboBox* c) {
        QStringList out;
        for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
        return out;
    };
    // Codes come out sorted although K2 was inserted before K1, and nothing is preselected.
    EXPECT_EQ(items(w.partner.cmbdwbh), (QStringList{"K1", "K2"}));
    EXPECT_EQ(w.partner.cmbdwbh->currentText(), "");
    w.partner.optgys->click();
    EXPECT_EQ(items(w.partner.cmbdwmc), QStringList{"甲供应商"});
    w.partner.optkh->click();

    activate(&w, "cmbdwmc");                              // 离开名称框：校验，填编号
    typeText("乙客户");
    pressFocusedKey(Qt::Key_Tab);
    EXPECT_EQ(w.partner.cmbdwbh->currentText(), "K2");
    activate(&w, "cmbdwmc");
    // Empties the box first so that the typed text stands alone and is not added to the name from
    // before.
    w.partner.cmbdwmc->setCurrentText("");
    typeText("没有");
    pressFocusedKey(Qt::Key_Tab);
    EXPECT_EQ(ui.texts(), QStringList{"客户资料里没有“没有”，请查对！"});
    EXPECT_EQ(focusedName(), "cmbdwmc");
    // A failed check puts the focus back in the name box and leaves the code of the last valid
    // partner in place.
    EXPECT_EQ(w.partner.cmbdwbh->currentText(), "K2");
}

TEST_F(JjcdTest, ViewersShowTheDocumentLocked)
{
    frmfind_jjcd q;
    q.lbmain->setText("借进单");
    q.cmbck->setCurrentText("");
    // With both dates and the warehouse empty, just the family limits the search, and document 1
    // is the first row.
    q.txtzdrq->clear();
    q.txtzdrq2->clear();
    click(&q, "cmdfind");
    doubleClickCell(*q.msf, 1, 2);
    frmjjcd* v = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<frmjjcd*>(w)) v = d;
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->lbmain->text(), "借进单");
    EXPECT_EQ(v->txtdjbh->text(), "0000001");
    EXPECT_TRUE(v->partner.optkh->isChecked());
    EXPECT_EQ(v->partner.cmbdwmc->currentText(), "甲客户");
    EXPECT_FALSE(v->partner.cmdgetdw->isEnabled());
    EXPECT_EQ(v->txthjsl->text(), "0.5");
    EXPECT_EQ(v->msf->colWidth(7), 1800);
    // Amounts are shown as stored: 2.5 at 4.00 gives 10.00, while the null amount stays empty
    // instead of being worked out from -2 × 1.00.
    EXPECT_EQ(gridRows(*v->msf), (QList<QStringList>{{"1", "A", "名称A", "规格A", "个", "2.5", "4.00", "10.00", ""},
                                                     {"2", "B", "名称B", "规格B", "个", "-2", "1.00", "", ""},
                                                     {"", "", "", "", "", "", "", "", ""}}));
    EXPECT_EQ(v->msf->cellBackColor(2, 1), QColor(255, 128, 128));
    // The viewer was opened by the search window but is still a top-level widget, so the test
    // removes it itself.
    delete v;

    frmjjcd gift(frmjjcd::Kind::Hzzs);
    EXPECT_EQ(gift.txtdjbh->text(), "0000029");           // 下一个编号
    gift.msf_load(27);
    // The stored total 14.5 (10.5 + 4) appears without the money format, whereas the unit price in
    // the grid follows 0.00 and reads 10.50.
    EXPECT_EQ(gift.txthjje->text(), "14.5");
    EXPECT_EQ(gift.msf->textMatrix(1, 7), "10.50");
    EXPECT_TRUE(gift.partner.optgys->isChecked());
}

} // namespace
