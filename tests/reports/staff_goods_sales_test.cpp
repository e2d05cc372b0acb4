// 商品销售汇总表与明细表：批发加零售、客户与客户类别的筛选、别的窗口交来的商品清单、调价单与零售行。
#include "data/db.h"
#include "platform/grid/flexgrid.h"
#include "platform/window/registry.h"
#include "reports/frmspxshzb.h"
#include "reports/frmspxsmxb.h"
#include "reports/reports_windows.h"
#include "reports/staff_fixture.h"
#include "support/gridtext.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace stafftest;

namespace {

struct GoodsSales : StaffData {
    template <class W>
    std::unique_ptr<W> window()
    {
        auto w = std::make_unique<W>();
        w->txtsj1->setText(QStringLiteral("2024年03月01日"));
        w->txtsj2->setText(QStringLiteral("2024年03月31日"));
        return w;
    }
};

TEST_F(GoodsSales, SummaryAddsRetailUnlessACustomerIsChosen)
{
    struct Case {
        QString khbh, khlb;
        QStringList codes, sold, soldQty, returned;
    } cases[] = {
        {"", "", {"P2", "P3", "P1", " 合 计 :"}, {"200.00", "0.00", "172.00", "372.00"}, {"5斤", "0", "17个", ""},
         {"0.00", "8.00", "30.00", "38.00"}},     // 退货的行存正数，照存的加
        {"k1", "", {"P3", "P1", " 合 计 :"}, {"0.00", "100.00", "100.00"}, {"0", "14个", ""}, {"0.00", "30.00", "30.00"}},
        {"", "大客户", {"P2", "P3", "P1", " 合 计 :"}, {"0.00", "0.00", "72.00", "72.00"}, {"0斤", "0", "3个", ""},
         {"0.00", "8.00", "0.00", "8.00"}},
    };
    auto w = window<frmspxshzb>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.khbh.toStdString() + c.khlb.toStdString());
        w->cmbbh->setEditText(c.khbh);
        w->cmblb->setEditText(c.khlb);
        w->cmdref_Click();
        EXPECT_EQ(column(w->msf, 0), c.codes);
        EXPECT_EQ(column(w->msf, 5), c.sold);
        EXPECT_EQ(column(w->msf, 4), c.soldQty);
        EXPECT_EQ(column(w->msf, 7), c.returned);
        EXPECT_EQ(w->msf->cellBackColor(w->msf->rows() - 1, 0), QColor(0xC0, 0xC0, 0xFF));   // 合计行 &HFFC0C0
    }
}

TEST_F(GoodsSales, HandedOverGoodsListShowsOnTheWindowAndANormalRefreshClearsIt)
{
    exec("INSERT INTO [临时表_已预组装数]([商品编号]) VALUES ('P1')");     // 共用的临时表：不读它
    auto w = window<frmspxshzb>();
    w->txtspbh->setText(QStringLiteral("P1"));
    w->take_goods_list({QStringLiteral("p3")});
    EXPECT_EQ(w->lbgysspdtb->text(), "1");
    w->cmdref_Click();
    EXPECT_EQ(column(w->msf, 0), (QStringList{"P3", " 合 计 :"}));
    EXPECT_FALSE(w->lbrestricted->isHidden());
    w->cmdref_Click();
    EXPECT_EQ(column(w->msf, 0), (QStringList{"P1", " 合 计 :"}));
    EXPECT_TRUE(w->lbrestricted->isHidden());

    w->txtsj2->setText(QStringLiteral("2024年02月01日"));
    w->cmdref_Click();
    EXPECT_EQ(ui.lastText(), QStringLiteral("商品在此期间无销售记录！"));
    EXPECT_EQ(w->msf->rows(), 1);
}

TEST_F(GoodsSales, DetailListsLinesRetailAndPriceAdjustmentsAndIsDrivenByTheSummary)
{
    register_staff_report_windows();
    auto s = window<frmspxshzb>();
    s->txtspbh->setText(QStringLiteral("p1"));
    s->cmdmxb_Click();
    auto* d = dynamic_cast<frmspxsmxb*>(platform::loadedWindow(QStringLiteral("frmspxsmxb")));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->txtspbh->text(), "p1");
    EXPECT_EQ(column(d->msf, 15), (QStringList{"1", "5", "7", "2", "0000005", "", ""}));
    EXPECT_EQ(column(d->msf, 5), (QStringList{"甲", "丙", "丙", "甲", "前台零售", "", ""}));
    EXPECT_EQ(column(d->msf, 9), (QStringList{"14个", "1个", "", "", "1个", "16个", ""}));   // 调价单不写数量
    EXPECT_EQ(column(d->msf, 10), (QStringList{"100.00", "50.00", "10.00", "", "12.00", "172.00", "172.00"}));
    EXPECT_EQ(column(d->msf, 11), (QStringList{"", "", "", "3个", "", "3个", ""}));
    EXPECT_EQ(column(d->msf, 12), (QStringList{"", "", "", "30.00", "", "30.00", "30.00"}));
    EXPECT_EQ(d->msf->textMatrix(5, 6), "<零售>");
    EXPECT_EQ(d->msf->textMatrix(5, 7), "0000005");

    d->cmblb->setEditText(QStringLiteral("大客户"));
    d->cmdref_Click();
    EXPECT_EQ(column(d->msf, 15), (QStringList{"5", "7", "", ""}));
    d->close();
}

} // namespace
