// 批发单与进货单的下半部：窗口变大变小时表格到合计与按钮的上面为止，从不压在它们上面
#include "documents_fixture.h"
#include "documents/frmjh.h"
#include "documents/frmpf.h"
#include "platform/grid/flexgrid.h"
#include "support/widgets.h"

using namespace testsupport;

namespace {

struct DocLayoutTest : docstest::DocumentsTest {
    // 表格与下面各控件（按窗口的坐标）都不相交；窗口够高时下面各控件都在窗口里
    static void checkSizes(QWidget& w, platform::FlexGrid* grid, const QStringList& below)
    {
        // Shown first, because Qt holds back resize events for a hidden widget and the layout
        // would not follow the sizes below.
        w.show();
        // The sizes grow and then shrink, so a position that depended on the previous size would
        // show.
        const QSize sizes[] = {{933, 573}, {1600, 1200}, {2400, 1400}, {1200, 400}, {700, 260}, {300, 120}};
        for (const QSize& size : sizes) {
            w.resize(size);
            // A minimum size on the window would silently keep it larger, and the small sizes
            // would go untested.
            ASSERT_EQ(w.size(), size);
            const QRect g = grid->geometry();
            // An empty rectangle intersects nothing, so without this a grid squeezed to no height
            // would pass the overlap check.
            EXPECT_GT(g.height(), 0) << size.width() << "x" << size.height();
            for (const QString& name : below) {
                QWidget* c = findControl(&w, name);
                ASSERT_NE(c, nullptr) << name.toStdString();
                // A control may sit inside a container, so its position is mapped to the window
                // before it is compared with the grid.
                const QRect r(c->mapTo(&w, QPoint(0, 0)), c->size());
                EXPECT_FALSE(g.intersects(r)) << name.toStdString() << " at " << size.width() << "x" << size.height();
                // At heights 400, 260 and 120 the controls may run past the lower edge; there just
                // the overlap is checked.
                if (size.height() >= 500) {
                    EXPECT_LE(r.bottom(), size.height()) << name.toStdString();
                }
            }
        }
    }
};

TEST_F(DocLayoutTest, WholesaleGridStopsAboveTheTotalsAndButtons)
{
    frmpf w;
    w.msf_load(1);
    checkSizes(w, w.msf, {"txtbz", "chkcjtzd", "txthjje", "txtysk1", "txtql", "txtysk2", "lbysk2", "cmdsave", "cmdcopy",
                          "cmdprn", "cmdclose"});
}

TEST_F(DocLayoutTest, PurchaseGridStopsAboveTheTotalsAndButtons)
{
    frmjh w;
    w.msf_load(1);
    checkSizes(w, w.msf, {"txtbz", "chkcjtzd", "txthjje", "txtyfk1", "txtql", "txtyfk2", "lbyfk2", "cmdcopy", "cmdprn",
                          "cmdclose"});
}

} // namespace
