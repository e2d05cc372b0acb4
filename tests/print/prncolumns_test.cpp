// 表格的列排版：哪些文字不折行、名称至多两行、比纸宽时先收回多余的宽度再横向分页（不画页，只算）
#include "print/tiber/prncolumns.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <numeric>

using tiber::CellKind;
using tiber::ColumnNeed;

TEST(PrintColumns, FiguresCodesAndQuantitiesWithUnitsNeverBreak)
{
    struct Case {
        const char* text;
        CellKind kind;
    };
    // A date with a time counts as Name because it may break at its space, while a date alone is
    // Whole. Digits followed by a unit are Whole, as in 12个, but Chinese text followed by a digit,
    // as in 商品1, is Name.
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
    // The widths depend on the installed font, so the checks below compare measurements with each
    // other and hold no fixed numbers.
    tiber::TextMeasure m(font);
    for (const QString& name : {QString("杭州市西湖区百家福连锁超市有限公司"), QString("金龙鱼黄金比例食用调和油 1.8L×6桶"),
                                QString("Golden dragon fish blended oil")}) {
        SCOPED_TRACE(name.toStdString());
        const double two = m.twoLineWidth(name);
        EXPECT_LT(two, m.width(name));
        // The two lines share the whole text, so the wider of them cannot be less than half of it.
        EXPECT_GE(two, m.width(name) / 2);
        const QStringList lines = m.wrap(name, two);
        EXPECT_EQ(lines.size(), 2);
        // The space at a break is dropped from the lines, so both sides are compared without
        // spaces; no other character may get lost.
        EXPECT_EQ(QString(lines.join("")).remove(' '), QString(name).remove(' '));
        // Five percent less width already needs a third line, which shows that twoLineWidth is the
        // smallest width that does with two.
        EXPECT_GT(m.lineCount(name, two * 0.95), 2);
    }
    // 英文词不在词中断
    EXPECT_FALSE(m.wrap("Golden dragon fish blended oil", m.twoLineWidth("Golden dragon fish blended oil")).contains("fi"));
    // 编号、数与带单位的数量：放得下就一行，两行的宽度就是一行的宽度
    // 日期与时间只在中间的空格断开
    EXPECT_EQ(m.wrap("2024-03-28 09:30:00", m.twoLineWidth("2024-03-28 09:30:00")), QStringList({"2024-03-28", "09:30:00"}));
    // This width has room for the hours and minutes on the first line, yet the break stays at the
    // space and the time is kept in one piece.
    EXPECT_EQ(m.wrap("2024-03-28 09:30:00", m.width("2024-03-28 09:30") + 0.1), QStringList({"2024-03-28", "09:30:00"}));
    for (const QString& whole : {QString("SP00001"), QString("0571-88886666"), QString("120g×24袋")}) {
        // Text that cannot break has no narrower two-line form, so a layout gains nothing by
        // trying to squeeze it.
        EXPECT_DOUBLE_EQ(m.twoLineWidth(whole), m.width(whole)) << whole.toStdString();
        EXPECT_EQ(m.wrap(whole, m.width(whole)), QStringList{whole}) << whole.toStdString();
    }
}

TEST(PrintColumns, CodesAreLettersOrLongNumbersWithALeadingZero)
{
    for (const char* code : {"SP00001", "PF2024090600012", "000040", "0690123456789", "A-01"})
        EXPECT_TRUE(tiber::is_code(QString::fromUtf8(code))) << code;
    for (const char* other : {"15", "123456.78", "2024-09-06", "2024-09-06 13:09:00", "0.00", "12个", "康师傅", "1234567", ""})
        EXPECT_FALSE(tiber::is_code(QString::fromUtf8(other))) << other;
}

