/*
 * Declares the base for tests on the master data windows, together with a second connection that
 * changes the same file behind the program's back. Tests write with exec, read with scalar or
 * column, and script the dialogs through ui.
 */
#pragma once
// 主数据窗口测试用的库：客户与供应商（带运行合计）、两层的往来单位类别与往来单位、银行帐户、
// 仓库与货架号；缓存列表从这个库载入，窗口已登记。另一个连接代表另一个工作站。
#include "data/db.h"
#include "fixtures/databases.h"
#include "support/uiscript.h"
#include "support/widgets.h"
#include <gtest/gtest.h>
#include <functional>

// Declared here so that users of the fixture need not include the SQLite header.
struct sqlite3;

namespace masterdatatest {

// 另一个工作站：直接开同一个文件的 SQLite 连接
class OtherWorkstation {
public:
    explicit OtherWorkstation(const QString& file);
    ~OtherWorkstation();
    void exec(const QString& sql);

private:
    // Owned by this object: opened in the constructor, closed in the destructor.
    sqlite3* db_ = nullptr;
};

struct MasterdataTest : ::testing::Test {
    fixtures::Databases dbs;
    testsupport::UiScript ui;

    MasterdataTest();
    ~MasterdataTest() override;

    static void exec(const QString& sql, const dao::Params& p = {}) { openMain().execute(sql, p); }
    static dao::Value scalar(const QString& sql, const dao::Params& p = {}) { return openMain().scalar(sql, p); }
    // To be called again after a test changes the listed tables by SQL, as the lists were filled
    // earlier.
    static void loadLists();
    // 选择窗口的回答：列表里只有按名称预查到的一行，选中它
    static std::function<int(QWidget*)> chooseTheOnlyRow();
    // 表里一列的值，按 order 排
    static QStringList column(const QString& table, const QString& field, const QString& order = {});
};

} // namespace masterdatatest
