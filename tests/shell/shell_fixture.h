/*
 * Gives shell tests a fresh set of databases, a script that answers dialogs, and a replacement for
 * ending the program that only records the exit code. The constructor installs that recorder and
 * loads the staff list; the destructor puts the previous one back. The static helpers reach the
 * databases through openMain and openSys, so they work on the same files as the code under test.
 */
#pragma once
// 外壳的测试：新的程序文件夹与两个库、对话框脚本、记下结束程序的调用、加员工、直接读写表。
#include "data/db.h"
#include "data/lists_yg.h"
#include "data/newdb.h"
#include "fixtures/databases.h"
#include "platform/ui/prompt.h"
#include "platform/window/staff.h"
#include "support/uiscript.h"
#include "support/widgets.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace shelltest {

// 文件的全部字节（读不了时为空）
inline QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// 把文件写成 data（没有时新建）
inline void putBytes(const QString& path, const QByteArray& data)
{
    QFile f(path);
    // A failed ASSERT leaves only this function; the calling test goes on, with the failure
    // recorded.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

struct ShellTest : ::testing::Test {
    fixtures::Databases dbs;
    testsupport::UiScript ui;
    QList<int> ended;                 // ui::endProgram 的调用
    ui::ProgramEnder oldEnder;

    ShellTest()
    {
        // The lambda holds this, so the destructor must restore oldEnder before the fixture is
        // gone.
        oldEnder = ui::setProgramEnder([this](int code) { ended << code; });
        load_ygxx();
    }
    ~ShellTest() override
    {
        ui::setProgramEnder(oldEnder);
        platform::setMainStaffNumber(QString());
    }

    static dao::Value mainScalar(const QString& sql, const dao::Params& p = {}) { return openMain().scalar(sql, p); }
    static dao::Value sysScalar(const QString& sql, const dao::Params& p = {}) { return openSys().scalar(sql, p); }
    static void mainExec(const QString& sql, const dao::Params& p = {}) { openMain().execute(sql, p); }
    static void sysExec(const QString& sql, const dao::Params& p = {}) { openSys().execute(sql, p); }

    // 加一个员工（工号、密码、权限串）并重读员工列表
    static void addStaff(const QString& gh, const QString& password, const QString& rights)
    {
        newdb::addStaff(mainDbPath(), gh, gh + QStringLiteral("名"), password, rights);
        load_ygxx();
    }
};

} // namespace shelltest
