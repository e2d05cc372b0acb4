// 新开的店：建库工具在空文件夹里建好库，第一个员工打开两张报表就看得到利润
#include "data/db.h"
#include "data/lists_kjkm.h"
#include "data/lists_yg.h"
#include "platform/grid/flexgrid.h"
#include "platform/window/staff.h"
#include "statements/frmsyb.h"
#include "statements/frmzcfzb.h"
#include "support/tempfolder.h"
#include "support/uiscript.h"
#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Creates a shop's databases with the separate tool, loads them as a first start would, and checks
// that both statements show their profit figures to the first staff member.
TEST(NewShop, TheFirstStaffMemberSeesTheProfitInBothStatements)
{
    testsupport::TempFolders dirs;
    testsupport::UiScript ui;
    QProcess mkdb;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KORVI_STAFF_PASSWORD", "secret");
    mkdb.setProcessEnvironment(env);
    mkdb.start(QCoreApplication::applicationDirPath() + "/../bin/korviback-mkdb", {dirs.program(), "boss"});
    // Also fails when the tool could not be started at all, hence the hint about building it.
    ASSERT_TRUE(mkdb.waitForFinished(60000)) << "build korviback-mkdb first";
    ASSERT_EQ(mkdb.exitCode(), 0) << mkdb.readAllStandardError().toStdString();

    g_sjk_lj = dirs.program();          // 第一次启动：数据文件夹就是程序文件夹
    ASSERT_TRUE(load_kjkm() && load_ygxx());
    // The staff member was created as "boss"; the capitals check that the number is matched
    // regardless of case.
    platform::setMainStaffNumber("BOSS");
    {
        frmzcfzb sheet;
        int profit = 1;
        while (profit < sheet.msf->rows() && sheet.msf->textMatrix(profit, 5) != "__本年利润") ++profit;
        const int total = sheet.msf->rows() - 1;
        for (int r : {profit, total}) {
            // A cell with no amount and a cell holding zero are different things here: the new
            // shop's profit must be present and equal to zero.
            EXPECT_TRUE(sheet.msf->hasCellMoney(r, 6)) << r;
            EXPECT_EQ(sheet.msf->cellMoney(r, 6), dao::Money()) << r;
        }

        frmsyb statement;
        const int last = statement.msf->rows() - 1;
        EXPECT_EQ(statement.msf->textMatrix(last, 1), "利润");
        for (int c : {3, 4}) EXPECT_TRUE(statement.msf->hasCellMoney(last, c)) << c;
    }
    // Both settings are global to the process, so they are cleared for the tests that follow.
    platform::setMainStaffNumber(QString());
    g_sjk_lj.clear();
    EXPECT_TRUE(ui.shown().isEmpty());
}

} // namespace
