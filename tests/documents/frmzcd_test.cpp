// 转仓单窗口：各单位显示格式下的总提货数、已提货数、待提货数，已转完的行的颜色，
// 换单据时不留上一张的行，找不到的单据不动窗口，商品不在时报错
#include "documents_fixture.h"
#include "data/settings_xtxx.h"
#include "documents/frmzcd.h"
#include "platform/grid/flexgrid.h"
#include "platform/window/twips.h"
#include "support/widgets.h"
#include <QLineEdit>

using namespace testsupport;

namespace {

// Adds nothing to the shared documents fixture; the separate name only groups these tests.
struct FrmzcdTest : docstest::DocumentsTest {};

// 第 6 列起：单位、总、已、待 × 3
QStringList units(const QStringList& row) { return row.mid(zccol::dw1, 12); }

// Each transfer line is stored once and split differently per unit mode. With 12 pieces to a box
// and 10 boxes to a case, 252 shows as 252 pieces in mode 1, 21 boxes in mode 2, and 2 cases plus
// 1 box in mode 3. Total, done and pending are folded separately, and an over-transferred line
// stays negative (1 - 4 = -3).
TEST_F(FrmzcdTest, QuantitiesFoldedToEachUnitMode)
{
    struct Case {
        int mode;
        QList<QStringList> lines;
        // Expected column widths rather than flags: 0 means the unit's column is collapsed, 900
        // that it is shown.
        int hidden2, hidden3;
    } cases[] = {
        {1,
         {{"个", "14", "0", "14", "盒", "0", "0", "0", "箱", "0", "0", "0"},
          {"个", "252", "12", "240", "盒", "0", "0", "0", "箱", "0", "0", "0"},
          {"瓶", "1", "1", "0", "", "0", "0", "0", "", "0", "0", "0"},
          {"瓶", "1", "4", "-3", "", "0", "0", "0", "", "0", "0", "0"}},
         0, 0},
        {2,
         {{"个", "2", "0", "2", "盒", "1", "0", "1", "箱", "0", "0", "0"},
          {"个", "0", "0", "0", "盒", "21", "1", "20", "箱", "0", "0", "0"},
          {"瓶", "1", "1", "0", "", "0", "0", "0", "", "0", "0", "0"},
          {"瓶", "1", "4", "-3", "", "0", "0", "0", "", "0", "0", "0"}},
         900, 0},
        {3,
         {{"个", "2", "0", "2", "盒", "1", "0", "1", "箱", "0", "0", "0"},
          {"个", "0", "0", "0", "盒", "1", "1", "0", "箱", "2", "0", "2"},
          {"瓶", "1", "1", "0", "", "0", "0", "0", "", "0", "0", "0"},
          {"瓶", "1", "4", "-3", "", "0", "0", "0", "", "0", "0", "0"}},
         900, 900},
    };
    for (const Case& c : cases) {
        // Set before the window is built and loaded, and a new window is used per mode, so no
        // widths or rows carry over.
        g_dw_xsgs = c.mode;
        frmzcd f;
        f.msf_load(1);
        const QList<QStringList> rows = gridRows(*f.msf, 1);
        // Stops here on a wrong row count, because the checks below index rows 0 to 3 directly.
        ASSERT_EQ(rows.size(), 4) << c.mode;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(units(rows[i]), c.lines[i]) << "mode " << c.mode << " line " << i + 1;
        EXPECT_EQ(rows[0].mid(0, 6), (QStringList{"1", "G001", "苹果", "500g", "CK01", "CK02"}));
        EXPECT_EQ(rows[0][zccol::bz], "急");
        EXPECT_EQ(f.msf->colWidth(zccol::zs2), c.hidden2);
        EXPECT_EQ(f.msf->colWidth(zccol::zs3), c.hidden3);
    }
}

// One window loads documents 1, 2, 99 and 3 in turn, so each step also checks what the previous
// one left behind; keep the order.
TEST_F(FrmzcdTest, CompleteLinesColouredAndSecondDocumentReplacesTheFirst)
{
    frmzcd f;
    f.msf_load(1);
    EXPECT_EQ((QStringList{f.txtzcdlsh->text(), f.txtzdr->text(), f.txtrq->text(), f.txtbz->text()}),
              (QStringList{"0000001", "ADMIN", "2024年05月09日", "调货"}));
    const QColor done = platform::vbColor(0x00FF8080), unit = platform::vbColor(0x00FFC0C0);
    EXPECT_EQ(f.msf->cellBackColor(3, zccol::spbh), done);
    EXPECT_EQ(f.msf->cellBackColor(3, zccol::bz), done);
    // The unit column keeps its own colour even on a completed line.
    EXPECT_EQ(f.msf->cellBackColor(3, zccol::dw2), unit);
    EXPECT_EQ(f.msf->cellBackColor(4, zccol::spbh), QColor());
    EXPECT_EQ(f.msf->cellBackColor(4, zccol::dw1), unit);

    f.msf_load(2);
    // Header plus one line; the four lines of document 1 must be gone, colours included.
    EXPECT_EQ(f.msf->rows(), 2);
    EXPECT_EQ(f.msf->textMatrix(1, zccol::spbh), "G002");
    EXPECT_EQ(f.msf->cellBackColor(1, zccol::spbh), QColor());
    EXPECT_EQ(f.txtbz->text(), "");

    f.msf_load(99);   // 没有这张单据：窗口不变，不提示
    EXPECT_EQ(f.txtzcdlsh->text(), "0000002");
    EXPECT_TRUE(ui.shown().isEmpty());

    // Queued before the load, because the box appears inside msf_load.
    ui.answer(ui::vbOK);
    f.msf_load(3);
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_TRUE(ui.lastText().startsWith("ERR:")) << ui.lastText().toStdString();
    EXPECT_EQ(f.msf->textMatrix(1, zccol::spbh), "");
}

} // namespace