namespace {

// 列的量法：十行，格子各不相同
ColumnNeed amount(double w) { return {.whole = w, .others = 10, .distinct = 10, .rows = 10, .spans = {}}; }
// Like amount, but all ten cells also count as codes, which lets the column identify a row when
// pages are repeated across.
ColumnNeed code(double w) { return {.whole = w, .others = 10, .codes = 10, .distinct = 10, .rows = 10, .spans = {}}; }
// one is the width on a single line and two the width when date and time stand on separate lines.
ColumnNeed stamp(double one, double two)
{
    return {.stamp = one, .stampTwo = two, .others = 10, .distinct = 10, .rows = 10, .spans = std::vector<double>(10, one)};
}
// A distinct count below the ten rows means repeated values: with 2, as for sale or return, the
// column cannot tell the rows apart.
ColumnNeed name(double one, double two, int distinct = 10)
{
    return {.oneLine = one, .twoLines = two, .names = 10, .distinct = distinct, .rows = 10,
            .spans = std::vector<double>(10, one)};
}
// No cells are counted, so only the header gives this column a width.
ColumnNeed empty(double head) { return {.head = head, .rows = 10, .spans = {}}; }
double sum(const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0); }

} // namespace

TEST(PrintColumns, ColumnsThatFitTakeTheirWidestCellAndEmptyOnesTheirHeader)
{
    // 日期时间 30，编号 18，名称一行 60，空列的表头两行 8：都放得下时每列就是它最宽的格子，纸多了也不放宽
    const std::vector<ColumnNeed> cols{stamp(30, 18), code(18), name(60, 31), empty(8), amount(12)};
    const tiber::ColumnLayout l = tiber::layout_columns(cols, 190);
    ASSERT_EQ(l.across(), 1);
    EXPECT_EQ(l.widths, (std::vector<double>{30, 18, 60, 8, 12}));
    // 纸有多的宽度、够每个表头排成一行时，表头排成一行；不够全部的就都不放宽
    std::vector<ColumnNeed> heads = cols;
    // The columns need 30+18+60+8+12 = 128, leaving 62 of 190. This header asks for 8 more than
    // the column's 12, so it fits.
    heads[4].headOne = 20;
    EXPECT_DOUBLE_EQ(tiber::layout_columns(heads, 190).widths[4], 20);
    // This header asks for 80 more than the column's 60. With the 8 of the other one that makes
    // 88, more than the 62 to spare, so neither is widened and the last column falls back to 12.
    heads[2].headOne = 140;
    EXPECT_DOUBLE_EQ(tiber::layout_columns(heads, 190).widths[4], 12);
    // 模板设计的列宽：纸有多的宽度时放宽到它
    std::vector<ColumnNeed> designed = cols;
    // Going from 8 to 20 takes 12 of the 62 to spare, so the wish is granted in full.
    designed[3].want = 20;
    EXPECT_DOUBLE_EQ(tiber::layout_columns(designed, 190).widths[3], 20);
}

