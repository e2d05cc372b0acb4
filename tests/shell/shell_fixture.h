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

// 主库里表 table 的叶页按页号排在中间的那一页整页写坏（启动的轻检查只读头尾）；给出写坏后文件的全部字节
inline QByteArray damageMiddleLeaf(const QString& table)
{
    const QString mdb = mainDbPath();
    dao::Database db = openMain();
    const qint64 pageSize = db.scalar(QStringLiteral("PRAGMA page_size")).toLong();
    const qint64 leaves = db.scalar(QStringLiteral("SELECT count(*) FROM dbstat WHERE name=? AND pagetype='leaf'"), {table}).toLong();
    EXPECT_GE(leaves, 5) << table.toStdString();
    const qint64 middle = db.scalar(QStringLiteral("SELECT pageno FROM dbstat WHERE name=? AND pagetype='leaf' ORDER BY pageno "
                                                   "LIMIT 1 OFFSET ?"), {table, leaves / 2}).toLong();
    db.close();
    QByteArray damaged = bytesOf(mdb);
    damaged.replace((middle - 1) * pageSize, pageSize, QByteArray(pageSize, '\x5a'));
    QFile f(mdb);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(damaged);
    return damaged;
}

struct ShellTest : ::testing::Test {
    fixtures::Databases dbs;
    testsupport::UiScript ui;
    QList<int> ended;                 // ui::endProgram 的调用
    ui::ProgramEnder oldEnder;

    ShellTest()
    {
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
