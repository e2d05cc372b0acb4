// 年结存之后的帐簿与帐龄：起始日期（帐龄是截止日期）落在年结存删掉的日子里时说明原因、不显示数；
// 从下个月起帐簿与年结存之前一样。
#include "closing/closing_fixture.h"
#include "closing/njc.h"
#include "data/settings_xtxx.h"
#include "platform/window/registry.h"
#include "receivables/receivables_windows.h"
#include "reportframe/report_window.h"
#include "support/widgets.h"
#include <QLineEdit>

namespace {

using testsupport::click;
using testsupport::gridRows;

struct YearEndReports : closingtest::Closing {
    const char* names[3] = {"frmyskzb", "frmyfkzb", "frmyskzlfx"};
    QString savedFolder = g_bf_sjk_lj;
    void SetUp() override
    {
        Closing::SetUp();
        register_receivables_windows();
    }
    void TearDown() override
    {
        for (const char* n : names)
            if (QWidget* w = platform::loadedWindow(QString::fromLatin1(n))) delete w;
        g_bf_sjk_lj = savedFolder;
        Closing::TearDown();
    }
    // 刷新（单击刷新按钮）后的表格；from 为空时只有一个日期框（帐龄的截止日期）
    static QList<QStringList> shown(const char* name, const QString& from, const QString& to)
    {
        auto* w = dynamic_cast<report::ReportWindow*>(platform::openWindow(QString::fromLatin1(name)));
        EXPECT_TRUE(w);
        if (!w) return {};
        w->txtsj1->setText(from);
        if (w->txtsj2) w->txtsj2->setText(to);
        click(w, QStringLiteral("cmdref"));
        return gridRows(*w->msf, 0);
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
        ASSERT_GT(before[i].size(), 2) << april[i].name;
    }

    const QString folder = dbs.dirs().data() + QStringLiteral("/bak");
    QString into = folder;
    ui.answerText(QStringLiteral("2024年03月")).answer(ui::vbYes);
    closing::cmdyear_jc(into);
    ASSERT_EQ(ui.lastText(), QStringLiteral("年结存操作成功!"));
    g_bf_sjk_lj = folder;

    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(april[i].name);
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
    for (const auto& c : deleted) {
        SCOPED_TRACE(std::string(c.name) + ' ' + c.from.toStdString());
        ui.expectBox(refused);
        const QList<QStringList> rows = shown(c.name, c.from, c.to);
        EXPECT_EQ(rows.size(), 1);      // 只有表头
        EXPECT_EQ(ui.pending(), 0);
    }
}

} // namespace
