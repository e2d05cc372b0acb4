// 更改单据日期里给过、还没保存的日期按单据（表名、单据号）留着：重新列出（行的位置变了也一样）、换单据类别都不丢，
// “保存修改”写进各类给过的全部；别的电脑保存了或删掉了的单据说出来，不说保存成功。
#include "redating_fixture.h"
#include "support/widgets.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

using closingtest::dateOf;
using closingtest::logged;
using testsupport::systemClickCell;

const QString& kSaved = closingtest::kSavedText;
const QString kNothingGiven = QStringLiteral("没有更改过的单据日期，没有保存。");
const QString kThreeGone = QStringLiteral("出入金记录 3：已不在更改导入日期表里（别的电脑已改过日期或删除），这里给的新日期没有保存。");

// Drives the window through its widgets: a plain click marks one row, the date box is filled, and
// the expected box is announced before the button that raises it is clicked.
struct RedatingGiven : closingtest::RedatingWindow {
    // 第 row 行（只它）给 day
    void give(int row, const char* day)
    {
        systemClickCell(*w->msf, row, 1);
        w->txtsj->setText(QString::fromUtf8(day));
        ui.expectBox(closingtest::kGivenText);
        w->cmdok->click();
    }
    QStringList listed() const { return closingtest::listed(*w); }
    void showKind(const QString& kind) { w->cmbdjlb->setEditText(kind); }
};

// Follows given dates through two reloads' worth of change. Rows 1 to 5 are cash documents 1 to 5
// and row 6 is retail document 100. Once the log row of document 2 is gone, document 3 sits in row
// 2, so a date remembered by row number would land on document 4.
TEST_F(RedatingGiven, GivenDatesOutliveReloadsAndCategoryChangesAndAreSavedTogether)
{
    exec("INSERT INTO [更改导入日期]([表名],[单据号],[时间]) VALUES ('零售记录',100,'2024-02-15 10:00:00')");
    w->load_ggdrrq();
    give(1, "2024-03-10");
    give(3, "2024-03-12");
    // 别的电脑删掉了 2 号的日志行、又导入了一张：3 号上移一行，给过的日期跟着单据走
    otherPc("DELETE FROM [更改导入日期] WHERE [单据号]=2;"
            "INSERT INTO [更改导入日期]([表名],[单据号],[时间]) VALUES ('出入金记录',6,'2024-02-25 09:00:00')");
    w->load_ggdrrq();
    const QStringList cash{"1 2024-03-10", "3 2024-03-12", "4 2024-02-01 09:00:00", "5 2024-02-10 09:00:00"};
    const QString six = QStringLiteral("6 2024-02-25 09:00:00");
    EXPECT_EQ(listed(), (cash + QStringList{"100 2024-02-15 10:00:00", six}));

    // With one category listed, retail document 100 is row 1, the same row number that cash
    // document 1 had when it was given its date. The two must not be mixed up.
    showKind(QStringLiteral("零售记录"));
    give(1, "2024-03-15");
    showKind(QStringLiteral("出入金记录"));
    EXPECT_EQ(listed(), (cash + QStringList{six}));
    showKind(QString());
    EXPECT_EQ(listed(), (cash + QStringList{"100 2024-03-15", six}));

    // 列着的是一类时也写进各类给过的全部
    showKind(QStringLiteral("零售记录"));
    ui.expectBox(kSaved);
    w->cmdsave->click();
    EXPECT_EQ(dateOf(1), "2024-03-10 00:00:00");
    // Document 2 lost its log row but never had a date given, so its own time stays as it was.
    EXPECT_EQ(dateOf(2), "2024-02-05 09:00:00");
    EXPECT_EQ(dateOf(3), "2024-03-12 00:00:00");
    EXPECT_EQ(scalar("SELECT [时间] FROM [零售记录] WHERE [单据编号]=100").toString(), "2024-03-15 00:00:00");
    // Saving takes the written documents out of the log: cash 1 and 3 and retail 100 leave, while
    // 4, 5 and the newly imported 6 remain.
    EXPECT_EQ(logged(), "4,5,6");
    const QString& done = closingtest::kGivenText;
    EXPECT_EQ(ui.texts(), (QStringList{done, done, done, kSaved}));
}

