// 业务员报表：按客户的汇总与明细、按商品的汇总与明细；数量的单位文字；业务员不明时不出报表。
#include "data/db.h"
#include "platform/grid/flexgrid.h"
#include "reports/frmywyspmxb.h"
#include "reports/frmywysphzb.h"
#include "reports/frmywyxshzb_kh.h"
#include "reports/frmywyxsmxb_kh.h"
#include "reports/reports_windows.h"
#include "reports/staff_fixture.h"
#include "platform/window/registry.h"
#include "support/finddrill_recorder.h"
#include "support/gridtext.h"
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

using namespace stafftest;
using dao::Money;

namespace {

struct Salesperson : StaffData {
    // W needs cmbywy, txtsj1 and txtsj2. The name goes in as free text, so a test can pass one
    // that does not exist. The window is filled in but not refreshed, and the caller owns it.
    template <class W>
    std::unique_ptr<W> window(const QString& ywy)
    {
        auto w = std::make_unique<W>();
        w->cmbywy->setEditText(ywy);
        w->txtsj1->setText(QStringLiteral("2024年03月01日"));
        w->txtsj2->setText(QStringLiteral("2024年03月31日"));
        return w;
    }
};

TEST_F(Salesperson, CustomerSumsFollowTheResponsibilityOptionAndTheWholeEndDay)
{
    // The responsibility flag decides about K2: without it, K2 and its 200 are left out. The third
    // case ends on 30 March and loses just the return of 30, which the detail window below dates
    // 2024-03-31 15:00:00. An end bound taken as midnight of the last day would lose it in the
    // first two cases too.
    struct Case {
        bool all;
        QDate to;
        QStringList codes;
        QList<Money> xs, th, hs;
    } cases[] = {
        {false, kTo, {"K1", "K3"}, {m("100"), m("10")}, {m("30"), m("0")}, {m("35"), m("0")}},
        {true, kTo, {"K1", "K2", "K3"}, {m("100"), m("200"), m("10")}, {m("30"), m("0"), m("0")}, {m("35"), m("100"), m("0")}},
        {false, QDate(2024, 3, 30), {"K1", "K3"}, {m("100"), m("10")}, {m("0"), m("0")}, {m("35"), m("0")}},
    };
    dao::Database db = openMain();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.all);
        QStringList codes;
        QList<Money> xs, th, hs;
        for (const YwyKhSum& s : ywy_kh_sums(db, "Y1", kFrom, c.to, c.all))
            codes << s.khbh, xs << s.xs, th << s.th, hs << s.hs;
        EXPECT_EQ(codes, c.codes);
        EXPECT_EQ(xs, c.xs);
        EXPECT_EQ(th, c.th);
        EXPECT_EQ(hs, c.hs);
    }
}

TEST_F(Salesperson, UnknownOrEmptySalespersonIsReportedNotTakenAsNoSalesperson)
{
    struct Case {
        QString name, message;
    } cases[] = {{"", "请先选择业务员。"}, {"王五", "输入的业务员有误，请查对！"}};
    for (const Case& c : cases) {
        ui.clear();
        auto w = window<frmywyxshzb_kh>(c.name);
        w->cmdref_Click();
        EXPECT_EQ(ui.texts(), QStringList{c.message});
        EXPECT_EQ(w->msf->rows(), 1);
    }
    // The window starts with a valid name that is then overwritten, so the name has to be read at
    // the click and not remembered from before.
    auto w = window<frmywysphzb>(QStringLiteral("张三"));
    w->cmbywy->setEditText(QStringLiteral("王五"));
    ui.clear();
    w->cmdref_Click();
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("输入的业务员有误，请查对！")});
}

