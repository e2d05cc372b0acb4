// 表格的列排版：哪些文字不折行、名称至多两行、比纸宽时先收回多余的宽度再横向分页（不画页，只算）
#include "print/tiber/prncolumns.h"
#include <gtest/gtest.h>
#include <numeric>

using tiber::CellKind;
using tiber::ColumnNeed;

TEST(PrintColumns, FiguresCodesAndQuantitiesWithUnitsNeverBreak)
{
    struct Case {
        const char* text;
        CellKind kind;
    };
    const Case cases[] = {
        {"123456.78", CellKind::Whole},        {"2024-03-01 09:30:00", CellKind::Name},
        {"2024年05月20日", CellKind::Whole},   {"SP00001", CellKind::Whole},
        {"6901234567890", CellKind::Whole},    {"A-01/B", CellKind::Whole},
        {"12个", CellKind::Whole},             {"1件x10盒x60个", CellKind::Whole},
        {"120g×24袋", CellKind::Whole},        {"康师傅红烧牛肉面", CellKind::Name},
        {"商品1", CellKind::Name},             {"杭州市西湖区百家福超市", CellKind::Name},
        {"Hello world", CellKind::Name},       {"小 计 :", CellKind::Name},
        {"前台零售", CellKind::Name},
    };
    for (const Case& c : cases) EXPECT_EQ(tiber::cell_kind(QString::fromUtf8(c.text)), c.kind) << c.text;
}

TEST(PrintColumns, NamesWrapToTwoLinesAtTheirTwoLineWidthAndCodesStayWhole)
{
    QFont font("WenQuanYi Zen Hei");
    font.setPointSizeF(10);
    tiber::TextMeasure m(font);
    for (const QString& name : {QString("杭州市西湖区百家福连锁超市有限公司"), QString("金龙鱼黄金比例食用调和油 1.8L×6桶"),
                                QString("Golden dragon fish blended oil")}) {
        SCOPED_TRACE(name.toStdString());
        const double two = m.twoLineWidth(name);
        EXPECT_LT(two, m.width(name));
        EXPECT_GE(two, m.width(name) / 2);
        const QStringList lines = m.wrap(name, two);
        EXPECT_EQ(lines.size(), 2);
        EXPECT_EQ(QString(lines.join("")).remove(' '), QString(name).remove(' '));
        EXPECT_GT(m.lineCount(name, two * 0.95), 2);
    }
    // 英文词不在词中断
    EXPECT_FALSE(m.wrap("Golden dragon fish blended oil", m.twoLineWidth("Golden dragon fish blended oil")).contains("fi"));
    // 编号、数与带单位的数量：放得下就一行，两行的宽度就是一行的宽度
    // 日期与时间只在中间的空格断开
    EXPECT_EQ(m.wrap("2024-03-28 09:30:00", m.twoLineWidth("2024-03-28 09:30:00")), QStringList({"2024-03-28", "09:30:00"}));
    EXPECT_EQ(m.wrap("2024-03-28 09:30:00", m.width("2024-03-28 09:30") + 0.1), QStringList({"2024-03-28", "09:30:00"}));
    for (const QString& whole : {QString("SP00001"), QString("0571-88886666"), QString("120g×24袋")}) {
        EXPECT_DOUBLE_EQ(m.twoLineWidth(whole), m.width(whole)) << whole.toStdString();
        EXPECT_EQ(m.wrap(whole, m.width(whole)), QStringList{whole}) << whole.toStdString();
    }
}

namespace {

ColumnNeed whole(double want, double w) { return {want, w, 0, 0, 0, 10}; }
ColumnNeed name(double want, double one, double two) { return {want, 0, one, two, 10, 0, std::vector<double>(9, one)}; }
double sum(const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0); }

} // namespace

TEST(PrintColumns, ColumnsThatFitKeepTheirWidthsAndGiveSpareRoomToWrappedNames)
{
    // 日期 30，编号 25，名称给 30 但一行要 60（两行 31）
    const std::vector<ColumnNeed> cols{whole(30, 20), whole(25, 18), name(30, 60, 31)};
    const tiber::ColumnLayout l = tiber::layout_columns(cols, 190);
    ASSERT_EQ(l.across(), 1);
    EXPECT_DOUBLE_EQ(l.widths[0], 30);
    EXPECT_DOUBLE_EQ(l.widths[1], 25);
    EXPECT_DOUBLE_EQ(l.widths[2], 60) << "the name gets the paper's spare width up to one line";
}