TEST(PrintColumns, WidthGoesToFiguresAndDateTimesBeforeNames)
{
    // 一行都排得下要 30+18+60+60+12 = 180
    const std::vector<ColumnNeed> cols{stamp(30, 18), code(18), name(60, 31), name(60, 31), amount(12)};
    struct Case {
        const char* name;
        double paper;
        bool stampWhole;     // 日期时间一行
        bool namesWhole;     // 名称一行
    };
    const Case cases[] = {
        {"everything on one line", 180, true, true},
        {"names give way first", 150, true, false},
        {"names on two lines, date-time still whole", 122, true, false},
        {"date-time breaks only when nothing else fits", 115, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tiber::ColumnLayout l = tiber::layout_columns(cols, c.paper);
        ASSERT_EQ(l.across(), 1);
        EXPECT_LE(sum(l.widths), c.paper + 1e-6);
        // The small allowance keeps rounding in the summed widths from turning an exact fit into a
        // failure.
        EXPECT_EQ(l.widths[0] + 1e-9 >= 30, c.stampWhole) << l.widths[0];
        EXPECT_EQ(l.widths[2] + 1e-9 >= 60 && l.widths[3] + 1e-9 >= 60, c.namesWhole);
        EXPECT_GE(l.widths[1] + 1e-9, 18) << "codes never give way";
        EXPECT_GE(l.widths[4] + 1e-9, 12) << "figures never give way";
        for (int i : {2, 3}) EXPECT_GE(l.widths[size_t(i)] + 1e-9, 31) << "a name on at most two lines";
        EXPECT_GE(l.widths[0] + 1e-9, 18) << "a date-time on at most two lines";
    }
}

TEST(PrintColumns, ColumnsBeforeTheRepeatedOnesThatFillTheirOwnSheetStillPrint)
{
    // 日期 + 单号宽过三分之一，只重复单号；日期只印在第一页，它与金额放不进一页：第一页只有日期与单号
    const std::vector<ColumnNeed> cols{stamp(50, 45), code(40), amount(120)};
    const tiber::ColumnLayout l = tiber::layout_columns(cols, 190);
    ASSERT_GT(l.across(), 1);
    std::vector<int> seen(cols.size());
    for (const auto& page : l.pages)
        for (int i : page) ++seen[size_t(i)];
    // At least once is asked, not exactly once, because the repeated number shows up on more than
    // one page.
    for (size_t i = 0; i < cols.size(); ++i) EXPECT_GE(seen[i], 1) << i;
}

TEST(PrintColumns, ColumnsBeyondThePaperContinueOnPagesAcrossWithTheRowsCodeAndNameRepeated)
{
    // 编号 + 名称 + 十个各 30 的金额列：190 宽的纸放不下
    std::vector<ColumnNeed> cols{code(20), name(40, 26)};
    // Together the columns need 20+40+300 = 360. On 277 wide paper 217 remain beside the code and
    // name, enough for seven amounts, so the ten fit on two pages instead of three.
    for (int i = 0; i < 10; ++i) cols.push_back(amount(30));
    const tiber::ColumnLayout l = tiber::layout_columns(cols, 190);
    ASSERT_GT(l.across(), 1);
    EXPECT_EQ(l.repeated, 2);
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
    // Counting starts at 2 because the first two columns are repeated on every page and would be
    // seen several times.
    for (size_t i = 2; i < cols.size(); ++i) EXPECT_EQ(seen[i], 1) << "column " << i << " once";
    for (size_t i = 0; i < cols.size(); ++i) EXPECT_GE(l.widths[i] + 1e-9, cols[i].whole) << "figure " << i << " whole";
    // 最少的页数：编号与名称排成一行占 60，余下的 130 放得下四个 30 宽的列
    EXPECT_EQ(l.across(), 3);
    // 横向放得下更多：页数少了
    EXPECT_LT(tiber::layout_columns(cols, 277).across(), l.across());
}

// 每页重复的列：前面的列直到第一个说明行的编号或名称（编号后面是名称时连同名称），至多占纸宽的三分之一；
// 编号后面的名称在那里要行行折两行时留在第一页
TEST(PrintColumns, PagesAcrossRepeatTheLeadingColumnsUpToWhatIdentifiesTheRow)
{
    // Two different values in ten rows, so this column never ends the search for one that
    // identifies the row.
    const ColumnNeed kind = name(10, 6, 2);        // 销售/退货
    const ColumnNeed serial = amount(8);           // 序号
    struct Case {
        const char* name;
        std::vector<ColumnNeed> lead;
        int from;          // 第一个重复的列（前面的只印在第一页）
        int repeated;
        int amounts = 12;  // 后面 30 宽的金额列
    };
    // A third of 190 is about 63.3. The second case just fits with 10+16+20+17 = 63. Three columns
    // of 30 do not, but the last two at 60 do, so there the repeat starts at column 1. In the next
    // case 30+40 = 70 is again too much, and the name of 40 stands alone.
    const Case cases[] = {
        {"date-time, document number, customer", {stamp(25, 15), code(15), name(20, 12)}, 0, 3},
        {"kind, date, document number, goods name", {kind, amount(16), code(20), name(17, 12)}, 0, 4},
        {"serial number, kind, customer", {serial, kind, name(40, 22)}, 0, 3},
        {"a code followed by figures", {code(20), amount(30)}, 0, 1},
        {"nothing identifies the row: the first column", {stamp(30, 18), kind}, 0, 1},
        {"too wide for a third: the leading ones only on the first page", {name(30, 25, 3), stamp(30, 20), name(30, 20)}, 1, 2, 7},
        {"the name alone when the date-time beside it would wrap", {name(45, 25, 3), stamp(30, 20), name(40, 25)}, 2, 1},
        {"a name that would wrap on every row stays on the first page", {code(20), name(60, 35)}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ColumnNeed> cols = c.lead;
        // Twelve amounts of 30 need 360, so the table goes across several pages whatever the
        // leading columns are; one case makes do with seven because its lead alone takes 90.
        for (int i = 0; i < c.amounts; ++i) cols.push_back(amount(30));
        const tiber::ColumnLayout l = tiber::layout_columns(cols, 190);
        ASSERT_GT(l.across(), 1);
        EXPECT_EQ(l.repeated, c.repeated);
        for (size_t k = 0; k < l.pages.size(); ++k) {
            const int skip = k == 0 ? 0 : c.from;       // 第一页从第一列起
            // With from = 1 and repeated = 2 the first page must begin 0, 1, 2 and a later one 1,
            // 2. The index i - skip turns the column number into its place on that page.
            for (int i = skip; i < c.from + c.repeated; ++i) EXPECT_EQ(l.pages[k][size_t(i - skip)], i) << "page " << k;
        }
    }
}

TEST(PrintColumns, AColumnWiderThanThePaperGetsAPageOfItsOwn)
{
    const std::vector<ColumnNeed> cols{amount(20), amount(400), amount(20)};
    const tiber::ColumnLayout l = tiber::layout_columns(cols, 190);
    ASSERT_EQ(l.across(), 2);
    // The first column, 20 wide, is repeated beside it, so the wide one is cut to the 190 - 20 =
    // 170 that remain.
    EXPECT_NEAR(l.widths[1], 170, 1e-6);
    EXPECT_EQ(l.pages[1], (std::vector<int>{0, 2}));
}

TEST(PrintColumns, PagesAcrossShareTheColumnsSoThatNamesNeedNotWrap)
{
    // 金额、金额、四个名称（一行 50，两行 26）、两个金额：两页宽。依次装满第一页的话名称都得折行，
    // 分开来两页都放得下一行的名称
    std::vector<ColumnNeed> cols{amount(20), amount(30)};
    for (int i = 0; i < 4; ++i) cols.push_back(name(50, 26, 3));
    for (int i = 0; i < 2; ++i) cols.push_back(amount(30));
    const tiber::ColumnLayout l = tiber::layout_columns(cols, 190);
    // One split that works is 20+30+50+50 = 150 on the first page and 50+50+30+30 = 160 on the
    // second, which still leaves 30 there for a repeated column.
    ASSERT_EQ(l.across(), 2);
    for (int i = 2; i <= 5; ++i) EXPECT_GE(l.widths[size_t(i)] + 1e-9, 50) << "name " << i << " on one line";
}

// 名称只在空白后、两个汉字之间与汉字间的“/”后折，两边各至少两个字：两三个字的词与“小计：”这类不断开，
// 一个字不单独成行
TEST(PrintColumns, NamesNeverBreakInsideShortWordsOrLeaveOneCharacterAlone)
{
    QFont font("WenQuanYi Zen Hei");
    font.setPointSizeF(10);
    tiber::TextMeasure m(font);
    // These have no allowed break that leaves two characters on both sides. In 编/商品： and A/B商品 the
    // slash has one character before it, so it does not help either.
    for (const char* whole : {"业务员", "机号", "备注", "批发单", "收款单", "小计：", "合计：", "编/商品：", "A/B商品", "小 计 :"}) {
        const QString s = QString::fromUtf8(whole);
        EXPECT_DOUBLE_EQ(m.twoLineWidth(s), m.width(s)) << whole;
        EXPECT_EQ(m.wrap(s, m.twoLineWidth(s)), QStringList{s}) << whole;
    }
    EXPECT_EQ(m.wrap("客户流水号", m.twoLineWidth("客户流水号")).size(), 2);
    // Two characters stand before the slash and two after it, so this break is allowed, and the
    // slash stays at the end of the first line.
    EXPECT_EQ(m.wrap("编号/商品：", m.twoLineWidth("编号/商品：")), QStringList({"编号/", "商品："}));
    // 不比两行窄的每个宽度：每行至少两个字
    for (const QString& name : {QString("杭州市西湖区百家福连锁超市有限公司"), QString("金龙鱼黄金比例食用调和油 1.8L×6桶"),
                                QString("客户流水号"), QString("批发单编号"), QString("可口可乐 雪碧"), QString("康师傅红烧牛肉面："),
                                QString("编号/商品：")}) {
        // Steps through the widths from the narrowest two-line form up to one line, because a
        // break that is fine at one width may leave a single character at a slightly larger one.
        for (double w = m.twoLineWidth(name); w < m.width(name); w += 0.3)
            for (const QString& line : m.wrap(name, w)) {
                // Punctuation, signs and spaces are not counted, so a line such as one character
                // with a colon would fail.
                const auto letters = std::count_if(line.begin(), line.end(), [](QChar c) { return c.isLetterOrNumber(); });
                EXPECT_GE(letters, 2) << name.toStdString() << " at " << w << ": " << line.toStdString();
            }
    }
}

// 表头至多两行，在两行最匀的地方折（一样匀时第一行短）；两三个字的表头没有别的折法，一个字可以单独成行
TEST(PrintColumns, HeadingsSplitWhereTheLinesComeOutMostEven)
{
    QFont font("WenQuanYi Zen Hei");
    font.setPointSizeF(10);
    font.setBold(true);
    // Both measure with the same bold font, so any difference between them comes from the role and
    // not from the letter widths.
    tiber::TextMeasure head(font, tiber::TextRole::Heading), cell(font);
    // 业务员 can split 1+2 or 2+1 with the same wider line, and the tie goes to the short first line.
    // The five characters of 客户流水号 split 2+3 for the same reason.
    const std::pair<const char*, QStringList> cases[] = {
        {"客户流水号", {"客户", "流水号"}}, {"单据编号", {"单据", "编号"}}, {"机号", {"机", "号"}},
        {"业务员", {"业", "务员"}},         {"备注", {"备", "注"}},
    };
    for (const auto& [text, lines] : cases) {
        const QString s = QString::fromUtf8(text);
        EXPECT_EQ(head.wrap(s, head.twoLineWidth(s)), lines) << text;
        // 比两行宽、比一行窄时还是这样折
        EXPECT_EQ(head.wrap(s, (head.twoLineWidth(s) + head.width(s)) / 2), lines) << text;
        // At its full width a heading stays on one line; it is folded only when the column is
        // narrower.
        EXPECT_EQ(head.wrap(s, head.width(s)), QStringList{s}) << text;
    }
    EXPECT_DOUBLE_EQ(cell.twoLineWidth("机号"), cell.width("机号")) << "cells keep two characters together";
}

namespace {

// Takes the column by value, so the caller's ColumnNeed is left as it was and only the returned
// copy carries the key.
ColumnNeed keyed(ColumnNeed c, tiber::RowKey key)
{
    c.key = key;
    return c;
}

// Copies the columns into a vector so that they can be compared with the expected list and printed
// when they differ.
std::vector<int> repeatedOf(const tiber::ColumnLayout& l) { return {l.repeatedColumns().begin(), l.repeatedColumns().end()}; }

// 单号：一张单据几行时 shared
ColumnNeed document(double w, bool shared = false)
{
    ColumnNeed c = keyed(code(w), tiber::RowKey::Document);
    // A non-zero count says that rows share a number, as the lines of one document do. The number
    // alone then does not tell them apart, and the ordinal becomes worth repeating.
    c.repeats = shared ? 6 : 0;
    return c;
}

} // namespace

TEST(PrintColumns, RowKeysComeFromTheHeaders)
{
    using tiber::RowKey;
    // The end of a header is not enough: 流水号 is a Serial but 客户流水号 is not, and 商品编号 is no Document
    // although 单据编号 is. Spaces inside a header do not matter, as 日 期 shows.
    const std::pair<const char*, RowKey> cases[] = {
        {"单据编号", RowKey::Document}, {"批发单编号", RowKey::Document}, {"进货单号", RowKey::Document},
        {"当日流水号", RowKey::Serial},  {"流水号", RowKey::Serial},        {"客户流水号", RowKey::None},
        {"序号", RowKey::Ordinal},       {"商品序号", RowKey::None},
        {"日 期", RowKey::Date},         {"单据日期", RowKey::Date},        {"商品编号", RowKey::None},
        {"机器编号", RowKey::None},      {"客户编号", RowKey::None},
    };
    for (const auto& [head, key] : cases) EXPECT_EQ(tiber::row_key(QString::fromUtf8(head)), key) << head;
}

// 横向分页时每页重复表头说明行的列：单号（在哪里都行；一张单据几行时不多用纸就连同序号），没有时日期与流水号；
// 前面的编号少用纸过 2% 时重复它。第一页按原来的次序，后面的页重复的列在前，每列只在一页上（重复的除外）
TEST(PrintColumns, PagesAcrossRepeatTheDocumentNumberOrTheDateWithTheSerial)
{
    using tiber::RowKey;
    const ColumnNeed kind = name(10, 6, 2);                  // 销售/退货
    // Five different values in ten rows, too many repeats for the customer to identify a row.
    const ColumnNeed retail = name(40, 22, 5);               // 客户：多半是“零售”
    const ColumnNeed ordinal = keyed(amount(10), RowKey::Ordinal);
    struct Case {
        const char* name;
        std::vector<ColumnNeed> cols;
        std::vector<int> repeated;
    };
    std::vector<ColumnNeed> amounts(10, amount(30));
    // Puts the ten amounts between lead and tail. A tail column therefore has the index
    // lead.size() + 10, which is why the document number after three leading columns is expected
    // at 13.
    auto with = [&](std::vector<ColumnNeed> lead, std::vector<ColumnNeed> tail = {}) {
        lead.insert(lead.end(), amounts.begin(), amounts.end());
        lead.insert(lead.end(), tail.begin(), tail.end());
        return lead;
    };
    // Between date and serial, the customer would bring the repeated width to 18+40+14 = 72, over
    // a third of 190, so it is skipped and the list is {1, 3}. The short name gives 18+12+14 = 44
    // and stays in. Where the goods code wins over the document number, it takes 20 on each
    // further page instead of 36.
    const Case cases[] = {
        {"the document number at the end", with({keyed(stamp(30, 18), RowKey::Date), code(18), name(40, 22)},
                                                 {keyed(code(16), RowKey::Document)}), {13}},
        {"date and serial; the customer between them would wrap",
         with({kind, keyed(amount(18), RowKey::Date), retail, keyed(amount(14), RowKey::Serial)}), {1, 3}},
        {"date and serial with a short name between them",
         with({kind, keyed(amount(18), RowKey::Date), name(12, 8), keyed(amount(14), RowKey::Serial)}), {1, 2, 3}},
        {"no keys: the code and its name", with({code(20), name(30, 20)}), {0, 1}},
        {"the goods code instead of a wider document number that would make names wrap",
         {code(20), name(40, 24), amount(25), amount(25), amount(25), amount(25), amount(25), amount(25), amount(25),
          amount(25), name(57, 30), document(36)}, {0}},
        {"the serial number with the document number of several lines",
         {ordinal, kind, document(30, true), code(20), code(36), name(60, 32), amount(30), amount(30), amount(30), amount(30)},
         {0, 2}},
        {"the document number alone when the serial number would cost paper",
         {ordinal, kind, document(30, true), code(20), code(36), name(60, 32), amount(31), amount(31), amount(31), amount(31),
          amount(31)}, {2}},
        {"the document number alone when it tells the rows apart",
         {ordinal, kind, document(30), code(20), code(36), name(60, 32), amount(30), amount(30), amount(30), amount(30)}, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tiber::ColumnLayout l = tiber::layout_columns(c.cols, 190);
        ASSERT_GT(l.across(), 1);
        EXPECT_EQ(repeatedOf(l), c.repeated);
        // The first page keeps the order of the table even when a repeated column stands far to
        // the right; only later pages move the repeated ones to the front.
        EXPECT_TRUE(std::is_sorted(l.pages[0].begin(), l.pages[0].end()));
        std::vector<int> seen(c.cols.size());
        for (size_t k = 0; k < l.pages.size(); ++k) {
            double width = 0;
            for (int i : l.pages[k]) {
                ++seen[size_t(i)];
                width += l.widths[size_t(i)];
            }
            // The width is checked with the repeated columns included, since they take paper on
            // every page they appear on.
            EXPECT_LE(width, 190 + 1e-6) << "page " << k;
            if (k > 0) {
                // Only the beginning of the page is compared, in the expected order; what follows
                // are that page's own columns.
                EXPECT_TRUE(std::equal(c.repeated.begin(), c.repeated.end(), l.pages[k].begin())) << "page " << k;
            }
        }
        for (size_t i = 0; i < c.cols.size(); ++i) {
            const bool repeated = std::find(c.repeated.begin(), c.repeated.end(), int(i)) != c.repeated.end();
            // A repeated column must be counted once for each page, the first included, and any
            // other column exactly once, so nothing is lost or printed twice.
            EXPECT_EQ(seen[i], repeated ? l.across() : 1) << "column " << i;
        }
    }
}
