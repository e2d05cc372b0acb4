// 年结存之后的帐簿与帐龄：起始日期（帐龄是截止日期）落在年结存删掉的日子里时说明原因、不显示数；
// 从下个月起帐簿与年结存之前一样。帐龄在期初单据没结清的数落进最后一段之前也说明原因，落进以后显示它并说明
// 它是余额（没有分配到单据的收、付款已减去），与没做年结存时不同。
#include "accounting/settlement.h"
#include "closing/closing_fixture.h"
#include "closing/njc.h"
#include "data/settings_xtxx.h"
#include "platform/window/registry.h"
#include "print/frmprn.h"
#include "receivables/receivables_windows.h"
#include "reportframe/report_window.h"
#include "support/money.h"
#include "support/widgets.h"
#include <QLabel>
#include <QLineEdit>

namespace {

using testsupport::click;
using testsupport::gridRows;

// Closes months, runs the year-end for March and compares what the book and ageing windows show
// before and after. shown() refreshes a window and returns its grid, and endMarch() does the
// year-end with its backup under folder. Grids taken before endMarch() are the reference, because
// the year-end deletes the documents they were computed from.
struct YearEndReports : closingtest::Closing {
    const char* names[4] = {"frmyskzb", "frmyfkzb", "frmyskzlfx", "frmyfkzlfx"};
    // Taken when the fixture is built, before endMarch() overwrites the global backup path;
    // TearDown puts it back.
    QString savedFolder = g_bf_sjk_lj;
    const QString folder = dbs.dirs().data() + QStringLiteral("/bak");
    void SetUp() override
    {
        Closing::SetUp();
        register_receivables_windows();
    }
    void TearDown() override
    {
        // The windows go first, while the base fixture is still set up.
        for (const char* n : names)
            if (QWidget* w = platform::loadedWindow(QString::fromLatin1(n))) delete w;
        g_bf_sjk_lj = savedFolder;
        Closing::TearDown();
    }
    // 刷新（单击刷新按钮）后的表格；from 为空时只有一个日期框（帐龄的截止日期）
    static QList<QStringList> shown(const char* name, const QString& from, const QString& to, const QString& partner = {})
    {
        auto* w = dynamic_cast<report::ReportWindow*>(platform::openWindow(QString::fromLatin1(name)));
        EXPECT_TRUE(w);
        // ASSERT_TRUE cannot be used in a function that returns a value, so the failure is
        // recorded and an empty list returned. It has not even a header row, so the callers' size
        // checks fail on it too.
        if (!w) return {};
        w->txtsj1->setText(from);
        if (w->txtsj2) w->txtsj2->setText(to);
        // Set on each call, also to empty: this clears a partner left in the box by an earlier
        // call on the same window.
        if (w->cmbbh) w->cmbbh->setEditText(partner);
        click(w, QStringLiteral("cmdref"));
        // Reading starts at row 0, so a refused report gives a list of size 1, the header alone.
        return gridRows(*w->msf, 0);
    }
    // 三月做年结存，备份到 folder 下（备份路径也是它）
    void endMarch()
    {
        QString into = folder;
        // The year-end asks for its month and a confirmation while it runs, so both answers must
        // be queued beforehand.
        ui.answerText(QStringLiteral("2024年03月")).answer(ui::vbYes);
        closing::cmdyear_jc(into);
        // A failed ASSERT leaves just this helper. Callers therefore wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_EQ(ui.lastText(), QStringLiteral("年结存操作成功!"));
        // The refusal messages name the backup file under this path.
        g_bf_sjk_lj = folder;
    }
};

TEST_F(YearEndReports, DaysTheYearEndDeletedAreRefusedAndTheNextMonthIsAsBefore)
{
    ASSERT_TRUE(close(2024, 2, false));
    ASSERT_TRUE(close(2024, 3, true));
    const struct {
        const char* name;
        QString from, to;
    } april[] = {{"frmyskzb", "2024-04-01", "2024-04-30"}, {"frmyfkzb", "2024-04-01", "2024-04-30"}};
    QList<QStringList> before[2];
    for (int i = 0; i < 2; ++i) {
        before[i] = shown(april[i].name, april[i].from, april[i].to);
        // Guards the comparison below: two grids without data would be equal and prove nothing.
        ASSERT_GT(before[i].size(), 2) << april[i].name;
    }

    ASSERT_NO_FATAL_FAILURE(endMarch());

    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(april[i].name);
        // April starts on the first day after the deleted ones, so the whole grid must match,
        // opening balances included.
        EXPECT_EQ(shown(april[i].name, april[i].from, april[i].to), before[i]);
    }
    const QString refused =
        QStringLiteral("年结存（2024年03月）已删除日期在 2024-03-31 及以前的单据与记录，这些日子的报表算不出真实的数，不显示。"
                       "起始日期从 2024-04-01 起的报表不受影响。\r\r删除的单据在年结存前做的备份里：\r") +
        folder + QStringLiteral("/2024年03月_年结存/korvi_back.bak");
    const struct {
        const char* name;
        QString from, to;
    } deleted[] = {{"frmyskzb", "2024-03-01", "2024-03-31"}, {"frmyskzb", "2024-03-31", "2024-04-30"},
                   {"frmyfkzb", "2024-01-01", "2024-01-31"}, {"frmyskzlfx", "2024-03-31", {}}};
    // The period from 2024-03-31 to 2024-04-30 touches the deleted days with its first day alone
    // and is still refused. Ageing has one date, its cutoff, and that is what counts there.
    for (const auto& c : deleted) {
        SCOPED_TRACE(std::string(c.name) + ' ' + c.from.toStdString());
        ui.expectBox(refused);
        const QList<QStringList> rows = shown(c.name, c.from, c.to);
        EXPECT_EQ(rows.size(), 1);      // 只有表头
        EXPECT_EQ(ui.pending(), 0);
    }
}