TEST_F(Salesperson, CustomerSummaryTotalsAndDrivesTheDetailWindow)
{
    // The detail button opens its window by name through the registry, so registration has to come
    // before cmdmxb_Click.
    register_staff_report_windows();
    auto w = window<frmywyxshzb_kh>(QStringLiteral("张三"));
    w->cmdref_Click();
    EXPECT_EQ(column(w->msf, 0), (QStringList{"K1", "K3", " 合 计 :"}));
    EXPECT_EQ(column(w->msf, 1), (QStringList{"甲", "丙", ""}));
    EXPECT_EQ(w->msf->textMatrix(3, 2), "110.00");
    EXPECT_EQ(w->msf->textMatrix(3, 3), "30.00");
    EXPECT_EQ(w->msf->textMatrix(3, 4), "35.00");
    EXPECT_EQ(w->msf->cellBackColor(3, 0), QColor(0xC0, 0xC0, 0xFF));   // 合计行 &HFFC0C0

    // Set after the summary was filled and without another refresh. The button must hand over the
    // option as it stands now, which brings K2 into the detail.
    w->optall->setChecked(true);
    w->cmdmxb_Click();
    auto* d = dynamic_cast<frmywyxsmxb_kh*>(platform::loadedWindow(QStringLiteral("frmywyxsmxb_kh")));
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->optall->isChecked());
    // K1 has its sale of 100 and its return of 30 on separate rows and in separate columns, not
    // netted. The total is 100 + 200 + 10 = 310. Column 5 stays blank on a sale row but reads 0.00
    // in a subtotal.
    EXPECT_EQ(column(d->msf, 0), (QStringList{"K1", "K1", " 小 计 : ", "K2", " 小 计 : ", "K3", " 小 计 : ", " 合 计 : "}));
    EXPECT_EQ(column(d->msf, 4), (QStringList{"100.00", "", "100.00", "200.00", "200.00", "10.00", "10.00", "310.00"}));
    EXPECT_EQ(column(d->msf, 5), (QStringList{"", "30.00", "30.00", "", "0.00", "", "0.00", "30.00"}));
    EXPECT_EQ(d->msf->textMatrix(4, 2), "0000000");
    EXPECT_EQ(d->msf->textMatrix(2, 6), "2024-03-31 15:00:00");
    d->close();
}

// 只有单位与换算的商品资料
staff::GoodsInfo units_info(const QStringList& units, const char* f1, const char* f2, const char* f3 = "0")
{
    staff::GoodsInfo g;
    g.units = units;
    g.f1 = m(f1), g.f2 = m(f2), g.f3 = m(f3);
    return g;
}