TEST(PrintColumns, TooWideTablesFirstTakeTheSpareWidthThenLetNamesWrapToTwoLines)
{
    // 给的宽度 60+40+60+60 = 220 > 190：日期列多 40、备注列多 30，先收回；还宽时名称才折两行
    const std::vector<ColumnNeed> cols{whole(60, 20), name(40, 30, 16), name(60, 50, 26), name(60, 60, 31)};
    const tiber::ColumnLayout l = tiber::layout_columns(cols, 190);
    ASSERT_EQ(l.across(), 1);
    EXPECT_NEAR(sum(l.widths), 190, 1e-6);
    EXPECT_GE(l.widths[0], 20);
    EXPECT_GE(l.widths[2], 50) << "the spare width of the others goes first";
    EXPECT_GE(l.widths[3], 60);

    // 再窄：名称折两行，但不窄过两行要的宽度
    const tiber::ColumnLayout narrow = tiber::layout_columns(cols, 120);
    ASSERT_EQ(narrow.across(), 1);
    EXPECT_NEAR(sum(narrow.widths), 120, 1e-6);
    for (size_t i = 0; i < cols.size(); ++i)
        EXPECT_GE(narrow.widths[i] + 1e-9, std::max(cols[i].whole, cols[i].twoLines)) << i;
}

TEST(PrintColumns, ColumnsBeyondThePaperContinueOnPagesAcrossWithTheFirstColumnRepeated)
{
    // 编号 + 名称 + 十个各至少 30 的金额列：190 宽的纸放不下
    std::vector<ColumnNeed> cols{whole(25, 20), name(50, 50, 26)};
    for (int i = 0; i < 10; ++i) cols.push_back(whole(32, 30));
    const tiber::ColumnLayout l = tiber::layout_columns(cols, 190);
    ASSERT_GT(l.across(), 1);
    std::vector<int> seen(cols.size());
    for (const std::vector<int>& page : l.pages) {
        ASSERT_GE(page.size(), 3u);
        EXPECT_EQ(page[0], 0) << "the code on every page";
        EXPECT_EQ(page[1], 1) << "with the name beside it";
        double width = 0;
        for (int i : page) {
            ++seen[size_t(i)];
            width += l.widths[size_t(i)];
        }
        EXPECT_LE(width, 190 + 1e-6);
    }
    for (size_t i = 2; i < cols.size(); ++i) EXPECT_EQ(seen[i], 1) << "column " << i << " once";
    for (size_t i = 0; i < cols.size(); ++i) EXPECT_GE(l.widths[i] + 1e-9, cols[i].whole) << "figure " << i << " whole";
    // 最少的页数：每页 190 - 20 - 26 = 144，放得下四个 30 宽的列
    EXPECT_EQ(l.across(), 3);
    // 横向放得下更多：页数少了
    EXPECT_LT(tiber::layout_columns(cols, 277).across(), l.across());
}

TEST(PrintColumns, TheFirstColumnAloneRepeatsWhenTheSecondIsNoName)
{
    std::vector<ColumnNeed> cols;
    for (int i = 0; i < 12; ++i) cols.push_back(whole(30, 25));
    const tiber::ColumnLayout l = tiber::layout_columns(cols, 190);
    ASSERT_GT(l.across(), 1);
    for (size_t k = 1; k < l.pages.size(); ++k) {
        EXPECT_EQ(l.pages[k][0], 0);
        EXPECT_NE(l.pages[k][1], 1);
    }
}

TEST(PrintColumns, AColumnWiderThanThePaperGetsAPageOfItsOwn)
{
    const std::vector<ColumnNeed> cols{whole(20, 20), whole(400, 400), whole(20, 20)};
    const tiber::ColumnLayout l = tiber::layout_columns(cols, 190);
    ASSERT_EQ(l.across(), 2);
    EXPECT_NEAR(l.widths[1], 170, 1e-6);
    EXPECT_EQ(l.pages[1], (std::vector<int>{0, 2}));
}

TEST(PrintColumns, PagesAcrossShareTheColumnsSoThatNamesNeedNotWrap)
{
    // 编号、金额、四个名称（一行 50，两行 26）、两个金额：两页宽。依次装满第一页的话名称都得折行，
    // 分开来两页都放得下一行的名称
    std::vector<ColumnNeed> cols{whole(20, 20), whole(30, 30)};
    for (int i = 0; i < 4; ++i) cols.push_back(name(40, 50, 26));
    for (int i = 0; i < 2; ++i) cols.push_back(whole(30, 30));
    const tiber::ColumnLayout l = tiber::layout_columns(cols, 190);
    ASSERT_EQ(l.across(), 2);
    for (int i = 2; i <= 5; ++i) EXPECT_GE(l.widths[size_t(i)] + 1e-9, 50) << "name " << i << " on one line";
}