// 年结存把每个客户更早的余额合成一张期初单据：它没结清的数在截止日期让它落进“366天以上”之前说不出帐龄，
// 说明原因；那以后，或只看没带着这样的数的客户时，照常显示
TEST_F(YearEndReports, AgeingRefusesCarriedBalancesItCannotAge)
{
    ASSERT_TRUE(close(2024, 2, false));
    ASSERT_TRUE(close(2024, 3, true));
    ASSERT_NO_FATAL_FAILURE(endMarch());
    // Builds the full refusal for one side. The wording is the same for customers and suppliers
    // apart from the three words filled in, some of them in several places.
    const auto refused = [&](const char* kind, const char* due, const char* paid) {
        return QStringLiteral("年结存（2024年03月）删除了 2024-03-31 及以前的单据，给有余额的%1各写了一张日期为 2024-03-31 的期初单据，"
                              "带着每个%1到 2024-03-31 的%2余额，即单据没结清的%2减去没有分配到单据的%3。"
                              "期初单据里还没结清的数是哪些日子的单据留下的已无从知道，帐龄算不出来，不显示。"
                              "截止日期从 2025-04-01 起，或期初单据都结清以后照常显示：期初单据没结清的数都算在“366天以上”一段里，"
                              "那是余额，与没做年结存时的帐龄不一定相同。\r\r删除的单据在年结存前做的备份里：\r")
                   .arg(QString::fromUtf8(kind), QString::fromUtf8(due), QString::fromUtf8(paid)) +
               folder + QStringLiteral("/2024年03月_年结存/korvi_back.bak");
    };
    const QString customers = refused("客户", "应收款", "收款"), suppliers = refused("供应商", "应付款", "付款");
    const QStringList head{"客户编号", "客户名称", "0至30天", "31至40天", "41至90天", "91至180天", "181至270天", "271至365天", "366天以上", "合计"};
    // 窗口、截止日期、编号框、拒绝的话（空时显示 rows）
    const struct {
        const char* name;
        QString cutoff, partner, refusal;
        QList<QStringList> rows;
    } before[] = {
        {"frmyskzlfx", "2024-04-15", {}, customers, {}},
        {"frmyskzlfx", "2025-03-31", "K2", customers, {}},
        {"frmyfkzlfx", "2024-04-15", {}, suppliers, {}},
        {"frmyskzlfx", "2025-04-01", {}, {}, {head, {"K1", "甲", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "1899.50", "1899.50"},
                                              {"K2", "丁", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "510.00", "510.00"},
                                              {"合计", "", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "2409.50", "2409.50"}}},
    };
    // The opening documents are dated 2024-03-31. On 2025-03-31 they are 365 days old and might
    // hold debts of any greater age, so ageing is refused; on 2025-04-01 they are 366 days old and
    // the last band is right whatever the true age was. In the accepted case 1899.50 + 510.00 =
    // 2409.50.
    for (const auto& c : before) {
        SCOPED_TRACE(std::string(c.name) + ' ' + c.cutoff.toStdString() + ' ' + c.partner.toStdString());
        if (!c.refusal.isEmpty()) ui.expectBox(c.refusal);
        const QList<QStringList> rows = shown(c.name, c.cutoff, {}, c.partner);
        if (c.refusal.isEmpty()) EXPECT_EQ(rows, c.rows);
        else EXPECT_EQ(rows.size(), 1);      // 只有表头
        EXPECT_EQ(ui.pending(), 0);
    }

    // 丁的期初单据在四月里收清（全部去零）：只看丁时显示，看全部或甲时照旧不显示
    auto k2 = load_settlement(SettleKind::Xssk, {lists::TypedBox::Code, "K2"}, false);
    // The single document is the opening one; index 0 below relies on this.
    ASSERT_TRUE(k2 && k2->docs.size() == 1);
    k2->setBcql(0, m("510"));
    ui.answer(ui::vbOK);
    // Saved with the date 2024-04-20, while the ageing below is cut off at 2024-04-15 and is shown
    // all the same: what counts is whether the opening document is settled now, not whether it was
    // on the cutoff date.
    ASSERT_EQ(save_settlement(*k2, k2->typed, QDate(2024, 4, 20), "E1"), SettleSave::Done);
    const struct {
        QString partner, refusal;
    } settled[] = {{"k2", {}}, {"K1", customers}, {{}, customers}};
    // K1 still has an unsettled opening document. That blocks the list of all customers as well,
    // where the empty partner includes K1.
    for (const auto& c : settled) {
        SCOPED_TRACE(c.partner.toStdString());
        if (!c.refusal.isEmpty()) ui.expectBox(c.refusal);
        const QList<QStringList> rows = shown("frmyskzlfx", "2024-04-15", {}, c.partner);
        // Seven age bands and the total.
        const QStringList zeros(8, QStringLiteral("0.00"));
        if (c.refusal.isEmpty()) EXPECT_EQ(rows, (QList<QStringList>{head, QStringList{"k2", "丁"} + zeros, QStringList{"合计", ""} + zeros}));
        else EXPECT_EQ(rows.size(), 1);
        EXPECT_EQ(ui.pending(), 0);
    }
}

