// 毛利与采购报表的窗口：每个都登记、真的显示一次；图表的行数问答。
#include "dialogs/tb_data.h"
#include "platform/window/registry.h"
#include "reports/margin_fixture.h"
#include "reports/windows_shown.h"
#include "reports/reports_windows.h"
#include <QApplication>
#include <QWidget>

using namespace margintest;

using MarginWindows = MarginData;

// Registration comes first because the windows are opened by their names, and a name missing from
// the registry would fail here.
TEST_F(MarginWindows, EveryWindowIsRegisteredAndShows)
{
    register_margin_report_windows();
    expect_windows_show({"frmxsmlhzb", "frmxsmlmxb", "frmxsadmljs", "frmgysghhzb", "frmgysghmxb", "frmspcghzb",
                         "frmspcgmxb", "frmcgwfdj", "frmgysspdtb"});
}

// Halves go to the even number, 2.5 to 2 and 3.5 to 4, and 7ab is read as 7. 50 is still accepted
// but comes back as 12, the number of rows passed in.
TEST_F(MarginWindows, ChartRowCountOutsideOneToFiftyIsRefused)
{
    struct Case {
        const char* answer;
        int rows;   // 0：拒收
    } cases[] = {{"0", 0},   {"51", 0},  {"", 0},    {"abc", 0}, {"1e999", 0}, {"99999999999999999999", 0},
                 {"2.5", 2}, {"3.5", 4}, {"7ab", 7}, {"50", 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        ui.clear();
        ui.answerText(QString::fromUtf8(c.answer));
        if (c.rows == 0) ui.expectBox(QStringLiteral("行数输入有误！"));
        EXPECT_EQ(dialogs::ask_chart_rows(12), c.rows);
        // Nothing may be left waiting, so a refused answer must really have shown its message.
        EXPECT_EQ(ui.pending(), 0);
    }
}