// “保存修改”写进给过的日期，不看日期框里是什么（空着、读不成、别的日期），说保存了；刚打开时（框空着）什么也没给过，
// 说没有保存
TEST_F(RedatingGiven, TheSaveWritesTheGivenDatesWhateverTheDateBoxHolds)
{
    ui.expectBox(kNothingGiven);
    w->cmdsave->click();
    // No expected box may be left over; this proves that the message really appeared.
    EXPECT_EQ(ui.pending(), 0);
    const char* boxes[] = {"", "2024/03/11", "2024-03-25"};
    for (int n = 1; n <= 3; ++n) {
        const char* box = boxes[n - 1];
        SCOPED_TRACE(box);
        give(1, "2024-03-10");      // 列表的第一行是 n 号
        // The box is changed after the date was given, so a save that read the box again would
        // write the wrong date or fail on 2024/03/11.
        w->txtsj->setText(QString::fromUtf8(box));
        ui.expectBox(kSaved);
        w->cmdsave->click();
        EXPECT_EQ(ui.pending(), 0);
        EXPECT_EQ(dateOf(n), "2024-03-10 00:00:00");
        EXPECT_FALSE(w->hasUnsavedChanges());
    }
    // Each round saves the first row and so removes it from the log, moving the next document up:
    // documents 1, 2 and 3 are gone after three rounds.
    EXPECT_EQ(logged(), "4,5");
}

// 给过日期之后别的电脑保存了 3 号（改了日期、离开了日志）：重新列出时、或没重新列出而保存时说 3 号没保存，
// 不写它（别的电脑给的日期留着）；其余的照常保存。之后什么也没给过
struct GoneCase {
    const char* name;
    std::vector<int> given;     // 给过日期的行（1 号给 3 月 10 日，3 号 3 月 12 日）
    bool reload;                // 保存之前重新列出
    QStringList said;           // 别的电脑保存之后的提示
};
// With a reload, the loss of document 3 is reported there and the save then speaks only of
// success. Without one, the save has to report both in a single box. If document 3 was the only
// one given, nothing remains to be saved and no success is mentioned.
const GoneCase kGoneCases[] = {
    {"listed again before the save", {1, 3}, true, {kThreeGone, kSaved}},
    {"saved without a new list", {1, 3}, false, {kThreeGone + QStringLiteral("\r其余单据的新日期已保存。")}},
    {"the only given one", {3}, false, {kThreeGone}},
};

struct RedatingGone : RedatingGiven, ::testing::WithParamInterface<GoneCase> {};

// Test names may not contain spaces, so the spaces of the case name become underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RedatingGone, ::testing::ValuesIn(kGoneCases),
                         [](const auto& info) { return QString(info.param.name).replace(' ', '_').toStdString(); });

TEST_P(RedatingGone, ADocumentSavedElsewhereIsNamedAndNotWritten)
{
    const GoneCase& c = GetParam();
    for (int row : c.given) give(row, row == 1 ? "2024-03-10" : "2024-03-12");
    otherPc("UPDATE [出入金记录] SET [时间]='2024-03-25 00:00:00' WHERE [单据编号]=3;"
            "DELETE FROM [更改导入日期] WHERE [单据号]=3");
    // Forgets the boxes raised while giving the dates, so that the comparison below covers just
    // those that follow the other computer's save.
    ui.clear();
    for (const QString& text : c.said) ui.expectBox(text);
    if (c.reload) w->load_ggdrrq();
    w->cmdsave->click();
    EXPECT_EQ(ui.texts(), c.said);
    // In the case where just row 3 was given, document 1 must keep its original time and its log
    // row; otherwise it is saved as usual.
    EXPECT_EQ(dateOf(1), c.given.front() == 1 ? "2024-03-10 00:00:00" : "2024-02-20 09:00:00");
    EXPECT_EQ(dateOf(3), "2024-03-25 00:00:00");
    EXPECT_EQ(logged(), c.given.front() == 1 ? "2,4,5" : "1,2,4,5");

    // A second save finds nothing given: the date refused for document 3 was dropped along with
    // those written, and is not reported again.
    ui.expectBox(kNothingGiven);
    w->cmdsave->click();
    EXPECT_EQ(ui.pending(), 0);
}

} // namespace