TEST_F(Salesperson, QuantityTextsSplitByTheActualDivisors)
{
    const QStringList named{"个", "盒", "箱"}, unnamedUnits{QString(), QString(), QString()};
    // f1 counts the first unit in the second, f2 the second in the third, so one 箱 is 10 x 12 =
    // 120 个. 1465 is 12 x 120 plus 25, and 25 is 2 x 12 plus 1: 12箱2盒1个.
    const staff::GoodsInfo boxes = units_info(named, "12", "10", "1");
    // A divisor of 0 means there is no larger unit to split into, so 7 stays 7个 in both forms.
    const staff::GoodsInfo noUnit2 = units_info(named, "0", "5", "1");
    // Without unit names the mixed text is empty, while the smallest-unit text keeps the bare
    // number. A quantity of 0 also gives an empty mixed text, but 0个 in the other form.
    const staff::GoodsInfo unnamed = units_info(unnamedUnits, "12", "10", "1");
    struct Case {
        const staff::GoodsInfo* g;
        const char* qty;
        QString multi, least;
    } cases[] = {
        {&boxes, "1465", "12箱2盒1个", "1465个"}, {&boxes, "14", "1盒2个", "14个"},  {&boxes, "0", "", "0个"},
        {&noUnit2, "7", "7个", "7个"},            {&unnamed, "7", "", "7"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(staff::qty_text(*c.g, m(c.qty), true), c.multi) << c.qty;
        EXPECT_EQ(staff::qty_text(*c.g, m(c.qty), false), c.least) << c.qty;
    }
    const staff::GoodsInfo tens = units_info(unnamedUnits, "10", "5");
    // The opposite direction: 2 + 1 x 10 + 1 x 5 x 10 = 62. Unit names play no part in it.
    EXPECT_EQ(staff::unit1_total(tens, m("2"), m("1"), m("1")), m("62"));
}

TEST_F(Salesperson, GoodsSummaryListsGoodsWithoutMasterRowsAndSplitsSums)
{
    auto w = window<frmywysphzb>(QStringLiteral("张三"));
    w->cmdref_Click();
    // P4 has records but no goods data. It is listed with a blank name and numbers without a unit
    // instead of being dropped. The total row sums money but leaves quantities blank.
    EXPECT_EQ(column(w->msf, 0), (QStringList{"P1", "P4", " 合 计 :"}));
    EXPECT_EQ(column(w->msf, 1), (QStringList{"苹果", "", ""}));
    EXPECT_EQ(column(w->msf, 4), (QStringList{"14个", "0", ""}));
    EXPECT_EQ(column(w->msf, 5), (QStringList{"140.00", "0.00", "140.00"}));
    EXPECT_EQ(column(w->msf, 8), (QStringList{"0个", "3", ""}));
    EXPECT_EQ(column(w->msf, 11), (QStringList{"-20.00", "0.00", "-20.00"}));
    EXPECT_EQ(column(w->msf, 12), (QStringList{"1箱x10盒x12个", "", ""}));
    EXPECT_EQ(w->msf->cellBackColor(3, 12), QColor(0xC0, 0xC0, 0xFF));  // 合计行 &HFFC0C0
    EXPECT_EQ(w->cmbywy->currentText(), "张三");

    w->optdw[0]->setChecked(true);
    // The unit option takes effect at the next refresh. 14 is 1 x 12 plus 2, hence 1盒2个, and the 0
    // of P4 turns from "0" into a blank.
    w->cmdref_Click();
    EXPECT_EQ(column(w->msf, 4), (QStringList{"1盒2个", "", ""}));
}

TEST_F(Salesperson, GoodsDetailSubtotalSplitsTheSumAndGoesOnWhenRecordsVanish)
{
    register_staff_report_windows();
    auto s = window<frmywysphzb>(QStringLiteral("张三"));
    s->optdw[0]->setChecked(true);
    s->cmdmxb_Click();
    auto* d = dynamic_cast<frmywyspmxb*>(platform::loadedWindow(QStringLiteral("frmywyspmxb")));
    ASSERT_NE(d, nullptr);
    d->optdw[0]->setChecked(true);
    // 填表开始后另一台电脑删掉 P1 的记录：这一次的报表照样做完
    QTimer::singleShot(0, [] { otherPc("DELETE FROM [业务员商品记录] WHERE [商品编号]='P1'"); });
    // The zero timer fires only when events are processed, so the deletion cannot happen before
    // this call. The three P1 rows and their sums must still come out complete.
    d->cmdref_Click();
    EXPECT_EQ(column(d->msf, 0), (QStringList{"P1", "P1", "P1", "小计", "P4", "小计", "总计"}));
    // The subtotal is split from the sum 7 + 7 = 14, so it reads 1盒2个 although neither row reaches
    // a whole 盒.
    EXPECT_EQ(column(d->msf, 4), (QStringList{"7个", "", "7个", "1盒2个", "", "", ""}));
    EXPECT_EQ(column(d->msf, 13), (QStringList{"批发", "进货退货", "零售", "", "进货", "", ""}));
    EXPECT_EQ(column(d->msf, 12), (QStringList{"1箱x10盒x12个", "1箱x10盒x12个", "1箱x10盒x12个", "1箱x10盒x12个", "", "", ""}));
    EXPECT_EQ(d->msf->textMatrix(7, 5), "140.00");
    EXPECT_EQ(d->msf->textMatrix(7, 9), "30.00");
    EXPECT_EQ(d->msf->textMatrix(3, 14), "2024-03-31 18:00:00");
    d->close();
}

TEST_F(Salesperson, DetailsGroupCodesThatDifferOnlyInLetterCaseOnce)
{
    // k1 here and p1 below differ from the existing codes in letter case alone. A case-sensitive
    // comparison would start a second group with its own subtotal, where 100 + 5 = 105 is expected
    // in one.
    exec("INSERT INTO [批发总表]([批发单编号],[客户编号],[客户流水号],[当日流水号],[日期],[业务员],[合计金额],[退货],"
         "[状态],[单据类型]) VALUES (8,'k1',7,5,'2024-03-06 00:00:00','Y1',5,0,'有效','批发')");
    exec("INSERT INTO [业务员商品记录]([业务员],[商品编号],[销售数量],[销售金额],[业务类型],[单据编号],[时间]) VALUES "
         "('Y1','p1',1,10,'批发',8,'2024-03-06 12:00:00')");
    auto c = window<frmywyxsmxb_kh>(QStringLiteral("张三"));
    c->cmdref_Click();
    EXPECT_EQ(column(c->msf, 0), (QStringList{"K1", "K1", "K1", " 小 计 : ", "K3", " 小 计 : ", " 合 计 : "}));
    EXPECT_EQ(column(c->msf, 4), (QStringList{"100.00", "5.00", "", "105.00", "10.00", "10.00", "115.00"}));
    auto g = window<frmywyspmxb>(QStringLiteral("张三"));
    g->cmdref_Click();
    EXPECT_EQ(column(g->msf, 0), (QStringList{"P1", "P1", "P1", "P1", "小计", "P4", "小计", "总计"}));
    EXPECT_EQ(column(g->msf, 1), (QStringList{"苹果", "苹果", "苹果", "苹果", "", "", "", ""}));   // 一组的商品资料
    EXPECT_EQ(g->msf->textMatrix(5, 12), "1箱x10盒x12个");
    EXPECT_EQ(g->msf->textMatrix(5, 5), "150.00");
}

TEST_F(Salesperson, DrillDownsHandTheQueryTabTheCustomerOrTheTicketAndGoods)
{
    register_staff_report_windows();
    testsupport::FindDrillRecorder query;
    auto w = window<frmywyxshzb_kh>(QStringLiteral("张三"));
    w->txtdqgh->setText(QStringLiteral("E5"));
    w->cmdref_Click();
    w->msf->setRow(3);   // 合计行：不做
    w->cmdskxq_Click();
    w->cmddjxq_Click();
    EXPECT_TRUE(query.calls().empty());
    w->msf->setRow(1);
    w->cmdskxq_Click();
    w->cmddjxq_Click();
    ASSERT_EQ(query.calls().size(), 2u);
    // The boxes are compared as a whole list, so an extra, missing or reordered box fails too.
    const QList<std::pair<QString, QString>> receipts{
        {"optskd_kh", "1"}, {"cmbskddw", "甲"}, {"txtskddwbh", "K1"}, {"txtskdsj1", "2024年03月01日"},
        {"txtskdsj2", "2024年03月31日"}};
    EXPECT_EQ(query.calls()[0].tab, 10);
    EXPECT_EQ(query.calls()[0].boxes, receipts);
    EXPECT_EQ(query.calls()[1].tab, 5);
    EXPECT_EQ(query.calls()[1].box("cmbpfdkh"), "甲");
    EXPECT_EQ(query.calls()[1].box("txtpfdkhbh"), "K1");
    EXPECT_EQ(query.calls()[1].box("chkpfdzfdj"), "0");
    EXPECT_EQ(query.calls()[1].staff, "E5");

    // 商品明细的零售行：这张小票与这个商品
    query.clear();
    auto d = window<frmywyspmxb>(QStringLiteral("张三"));
    d->cmdref_Click();
    int retail = 0;
    // Row 0 is the header, so 0 can stand for "not found", and the search ends at the first match.
    for (int r = 1; r < d->msf->rows() && !retail; ++r)
        if (d->msf->textMatrix(r, 13) == QStringLiteral("零售")) retail = r;
    ASSERT_GT(retail, 0);
    d->msf->setRow(retail);
    d->cmddj_Click();
    ASSERT_EQ(query.calls().size(), 1u);
    EXPECT_EQ(query.calls()[0].tab, 1);
    // The text of column 15 goes through a number first, so the ticket box is expected without
    // leading zeros.
    const QList<std::pair<QString, QString>> ticket{
        {"txtlsjrdjbh", QString::number(d->msf->textMatrix(retail, 15).toLongLong())},
        {"txtlsjrspbh", d->msf->textMatrix(retail, 0)}};
    EXPECT_EQ(query.calls()[0].boxes, ticket);
}

} // namespace