// 期初单据带着的是余额：单据没结清的数减去没有分配到单据的收（付）款（甲 1200 的收款、付给丁 10 元的退款与
// 丁预付的 600、付给乙 1000 都没分配；丁的余额是负的）。截止日期让它落进“366天以上”以后，这一段显示它，旁边与打印的副标题说明它与没做
// 年结存时的帐龄（只算单据没结清的数）不同；别的段照旧。两边的数都按单据自己算
TEST_F(YearEndReports, AgeingShowsTheCarriedBalanceAsNetOfUnallocatedMoney)
{
    // 单据没结清的数照前台导入的单据：合计金额减去零（前台没收付款）
    exec("UPDATE [批发总表] SET [应收款]=[合计金额]-[去零] WHERE [状态]='有效'");
    exec("UPDATE [进货总表] SET [应付款]=[合计金额]-[去零] WHERE [状态]='有效'");
    receipt("2024-03-25 00:00:00", "现金", "600", "应收款", "客户", "K2");
    // One entry per side, with the same roles on each: docs is the document table, due its
    // unsettled column, less the vouchers that reduce the balance, more those that increase it.
    // For customers a receipt reduces what is owed and a payment back to them increases it.
    const struct {
        const char *name, *docs, *code, *due, *other, *type, *less, *more, *note;
    } sides[] = {
        {"frmyskzlfx", "批发总表", "客户编号", "应收款", "应付款", "客户", "收款单", "付款单",
         "“366天以上”含年结存（2024年03月）的期初单据：每个客户到 2024-03-31 的应收款余额，即单据没结清的应收款减去没有分配到"
         "单据的收款；没做年结存时这一段只算单据没结清的应收款，不减没有分配的收款。"},
        {"frmyfkzlfx", "进货总表", "供应商编号", "应付款", "应收款", "供应商", "付款单", "收款单",
         "“366天以上”含年结存（2024年03月）的期初单据：每个供应商到 2024-03-31 的应付款余额，即单据没结清的应付款减去没有分配到"
         "单据的付款；没做年结存时这一段只算单据没结清的应付款，不减没有分配的付款。"},
    };
    const QString cutoff = QStringLiteral("2025-04-01");
    // Used with a strict less-than, so midnight of 1 April takes in the whole of 31 March.
    const QDateTime cut(QDate(2024, 4, 1), QTime(0, 0));
    // 单位 → 三月底以前的单据没结清的数与余额
    QHash<QString, std::pair<dao::Money, dao::Money>> owed[2];
    for (int i = 0; i < 2; ++i) {
        const auto& s = sides[i];
        // Sums one kind of voucher for a partner. The first two characters of the table name also
        // begin its amount column, and total() gives 0 instead of null when there are no vouchers.
        const auto money = [&](const char* table, const QString& code, const char* kind) {
            const QString t = QString::fromUtf8(table);
            return scalar(QStringLiteral("SELECT total([%1金额]) FROM [%2] WHERE [单位类型]=? AND [单位编号]=? AND [单据类型]=? AND [日期]<?")
                              .arg(t.left(2), t),
                          {s.type, code, kind, cut})
                .toMoney();
        };
        dao::Database db = openMain();
        dao::Recordset rs = db.openRecordset(
            QStringLiteral("SELECT [%1],total([%2]),total([合计金额]-[去零]) FROM [%3] WHERE [状态]='有效' AND [日期]<? GROUP BY 1")
                .arg(QString::fromUtf8(s.code), QString::fromUtf8(s.due), QString::fromUtf8(s.docs)),
            dao::dbOpenSnapshot, {cut});
        for (; !rs.eof(); rs.moveNext()) {
            const QString code = rs.field(0).toString();
            // The first figure is what the documents still show as unsettled. The second starts
            // from the document amounts less rounding and applies the vouchers, whether or not
            // they were allocated to a document.
            owed[i][code] = {rs.field(1).toMoney(), rs.field(2).toMoney() - money(s.less, code, s.due) + money(s.more, code, s.other)};
        }
    }
    ASSERT_NE(owed[0].value("K1").first, owed[0].value("K1").second);     // 没分配的收付款让两者不同
    // The advance is larger than the debt: 510.00 carried in the test above, less 600.00, is
    // -90.00. This keeps a negative balance among the cases.
    ASSERT_LT(owed[0].value("K2").second, dao::Money());
    ASSERT_NE(owed[1].value("G1").first, owed[1].value("G1").second);

    ASSERT_TRUE(close(2024, 2, false));
    ASSERT_TRUE(close(2024, 3, true));
    QList<QStringList> before[2];
    for (int i = 0; i < 2; ++i) {
        before[i] = shown(sides[i].name, cutoff, {});
        // One row per partner with documents, plus header and total. The note must stay hidden
        // here, since no year-end has been done yet.
        ASSERT_EQ(before[i].size(), owed[i].size() + 2) << sides[i].name;
        EXPECT_TRUE(platform::loadedWindow(QString::fromLatin1(sides[i].name))->findChild<QLabel*>("lbnote")->isHidden());
    }
    ASSERT_NO_FATAL_FAILURE(endMarch());

    for (int i = 0; i < 2; ++i) {
        const auto& s = sides[i];
        SCOPED_TRACE(s.name);
        const QList<QStringList> after = shown(s.name, cutoff, {});
        ASSERT_EQ(after.size(), before[i].size());
        // 每行与合计行：“366天以上”从单据没结清的数换成余额，合计跟着变，别的格子照旧
        dao::Money docsSum, balanceSum;
        for (int r = 1; r < after.size(); ++r) {
            const bool total = r + 1 == after.size();
            // The total row is the last one, so by then the sums gathered at the end of the loop
            // body cover all partners. Partner rows look up their figures by the code in column 0.
            const auto [docs, balance] = total ? std::pair{docsSum, balanceSum} : owed[i].value(after[r][0]);
            SCOPED_TRACE(after[r][0].toStdString());
            // At this cutoff the documents from March and before are at least 366 days old, so
            // their unsettled amounts fill column 8.
            EXPECT_EQ(before[i][r][8], docs.toString(2));
            QStringList expected = before[i][r];
            expected[8] = balance.toString(2);
            // The row total moves by exactly the change in column 8. For K2 the band becomes
            // -90.00 and the total drops by the same difference.
            expected[9] = (dao::Money::fromString(before[i][r][9]) - docs + balance).toString(2);
            EXPECT_EQ(after[r], expected);
            docsSum += docs;
            balanceSum += balance;
        }
        QWidget* w = platform::loadedWindow(QString::fromLatin1(s.name));
        auto* note = w->findChild<QLabel*>("lbnote");
        EXPECT_FALSE(note->isHidden());
        EXPECT_EQ(note->text(), QString::fromUtf8(s.note));
        // The print dialog is modal and holds up the click until it is closed, so the check is
        // handed over before the click and runs while the dialog is open.
        ui.answerModal([&](QWidget* win) {
            EXPECT_EQ(qobject_cast<frmprn*>(win)->txtsectitle->text(), QStringLiteral("截止日期：2025-04-01  ") + note->text());
            return 0;
        });
        click(w, QStringLiteral("cmdprn"));
        EXPECT_EQ(ui.pending(), 0);
        // 截止日期早一天：说明原因、不显示，说明的标签也不留着
        ui.expectBox(QStringLiteral("年结存（2024年03月）删除了 2024-03-31 及以前的单据"));
        EXPECT_EQ(shown(s.name, QStringLiteral("2025-03-31"), {}).size(), 1);
        EXPECT_TRUE(note->isHidden());
    }
}

} // namespace
