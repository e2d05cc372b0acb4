/*
 * Gives settings window tests a common start: two databases, a scripted set of dialog answers and
 * a logged-in staff number. The constructor redirects the end of the program into a list, so a
 * test can check that it was asked for and carry on in the same process. The destructor puts the
 * former handler and an empty staff number back. A test normally queues its answers first and then
 * clicks, because the boxes are answered while the click is running.
 */
#pragma once
// 设置窗口的测试：新的程序文件夹与两个库（数据库路径指向数据文件夹）、对话框脚本、记下结束程序的调用。
#include "data/db.h"
#include "data/lists_yg.h"
#include "data/newdb.h"
#include "fixtures/databases.h"
#include "platform/ui/prompt.h"
#include "platform/window/staff.h"
#include "settings/frmset.h"
#include "support/uiscript.h"
#include "support/widgets.h"
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

namespace settingstest {

// 文件的全部字节（读不了时为空）
inline QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct SettingsTest : ::testing::Test {
    fixtures::Databases dbs;
    testsupport::UiScript ui;
    QList<int> ended;                 // ui::endProgram 的调用
    ui::ProgramEnder oldEnder;

    SettingsTest()
    {
        // The handler captures this, so it must not outlive the fixture; the old one is kept to be
        // put back in the destructor.
        oldEnder = ui::setProgramEnder([this](int code) { ended << code; });
        openSys().execute("UPDATE [系统信息] SET [数据库路径]=?, [备份方式]='覆盖'", {g_sjk_lj});
        platform::setMainStaffNumber(fixtures::kStaffNo);
    }
    ~SettingsTest() override
    {
        ui::setProgramEnder(oldEnder);
        platform::setMainStaffNumber(QString());
    }

    // 窗口（测试结束时删掉，不经关闭的规则）
    std::unique_ptr<frmset> open() { return std::make_unique<frmset>(); }

    static dao::Value mainScalar(const QString& sql, const dao::Params& p = {}) { return openMain().scalar(sql, p); }
    static dao::Value sysScalar(const QString& sql, const dao::Params& p = {}) { return openSys().scalar(sql, p); }
};

} // namespace settingstest
