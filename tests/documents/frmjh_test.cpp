// 进货单窗口：各单位显示格式下的表格（库存是全部仓库的）、退货的文字、换单据前清空、找不到的单据
#include "documents_fixture.h"
#include "data/settings_xtxx.h"
#include "documents/frmjh.h"
#include "platform/grid/flexgrid.h"
#include "support/widgets.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

using namespace testsupport;

namespace {

// Loads purchase documents into the frmjh window and compares grid, header boxes and locks with
// the fixture's data. The unit mode is a global that must be set before the window is built, as
// the first test does for each mode. The other tests load several documents into one window to
// show that nothing of the previous one remains, and lock it after loading.
struct FrmjhTest : docstest::DocumentsTest {};

TEST_F(FrmjhTest, LinesFoldedToEachUnitModeWithStockOfAllWarehouses)
{
    struct Case {
        int mode;
        QStringList first;                     // 第一行的 数量1..3
        QList<int> widths;                     // 第 6 到 9 列
    } cases[] = {
        {1, {"147", "0", "0"}, {0, 0, 0, 0}},
        {2, {"3", "12", "0"}, {600, 700, 0, 0}},
        {3, {"3", "2", "1"}, {600, 700, 600, 700}},
    };
    // With 12 to a box and 10 boxes to a case, 147 pieces stay 147 in mode 1, become 12 boxes and
    // 3 in mode 2 (12 × 12 + 3), and 1 case, 2 boxes and 3 in mode 3 (120 + 24 + 3). Unused unit
    // columns get width 0.
    for (const Case& c : cases) {
        g_dw_xsgs = c.mode;
        frmjh f;
        EXPECT_EQ(f.msf->colWidth(jhcol::ffck), 0);
        f.msf_load(1);
        const QList<QStringList> rows = gridRows(*f.msf, 1);
        ASSERT_EQ(rows.size(), 3) << c.mode;
        EXPECT_EQ(rows[0], (QStringList{"1", "G001", "苹果", "500g", "个", c.first[0], "盒", c.first[1], "箱", c.first[2],
                                        "2.00", "294.00", "240个", "12", "10", "1", "CK01", "样品"}))
            << c.mode;
        EXPECT_EQ(rows[1], (QStringList{"2", "G002", "橙汁", "1L", "瓶", "-2", "", "0", "", "0", "3.00", "-6.00", "", "0",
                                        "0", "0", "CK02", ""}))
            << c.mode;
        EXPECT_EQ(rows[2], QStringList(jhcol::count, QString()));
        QList<int> widths;
        for (int col = 6; col <= 9; ++col) widths << f.msf->colWidth(col);
        EXPECT_EQ(widths, c.widths) << c.mode;
        // This column is hidden in a new window and appears once a document is loaded; a failed
        // load hides it again.
        EXPECT_EQ(f.msf->colWidth(jhcol::ffck), 800);
        EXPECT_EQ(f.msf->cellBackColor(2, 17), QColor(255, 128, 128));
        EXPECT_EQ(f.msf->cellBackColor(1, 17), QColor(Qt::white));
    }
    EXPECT_TRUE(ui.shown().isEmpty());
}

TEST_F(FrmjhTest, HeaderOfPurchaseAndReturnClearedBetweenLoads)
{
    frmjh f;
    f.msf_load(1);
    const auto boxes = [&] {
        QStringList out;
        for (const char* n : {"txtdjbh", "cmbgysbh", "cmbgys", "txtgyslsh", "txtdrlsh", "txtrq", "txtzdr", "txtbz",
                              "txtkdjqbh", "txtyhzh", "txtfkqx", "txthjje", "txtyfk1", "txtql", "txtyfk2"})
            out << textOf(&f, n);
        return out << f.lbkd->text() << f.lbzt->text() << f.lbyfk1->text() << f.lbyfk2->text();
    };
    // The supplier code keeps its stored lower case, yet the name is found. The amount due is 300
    // - 100 - 0 = 200.
    EXPECT_EQ(boxes(), (QStringList{"0000001", "s001", "供一", "0000005", "0000002", "2024年05月06日", "ADMIN", "进货",
                                    "02", "现金", "15", "300.00", "100.00", "0.00", "200.00", "正常开单", "有效单据",
                                    "实付金额：", "应付帐款："}));
    f.msf_load(2);
    // A return changes the captions from paying to receiving but keeps the stored signs: -100 + 40
    // + 5 = -55.
    EXPECT_EQ(boxes(), (QStringList{"0000002", "S404", "", "0000006", "0000001", "2024年05月07日", "B01", "", "01", "",
                                    "0", "-100.00", "-40.00", "-5.00", "-55.00", "退货开单", "作废单据", "实收金额：",
                                    "应收帐款："}));
    EXPECT_TRUE(f.chkcjtzd->isChecked());
    EXPECT_EQ(f.msf->rows(), 2);

    f.msf_load(9);
    EXPECT_EQ(ui.texts(), QStringList{"找不到单据：0000009"});
    QStringList empty(19, QString());
    empty[0] = "0000009";
    // Entries 17 and 18 are the two payment captions, which follow the fifteen boxes and two state
    // labels. They return to their initial wording, and only the requested number is filled in.
    empty[17] = "实付金额：";
    empty[18] = "应付帐款：";
    EXPECT_EQ(boxes(), empty);
    EXPECT_FALSE(f.chkcjtzd->isChecked());
    EXPECT_EQ(f.msf->colWidth(jhcol::ffck), 0);
}

TEST_F(FrmjhTest, LockAllLeavesNumberGridAndButtons)
{
    frmjh f;
    f.msf_load(1);
    f.lock_all();
    for (const char* n : {"txthjje", "txtyfk1", "txtql", "txtyfk2", "txtfkqx", "txtbz", "txtrq", "cmbgys", "cmbgysbh",
                          "txtzdr", "txtkdjqbh", "chkcjtzd", "txtyhzh"})
        EXPECT_FALSE(findControl(&f, n)->isEnabled()) << n;
    // Number, grid and buttons stay usable, so a locked document can still be scrolled, printed
    // and copied.
    for (const char* n : {"txtdjbh", "txtgyslsh", "txtdrlsh", "msf", "cmdprn", "cmdcopy", "cmdclose"})
        EXPECT_TRUE(findControl(&f, n)->isEnabled()) << n;
}

} // namespace
